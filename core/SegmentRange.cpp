/*
 * Turns two point indices into the first and last table entry they touch, by two linear scans over
 * the entries.
 */
#include "core/SegmentRange.h"

#include <algorithm>

namespace quillon::core {

void FindSegmentRange(int slot, std::int32_t x1, std::int32_t x2) {
    if (slot < 0 || slot >= AnalogSlotCount) return;
    FindSegmentRange(AnalogWaves[slot], x1, x2);
}

void FindSegmentRange(AnalogWaveRecord& w, std::int32_t x1, std::int32_t x2) {
    // Only entries that exist are read, whatever SegmentCount claims.
    const std::int32_t count =
        std::min<std::int64_t>(std::max(w.SegmentCount, 0), static_cast<std::int64_t>(w.Segments.size()));
    if (count <= 0) return;
    for (std::int32_t s = 0; s < count; ++s) {
        if (w.Segments[s].EndIndex >= x1) {
            w.SelFirstSegment = s;
            break;
        }
    }
    // Goes on from the first entry found: with ends 9, 19 and 29, the range 12..25 gives entries 1
    // and 2. A kept negative value starts at 0.
    for (std::int32_t s = std::max(w.SelFirstSegment, 0); s < count; ++s) {
        if (w.Segments[s].EndIndex >= x2) {
            w.SelLastSegment = s;
            break;
        }
    }
    if (x2 > w.Segments[count - 1].EndIndex) w.SelLastSegment = count - 1;
}

}  // namespace quillon::core
