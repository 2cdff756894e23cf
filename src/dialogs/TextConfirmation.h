#pragma once

#include "ModalForm.h"

namespace dialogs {

// Shows a text (typically the SQL about to run) under a heading, with "Aceptar" and
// "Cancelar". The text stays editable, but nothing typed there is read back.
class TextConfirmation : public ModalForm {
    Q_OBJECT
public:
    TextConfirmation(const QString &text, const QString &title, QWidget *parent = nullptr);
};

// Returns the modal result: 1 (mrOk) for "Aceptar".
int fConfirmarTexto(const QString &text, const QString &title);

} // namespace dialogs
