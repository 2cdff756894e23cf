#pragma once

namespace schema {

// Registers the structure tools' commands of the main window: the browser, the diagram,
// the extraction, the special commands, the encoding window and "Query de Tablas".
void pRegistrarVentanasSchema();

} // namespace schema
