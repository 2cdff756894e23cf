#pragma once

#include <QDialog>

class QPushButton;
class QScrollArea;

namespace grid {

// "Ayuda": the filter notation of the grid's filter boxes, one label per line.
class TFrmAbout : public QDialog {
    Q_OBJECT
public:
    struct Linea {
        QString texto;
        bool negrita;
    };
    static const QList<Linea> &lineas();

    explicit TFrmAbout(QWidget *parent = nullptr);

    QPushButton *FBtnCancel = nullptr;
    QScrollArea *FScrollbox = nullptr;
};

} // namespace grid
