#pragma once

#include "ModalForm.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace dialogs {

// Option list: a heading over a list of strings; "Aceptar" or a double click chooses.
class tFrmMsgLista : public ModalForm {
    Q_OBJECT
public:
    tFrmMsgLista(const QString &caption, const QString &title, const QStringList &items,
                 int index, QWidget *parent = nullptr);

    // The selected position, -1 when nothing is selected.
    int selectedIndex() const;
    // The smaller form the grid asks with: 360 by 300, resizable, the heading at the top,
    // centred on the screen.
    void pFormaCompacta();

private:
    QListWidget *fLista = nullptr;
    QLabel *fLabelTitulo = nullptr;
    QPushButton *btnok = nullptr;
    QPushButton *btncancel = nullptr;
};

// Shows `list` with `index` preselected (an index below 0 or above 5000 counts as 0). On
// "Aceptar" or a double click stores the selected position (-1 if none) and returns true.
bool fElegirOpcion(const QString &caption, const QString &title, const QStringList &list,
                   int &index);
// The same in the compact form (pFormaCompacta).
bool fElegirOpcionCompacta(const QString &caption, const QString &title, const QStringList &list,
                           int &index);

} // namespace dialogs
