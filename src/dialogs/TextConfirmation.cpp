#include "TextConfirmation.h"
#include "ModalResult.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

TextConfirmation::TextConfirmation(const QString &text, const QString &title, QWidget *parent)
    : ModalForm(parent)
{
    setWindowTitle(QStringLiteral("Dialogo"));
    setFixedSize(450, 250);
    setFormColour(QColor());

    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("title"));
    QFont headingFont = heading->font();
    headingFont.setPointSize(12);
    heading->setFont(headingFont);
    heading->setFixedHeight(25);

    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memo"));
    QFont memoFont = memo->font();
    memoFont.setPointSize(10);
    memo->setFont(memoFont);
    memo->setPlainText(text);
    memo->setFocusPolicy(Qt::ClickFocus);

    QPushButton *accept = addResultButton(this, QStringLiteral("Aceptar"),
                                          QStyle::SP_DialogOkButton, mrOk);
    accept->setObjectName(QStringLiteral("btnAceptar"));
    accept->setDefault(true);
    QPushButton *cancel = addResultButton(this, QStringLiteral("Cancelar"),
                                          QStyle::SP_DialogCancelButton, mrCancel);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton *button : {accept, cancel})
        button->setFixedSize(100, 31);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 0, 5, 15);
    layout->setSpacing(0);
    layout->addWidget(heading);
    layout->addWidget(memo, 1);
    layout->addSpacing(15);
    layout->addLayout(buttons);
    accept->setFocus();
}

int fConfirmarTexto(const QString &text, const QString &title)
{
    TextConfirmation form(text, title);
    return form.exec();
}

} // namespace dialogs
