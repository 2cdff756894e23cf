/*
 * Wraps QInputDialog with Spanish button captions. inputBox is inputQuery with the default value
 * serving both as the starting text and as the answer on cancel.
 */
#include "InputHelper.h"

#include <QApplication>
#include <QInputDialog>

namespace dialogs {

bool inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    // Parented to the active window so it opens over it; with no active window it is a top-level
    // dialog.
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    dialog.setOkButtonText(QStringLiteral("Aceptar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // value changes only on acceptance.
    value = dialog.textValue();
    return true;
}

QString inputBox(const QString &caption, const QString &prompt, const QString &defaultValue)
{
    QString value = defaultValue;
    return inputQuery(caption, prompt, value) ? value : defaultValue;
}

} // namespace dialogs
