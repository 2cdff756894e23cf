/*
 * A shared base for the program's dialogs. reject ends the form with mrCancel, and addResultButton
 * makes buttons that end the form with a fixed result. addAcceptCancelButtons builds the standard
 * pair from addResultButton, and setFormColour paints the background.
 */
#include "ModalForm.h"
#include "ModalResult.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace dialogs {

ModalForm::ModalForm(QWidget *parent)
    : QDialog(parent)
{
}

void ModalForm::reject()
{
    // Esc and the close box both reach reject, so both end the form with 2 rather than
    // QDialog::Rejected.
    done(mrCancel);
}

QPushButton *ModalForm::addResultButton(QWidget *parent, const QString &caption,
                                        QStyle::StandardPixmap icon, int result)
{
    auto *button = new QPushButton(style()->standardIcon(icon), caption, parent);
    // The lambda uses the form as its context, so the connection goes with the form; the button's
    // parent may be any widget inside it.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

ModalForm::AcceptCancelButtons ModalForm::addAcceptCancelButtons()
{
    QPushButton *accept = addResultButton(this, QStringLiteral("Aceptar"),
                                          QStyle::SP_DialogOkButton, mrOk);
    accept->setObjectName(QStringLiteral("btnAceptar"));
    accept->setDefault(true);
    QPushButton *cancel = addResultButton(this, QStringLiteral("Cancelar"),
                                          QStyle::SP_DialogCancelButton, mrCancel);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton *button : {accept, cancel})
        button->setFixedSize(100, 31);

    auto *row = new QHBoxLayout;
    row->setSpacing(5);
    row->addWidget(accept);
    row->addWidget(cancel);
    row->addStretch(1);
    return {row, accept, cancel};
}

void ModalForm::setFormColour(const QColor &colour)
{
    QPalette pal = palette();
    // An invalid colour, such as a default-constructed QColor, falls back to the palette's button
    // colour.
    pal.setColor(QPalette::Window, colour.isValid() ? colour : pal.color(QPalette::Button));
    setPalette(pal);
    // Autofill makes the widget paint the palette's Window colour behind its contents itself.
    setAutoFillBackground(true);
}

} // namespace dialogs
