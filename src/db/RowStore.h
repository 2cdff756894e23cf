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

// The records of a query in their order, four bytes a record: each chunk of the list keeps
// one address, and a record is told by its distance from it. The records of one chunk were
// mostly stored one after the other, so the distance fits; a record that lies too far (an
// edited one, stored at the end of a large result, or one in another allocation) is kept
// in full beside the list. Chunks are fixed, so a growing result is never copied to a
// larger array (which would briefly need twice the memory of the index).
class RecordList {
public:
    using Record = RowStore::Record;

    // A place in the list, read and assigned as a Record.
    class Slot {
    public:
        operator Record() const { return m_list->get(m_index); }
        Slot &operator=(Record record)
        {
            m_list->set(m_index, record);
            return *this;
        }
        Slot &operator=(const Slot &other) { return *this = Record(other); }

    private:
        friend class RecordList;
        Slot(RecordList *list, size_t index) : m_list(list), m_index(index) {}
        RecordList *m_list;
        size_t m_index;
    };

    // What the list costs a record, for the reading limit.
    static constexpr size_t BytesPerRecord = sizeof(quint32);

    RecordList() = default;
    ~RecordList();
    RecordList(RecordList &&other) noexcept;
    RecordList &operator=(RecordList &&other) noexcept;
    RecordList(const RecordList &) = delete;
    RecordList &operator=(const RecordList &) = delete;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Slot operator[](size_t i) { return Slot(this, i); }
    Record operator[](size_t i) const { return get(i); }
    void push_back(Record record)
    {
        if ((m_size & ChunkMask) == 0 && (m_size >> ChunkBits) == m_chunks.size())
            addChunk();
        set(m_size, record);
        ++m_size;
    }
    void clear();
    void shrink_to_fit();
    quint64 bytesReserved() const
    {
        return quint64(m_chunks.size()) * ChunkBytes + m_far.capacity() * sizeof(Record);
    }

private:
    static constexpr int ChunkBits = 19;   // two megabytes of entries
    static constexpr size_t ChunkSize = size_t(1) << ChunkBits;
    static constexpr size_t ChunkMask = ChunkSize - 1;
    static constexpr size_t ChunkBytes = ChunkSize * sizeof(quint32);
    // An entry: 0 is null; below Far, the distance from the chunk's address plus Near;
    // from Far on, the index of a record kept in full.
    static constexpr quint32 Far = 0x80000000u;
    static constexpr qint64 Near = qint64(1) << 30;

    struct Chunk {
        quint32 *entries;
        std::uintptr_t base;   // 0 until the chunk's first record
    };

    Record get(size_t i) const
    {
        const Chunk &chunk = m_chunks[i >> ChunkBits];
        const quint32 v = chunk.entries[i & ChunkMask];
        if (Q_LIKELY(v < Far))
            return v ? reinterpret_cast<Record>(chunk.base + std::uintptr_t(qint64(v) - Near)) : nullptr;
        return m_far[v - Far];
    }
    void set(size_t i, Record record)
    {
        Chunk &chunk = m_chunks[i >> ChunkBits];
        quint32 &entry = chunk.entries[i & ChunkMask];
        if (!record) {
            entry = 0;
            return;
        }
        const auto address = reinterpret_cast<std::uintptr_t>(record);
        if (!chunk.base)
            chunk.base = address;
        const qint64 v = qint64(address - chunk.base) + Near;
        if (Q_LIKELY(v > 0 && v < qint64(Far)))
            entry = quint32(v);
        else
            entry = farEntry(record);
    }
    quint32 farEntry(Record record);
    void addChunk();

    std::vector<Chunk> m_chunks;
    std::vector<Record> m_far;
    size_t m_size = 0;
};

} // namespace db
