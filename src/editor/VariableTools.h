#pragma once

#include "CodeToolDialogs.h"

#include <QString>
#include <QStringList>

class QsciScintilla;

namespace editor {

// Where the DECLARE lines go in `text`: the whitespace run after the first BEGIN (plus the
// one character after it), replaced by a line break, the lines and a line break.
struct DeclarationEdit {
    qsizetype start = -1;   // -1: the text has no BEGIN
    qsizetype length = 0;
    QString replacement;
};
DeclarationEdit declarationEdit(const QString &text, const QStringList &lines, const QString &eol);

// Declares one variable per selected field (or per the word at the caret) right after the
// first BEGIN of the text, with the type the user picks; then drops a lone "INTO" line
// above the next FROM line. One undo step.
void pCrearVariablesMysql(QsciScintilla *editor, const QString &prefijo,
                          const CodeToolDialogs &dialogs = CodeToolDialogs::platform());

// Writes an UPDATE skeleton for the selected fields below the next empty line after the
// caret, asking for the table when the fields carry no alias. One undo step.
void pGenerarUpdateDesdeSeleccion(QsciScintilla *editor, const QString &prefijo,
                                  const CodeToolDialogs &dialogs = CodeToolDialogs::platform());

// The editor's line break as text.
QString eolText(const QsciScintilla *editor);

} // namespace editor
