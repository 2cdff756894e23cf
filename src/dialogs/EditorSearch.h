#pragma once

#include <QString>

class QsciScintilla;

namespace dialogs {

// Finds `texto` in the editor without regard to case, starting just after the current
// selection. The occurrence becomes the selection and the editor takes the focus; when
// there is none, the plain message "No hay más coincidencias." is shown.
void pBuscarSiguiente(QsciScintilla *editor, const QString &texto);

} // namespace dialogs
