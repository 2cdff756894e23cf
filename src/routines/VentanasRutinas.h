#pragma once

namespace routines {

// Registers the procedure, function, trigger and event editors' and lists' commands of the
// main window, and the editors as kinds of recovered texts.
void pRegistrarVentanasRutinas();

} // namespace routines
