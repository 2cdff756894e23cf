/*
 * Find, find-next, replace and replace-all for the edit window, using the editor's own search
 * calls. pAbrirBusqueda creates the TfBuscarReemplazar dialog once and connects its buscar,
 * reemplazar and reemplazarTodo signals to pBuscar, fReemplazar and fReemplazarTodo. It then opens
 * the dialog with the word at the caret filled in. Searches start from an edge of the current
 * selection, so repeated runs step from match to match. FUltimaBusqueda keeps the last find-mode
 * text for pBuscarSiguiente, which opens the dialog instead when that text is empty.
 */
#include "TaMdiEdicion.h"

#include "SqlEditor.h"
#include "TfBuscarReemplazar.h"

#include "dialogs/SystemMessage.h"

namespace editor {

namespace {

const QString noEncontrado = QStringLiteral("Texto no encontrado.");

// Searches from the byte position `from`, selecting the match.
bool findFrom(SqlEditor *editor, long from, const QString &texto, bool matchCase, bool wholeWord,
              bool forward)
{
    int line = 0;
    int index = 0;
    // findFirst takes a line and index, so the position is converted first.
    editor->lineIndexFromPosition(int(from), &line, &index);
    // There is no regular expression and no wrap, so a search that reaches the end (or the start,
    // going up) fails instead of starting over.
    return editor->findFirst(texto, false, matchCase, wholeWord, false, forward, line, index, true);
}

long selectionStart(SqlEditor *editor)
{
    return editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
}

long selectionEnd(SqlEditor *editor)
{
    return editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
}

} // namespace

QString TaMdiEdicion::fPalabraEnCursor() const
{
    int line = 0;
    int index = 0;
    m1->getCursorPosition(&line, &index);
    return m1->wordAtLineIndex(line, index);
}

void TaMdiEdicion::pAbrirBusqueda(bool reemplazar)
{
    // The dialog is created and connected only once, so each signal has exactly one handler across
    // later calls.
    if (!m_busqueda) {
        m_busqueda = new TfBuscarReemplazar(this);
        connect(m_busqueda, &TfBuscarReemplazar::buscar, this, [this] {
            // Only the find dialog's text is remembered for F3.
            if (!m_busqueda->modoReemplazo())
                FUltimaBusqueda = m_busqueda->texto();
            pBuscar(m_busqueda->texto(), m_busqueda->matchCase(), m_busqueda->wholeWord(),
                    m_busqueda->haciaArriba());
        });
        connect(m_busqueda, &TfBuscarReemplazar::reemplazar, this, [this] {
            if (!fReemplazar(m_busqueda->texto(), m_busqueda->reemplazo(), m_busqueda->matchCase(),
                             m_busqueda->wholeWord(), m_busqueda->haciaArriba()))
                dialogs::showInformation(noEncontrado);
        });
        connect(m_busqueda, &TfBuscarReemplazar::reemplazarTodo, this, [this] {
            if (fReemplazarTodo(m_busqueda->texto(), m_busqueda->reemplazo(), m_busqueda->matchCase(),
                                m_busqueda->wholeWord()) == 0)
                dialogs::showInformation(noEncontrado);
        });
    }
    m_busqueda->pAbrir(reemplazar, fPalabraEnCursor());
}

void TaMdiEdicion::pBuscar(const QString &texto, bool matchCase, bool wholeWord, bool haciaArriba)
{
    // Onwards from the current match, so that repeated searches walk through the text.
    const long from = haciaArriba ? selectionStart(m1) : selectionEnd(m1);
    // An empty text is reported as not found without running a search.
    if (texto.isEmpty() || !findFrom(m1, from, texto, matchCase, wholeWord, !haciaArriba))
        dialogs::showInformation(noEncontrado);
}

void TaMdiEdicion::pBuscarSiguiente()
{
    if (FUltimaBusqueda.isEmpty()) {
        pAbrirBusqueda(false);
        return;
    }
    // The repeat search always goes down, with case and whole word off, whatever the dialog last
    // used.
    pBuscar(FUltimaBusqueda, false, false, false);
}

bool TaMdiEdicion::fReemplazar(const QString &texto, const QString &nuevo, bool matchCase,
                               bool wholeWord, bool haciaArriba)
{
    // The next match counts the one selected now.
    const long from = haciaArriba ? selectionEnd(m1) : selectionStart(m1);
    if (texto.isEmpty() || !findFrom(m1, from, texto, matchCase, wholeWord, !haciaArriba))
        return false;
    m1->replace(nuevo);
    return true;
}

int TaMdiEdicion::fReemplazarTodo(const QString &texto, const QString &nuevo, bool matchCase,
                                  bool wholeWord)
{
    if (texto.isEmpty())
        return 0;
    int count = 0;
    // One notice for all the replacements: told of each, the component would count the text
    // up to it every time.
    const SqlEditor::AvisosAgrupados agrupados(m1);
    // All replacements form one undo step, so a single Undo reverts them together.
    m1->beginUndoAction();
    bool found = m1->findFirst(texto, false, matchCase, wholeWord, false, true, 0, 0, false);
    while (found) {
        m1->replace(nuevo);
        ++count;
        found = m1->findNext();
    }
    m1->endUndoAction();
    return count;
}

} // namespace editor
