#include "SentenciasColumna.h"

#include "db/DbError.h"
#include "db/SqlNames.h"

namespace schema {

namespace {

// The column as the statement restates it, refused before anything is sent when the server
// would refuse it.
DefinicionColumna fColumnaARestablecer(const DefinicionColumna &columna)
{
    const QString motivo = fMotivoSinCambio(columna);
    if (!motivo.isEmpty())
        throw db::DbError(motivo);
    return columna;
}

} // namespace

QString fSentenciaMoverColumna(const QString &tabla, const DefinicionColumna &columna, const QString &ancla)
{
    const DefinicionColumna c = fColumnaARestablecer(columna);
    return fAlterarTabla(c, QStringLiteral("ALTER TABLE ") + db::fNombreSQL(tabla) + QStringLiteral(" MODIFY COLUMN ")
                                + db::fNombreSQL(columna.nombre) + QLatin1Char(' ') + c.fDefinicion()
                                + (ancla.isEmpty() ? QStringLiteral(" FIRST")
                                                   : QStringLiteral(" AFTER ") + db::fNombreSQL(ancla)));
}

QString fSentenciaAutoIncremento(const QString &tabla, const DefinicionColumna &columna)
{
    // An AUTO_INCREMENT column takes no DEFAULT (not even NULL): the server refuses one.
    DefinicionColumna nueva = fColumnaARestablecer(columna);
    nueva.defecto = QString();
    if (!nueva.fEsAutoIncremento())
        nueva.extra = (nueva.extra + QStringLiteral(" auto_increment")).trimmed();
    return fAlterarTabla(nueva, QStringLiteral("alter table ") + db::fNombreSQL(tabla) + QStringLiteral(" change ")
                                    + db::fNombreSQL(columna.nombre) + QLatin1Char(' ')
                                    + db::fNombreSQL(columna.nombre) + QLatin1Char(' ') + nueva.fDefinicion());
}

} // namespace schema
