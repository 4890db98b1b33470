/*
 * Keeps a wave's segment table in step with its points after deletions, inserts, edits and drawing
 * gestures. The range upkeeps work out the point count that the table should still describe, check
 * it with Tiles, find the touched run and hand it to ReplaceRun; a table or range that does not
 * fit is rebuilt as one free entry. They differ in whether DataDots already holds the new count,
 * so their place in the caller's sequence matters. The two drawing commits instead accept a table
 * that ends before the newest points, and use the view to turn plot columns into point indices.
 */
#include "core/SegmentUpkeep.h"

#include "core/SegmentRange.h"
#include "core/SegmentTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace quillon::core {

namespace {
constexpr std::int64_t MaxIndex = std::numeric_limits<std::int32_t>::max();

bool ValidSlot(int idx) { return idx >= 0 && idx < AnalogSlotCount; }

// The one free entry over `points` points, for a table that cannot be kept.
void Rebuild(AnalogWaveRecord& w, std::int64_t points) {
    if (points < 0) points = 0;
    // A count that 32-bit indices cannot express leaves the table as it is.
    if (points > MaxIndex) return;
    segtable::ResetToOneFree(w, static_cast<std::int32_t>(points));
}

// F and L as the range lookup left them name a run of the table.
bool RunInTable(const AnalogWaveRecord& w) {
    return w.SelFirstSegment >= 0 && w.SelFirstSegment <= w.SelLastSegment &&
           w.SelLastSegment < w.SegmentCount;
}
}  // namespace

// Works on the active slot and also makes it CurrentAnalogWave; without an active slot nothing
// changes.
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
    // The run and the two border flags come from the record and are not looked up again here, so
    // each must agree with the table before the run is rewritten.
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
    // With both edges on entry borders the run has been dropped whole, and the borders these flags
    // spoke of are gone.
    if (wholeEntries) w.SelStartOnSegment = w.SelEndOnSegment = false;
    segtable::EnsureTiles(w, w.DataDots);
}

// Runs before DataDots changes, unlike MarkRangeEdited. With 100 points, a selection of 20..29 and
// count 25, replaced is 10, d is 15 and the table must end up tiling 115. A picked entry that
// matches the selection exactly takes the wave's parameters; any other selection turns the entries
// it touches into a free one.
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
        // An empty wave cannot be an entry, so count 0 goes on to ReplaceRun, which drops the run.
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
                // Source and destination are the same, so the later entries keep their slots and
                // only their indices shift.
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

// Runs after the rewrite, with DataDots already at the new count. Replacing 10 of 100 points by 4
// gives d = -6 and DataDots 94, so the table is checked against 94 + 6 = 100 points.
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

// Takes the range from the record's selection and passes its own length as the new count, so d is
// 0: no point moves, and the touched entries become free and merge.
void UpdateSegmentsForSelection(int idx, std::int32_t, std::int32_t) {
    if (!ValidSlot(idx)) return;
    const AnalogWaveRecord& w = AnalogWaves[idx];
    if (w.HasSelection) MarkRangeEdited(idx, w.SelStart, w.SelEnd, w.SelEnd - w.SelStart + 1);
}

// Without a selection the whole wave counts as changed and becomes one free entry.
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
    // Entry 0 keeps its wave type and parameters; its kind and indices are rewritten.
    segtable::ResetToOneFree(w, w.DataDots);
}

// ---------------------------------------------------------------------------
// The table after a drawing gesture

namespace {

// The plot and the view the gesture ran on.
struct CommitView {
    double W = 0.0, S = 0.0, N = 0.0;
    bool ok = false;
    double IndexAt(double p) const { return p / W * N + S; }  // u(p)
    std::int32_t Column(double i) const {                      // col(i)
        // The clamp keeps a point far outside the view within what the 32-bit cast can hold.
        const double c = std::clamp((i - S) / N * W, -536870912.0, 536870912.0);
        return static_cast<std::int32_t>(std::nearbyint(c));
    }
};

CommitView ViewOf(const AnalogWaveRecord& w, int plotWidth) {
    CommitView v;
    v.W = plotWidth;
    v.S = w.ViewStart;
    v.N = static_cast<double>(w.ViewEnd) - w.ViewStart;
    v.ok = plotWidth >= 1 && v.N > 0.0;
    return v;
}

// Steps shared by both variants: the table made fit, its storage grown by
// two entries, and the empty table made one free entry. False when the
// upkeep ends there.
bool Prepare(AnalogWaveRecord& w) {
    const std::int32_t d = std::max(w.DataDots, std::int32_t{0});
    // The table may end before the newest points, as TailStep adds those later; only one that does
    // not tile its own range is rebuilt.
    if (!segtable::TilesPrefix(w, d)) Rebuild(w, d);
    try {
        // TailStep writes one entry past the end without growing the storage, so the room is made
        // here. If memory runs out, the gesture leaves the table without its update.
        segtable::EnsureStorage(w, w.SegmentCount + 2);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (w.SegmentCount == 0) {
        segtable::ResetToOneFree(w, d, true);
        return false;
    }
    return true;
}

std::int32_t LastEnd(const AnalogWaveRecord& w) { return w.Segments[w.SegmentCount - 1].EndIndex; }

void SetEnd(SegmentRecord& e, std::int32_t end) {
    e.EndIndex = end;
    e.Length = end - e.StartIndex + 1;
}

// Points written after the table join its last entry when that is free, or
// a new free entry after it.
void TailStep(AnalogWaveRecord& w) {
    const std::int32_t q = LastEnd(w);
    if (w.DataDots - 1 <= q) return;
    SegmentRecord& last = w.Segments[w.SegmentCount - 1];
    if (last.Kind == SegmentFree) {
        SetEnd(last, w.DataDots - 1);
        return;
    }
    SegmentRecord e;
    e.Kind = SegmentFree;
    e.StartIndex = e.FirstIndex = q + 1;
    SetEnd(e, w.DataDots - 1);
    w.Segments[w.SegmentCount] = e;
    ++w.SegmentCount;
}

// Entries i..k become one free entry; a standard i joins a free entry before
// it. Returns the absorbing entry.
std::int32_t Join(AnalogWaveRecord& w, std::int32_t i, std::int32_t k) {
    const bool intoPrevious =
        w.Segments[i].Kind == SegmentStandard && i >= 1 && w.Segments[i - 1].Kind == SegmentFree;
    const std::int32_t a = intoPrevious ? i - 1 : i;
    segtable::CollapseRun(w, a, k, 0);
    return a;
}

// The entry holding the release: the first with u(x) < EndIndex, or -1.
std::int32_t HoldingRelease(const AnalogWaveRecord& w, const CommitView& v, float x) {
    const std::int32_t i = segtable::FirstEndingAfter(w, v.IndexAt(x));
    return i < w.SegmentCount ? i : -1;
}

bool OutsideFixedXLines(const AnalogWaveRecord& w, float x) {
    return w.LimitFixed && w.XLimitOn && (x < w.LimitX1 || x > w.LimitX2);
}

}  // namespace

// Chooses by DrawLeft: at or right of the column of the table's last end, the free entry is
// extended to the last point; left of it, only a run between the release and DrawLeft is joined.
void CommitHandDrawSegment(AnalogWaveRecord& w, int plotWidth, float x) {
    if (!Prepare(w)) return;
    const CommitView v = ViewOf(w, plotWidth);
    if (!v.ok) {
        TailStep(w);
        return;
    }
    const std::int32_t W = plotWidth;
    if (w.DrawLeft >= v.Column(LastEnd(w))) {
        // The stroke last wrote after the table.
        const std::int32_t i = HoldingRelease(w, v, x);
        if (i < 0) {
            TailStep(w);
            return;
        }
        const bool wasStandard = w.Segments[i].Kind == SegmentStandard;
        std::int32_t taker = i;
        // A free entry in front takes over a standard one, so that two free entries do not end up
        // side by side.
        if (wasStandard && i >= 1 && w.Segments[i - 1].Kind == SegmentFree) taker = i - 1;
        w.Segments[taker].Kind = SegmentFree;
        SetEnd(w.Segments[taker], w.DataDots - 1);
        // The taker now reaches the last point, so the entries behind it are cut off by the count.
        w.SegmentCount = taker + 1;
        if (wasStandard) {
            w.DrawLeft = v.Column(w.Segments[taker].StartIndex);
            w.DrawRight = W;
        }
        return;
    }
    // The stroke last wrote inside a free entry starting at column DrawLeft.
    TailStep(w);
    const std::int32_t i = HoldingRelease(w, v, x);
    if (i < 0) return;
    if (w.LimitFixed && w.XLimitOn &&
        (OutsideFixedXLines(w, x) || w.Segments[i].Kind == SegmentFree))
        return;
    // Only a release to the left of both stored columns has a run to join.
    if (!(x < w.DrawLeft && x < w.DrawRight)) return;
    const std::int32_t left = w.DrawLeft;
    const auto b = w.Segments.begin();
    // Finds the first entry whose end lies right of DrawLeft's column; the binary search works
    // because columns do not decrease along the table.
    const std::int32_t k = static_cast<std::int32_t>(
        std::partition_point(b, b + w.SegmentCount,
                             [&](const SegmentRecord& e) { return v.Column(e.EndIndex) <= left; }) -
        b);
    if (k >= w.SegmentCount || k < i) return;
    // Read before Join, which makes the run free and may move entry i into the one before it.
    const bool wasStandard = w.Segments[i].Kind == SegmentStandard;
    const std::int32_t a = Join(w, i, k);
    if (!wasStandard) return;
    if (i == 0) {
        w.DrawLeft = 0;
        w.DrawRight = v.Column(w.Segments[0].EndIndex);
    } else {
        w.DrawLeft = v.Column(w.Segments[a].StartIndex);
        w.DrawRight = W;
    }
}

// A release past the table's end only adds the new points. Otherwise a last leg that does not run
// to the right frees the entry under the release, together with those up to the next free one.
void CommitLineDrawSegment(AnalogWaveRecord& w, int plotWidth, float x) {
    if (!Prepare(w)) return;
    const CommitView v = ViewOf(w, plotWidth);
    if (!v.ok || v.IndexAt(x) > LastEnd(w)) {
        TailStep(w);
        return;
    }
    TailStep(w);
    if (w.PrevVertexX < w.LastDrawX) return;  // the last leg runs to the right
    const auto holding = [&](double column) {
        // A column past the last end counts as lying in the last entry, which keeps both indices
        // valid.
        return std::min(segtable::FirstEndingAtOrAfter(w, v.IndexAt(column)), w.SegmentCount - 1);
    };
    const std::int32_t k1 = holding(w.LastDrawX), k2 = holding(w.PrevVertexX);
    // A leg with both ends in one standard entry leaves that entry standard.
    if (k1 == k2 && w.Segments[k1].Kind == SegmentStandard) return;
    const std::int32_t i = HoldingRelease(w, v, x);
    if (i < 0) return;
    if (OutsideFixedXLines(w, x)) return;
    // The run reaches to the first free entry after i: with a standard i = 1, a standard 2 and a
    // free 3, k is 3. With no free entry behind, only entry i is joined.
    std::int32_t k = i;
    for (std::int32_t j = i + 1; j < w.SegmentCount; ++j)
        if (w.Segments[j].Kind == SegmentFree) {
            k = j;
            break;
        }
    const bool wasStandard = w.Segments[i].Kind == SegmentStandard;
    const std::int32_t a = Join(w, i, k);
    // A run from entry 0 starts at the plot's left edge; otherwise DrawLeft moves to the column
    // where the joined entry begins. DrawRight stays as it was.
    if (wasStandard) w.DrawLeft = i == 0 ? 0 : v.Column(w.Segments[a].StartIndex);
}

}  // namespace quillon::core
