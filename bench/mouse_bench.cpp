// Scripted drags through the mouse handlers of an analog window: a wave of
// 1,048,576 points (and, to show what does not grow with the wave, of 4096
// points) in a 1000 x 600 plot, points joined by lines. Each iteration is one
// move with the left button held; the counter reports heap allocations per
// move. Selection, zoom and cursor moves restore the overlay and draw their
// feedback; the limit-line move redraws partially, the thumb move fully.
#include "analog_view/DrawAnalogWave.h"
#include "analog_view/PlotMouse.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/WaveBuffers.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

using namespace quillon;
using namespace quillon::core;

namespace {
std::atomic<long long> allocations{0};
}

// Replaces the global operator for the whole program, so allocations from every thread are
// counted, while direct malloc calls are not. A size of 0 becomes 1, because malloc(0) may return
// null and would then be taken for a failure.
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator above comes from malloc, so both forms of delete must hand it to free;
// the three replacements belong together.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kSlot = 0;
constexpr int kPlotW = 1000, kPlotH = 600;

using analog_view::LeftButton;
using analog_view::NoButton;

// The window as the handlers see it: the in-memory pictures of the redraw.
class BenchWindow final : public analog_view::PlotWindowPort {
public:
    // The margins of 110 and 92 around the plot make a frame of 1110 x 692.
    BenchWindow() : target(kPlotW + 110, kPlotH + 92) {}
    int Tag() const override { return kSlot; }
    platform::Surface* PlotSurface() override { return target.PlotPicture(); }
    platform::Surface* FrameSurface() override { return target.FramePicture(); }
    void SetPlotPointer(analog_view::PlotPointer) override {}
    void SetFramePointer(analog_view::FramePointer) override {}
    // Repaint requests do nothing, so a move's time holds the handler's work on the pictures but
    // no display update.
    void RepaintPlot() override {}
    void RepaintFrameNow() override {}
    void PopupMenu(bool, float, float) override {}
    void ShowStandardWaveDialog() override {}
    void ShowResizeDialog() override {}
    // Handed out by reference, so what a handler stores at the press is still there for the moves
    // and the release.
    bool& SelectButtonDown() override { return selectDown; }

    analog_view::MemoryViewTarget target;
    bool selectDown = false;
};

// Creates the application once and never deletes it. The offscreen platform is chosen only if the
// environment names none, so no display is needed. argc and argv are static because
// QGuiApplication keeps referring to them.
void EnsureApplication() {
    static QGuiApplication* app = nullptr;
    if (app) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "mouse_bench";
    static char* argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
}

// A mode picks the flags in SetUp and the press point in Drag; a new one has to be handled in
// both.
enum class Mode { Select, ZoomX, ZoomY, ZoomBox, Cursor, Limit, Thumb };

// Every benchmark shares one window and one wave record. The points are rebuilt only when their
// number changes, but the view, limits and mode flags are set on each call, since an earlier drag
// may have left them changed.
BenchWindow& SetUp(std::int32_t points, Mode mode) {
    static std::unique_ptr<BenchWindow> window;
    static std::int32_t preparedPoints = 0;
    EnsureApplication();
    if (!window) {
        InitGlobals();
        window = std::make_unique<BenchWindow>();
        analog_view::SetAnalogViewTarget(kSlot, &window->target);
        analog_view::InstallAnalogViewHooks();
        CreateWaveBuffers(kSlot);
    }
    AnalogWaveRecord& w = AnalogWaves[kSlot];
    if (preparedPoints != points) {
        preparedPoints = points;
        w.MaxDots = w.DataDots = points;
        w.LastIndex = points - 1;
        w.Points.resize(static_cast<std::size_t>(points));
        for (std::int32_t i = 0; i < points; ++i)
            w.Points[i] = {static_cast<double>(i), 0.9 * std::sin(i * 2 * M_PI * 7 / points)};
        w.Segments.assign(16, SegmentRecord{});
        for (int k = 0; k < 16; ++k) {
            // Sixteen equal segments: with 4096 points each has 256, the first 0..255 and the last
            // 3840..4095. The point count must divide by 16, or the tail would belong to no
            // segment.
            w.Segments[k].StartIndex = w.Segments[k].FirstIndex = k * (points / 16);
            w.Segments[k].EndIndex = (k + 1) * (points / 16) - 1;
            w.Segments[k].Length = points / 16;
        }
        w.SegmentCount = 16;
    }
    w.Vpp = 10.0;
    w.Period = 0.001;
    w.ViewStart = 0;
    w.ViewEnd = points - 1;
    w.ViewTop = 1.0;
    w.ViewBottom = -1.0;
    w.ShowGrid = true;
    w.ShowSegmentMarks = true;
    w.DotLink = true;
    w.XLimitOn = w.YLimitOn = mode == Mode::Limit;
    w.LimitFixed = false;
    w.LimitX1 = 200.0f;
    w.LimitX2 = 800.0f;
    w.LimitY1 = 75.0f;
    w.LimitY2 = 524.0f;
    w.DragX1 = w.DragX2 = w.DragY1 = w.DragY2 = false;
    w.XZoomed = w.YZoomed = false;
    w.HasSelection = w.SegmentPicked = false;
    // Limit-line drags run with the select mode on as well; what sets them apart is the visible
    // limit lines and the place of the press.
    w.SelectMode = mode == Mode::Select || mode == Mode::Limit;
    w.ZoomXMode = mode == Mode::ZoomX;
    w.ZoomYMode = mode == Mode::ZoomY;
    w.ZoomRegionMode = mode == Mode::ZoomBox;
    w.ZoomCenterMode = false;
    w.CursorTrack = mode == Mode::Cursor;
    w.HandDraw = w.LineDraw = w.PointEdit = false;
    // Shows only the second quarter of the wave, 1024 to 2048 of 4096 points, so the thumb has
    // room to move both ways.
    if (mode == Mode::Thumb) {
        w.ViewStart = points / 4;
        w.ViewEnd = points / 2;
        w.XZoomed = true;
    }
    bool full = true;
    // A full redraw brings the pictures up to date with the settings above before the first mouse
    // event.
    analog_view::RedrawAnalogWave(kSlot, full);
    return *window;
}

// One drag: the press, then one move per iteration sweeping back and forth
// over the plot, then the release.
void Drag(benchmark::State& state, Mode mode) {
    const auto points = static_cast<std::int32_t>(state.range(0));
    BenchWindow& win = SetUp(points, mode);
    // The thumb is dragged through the frame's handlers, every other mode through the plot's.
    const bool frame = mode == Mode::Thumb;
    // For the limit mode, 200 equals LimitX1, so the press lands on that line; 300 keeps clear of
    // the horizontal lines at 75 and 524.
    float pressX = mode == Mode::Limit ? 200.0f : 100.0f, pressY = 300.0f;
    if (frame) {
        pressX = AnalogWaves[kSlot].HThumbX;
        pressY = 10.0f;
        analog_view::WaveBackPic_MouseDown(win, LeftButton, pressX, pressY);
    } else {
        analog_view::WavePic_MouseDown(win, LeftButton, pressX, pressY);
    }
    int step = 0;
    // Read after the press, so that allocations made by the setup and the press are left out.
    long long before = allocations.load();
    for (auto _ : state) {
        // One sweep is 1600 moves: x climbs from 150 to 950 at k = 800, then falls to 151 at k =
        // 1599, so it changes by one pixel a move, even where the cycle restarts.
        const int k = step++ % 1600;
        const float x = static_cast<float>(k < 800 ? 150 + k : 150 + (1600 - k));
        // y runs from 50 to 549 and then jumps back to 50. The thumb drag ignores it and stays at
        // its press height.
        const float y = static_cast<float>(50 + (k % 500));
        if (frame)
            analog_view::WaveBackPic_MouseMove(win, LeftButton, x, pressY);
        else
            analog_view::WavePic_MouseMove(win, LeftButton, x, y);
    }
    state.counters["allocs/move"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    // The release comes after the counter is computed. It is needed because the next benchmark
    // uses the same window.
    if (frame)
        analog_view::WaveBackPic_MouseUp(win, LeftButton, pressX, pressY);
    else
        analog_view::WavePic_MouseUp(win, LeftButton, pressX, pressY);
}

void SelectionMove(benchmark::State& s) { Drag(s, Mode::Select); }
void IndexZoomMove(benchmark::State& s) { Drag(s, Mode::ZoomX); }
void LevelZoomMove(benchmark::State& s) { Drag(s, Mode::ZoomY); }
void BoxZoomMove(benchmark::State& s) { Drag(s, Mode::ZoomBox); }
void CursorMove(benchmark::State& s) { Drag(s, Mode::Cursor); }
void LimitLineMove(benchmark::State& s) { Drag(s, Mode::Limit); }
void ThumbMove(benchmark::State& s) { Drag(s, Mode::Thumb); }

// A hover over the plot (pointer shape and read-out position).
void HoverMove(benchmark::State& state) {
    // Limit mode makes the limit lines visible, and the hover at y = 200 crosses the vertical ones
    // at 200 and 800. No press comes first, so nothing is dragged.
    BenchWindow& win = SetUp(static_cast<std::int32_t>(state.range(0)), Mode::Limit);
    int step = 0;
    long long before = allocations.load();
    for (auto _ : state) {
        // % binds before +, so x runs from 100 to 899 and then starts again at 100.
        const float x = static_cast<float>(100 + step++ % 800);
        analog_view::WavePic_MouseMove(win, NoButton, x, 200.0f);
    }
    state.counters["allocs/move"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

}  // namespace

// Each benchmark runs with both wave sizes, so a cost that grows with the wave shows up between
// its two rows.
#define MOUSE_BENCH(name) \
    BENCHMARK(name)->ArgName("points")->Arg(4096)->Arg(1048576)->Unit(benchmark::kMillisecond)
MOUSE_BENCH(SelectionMove);
MOUSE_BENCH(IndexZoomMove);
MOUSE_BENCH(LevelZoomMove);
MOUSE_BENCH(BoxZoomMove);
MOUSE_BENCH(CursorMove);
MOUSE_BENCH(LimitLineMove);
MOUSE_BENCH(ThumbMove);
MOUSE_BENCH(HoverMove);

BENCHMARK_MAIN();
