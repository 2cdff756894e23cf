#pragma once

namespace schema {

// Registers the structure tools' commands of the main window: the browser, the diagram,
// the extraction, the special commands, the encoding window, "Query de Tablas", the table
// window ("Estructura tabla") and "Crear Tabla".
void pRegistrarVentanasSchema();

} // namespace schema
