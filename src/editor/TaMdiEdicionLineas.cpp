#include "TaMdiEdicion.h"

#include "ScintillaText.h"
#include "SqlEditor.h"
#include "VariableTools.h"

#include "dialogs/Beep.h"
#include "dialogs/NumberPrompt.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>

namespace editor {

namespace {

constexpr int maskMarca = 1 << TaMdiEdicion::marcaLinea;

long lineStart(SqlEditor *editor, int line)
{
    return editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

long documentLength(SqlEditor *editor)
{
    return editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

int caretLine(SqlEditor *editor)
{
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    return line;
}

// Caret to the start of `line`, scrolled into view.
void goToLine(SqlEditor *editor, int line)
{
    editor->setCursorPosition(line, 0);
    editor->ensureLineVisible(line);
}

} // namespace

// ---- bookmarks

void TaMdiEdicion::pAlternarMarca(int line)
{
    if (tieneMarca(line))
        m1->markerDelete(line, marcaLinea);
    else
        m1->markerAdd(line, marcaLinea);
}

bool TaMdiEdicion::tieneMarca(int line) const
{
    return (m1->markersAtLine(line) & maskMarca) != 0;
}

void TaMdiEdicion::pSiguienteMarca()
{
    int target = m1->markerFindNext(caretLine(m1) + 1, maskMarca);
    if (target < 0)
        target = m1->markerFindNext(0, maskMarca);
    if (target < 0) {
        dialogs::beep(800, 150);
        return;
    }
    goToLine(m1, target);
}

void TaMdiEdicion::pAnteriorMarca()
{
    const int line = caretLine(m1);
    int target = line > 0 ? m1->markerFindPrevious(line - 1, maskMarca) : -1;
    if (target < 0)
        target = m1->markerFindPrevious(m1->lines() - 1, maskMarca);
    if (target < 0) {
        dialogs::beep(800, 150);
        return;
    }
    goToLine(m1, target);
}

void TaMdiEdicion::pQuitarMarcas()
{
    m1->markerDeleteAll(marcaLinea);
}

// ---- line commands

void TaMdiEdicion::pDuplicarLinea()
{
    const long anchor = m1->SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    const long caret = m1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    int first = caretLine(m1);
    int last = first;
    if (scintilla::hasSelection(m1)) {
        int firstIndex = 0;
        int lastIndex = 0;
        m1->getSelection(&first, &firstIndex, &last, &lastIndex);
        // A selection that only reaches the start of its last line leaves that line out.
        if (last > first && lastIndex == 0)
            --last;
    }
    const long start = lineStart(m1, first);
    QString block;
    long insertAt;
    if (last + 1 < m1->lines()) {
        insertAt = lineStart(m1, last + 1);
        block = m1->text(int(start), int(insertAt));
    } else {
        // The last line has no line break of its own: the copy brings one.
        insertAt = documentLength(m1);
        block = eolText(m1) + m1->text(int(start), int(insertAt));
    }
    m1->beginUndoAction();
    scintilla::replaceRange(m1, insertAt, 0, block);
    m1->endUndoAction();
    m1->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
}

void TaMdiEdicion::pEliminarLinea()
{
    if (scintilla::hasSelection(m1)) {
        m1->cut();
        return;
    }
    const int line = caretLine(m1);
    const int count = m1->lines();
    QApplication::clipboard()->setText(m1->text(line));
    long from;
    long to;
    if (line + 1 < count) {
        from = lineStart(m1, line);
        to = lineStart(m1, line + 1);
    } else {
        // The last line goes with the line break before it.
        to = documentLength(m1);
        from = line > 0 ? m1->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                            static_cast<unsigned long>(line - 1))
                        : 0;
    }
    m1->beginUndoAction();
    scintilla::replaceRange(m1, from, to - from, QString());
    m1->endUndoAction();
    goToLine(m1, qMin(line, m1->lines() - 1));
}

void TaMdiEdicion::pIrALinea()
{
    int numero = 0;
    if (!dialogs::fPedirNumero(QStringLiteral("Ir a una linea"), QStringLiteral("Ingrese el número de linea"),
                               numero))
        return;
    const int line = qBound(0, numero - 1, qMax(0, m1->lines() - 1));
    m1->setCursorPosition(line, 0);
    m1->SendScintilla(QsciScintillaBase::SCI_VERTICALCENTRECARET);
    m1->setFocus();
}

// ---- full window

void TaMdiEdicion::pVentanaFull()
{
    if (m1->height() < 150)
        m1->setMinimumHeight(150);
    if (m_subVentanaApartada) {
        // Back into its frame in the work area, as a tabbed child.
        QMdiSubWindow *marco = m_subVentanaApartada;
        m_subVentanaApartada = nullptr;
        showNormal();
        marco->setWidget(this);
        marco->showNormal();
        pTraerAlFrente();
    } else if (QMdiSubWindow *marco = subVentana()) {
        // Out of the work area as a window of its own; the empty frame waits, hidden.
        m_subVentanaApartada = marco;
        marco->setWidget(nullptr);
        marco->hide();
        setParent(nullptr, Qt::Window);
        showMaximized();
    } else if (isMaximized()) {
        showNormal();
    } else {
        showMaximized();
    }
}

int TaMdiEdicion::fMarcarLineaDeError(const QString &mensaje, int primeraLinea, const QString &enviado)
{
    pQuitarMarcaDeError();
    // The server's parser says where it stopped as "... near 'rest of the text' at line N",
    // N counted from 1 at the failing statement's first line.
    const QString clave = QStringLiteral("' at line ");
    const qsizetype donde = mensaje.lastIndexOf(clave);
    if (donde < 0)
        return -1;
    qsizetype fin = donde + clave.size();
    while (fin < mensaje.size() && mensaje.at(fin).isDigit())
        ++fin;
    bool esNumero = false;
    const int numero = mensaje.mid(donde + clave.size(), fin - donde - clave.size()).toInt(&esNumero);
    if (!esNumero || numero < 1)
        return -1;
    int linea = primeraLinea + numero - 1;
    // Several statements sent at once are counted from the failing one, which the text sent
    // shows by the rest of the text the server quotes: its first place on or after line N.
    const QString cerca = QStringLiteral(" near '");
    const qsizetype inicio = mensaje.indexOf(cerca);
    if (!enviado.isEmpty() && inicio >= 0 && inicio + cerca.size() < donde) {
        const QString resto = mensaje.mid(inicio + cerca.size(), donde - inicio - cerca.size());
        for (qsizetype en = enviado.indexOf(resto); en >= 0; en = enviado.indexOf(resto, en + 1)) {
            const int lineaResto = int(QStringView(enviado).left(en).count(QLatin1Char('\n')));
            if (lineaResto >= numero - 1) {
                linea = primeraLinea + lineaResto;
                break;
            }
        }
    }
    linea = qMin(linea, m1->lines() - 1);
    m1->markerAdd(linea, marcaError);
    m1->setCursorPosition(linea, 0);
    m1->ensureLineVisible(linea);
    return linea;
}

void TaMdiEdicion::pQuitarMarcaDeError()
{
    m1->markerDeleteAll(marcaError);
}

} // namespace editor
