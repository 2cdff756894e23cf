#pragma once

#include "PageAllocator.h"
#include "RowStore.h"

#include <vector>

namespace db {

// Row indices in the order a view shows them.
using RowOrder = std::vector<quint32, PageAllocator<quint32>>;

// Orders a query's visible records by one column at a time, stably, with radix sorts over
// 64-bit keys instead of comparisons: numbers by their value, texts by their case-folded
// bytes (the folding the filter uses: letters of any case compare equal, accented letters
// stay distinct and follow the unaccented ones, in code point order). NULL comes first
// ascending and last descending; equal keys keep their order in either direction, so
// sorting by the last column first and the first column last orders by all of them.
class RecordSorter {
public:
    RecordSorter(const RowStore &store, const RecordList &rows) : m_store(store), m_rows(rows) {}

    // `order` holds row indices; it is reordered in place.
    void sortByNumber(RowOrder &order, int column, bool descending) const;
    void sortByText(RowOrder &order, int column, bool descending) const;

private:
    const RowStore &m_store;
    const RecordList &m_rows;
};

} // namespace db
