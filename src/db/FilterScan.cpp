#include "FilterScan.h"

#include "FilterExpression.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace db {

namespace {

// Rows a thread takes at a time: small enough that a thread slowed down by the rest of the
// machine leaves the others little to wait for, large enough to make the hand-out rare.
constexpr size_t ChunkRows = 16384;
constexpr unsigned MaxThreads = 8;
// How many records ahead the next record header is asked for: testing one record costs far
// less than fetching it from memory, so the fetches have to be started early.
constexpr size_t Ahead = 16;

inline void prefetch(const void *address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

} // namespace

template<typename IndexAt>
void FilterScan::scan(size_t begin, size_t end, IndexAt indexAt, RowOrder &out) const
{
    for (size_t i = begin; i < end; ++i) {
        if (i + Ahead < end)
            prefetch(m_rows[indexAt(i + Ahead)]);
        const quint32 index = indexAt(i);
        const RowStore::Record record = m_rows[index];
        if (record && m_filter.matches(m_store, record))
            out.push_back(index);
    }
}

template<typename IndexAt>
void FilterScan::run(size_t count, IndexAt indexAt, RowOrder &out) const
{
    const size_t chunks = (count + ChunkRows - 1) / ChunkRows;
    const unsigned threads = std::min({std::max(std::thread::hardware_concurrency(), 1u),
                                       MaxThreads, unsigned(std::min<size_t>(chunks, MaxThreads))});
    if (count < ParallelFrom || threads < 2) {
        scan(0, count, indexAt, out);
        return;
    }

    // Where each chunk's survivors lie in the buffer of the thread that tested it.
    struct Piece {
        unsigned thread;
        size_t begin;
        size_t end;
    };
    std::vector<Piece> pieces(chunks);
    std::vector<RowOrder> found(threads);
    std::vector<std::exception_ptr> failures(threads);
    std::atomic<size_t> next = 0;
    auto work = [&](unsigned thread) {
        try {
            RowOrder &buffer = found[thread];
            // Address space only: the pages are committed as the survivors are written.
            buffer.reserve(count);
            for (size_t c = next.fetch_add(1, std::memory_order_relaxed); c < chunks;
                 c = next.fetch_add(1, std::memory_order_relaxed)) {
                const size_t before = buffer.size();
                scan(c * ChunkRows, std::min(count, (c + 1) * ChunkRows), indexAt, buffer);
                pieces[c] = {thread, before, buffer.size()};
            }
        } catch (...) {
            failures[thread] = std::current_exception();
            // The chunks left untested would leave holes: stop every thread.
            next.store(chunks, std::memory_order_relaxed);
        }
    };

    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work, t);
        } catch (const std::system_error &) {
            // No thread to be had: the threads already running, this one included, take
            // all the chunks between them.
            break;
        }
    }
    work(0);
    for (std::thread &helper : helpers)
        helper.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }

    size_t total = 0;
    for (const RowOrder &buffer : found)
        total += buffer.size();
    out.reserve(out.size() + total);
    for (const Piece &piece : pieces) {
        const RowOrder &buffer = found[piece.thread];
        out.insert(out.end(), buffer.begin() + qsizetype(piece.begin),
                   buffer.begin() + qsizetype(piece.end));
    }
}

void FilterScan::selectAll(RowOrder &out) const
{
    run(m_rows.size(), [](size_t i) { return quint32(i); }, out);
}

void FilterScan::select(const std::vector<quint32> &order, RowOrder &out) const
{
    run(order.size(), [&order](size_t i) { return order[i]; }, out);
}

} // namespace db
