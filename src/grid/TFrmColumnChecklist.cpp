#include "TFrmColumnChecklist.h"

#include "TcustomDBGrid7.h"

#include "db/DbError.h"
#include "db/ErrorDisplay.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace grid {

TFrmColumnChecklist::TFrmColumnChecklist(TcustomDBGrid7 *grid, const QString &caption, bool checkMarks, int width)
    : QDialog(grid), FlFilterBar(grid)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(width, Alto);

    // Without check marks FCheckMarcar stays null, so a subclass that touches it must pass true
    // here.
    if (checkMarks) {
        FCheckMarcar = new QCheckBox(QStringLiteral("Marcar todos"), this);
        FCheckMarcar->setGeometry(1, 1, 200, 17);
        FCheckMarcar->setChecked(true);
        connect(FCheckMarcar, &QCheckBox::clicked, this, &TFrmColumnChecklist::pMarcarTodos);
    }
    FListBox = new QListWidget(this);
    FListBox->setGeometry(0, 20, 200, 348);
    FLabel = new QLabel(this);
    FLabel->hide();

    FBtnOk = new QPushButton(QStringLiteral("Aceptar"), this);
    FBtnOk->setGeometry(5, 370, 75, 25);
    FBtnOk->setDefault(true);
    connect(FBtnOk, &QPushButton::clicked, this, &QDialog::accept);
    FBtnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    FBtnCancel->setGeometry(128, 370, 75, 25);
    connect(FBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFrmColumnChecklist::columnTitle(const TcustomDBGrid7 *grid, int i)
{
    // The visible position is mapped to the model's column, so the title matches what the user
    // sees even after columns were moved.
    return grid->model()->headerData(grid->columnaLogica(i), Qt::Horizontal, Qt::DisplayRole).toString();
}

void TFrmColumnChecklist::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows caused by the window system, such as restoring a minimised window, neither reload nor
    // recentre, so marks the user has not yet applied survive.
    if (event->spontaneous())
        return;
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // A null pointer here means the grid was destroyed while the dialog existed, and the lists are
    // left as they are.
    if (FlFilterBar)
        pCargar();
}

void TFrmColumnChecklist::accept()
{
    if (FlFilterBar && !FlFilterBar->isDestroying()) {
        try {
            pAplicar();
        } catch (const db::DbError &e) {
            // The dataset refused (a record it could not post): the dialog stays open.
            db::showError(e);
            // Returning before QDialog::accept keeps the dialog open, so the user can correct the
            // choice or cancel.
            return;
        }
    }
    QDialog::accept();
}

void TFrmColumnChecklist::pMarcarTodos(bool checked)
{
    for (int row = 0; row < FListBox->count(); ++row)
        FListBox->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TFrmColumnChecklist::addCheckItem(QListWidget *list, const QString &text, bool checked)
{
    auto *item = new QListWidgetItem(text, list);
    // Items are checkable but not editable, so their text stays the column title that pAplicar
    // matches against.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool TFrmColumnChecklist::isChecked(const QListWidget *list, int row)
{
    // A row outside the list reads as unchecked instead of dereferencing a missing item.
    return row >= 0 && row < list->count() && list->item(row)->checkState() == Qt::Checked;
}

} // namespace grid
