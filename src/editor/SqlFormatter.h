#pragma once

#include <QString>

namespace editor {

// The query window's pretty-printer: a line break before SELECT, FROM, WHERE, GROUP BY,
// ORDER BY, HAVING, JOIN and " ON " (written upper-case), every "(" and ")" on a new line
// indented two blanks per open parenthesis, a line break after every ",", the result
// trimmed. Only code is touched: strings, comments and backquoted names keep their text,
// keywords match whole words only, and nothing is put between a built-in function that the
// server reads only when glued to its "(" (COUNT(, SUM(, ...) and that parenthesis.
QString fFormatearStringSql(const QString &sql);

} // namespace editor
