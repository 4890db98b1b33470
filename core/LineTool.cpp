#include "core/LineTool.h"

#include "core/EditAvailability.h"
#include "core/Ports.h"
#include "core/SegmentRange.h"
#include "core/SegmentTable.h"
#include "core/Undo.h"

#include <utility>

namespace quillon::core {

namespace {
// The table after a run x1..x2 (x1 <= x2) was written into a wave that had
// `before` points and now has DataDots points.
void KeepSegmentsAfterLine(AnalogWaveRecord& w, std::int32_t before, std::int32_t x1, std::int32_t x2) {
    const std::int32_t n = w.SegmentCount;
    if (n <= 0 || !segtable::Tiles(w, before)) {
        segtable::ResetToOneFree(w, w.DataDots, true);
        return;
    }
    SegmentRecord& last = w.Segments[n - 1];
    if (x2 <= last.EndIndex) {
        // The run lies inside the table.
        FindSegmentRange(w, x1, x2);
        MergeLineIntoSegments(w);
    } else if (x1 > last.EndIndex) {
        // The run lies after the table.
        if (last.Kind == SegmentFree) {
            last.EndIndex = x2;
            last.Length = x2 - last.StartIndex + 1;
        } else {
            const std::int32_t from = last.EndIndex + 1;
            segtable::EnsureStorage(w, n + 1);
            SegmentRecord e{};
            e.Kind = SegmentFree;
            e.StartIndex = e.FirstIndex = from;
            e.EndIndex = x2;
            e.Length = x2 - from + 1;
            w.Segments[n] = e;
            w.SegmentCount = n + 1;
        }
    } else {
        // The run starts inside the table and ends past it: the entry that
        // holds its start takes the rest of the wave; a standard one becomes
        // free and joins a free entry before it.
        FindSegmentRange(w, x1, x2);
        const std::int32_t s = w.SelFirstSegment;
        if (s < 0 || s >= n) {
            segtable::ResetToOneFree(w, w.DataDots);
            return;
        }
        const bool wasFree = w.Segments[s].Kind == SegmentFree;
        segtable::CollapseRun(w, s, n - 1, x2 - w.Segments[n - 1].EndIndex);
        if (!wasFree) segtable::MergeFreePair(w, s - 1);
    }
    segtable::EnsureTiles(w, w.DataDots);
}
}  // namespace

void DrawLineBetweenPoints(std::int32_t x1, std::int32_t x2, double y1, double y2) {
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return;
    CurrentAnalogWave = slot;
    AnalogWaveRecord& w = AnalogWaves[slot];
    const auto fits = [&w](std::int32_t x) {
        return x >= 0 && x < w.MaxDots && static_cast<std::size_t>(x) < w.Points.size();
    };
    if (!fits(x1) || !fits(x2) || w.DataDots < 0) return;

    BeginPointEdit();
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const std::int32_t before = w.DataDots;
    if (x1 >= w.DataDots) {
        for (std::int32_t i = w.DataDots; i < x1; ++i) w.Points[i] = WavePoint{static_cast<double>(i), 0.0};
        w.DataDots = x2 + 1;
    } else if (x2 >= w.DataDots) {
        w.DataDots = x2 + 1;
    }
    w.LastIndex = w.DataDots - 1;
    const double slope = (y2 - y1) / static_cast<double>(x2 - x1);
    for (std::int32_t i = 1; i <= x2 - x1; ++i)
        w.Points[x1 + i] = WavePoint{static_cast<double>(x1 + i), y1 + slope * i};
    w.Points[x1] = WavePoint{static_cast<double>(x1), y1};
    w.Points[x2] = WavePoint{static_cast<double>(x2), y2};

    KeepSegmentsAfterLine(w, before, x1, x2);
    RefreshInsertAvailability();
    hooks::RedrawAnalogWave(slot, false);
}

void MergeLineIntoSegments() {
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return;
    CurrentAnalogWave = slot;
    MergeLineIntoSegments(AnalogWaves[slot]);
}

void MergeLineIntoSegments(AnalogWaveRecord& w) {
    const std::int32_t s = w.SelFirstSegment, e = w.SelLastSegment;
    if (s < 0 || s > e || e >= w.SegmentCount) {
        segtable::EnsureTiles(w, w.DataDots);
        return;
    }
    segtable::CollapseRun(w, s, e, 0);
    segtable::MergeFreeNeighbours(w, s);
}

}  // namespace quillon::core
