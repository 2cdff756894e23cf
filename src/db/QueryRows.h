#pragma once

#include <mysql.h>

#include <QByteArray>

#include <vector>

// Reading the rows of a result as the client library delivers them, shared by the queries
// that read a whole result at once and those that stream it.
namespace db::queryrows {

// Calls keep(cells, lengths) for each row of `res` until it returns false or the rows end.
// BIT arrives as raw bytes; it is handed over as the number it is, like every other number.
template <typename Keep>
void forEachRow(MYSQL_RES *res, Keep keep)
{
    const unsigned n = mysql_num_fields(res);
    const MYSQL_FIELD *defs = mysql_fetch_fields(res);
    std::vector<int> bitColumns;
    for (unsigned i = 0; i < n; ++i) {
        if (defs[i].type == MYSQL_TYPE_BIT)
            bitColumns.push_back(int(i));
    }
    MYSQL_ROW row;
    if (bitColumns.empty()) {
        while ((row = mysql_fetch_row(res))) {
            if (!keep(row, mysql_fetch_lengths(res)))
                return;
        }
        return;
    }
    std::vector<const char *> cells(n);
    std::vector<unsigned long> lengths(n);
    std::vector<QByteArray> texts(bitColumns.size());
    while ((row = mysql_fetch_row(res))) {
        const unsigned long *len = mysql_fetch_lengths(res);
        for (unsigned i = 0; i < n; ++i) {
            cells[i] = row[i];
            lengths[i] = len[i];
        }
        for (size_t b = 0; b < bitColumns.size(); ++b) {
            const int c = bitColumns[b];
            if (!row[c])
                continue;
            quint64 v = 0;
            for (unsigned long k = 0; k < len[c]; ++k)
                v = (v << 8) | quint8(row[c][k]);
            texts[b] = QByteArray::number(v);
            cells[size_t(c)] = texts[b].constData();
            lengths[size_t(c)] = (unsigned long)texts[b].size();
        }
        if (!keep(cells.data(), lengths.data()))
            return;
    }
}

} // namespace db::queryrows
