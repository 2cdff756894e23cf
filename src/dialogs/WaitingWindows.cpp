#include "WaitingWindows.h"

#include "FrmWait.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>

#include <algorithm>

namespace dialogs {

namespace {

bool insideWaitForm(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const tFrmWait *>(w))
            return true;
    }
    return false;
}

// Every click and key is seen from the start, so that the first request already knows
// which window asked for it.
void installAtStart()
{
    WaitingWindows::instance();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installAtStart)

WaitingWindows::WaitingWindows(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

WaitingWindows &WaitingWindows::instance()
{
    // Owned by the application: a test program that makes a new application gets a new one.
    static QPointer<WaitingWindows> current;
    if (!current)
        current = new WaitingWindows(QCoreApplication::instance());
    return *current;
}

QWidget *WaitingWindows::windowOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow *>(w) || w->isWindow())
            return const_cast<QWidget *>(w);   // the caller's widget or a parent of it
    }
    return nullptr;
}

QWidget *WaitingWindows::requester() const
{
    // A menu or a dialog closed by the click that started the request hands over to the
    // window it came from.
    QWidget *w = m_lastInput;
    while (w && !w->isVisible())
        w = w->parentWidget();
    if (!w)
        w = QApplication::focusWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w ? windowOf(w) : nullptr;
}

void WaitingWindows::block(QWidget *window)
{
    if (window)
        m_blocked.emplace_back(window);
}

void WaitingWindows::release(QWidget *window)
{
    const auto it = std::find(m_blocked.begin(), m_blocked.end(), window);
    if (it != m_blocked.end())
        m_blocked.erase(it);
    std::erase_if(m_blocked, [](const QPointer<QWidget> &w) { return w.isNull(); });
}

bool WaitingWindows::isWaiting(const QWidget *window) const
{
    return window && std::any_of(m_blocked.begin(), m_blocked.end(),
                                 [window](const QPointer<QWidget> &w) { return w == window; });
}

bool WaitingWindows::anyWaiting() const
{
    return std::any_of(m_blocked.begin(), m_blocked.end(), [](const QPointer<QWidget> &w) { return !w.isNull(); });
}

bool WaitingWindows::isBlockedTarget(QWidget *target) const
{
    if (m_blocked.empty() || insideWaitForm(target))
        return false;
    return isWaiting(windowOf(target));
}

bool WaitingWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    // The check for shortcuts comes from the key the user pressed, whoever sends it.
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken here, a key never reaches the waiting window's shortcuts either.
        if (isBlockedTarget(target)) {
            event->accept();
            return true;
        }
        return false;
    }
    if (!event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        if (isBlockedTarget(target))
            return true;
        if (!insideWaitForm(target))
            m_lastInput = target;
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return isBlockedTarget(target);
    default:
        return false;
    }
}

} // namespace dialogs
