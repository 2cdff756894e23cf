#pragma once

#include "RecordSorter.h"
#include "RowStore.h"

#include <vector>

namespace db {

class FilterExpression;

// Runs a compiled filter over the records of a result and collects the row indices it lets
// through, in the order they were given. Deleted records (null in the list) never match.
//
// A result of some tens of thousands of records or more is tested in chunks on every core:
// each thread takes the next untested chunk and keeps what it finds apart, and the chunks'
// survivors are then joined in chunk order, so the outcome is that of one pass in order.
// Smaller results are tested on the calling thread, which saves the threads' start-up.
class FilterScan {
public:
    FilterScan(const FilterExpression &filter, const RowStore &store, const RecordList &rows)
        : m_filter(filter), m_store(store), m_rows(rows)
    {}

    // Appends the matching indices of all the records, in index order.
    void selectAll(RowOrder &out) const;
    // Appends the matching indices among `order`, in its order.
    void select(const std::vector<quint32> &order, RowOrder &out) const;

    // Fewer records than this are tested on the calling thread alone.
    static constexpr size_t ParallelFrom = 50000;

private:
    template<typename IndexAt>
    void run(size_t count, IndexAt indexAt, RowOrder &out) const;
    template<typename IndexAt>
    void scan(size_t begin, size_t end, IndexAt indexAt, RowOrder &out) const;

    const FilterExpression &m_filter;
    const RowStore &m_store;
    const RecordList &m_rows;
};

} // namespace db
