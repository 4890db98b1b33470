/*
 * Draws a list of levels as a small plot by filling a grid request by hand and passing the same
 * picture on to the curve code. The grid goes first because it clears the picture. The second
 * entry point takes its switches from the active wave's record.
 */
#include "analog_view/MathPreview.h"

#include "analog_view/GridLayout.h"
#include "core/Globals.h"

#include <algorithm>

namespace quillon::analog_view {
using namespace core;

void DrawMathPreview(platform::Surface& picture, const double* levels, std::int32_t n,
                     bool showGrid, bool dotLink, CurveScratch& scratch) {
    if (n < 1 || !levels) return;
    GridRequest req;
    req.g = MakeGeometry(picture.width(), picture.height(), 0, n, 1.0, -1.0);
    req.labels = false;
    req.showGrid = showGrid;
    req.gridColour = GridColour;
    req.backColour = PlotBackColour;
    req.labelColour = AxisLabelColour;
    DrawGridAndLabels(req, picture, nullptr);
    // A line through one point has no length: a single point is shown as its dot.
    picture.setRop(platform::RasterOp::Copy);
    // Five levels get a grid over 0 to 5 but a curve over 0 to 4. For one level the maximum keeps
    // the span from being 0.
    const ViewGeometry g =
        MakeGeometry(picture.width(), picture.height(), 0, std::max(n - 1, 1), 1.0, -1.0);
    PlotLevelCurve(picture, levels, n, g, dotLink && n > 1, CurveColour, CurvePen, scratch);
}

void DrawMathPreviewForActiveWave(platform::Surface& picture, const double* levels,
                                  std::int32_t n) {
    if (AnalogWindowCount < 1) return;
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return;
    // Also changes the global current wave, not just this drawing.
    CurrentAnalogWave = slot;
    const AnalogWaveRecord& w = AnalogWaves[slot];
    // Shared by all calls, so they must not overlap.
    static CurveScratch scratch;
    DrawMathPreview(picture, levels, n, w.ShowGrid, w.DotLink, scratch);
}

}  // namespace quillon::analog_view
