/*
 * Applies level, invert, clock, count and copy edits to one range of a record's sample words by
 * handing Corvex a raw pointer and a word count. The writing functions first cut their range
 * through InArray and return when nothing is left, so pointer plus count stays inside Samples.
 * LevelAt reads a single bit itself and changes nothing.
 */
#include "digital/SampleOps.h"

#include "corvex/CorvexBinding.h"

#include <algorithm>

namespace quillon::digital::samples {
using namespace corvex;
namespace {

// The count cut to the words Samples holds from `first`; 0 when nothing of
// the range lies in the array.
std::int32_t InArray(const DigitWaveRecord& d, std::int32_t first, std::int32_t count) {
    // The arithmetic runs in 64 bits, and the result fits 32 because it never exceeds count. With
    // 10 words, first 8 and count 5 give 2. A negative first yields 0, so such a range is dropped
    // whole and not trimmed at its front.
    const auto size = static_cast<std::int64_t>(d.Samples.size());
    if (count <= 0 || first < 0 || first >= size) return 0;
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, size - first));
}

}  // namespace

void SetLevel(DigitWaveRecord& d, std::int32_t first, std::int32_t count, int bit, int level) {
    const std::int32_t n = InArray(d, first, count);
    if (n <= 0) return;
    // The mask has all 16 bits set but the edited one: for bit 3 it is 65535 - 8 = 65527. Any
    // nonzero level is passed as 1.
    CorvexDealValue(d.Samples.data() + first, n, bit, 65535 - (1 << bit), level ? 1 : 0);
}

void Invert(DigitWaveRecord& d, std::int32_t first, std::int32_t count, int bit) {
    const std::int32_t n = InArray(d, first, count);
    if (n <= 0) return;
    CorvexDealInv(d.Samples.data() + first, n, bit, bit);
}

void Clock(DigitWaveRecord& d, std::int32_t first, std::int32_t count, int bit) {
    const std::int32_t n = InArray(d, first, count);
    if (n <= 0) return;
    CorvexDealClock(d.Samples.data() + first, n, bit, bit);
}

void Count(DigitWaveRecord& d, std::int32_t first, std::int32_t count, std::int32_t start,
           std::int32_t maximum, std::int32_t increment, std::int32_t hold,
           const std::vector<std::int32_t>& bits) {
    const std::int32_t n = InArray(d, first, count);
    if (n <= 0 || bits.empty()) return;
    CorvexCounting(d.Samples.data() + first, n, start, maximum, increment, hold, bits.data(),
                   static_cast<std::int32_t>(bits.size()));
}

void CopyBits(const DigitSampleWord* source, std::int32_t sourceWords, DigitWaveRecord& d,
              std::int32_t first, std::int32_t count, const std::vector<std::int16_t>& src,
              const std::vector<std::int16_t>& dst) {
    // Taking the smaller of count and sourceWords before the cut bounds the read from source as
    // well as the write to Samples.
    std::int32_t n = InArray(d, first, std::min(count, sourceWords));
    // Bits are paired by index, so the surplus entries of the longer list are ignored.
    const std::size_t pairs = std::min(src.size(), dst.size());
    if (n <= 0 || pairs == 0 || !source) return;
    CorvexCopyPasteData(source, d.Samples.data() + first, n, src.data(), dst.data(),
                        static_cast<std::int16_t>(pairs));
}

int LevelAt(const DigitWaveRecord& d, std::int32_t dot, int bit) {
    if (dot < 0 || static_cast<std::size_t>(dot) >= d.Samples.size()) return 0;
    return (d.Samples[static_cast<std::size_t>(dot)] >> bit) & 1;
}

}  // namespace quillon::digital::samples
