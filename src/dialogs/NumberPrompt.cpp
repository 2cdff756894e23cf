/*
 * Asks for one integer in a modal form: the constructor lays out a spin box holding the caller's
 * number, the prompt beneath it and the shared accept/cancel row, and fPedirNumero runs the form
 * and copies value() back only on mrOk.
 */
#include "NumberPrompt.h"
#include "ModalResult.h"

#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace dialogs {

NumberPrompt::NumberPrompt(const QString &caption, const QString &prompt, int number,
                           QWidget *parent)
    : ModalForm(parent)
{
    setWindowTitle(caption);
    setFixedSize(450, 300);
    setFormColour(QColor());

    m_edit = new QSpinBox(this);
    m_edit->setObjectName(QStringLiteral("edit"));
    // With no arrows and the full int range, any integer can be typed without being clamped.
    m_edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_edit->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_edit->setValue(number);
    m_edit->setFixedWidth(160);
    QFont editFont = m_edit->font();
    editFont.setPointSize(10);
    m_edit->setFont(editFont);

    auto *label = new QLabel(prompt, this);
    label->setObjectName(QStringLiteral("prompt"));
    QFont labelFont = label->font();
    labelFont.setPointSize(12);
    label->setFont(labelFont);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);

    const AcceptCancelButtons buttons = addAcceptCancelButtons();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 15);
    layout->addWidget(m_edit, 0, Qt::AlignHCenter);
    layout->addWidget(label, 1);
    layout->addLayout(buttons.row);
    // Focus starts in the edit, so the number can be typed at once.
    m_edit->setFocus();
}

int NumberPrompt::value() const
{
    // Take what was typed even if the edit has not committed it yet.
    m_edit->interpretText();
    return m_edit->value();
}

bool fPedirNumero(const QString &caption, const QString &prompt, int &number)
{
    NumberPrompt form(caption, prompt, number);
    // Any result but mrOk, closing the form included, leaves `number` as the caller passed it.
    if (form.exec() != mrOk)
        return false;
    number = form.value();
    return true;
}

} // namespace dialogs
