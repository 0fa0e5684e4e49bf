#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace kardeno {

// An allocator for tables of many megabytes (the keys of a sort, its record windows) that asks the system for huge
// pages, so that filling such a table costs a few page faults instead of one per 4 KB; such a table starts on a
// huge-page boundary. Smaller tables are allocated as usual.
template <class T> struct HugePageAllocator {
    using value_type = T;
    static constexpr std::size_t HugePageBytes = std::size_t(2) << 20;

    HugePageAllocator() = default;
    template <class U> HugePageAllocator(const HugePageAllocator<U>&) {}

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < HugePageBytes) {
            if (void* memory = std::malloc(bytes))
                return static_cast<T*>(memory);
            throw std::bad_alloc();
        }
        const std::size_t rounded = (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
        void* memory = std::aligned_alloc(HugePageBytes, rounded);
        if (!memory)
            throw std::bad_alloc();
        ::madvise(memory, rounded, MADV_HUGEPAGE);
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t) { std::free(memory); }

    template <class U> bool operator==(const HugePageAllocator<U>&) const { return true; }
};

template <class T> using HugePageVector = std::vector<T, HugePageAllocator<T>>;

} // namespace kardeno
