#pragma once

#include <QLabel>

namespace grid {

// A symbol drawn as a label that acts as a button: the grid's corner buttons.
class GridCornerButton : public QLabel {
    Q_OBJECT
public:
    explicit GridCornerButton(const QString &symbol, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace grid
