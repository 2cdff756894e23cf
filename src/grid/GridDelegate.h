#pragma once

#include <QStyledItemDelegate>

namespace grid {

// The grid's cell delegate. It draws the grid's row colours around the base drawing of a
// cell, and tells the grid when Enter closed an editor, because the key never reaches the
// grid then and Enter is what posts an edited record.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void enterPressed();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};

} // namespace grid
