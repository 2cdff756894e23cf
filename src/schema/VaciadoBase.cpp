#include "VaciadoBase.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SharedOperations.h"
#include "db/SqlNames.h"

namespace schema {

ResultadoVaciado fVaciarBase(db::Connection &c, const std::function<void(int, int)> &avance)
{
    ResultadoVaciado r;
    const auto tablas = db::fFilas(c, QStringLiteral("show full tables where Table_type = 'BASE TABLE'"), {QString()});
    c.execute(QStringLiteral("SET @brenlo_fk_antes = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0"));
    const auto restaurar = [&c] {
        if (c.isConnected())
            c.execute(QStringLiteral("SET FOREIGN_KEY_CHECKS = @brenlo_fk_antes"));
    };
    try {
        int hechas = 0;
        for (const QStringList &t : tablas) {
            try {
                c.execute(QStringLiteral("delete from ") + db::fNombreSQL(t.at(0)));
                ++r.vaciadas;
            } catch (const db::DbError &e) {
                // "Cancelar" or a lost session ends the run; a refused table does not.
                if (e.errorNumber() == 1317 || !c.isConnected())
                    throw;
                r.fallidas << t.at(0) + QStringLiteral(": ") + e.message();
            }
            if (avance)
                avance(++hechas, int(tablas.size()));
        }
    } catch (...) {
        try {
            restaurar();
        } catch (const db::DbError &) {
            // The first failure is the one the user must see.
        }
        throw;
    }
    restaurar();
    return r;
}

} // namespace schema
