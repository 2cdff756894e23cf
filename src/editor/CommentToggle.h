#pragma once

#include <QString>

class QsciScintilla;

namespace editor {

// The selected text with its enclosing "/*" and "*/" taken out when it has them around
// its non-blank part (at least four characters), otherwise wrapped in "/* " and " */".
QString toggledComment(const QString &selected);

// Applies the toggle to the selection, or to the whole caret line when nothing is
// selected, as one undo step.
void pComentarSeleccion(QsciScintilla *editor);

} // namespace editor
