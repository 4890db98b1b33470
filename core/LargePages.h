#pragma once
// Storage for long arrays that are filled soon after they are made. A block
// of 2 MiB or more is mapped on its own, on a 2 MiB boundary, and asked to
// come in large pages: its first touch then takes one page fault per 2 MiB
// instead of one per 4 KiB, which on a fresh copy of a long pattern costs
// more than the copying itself. Smaller blocks come from the ordinary heap.
// A large block goes back to the system when it is freed; none is kept.
#include <cstddef>
#include <new>

namespace quillon::core {

// `bytes` of storage aligned for any ordinary type; throws std::bad_alloc.
void* AllocateLargePages(std::size_t bytes);
// Frees what AllocateLargePages(bytes) returned, given the same `bytes`.
void FreeLargePages(void* block, std::size_t bytes) noexcept;

template <typename T>
struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <typename U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLargePages(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeLargePages(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const LargePageAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace quillon::core
