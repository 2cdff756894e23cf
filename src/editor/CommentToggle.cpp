/*
 * Toggles a block comment around editor text: toggledComment works on plain strings, and
 * pComentarSeleccion picks the text, the selection or else the caret line, and replaces it with
 * the result.
 */
#include "CommentToggle.h"
#include "ScintillaText.h"

#include <Qsci/qsciscintilla.h>

namespace editor {

namespace {

bool isWhitespace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

QString toggledComment(const QString &selected)
{
    // Blanks are trimmed from both ends; an empty or all-blank selection leaves first past last,
    // so the core is empty and the text gets wrapped.
    qsizetype first = 0;
    qsizetype last = selected.size() - 1;
    while (first <= last && isWhitespace(selected.at(first)))
        ++first;
    while (last >= first && isWhitespace(selected.at(last)))
        --last;
    const QStringView core = QStringView(selected).mid(first, last - first + 1);
    if (core.size() >= 4 && core.startsWith(u"/*") && core.endsWith(u"*/")) {
        return selected.left(first) + core.mid(2, core.size() - 4).toString()
               + selected.mid(last + 1);
    }
    return QStringLiteral("/* ") + selected + QStringLiteral(" */");
}

void pComentarSeleccion(QsciScintilla *editor)
{
    editor->beginUndoAction();
    if (!scintilla::hasSelection(editor)) {
        // The line runs from its first position to its end before the line break, so the break
        // stays outside the comment.
        const long line = editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                                static_cast<unsigned long>(scintilla::caretPosition(editor)));
        scintilla::selectRange(editor,
                               editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line),
                               editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
    }
    editor->replaceSelectedText(toggledComment(editor->selectedText()));
    editor->endUndoAction();
}

} // namespace editor
