/*
 * Empties every base table of the connected database with DELETE while foreign key checks are off,
 * then checks which tables still hold rows and builds the report text. fVaciarBase saves the
 * session's FOREIGN_KEY_CHECKS in a user variable and deletes table by table, collecting each
 * refusal. It sets the saved value back, when still connected, on both the normal and the
 * exception path before pContarDeNuevo recounts. pContarDeNuevo lowers the emptied count for every
 * table found with rows and names the triggers whose statements write into it. fTextoVaciado turns
 * the result into the message text.
 */
#include "VaciadoBase.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SharedOperations.h"
#include "db/SqlNames.h"
#include "db/SqlText.h"

#include <algorithm>

namespace schema {

namespace {

// Each table emptied is counted again; one that holds rows is told with the triggers of the
// database that write into it.
void pContarDeNuevo(db::Connection &c, const std::vector<QStringList> &tablas, ResultadoVaciado &r)
{
    std::vector<QStringList> disparadores;
    bool disparadoresLeidos = false;
    for (const QStringList &t : tablas) {
        const QString nombre = t.at(0);
        // A table that failed to empty is skipped, found by its "name: " prefix in fallidas.
        if (std::any_of(r.fallidas.cbegin(), r.fallidas.cend(),
                        [&nombre](const QString &f) { return f.startsWith(nombre + QStringLiteral(": ")); }))
            continue;
        const qlonglong filas =
            db::fPrimerValor(c, QStringLiteral("SELECT COUNT(*) AS n FROM ") + db::fNombreSQL(nombre), QStringLiteral("n"))
                .toLongLong();
        if (filas == 0)
            continue;
        // The table was counted as emptied, so the count is taken back. Five deleted tables with
        // one refilled give 4.
        --r.vaciadas;
        // The trigger list is read at most once, and only when some table still has rows.
        if (!disparadoresLeidos) {
            disparadores = db::fFilas(c,
                                      QStringLiteral("SELECT TRIGGER_NAME, ACTION_TIMING, EVENT_MANIPULATION, "
                                                     "EVENT_OBJECT_TABLE, ACTION_STATEMENT FROM information_schema.TRIGGERS "
                                                     "WHERE TRIGGER_SCHEMA = DATABASE() ORDER BY EVENT_OBJECT_TABLE, "
                                                     "ACTION_ORDER"),
                                      {QStringLiteral("TRIGGER_NAME"), QStringLiteral("ACTION_TIMING"),
                                       QStringLiteral("EVENT_MANIPULATION"), QStringLiteral("EVENT_OBJECT_TABLE"),
                                       QStringLiteral("ACTION_STATEMENT")});
            disparadoresLeidos = true;
        }
        QStringList quienes;
        for (const QStringList &d : disparadores) {
            const auto escritas = db::fTablasEscritas(d.at(4));
            // A trigger is listed when db::fTablasEscritas finds this exact table name among the
            // tables its statement writes.
            if (std::any_of(escritas.cbegin(), escritas.cend(), [&nombre](const db::TablaLeida &e) {
                    return e.nombre == nombre;
                }))
                quienes << QStringLiteral("el trigger %1 (%2 %3 de %4)").arg(d.at(0), d.at(1), d.at(2), d.at(3));
        }
        // For example "pedidos: 3 filas, escritas por el trigger t1 (AFTER INSERT de clientes)". A
        // single row is worded as "1 fila".
        QString linea = nombre + QStringLiteral(": %1 %2").arg(filas).arg(filas == 1 ? QStringLiteral("fila")
                                                                                     : QStringLiteral("filas"));
        linea += quienes.isEmpty() ? QStringLiteral(", escritas después de vaciarla por otra sesión o un trigger")
                                   : QStringLiteral(", escritas por ") + quienes.join(QStringLiteral(", "));
        r.conFilas << linea;
    }
}

} // namespace

ResultadoVaciado fVaciarBase(db::Connection &c, const std::function<void(int, int)> &avance)
{
    ResultadoVaciado r;
    const auto tablas = db::fFilas(c, QStringLiteral("show full tables where Table_type = 'BASE TABLE'"), {QString()});
    // One statement both saves the current setting in the user variable and turns the checks off.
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
            // Progress is reported after every table, emptied or not. Three tables give (1,3),
            // (2,3), (3,3).
            if (avance)
                avance(++hechas, int(tablas.size()));
        }
    } catch (...) {
        // A failure while restoring is swallowed, so the original exception is the one rethrown.
        try {
            restaurar();
        } catch (const db::DbError &) {
            // The first failure is the one the user must see.
        }
        throw;
    }
    // The checks are restored before the recount, so the recount and any error it raises happen
    // with the session's own setting.
    restaurar();
    pContarDeNuevo(c, tablas, r);
    return r;
}

QString fTextoVaciado(const ResultadoVaciado &r)
{
    // For example "Hecho...\n\nTablas vaciadas: 4", followed by the failure and still-filled
    // sections only when they have lines.
    QString texto = QStringLiteral("Hecho...\n\nTablas vaciadas: %1").arg(r.vaciadas);
    if (!r.fallidas.isEmpty())
        texto += QStringLiteral("\nNo se pudieron vaciar:\n") + r.fallidas.join(QLatin1Char('\n'));
    if (!r.conFilas.isEmpty())
        texto += QStringLiteral("\nTablas que aún tienen filas:\n") + r.conFilas.join(QLatin1Char('\n'));
    return texto;
}

} // namespace schema
