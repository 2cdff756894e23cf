/*
 * Captures, on the GUI thread, what an export will read: the grid's visible columns with their
 * field index, title, width, type and decimals, and either the whole dataset or the selected view
 * rows. Passes later call cell() to map an export row to a dataset row and appendText() to turn
 * binary values into text.
 */
#include "GridExportSource.h"

#include "Generadores.h"
#include "TcustomDBGrid7.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace grid {

namespace {

// The rows of the grid's selection in the order they were selected, each once.
std::vector<int> filasSeleccionadas(const TcustomDBGrid7 &grid, int filas)
{
    // Walks the selection's ranges in their stored order, each top to bottom; vista drops rows
    // already taken from an earlier range and rows outside 0..filas-1. For example, ranges 5..6
    // then 2..5 give 5, 6, 2, 3, 4.
    std::vector<int> orden;
    const QItemSelectionModel *seleccion = grid.selectionModel();
    if (!seleccion)
        return orden;
    std::vector<bool> vista(size_t(std::max(filas, 0)), false);
    const QItemSelection rangos = seleccion->selection();
    for (const QItemSelectionRange &r : rangos) {
        for (int fila = r.top(); fila <= r.bottom(); ++fila) {
            if (fila < 0 || fila >= filas || vista[size_t(fila)])
                continue;
            vista[size_t(fila)] = true;
            orden.push_back(fila);
        }
    }
    return orden;
}

} // namespace

std::vector<GridExportSource::Column> GridExportSource::columnsOf(const TcustomDBGrid7 &grid)
{
    std::vector<Column> columns;
    const db::Query *q = grid.DataSet();
    bool conAncho = false;
    const sqlgen::ColumnasGrid columnas = fColumnasDeGrid(grid);
    for (qsizetype i = 0; i < columnas.size(); ++i) {
        const sqlgen::ColumnaGrid &c = columnas.at(i);
        if (!c.visible)
            continue;
        Column column;
        // A field index outside the query, or no query at all, leaves the column without a field,
        // and cell() then returns a default db::Cell for it.
        column.field = q && c.campo >= 0 && c.campo < q->fieldCount() ? c.campo : -1;
        column.title = c.titulo;
        column.width = grid.columnWidth(grid.columnaLogica(int(i)));
        if (column.field >= 0) {
            const db::Field &f = q->field(column.field);
            column.type = f.dataType();
            column.decimals = f.decimals();
            // Only columns with a field count toward the width check below.
            conAncho = conAncho || column.width > 0;
        }
        columns.push_back(column);
    }
    if (!conAncho)
        throw db::DbError(QStringLiteral("No hay columnas visibles con ancho > 0."));
    return columns;
}

GridExportSource GridExportSource::fromGrid(const TcustomDBGrid7 &grid)
{
    GridExportSource source;
    source.m_columns = columnsOf(grid);
    const db::Query *q = grid.DataSet();
    if (!q || !q->isActive())
        return source;
    source.m_query = q;
    source.m_count = q->rowCount();
    std::vector<int> elegidas = filasSeleccionadas(grid, q->rowCount());
    // One selected row does not narrow the export; two or more do.
    if (elegidas.size() >= 2) {
        source.m_all = false;
        source.m_rows = std::move(elegidas);
    }
    return source;
}

db::Cell GridExportSource::cell(qint64 row, int column) const
{
    const Column &c = m_columns[size_t(column)];
    if (!m_query || c.field < 0)
        return {};
    // row is an index into the export's rows: the dataset row itself when all rows go, otherwise a
    // position in m_rows.
    return m_query->cellAt(m_all ? int(row) : m_rows[size_t(row)], c.field);
}

void GridExportSource::appendText(std::string &out, const db::Cell &cell, db::DataType type)
{
    if (cell.isNull)
        return;
    switch (type) {
    case db::DataType::Blob:
        out += "(BLOB)";
        return;
    case db::DataType::VarBytes: {
        static const char digitos[] = "0123456789abcdef";
        out += "0x";
        // Each byte becomes two lowercase hex digits, high nibble first: bytes 0x1F and 0xA0 give
        // "0x1fa0".
        for (quint32 i = 0; i < cell.size; ++i) {
            const auto b = quint8(cell.data[i]);
            out.push_back(digitos[b >> 4]);
            out.push_back(digitos[b & 0x0f]);
        }
        return;
    }
    default:
        out.append(cell.data, cell.size);
    }
}

} // namespace grid
