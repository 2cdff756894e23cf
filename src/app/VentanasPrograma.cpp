#include "VentanasPrograma.h"

#include "editor/VentanasEditor.h"
#include "routines/VentanasRutinas.h"

void pRegistrarVentanasPrograma()
{
    editor::pRegistrarVentanasEditor();
    routines::pRegistrarVentanasRutinas();
}
