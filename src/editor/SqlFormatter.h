#pragma once

#include <QString>

namespace editor {

// The query window's pretty-printer: a line break before SELECT, FROM, WHERE, GROUP BY,
// ORDER BY, HAVING, JOIN (before LEFT, INNER, NATURAL, ... when they open it) and " ON "
// (written upper-case), every "(" on a new line indented two blanks per open parenthesis,
// a line break after every ",", the result trimmed. Only code is touched: strings, comments,
// backquoted names and DELIMITER lines keep their text, keywords match whole words only
// and not after a qualifying "." (x.from names a column), and nothing is put between a
// built-in function that the server reads only when glued to its "(" (COUNT(, SUM(, ...)
// and that parenthesis. Only blanks and the case of keywords change.
QString fFormatearStringSql(const QString &sql);

} // namespace editor
