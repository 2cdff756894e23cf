#pragma once

#include "ModalForm.h"

#include <QStringList>

class QFrame;
class QListWidget;
class QPushButton;

namespace dialogs {

// Data type picker: a list of common column types over "Aceptar" and "Cancelar". Unlike the
// option list, a double click does not close it.
class tFrmLista : public ModalForm {
    Q_OBJECT
public:
    explicit tFrmLista(QWidget *parent = nullptr);

    // The offered types, in the order shown.
    static const QStringList &tipos();

    // The selected type, empty when nothing is selected.
    QString selectedType() const;

private:
    QListWidget *ListBox1 = nullptr;
    QFrame *Panel = nullptr;
    QPushButton *btnAceptar = nullptr;
    QPushButton *btnCancelar = nullptr;
};

// Returns true and the chosen type name only when "Aceptar" was pressed with an entry
// selected; otherwise leaves `typeName` as it was.
bool fElegirTipoDato(QString &typeName);

} // namespace dialogs
