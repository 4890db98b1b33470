#pragma once
// The curve of an analog wave: in line mode a polyline that keeps the min/max
// envelope of the visible points (chunks of about half a pixel column, each
// drawn to its extremes in index order), in dot mode one pixel per run of
// points that land on the same pixel. Decimation goes through Corvex.
#include "analog_view/FastRaster.h"
#include "analog_view/ViewGeometry.h"
#include "corvex/CorvexBinding.h"
#include "platform/Surface.h"

#include <cstdint>
#include <vector>

namespace quillon::analog_view {

// Working storage of one view's curve, kept between redraws so that a redraw
// allocates nothing once it has seen its largest view.
struct CurveScratch {
    std::vector<Vertex> vertices;
    ColumnSpans spans;               // column runs of the envelope's painting
    std::vector<corvex::PixelPoint> pixels;  // grows to the largest visible point count
    std::int32_t pixelCount = 0;     // entries of `pixels` filled by the last dot mapping
};

// The visible defined points: first = S (0 when negative), last = E when the
// wave has more than E points, else its last point. Empty when last < first.
struct VisibleRange {
    std::int64_t first = 0, last = -1;
    bool empty() const { return last < first; }
};
VisibleRange VisiblePoints(const ViewGeometry& g, std::int32_t count);

// Points per chunk: nearest(N / (2 W)), at least 1.
std::int64_t EnvelopeStep(const ViewGeometry& g);

// Line mode: the vertices of the polyline (vertex 0 is where the pen starts),
// consecutive repeats dropped since a zero-length line draws nothing. Leaves
// the list empty when there is nothing to draw.
void ComputeEnvelope(const core::WavePoint* points, std::int32_t count, const ViewGeometry& g,
                     std::vector<Vertex>& vertices);

// Dot mode: the pixels of the visible points through Corvex, in
// scratch.pixels[0 .. scratch.pixelCount - 1]. The buffer is sized to the
// visible points, so no view can overrun it.
void ComputeDots(const core::WavePoint* points, std::int32_t count, const ViewGeometry& g,
                 CurveScratch& scratch);

// Plots the curve straight into `target` (whose size gives W and H): the
// envelope with `pen` when dotLink, else the dots in `colour`.
void PlotCurve(platform::Surface& target, const core::WavePoint* points, std::int32_t count,
               const ViewGeometry& g, bool dotLink, platform::Rgb colour,
               const platform::Pen& pen, CurveScratch& scratch);

// The curve of levels alone, point i at X = i (the wave math previews):
// the same vertices and pixels as the points {i, levels[i]} give above. The
// extremes of each chunk are found here, in one vectorised scan, and the dots
// are painted as they are mapped; without the numeric library the curve is
// what the library's wrappers leave (extremes at each chunk's start, no dots).
void ComputeLevelEnvelope(const double* levels, std::int32_t count, const ViewGeometry& g,
                          std::vector<Vertex>& vertices);
void PlotLevelCurve(platform::Surface& target, const double* levels, std::int32_t count,
                    const ViewGeometry& g, bool dotLink, platform::Rgb colour,
                    const platform::Pen& pen, CurveScratch& scratch);

// The curve of a picture drawn through its buffer: the picture is copied into
// the buffer, the curve plotted there and the buffer copied back, so that the
// buffer keeps the finished plot. Without a buffer the curve goes straight on
// the picture. The view is S..E, T..B over the picture's size.
void DrawCurve(platform::Surface& picture, platform::Surface* buffer, platform::Rgb colour,
               const platform::Pen& pen, std::int32_t viewStart, std::int32_t viewEnd,
               double top, double bottom, const core::WavePoint* points, std::int32_t count,
               bool dotLink, CurveScratch& scratch);

}  // namespace quillon::analog_view
