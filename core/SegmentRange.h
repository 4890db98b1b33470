#pragma once
// Which entries of a wave's segment table hold two point indices.
#include "core/AnalogWave.h"

#include <cstdint>

namespace quillon::core {

// Stores in SelFirstSegment the first entry whose EndIndex is at least x1
// (unchanged when there is none), then in SelLastSegment the first entry from
// that one on whose EndIndex is at least x2, or the last entry when x2 lies
// past every entry's end. With an empty table neither field changes.
void FindSegmentRange(int slot, std::int32_t x1, std::int32_t x2);
void FindSegmentRange(AnalogWaveRecord& w, std::int32_t x1, std::int32_t x2);

}  // namespace quillon::core
