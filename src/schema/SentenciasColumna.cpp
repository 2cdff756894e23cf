#include "SentenciasColumna.h"

#include "db/SqlNames.h"

namespace schema {

QString fSentenciaMoverColumna(const QString &tabla, const DefinicionColumna &columna, const QString &ancla)
{
    return QStringLiteral("ALTER TABLE ") + db::fNombreSQL(tabla) + QStringLiteral(" MODIFY COLUMN ")
         + db::fNombreSQL(columna.nombre) + QLatin1Char(' ') + fConDatosTabla(tabla, columna).fDefinicion()
         + (ancla.isEmpty() ? QStringLiteral(" FIRST") : QStringLiteral(" AFTER ") + db::fNombreSQL(ancla));
}

QString fSentenciaAutoIncremento(const QString &tabla, const DefinicionColumna &columna)
{
    // An AUTO_INCREMENT column takes no DEFAULT (not even NULL): the server refuses one.
    DefinicionColumna nueva = fConDatosTabla(tabla, columna);
    nueva.defecto = QString();
    if (!nueva.fEsAutoIncremento())
        nueva.extra = (nueva.extra + QStringLiteral(" auto_increment")).trimmed();
    return QStringLiteral("alter table ") + db::fNombreSQL(tabla) + QStringLiteral(" change ")
         + db::fNombreSQL(columna.nombre) + QLatin1Char(' ') + db::fNombreSQL(columna.nombre) + QLatin1Char(' ')
         + nueva.fDefinicion();
}

} // namespace schema
