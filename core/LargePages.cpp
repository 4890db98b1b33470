#include "core/LargePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace quillon::core {
namespace {

constexpr std::size_t LargePage = std::size_t{2} << 20;
constexpr std::size_t SmallPage = 4096;

constexpr std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

void* AllocateLargePages(std::size_t bytes) {
    if (bytes < LargePage) return ::operator new(bytes);
    if (bytes > static_cast<std::size_t>(-1) - 2 * LargePage) throw std::bad_alloc();
    const std::size_t length = RoundUp(bytes, SmallPage);
    // Map a large page more than asked, then give back what lies before the
    // first 2 MiB boundary and after the block.
    void* mapped = mmap(nullptr, length + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto base = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = RoundUp(base, LargePage);
    if (start > base) munmap(mapped, start - base);
    const std::uintptr_t end = start + length;
    const std::uintptr_t mappedEnd = base + length + LargePage;
    if (mappedEnd > end) munmap(reinterpret_cast<void*>(end), mappedEnd - end);
#ifdef MADV_HUGEPAGE
    // Only whole large pages: a partly used one at the end would be filled
    // with zeros and counted in full.
    madvise(reinterpret_cast<void*>(start), length / LargePage * LargePage, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(start);
}

void FreeLargePages(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes < LargePage) {
        ::operator delete(block);
        return;
    }
    munmap(block, RoundUp(bytes, SmallPage));
}

}  // namespace quillon::core
