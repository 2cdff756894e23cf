#pragma once

#include <QString>

#include <functional>

class QWidget;

// The grid's exports: its rows copied for a spreadsheet, saved as a CSV file or as an
// .xlsx workbook. Each takes the grid's visible columns in column order and every row, or
// the selected rows in selection order when two or more are selected. The rows are written
// off the GUI thread behind the progress form, which can cancel the pass; meanwhile the
// dataset's controls are disabled. Failures are raised as db::DbError.
namespace grid {

class TcustomDBGrid7;

// The save dialog: returns the chosen file, empty when cancelled. The default is the
// toolkit's save dialog; tests install their own. An empty function puts the default back.
using PedirArchivo = std::function<QString(QWidget *parent, const QString &titulo, const QString &filtro,
                                           const QString &extension)>;
void setPedirArchivo(PedirArchivo pedir);

// Copy for a spreadsheet: the titles in upper case and the text values, each followed by a
// tab, on the clipboard; then "Ahora pegue sus datos en la hoja electrónica ..." (also after
// a failure; not after the user cancelled the pass).
void pCopiar(TcustomDBGrid7 &grid);

// Asks the file and the delimiter (";" or ","), then writes the CSV and says "Listo !!!".
void pExportarCSVPuntoYComa(TcustomDBGrid7 &grid);

// Asks the file and writes the .xlsx workbook.
void pExportarExcel(TcustomDBGrid7 &grid);

// Enables the three items of the grid's options menu and runs them; their errors go to
// the application's error display.
void pConectarExportaciones(TcustomDBGrid7 *grid);

} // namespace grid
