#include "core/Selection.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool ResolveSelection(std::int32_t pixel1, std::int32_t pixel2) {
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return false;
    CurrentAnalogWave = slot;
    AnalogWaveRecord& w = AnalogWaves[slot];
    const std::int32_t count =
        std::min<std::int64_t>(std::max(w.SegmentCount, 0), static_cast<std::int64_t>(w.Segments.size()));

    if (!w.SelectAll && w.SegmentPicked && (w.PickedSegment < 0 || w.PickedSegment >= count)) {
        w.SegmentPicked = false;
        return false;
    }
    // The plot width as the window reports it (single precision).
    const double width = static_cast<float>(w.PlotWidth);
    if (!w.SelectAll && !w.SegmentPicked && !(width > 0.0)) return false;

    w.SelStartOnSegment = false;
    w.SelEndOnSegment = false;
    const double span = static_cast<double>(w.ViewEnd - w.ViewStart);
    const double viewStart = w.ViewStart;

    if (w.SelectAll) {
        w.SelStart = 0;
        w.SelEnd = w.LastIndex;
        w.SelectAll = false;
    } else if (w.SegmentPicked) {
        w.SelStart = w.Segments[w.PickedSegment].FirstIndex;
        w.SelEnd = w.Segments[w.PickedSegment].EndIndex;
        w.SegmentPicked = false;
    } else {
        const double a = ((static_cast<double>(pixel1) - 1.0) * span) / width + viewStart;
        w.SelStart = a > 0.0 ? RoundHalfEven(a) : 0;
        const double b = ((static_cast<double>(pixel2) + 1.0) * span) / width + viewStart;
        w.SelEnd = b > w.LastIndex ? w.LastIndex : RoundHalfEven(b - 1.0);
        if (w.SelEnd > w.ViewEnd) w.SelEnd = w.ViewEnd;
    }

    // The segments that hold the two ends.
    for (std::int32_t s = 0; s < count; ++s) {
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
