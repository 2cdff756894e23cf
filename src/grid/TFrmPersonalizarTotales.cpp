/*
 * Loads and applies the totals dialog. pCargar lists each visible column whose field class
 * fEsClaseNumerica accepts, and checks the ones named in the grid's SumFields. pAplicar rebuilds
 * SumFields from the checked rows, turns the footer on and recomputes the totals. The list keeps
 * no column indexes, so the two methods meet only through column titles.
 */
#include "TFrmPersonalizarTotales.h"

#include "FilterTerms.h"
#include "TcustomDBGrid7.h"

#include "db/Field.h"

#include <QListWidget>

namespace grid {

TFrmPersonalizarTotales::TFrmPersonalizarTotales(TcustomDBGrid7 *grid)
    : TFrmColumnChecklist(grid, QStringLiteral("Campos disponibles"), true, Ancho)
{
}

void TFrmPersonalizarTotales::pCargar()
{
    FListBox->clear();
    // A plain search in the text: "precio_total" in SumFields checks "precio" as well.
    const QString sumFields = QStringLiteral(" ") + FlFilterBar->SumFields();
    for (int i = 0; i < FlFilterBar->ColumnCount(); ++i) {
        const db::Field *f = FlFilterBar->ColumnField(i);
        // Columns with no field, hidden columns and non-numeric columns get no row, so list row
        // numbers do not match column positions.
        if (!f || !FlFilterBar->ColumnVisible(i) || !fEsClaseNumerica(f->className()))
            continue;
        addCheckItem(FListBox, columnTitle(FlFilterBar, i), sumFields.contains(f->fieldName()));
    }
}

void TFrmPersonalizarTotales::pAplicar()
{
    TcustomDBGrid7 *grid = FlFilterBar;
    grid->pCrearFiltros();
    // Every column whose title an item names, once per checked item with that text.
    QString sumFields;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const db::Field *f = grid->ColumnField(i);
        if (!f)
            continue;
        const QString title = columnTitle(grid, i);
        for (int row = 0; row < FListBox->count(); ++row) {
            if (isChecked(FListBox, row) && FListBox->item(row)->text() == title)
                sumFields += f->fieldName() + u',';
        }
    }
    grid->setSumFields(sumFields);
    // Unchecking every row leaves the footer as it was; this method only ever switches it on.
    if (!sumFields.trimmed().isEmpty())
        grid->setShowFooter(true);
    grid->pColocarFiltros();
    grid->pCalcularSumatoriasTotales();
}

} // namespace grid
