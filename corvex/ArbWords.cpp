// The 16-bit words of the binary arbitrary-waveform file: bits 0-13 the level
// code, bit 14 the end marker, bit 15 the node marker (the interpolation mode
// in word 0).
#include "corvex/Numeric.h"

#include <cmath>
#include <cstdint>

namespace quillon::corvex {

bool ArbConstruct(uint16_t* words, uint16_t* nodes, int32_t lastNode, uint8_t mode,
                  int32_t wordCount) {
    // Hold mode places the level of the node before each span, so it needs two
    // nodes at least.
    const bool linear = mode == 1;
    if (!words || !nodes || wordCount <= 0 || lastNode < 0 || (!linear && lastNode == 0))
        return false;
    const int64_t M = lastNode;
    const int64_t n = wordCount;

    for (int64_t i = 0; i <= M; ++i)
        nodes[i] = static_cast<uint16_t>((nodes[i] & 0x8000u) | (words[i] & 0x7FFFu));
    auto level = [nodes](int64_t i) { return static_cast<int>(nodes[i] & 0x7FFFu); };

    // Node i falls on word trunc(i * b), b the spacing held as a 32-bit float.
    const float b = static_cast<float>(static_cast<double>(n) / static_cast<double>(M + 1));
    auto endOf = [b, n](int64_t i) {
        const int64_t e = static_cast<int64_t>(std::trunc(static_cast<double>(i) * b));
        return e < n ? e : n - 1;
    };
    auto ramp = [words](int64_t from, int64_t to, double e, double d) {
        for (int64_t j = from; j <= to; ++j) {
            e += d;
            words[j] = static_cast<uint16_t>(static_cast<int>(std::trunc(e)) & 0x7FFF);
        }
    };

    int64_t c = 0;
    if (linear && n == M + 1) {
        // One node per word (the file writer's case): each span is the one
        // word of its node, which receives the node's level exactly.
        for (int64_t i = 1; i <= M; ++i) words[i] = static_cast<uint16_t>(level(i) | 0x8000u);
    } else if (linear) {
        for (int64_t i = 1; i <= M; ++i) {
            const int64_t end = endOf(i);
            if (end > c) {
                const double d = static_cast<double>(level(i) - level(i - 1)) /
                                 static_cast<double>(end - c);
                ramp(c + 1, end, level(i - 1), d);
            }
            words[end] |= 0x8000u;
            c = end;
        }
        // The tail runs toward the level of node 0, stopping one step short.
        if (c + 1 <= n - 1) {
            const double d = static_cast<double>(level(0) - level(M)) / static_cast<double>(n - c);
            ramp(c + 1, n - 1, level(M), d);
        }
    } else {
        for (int64_t i = 0; i < M; ++i) {
            const int64_t end = endOf(i);
            for (int64_t j = c + 1; j <= end; ++j) words[j] = static_cast<uint16_t>(level(i - 1));
            words[end] |= 0x8000u;
            c = end;
        }
        for (int64_t j = c + 1; j <= n - 1; ++j) words[j] = static_cast<uint16_t>(level(M - 1));
    }

    words[n - 1] |= 0x4000u;
    words[0] = static_cast<uint16_t>((words[0] & 0x7FFFu) | ((mode & 1u) << 15));
    return true;
}

}  // namespace quillon::corvex
