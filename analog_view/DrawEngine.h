#pragma once
// The two drawing tools of an analog plot as plain steps over the document:
// the freehand stroke (a press writes the point under the pen, each drag step
// the points between the previous and the current sample) and the polyline
// (each left press places a vertex and writes the straight line from the
// previous one). Both write free entries and the room after the table only,
// leave standard entries alone and lengthen the wave past its end; the table
// itself is brought up to date by the upkeep at the gesture's end.
//
// Every write is checked against the point array and MaxDots, and DataDots
// never exceeds MaxDots. The steps take no undo copy and redraw nothing: the
// caller learns from the writer what was written and does the rest.
#include "analog_view/ViewGeometry.h"
#include "core/AnalogWave.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

namespace quillon::analog_view {

// Writes levels into a wave's points, each with X = its index. Calls
// `beforeFirstWrite` once, right before the first point it writes.
class PointWriter {
public:
    explicit PointWriter(core::AnalogWaveRecord& r, std::function<void()> beforeFirstWrite = {})
        : r_(r), before_(std::move(beforeFirstWrite)) {}

    // Skipped outside 0..MaxDots - 1 and the point array.
    void Set(std::int64_t k, double level);
    // Points a..b get level(k); nothing when a > b.
    template <typename Level>
    void Run(std::int64_t a, std::int64_t b, Level level) {
        a = std::max<std::int64_t>(a, 0);
        b = std::min<std::int64_t>(b, Capacity() - 1);
        if (a > b) return;
        Set(a, level(a));  // the first write of the gesture may come here
        core::WavePoint* p = r_.Points.data();
        for (std::int64_t k = a + 1; k <= b; ++k) p[k] = {static_cast<double>(k), level(k)};
        writes_ += b - a;
        last_ = std::max(last_, static_cast<std::int32_t>(b));
    }

    bool Wrote() const { return wrote_; }
    std::int32_t First() const { return first_; }
    std::int32_t Last() const { return last_; }
    // Points written, a point written twice counting twice.
    std::int64_t Writes() const { return writes_; }

private:
    std::int64_t Capacity() const;

    core::AnalogWaveRecord& r_;
    std::function<void()> before_;
    bool wrote_ = false;
    std::int64_t writes_ = 0;
    std::int32_t first_ = 0, last_ = -1;
};

// What a drawing step did beyond its writes.
struct DrawStep {
    bool proceed = true;        // false: the handler ends here (standard entry)
    bool filledWave = false;    // DataDots reached MaxDots: refresh the insert commands
};

// ---- Freehand stroke ----
// The drawable range under a press at column x; over a standard entry the
// press ends (proceed false, Drawing cleared).
DrawStep HandDrawPressRange(core::AnalogWaveRecord& r, const ViewGeometry& g, float x);
// The press sample: the point under (x, y) after the limit box; the wave
// grows on a straight line from its last point when the press lies after it.
// x and y may change (limit box, bottom edge).
DrawStep HandDrawSetPoint(core::AnalogWaveRecord& r, const ViewGeometry& g, PointWriter& out, float& x,
                          float& y);
// The drawable range under a drag sample at the clamped column x (also the
// polyline's tracking while its left button is held); over a standard entry
// the move ends (proceed false).
DrawStep HandDrawDragRange(core::AnalogWaveRecord& r, const ViewGeometry& g, float x);
// A drag sample: the points from the previous sample to (x, y).
DrawStep HandDrawDragFill(core::AnalogWaveRecord& r, const ViewGeometry& g, PointWriter& out, float& x,
                          float& y);

// ---- Polyline ----
// The set-up of every left press: the drawable range under column x, and a
// new chain's start point when none runs.
void LineDrawPressSetup(core::AnalogWaveRecord& r, const ViewGeometry& g, float x);
// Places one vertex at (x, y) and writes the line from the previous one.
DrawStep LineDrawAddVertex(core::AnalogWaveRecord& r, const ViewGeometry& g, PointWriter& out, float& x,
                           float& y);

}  // namespace quillon::analog_view
