#pragma once

#include <cstddef>
#include <memory>

namespace db {

// Large arrays straight from the system's page allocator, on huge pages where it offers
// them: a fresh array of many megabytes then costs a few page faults instead of one per
// four kilobytes (on a virtual machine each of those is expensive). Small arrays come from
// the heap as usual.
namespace pages {

constexpr size_t HugePage = size_t(2) << 20;

// `bytes` rounded up to whole huge pages when it is at least one; `huge` false keeps small
// pages (the memory is still only committed as it is written).
void *allocate(size_t bytes, bool huge = true);
void release(void *p, size_t bytes);
// Whether allocate() maps this size from the system rather than the heap.
bool mapped(size_t bytes);
// Whether allocate() maps any size from the system.
bool mapsAll();
// Bytes given back but kept mapped for the next arrays (a few hundred megabytes at most,
// for some seconds: with an application object they go about ten seconds after they were
// given back, also while the program is idle).
size_t keptBytes();

} // namespace pages

template <typename T>
class PageAllocator {
public:
    using value_type = T;

    PageAllocator() = default;
    template <typename U>
    PageAllocator(const PageAllocator<U> &) noexcept {}

    T *allocate(size_t n)
    {
        const size_t bytes = n * sizeof(T);
        if (pages::mapped(bytes))
            return static_cast<T *>(pages::allocate(bytes));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T *p, size_t n) noexcept
    {
        const size_t bytes = n * sizeof(T);
        if (pages::mapped(bytes))
            pages::release(p, bytes);
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <typename U>
    bool operator==(const PageAllocator<U> &) const noexcept { return true; }
};

} // namespace db
