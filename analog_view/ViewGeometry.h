#pragma once
// The view of an analog wave window and the conversions between plot pixels
// and point indices or levels. W and H are the plot picture's size in pixels,
// S..E the index range shown, T..B the level range shown, N = E - S and
// L = T - B. Reals become integer pixels as the nearest integer with halves
// going to the even integer.
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillon::core {
struct AnalogWaveRecord;
}

namespace quillon::analog_view {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -0.5 -> 0). Values far
// outside any picture are pinned to +-2^29 so that raster code never meets an
// overflow; NaN gives 0.
inline int Nearest(double v) {
    constexpr double limit = 536870912.0;  // 2^29
    if (!(v == v)) return 0;
    return core::RoundHalfEven(std::clamp(v, -limit, limit));
}

struct ViewGeometry {
    int W = 0, H = 0;                  // plot picture size in pixels
    std::int32_t S = 0, E = 0;         // ViewStart, ViewEnd
    double T = 1.0, B = -1.0;          // ViewTop, ViewBottom
    double N = 0.0;                    // E - S
    double L = 0.0;                    // T - B

    // A view that can be drawn: a picture of at least one pixel, a positive
    // index span and a non-zero level span. Anything else draws nothing.
    bool Drawable() const { return W >= 1 && H >= 1 && N > 0.0 && L != 0.0; }
};

ViewGeometry MakeGeometry(int plotWidth, int plotHeight, std::int32_t viewStart,
                          std::int32_t viewEnd, double viewTop, double viewBottom);
ViewGeometry GeometryOf(const core::AnalogWaveRecord& rec, int plotWidth, int plotHeight);

// ---- Index to column ----
// Marks and the selection band: nearest((i - S) / N * W).
int MarkColumn(const ViewGeometry& g, double index);
// Curve: nearest((X - S) * kx) with kx = W * (1 / N), computed once per plot.
inline double CurveXFactor(const ViewGeometry& g) { return g.W * (1.0 / g.N); }
inline double CurveYFactor(const ViewGeometry& g) { return (g.H - 1) * (1.0 / g.L); }
inline int CurveColumn(double x, std::int32_t s, double kx) { return Nearest((x - s) * kx); }
inline int CurveRow(double v, double t, double ky) { return Nearest((t - v) * ky); }
// Gestures: (i - S) * W / N with the product taken as a 32-bit integer first.
double GestureColumn(const ViewGeometry& g, std::int32_t index);

// ---- Column to index ----
// The real index under column x: S + x * N / W (column W gives E).
double ColumnToIndex(const ViewGeometry& g, double x);
// The index a gesture stores: nearest(S + x * N / W).
std::int32_t ColumnToStoredIndex(const ViewGeometry& g, double x);

// ---- Level to row and back ----
// Gesture markers: (T - v) / L * H in single precision, no integer conversion
// (level B falls on row H).
float MarkerRow(const ViewGeometry& g, double level);
// The level at row y: T - y / H * L (row H gives B), with T and L held in
// single precision as the mouse handlers hold them.
double RowToLevel(const ViewGeometry& g, double y);

// ---- Display values ----
inline double LevelToVolts(double level, double vpp) { return level * vpp / 2.0; }
double IndexToSeconds(double index, double period, std::int32_t maxDots);

// ---- Placement of the plot inside the frame ----
struct PlotRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool valid = false;  // both sizes positive
};
// The plot picture inside a frame of the given size, at the plot margins.
PlotRect PlotRectInFrame(int frameWidth, int frameHeight);
// Frame pixel of a plot pixel.
inline int FrameX(int plotX, int marginLeft) { return plotX + marginLeft; }
inline int FrameY(int plotY, int marginTop) { return plotY + marginTop; }

// ---- Common set-up of the plot's mouse handlers ----
struct MouseSetup {
    int W = 0, H = 0;
    int blitWidth = 0, blitHeight = 0;  // WaveBlitWidth, WaveBlitHeight: 2 W, 2 H
    double N = 0.0;
    std::int32_t S = 0;
    float T = 0.0f, L = 0.0f;           // single precision, as the handlers hold them
};
MouseSetup MakeMouseSetup(const ViewGeometry& g);
// The move handler's clamping of the pointer: x to 0..W, y to 0 at the top
// only (the bottom is not clamped).
struct PointerPos {
    float x = 0.0f, y = 0.0f;
};
PointerPos ClampMovePointer(float x, float y, int W);

}  // namespace quillon::analog_view
