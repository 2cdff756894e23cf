#pragma once

#include <QString>

namespace editor {

// The call statement for the first routine header of `texto`: "CALL name(" for a procedure,
// "SELECT name(" for a function, one ":parameter" line per parameter and ");" or
// ") AS idem;". Empty when the text holds no readable CREATE FUNCTION/PROCEDURE header.
QString GenerarLlamadaSQL(const QString &texto);

} // namespace editor
