#pragma once

#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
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
//
// Blocks grow from small to large, so a five-row result costs a few kilobytes; the large
// ones are backed by huge pages where the system offers them, which saves the kernel
// hundreds of thousands of page faults when a big result streams in. A record never spans
// two blocks; one larger than a block gets a block of its own.
class RowStore {
public:
    using Record = const quint8 *;

    RowStore() = default;
    ~RowStore();
    RowStore(RowStore &&other) noexcept;
    RowStore &operator=(RowStore &&other) noexcept;
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    void reset(int columnCount);
    int columnCount() const { return m_columns; }

    // Appends one record; `data[i]` null means NULL. Returns the stored record. Raises
    // std::bad_alloc when the system has no memory left for another block.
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

    // Bytes of address space held for records (what the store could use without asking
    // the system for more), for reports of memory use and for the reading limit.
    quint64 bytesReserved() const { return m_reserved; }

private:
    struct Block {
        quint8 *data;
        size_t size;
        bool mapped;   // from the page allocator rather than the heap
    };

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
    void addBlock(size_t minimum);
    void release();

    int m_columns = 0;
    std::vector<Block> m_blocks;
    quint8 *m_cursor = nullptr;
    size_t m_left = 0;
    quint64 m_reserved = 0;
};

// The records of a query in their order, kept in fixed chunks: a growing result is never
// copied to a larger array (which would briefly need twice the memory of the index).
class RecordList {
public:
    using Record = RowStore::Record;

    RecordList() = default;
    ~RecordList();
    RecordList(RecordList &&other) noexcept;
    RecordList &operator=(RecordList &&other) noexcept;
    RecordList(const RecordList &) = delete;
    RecordList &operator=(const RecordList &) = delete;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Record &operator[](size_t i) { return m_chunks[i >> ChunkBits][i & ChunkMask]; }
    Record operator[](size_t i) const { return m_chunks[i >> ChunkBits][i & ChunkMask]; }
    void push_back(Record record)
    {
        if ((m_size & ChunkMask) == 0 && (m_size >> ChunkBits) == m_chunks.size())
            addChunk();
        m_chunks[m_size >> ChunkBits][m_size & ChunkMask] = record;
        ++m_size;
    }
    void clear();
    void shrink_to_fit() { m_chunks.shrink_to_fit(); }
    quint64 bytesReserved() const { return quint64(m_chunks.size()) * ChunkBytes; }

private:
    static constexpr int ChunkBits = 18;   // two megabytes of record pointers
    static constexpr size_t ChunkSize = size_t(1) << ChunkBits;
    static constexpr size_t ChunkMask = ChunkSize - 1;
    static constexpr size_t ChunkBytes = ChunkSize * sizeof(Record);

    void addChunk();

    std::vector<Record *> m_chunks;
    size_t m_size = 0;
};

} // namespace db
