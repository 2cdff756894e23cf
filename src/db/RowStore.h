#pragma once

#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace db {

// One cell as the server sent it: bytes in the server's text form, or NULL.
struct Cell {
    const char *data = nullptr;
    quint32 size = 0;
    bool isNull = true;

    std::string_view view() const { return {data ? data : "", size}; }
};

// Rows kept compactly as the client library delivers them. Each record is a run of
// varints (0 = NULL, otherwise length + 1), one per column, followed by the cell bytes,
// all in large blocks: no per-cell heap object and only a few bytes of overhead a row.
class RowStore {
public:
    using Record = const quint8 *;

    void reset(int columnCount);
    int columnCount() const { return m_columns; }

    // Appends one record; `data[i]` null means NULL. Returns the stored record.
    Record append(const char *const *data, const unsigned long *lengths);

    Cell cell(Record record, int column) const
    {
        const quint8 *p = record;
        quint64 offset = 0;
        quint64 code = 0;
        for (int c = 0; c < m_columns; ++c) {
            quint64 v = readVarint(p);
            if (c < column)
                offset += v ? v - 1 : 0;
            else if (c == column)
                code = v;
        }
        Cell cell;
        if (code == 0)
            return cell;
        cell.data = reinterpret_cast<const char *>(p + offset);
        cell.size = quint32(code - 1);
        cell.isNull = false;
        return cell;
    }

    // Bytes of cell data and encoding held, for reports of memory use.
    quint64 bytesReserved() const { return m_reserved; }

private:
    static quint64 readVarint(const quint8 *&p)
    {
        quint64 v = 0;
        int shift = 0;
        while (*p & 0x80) {
            v |= quint64(*p++ & 0x7f) << shift;
            shift += 7;
        }
        v |= quint64(*p++) << shift;
        return v;
    }
    quint8 *allocate(size_t bytes);

    int m_columns = 0;
    std::vector<std::unique_ptr<quint8[]>> m_blocks;
    quint8 *m_cursor = nullptr;
    size_t m_left = 0;
    quint64 m_reserved = 0;
};

} // namespace db
