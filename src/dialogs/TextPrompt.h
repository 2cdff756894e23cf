#pragma once

#include "ModalForm.h"

#include <QColor>

class QLineEdit;

namespace dialogs {

// One-line text prompt with "Aceptar" and "Cancelar".
class TextPrompt : public ModalForm {
    Q_OBJECT
public:
    TextPrompt(const QString &caption, const QString &prompt, const QString &value,
               const QColor &colour, bool password, QWidget *parent = nullptr);

    QString value() const;

private:
    QLineEdit *m_edit = nullptr;
};

// Returns true and stores the text in `value` when the user pressed "Aceptar"; otherwise
// leaves `value` as it was. An invalid colour stands for the button face.
bool fPedirTexto(const QString &caption, const QString &prompt, QString &value,
                 const QColor &colour = QColor(), bool password = false);

} // namespace dialogs
