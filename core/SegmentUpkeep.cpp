#include "core/SegmentUpkeep.h"

#include "core/SegmentRange.h"
#include "core/SegmentTable.h"

#include <limits>

namespace {
constexpr std::int64_t MaxIndex = std::numeric_limits<std::int32_t>::max();

bool ValidSlot(int idx) { return idx >= 0 && idx < AnalogSlotCount; }

// The one free entry over `points` points, for a table that cannot be kept.
void Rebuild(AnalogWaveRecord& w, std::int64_t points) {
    if (points < 0) points = 0;
    if (points > MaxIndex) return;
    segtable::ResetToOneFree(w, static_cast<std::int32_t>(points));
}

// F and L as the range lookup left them name a run of the table.
bool RunInTable(const AnalogWaveRecord& w) {
    return w.SelFirstSegment >= 0 && w.SelFirstSegment <= w.SelLastSegment &&
           w.SelLastSegment < w.SegmentCount;
}
}  // namespace

void RemoveRangeFromSegments() {
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return;
    CurrentAnalogWave = slot;
    RemoveRangeFromSegments(AnalogWaves[slot]);
}

void RemoveRangeFromSegments(AnalogWaveRecord& w) {
    const std::int64_t removed = std::int64_t{w.SelEnd} - w.SelStart + 1;
    if (removed <= 0) {  // an empty range removes nothing
        segtable::EnsureTiles(w, w.DataDots);
        return;
    }
    const std::int64_t before = std::int64_t{w.DataDots} + removed;
    const std::int32_t s = w.SelFirstSegment, e = w.SelLastSegment;
    bool fits = w.SelStart >= 0 && w.SelEnd < before && before <= MaxIndex &&
                segtable::Tiles(w, before) && RunInTable(w);
    if (fits) {
        const SegmentRecord& first = w.Segments[s];
        const SegmentRecord& last = w.Segments[e];
        fits = first.FirstIndex <= w.SelStart && w.SelStart <= first.EndIndex &&
               last.FirstIndex <= w.SelEnd && w.SelEnd <= last.EndIndex &&
               w.SelStartOnSegment == (first.FirstIndex == w.SelStart) &&
               w.SelEndOnSegment == (last.EndIndex == w.SelEnd);
    }
    if (!fits) {
        Rebuild(w, w.DataDots);
        return;
    }
    const bool wholeEntries = w.SelStartOnSegment && w.SelEndOnSegment;
    segtable::ReplaceRun(w, s, e, -static_cast<std::int32_t>(removed));
    if (wholeEntries) w.SelStartOnSegment = w.SelEndOnSegment = false;
    segtable::EnsureTiles(w, w.DataDots);
}

void UpdateSegmentsAfterStandardInsert(int idx, std::int32_t selStart, std::int32_t selEnd,
                                       std::int32_t count, std::int16_t waveType, float amplitude,
                                       float offset, std::int32_t cycles, float phase,
                                       std::int16_t duty, std::int32_t pulseWidth,
                                       std::int32_t pulseSlope, std::int16_t symmetry,
                                       std::int16_t overZero, float damp) {
    if (!ValidSlot(idx)) return;
    AnalogWaveRecord& w = AnalogWaves[idx];
    if (!w.HasSelection) return;
    const std::int64_t replaced = std::int64_t{selEnd} - selStart + 1;
    if (replaced <= 0) return;  // nothing is selected
    const std::int64_t d = std::int64_t{count} - replaced;
    const std::int64_t after = std::int64_t{w.DataDots} + d;  // the count the dialog will set
    if (selStart < 0 || selEnd >= w.DataDots || count < 0 || after > MaxIndex ||
        !segtable::Tiles(w, w.DataDots)) {
        Rebuild(w, after);
        return;
    }
    FindSegmentRange(w, selStart, selEnd);
    const std::int32_t n = w.SegmentCount;
    if (w.SegmentPicked) {
        const std::int32_t p = w.PickedSegment;
        if (p < 0 || p >= n) {
            Rebuild(w, after);
            return;
        }
        SegmentRecord& e = w.Segments[p];
        if (e.FirstIndex == selStart && e.EndIndex == selEnd && count >= 1) {
            // The picked entry becomes the new standard wave; no merging.
            e.Kind = SegmentStandard;
            e.WaveType = waveType;
            e.Amplitude = amplitude;
            e.Offset = offset;
            e.Cycles = cycles;
            e.Phase = phase;
            e.Duty = duty;
            e.PulseWidth = pulseWidth;
            e.PulseSlope = pulseSlope;
            e.Symmetry = symmetry;
            e.OverZero = overZero;
            e.Damp = damp;
            if (d != 0) {
                e.StartIndex = e.FirstIndex = selStart;
                e.EndIndex = selStart + count - 1;
                e.Length = count;
                segtable::CloseUp(w, p + 1, p + 1, static_cast<std::int32_t>(d));
            }
            segtable::EnsureTiles(w, static_cast<std::int32_t>(after));
            return;
        }
    }
    if (!RunInTable(w)) {
        Rebuild(w, after);
        return;
    }
    segtable::ReplaceRun(w, w.SelFirstSegment, w.SelLastSegment, static_cast<std::int32_t>(d));
    segtable::EnsureTiles(w, static_cast<std::int32_t>(after));
}

void MarkRangeEdited(int idx, std::int32_t start, std::int32_t end, std::int32_t newCount) {
    if (!ValidSlot(idx)) return;
    AnalogWaveRecord& w = AnalogWaves[idx];
    if (!w.HasSelection) return;
    const std::int64_t replaced = std::int64_t{end} - start + 1;
    if (replaced <= 0) {  // nothing is selected: the table only has to fit
        segtable::EnsureTiles(w, w.DataDots);
        return;
    }
    const std::int64_t d = std::int64_t{newCount} - replaced;
    const std::int64_t before = std::int64_t{w.DataDots} - d;  // the count before the rewrite
    if (start < 0 || newCount < 0 || end >= before || before > MaxIndex ||
        !segtable::Tiles(w, before)) {
        Rebuild(w, w.DataDots);
        return;
    }
    FindSegmentRange(w, start, end);
    if (w.SegmentPicked && (w.PickedSegment < 0 || w.PickedSegment >= w.SegmentCount)) {
        Rebuild(w, w.DataDots);
        return;
    }
    // A picked entry whose span is the selection is exactly the run that the
    // lookup found (first = last = the picked entry), and is rewritten alone;
    // any other selection rewrites the entries it touches.
    if (!RunInTable(w)) {
        Rebuild(w, w.DataDots);
        return;
    }
    segtable::ReplaceRun(w, w.SelFirstSegment, w.SelLastSegment, static_cast<std::int32_t>(d));
    segtable::EnsureTiles(w, w.DataDots);
}

void UpdateSegmentsForSelection(int idx, std::int32_t, std::int32_t) {
    if (!ValidSlot(idx)) return;
    const AnalogWaveRecord& w = AnalogWaves[idx];
    if (w.HasSelection) MarkRangeEdited(idx, w.SelStart, w.SelEnd, w.SelEnd - w.SelStart + 1);
}

void UpdateSegmentsAfterSmooth(int idx, std::int32_t start, std::int32_t end) {
    if (!ValidSlot(idx)) return;
    AnalogWaveRecord& w = AnalogWaves[idx];
    if (w.HasSelection)
        UpdateSegmentsForSelection(idx, start, end);
    else
        segtable::ResetToOneFree(w, w.DataDots);
}

void ResetToSingleSegment() {
    if (!ValidSlot(CurrentAnalogWave)) return;
    AnalogWaveRecord& w = AnalogWaves[CurrentAnalogWave];
    segtable::ResetToOneFree(w, w.DataDots);
}
