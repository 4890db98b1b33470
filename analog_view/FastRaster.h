#pragma once
// Fast raster paths for the wave views: solid one-pixel lines in copy mode,
// clipped to the surface before they are walked, that set exactly the pixels
// Surface::lineTo sets (the end pixel is left undrawn). Long lines that run
// far outside the picture cost only their visible part.
#include "platform/Surface.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillon::analog_view {

struct Vertex {
    int x = 0, y = 0;
    bool operator==(const Vertex&) const = default;
};

// A solid one-pixel line from (x0, y0) to (x1, y1) in copy mode, end pixel
// not drawn. Coordinates may lie anywhere within +-2^29.
void FastLine(platform::Surface& s, int x0, int y0, int x1, int y1, platform::Rgb colour);

// A polyline through count vertices with the given pen: the pen moves to
// vertex 0 and draws a line to each following vertex. Solid one-pixel pens in
// copy mode take the fast path, any other pen goes through the surface's own
// line drawing. The surface's current position ends on the last vertex.
void PaintPolyline(platform::Surface& s, const platform::Pen& pen, const Vertex* vertices,
                   std::size_t count);

// Pending vertical runs per column, for painting a polyline as the union of
// its lines' pixels: overlapping runs of one column are merged before they are
// painted, so a column that many lines cross is written about once.
class ColumnSpans {
public:
    // Prepares for a picture `width` columns wide (storage kept between uses).
    void Reset(int width);
    // Adds rows lo..hi of column x (outside columns are ignored).
    void Add(platform::Surface& s, std::uint32_t pixel, int x, std::int64_t lo, std::int64_t hi) {
        if (x < 0 || x >= width_) return;
        Span& sp = spans_[static_cast<std::size_t>(x)];
        if (!sp.used) {
            sp = {lo, hi, true};
        } else if (lo <= sp.hi + 1 && hi >= sp.lo - 1) {
            if (lo < sp.lo) sp.lo = lo;
            if (hi > sp.hi) sp.hi = hi;
        } else {
            Paint(s, pixel, x, sp);
            sp = {lo, hi, true};
        }
    }
    // Paints every pending run.
    void Flush(platform::Surface& s, std::uint32_t pixel);

private:
    struct Span {
        std::int64_t lo = 0, hi = -1;
        bool used = false;
    };
    static void Paint(platform::Surface& s, std::uint32_t pixel, int x, const Span& sp);
    std::vector<Span> spans_;
    int width_ = 0;
};

// The same pixels as PaintPolyline with a solid one-pixel pen in copy mode,
// written through the column runs: for polylines that go up and down the same
// columns many times, such as a decimated envelope.
void PaintPolylineMerged(platform::Surface& s, platform::Rgb colour, const Vertex* vertices,
                         std::size_t count, ColumnSpans& spans);

}  // namespace quillon::analog_view
