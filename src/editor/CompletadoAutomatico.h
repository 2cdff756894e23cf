#pragma once

#include <QStringView>

namespace editor {

// Whether a completion list nobody asked for (one that typing opens by itself) may open at
// `caret` of `texto`: never inside a string, a comment or a quoted name, never where the
// statement has not begun (the start of the text, or right after ";" or the delimiter),
// and, for the statement templates (`plantillas`), never inside a finished statement (one
// whose ";" or delimiter comes after the caret). Read through the SQL lexer as the
// completion context is; pure.
bool fPuedeAbrirseSolo(QStringView texto, qsizetype caret, bool plantillas);

} // namespace editor
