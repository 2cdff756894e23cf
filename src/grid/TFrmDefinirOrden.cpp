/*
 * Defines the sort dialog's two lists. The left list holds the visible columns, each starting
 * unchecked. Checking a column there appends its title, checked (ascending), to the order list on
 * the right, and unchecking removes it. On Aceptar the order list becomes a sort text that is set
 * as the dataset's index field names, and the dataset moves to its first record.
 */
#include "TFrmDefinirOrden.h"

#include "TcustomDBGrid7.h"

#include "db/Field.h"
#include "db/Query.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

namespace grid {

TFrmDefinirOrden::TFrmDefinirOrden(TcustomDBGrid7 *grid)
    : TFrmColumnChecklist(grid, QStringLiteral("Definición de orden Ascendente/Descendente"), true, AnchoDosListas)
{
    FListBoxOrden = new QListWidget(this);
    FListBoxOrden->setGeometry(205, 20, 200, 348);
    FLabel->setText(QStringLiteral("Marcado = ASCENDENTE"));
    FLabel->setGeometry(205, 1, 200, 17);
    FLabel->show();
    connect(FListBox, &QListWidget::itemChanged, this, &TFrmDefinirOrden::onColumnaMarcada);
}

void TFrmDefinirOrden::pCargar()
{
    // Blocked so that clearing and refilling do not fire onColumnaMarcada for every item.
    const QSignalBlocker blocker(FListBox);
    FListBox->clear();
    FListBoxOrden->clear();
    for (int i = 0; i < FlFilterBar->ColumnCount(); ++i) {
        if (FlFilterBar->ColumnVisible(i))
            addCheckItem(FListBox, columnTitle(FlFilterBar, i), false);
    }
    // The box exists because the constructor passes true. setChecked does not emit clicked, so the
    // left items stay unchecked while the box shows as checked.
    FCheckMarcar->setChecked(true);
}

void TFrmDefinirOrden::onColumnaMarcada(QListWidgetItem *item)
{
    if (item->checkState() == Qt::Checked) {
        addCheckItem(FListBoxOrden, item->text(), true);
        return;
    }
    // Matching is by title, so when two items share a title, only the first one found on the right
    // is removed.
    const QList<QListWidgetItem *> same = FListBoxOrden->findItems(item->text(), Qt::MatchExactly);
    if (!same.isEmpty())
        delete FListBoxOrden->takeItem(FListBoxOrden->row(same.first()));
}

// The columns on the left take the state too, so that checking one of them afterwards
// does not list it twice.
void TFrmDefinirOrden::pMarcarTodos(bool checked)
{
    {
        // Blocked so that each item's change does not also add it through onColumnaMarcada, which
        // the loop below would then repeat.
        const QSignalBlocker blocker(FListBox);
        TFrmColumnChecklist::pMarcarTodos(checked);
    }
    // The order list is rebuilt from scratch, dropping any order and directions chosen before;
    // checked, it lists every column ascending, in the left list's order.
    FListBoxOrden->clear();
    if (!checked)
        return;
    for (int row = 0; row < FListBox->count(); ++row)
        addCheckItem(FListBoxOrden, FListBox->item(row)->text(), true);
}

QString TFrmDefinirOrden::fTextoOrden() const
{
    QString text;
    if (!FlFilterBar)
        return text;
    for (int row = 0; row < FListBoxOrden->count(); ++row) {
        const QString caption = FListBoxOrden->item(row)->text();
        const bool ascending = isChecked(FListBoxOrden, row);
        // Every grid column with that title contributes its field. For example, "Nombre" unchecked
        // followed by "Precio" checked, with fields NOMBRE and PRECIO, gives "NOMBRE DESC;PRECIO
        // ASC;".
        for (int i = 0; i < FlFilterBar->ColumnCount(); ++i) {
            const db::Field *f = FlFilterBar->ColumnField(i);
            if (f && columnTitle(FlFilterBar, i) == caption)
                text += f->fieldName() + (ascending ? QStringLiteral(" ASC;") : QStringLiteral(" DESC;"));
        }
    }
    return text;
}

void TFrmDefinirOrden::pAplicar()
{
    db::Query *q = FlFilterBar->DataSet();
    if (!q)
        return;
    q->setIndexFieldNames(fTextoOrden());
    // An inactive dataset gets the new order without being moved.
    if (q->isActive())
        q->first();
}

} // namespace grid
