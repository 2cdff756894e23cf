#pragma once

#include "sqlgen/DataSetTexts.h"

#include <QString>

namespace db {
class Query;
} // namespace db

// The dataset-to-clipboard generators of the query window. Each shows the hourglass,
// keeps the dataset's controls disabled while it reads the rows (the value list, UPDATE
// and INSERT generators also show the wait form) and puts its text on the clipboard. A
// failure leaves the clipboard as it was, undoes all of that and is raised to the caller
// as db::DbError.
namespace grid {

class TcustomDBGrid7;

// The grid's columns in the order the user sees them, with their titles and fields.
sqlgen::ColumnasGrid fColumnasDeGrid(const TcustomDBGrid7 &grid);

// The generators on a grid and its dataset; nothing happens without either.
void pCopiarParaExcel(TcustomDBGrid7 *grid);
void pCopiarColumnaComoLista(TcustomDBGrid7 *grid, const QString &campo);
void pCopiarUpdates(TcustomDBGrid7 *grid);
void pCopiarInserts(TcustomDBGrid7 *grid);

// Title line and rows of the visible columns, tab-separated. The dataset goes back to its
// first record.
void pCopiarParaExcel(db::Query &query, const sqlgen::ColumnasGrid &columnas);

// The values of the column whose field is named `campo` as one comma-separated line. The
// dataset goes back to its first record.
void pCopiarColumnaComoLista(db::Query &query, const sqlgen::ColumnasGrid &columnas,
                             const QString &campo);

// Asks the table (offered: the result's own) and the key field, then writes one UPDATE per
// record. The dataset goes
// back to its first record. Cancelling a question does nothing.
void pCopiarUpdates(db::Query &query, const sqlgen::ColumnasGrid &columnas);

// Asks the table (offered: the result's own), then writes one INSERT per record; nothing
// happens without an open dataset that has a current record. The dataset stays on the
// record it was on.
void pCopiarInserts(db::Query *query, const sqlgen::ColumnasGrid &columnas);

} // namespace grid
