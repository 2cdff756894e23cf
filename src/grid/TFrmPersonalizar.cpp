#include "TFrmPersonalizar.h"

#include "TcustomDBGrid7.h"

#include <QHeaderView>
#include <QListWidget>

namespace grid {

TFrmPersonalizar::TFrmPersonalizar(TcustomDBGrid7 *grid)
    : TFrmColumnChecklist(grid, QStringLiteral("Campos disponibles"), true, Ancho)
{
}

void TFrmPersonalizar::pCargar()
{
    FListBox->clear();
    for (int i = 0; i < FlFilterBar->ColumnCount(); ++i)
        addCheckItem(FListBox, columnTitle(FlFilterBar, i), FlFilterBar->ColumnVisible(i));
}

// Item i is column i: the columns are switched by position, titles may repeat.
void TFrmPersonalizar::pAplicar()
{
    TcustomDBGrid7 *grid = FlFilterBar;
    QHeaderView *header = grid->horizontalHeader();
    const int n = std::min(grid->ColumnCount(), FListBox->count());
    // The boxes are placed once, after every column has its new state.
    grid->setDefiniendoColumnas(true);
    for (int i = 0; i < n; ++i)
        header->setSectionHidden(grid->columnaLogica(i), !isChecked(FListBox, i));
    grid->setDefiniendoColumnas(false);
    grid->pColocarFiltros();
}

} // namespace grid
