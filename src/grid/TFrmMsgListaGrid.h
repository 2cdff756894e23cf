#pragma once

#include "dialogs/ModalForm.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace grid {

// The grid's own option list: a heading over a list; "Aceptar" or a double click chooses.
// It stays on top of every window.
class tFrmMsgLista : public dialogs::ModalForm {
    Q_OBJECT
public:
    explicit tFrmMsgLista(QWidget *parent = nullptr);

    // The heading over the list, top-aligned and wrapped to the form's width.
    void setPrompt(const QString &prompt);
    void setItems(const QStringList &items, int index);
    // The selected position, -1 when nothing is selected.
    int selectedIndex() const;

private:
    QListWidget *fLista = nullptr;
    QLabel *fLabelTitulo = nullptr;
    QPushButton *btnok = nullptr;
    QPushButton *btncancel = nullptr;
};

// Shows `items` under `prompt` with `index` preselected (below 0 or above 5000 counts as
// 0). When the list is confirmed stores the selected position (-1 if none) and returns true.
bool fElegirDeLista(const QString &caption, const QString &prompt, int &index, const QStringList &items);

// Asks for a text, the current `text` shown all selected. Returns true and stores the typed
// text when the user pressed "Aceptar"; otherwise leaves `text` as it was.
bool fIngresarTexto(const QString &caption, const QString &prompt, QString &text);

} // namespace grid
