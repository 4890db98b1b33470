// Bit operations on runs of digital sample words (bit k = channel k), all in
// unsigned 32-bit arithmetic. The masks 0xFFFF - 2^b that clear a channel bit
// also clear bits 16..31 of every word they touch, as the editor expects.
#include "corvex/Numeric.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace quillon::corvex {
namespace {

inline bool ValidBit(int64_t b) { return b >= 0 && b <= 31; }
inline uint32_t Bit(int64_t b) { return uint32_t{1} << b; }
inline uint32_t ClearMask(int64_t b) { return 0xFFFFu - Bit(b); }  // wraps for b >= 16
inline bool Run(const void* p, int32_t count) { return count >= 0 && (count == 0 || p); }

// Bits lo..hi (1-based, inclusive) of a 32-bit word.
inline uint32_t Field(int32_t lo, int32_t hi) {
    return static_cast<uint32_t>((uint64_t{1} << hi) - (uint64_t{1} << (lo - 1)));
}

// A real value cut toward zero and reduced to its low 32 bits.
inline uint32_t Cut32(double x) {
    const double r = std::fmod(std::trunc(x), 4294967296.0);
    return static_cast<uint32_t>(static_cast<int64_t>(r));
}

}  // namespace

bool RepeatPaste(uint32_t* words, int32_t count, int32_t channel, const uint32_t* source) {
    if (!Run(words, count) || !Run(source, count) || channel < 1 || channel > 32) return false;
    for (int32_t i = 0; i < count; ++i) words[i] |= source[i] << (channel - 1);
    return true;
}

bool StallChannel(const uint32_t* source, int32_t count, int32_t channel, uint32_t mask,
                  uint32_t* destination) {
    if (!Run(source, count) || !Run(destination, count) || channel < 1 || channel > 32)
        return false;
    for (int32_t i = 0; i < count; ++i)
        destination[i] =
            static_cast<uint32_t>(static_cast<int32_t>(source[i] & mask) >> (channel - 1));
    return true;
}

bool DealValue(uint32_t* words, int32_t count, int32_t bit, uint32_t mask, int32_t level) {
    if (!Run(words, count) || !ValidBit(bit)) return false;
    const uint32_t set = static_cast<uint32_t>(level) << bit;
    for (int32_t i = 0; i < count; ++i) words[i] = (words[i] & mask) | set;
    return true;
}

bool DealInv(uint32_t* words, int32_t count, int32_t bitA, int32_t bitB) {
    if (!Run(words, count) || !ValidBit(bitA) || !ValidBit(bitB)) return false;
    const uint32_t m = bitA == bitB ? Bit(bitA) : Bit(bitA) + Bit(bitB);
    for (int32_t i = 0; i < count; ++i) words[i] ^= m;
    return true;
}

bool DealClock(uint32_t* words, int32_t count, int32_t bitA, int32_t bitB) {
    if (!Run(words, count) || !ValidBit(bitA) || !ValidBit(bitB)) return false;
    const uint32_t m = bitA == bitB ? Bit(bitA) : Bit(bitA) + Bit(bitB);
    const uint32_t low = 0xFFFFu - m;
    int32_t i = 0;
    for (; i + 1 < count; i += 2) {
        words[i] &= low;
        words[i + 1] |= m;
    }
    if (i < count) words[i] &= low;
    return true;
}

bool DownValue(uint32_t* words, int32_t count, int32_t a, int32_t b, int32_t c, int32_t d) {
    if (!Run(words, count) || b < 1 || b > a || a > 32 || d < 1 || d > c || c > 32) return false;
    const uint32_t upper = Field(d, c);
    const uint32_t lower = Field(b, a);
    const uint32_t keep = (0x3FFFFu - upper) & (0x3FFFFu - lower);
    const int down = a - b + 1;
    const int up = c - d + 1;
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t w = words[i];
        words[i] = static_cast<uint32_t>((w & keep) | ((w & upper) >> down) | ((w & lower) << up));
    }
    return true;
}

bool Counting(uint32_t* words, int32_t count, int32_t start, int32_t maximum,
              int32_t increment, int32_t hold, const int32_t* bits, int32_t bitCount) {
    if (!Run(words, count) || !Run(bits, bitCount)) return false;
    // Writing value bit p into listed bit b, for p = 0, 1, ... in turn, is
    // word = (word AND keep) OR placed(v): keep is the AND of the masks, and
    // value bit p lands at b unless a later mask clears that bit again (value
    // bits 32 and above are the sign bit of the 32-bit value).
    uint32_t keep = 0xFFFFFFFFu;
    uint32_t land[33] = {};  // land[p]: where value bit p ends up (p = 32: bits 32 and above)
    for (int32_t p = bitCount - 1; p >= 0; --p) {
        const int32_t b = bits[bitCount - 1 - p];
        if (!ValidBit(b)) continue;
        land[p < 32 ? p : 32] |= Bit(b) & keep;
        keep &= ClearMask(b);
    }
    // placed(v) is an OR of terms ((v << left) >> right, the right shift
    // arithmetic) & mask: value bit p < 32 lands at bit p + d (terms grouped
    // by d), the bits 32 and above are the sign bit spread by >> 31.
    struct Term {
        uint32_t left, right, mask;
    };
    Term terms[33];
    int termCount = 0;
    auto addTerm = [&](uint32_t left, uint32_t right, uint32_t mask) {
        for (int t = 0; t < termCount; ++t)
            if (terms[t].left == left && terms[t].right == right) {
                terms[t].mask |= mask;
                return;
            }
        terms[termCount++] = Term{left, right, mask};
    };
    for (int p = 0; p < 32; ++p) {
        if (land[p] == 0) continue;
        const int d = std::countr_zero(land[p]) - p;  // land[p] is one bit
        addTerm(d > 0 ? static_cast<uint32_t>(d) : 0u, d < 0 ? static_cast<uint32_t>(-d) : 0u, land[p]);
    }
    if (land[32] != 0) addTerm(0, 31, land[32]);
    auto term = [](uint32_t v, const Term& t) {
        return static_cast<uint32_t>(static_cast<int32_t>(v << t.left) >> t.right) & t.mask;
    };

    // The counter: `value` holds for `left` more words (for ever when hold is
    // 0 or does not reach 0 within the words, as an unsigned count).
    constexpr uint64_t Forever = uint64_t{1} << 33;
    const uint64_t holdWords = hold == 0 ? Forever : uint64_t{static_cast<uint32_t>(hold)};
    const auto inc = static_cast<uint32_t>(increment);
    auto normal = [maximum](uint32_t v) {
        return static_cast<int32_t>(v) > maximum ? 0u : v;
    };
    uint32_t value = normal(static_cast<uint32_t>(start));
    uint64_t left = holdWords;
    // One word per value: the n values from `value` on are value, value +
    // inc, ... when none of them passes the maximum (nor the 32-bit range,
    // so the ends of the run bound it).
    auto straight = [&](int32_t n) {
        const int64_t first = static_cast<int32_t>(value);
        const int64_t last = first + int64_t{n - 1} * increment;
        if (last < INT32_MIN || last > INT32_MAX) return false;
        return std::max(first, last) <= maximum;
    };

    // Blocks of words: the values of the block first, then each term placed
    // arithmetically over the whole block.
    constexpr int32_t Block = 512;
    alignas(64) uint32_t values[Block];
    alignas(64) uint32_t placed[Block];
    for (int32_t i = 0; i < count; i += Block) {
        const int32_t n = std::min(Block, count - i);
        uint32_t* w = words + i;
        const bool counted = holdWords == 1 && straight(n);
        if (counted && termCount <= 1) {
            if (termCount == 0) {
                for (int32_t j = 0; j < n; ++j) w[j] &= keep;
            } else {
                const Term t = terms[0];
                uint32_t v = value;
                for (int32_t j = 0; j < n; ++j, v += inc) w[j] = (w[j] & keep) | term(v, t);
            }
            value = normal(value + static_cast<uint32_t>(n) * inc);
            continue;
        }
        if (counted) {
            uint32_t v = value;
            for (int32_t j = 0; j < n; ++j, v += inc) values[j] = v;
            value = normal(v);
        } else {
            for (int32_t j = 0; j < n;) {
                const auto take = static_cast<int32_t>(std::min<uint64_t>(left, uint64_t(n - j)));
                for (int32_t k = 0; k < take; ++k) values[j + k] = value;
                j += take;
                left -= static_cast<uint64_t>(take);
                if (left == 0) {
                    value = normal(value + inc);
                    left = holdWords;
                }
            }
        }
        if (termCount == 0) {
            for (int32_t j = 0; j < n; ++j) w[j] &= keep;
            continue;
        }
        // The terms but the last gathered in `placed` (they lie outside
        // keep); the last one goes straight into the words.
        const Term last = terms[termCount - 1];
        if (termCount == 1) {
            for (int32_t j = 0; j < n; ++j) w[j] = (w[j] & keep) | term(values[j], last);
            continue;
        }
        const Term t0 = terms[0];
        for (int32_t j = 0; j < n; ++j) placed[j] = term(values[j], t0);
        for (int t = 1; t + 1 < termCount; ++t) {
            const Term ta = terms[t];
            for (int32_t j = 0; j < n; ++j) placed[j] |= term(values[j], ta);
        }
        for (int32_t j = 0; j < n; ++j) w[j] = (w[j] & keep) | placed[j] | term(values[j], last);
    }
    return true;
}

bool EvaluateArray(uint32_t* destination, int32_t count, const uint32_t* source) {
    if (!Run(destination, count) || !Run(source, count)) return false;
    for (int32_t i = 0; i < count; ++i) destination[i] = source[i];
    return true;
}

bool SortValueRefresh(const uint32_t* words, int32_t count, uint32_t* destination,
                      uint32_t mask, double factor) {
    if (!Run(words, count) || !Run(destination, count) || !std::isfinite(factor)) return false;
    // A product that is not finite has no 32-bit value: the call changes
    // nothing. The largest masked word gives the largest product.
    uint32_t largest = 0;
    for (int32_t i = 0; i < count; ++i) largest = std::max(largest, words[i] & mask);
    if (!std::isfinite(static_cast<double>(largest) * factor)) return false;
    for (int32_t i = 0; i < count; ++i)
        destination[i] |= Cut32(static_cast<double>(words[i] & mask) * factor);
    return true;
}

bool CopyPasteData(const uint32_t* source, uint32_t* destination, int32_t count,
                   const int16_t* sourceBits, const int16_t* destinationBits, int16_t bitCount) {
    if (!Run(source, count) || !Run(destination, count) || !Run(sourceBits, bitCount) ||
        !Run(destinationBits, bitCount))
        return false;
    // As in Counting: word = (word AND keep) OR the source bits at the places
    // where they survive the later masks.
    uint32_t keep = 0xFFFFFFFFu;
    std::vector<std::pair<uint32_t, uint32_t>> moves;  // (source bit, bit it lands on)
    for (int32_t j = bitCount - 1; j >= 0; --j) {
        const int32_t sb = sourceBits[j], db = destinationBits[j];
        if (!ValidBit(sb) || !ValidBit(db)) continue;
        const uint32_t lands = Bit(db) & keep;
        keep &= ClearMask(db);
        if (lands) moves.emplace_back(static_cast<uint32_t>(sb), lands);
    }
    if (moves.empty() && keep == 0xFFFFFFFFu) return true;
    // The placed bits of a source word, a byte at a time.
    uint32_t table[4][256] = {};
    for (const auto& [from, to] : moves)
        for (uint32_t v = 0; v < 256; ++v)
            if ((v >> (from & 7)) & 1u) table[from >> 3][v] |= to;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = source[i];
        const uint32_t placed = table[0][s & 0xFF] | table[1][(s >> 8) & 0xFF] |
                                table[2][(s >> 16) & 0xFF] | table[3][s >> 24];
        destination[i] = (destination[i] & keep) | placed;
    }
    return true;
}

bool GetBusDifPos(const uint32_t* words, int32_t rowLength, int32_t firstDot, int32_t lastDot,
                  int32_t value, double* runEnd, int32_t* position, int32_t memberCount,
                  const uint8_t* memberBits) {
    if (!runEnd || !position || firstDot < 0 || lastDot == INT32_MAX || rowLength < 0 ||
        (rowLength > 0 && !words) || !Run(memberBits, memberCount))
        return false;
    const uint32_t wanted = static_cast<uint32_t>(value);
    // The bus value of a word, member 0 the most significant bit.
    auto busOf = [&](uint32_t w) {
        uint32_t bus = 0;
        for (int32_t j = 0; j < memberCount; ++j) {
            const int weight = memberCount - 1 - j;
            if (!ValidBit(memberBits[j]) || weight > 31) continue;
            bus += ((w >> memberBits[j]) & 1u) << weight;
        }
        return bus;
    };
    // With distinct valid member bits the value matches exactly the words
    // whose member bits form one pattern.
    uint32_t members = 0, pattern = 0;
    bool direct = memberCount <= 32;
    for (int32_t j = 0; direct && j < memberCount; ++j) {
        const int32_t b = memberBits[j];
        if (!ValidBit(b) || (members & Bit(b))) {
            direct = false;
            break;
        }
        members |= Bit(b);
        if ((wanted >> (memberCount - 1 - j)) & 1u) pattern |= Bit(b);
    }
    if (direct && memberCount < 32 && (wanted >> memberCount) != 0) pattern = ~0u;  // never matches
    int64_t pos = firstDot;
    bool matched = false;
    const int64_t inRow = std::min<int64_t>(int64_t{lastDot} + 1, rowLength);
    if (direct) {
        while (pos < inRow && (words[pos] & members) == pattern) ++pos;
    } else {
        while (pos < inRow && busOf(words[pos]) == wanted) ++pos;
    }
    matched = pos > firstDot;
    if (pos >= rowLength && pos <= lastDot && busOf(0) == wanted) {
        pos = int64_t{lastDot} + 1;  // dots past the row read as 0
        matched = true;
    }
    if (matched) *runEnd = static_cast<double>(pos);
    *position = static_cast<int32_t>(pos);
    return true;
}

bool GetLinkOnePixel(const uint32_t* words, double firstDot, double lastDot, int16_t bit,
                     int32_t dotCount, uint8_t* flag) {
    if (!flag || !std::isfinite(firstDot) || !std::isfinite(lastDot) || firstDot < 0 ||
        !ValidBit(bit))
        return false;
    if (static_cast<double>(dotCount) < firstDot) {
        *flag = 0;
        return true;
    }
    const int64_t s = static_cast<int64_t>(std::trunc(firstDot));
    const int64_t e = static_cast<double>(dotCount) - 1 < lastDot
                          ? int64_t{dotCount} - 1
                          : static_cast<int64_t>(std::trunc(lastDot < -1 ? -1.0 : lastDot));
    if (e >= s && !words) return false;
    bool seenSet = false, seenClear = false;
    const uint32_t m = Bit(bit);
    for (int64_t i = s; i <= e; ++i) {
        if (words[i] & m)
            seenSet = true;
        else
            seenClear = true;
        if (seenSet && seenClear) {
            *flag = 1;
            return true;
        }
    }
    *flag = 0;
    return true;
}

bool ClearChannelValue(uint32_t* words, int32_t count, int32_t lineCount, const uint8_t* lines) {
    if (!Run(words, count) || !Run(lines, lineCount)) return false;
    uint32_t keep = 0xFFFFFFFFu;
    bool any = false;
    for (int32_t k = 0; k < lineCount; ++k) {
        if (!ValidBit(lines[k])) continue;
        keep &= ClearMask(lines[k]);
        any = true;
    }
    if (!any) return true;
    for (int32_t i = 0; i < count; ++i) words[i] &= keep;
    return true;
}

}  // namespace quillon::corvex
