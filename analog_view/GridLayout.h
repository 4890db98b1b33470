#pragma once
// Grid and axis labels of a wave plot: the background and grid lines of the
// plot picture and, on request, the point-number (or time) labels under it
// and the voltage labels to its right in the frame picture.
#include "analog_view/FixedList.h"
#include "analog_view/ViewGeometry.h"
#include "platform/Surface.h"

#include <cstdint>
#include <string>

namespace quillon::core {
struct AnalogWaveRecord;
}

namespace quillon::analog_view {

struct GridRequest {
    ViewGeometry g;              // W, H from the plot picture; S, E, T, B of the view
    PlotRect plot;               // the plot's position and outer size in the frame
    bool labels = false;         // draw the labels into the frame (after clearing it)
    bool showGrid = true;        // grid lines; otherwise only the edge lines
    bool showTime = false;       // index labels as times
    double period = 0.0;         // the document's Period, MaxDots and Vpp
    std::int32_t maxDots = 0;
    double vpp = 0.0;
    platform::Rgb gridColour = 0, backColour = 0, labelColour = 0;
};

// A request for a document: its view, time axis, period, length and amplitude.
GridRequest GridRequestFor(const core::AnalogWaveRecord& rec, int plotWidth, int plotHeight,
                           bool labels, bool showGrid);

struct GridLine {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const GridLine&) const = default;
};

struct GridLabel {
    int x = 0, y = 0;  // top-left corner in frame pixels
    std::string text;
};

enum class Spacing { Even, Stepped };

struct GridLayout {
    bool drawable = false;         // false: the view has no size or span, only backgrounds
    int divisions = 0;             // d
    std::int32_t step = 0;         // s, points per division
    Spacing spacing = Spacing::Even;
    FixedList<double, 11> indexX;  // xk of index lines k = 0..d (real columns)
    FixedList<double, 9> levelY;   // yk of level lines k = 0..8 (real rows)
    FixedList<GridLine, 24> lines; // every line of the plot, in drawing order
    FixedList<GridLabel, 24> labels;
};

// The grid decision: divisions, lines and labels of a request. In a plot
// too small for all of them, the labels of an axis that would meet are left
// out (every second, every fourth, ... stays, always the first and the last).
GridLayout ComputeGridLayout(const GridRequest& req);

// Paints a layout: clears the plot (and, with labels, the frame) to the back
// colour, draws the lines into the plot and the labels into the frame.
void PaintGrid(const GridLayout& layout, const GridRequest& req, platform::Surface& plot,
               platform::Surface* frame);

// Both at once, as the redraw and the dialog previews use them. A null frame
// or a request without labels leaves the frame untouched.
void DrawGridAndLabels(const GridRequest& req, platform::Surface& plot,
                       platform::Surface* frame);

// The label font of the frame pictures (about 6 pixels a character).
constexpr const char* LabelFontFamily = "DejaVu Sans Mono";
constexpr int LabelFontPixels = 10;

}  // namespace quillon::analog_view
