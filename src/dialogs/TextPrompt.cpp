/*
 * Asks for one line of text, optionally masked, in a modal form given the caller's colour;
 * fPedirTexto runs it and copies value() back into the caller's string only on mrOk.
 */
#include "TextPrompt.h"
#include "ModalResult.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace dialogs {

TextPrompt::TextPrompt(const QString &caption, const QString &prompt, const QString &value,
                       const QColor &colour, bool password, QWidget *parent)
    : ModalForm(parent)
{
    setWindowTitle(caption);
    setFixedSize(450, 300);
    setFormColour(colour);

    auto *label = new QLabel(prompt, this);
    label->setObjectName(QStringLiteral("prompt"));
    QFont labelFont = label->font();
    labelFont.setPointSize(14);
    label->setFont(labelFont);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);

    m_edit = new QLineEdit(value, this);
    m_edit->setObjectName(QStringLiteral("edit"));
    // Password mode masks only what is shown; text() still returns the typed characters.
    if (password) {
        m_edit->setEchoMode(QLineEdit::Password);
        m_edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }

    const AcceptCancelButtons buttons = addAcceptCancelButtons();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 15);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    // The stretch keeps label and edit at the top and pushes the button row to the bottom of the
    // fixed 450 by 300 form.
    layout->addStretch(1);
    layout->addLayout(buttons.row);
    // The edit opens holding the caller's value and has focus, ready to change it.
    m_edit->setFocus();
}

QString TextPrompt::value() const
{
    return m_edit->text();
}

bool fPedirTexto(const QString &caption, const QString &prompt, QString &value,
                 const QColor &colour, bool password)
{
    TextPrompt form(caption, prompt, value, colour, password);
    if (form.exec() != mrOk)
        return false;
    value = form.value();
    return true;
}

} // namespace dialogs
