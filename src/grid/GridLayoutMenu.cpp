#include "GridLayoutMenu.h"

#include "GridOptionsMenu.h"
#include "TFrmAbout.h"
#include "TFrmDefinirOrden.h"
#include "TFrmPersonalizar.h"
#include "TFrmPersonalizarTotales.h"
#include "TFrmSeleccionarColores.h"
#include "TcustomDBGrid7.h"

#include <QPointer>

namespace grid {

namespace {

// The dialog is the grid's child: a grid destroyed while it is open takes it along, so
// it lives on the heap and is looked at only while it still exists.
template<class Dialog>
bool runDialog(TcustomDBGrid7 *grid)
{
    QPointer<Dialog> dialog = new Dialog(grid);
    const bool ok = dialog->exec() == QDialog::Accepted;
    delete dialog.data();
    return ok;
}

} // namespace

void connectColumnMenu(TcustomDBGrid7 *grid)
{
    GridOptionsMenu *menu = grid->popUp();
    const auto on = [grid](QAction *action, void (*command)(TcustomDBGrid7 *)) {
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, grid, [grid, command] {
            if (!grid->isDestroying())
                command(grid);
        });
    };
    on(menu->acDefinirColumnas, pPersonalizarGrid);
    on(menu->acDefinirTotales, pDefinirTotalesGrid);
    on(menu->acDefinirColorFondo, pDefinirColores);
    on(menu->acDefinirOrden, pDefinirOrdenAscendente);
    on(menu->acAyuda, pMostrarAbout);
}

void pPersonalizarGrid(TcustomDBGrid7 *grid)
{
    runDialog<TFrmPersonalizar>(grid);
}

void pDefinirTotalesGrid(TcustomDBGrid7 *grid)
{
    QPointer<TcustomDBGrid7> alive(grid);
    if (runDialog<TFrmPersonalizarTotales>(grid) && alive)
        grid->pCalcularSumatoriasTotales();
}

void pDefinirColores(TcustomDBGrid7 *grid)
{
    runDialog<TFrmSeleccionarColores>(grid);
}

void pDefinirOrdenAscendente(TcustomDBGrid7 *grid)
{
    runDialog<TFrmDefinirOrden>(grid);
}

void pMostrarAbout(TcustomDBGrid7 *grid)
{
    runDialog<TFrmAbout>(grid);
}

} // namespace grid
