#include "PageAllocator.h"

#include <QtGlobal>

#include <cstdint>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace db::pages {

namespace {

size_t rounded(size_t bytes)
{
    return bytes >= HugePage ? (bytes + HugePage - 1) & ~(HugePage - 1) : bytes;
}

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
    munmap(p, rounded(bytes));
#else
    Q_UNUSED(bytes);
    ::operator delete(p);
#endif
}

} // namespace db::pages
