#include "PageAllocator.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace db::pages {

namespace {

size_t rounded(size_t bytes)
{
    return bytes >= HugePage ? (bytes + HugePage - 1) & ~(HugePage - 1) : bytes;
}

#ifdef Q_OS_LINUX
// Large arrays given back are kept a while for the next result: running a statement again
// then writes its rows over pages already mapped instead of waiting for the kernel to clear
// fresh ones. Bounded in size and in time, and the kernel may take kept pages back whenever
// it runs short of memory (MADV_FREE).
using Clock = std::chrono::steady_clock;
constexpr size_t KeepAtMost = size_t(512) << 20;
constexpr auto KeepFor = std::chrono::seconds(10);

struct Kept {
    void *p;
    size_t size;
    Clock::time_point since;
};

std::mutex keptMutex;
std::vector<Kept> kept;
size_t keptTotal = 0;

// With keptMutex held.
void dropStale(Clock::time_point now)
{
    for (size_t i = 0; i < kept.size();) {
        if (now - kept[i].since >= KeepFor) {
            munmap(kept[i].p, kept[i].size);
            keptTotal -= kept[i].size;
            kept[i] = kept.back();
            kept.pop_back();
        } else {
            ++i;
        }
    }
}

void *takeKept(size_t size)
{
    std::lock_guard<std::mutex> lock(keptMutex);
    dropStale(Clock::now());
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].size == size) {
            void *p = kept[i].p;
            keptTotal -= size;
            kept[i] = kept.back();
            kept.pop_back();
            return p;
        }
    }
    return nullptr;
}

// Kept pages still count as the program's memory until the kernel takes them, so they
// must go once their time is up even when no other array comes: a sweep on the
// application's thread, armed while anything is kept.
std::atomic<bool> sweepArmed{false};

// Drops what is stale; the time until the oldest of the rest is, if anything is left.
std::optional<Clock::duration> sweep()
{
    std::lock_guard<std::mutex> lock(keptMutex);
    const Clock::time_point now = Clock::now();
    dropStale(now);
    std::optional<Clock::duration> next;
    for (const Kept &k : kept) {
        const Clock::duration left = KeepFor - (now - k.since);
        if (!next || left < *next)
            next = left;
    }
    return next;
}

void armSweep(Clock::duration delay = KeepFor)
{
    if (sweepArmed.exchange(true))
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        sweepArmed = false;
        return;
    }
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(delay) + std::chrono::milliseconds(50);
    QMetaObject::invokeMethod(app, [ms] {
        QTimer::singleShot(ms, QCoreApplication::instance(), [] {
            sweepArmed = false;
            if (const std::optional<Clock::duration> next = sweep())
                armSweep(*next);
        });
    }, Qt::QueuedConnection);
}

bool keep(void *p, size_t size)
{
    {
        std::lock_guard<std::mutex> lock(keptMutex);
        const Clock::time_point now = Clock::now();
        dropStale(now);
        if (keptTotal + size > KeepAtMost)
            return false;
        madvise(p, size, MADV_FREE);
        kept.push_back({p, size, now});
        keptTotal += size;
    }
    armSweep();
    return true;
}
#endif

} // namespace

bool mapped(size_t bytes)
{
#ifdef Q_OS_LINUX
    return bytes >= HugePage;
#else
    Q_UNUSED(bytes);
    return false;
#endif
}

size_t keptBytes()
{
#ifdef Q_OS_LINUX
    std::lock_guard<std::mutex> lock(keptMutex);
    return keptTotal;
#else
    return 0;
#endif
}

bool mapsAll()
{
#ifdef Q_OS_LINUX
    return true;
#else
    return false;
#endif
}

void *allocate(size_t bytes, bool huge)
{
#ifdef Q_OS_LINUX
    // Aligned to a huge page, so that the kernel can back it with huge pages.
    const size_t size = rounded(bytes);
    if (size >= HugePage) {
        if (void *p = takeKept(size)) {
            if (huge)
                madvise(p, size, MADV_HUGEPAGE);
            return p;
        }
    }
    const size_t span = size + HugePage;
    void *raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + HugePage - 1) & ~std::uintptr_t(HugePage - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (start + span > aligned + size)
        munmap(reinterpret_cast<void *>(aligned + size), start + span - (aligned + size));
    if (huge)
        madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
#else
    Q_UNUSED(huge);
    return ::operator new(bytes);
#endif
}

void release(void *p, size_t bytes)
{
#ifdef Q_OS_LINUX
    const size_t size = rounded(bytes);
    if (size >= HugePage && keep(p, size))
        return;
    munmap(p, size);
#else
    Q_UNUSED(bytes);
    ::operator delete(p);
#endif
}

} // namespace db::pages
