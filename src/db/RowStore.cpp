/*
 * Allocates and frees the memory behind RowStore and RecordList. RowStore hands out each record
 * from the tail of its newest block, writing the record's varint header and cell bytes in one pass
 * and giving back the unused end of a worst-case reservation, so the records of a block lie one
 * after the other. RecordList takes its fixed chunks of entries from the page allocator and keeps
 * the records it cannot tell by distance in a side vector. RowStore's reset, destruction and
 * move-assignment free all its blocks, after which every Record it returned dangles.
 */
#include "RowStore.h"

#include "PageAllocator.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace db {

namespace {

constexpr size_t FirstBlockSize = 64 << 10;
constexpr size_t LargestBlockSize = 32 << 20;

// Writes seven bits a byte, lowest first, with the high bit set on every byte but the last: 300
// becomes 0xAC 0x02. A 64-bit value takes at most ten bytes.
inline quint8 *writeVarint(quint8 *p, quint64 v)
{
    while (v >= 0x80) {
        *p++ = quint8(v | 0x80);
        v >>= 7;
    }
    *p++ = quint8(v);
    return p;
}


} // namespace

// ---------------------------------------------------------------- RecordList

RecordList::~RecordList()
{
    clear();
}

RecordList::RecordList(RecordList &&other) noexcept
    : m_chunks(std::move(other.m_chunks)), m_far(std::move(other.m_far)), m_size(std::exchange(other.m_size, 0))
{
    // A moved-from vector is only valid in an unspecified state; clearing it makes sure the
    // source's destructor releases nothing that now belongs here.
    other.m_chunks.clear();
    other.m_far.clear();
}

RecordList &RecordList::operator=(RecordList &&other) noexcept
{
    if (this != &other) {
        clear();
        m_chunks = std::move(other.m_chunks);
        m_far = std::move(other.m_far);
        m_size = std::exchange(other.m_size, 0);
        other.m_chunks.clear();
        other.m_far.clear();
    }
    return *this;
}

void RecordList::addChunk()
{
    // The first chunk stays on small pages: most results are a handful of rows.
    m_chunks.push_back({static_cast<quint32 *>(pages::allocate(ChunkBytes, !m_chunks.empty())), 0});
}

quint32 RecordList::farEntry(Record record)
{
    // Far plus the index must still fit in 32 bits, which allows at most 2^31 - 1 far records;
    // past that the list reports it as an allocation failure.
    if (m_far.size() >= size_t(std::numeric_limits<quint32>::max() - Far))
        throw std::bad_alloc();
    m_far.push_back(record);
    return Far + quint32(m_far.size() - 1);
}

void RecordList::clear()
{
    for (const Chunk &chunk : m_chunks)
        pages::release(chunk.entries, ChunkBytes);
    m_chunks.clear();
    m_far.clear();
    m_size = 0;
}

void RecordList::shrink_to_fit()
{
    // Chunks are fixed-size page allocations and are not shrunk; only the vectors' spare capacity
    // is given back.
    m_chunks.shrink_to_fit();
    m_far.shrink_to_fit();
}

// ---------------------------------------------------------------- RowStore

RowStore::~RowStore()
{
    release();
}

RowStore::RowStore(RowStore &&other) noexcept
{
    *this = std::move(other);
}

RowStore &RowStore::operator=(RowStore &&other) noexcept
{
    if (this != &other) {
        // The source's blocks are taken over without copying, and its pointers and counts are
        // zeroed so that its destructor frees nothing.
        release();
        m_columns = other.m_columns;
        m_blocks = std::move(other.m_blocks);
        m_cursor = other.m_cursor;
        m_left = other.m_left;
        m_reserved = other.m_reserved;
        other.m_blocks.clear();
        other.m_cursor = nullptr;
        other.m_left = 0;
        other.m_reserved = 0;
    }
    return *this;
}

void RowStore::release()
{
    for (const Block &b : m_blocks) {
        // Each block is freed the way addBlock got it: page allocator for mapped blocks, delete[]
        // for heap ones.
        if (b.mapped)
            pages::release(b.data, b.size);
        else
            delete[] b.data;
    }
    m_blocks.clear();
}

void RowStore::reset(int columnCount)
{
    // Every Record handed out before this is invalid afterwards, and the column count set here is
    // what append writes and cell walks.
    release();
    m_columns = columnCount;
    m_cursor = nullptr;
    m_left = 0;
    m_reserved = 0;
}

void RowStore::addBlock(size_t minimum)
{
    // Each block doubles the last, up to a size where one more costs nothing noticeable.
    size_t size = m_blocks.empty() ? FirstBlockSize : std::min(m_blocks.back().size * 2, LargestBlockSize);
    // A record larger than the doubled size gets a block of exactly its size, rounded up below
    // when it goes to huge pages.
    size = std::max(size, minimum);
    // Small blocks are mapped too where the system allows it, so that all the blocks of a
    // store lie near each other and the record list can tell them apart by a short distance.
    const bool huge = pages::mapped(size);
    Block block{nullptr, size, huge || pages::mapsAll()};
    if (block.mapped) {
        if (huge)
            block.size = (size + pages::HugePage - 1) & ~(pages::HugePage - 1);
        block.data = static_cast<quint8 *>(pages::allocate(block.size, huge));
    } else {
        block.data = new quint8[size];
    }
    m_blocks.push_back(block);
    m_cursor = block.data;
    m_left = block.size;
    m_reserved += block.size;
}

quint8 *RowStore::allocate(size_t bytes)
{
    // When a record does not fit, the rest of the current block is abandoned, which keeps every
    // record inside one block.
    if (bytes > m_left)
        addBlock(bytes);
    quint8 *p = m_cursor;
    m_cursor += bytes;
    m_left -= bytes;
    return p;
}

RowStore::Record RowStore::append(const char *const *data, const unsigned long *lengths)
{
    size_t bytes = 0;
    for (int c = 0; c < m_columns; ++c)
        bytes += (data[c] ? lengths[c] : 0) + 10;
    // Reserve the worst case, then hand back what the varints did not use.
    quint8 *start = allocate(bytes);
    quint8 *p = start;
    for (int c = 0; c < m_columns; ++c)
        p = writeVarint(p, data[c] ? quint64(lengths[c]) + 1 : 0);
    for (int c = 0; c < m_columns; ++c) {
        if (data[c] && lengths[c]) {
            std::memcpy(p, data[c], lengths[c]);
            p += lengths[c];
        }
    }
    // Example: three columns "abc", NULL and "" reserve 13 + 10 + 10 = 33 bytes; the header codes
    // 4, 0 and 1 take one byte each and three cell bytes follow, so 27 bytes go back. This works
    // only because allocate has just taken them from the block's tail.
    size_t unused = bytes - size_t(p - start);
    m_cursor -= unused;
    m_left += unused;
    return start;
}

} // namespace db
