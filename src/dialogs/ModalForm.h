#pragma once

#include <QDialog>
#include <QStyle>

class QHBoxLayout;
class QPushButton;

namespace dialogs {

// Base of the program's modal forms: closing the window, or Esc where the form has a
// Cancel button, ends it with mrCancel (2) rather than Qt's 0.
class ModalForm : public QDialog {
    Q_OBJECT
public:
    explicit ModalForm(QWidget *parent = nullptr);

    void reject() override;

protected:
    // A button with a standard icon that ends the form with `result` when clicked.
    QPushButton *addResultButton(QWidget *parent, const QString &caption,
                                 QStyle::StandardPixmap icon, int result);

    struct AcceptCancelButtons {
        QHBoxLayout *row;
        QPushButton *accept;
        QPushButton *cancel;
    };
    // "Aceptar" (the default button) and "Cancelar", ending the form with mrOk and mrCancel,
    // side by side at the left of a row for the caller to place under the form's contents.
    AcceptCancelButtons addAcceptCancelButtons();

    // Fills the form's background with `colour` (the button face when invalid).
    void setFormColour(const QColor &colour);
};

} // namespace dialogs
