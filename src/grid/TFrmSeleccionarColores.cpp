#include "TFrmSeleccionarColores.h"

#include "TcustomDBGrid7.h"

#include <QListWidget>

namespace grid {

TFrmSeleccionarColores::TFrmSeleccionarColores(TcustomDBGrid7 *grid)
    : TFrmColumnChecklist(grid, QStringLiteral("Colores Disponibles"), false, Ancho)
{
}

// Entry i is the scheme TFormato(i), ftNONE first.
void TFrmSeleccionarColores::pCargar()
{
    FListBox->clear();
    FListBox->addItems({QStringLiteral("Predeterminado"), QStringLiteral("Azul"), QStringLiteral("Gris"),
                        QStringLiteral("Negro"), QStringLiteral("Naranja"), QStringLiteral("Rojo suave")});
    FListBox->setCurrentRow(int(FlFilterBar->Formato()));
    FListBox->setFocus();
}

void TFrmSeleccionarColores::pAplicar()
{
    const int row = FListBox->currentRow();
    if (row >= 0 && FListBox->currentItem() && FListBox->currentItem()->isSelected())
        FlFilterBar->setFormato(TcustomDBGrid7::TFormato(row));
    // Applied even when the scheme is the one already set: a fresh grid draws its lines
    // black until a scheme is applied.
    FlFilterBar->pAplicarFormato();
}

} // namespace grid
