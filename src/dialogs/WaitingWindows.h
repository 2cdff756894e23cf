#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace dialogs {

// Which windows wait for a server request, and the user input they must not receive.
//
// A "window" here is what the user sees as one: a child window in the main window's work
// area (its QMdiSubWindow), or else a top-level window. While a window waits, the user's
// clicks, keys, shortcuts, wheel turns and drops aimed at it are dropped, except those for
// its wait form; every other window keeps working. The request runs in a local event loop,
// so without this the user could re-enter the waiting window (run it again, close it,
// change the text its suspended code is about to read).
//
// It also remembers where the user's last click or key went: that window is the one whose
// command starts a request, even when the focus stays in another (a ribbon button takes no
// focus).
class WaitingWindows : public QObject {
    Q_OBJECT
public:
    static WaitingWindows &instance();

    // The window `widget` belongs to: its work-area frame, or its top-level window.
    static QWidget *windowOf(const QWidget *widget);

    // The window that asked for the request starting now (nullptr when none can be told).
    QWidget *requester() const;

    // Counted: a window blocked twice waits until both are released.
    void block(QWidget *window);
    void release(QWidget *window);
    bool isWaiting(const QWidget *window) const;
    bool anyWaiting() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WaitingWindows(QObject *parent);
    bool isBlockedTarget(QWidget *target) const;

    std::vector<QPointer<QWidget>> m_blocked;
    QPointer<QWidget> m_lastInput;
};

} // namespace dialogs
