#include "ModalForm.h"
#include "ModalResult.h"

#include <QPushButton>

namespace dialogs {

ModalForm::ModalForm(QWidget *parent)
    : QDialog(parent)
{
}

void ModalForm::reject()
{
    done(mrCancel);
}

QPushButton *ModalForm::addResultButton(QWidget *parent, const QString &caption,
                                        QStyle::StandardPixmap icon, int result)
{
    auto *button = new QPushButton(style()->standardIcon(icon), caption, parent);
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

void ModalForm::setFormColour(const QColor &colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour.isValid() ? colour : pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);
}

} // namespace dialogs
