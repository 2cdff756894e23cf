#include "SqlEditor.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStringDecoder>
#include <QWheelEvent>

#include <cstring>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace editor {

namespace {

// The main window puts the dragged name on the clipboard when the drag starts; that text,
// not the drag's own data, is what a drop inserts.
bool clipboardHasText()
{
    return !QApplication::clipboard()->text().isEmpty();
}

// Fresh memory is handed out page by page as it is first written; for a copy of a long text
// most of the copy's time goes there. Large pages make that a few dozen steps instead of
// thousands.
void pPaginasGrandes(char *data, qsizetype size)
{
#if defined(Q_OS_LINUX)
    constexpr quintptr grande = 2 * 1024 * 1024;
    if (size < qsizetype(4 * grande))
        return;
    const quintptr desde = (quintptr(data) + grande - 1) & ~(grande - 1);
    const quintptr hasta = (quintptr(data) + quintptr(size)) & ~(grande - 1);
    if (hasta > desde)
        madvise(reinterpret_cast<void *>(desde), hasta - desde, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

} // namespace

bool SqlEditor::ownDrag(const QDropEvent *event) const
{
    // Text dragged inside the editor moves as usual.
    const QObject *source = event->source();
    return source && (source == this || source == viewport());
}

// Everything but the notices of a changed text (and of restyling, which nobody here reads).
constexpr int kAvisosSinTexto = QsciScintillaBase::SC_MODEVENTMASKALL
    & ~(QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT
        | QsciScintillaBase::SC_MOD_CHANGESTYLE | QsciScintillaBase::SC_PERFORMED_USER
        | QsciScintillaBase::SC_PERFORMED_UNDO | QsciScintillaBase::SC_PERFORMED_REDO
        | QsciScintillaBase::SC_MULTISTEPUNDOREDO | QsciScintillaBase::SC_LASTSTEPINUNDOREDO
        | QsciScintillaBase::SC_MULTILINEUNDOREDO | QsciScintillaBase::SC_STARTACTION);

SqlEditor::SqlEditor(QWidget *parent)
    : QsciScintilla(parent)
{
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char *, int, int, int, int, int, int, int) { pCambioAnunciado(type); });
    QAccessible::installFactory(fInterfazAccesible);
    m_accesible = QAccessible::isActive();
    QAccessible::installActivationObserver(this);
}

SqlEditor::~SqlEditor()
{
    QAccessible::removeActivationObserver(this);
}

// The component's own accessible interface converts the caret's byte position to a character
// offset on every repaint by counting from the start of the text. Without an assistive
// technology nobody reads it; the editor then gets a plain one.
QAccessibleInterface *SqlEditor::fInterfazAccesible(const QString &clase, QObject *object)
{
    if (clase != QLatin1StringView(staticMetaObject.className()))
        return nullptr;
    auto *editor = qobject_cast<SqlEditor *>(object);
    if (!editor || editor->m_accesible)
        return nullptr;
    return new QAccessibleWidget(editor, QAccessible::EditableText);
}

void SqlEditor::accessibilityActiveChanged(bool active)
{
    m_accesible = active;
    pElegirAvisos();
    // The interface made for the other state gives way; the next query makes the right one.
    if (QAccessibleInterface *actual = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(actual));
}

SqlEditor::AvisosAgrupados::AvisosAgrupados(SqlEditor *editor) : m_editor(editor)
{
    if (m_editor->m_agrupados++ == 0)
        m_editor->pElegirAvisos();
}

SqlEditor::AvisosAgrupados::~AvisosAgrupados()
{
    if (!m_editor || --m_editor->m_agrupados > 0)
        return;
    m_editor->pElegirAvisos();
    m_editor->pAvisarCambio();
}

void SqlEditor::pElegirAvisos()
{
    // The component tells the accessibility layer of every insertion and deletion it is
    // notified of, converting the byte position to a character offset by counting from the
    // start of the text: a pause that grows with the text before each keystroke shows.
    const bool avisos = m_accesible || m_agrupados == 0;
    if (avisos == m_avisosDeTexto)
        return;
    m_avisosDeTexto = avisos;
    SendScintilla(SCI_SETMODEVENTMASK, avisos ? long(SC_MODEVENTMASKALL) : long(kAvisosSinTexto));
}

void SqlEditor::pCambioAnunciado(int type)
{
    if (m_avisosDeTexto || !(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) || m_cambioPendiente)
        return;
    m_cambioPendiente = true;
    m_lineasAntes = lines();
}

void SqlEditor::pAvisarCambio()
{
    if (!m_cambioPendiente)
        return;
    m_cambioPendiente = false;
    emit textChanged();
    if (lines() != m_lineasAntes)
        emit linesChanged();
}

bool SqlEditor::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod: {
        const AvisosAgrupados agrupados(this);
        return QsciScintilla::event(event);
    }
    default:
        return QsciScintilla::event(event);
    }
}

std::pair<QByteArrayView, QByteArrayView> SqlEditor::piezas() const
{
    // The buffer holds the text in two runs, before and after the gap where editing happens.
    const long length = SendScintilla(SCI_GETLENGTH);
    const long gap = qBound(0L, SendScintilla(SCI_GETGAPPOSITION), length);
    auto pieza = [this](long start, long size) {
        if (size <= 0)
            return QByteArrayView();
        // The component returns the pointer as its long result.
        const auto *data = reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), size));
        return QByteArrayView(data, qsizetype(size));
    };
    return {pieza(0, gap), pieza(gap, length - gap)};
}

QString SqlEditor::wholeText() const
{
    const auto [antes, despues] = piezas();
    if (!isUtf8()) {
        QString text = QString::fromLatin1(antes);
        text += QLatin1StringView(despues);
        return text;
    }
    // One decoder over both runs: a character may straddle the gap.
    QString text(antes.size() + despues.size(), Qt::Uninitialized);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QChar *fin = utf8.appendToBuffer(text.data(), antes);
    fin = utf8.appendToBuffer(fin, despues);
    text.truncate(fin - text.constData());
    return text;
}

QByteArrayView SqlEditor::documentBytes()
{
    const auto length = SendScintilla(SCI_GETLENGTH);
    const auto *data = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(data, qsizetype(length));
}

QByteArray SqlEditor::wholeBytes() const
{
    const auto [antes, despues] = piezas();
    QByteArray bytes(antes.size() + despues.size(), Qt::Uninitialized);
    pPaginasGrandes(bytes.data(), bytes.size());
    std::memcpy(bytes.data(), antes.data(), size_t(antes.size()));
    std::memcpy(bytes.data() + antes.size(), despues.data(), size_t(despues.size()));
    return bytes;
}

void SqlEditor::keyReleaseEvent(QKeyEvent *event)
{
    QsciScintilla::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit keyReleased(event->key());
}

void SqlEditor::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        const int delta = event->angleDelta().y();
        if (delta != 0)
            emit ctrlWheel(delta > 0 ? 1 : -1);
        event->accept();
        return;
    }
    QsciScintilla::wheelEvent(event);
}

void SqlEditor::dragEnterEvent(QDragEnterEvent *event)
{
    if (ownDrag(event)) {
        QsciScintilla::dragEnterEvent(event);
        return;
    }
    if (clipboardHasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void SqlEditor::dragMoveEvent(QDragMoveEvent *event)
{
    if (ownDrag(event)) {
        QsciScintilla::dragMoveEvent(event);
        return;
    }
    if (clipboardHasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void SqlEditor::dropEvent(QDropEvent *event)
{
    if (ownDrag(event)) {
        QsciScintilla::dropEvent(event);
        return;
    }
    if (!clipboardHasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit clipboardDropped();
}

void SqlEditor::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popup) {
        QsciScintilla::contextMenuEvent(event);
        return;
    }
    m_popup->exec(event->globalPos());
    event->accept();
}

void SqlEditor::pReservarEspacio()
{
    // A text set whole leaves its buffers (the text's and its styles') just as long as the
    // text; the first keystrokes would have to move all of a long text into larger ones.
    // That move happens now, while the text is being loaded, with room for a good deal of
    // typing.
    const long bytes = SendScintilla(SCI_GETLENGTH);
    SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(bytes + qMax(bytes / 8, 64L * 1024)));
}

void SqlEditor::replaceWholeText(const QString &text)
{
    // Into an empty editor with nothing to take back, a step to undo would only keep a
    // second copy of a long file.
    if (length() == 0 && !isUndoAvailable()) {
        setText(text);
        pReservarEspacio();
        return;
    }
    beginUndoAction();
    selectAll(true);
    if (text.isEmpty())
        removeSelectedText();
    else
        replaceSelectedText(text);
    endUndoAction();
    pReservarEspacio();
    setCursorPosition(0, 0);
    SendScintilla(SCI_SETXOFFSET, 0L);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, 0L);
}

} // namespace editor
