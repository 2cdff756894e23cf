#pragma once

#include <QString>

namespace editor {

// The call statement for the first routine header of `texto`: "CALL name(" for a procedure,
// "SELECT name(" for a function, one ":parameter" line per parameter and ");" or
// ") AS idem;". Empty when the text holds no readable CREATE FUNCTION/PROCEDURE header.
// `delimitador` is the one the call will run under (a script window starts with "$$"):
// a name that holds it is quoted. The placeholders are the ones the parameter panel reads
// back whole (db::fMarcadorParametro), one per parameter.
QString GenerarLlamadaSQL(const QString &texto, const QString &delimitador = QStringLiteral("$$"));

} // namespace editor
