#include "VentanasPrograma.h"

#include "editor/VentanasEditor.h"

void pRegistrarVentanasPrograma()
{
    editor::pRegistrarVentanasEditor();
}
