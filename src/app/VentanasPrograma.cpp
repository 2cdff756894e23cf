/*
 * Runs the editor, routines and schema window registrations in turn, from one entry point.
 */
#include "VentanasPrograma.h"

#include "editor/VentanasEditor.h"
#include "routines/VentanasRutinas.h"
#include "schema/VentanasSchema.h"

void pRegistrarVentanasPrograma()
{
    editor::pRegistrarVentanasEditor();
    routines::pRegistrarVentanasRutinas();
    schema::pRegistrarVentanasSchema();
}
