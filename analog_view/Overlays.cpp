/*
 * Computes and paints the limit lines, segment marks, selection band and scroll thumbs of a wave
 * view. The compute functions turn record values and the view geometry into plain columns, paths
 * or outlines, and the painters put these on a surface without looking at the record. Limit paths
 * carry a role instead of a pen, so one layout serves both screen and print. Thumb positions reach
 * the record only through StoreThumbPositions.
 */
#include "analog_view/Overlays.h"

#include "core/Globals.h"

#include <algorithm>

namespace quillon::analog_view {
using namespace core;

// ---- Limit lines ----

LimitLineInputs LimitInputsOf(const AnalogWaveRecord& rec) {
    // A layout depends on these values and the plot size alone, so comparing two copies shows
    // whether the lines have changed.
    LimitLineInputs in;
    in.xOn = rec.XLimitOn;
    in.yOn = rec.YLimitOn;
    in.fixed = rec.LimitFixed;
    in.x1 = rec.LimitX1;
    in.x2 = rec.LimitX2;
    in.y1 = rec.LimitY1;
    in.y2 = rec.LimitY2;
    return in;
}

namespace {
// Takes at most four points, the capacity of a PenPath. A closed triangle uses all four, as it
// repeats its first corner.
PenPath Path(LimitPenRole role, std::initializer_list<Vertex> pts) {
    PenPath p;
    p.role = role;
    for (const Vertex& v : pts) p.points.push_back(v);
    return p;
}
}  // namespace

// A fixed line is one stroke over the height. Any other gets a triangle at each end with the line
// between them: at column 50 in 200 rows the top triangle spans columns 45 to 55 with its tip on
// row 5, the line runs from row 7 to 193, and the lower triangle stands on row 199.
void AddVerticalLimitLine(LimitLayout& out, bool fixed, float xf, double Hs) {
    const double x = xf;
    const int xi = Nearest(x);
    if (fixed) {
        out.paths.push_back(Path(LimitPenRole::Fixed, {{xi, 0}, {xi, Nearest(Hs - 1)}}));
        return;
    }
    const int left = Nearest(x - 5), right = Nearest(x + 5);
    const int base = Nearest(Hs - 1), apex = Nearest(Hs - 7);
    out.paths.push_back(
        Path(LimitPenRole::Marker, {{left, 0}, {right, 0}, {xi, 5}, {left, 0}}));
    out.paths.push_back(Path(LimitPenRole::Line, {{xi, 7}, {xi, apex}}));
    out.paths.push_back(
        Path(LimitPenRole::Marker, {{left, base}, {right, base}, {xi, apex}, {left, base}}));
}

// The same shapes turned on their side: in 300 columns the left tip is at column 5, the line runs
// from 7 to 293 and the right tip is at 295.
void AddHorizontalLimitLine(LimitLayout& out, bool fixed, float yf, double Ws) {
    const double y = yf;
    const int yi = Nearest(y);
    if (fixed) {
        out.paths.push_back(Path(LimitPenRole::Fixed, {{0, yi}, {Nearest(Ws - 1), yi}}));
        return;
    }
    const int upper = Nearest(y - 5), lower = Nearest(y + 5);
    const int base = Nearest(Ws - 1);
    out.paths.push_back(
        Path(LimitPenRole::Marker, {{0, upper}, {0, lower}, {5, yi}, {0, upper}}));
    out.paths.push_back(Path(LimitPenRole::Line, {{7, yi}, {Nearest(Ws - 7), yi}}));
    out.paths.push_back(Path(LimitPenRole::Marker,
                             {{base, upper}, {base, lower}, {Nearest(Ws - 5), yi}, {base, upper}}));
}

// Four movable lines of three paths each fill the twelve places of the layout exactly.
LimitLayout ComputeLimitLines(const LimitLineInputs& in, int W, int H) {
    LimitLayout out;
    if (in.xOn) {
        AddVerticalLimitLine(out, in.fixed, in.x1, H);
        AddVerticalLimitLine(out, in.fixed, in.x2, H);
    }
    if (in.yOn) {
        AddHorizontalLimitLine(out, in.fixed, in.y1, W);
        AddHorizontalLimitLine(out, in.fixed, in.y2, W);
    }
    return out;
}

LimitPens ScreenLimitPens() { return {LimitMarkerPen, LimitFixedPen, LimitLinePen}; }
LimitPens PrintLimitPens() { return {BlackPen, BlackPen, BlackPen}; }

void PaintLimitLines(platform::Surface& s, const LimitLayout& layout, const LimitPens& pens) {
    for (const PenPath& p : layout.paths) {
        const platform::Pen& pen = p.role == LimitPenRole::Marker  ? pens.marker
                                   : p.role == LimitPenRole::Fixed ? pens.fixed
                                                                   : pens.line;
        PaintPolyline(s, pen, p.points.data(), p.points.size());
    }
}

// ---- Segment marks ----

void ComputeSegmentMarks(const std::vector<SegmentRecord>& segments, std::int32_t segmentCount,
                         const ViewGeometry& g, std::vector<int>& columns) {
    columns.clear();
    if (!g.Drawable()) return;
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
    // number. The table size limits a count that is too large.
    const std::size_t n =
        std::min(segments.size(), static_cast<std::size_t>(std::max<std::int32_t>(segmentCount, 0)));
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t e = segments[k].EndIndex;
        // Relies on end indices that rise through the table, since the first one past the view
        // ends the search. For a view from 100 to 200, ends at 50, 120, 200 and 260 give marks for
        // 120 and 200.
        if (e < g.S) continue;
        if (e > g.E) break;
        columns.push_back(MarkColumn(g, e));
    }
}

void PaintSegmentMarks(platform::Surface& s, const std::vector<int>& columns,
                       platform::Rgb colour) {
    if (columns.empty()) return;
    // The pen and raster mode are put back at the end, but the current position is not.
    const platform::Pen saved = s.pen();
    const platform::RasterOp savedRop = s.rop();
    s.setRop(platform::RasterOp::Copy);
    s.setPen({colour, 3, platform::PenStyle::Solid});
    for (int x : columns) {
        // Three separate strokes: for column 50 the top edge from 47 to 53, then each side down to
        // the tip on row 4.
        s.moveTo(x - 3, 0);
        s.lineTo(x + 3, 0);
        s.moveTo(x - 3, 0);
        s.lineTo(x, 4);
        s.moveTo(x + 3, 0);
        s.lineTo(x, 4);
    }
    s.setPen(saved);
    s.setRop(savedRop);
}

// ---- Selection band ----

BandLayout ComputeSelectionBand(std::int32_t selStart, std::int32_t selEnd,
                                std::int32_t selPixel1, std::int32_t selPixel2,
                                const ViewGeometry& g) {
    BandLayout b;
    b.x1 = MarkColumn(g, selStart);
    b.x2 = MarkColumn(g, selEnd);
    // With 120 stored, a computed 119 or 121 gives 120 again, while 122 replaces it. Each end is
    // checked on its own.
    if (selPixel1 - 1 <= b.x1 && b.x1 <= selPixel1 + 1) b.x1 = selPixel1;
    if (selPixel2 - 1 <= b.x2 && b.x2 <= selPixel2 + 1) b.x2 = selPixel2;
    return b;
}

void PaintSelectionBand(platform::Surface& s, const BandLayout& band, platform::Rgb colour) {
    // Not-xor: each pixel becomes the inverse of (pixel xor colour).
    const int left = std::max(std::min(band.x1, band.x2), 0);
    // The ends may come in either order and lie outside the picture. In 200 columns, a band from
    // 250 to 300 gives left 250 and right 199, so nothing is painted.
    const int right = std::min(std::max(band.x1, band.x2), s.width() - 1);
    if (right < left) return;
    const std::uint32_t c = colour & 0xFFFFFFu;
    for (int y = 0; y < s.height(); ++y) {
        std::uint32_t* row = s.row(y);
        // Only the 24 colour bits are combined, and the top byte is forced to opaque. With colour
        // 0, pixel 0x102030 becomes 0xEFDFCF, and a second pass brings 0x102030 back.
        for (int x = left; x <= right; ++x) row[x] = 0xFF000000u | (~(row[x] ^ c) & 0xFFFFFFu);
    }
}

// ---- Scroll thumbs ----

ThumbLayout ComputeScrollThumbs(const AnalogWaveRecord& rec, int W, int H) {
    ThumbLayout t;
    // A view starting at point 250 of 1000 puts the thumb a quarter of W to the right of the
    // margin. Without a length there is no ratio, so the stored position is carried over and
    // hPlaced stays false.
    if (rec.MaxDots != 0) {
        t.hPlaced = true;
        t.hThumbX = static_cast<float>(PlotMarginLeft +
                                       static_cast<double>(rec.ViewStart) / rec.MaxDots * W);
    } else {
        t.hThumbX = rec.HThumbX;
    }
    t.hThumbY = 4.0f;
    t.vThumbX = 8.0f;
    // Level 1 at the top of the view puts the thumb at the margin, level 0 half of H below it.
    t.vThumbY = static_cast<float>((1.0 - rec.ViewTop) / 2.0 * H + PlotMarginTop);

    t.hDrawn = rec.XZoomed;
    if (t.hDrawn) {
        const int x = Nearest(t.hThumbX), y = Nearest(t.hThumbY);
        // A closed five-sided outline, 12 pixels wide, with its tip 20 rows below the thumb
        // position; the first corner is repeated to close it. The inner line runs from the tip up
        // towards the flat edge.
        for (Vertex v : {Vertex{x - 6, y}, Vertex{x + 6, y}, Vertex{x + 6, y + 13},
                         Vertex{x, y + 20}, Vertex{x - 6, y + 13}, Vertex{x - 6, y}})
            t.hOutline.push_back(v);
        t.hInner[0] = {x, y + 20};
        t.hInner[1] = {x, y + 6};
    }
    t.vDrawn = rec.YZoomed;
    if (t.vDrawn) {
        const int x = Nearest(t.vThumbX), y = Nearest(t.vThumbY);
        // The same shape turned to point right, centred on row y.
        for (Vertex v : {Vertex{x, y - 6}, Vertex{x, y + 6}, Vertex{x + 13, y + 6},
                         Vertex{x + 20, y}, Vertex{x + 13, y - 6}, Vertex{x, y - 6}})
            t.vOutline.push_back(v);
        t.vInner[0] = {x + 20, y};
        t.vInner[1] = {x + 6, y};
    }
    return t;
}

void StoreThumbPositions(AnalogWaveRecord& rec, const ThumbLayout& t) {
    // Skipped for a wave without length, so the record keeps its last horizontal position.
    if (t.hPlaced) rec.HThumbX = t.hThumbX;
    rec.HThumbY = t.hThumbY;
    rec.VThumbX = t.vThumbX;
    rec.VThumbY = t.vThumbY;
}

void PaintHorizontalThumb(platform::Surface& frame, const ThumbLayout& t,
                          const platform::Pen& pen) {
    // The outline and inner points are filled in only for a zoomed axis; without this check the
    // inner line would be painted from default points.
    if (!t.hDrawn) return;
    PaintPolyline(frame, pen, t.hOutline.data(), t.hOutline.size());
    PaintPolyline(frame, pen, t.hInner, 2);
}

void PaintVerticalThumb(platform::Surface& frame, const ThumbLayout& t,
                        const platform::Pen& pen) {
    if (!t.vDrawn) return;
    PaintPolyline(frame, pen, t.vOutline.data(), t.vOutline.size());
    PaintPolyline(frame, pen, t.vInner, 2);
}

}  // namespace quillon::analog_view
