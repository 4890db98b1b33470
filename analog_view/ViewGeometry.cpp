/*
 * Converts between plot pixels and the index and level ranges of a view, and finds the plot's
 * place inside its frame. MakeGeometry fills one ViewGeometry, and the conversions divide by its
 * W, H, N and L, so these must be non-zero for a meaningful result. No state is kept: results
 * depend on the arguments alone.
 */
#include "analog_view/ViewGeometry.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"

namespace quillon::analog_view {
using namespace core;

ViewGeometry MakeGeometry(int plotWidth, int plotHeight, std::int32_t viewStart,
                          std::int32_t viewEnd, double viewTop, double viewBottom) {
    ViewGeometry g;
    g.W = plotWidth;
    g.H = plotHeight;
    g.S = viewStart;
    g.E = viewEnd;
    g.T = viewTop;
    g.B = viewBottom;
    // Widened before subtracting, so that a span beyond 32 bits cannot overflow.
    g.N = static_cast<double>(viewEnd) - static_cast<double>(viewStart);
    g.L = viewTop - viewBottom;
    return g;
}

ViewGeometry GeometryOf(const AnalogWaveRecord& rec, int plotWidth, int plotHeight) {
    return MakeGeometry(plotWidth, plotHeight, rec.ViewStart, rec.ViewEnd, rec.ViewTop,
                        rec.ViewBottom);
}

int MarkColumn(const ViewGeometry& g, double index) {
    // With S = 0, N = 1000 and W = 500, index 250 gives 0.25 * 500 = column 125.
    return Nearest((index - g.S) / g.N * g.W);
}

double GestureColumn(const ViewGeometry& g, std::int32_t index) {
    // The product is a whole number before the division; it is taken in 64
    // bits, since a wide plot of a long wave passes 2^31 (a 32-bit product
    // would wrap and put the gesture far outside the plot).
    const std::int64_t product =
        (static_cast<std::int64_t>(index) - g.S) * static_cast<std::int64_t>(g.W);
    return static_cast<double>(product) / g.N;
}

double ColumnToIndex(const ViewGeometry& g, double x) { return g.S + x * g.N / g.W; }

std::int32_t ColumnToStoredIndex(const ViewGeometry& g, double x) {
    return Nearest(ColumnToIndex(g, x));
}

float MarkerRow(const ViewGeometry& g, double level) {
    return static_cast<float>((g.T - level) / g.L * g.H);
}

double RowToLevel(const ViewGeometry& g, double y) {
    float t = static_cast<float>(g.T);
    float l = static_cast<float>(g.L);
    // With T = 1, L = 2 and H = 200, row 50 gives 1 - 0.25 * 2 = 0.5.
    return t - y / g.H * l;
}

double IndexToSeconds(double index, double period, std::int32_t maxDots) {
    // A wave without points has no time scale; returning 0 avoids the division.
    if (maxDots == 0) return 0.0;
    return index * period / maxDots;
}

PlotRect PlotRectInFrame(int frameWidth, int frameHeight) {
    PlotRect r;
    r.left = PlotMarginLeft;
    r.top = PlotMarginTop;
    r.width = frameWidth - PlotMarginLeft - PlotMarginRight;
    r.height = frameHeight - PlotMarginTop - PlotMarginBottom;
    // A frame smaller than its margins gives sizes of zero or less, so check this before using
    // them.
    r.valid = r.width > 0 && r.height > 0;
    return r;
}

MouseSetup MakeMouseSetup(const ViewGeometry& g) {
    MouseSetup m;
    m.W = g.W;
    m.H = g.H;
    m.blitWidth = 2 * g.W;
    m.blitHeight = 2 * g.H;
    m.N = g.N;
    m.S = g.S;
    m.T = static_cast<float>(g.T);
    m.L = static_cast<float>(g.L);
    return m;
}

PointerPos ClampMovePointer(float x, float y, int W) {
    PointerPos p{x, y};
    if (p.x <= 0.0f) p.x = 0.0f;
    // Column W itself stays reachable, because ColumnToIndex maps it to E.
    if (p.x >= static_cast<float>(W)) p.x = static_cast<float>(W);
    if (p.y <= 0.0f) p.y = 0.0f;
    return p;
}

}  // namespace quillon::analog_view
