#include "SqlEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWheelEvent>

namespace editor {

namespace {

// The main window puts the dragged name on the clipboard when the drag starts; that text,
// not the drag's own data, is what a drop inserts.
bool clipboardHasText()
{
    return !QApplication::clipboard()->text().isEmpty();
}

} // namespace

bool SqlEditor::ownDrag(const QDropEvent *event) const
{
    // Text dragged inside the editor moves as usual.
    const QObject *source = event->source();
    return source && (source == this || source == viewport());
}

SqlEditor::SqlEditor(QWidget *parent)
    : QsciScintilla(parent)
{
}

QString SqlEditor::wholeText() const
{
    const auto length = SendScintilla(SCI_GETLENGTH);
    const auto *data = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    const QByteArrayView bytes(data, qsizetype(length));
    return isUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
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

void SqlEditor::replaceWholeText(const QString &text)
{
    // Into an empty editor with nothing to take back, a step to undo would only keep a
    // second copy of a long file.
    if (length() == 0 && !isUndoAvailable()) {
        setText(text);
        return;
    }
    beginUndoAction();
    selectAll(true);
    if (text.isEmpty())
        removeSelectedText();
    else
        replaceSelectedText(text);
    endUndoAction();
    setCursorPosition(0, 0);
    SendScintilla(SCI_SETXOFFSET, 0L);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, 0L);
}

} // namespace editor
