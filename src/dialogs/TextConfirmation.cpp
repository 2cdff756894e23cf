/*
 * Shows a text under a heading for the user to confirm; fConfirmarTexto returns the form's exec()
 * result unchanged, for the caller to compare with mrOk.
 */
#include "TextConfirmation.h"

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
    // Click focus only: Tab skips the text, and focus starts on Aceptar below.
    memo->setFocusPolicy(Qt::ClickFocus);

    const AcceptCancelButtons buttons = addAcceptCancelButtons();

    auto *layout = new QVBoxLayout(this);
    // Zero spacing keeps the heading against the text; the 15 pixels before the buttons are added
    // explicitly.
    layout->setContentsMargins(5, 0, 5, 15);
    layout->setSpacing(0);
    layout->addWidget(heading);
    layout->addWidget(memo, 1);
    layout->addSpacing(15);
    layout->addLayout(buttons.row);
    buttons.accept->setFocus();
}

int fConfirmarTexto(const QString &text, const QString &title)
{
    TextConfirmation form(text, title);
    return form.exec();
}

} // namespace dialogs
