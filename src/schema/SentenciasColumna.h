#pragma once

#include "DefinicionColumna.h"

#include <QString>

namespace schema {

// The table window's statements that move a column or make it AUTO_INCREMENT. Each one
// restates the column whole, so nothing the user did not touch is dropped: the column
// given carries what its record lacks (its own CHECK, the table's collation, a binary
// default's bytes), read beforehand by fLeerDatosTabla. The builders read nothing from the
// server and give the same text on any thread. On a system-versioned table the statement
// keeps the table's history as it is (fAlterarTabla); a ROW START or ROW END column raises
// db::DbError with the reason (fMotivoSinCambio) and nothing is built.

// ALTER TABLE ... MODIFY COLUMN ... FIRST when `ancla` is empty, else AFTER `ancla`.
QString fSentenciaMoverColumna(const QString &tabla, const DefinicionColumna &columna, const QString &ancla);

// alter table ... change c c ... AUTO_INCREMENT: the column as it is, without its default.
QString fSentenciaAutoIncremento(const QString &tabla, const DefinicionColumna &columna);

} // namespace schema
