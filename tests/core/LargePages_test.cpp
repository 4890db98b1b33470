#include "core/LargePages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace quillon::core;

namespace {

constexpr std::size_t Mi = std::size_t{1} << 20;

// The lines of /proc/self/smaps for the mapping that holds `address`; empty
// when no mapping holds it.
std::string MappingOf(const void* address) {
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line, found;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
            if (inside) break;
            inside = a >= from && a < to;
        }
        if (inside) found += line + "\n";
    }
    return found;
}

// The process's address space in KiB (VmSize), read without allocating, so
// that the reading itself maps nothing.
long AddressSpaceKiB() {
    char text[8192];
    const int fd = ::open("/proc/self/status", O_RDONLY);
    if (fd < 0) return -1;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return -1;
    text[n] = 0;
    const char* at = std::strstr(text, "VmSize:");
    return at ? std::strtol(at + 7, nullptr, 10) : -1;
}

// The system's setting for large pages: "always", "madvise", "never", or
// empty where it has none.
std::string LargePageSetting() {
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(f, text);
    const auto open = text.find('['), close = text.find(']');
    return open == std::string::npos || close == std::string::npos ? "" : text.substr(open + 1, close - open - 1);
}

}  // namespace

// Every size, below, at and past the 2 MiB at which blocks are mapped on
// their own: the block holds all its bytes, is aligned for any ordinary type
// (a large one on a 2 MiB boundary), and blocks live side by side.
TEST(LargePages, BlocksOfEverySizeHoldTheirBytes) {
    const std::size_t sizes[] = {1, 24, 4095, 4096, 2 * Mi - 1, 2 * Mi, 2 * Mi + 1, 4 * Mi + 8, 6 * Mi + 4100};
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (const std::size_t n : sizes) {
        auto* p = static_cast<unsigned char*>(AllocateLargePages(n));
        ASSERT_NE(p, nullptr);
        const auto a = reinterpret_cast<std::uintptr_t>(p);
        EXPECT_EQ(a % alignof(std::max_align_t), 0u) << n;
        if (n >= 2 * Mi) {
            EXPECT_EQ(a % (2 * Mi), 0u) << n;
        }
        for (std::size_t k = 0; k < n; ++k) p[k] = static_cast<unsigned char>((k * 131 + n) & 0xFF);
        blocks.emplace_back(p, n);
    }
    for (const auto& [p, n] : blocks) {
        std::size_t wrong = 0;
        for (std::size_t k = 0; k < n; ++k) wrong += p[k] != static_cast<unsigned char>((k * 131 + n) & 0xFF);
        EXPECT_EQ(wrong, 0u) << n;
    }
    for (const auto& [p, n] : blocks) FreeLargePages(p, n);
}

// A large block takes the address space of the block rounded to whole
// pages while it lives, and all of it goes back when it is freed: no part of
// the slack mapped to find the 2 MiB boundary is left behind, and no block is
// kept for later.
TEST(LargePages, ALargeBlockIsGivenBackWhole) {
    for (const std::size_t n : {2 * Mi, 4 * Mi + 8, 5 * Mi + 12345, 32 * Mi, 32 * Mi + 1}) {
        SCOPED_TRACE(n);
        const long length = static_cast<long>((n + 4095) / 4096 * 4);
        const long before = AddressSpaceKiB();
        void* p = AllocateLargePages(n);
        EXPECT_EQ(AddressSpaceKiB() - before, length);
        EXPECT_FALSE(MappingOf(p).empty());
        EXPECT_FALSE(MappingOf(static_cast<char*>(p) + n - 1).empty());
        FreeLargePages(p, n);
        EXPECT_EQ(AddressSpaceKiB(), before);
        EXPECT_EQ(MappingOf(p), "");
        EXPECT_EQ(MappingOf(static_cast<char*>(p) + n - 1), "");
    }
}

// Where the system gives large pages on request, a large block may have
// them: the first touch of a long pattern's copy then takes a page fault per
// 2 MiB instead of one per 4 KiB.
TEST(LargePages, ALargeBlockMayComeInLargePages) {
    const std::string setting = LargePageSetting();
    if (setting != "madvise" && setting != "always") GTEST_SKIP() << "this system gives no large pages on request";
    std::vector<int, LargePageAllocator<int>> words(1048577, 7);
    const std::string mapping = MappingOf(words.data());
    const auto at = mapping.find("THPeligible:");
    ASSERT_NE(at, std::string::npos) << mapping;
    EXPECT_EQ(std::strtol(mapping.c_str() + at + 12, nullptr, 10), 1) << mapping;
}
