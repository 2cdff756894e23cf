#include "GridDelegate.h"

#include <QKeyEvent>

namespace grid {

GridDelegate::GridDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    bool enter = false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        enter = key == Qt::Key_Enter || key == Qt::Key_Return;
    }
    const bool handled = QStyledItemDelegate::eventFilter(object, event);
    // The delegate commits the text and closes the editor once the editor has handled the
    // key (a queued call); the grid hears of the Enter after that, in the same order.
    if (enter)
        QMetaObject::invokeMethod(this, &GridDelegate::enterPressed, Qt::QueuedConnection);
    return handled;
}

} // namespace grid
