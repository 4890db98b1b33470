/*
 * Converts between plot columns and point indices, and settles the active wave's selection before
 * a command uses it. ResolveSelection takes its source in a fixed order: Select All, then the
 * picked entry, then the band, where a band that still matches the held selection leaves SelStart
 * and SelEnd alone. It then searches the segment table for the entries holding the two ends, and
 * only after that lowers SelEnd to the last defined point. The results stay in the shared record,
 * where SelectionUsable can check them.
 */
#include "core/Selection.h"

#include "core/Rounding.h"

#include <algorithm>

namespace quillon::core {

BandIndices SelectionBandIndices(std::int32_t viewStart, std::int32_t viewEnd, int width,
                                 std::int32_t lastIndex, std::int32_t left, std::int32_t right) {
    BandIndices b;
    if (width <= 0) return b;
    const double span = static_cast<double>(viewEnd) - viewStart;
    const double w = width;
    const auto indexAt = [&](std::int32_t column) {
        return RoundHalfEven(viewStart + column / w * span);
    };
    // Only the end is limited to lastIndex: with view 0..1000, width 500 and lastIndex 99, a band
    // from column 100 starts at 200 and ends at 99, a reversed range that SelectionUsable rejects.
    b.start = std::max(indexAt(left), 0);
    b.end = indexAt(right);
    // With view 0..10000, width 100 and lastIndex 9949, the last point draws at column 99, which
    // maps back only to 9900; this lifts the end to 9949.
    if (span > 0.0 && lastIndex >= viewStart && lastIndex <= viewEnd &&
        right >= SelectionBandColumn(viewStart, viewEnd, width, lastIndex))
        b.end = lastIndex;
    if (lastIndex >= 0 && b.end > lastIndex) b.end = lastIndex;
    return b;
}

std::int32_t SelectionBandColumn(std::int32_t viewStart, std::int32_t viewEnd, int width,
                                 std::int32_t index) {
    const double span = static_cast<double>(viewEnd) - viewStart;
    if (!(span > 0.0)) return 0;
    return RoundHalfEven((index - static_cast<double>(viewStart)) / span * width);
}

namespace {
// The band is the one the window draws for SelStart..SelEnd in its view.
bool BandOfHeldSelection(const AnalogWaveRecord& w, std::int32_t pixel1, std::int32_t pixel2) {
    if (!w.HasSelection || w.SelStart < 0 || w.SelStart > w.SelEnd) return false;
    const auto near = [&](std::int32_t pixel, std::int32_t index) {
        const std::int64_t column = SelectionBandColumn(w.ViewStart, w.ViewEnd, w.PlotWidth, index);
        // Widened to 64 bits so that pixel - 1 and pixel + 1 cannot overflow.
        return std::int64_t{pixel} - 1 <= column && column <= std::int64_t{pixel} + 1;
    };
    return near(pixel1, w.SelStart) && near(pixel2, w.SelEnd);
}
}  // namespace

bool ResolveSelection(std::int32_t pixel1, std::int32_t pixel2) {
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return false;
    CurrentAnalogWave = slot;
    AnalogWaveRecord& w = AnalogWaves[slot];
    // Bounded by the vector as well as by SegmentCount, so every index below count can be read.
    const std::int32_t count =
        std::min<std::int64_t>(std::max(w.SegmentCount, 0), static_cast<std::int64_t>(w.Segments.size()));

    if (!w.SelectAll && w.SegmentPicked && (w.PickedSegment < 0 || w.PickedSegment >= count)) {
        w.SegmentPicked = false;
        return false;
    }
    if (!w.SelectAll && !w.SegmentPicked && w.PlotWidth <= 0) return false;

    w.SelStartOnSegment = false;
    w.SelEndOnSegment = false;

    if (w.SelectAll) {
        w.SelStart = 0;
        w.SelEnd = w.LastIndex;
        w.SelectAll = false;
    } else if (w.SegmentPicked) {
        w.SelStart = w.Segments[w.PickedSegment].FirstIndex;
        w.SelEnd = w.Segments[w.PickedSegment].EndIndex;
        w.SegmentPicked = false;
    } else if (!BandOfHeldSelection(w, pixel1, pixel2)) {
        // The same mapping the window used while the band was dragged, so
        // the commands act on the points the status panel showed.
        const BandIndices band =
            SelectionBandIndices(w.ViewStart, w.ViewEnd, w.PlotWidth, w.LastIndex, pixel1, pixel2);
        w.SelStart = band.start;
        w.SelEnd = band.end;
    }

    // The segments that hold the two ends.
    for (std::int32_t s = 0; s < count; ++s) {
        // In an ascending table the first entry that reaches SelStart holds it: with entries 0..99
        // and 100..199, SelStart 100 gives entry 1 and sets the flag.
        if (w.Segments[s].EndIndex >= w.SelStart) {
            w.SelFirstSegment = s;
            if (w.Segments[s].FirstIndex == w.SelStart) w.SelStartOnSegment = true;
            break;
        }
    }
    for (std::int32_t s = std::max(w.SelFirstSegment, 0); s < count; ++s) {
        if (w.Segments[s].EndIndex >= w.SelEnd) {
            w.SelLastSegment = s;
            if (w.Segments[s].EndIndex == w.SelEnd) w.SelEndOnSegment = true;
            break;
        }
    }
    // An end beyond the table counts as the end of its last entry, since no entry reached it in
    // the search above.
    if (count > 0 && w.SelEnd > w.Segments[count - 1].EndIndex) {
        w.SelLastSegment = count - 1;
        w.SelEndOnSegment = true;
    }
    // Never past the last defined point (whose X is its index).
    if (w.DataDots >= 1 && w.SelEnd >= w.DataDots - 1) w.SelEnd = w.DataDots - 1;
    return true;
}

bool SelectionUsable(const AnalogWaveRecord& w) {
    return w.SelStart >= 0 && w.SelStart <= w.SelEnd && w.SelEnd <= w.DataDots - 1;
}

}  // namespace quillon::core
