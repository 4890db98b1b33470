#pragma once
// What the redraw lays over the grid and around the plot: limit lines,
// segment marks, the selection band and the scroll thumbs. Each has a layout
// computed from the document (tested as data) and a painter.
#include "analog_view/FastRaster.h"
#include "analog_view/FixedList.h"
#include "analog_view/ViewGeometry.h"
#include "core/AnalogWave.h"
#include "platform/Surface.h"

#include <cstdint>
#include <vector>

namespace quillon::analog_view {

// ---- Limit lines ----
enum class LimitPenRole { Marker, Fixed, Line };

struct PenPath {
    LimitPenRole role = LimitPenRole::Line;
    FixedList<Vertex, 4> points;  // move to points[0], lines to the others
};

struct LimitLayout {
    FixedList<PenPath, 12> paths;  // in drawing order
};

struct LimitLineInputs {
    bool xOn = false, yOn = false, fixed = false;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // pixel columns and rows of the plot
    bool operator==(const LimitLineInputs&) const = default;
};
LimitLineInputs LimitInputsOf(const core::AnalogWaveRecord& rec);

// One vertical (at column x) or horizontal (at row y) limit line, appended to
// the layout; Ws and Hs are the plot picture's width and height.
void AddVerticalLimitLine(LimitLayout& out, bool fixed, float x, double Hs);
void AddHorizontalLimitLine(LimitLayout& out, bool fixed, float y, double Ws);
// The shown limit lines: the vertical pair, then the horizontal pair.
LimitLayout ComputeLimitLines(const LimitLineInputs& in, int W, int H);

struct LimitPens {
    platform::Pen marker, fixed, line;
};
LimitPens ScreenLimitPens();
LimitPens PrintLimitPens();
void PaintLimitLines(platform::Surface& s, const LimitLayout& layout, const LimitPens& pens);

// ---- Segment marks ----
// Columns of the marks of the segments that end inside S..E, in table order.
void ComputeSegmentMarks(const std::vector<core::SegmentRecord>& segments, std::int32_t segmentCount,
                         const ViewGeometry& g, std::vector<int>& columns);
// A mark: a triangle pointing down from the top edge, drawn with a pen three
// pixels wide in the colour.
void PaintSegmentMarks(platform::Surface& s, const std::vector<int>& columns,
                       platform::Rgb colour);

// ---- Selection band ----
struct BandLayout {
    int x1 = 0, x2 = 0;  // the band's end columns (also stored back as SelPixel1/2)
};
// Columns of the selection's ends; a column within one pixel of the stored
// one keeps the stored one.
BandLayout ComputeSelectionBand(std::int32_t selStart, std::int32_t selEnd,
                                std::int32_t selPixel1, std::int32_t selPixel2,
                                const ViewGeometry& g);
// A box over the plot's full height between the two columns (both included),
// combined with the picture by not-xor, so that painting it twice restores it.
void PaintSelectionBand(platform::Surface& s, const BandLayout& band, platform::Rgb colour);

// ---- Scroll thumbs ----
struct ThumbLayout {
    float hThumbX = 0, hThumbY = 0, vThumbX = 0, vThumbY = 0;
    bool hPlaced = false;  // false when the wave has no length: HThumbX stays as it was
    bool hDrawn = false, vDrawn = false;
    FixedList<Vertex, 6> hOutline, vOutline;
    Vertex hInner[2], vInner[2];
};
// Positions in frame pixels from the view and the plot size, outlines of the
// thumbs of the zoomed axes.
ThumbLayout ComputeScrollThumbs(const core::AnalogWaveRecord& rec, int W, int H);
// Stores the positions into the record.
void StoreThumbPositions(core::AnalogWaveRecord& rec, const ThumbLayout& t);
void PaintHorizontalThumb(platform::Surface& frame, const ThumbLayout& t,
                          const platform::Pen& pen);
void PaintVerticalThumb(platform::Surface& frame, const ThumbLayout& t,
                        const platform::Pen& pen);

}  // namespace quillon::analog_view
