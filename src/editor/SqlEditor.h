#pragma once

#include <Qsci/qsciscintilla.h>

class QMenu;

namespace editor {

// The source editor of the editor windows. It reports what the window reacts to (key
// releases, Ctrl+wheel, a drop) instead of handling them itself: a drop pastes the
// clipboard's text rather than the drag's data, and Ctrl+wheel changes the font size
// through the window's track bar rather than zooming.
class SqlEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit SqlEditor(QWidget *parent = nullptr);

    // The whole text, decoded straight from the document's buffer: text() copies a long
    // document once more and measures it before decoding.
    QString wholeText() const;

    // Replaces the whole text as one step Ctrl+Z takes back (setText forgets the undo
    // history), and shows the new text from its first line and column.
    void replaceWholeText(const QString &text);

    // The menu a right click opens instead of the editor's own.
    void setPopupMenu(QMenu *menu) { m_popup = menu; }

signals:
    void keyReleased(int key);
    void ctrlWheel(int steps);   // +1 wheel up, -1 wheel down
    void clipboardDropped();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool ownDrag(const QDropEvent *event) const;

    QMenu *m_popup = nullptr;
};

} // namespace editor
