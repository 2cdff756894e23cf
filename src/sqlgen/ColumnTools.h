#pragma once

#include <QString>
#include <QStringList>

// Statement skeletons for chosen columns of a table, ready to be dragged into an editor.
// Every text is a list of lines, each ended by CR LF. Names that are not plain identifiers
// are written between backquotes (db::fNombreSQL).
namespace sqlgen {

// The named parameter for a column: "_" read as a blank, capitalised, blanks removed,
// ":lv" in front. codigo_cliente gives :lvCodigocliente, ID gives :lvId.
QString fNombreParametro(const QString &columna);

// "SELECT " and one TAB + table.column line per column, commas between them; then the FROM
// part, on one line (TAB "FROM " table) or on two (TAB "FROM  ", then TAB table).
QString fTextoSQLSelect(const QString &tabla, const QStringList &columnas, bool fromEnUnaLinea);

// INSERT INTO table ( the columns ) VALUES ( their parameters );
QString fTextoSQLInsert(const QString &tabla, const QStringList &columnas);

// UPDATE table SET table.column = parameter, with the equals signs in one column, and an
// empty WHERE line to complete.
QString fTextoSQLUpdate(const QString &tabla, const QStringList &columnas);

// The lines, each followed by CR LF.
QString fTextoDeLineas(const QStringList &lineas);

} // namespace sqlgen
