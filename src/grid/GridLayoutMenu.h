#pragma once

namespace grid {

class TcustomDBGrid7;

// The options-menu commands that shape the grid's columns, and the help on the filter
// notation: each opens its dialog modally over the grid.
void connectColumnMenu(TcustomDBGrid7 *grid);

void pPersonalizarGrid(TcustomDBGrid7 *grid);
void pDefinirTotalesGrid(TcustomDBGrid7 *grid);
void pDefinirColores(TcustomDBGrid7 *grid);
void pDefinirOrdenAscendente(TcustomDBGrid7 *grid);
void pMostrarAbout(TcustomDBGrid7 *grid);

} // namespace grid
