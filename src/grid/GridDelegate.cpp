#include "GridDelegate.h"

#include "DataSetModel.h"
#include "GridFormato.h"
#include "TcustomDBGrid7.h"

#include <QApplication>
#include <QKeyEvent>

namespace grid {

GridDelegate::GridDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *grid = qobject_cast<TcustomDBGrid7 *>(parent());
    if (!grid) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The base drawing with the scheme's colours put into the option after the model's.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    grid->colores().pDibujarCelda(opt, index);
    // NULL reads as a grey, slanted marker, whatever the row's colours: never as an empty text.
    if (index.data(DataSetModel::NullRole).toBool()) {
        opt.palette.setColor(QPalette::Text, DataSetModel::nullColor());
        opt.palette.setColor(QPalette::HighlightedText, DataSetModel::nullColor());
        opt.font.setItalic(true);
    }
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    grid->colores().pDibujarLineaActual(painter, opt, index);
}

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
