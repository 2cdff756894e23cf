#pragma once

#include <QDialog>

// The base of the program's own forms: the common size, colour and font. It is a dialog so
// that its descendants can be shown modally; the child windows of the main window (Tamdi)
// are forms of the same family placed in the main window's work area.
class Tamain : public QDialog {
    Q_OBJECT
public:
    explicit Tamain(QWidget *parent = nullptr);
};
