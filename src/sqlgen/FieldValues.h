#pragma once

#include "db/RowStore.h"

#include <QString>

namespace db {
class Field;
class Query;
} // namespace db

// Field values as SQL text.
namespace sqlgen {

// `texto` between `comilla`s, as a MySQL string literal: the quote character doubled and
// every backslash escaped, so that the literal always holds exactly the text.
QString fEntreComillas(const QString &texto, QChar comilla);

// The SQL literal of the field's value in the current record: NULL; numbers as they are
// (floating-point and decimal with a point whatever the locale); booleans 1 or 0; dates,
// times and date-times as 'yyyy-mm-dd', 'hh:nn:ss', 'yyyy-mm-dd hh:nn:ss'; texts and
// everything else quoted.
QString fValorSQL(const db::Field &campo);
// The same for one cell of the field's column.
QString fValorSQL(const db::Field &campo, const db::Cell &celda);

// Whether a generated INSERT may carry the field: writable and of a type a literal can
// express (no blobs or raw bytes).
bool fCampoElegibleInsert(const db::Field &campo);

// Clears the read-only flag of every field, so that every column can be edited.
void pCamposEditables(db::Query &query);

} // namespace sqlgen
