#pragma once
// The digital editor's calls of Corvex's bit routines on a document's
// samples, one per member bit and range. Each keeps the range inside
// Samples: dots outside the array are never written (the range is cut to
// the array), and a count of 0 or less writes nothing.
#include "digital/DigitRecords.h"

#include <cstdint>
#include <vector>

namespace quillon::digital::samples {

void SetLevel(DigitWaveRecord& d, std::int32_t first, std::int32_t count, int bit, int level);
void Invert(DigitWaveRecord& d, std::int32_t first, std::int32_t count, int bit);
void Clock(DigitWaveRecord& d, std::int32_t first, std::int32_t count, int bit);
void Count(DigitWaveRecord& d, std::int32_t first, std::int32_t count, std::int32_t start,
           std::int32_t maximum, std::int32_t increment, std::int32_t hold,
           const std::vector<std::int32_t>& bits);
// Bit dst[j] of Samples[first + i] takes bit src[j] of source[i], for i below
// count; `source` holds `sourceWords` words.
void CopyBits(const DigitSampleWord* source, std::int32_t sourceWords, DigitWaveRecord& d,
              std::int32_t first, std::int32_t count, const std::vector<std::int16_t>& src,
              const std::vector<std::int16_t>& dst);
// The level of channel `bit` at `dot`; 0 outside Samples.
int LevelAt(const DigitWaveRecord& d, std::int32_t dot, int bit);

}  // namespace quillon::digital::samples
