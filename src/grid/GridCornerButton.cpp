/*
 * A QLabel showing a symbol that acts as a button. It emits clicked only for a left press followed
 * by a left release inside its own rectangle, and its colour is the palette's window text colour.
 */
#include "GridCornerButton.h"

#include <QMouseEvent>

namespace grid {

GridCornerButton::GridCornerButton(const QString &symbol, QWidget *parent) : QLabel(symbol, parent)
{
    QFont f = font();
    f.setPointSize(12);
    setFont(f);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
}

void GridCornerButton::setColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor GridCornerButton::color() const
{
    return palette().color(QPalette::WindowText);
}

void GridCornerButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void GridCornerButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged outside the label before release is not a click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace grid
