#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace grid {

class TcustomDBGrid7;

// The grid's small column dialogs: a list of 200 x 348 pixels under a "Marcar todos"
// check box, "Aceptar" and "Cancelar" under it, in a fixed form of 223 x 434 pixels
// (wider for a second list). The list is filled when the dialog is shown; Aceptar
// applies the choice to the grid in FlFilterBar before closing with OK.
class TFrmColumnChecklist : public QDialog {
    Q_OBJECT
public:
    static constexpr int Alto = 434;
    static constexpr int Ancho = 223;
    static constexpr int AnchoDosListas = 450;

    // The title caption of the grid's column i (as the user sees the columns).
    static QString columnTitle(const TcustomDBGrid7 *grid, int i);

    void accept() override;

    QPushButton *FBtnOk = nullptr;
    QPushButton *FBtnCancel = nullptr;
    QCheckBox *FCheckMarcar = nullptr;   // none on a dialog without check marks
    QListWidget *FListBox = nullptr;
    QLabel *FLabel = nullptr;
    QPointer<TcustomDBGrid7> FlFilterBar;

protected:
    TFrmColumnChecklist(TcustomDBGrid7 *grid, const QString &caption, bool checkMarks, int width);

    // Fills the lists from the grid; runs each time the dialog is shown.
    virtual void pCargar() = 0;
    // Applies the choice to the grid; runs on Aceptar while the grid still exists.
    virtual void pAplicar() = 0;
    // "Marcar todos" was clicked: every item of the list takes its state.
    virtual void pMarcarTodos(bool checked);

    void showEvent(QShowEvent *event) override;

    static void addCheckItem(QListWidget *list, const QString &text, bool checked);
    static bool isChecked(const QListWidget *list, int row);
};

} // namespace grid
