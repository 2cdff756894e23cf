#pragma once

#include "ModalForm.h"

class QSpinBox;

namespace dialogs {

// Integer prompt with "Aceptar" and "Cancelar".
class NumberPrompt : public ModalForm {
    Q_OBJECT
public:
    NumberPrompt(const QString &caption, const QString &prompt, int number,
                 QWidget *parent = nullptr);

    int value() const;

private:
    QSpinBox *m_edit = nullptr;
};

// On "Aceptar" stores the entered integer in `number` and returns true.
bool fPedirNumero(const QString &caption, const QString &prompt, int &number);

} // namespace dialogs
