#pragma once

#include <QString>

namespace grid {

class GridExportSource;
struct GridExportProgress;

// Writes an export's rows as delimited text: a title line of the column titles in upper
// case, then one line per row, each line ended by CR LF.
//
// As CSV (RFC 4180) every value is enclosed in double quotes, a double quote inside a
// value is doubled, line breaks inside a value are kept inside its quotes, the delimiter
// stands between values, and the file starts with a UTF-8 byte-order mark so that
// spreadsheets read its accents. For the clipboard every value is followed by a tab and
// nothing is quoted.
class GridExportText {
public:
    struct Format {
        char separator = ';';
        bool quoted = true;
        bool separatorAfterEach = false;   // else only between values
        bool byteOrderMark = true;
        bool quoteWhenNeeded = false;      // unquoted values holding a tab, a line break or a quote are quoted
    };
    static Format csv(char delimiter) { return {delimiter, true, false, true, false}; }
    static Format clipboard() { return {'\t', false, true, false, true}; }

    GridExportText(const GridExportSource &source, Format format) : m_source(source), m_format(format) {}

    // Streams the text into the file, a buffer at a time. Raises db::DbError when the file
    // cannot be written. A cancelled pass removes what it wrote and returns false.
    bool writeFile(const QString &path, GridExportProgress &progress) const;

    // The whole text; empty when cancelled.
    QString text(GridExportProgress &progress) const;

private:
    template <typename Flush>
    bool write(GridExportProgress &progress, Flush &&flush) const;

    const GridExportSource &m_source;
    Format m_format;
};

} // namespace grid
