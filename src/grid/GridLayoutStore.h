#pragma once

#include "GridLayoutColumn.h"
#include "GridLayoutColumns.h"

#include <QList>
#include <QString>

namespace grid {

class TcustomDBGrid7;

// A grid's layout between runs: four small files named after its NombreUnicoArchivo in
// the per-user folder vey/ConfigGRID under the application-data location. The columns
// file holds the columns (order, width, title, visibility, colours, font, alignment,
// read-only); the three text files (UTF-8, each line ending in CR LF) hold the colour
// scheme's digit, "SI"/"NO" for the type-ahead mode and the default column's field name.
// The columns of a file stay the grid's columns: a later set of dataset columns takes
// them again, matched by field name.
class GridLayoutStore {
public:
    static const QString SufijoColumnas;
    static const QString SufijoColor;
    static const QString SufijoOtros;
    static const QString SufijoColPred;

    explicit GridLayoutStore(TcustomDBGrid7 *grid);

    // The folder every grid keeps its files in, created with its parents.
    static QString fCarpeta();

    QString fCargarRutaDirectorio();
    void pCargarNombresArchivos();
    // Writes the columns, colour and options files (and the default column when the grid
    // has one); a file that cannot be written is left as it was.
    void pGuardarGrid();
    // Reads the columns and options files back and applies the colour scheme.
    void pCargarColumnas();
    void pCargarColPred();
    // False when the columns file exists but is no columns file this program reads.
    bool pCargarColumnasDeArchivo();

    // The grid's columns as the user sees them now, in order.
    QList<GridLayoutColumn> columns() const;
    // Makes these the grid's columns, now when the grid has columns and again for every
    // later set of columns.
    void applyColumns(const QList<GridLayoutColumn> &columns);
    // Gives one field's column a title, colours, font, alignment or read-only flag.
    void setColumnLook(const GridLayoutColumn &look);
    const GridLayoutColumns &looks() const { return m_looks; }

    QString FDirTemp;
    QString FNombreFileCol;
    QString FNombreFileColor;
    QString FNombreFileOtros;
    QString FNombreFileColPred;

private:
    void rememberColumns();
    void applyToHeader();
    int hiddenWidth(int logical) const;
    void debugStep(const QString &text) const;

    TcustomDBGrid7 *m_grid;
    GridLayoutColumns m_looks;
    QList<GridLayoutColumn> m_fromFile;
    QList<GridLayoutColumn> m_lastSeen;   // the columns before the last reset of the rows
};

} // namespace grid
