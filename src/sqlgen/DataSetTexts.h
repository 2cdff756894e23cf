#pragma once

#include <QList>
#include <QString>

namespace db {
class Query;
} // namespace db

// The rows of a dataset as clipboard text: spreadsheet lines, a value list, UPDATE and
// INSERT statements. The texts are built from the rows the dataset shows, first to last,
// without moving its current record; each line ends with CR LF.
namespace sqlgen {

// One column of the grid that shows the dataset, in the grid's column order.
struct ColumnaGrid {
    int campo = -1;        // index of its field in the query; -1 for a column without one
    QString titulo;        // title caption
    bool visible = true;
};
using ColumnasGrid = QList<ColumnaGrid>;

// The columns a grid shows by default: one per field, in field order, titled with the
// field's display label and visible as the field is.
ColumnasGrid fColumnasDeQuery(const db::Query &query);

// A title line of the visible columns in upper case, then one line per record of their
// text values, separated by tabs. The grid's first column is never preceded by a tab, so
// when it is hidden every line starts with one. A cell holding a tab, a line break or a
// double quote goes between double quotes with its inner ones doubled, as spreadsheets
// read it, so every record stays one row.
QString fTextoParaExcel(const db::Query &query, const ColumnasGrid &columnas);

// The values of the last column whose field is named `campo` (any case) as one line:
// numbers (decimals included, with a point) and texts as they are, dates and date-times quoted, NULL for nulls, each followed
// by ", "; other field classes add nothing, and a name no column has adds ", " per record.
QString fTextoColumnaComoLista(const db::Query &query, const ColumnasGrid &columnas,
                               const QString &campo);

// The table the result's columns come from; empty when none or several.
QString fTablaDelResultado(const db::Query &query);

// One "UPDATE tabla SET ... WHERE campoClave= value; " line per record, assigning every
// visible column. Names are quoted where they need it (db::fNombreSQL), values written by
// their type (fValorSQL): texts as escaped single-quoted literals, numbers bare, also the
// key's. Raises db::DbError when `campoClave` is not a field of the query.
QString fTextoUpdates(const db::Query &query, const ColumnasGrid &columnas,
                      const QString &tabla, const QString &campoClave);

// One "INSERT INTO tabla(...) VALUES (...);" line per record over the visible columns
// fCampoElegibleInsert accepts, names quoted where they need it. Raises db::DbError when no column qualifies.
QString fTextoInserts(const db::Query &query, const ColumnasGrid &columnas, const QString &tabla);

// Raised by fTextoInserts.
inline constexpr char MsgSinColumnasInsert[] = "No hay columnas elegibles para generar INSERTs.";

} // namespace sqlgen
