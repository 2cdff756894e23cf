#pragma once

#include <QString>
#include <QtGlobal>

#include <algorithm>

namespace grid {

class GridExportSource;
struct GridExportProgress;

// Writes an export's rows as an .xlsx workbook, row after row in the library's
// constant-memory mode: a bold title row of the column titles, one row per record, then a
// bold sum row under the number columns. Numbers, dates, date-times and times are typed
// cells with their formats; text stays text, and memo cells wrap. Every cell has a thin
// border, the title row is frozen and the columns keep the grid's widths.
//
// A sheet holds at most `rowsPerSheet` rows (the title row included); the rows that do
// not fit go on to another sheet that starts with the same title row, and the sums add up
// every sheet.
class GridExportXlsx {
public:
    static constexpr qint64 MaxRowsPerSheet = 1048576;

    explicit GridExportXlsx(const GridExportSource &source, qint64 rowsPerSheet = MaxRowsPerSheet)
        : m_source(source), m_rowsPerSheet(std::max<qint64>(rowsPerSheet, 2))
    {
    }

    // Raises db::DbError when the file cannot be written. A cancelled pass leaves the file
    // untouched and returns false.
    bool writeFile(const QString &path, GridExportProgress &progress) const;

private:
    const GridExportSource &m_source;
    qint64 m_rowsPerSheet;
};

} // namespace grid
