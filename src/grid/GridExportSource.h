#pragma once

#include "db/Field.h"
#include "db/RowStore.h"

#include <QString>

#include <string>
#include <vector>

namespace db {
class Query;
} // namespace db

namespace grid {

class TcustomDBGrid7;

// What an export reads: the grid's visible columns in column order and the rows to write,
// taken on the GUI thread when the export starts. The cells are read later, possibly on
// another thread, through the query's const accessors: while a pass runs nothing may
// change the dataset (the progress form is application-modal and the dataset's controls
// are disabled).
class GridExportSource {
public:
    struct Column {
        int field = -1;       // index of its field in the query; -1 for a column without one
        QString title;        // the title caption
        db::DataType type = db::DataType::WideString;
        int width = 0;        // in grid pixels
        int decimals = 0;
    };

    // The grid's visible columns. Raises db::DbError when none of them is wider than 0
    // and has a field: there would be nothing to see in the export.
    static std::vector<Column> columnsOf(const TcustomDBGrid7 &grid);

    // Those columns, and every row when fewer than two rows are selected in the grid,
    // otherwise the selected rows in the order they were selected. An inactive dataset
    // gives no rows.
    static GridExportSource fromGrid(const TcustomDBGrid7 &grid);

    const std::vector<Column> &columns() const { return m_columns; }
    qint64 rowCount() const { return m_all ? m_count : qint64(m_rows.size()); }
    bool allRows() const { return m_all; }

    db::Cell cell(qint64 row, int column) const;

    // The field's text value of a cell: its text as the server sent it (UTF-8), "(BLOB)"
    // for binary objects, 0x and hexadecimal digits for short binary strings, nothing for
    // NULL.
    static void appendText(std::string &out, const db::Cell &cell, db::DataType type);

private:
    const db::Query *m_query = nullptr;
    std::vector<Column> m_columns;
    std::vector<int> m_rows;   // rows of the dataset's view, when not all of them
    bool m_all = true;
    qint64 m_count = 0;
};

} // namespace grid
