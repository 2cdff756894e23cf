#include "RowStore.h"

namespace db {

namespace {
constexpr size_t BlockSize = 4 << 20;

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

void RowStore::reset(int columnCount)
{
    m_columns = columnCount;
    m_blocks.clear();
    m_cursor = nullptr;
    m_left = 0;
    m_reserved = 0;
}

quint8 *RowStore::allocate(size_t bytes)
{
    if (bytes > m_left) {
        // Rows never span blocks; a row larger than a block gets a block of its own.
        size_t size = std::max(bytes, BlockSize);
        m_blocks.emplace_back(new quint8[size]);
        m_cursor = m_blocks.back().get();
        m_left = size;
        m_reserved += size;
    }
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
    size_t unused = bytes - size_t(p - start);
    m_cursor -= unused;
    m_left += unused;
    return start;
}

} // namespace db
