#pragma once

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QByteArrayView>
#include <QPointer>

#include <utility>

class QMenu;

namespace editor {

// The source editor of the editor windows. It reports what the window reacts to (key
// releases, Ctrl+wheel, a drop) instead of handling them itself: a drop pastes the
// clipboard's text rather than the drag's data, and Ctrl+wheel changes the font size
// through the window's track bar rather than zooming.
//
// Typing stays as quick at the end of a long script as at its start: while the editor
// handles a key (or input method text) and no assistive technology listens, the
// component is not told of each insertion or deletion (telling it makes it count every
// character up to the change), and textChanged() and linesChanged() come once the key is
// handled, from the notice Scintilla gives just before each change. Changes made through
// the API outside a key keep the component's own signals, at once.
class SqlEditor : public QsciScintilla, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    explicit SqlEditor(QWidget *parent = nullptr);
    ~SqlEditor() override;

    // The whole text, decoded straight from the document's buffer: text() copies a long
    // document once more and measures it before decoding.
    QString wholeText() const;
    // The whole text as the document stores it (UTF-8), copied from its buffer as it lies.
    // Neither this nor wholeText() closes the buffer's gap, which would move half of a long
    // text now and again at the next keystroke.
    QByteArray wholeBytes() const;
    // The document's bytes where they lie, valid until the next change. Closes the gap:
    // for a one-off read (saving, a run's history), not while the user types.
    QByteArrayView documentBytes();

    // Replaces the whole text as one step Ctrl+Z takes back (setText forgets the undo
    // history), and shows the new text from its first line and column.
    void replaceWholeText(const QString &text);

    // The menu a right click opens instead of the editor's own.
    void setPopupMenu(QMenu *menu) { m_popup = menu; }

    // Within its scope the changes of the editor are made as a keystroke's are (see above):
    // textChanged() and linesChanged() come once, when the outermost scope ends. The window
    // holds one while it handles a key of the editor itself.
    class AvisosAgrupados {
    public:
        explicit AvisosAgrupados(SqlEditor *editor);
        ~AvisosAgrupados();
        AvisosAgrupados(const AvisosAgrupados &) = delete;
        AvisosAgrupados &operator=(const AvisosAgrupados &) = delete;

    private:
        QPointer<SqlEditor> m_editor;   // a key may close the window that holds the editor
    };

signals:
    void keyReleased(int key);
    void ctrlWheel(int steps);   // +1 wheel up, -1 wheel down
    void clipboardDropped();

protected:
    bool event(QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool ownDrag(const QDropEvent *event) const;
    // The document's bytes in place: the runs before and after the buffer's gap.
    std::pair<QByteArrayView, QByteArrayView> piezas() const;

    void pReservarEspacio();
    static QAccessibleInterface *fInterfazAccesible(const QString &clase, QObject *object);
    void accessibilityActiveChanged(bool active) override;
    // Which modification notices Scintilla sends: none of those that carry a changed text
    // while changes are grouped and no assistive technology listens, all of them otherwise.
    void pElegirAvisos();
    void pCambioAnunciado(int type);
    // Sends the signals of a change announced and now done.
    void pAvisarCambio();

    QMenu *m_popup = nullptr;
    bool m_accesible = false;   // an assistive technology listens
    int m_agrupados = 0;        // AvisosAgrupados alive
    bool m_avisosDeTexto = true;   // Scintilla reports insertions and deletions themselves
    bool m_cambioPendiente = false;
    int m_lineasAntes = 0;
};

} // namespace editor
