/*
 * Builds SELECT, INSERT and UPDATE skeleton texts from a table name and column names. Each builder
 * collects its lines in a QStringList and hands them to fTextoDeLineas, which ends each one with
 * CR LF. Table and column names pass through db::fNombreSQL. Parameters come from
 * fNombreParametro, so INSERT and UPDATE name them the same way.
 */
#include "ColumnTools.h"

#include "db/SqlNames.h"
#include "TextFormat.h"

#include <QRegularExpression>

#include <algorithm>

namespace sqlgen {

namespace {

const QString FinDeLinea = QStringLiteral("\r\n");

QString fColumnaCompleta(const QString &tabla, const QString &columna)
{
    return db::fNombreSQL(tabla) + u'.' + db::fNombreSQL(columna);
}

// One line per item; every item but the last ends with a comma.
void pAgregarLista(QStringList &lineas, const QStringList &items)
{
    // An empty list adds no line, and a single item gets no comma.
    for (qsizetype i = 0; i < items.size(); ++i)
        lineas << QStringLiteral("  ") + items.at(i) + (i + 1 < items.size() ? QStringLiteral(",") : QString());
}

} // namespace

QString fTextoDeLineas(const QStringList &lineas)
{
    QString texto;
    for (const QString &linea : lineas)
        texto += linea + FinDeLinea;
    return texto;
}

QString fNombreParametro(const QString &columna)
{
    QString nombre = columna;
    // Underscores become blanks only while fCapitalizar runs; afterwards every blank is removed,
    // including any the column name held itself.
    nombre.replace(u'_', u' ');
    nombre = fCapitalizar(nombre);
    nombre.remove(u' ');
    return QStringLiteral(":lv") + nombre;
}

QString fTextoSQLSelect(const QString &tabla, const QStringList &columnas, bool fromEnUnaLinea)
{
    QStringList lineas{QStringLiteral("SELECT ")};
    for (const QString &columna : columnas)
        lineas << u'\t' + fColumnaCompleta(tabla, columna) + u',';
    // The last comma goes; the text is then read back line by line.
    QString texto = fTextoDeLineas(lineas).trimmed();
    // For table t with columns id and nombre, the text ends in TAB t.nombre followed by a comma,
    // and that comma is chopped here; with no columns the text is just SELECT, its blank trimmed
    // away, and nothing is chopped.
    if (texto.endsWith(u','))
        texto.chop(1);
    static const QRegularExpression saltos(QStringLiteral("\r\n|\r|\n"));
    // The split accepts CR LF, CR or LF, so the pieces are the lines built above.
    lineas = texto.split(saltos);
    if (fromEnUnaLinea) {
        lineas << QStringLiteral("\tFROM ") + db::fNombreSQL(tabla);
    } else {
        lineas << QStringLiteral("\tFROM  ");
        lineas << u'\t' + db::fNombreSQL(tabla);
    }
    return fTextoDeLineas(lineas);
}

QString fTextoSQLInsert(const QString &tabla, const QStringList &columnas)
{
    QStringList nombres;
    QStringList parametros;
    for (const QString &columna : columnas) {
        nombres << db::fNombreSQL(columna);
        parametros << fNombreParametro(columna);
    }
    QStringList lineas{QStringLiteral("INSERT INTO ") + db::fNombreSQL(tabla) + QStringLiteral(" (")};
    pAgregarLista(lineas, nombres);
    lineas << QStringLiteral(")") << QStringLiteral("VALUES (");
    pAgregarLista(lineas, parametros);
    lineas << QStringLiteral(");");
    return fTextoDeLineas(lineas);
}

QString fTextoSQLUpdate(const QString &tabla, const QStringList &columnas)
{
    QStringList completas;
    qsizetype ancho = 0;
    for (const QString &columna : columnas) {
        completas << fColumnaCompleta(tabla, columna);
        // ancho is the length of the longest table.column. Padding every name to it lines up the
        // equals signs: with t.id and t.nombre, t.id gets four blanks so its " = " starts where
        // the one of t.nombre does.
        ancho = std::max(ancho, completas.last().size());
    }
    QStringList asignaciones;
    for (qsizetype i = 0; i < columnas.size(); ++i)
        asignaciones << completas.at(i).leftJustified(ancho) + QStringLiteral(" = ")
                            + fNombreParametro(columnas.at(i));
    QStringList lineas{QStringLiteral("UPDATE ") + db::fNombreSQL(tabla), QStringLiteral("SET")};
    pAgregarLista(lineas, asignaciones);
    lineas << QStringLiteral("WHERE    ");
    return fTextoDeLineas(lineas);
}

} // namespace sqlgen
