// Hand and line drawing: the moves of a stroke and the vertices of a
// polyline across a 1000-pixel plot, one per column, redraws aside, on a
// 1000-point wave, on a 1000-point view of a 1,048,576-point wave (with 16
// and with 500,000 segments) and over the whole 1,048,576-point wave, set
// against one plain write pass over its points; and a whole stroke with its
// undo copy and table upkeep. The redraw of each move is the partial redraw
// of draw_bench (PartialRedraw).
#include "analog_view/DrawEngine.h"
#include "analog_view/DrawGestures.h"
#include "core/AnalogWave.h"
#include "core/Ports.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace quillon;
using namespace quillon::core;

namespace {

constexpr std::int32_t kBig = 1048576;
constexpr int kW = 1000, kH = 600;

enum Setup { SmallWave = 0, BigView = 1, BigViewManySegments = 2, WholeBigWave = 3 };

AnalogWaveRecord& Prepare(Setup setup) {
    SetUi(nullptr);
    AnalogSlotUsed[0] = true;
    AnalogWindowCount = 1;
    AnalogWaveRecord& w = AnalogWaves[0];
    const std::int32_t n = setup == SmallWave ? 1000 : kBig;
    if (w.MaxDots != n) {
        w = AnalogWaveRecord{};
        w.MaxDots = w.DataDots = n;
        w.LastIndex = n - 1;
        w.Points.resize(static_cast<std::size_t>(n));
        w.BackupPoints.resize(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) w.Points[i] = {static_cast<double>(i), std::sin(i * 0.01)};
    }
    const std::int32_t entries = setup == BigViewManySegments ? 500000 : (setup == SmallWave ? 1 : 16);
    // Alternating free and standard entries over the points.
    w.Segments.assign(static_cast<std::size_t>(entries), SegmentRecord{});
    const std::int32_t length = n / entries;
    for (std::int32_t i = 0; i < entries; ++i) {
        SegmentRecord& e = w.Segments[i];
        e.Kind = i % 2 ? SegmentStandard : SegmentFree;
        e.StartIndex = e.FirstIndex = i * length;
        e.EndIndex = i == entries - 1 ? n - 1 : (i + 1) * length - 1;
        e.Length = e.EndIndex - e.StartIndex + 1;
    }
    w.SegmentCount = entries;
    w.ViewTop = 1.0;
    w.ViewBottom = -1.0;
    w.ViewStart = setup == BigView || setup == BigViewManySegments ? 530000 : 0;  // in a free entry
    w.ViewEnd = setup == WholeBigWave ? n - 1 : w.ViewStart + 999;
    w.LimitFixed = false;
    return w;
}

float RowAt(int column) { return static_cast<float>(300 + 250 * std::sin(column * 0.05)); }

void StrokeMoves(benchmark::State& state) {
    AnalogWaveRecord& w = Prepare(static_cast<Setup>(state.range(0)));
    const analog_view::ViewGeometry g = analog_view::GeometryOf(w, kW, kH);
    std::int64_t writes = 0;
    for (auto _ : state) {
        analog_view::PointWriter out(w);
        w.Drawing = false;
        float x0 = 0.0f, y0 = RowAt(0);
        analog_view::HandDrawPressRange(w, g, x0);
        analog_view::HandDrawSetPoint(w, g, out, x0, y0);
        for (int x = 1; x < kW; ++x) {
            float fx = static_cast<float>(x), fy = RowAt(x);
            if (analog_view::HandDrawDragRange(w, g, fx).proceed) analog_view::HandDrawDragFill(w, g, out, fx, fy);
        }
        writes = out.Writes();
    }
    state.counters["moves"] = kW - 1;
    state.counters["writes/stroke"] = static_cast<double>(writes);
    state.counters["writes/point"] = static_cast<double>(writes) / w.DataDots;
}

void PolylineVertices(benchmark::State& state) {
    AnalogWaveRecord& w = Prepare(static_cast<Setup>(state.range(0)));
    const analog_view::ViewGeometry g = analog_view::GeometryOf(w, kW, kH);
    std::int64_t writes = 0;
    for (auto _ : state) {
        analog_view::PointWriter out(w);
        w.Drawing = false;
        for (int x = 0; x < kW; ++x) {
            float fx = static_cast<float>(x), fy = RowAt(x);
            analog_view::LineDrawPressSetup(w, g, fx);
            analog_view::LineDrawAddVertex(w, g, out, fx, fy);
        }
        writes = out.Writes();
    }
    state.counters["vertices"] = kW;
    state.counters["writes/polyline"] = static_cast<double>(writes);
}

void WritePass(benchmark::State& state) {
    AnalogWaveRecord& w = Prepare(WholeBigWave);
    for (auto _ : state) {
        for (std::int32_t i = 0; i < w.DataDots; ++i) w.Points[i] = {static_cast<double>(i), 0.25};
        benchmark::ClobberMemory();
    }
}

// Press, a move per column and release through the window's steps: the undo
// copy (once), the writes and the table upkeep.
struct NoPointer : analog_view::PointerConfinement {
    void ConfinePointerToPlot() override {}
    void FreePointer() override {}
};

void WholeStroke(benchmark::State& state) {
    AnalogWaveRecord& w = Prepare(static_cast<Setup>(state.range(0)));
    const analog_view::ViewGeometry g = analog_view::GeometryOf(w, kW, kH);
    const std::vector<SegmentRecord> table(w.Segments.begin(), w.Segments.begin() + w.SegmentCount);
    for (auto _ : state) {
        analog_view::HandDrawPress(0, g, 0.0f, RowAt(0));
        for (int x = 1; x < kW; ++x) analog_view::HandDrawMove(0, g, static_cast<float>(x), RowAt(x));
        analog_view::HandDrawRelease(0, g, static_cast<float>(kW - 1));
        state.PauseTiming();
        std::copy(table.begin(), table.end(), w.Segments.begin());
        w.SegmentCount = static_cast<std::int32_t>(table.size());
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(StrokeMoves)->ArgName("setup")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(PolylineVertices)->ArgName("setup")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(WritePass)->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeStroke)->ArgName("setup")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
