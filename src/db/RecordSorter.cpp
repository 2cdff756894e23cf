#include "RecordSorter.h"

#include "FilterPattern.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace db {

namespace {

struct Item {
    quint64 key;        // the part of the sort key being ordered, most significant byte first
    const char *text;   // texts: the whole key (case-folded, or lowered on the fly)
    quint32 size;
    quint32 row;
};

using Items = std::vector<Item, PageAllocator<Item>>;

// Below this many records a comparison sort beats setting up radix passes.
constexpr size_t SmallRange = 64;

// Upper-case ASCII letters of eight bytes to lower case at once; other bytes, UTF-8
// sequences included, are left alone.
inline quint64 lowerAscii8(quint64 x)
{
    constexpr quint64 Ones = 0x0101010101010101ULL;
    const quint64 low7 = x & (0x7F * Ones);
    const quint64 aboveA = low7 + (0x80 - 'A') * Ones;
    const quint64 aboveZ = low7 + (0x80 - 'Z' - 1) * Ones;
    const quint64 upper = (aboveA ^ aboveZ) & ~x & (0x80 * Ones);
    return x | (upper >> 2);
}

// Eight bytes of a key from `depth` on, zero-padded past its end.
inline quint64 prefixAt(const Item &item, quint32 depth)
{
    quint64 w = 0;
    if (item.size > depth)
        std::memcpy(&w, item.text + depth, std::min<quint32>(8, item.size - depth));
    return qFromBigEndian(lowerAscii8(w));
}

// Keys compared from `depth` on, their earlier bytes being equal: a key that ends first is
// a prefix of the other (its zero padding matched) and comes first.
inline int compareFrom(const Item &a, const Item &b, quint32 depth)
{
    for (;; depth += 8) {
        const quint64 ka = prefixAt(a, depth);
        const quint64 kb = prefixAt(b, depth);
        if (ka != kb)
            return ka < kb ? -1 : 1;
        if (a.size <= depth + 8 || b.size <= depth + 8)
            return (a.size > b.size) - (a.size < b.size);
    }
}

// Stable least-significant-digit radix sort by `key`, a byte at a time, skipping the bytes
// that are the same in every item (a shared text prefix, the high bytes of small numbers).
void radixByKey(Item *items, Item *buffer, size_t n)
{
    static thread_local size_t counts[8][256];
    std::memset(counts, 0, sizeof counts);
    for (size_t i = 0; i < n; ++i) {
        const quint64 k = items[i].key;
        for (int b = 0; b < 8; ++b)
            ++counts[b][(k >> (8 * b)) & 0xFF];
    }
    Item *src = items;
    Item *dst = buffer;
    for (int b = 0; b < 8; ++b) {
        size_t *count = counts[b];
        if (count[(items[0].key >> (8 * b)) & 0xFF] == n)
            continue;
        size_t offset = 0;
        for (int v = 0; v < 256; ++v) {
            const size_t c = count[v];
            count[v] = offset;
            offset += c;
        }
        for (size_t i = 0; i < n; ++i)
            dst[count[(src[i].key >> (8 * b)) & 0xFF]++] = src[i];
        std::swap(src, dst);
    }
    if (src != items)
        std::memcpy(items, src, n * sizeof(Item));
}

// Items [lo, hi) are ordered by their key bytes before depth + 8; orders each group of
// equal bytes by what follows, most significant bytes first.
void sortRuns(Items &items, Items &buffer, size_t lo, size_t hi, quint32 depth)
{
    struct Pending {
        size_t lo, hi;
        quint32 depth;
    };
    std::vector<Pending> pending{{lo, hi, depth}};
    while (!pending.empty()) {
        const Pending range = pending.back();
        pending.pop_back();
        for (size_t i = range.lo; i < range.hi;) {
            size_t j = i + 1;
            while (j < range.hi && items[j].key == items[i].key)
                ++j;
            if (j - i > 1) {
                // Keys that end within these eight bytes are complete: shorter first, and
                // before every longer key of the group. The longer ones go one level down.
                const quint32 d = range.depth;
                size_t counts[10] = {};
                for (size_t k = i; k < j; ++k)
                    ++counts[std::min<quint32>(items[k].size - std::min(items[k].size, d), 9)];
                size_t longer = j - counts[9];
                if (counts[9] != j - i) {
                    size_t offset = i;
                    for (size_t &c : counts) {
                        const size_t n = c;
                        c = offset;
                        offset += n;
                    }
                    for (size_t k = i; k < j; ++k)
                        buffer[counts[std::min<quint32>(items[k].size - std::min(items[k].size, d), 9)]++] = items[k];
                    std::copy(buffer.begin() + qsizetype(i), buffer.begin() + qsizetype(j), items.begin() + qsizetype(i));
                }
                const quint32 next = d + 8;
                if (j - longer < 2) {
                    // nothing left to order
                } else if (j - longer < SmallRange) {
                    std::stable_sort(items.begin() + qsizetype(longer), items.begin() + qsizetype(j),
                                     [next](const Item &a, const Item &b) { return compareFrom(a, b, next) < 0; });
                } else {
                    for (size_t k = longer; k < j; ++k)
                        items[k].key = prefixAt(items[k], next);
                    radixByKey(items.data() + longer, buffer.data() + longer, j - longer);
                    pending.push_back({longer, j, next});
                }
            }
            i = j;
        }
    }
}

inline quint64 orderedBits(double d)
{
    if (d == 0)
        d = 0;   // -0 and +0 are equal
    const quint64 bits = std::bit_cast<quint64>(d);
    return (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63);
}

// Splits `order` into NULL rows (kept in order) and items for the others, reading the rows
// from the end for a descending sort: a stable ascending sort of the reversed rows,
// reversed again, orders descending with equal keys in their first order.
template <typename MakeItem>
void collect(const RowStore &store, const RecordList &rows, const RowOrder &order, int column,
             bool descending, RowOrder &nulls, Items &items, MakeItem makeItem)
{
    const size_t n = order.size();
    items.reserve(n);
    for (size_t p = 0; p < n; ++p) {
        const quint32 row = order[descending ? n - 1 - p : p];
        const Cell c = store.cell(rows[row], column);
        if (c.isNull)
            nulls.push_back(row);
        else
            items.push_back(makeItem(c, row));
    }
}

void writeBack(RowOrder &order, const RowOrder &nulls, const Items &items,
               bool descending)
{
    std::copy(nulls.begin(), nulls.end(), order.begin());
    for (size_t i = 0; i < items.size(); ++i)
        order[nulls.size() + i] = items[i].row;
    if (descending)
        std::reverse(order.begin(), order.end());
}

} // namespace

void RecordSorter::sortByNumber(RowOrder &order, int column, bool descending) const
{
    RowOrder nulls;
    Items items;
    collect(m_store, m_rows, order, column, descending, nulls, items, [](const Cell &c, quint32 row) {
        // What does not read as a number sorts as 0.
        double d = 0;
        std::from_chars(c.data, c.data + c.size, d);
        return Item{orderedBits(d), nullptr, 0, row};
    });
    if (items.size() > 1) {
        Items buffer(items.size());
        radixByKey(items.data(), buffer.data(), items.size());
    }
    writeBack(order, nulls, items, descending);
}

void RecordSorter::sortByText(RowOrder &order, int column, bool descending) const
{
    RowOrder nulls;
    Items items;
    size_t foldedBytes = 0;
    collect(m_store, m_rows, order, column, descending, nulls, items, [&foldedBytes](const Cell &c, quint32 row) {
        // ASCII is lowered on the fly; anything else is case-folded once, up front.
        bool ascii = true;
        quint64 bits = 0;
        quint32 i = 0;
        for (; i + 8 <= c.size; i += 8) {
            quint64 w;
            std::memcpy(&w, c.data + i, 8);
            bits |= w;
        }
        for (; i < c.size; ++i)
            bits |= static_cast<unsigned char>(c.data[i]);
        ascii = !(bits & 0x8080808080808080ULL);
        if (!ascii)
            foldedBytes += c.size;
        return Item{ascii ? 0u : 1u, c.data, c.size, row};
    });
    // Folding turns no character into more than one and a half times its bytes.
    std::unique_ptr<char[]> folded(new char[foldedBytes + foldedBytes / 2 + 1]);
    char *out = folded.get();
    for (Item &item : items) {
        if (item.key) {
            const std::string f = filter::foldCase(std::string_view(item.text, item.size));
            std::memcpy(out, f.data(), f.size());
            item.text = out;
            item.size = quint32(f.size());
            out += f.size();
        }
        item.key = prefixAt(item, 0);
    }
    if (items.size() > 1) {
        Items buffer(items.size());
        if (items.size() < SmallRange) {
            std::stable_sort(items.begin(), items.end(),
                             [](const Item &a, const Item &b) { return compareFrom(a, b, 0) < 0; });
        } else {
            radixByKey(items.data(), buffer.data(), items.size());
            sortRuns(items, buffer, 0, items.size(), 0);
        }
    }
    writeBack(order, nulls, items, descending);
}

} // namespace db
