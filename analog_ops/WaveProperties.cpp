#include "analog_ops/WaveProperties.h"

#include "core/MemorySteps.h"
#include "core/SegmentTable.h"
#include "core/Undo.h"
#include "corvex/CorvexBinding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace quillon::analog_ops {
using namespace core;
using namespace corvex;

namespace {

void ClipLevels(AnalogWaveRecord& w, std::int32_t first, std::int32_t last) {
    for (std::int32_t i = first; i <= last; ++i) {
        double& y = w.Points[static_cast<std::size_t>(i)].Y;
        if (y > 1.0)
            y = 1.0;
        else if (y < -1.0)
            y = -1.0;
    }
}

// M2: the defined points that no longer fit are cut; the first segment that
// reaches the new end is cut there, becomes free and ends the table.
void CutToLength(AnalogWaveRecord& w) {
    if (w.DataDots <= w.MaxDots) return;
    w.DataDots = w.MaxDots;
    w.LastIndex = w.DataDots - 1;
    const std::int32_t count =
        std::min<std::int32_t>(w.SegmentCount, static_cast<std::int32_t>(w.Segments.size()));
    for (std::int32_t k = 0; k < count; ++k) {
        SegmentRecord& s = w.Segments[static_cast<std::size_t>(k)];
        if (s.EndIndex >= w.MaxDots - 1) {
            s.EndIndex = w.MaxDots - 1;
            s.Length = s.EndIndex - s.FirstIndex + 1;
            s.Kind = SegmentFree;
            w.SegmentCount = k + 1;
            break;
        }
    }
}

// M3: free segments keep their voltage under the new amplitude; standard
// segments are generated afresh from their parameters.
void RescaleSegments(AnalogWaveRecord& w, double ratio) {
    const double halfVpp = w.Vpp / 2.0;
    for (std::int32_t k = 0; k < w.SegmentCount; ++k) {
        SegmentRecord& s = w.Segments[static_cast<std::size_t>(k)];
        if (s.Kind != SegmentStandard) {
            for (std::int32_t i = s.FirstIndex; i <= s.EndIndex; ++i)
                w.Points[static_cast<std::size_t>(i)].Y /= ratio;
            ClipLevels(w, s.FirstIndex, s.EndIndex);
            continue;
        }
        // A library that cannot be called leaves the old points; the
        // remaining steps still run.
        CorvexDrawCurves(w.Points.data(), s.FirstIndex, s.Length, s.WaveType,
                         static_cast<float>(s.Amplitude / halfVpp),
                         static_cast<float>(s.Offset / halfVpp), s.Cycles, s.Phase, s.Duty,
                         s.PulseWidth, s.PulseSlope, s.Symmetry, s.OverZero, s.Damp);
        if (ratio < 1.0) {
            s.Kind = SegmentFree;
            ClipLevels(w, s.FirstIndex, s.EndIndex);
        }
    }
}

void ShowWholeWave(AnalogWaveRecord& w) {
    w.ViewEnd = w.MaxDots - 1;
    w.ViewStart = 0;
    w.ViewTop = 1.0;
    w.ViewBottom = -1.0;
}

}  // namespace

void ApplyWaveProperties(AnalogWaveRecord& w, const WaveProperties& p, bool modify) {
    // The arrays of the new length are had before the record changes: memory
    // running out leaves it as it was (std::bad_alloc goes on to the caller).
    // Modify keeps the arrays that already have the room.
    const auto size = static_cast<std::size_t>(std::max<std::int32_t>(p.MaxDots, 0));
    const bool newPoints = !modify || size > w.Points.capacity();
    const bool newBackup = !modify || size > w.BackupPoints.capacity();
    std::vector<WavePoint> points, backup;
    if (newPoints) {
        AllocationStep("wave points");
        points.reserve(size);
    }
    if (newBackup) backup = ReservedUndoCopy(size);
    // The one free segment an untiled table becomes.
    if (modify && w.Segments.empty()) w.Segments.reserve(1);

    const double oldVpp = w.Vpp;
    // New properties change the document (a shorter wave loses points): the
    // close question must ask for them as for any edit.
    const bool changed = w.MaxDots != p.MaxDots || w.Vpp != p.Vpp ||
                         w.Quantization != p.Quantization || w.Period != p.Period;
    w.MaxDots = p.MaxDots;
    // A wave without a usable amplitude keeps its levels.
    const double ratio = (oldVpp > 0.0 && std::isfinite(oldVpp) && p.Vpp > 0.0) ? p.Vpp / oldVpp : 1.0;
    w.Vpp = p.Vpp;
    w.Quantization = p.Quantization;
    w.Period = p.Period;

    if (!modify) {
        w.SegmentCount = 0;
        w.DataDots = 0;
        w.LastIndex = 0;
        points.assign(size, WavePoint{});
        w.Points.swap(points);
        w.BackupPoints.swap(backup);
        ShowWholeWave(w);
        w.ZoomCenterMode = false;
        w.ExpandToSuit = false;
        w.ZoomXMode = w.ZoomYMode = w.ZoomRegionMode = false;
        return;
    }

    // The points kept move into the new arrays (added points 0).
    const auto moveInto = [size](std::vector<WavePoint>& from, std::vector<WavePoint>& into) {
        into.assign(from.cbegin(), from.cbegin() + static_cast<std::ptrdiff_t>(std::min(size, from.size())));
        from.swap(into);
    };
    if (newPoints) moveInto(w.Points, points);
    if (newBackup) moveInto(w.BackupPoints, backup);
    w.Points.resize(size, WavePoint{});
    w.BackupPoints.resize(size, WavePoint{});
    w.DataDots = std::max<std::int32_t>(w.DataDots, 0);
    CutToLength(w);
    // A table that does not tile the defined points is taken as one free
    // segment over them, so that no segment reaches past the points.
    segtable::EnsureTiles(w, w.DataDots);
    RescaleSegments(w, ratio);
    ShowWholeWave(w);
    if (changed) w.Modified = true;
}

}  // namespace quillon::analog_ops
