#include "analog_view/CurvePlot.h"

#include <algorithm>

namespace analog_view {

VisibleRange VisiblePoints(const ViewGeometry& g, std::int32_t count) {
    VisibleRange r;
    if (count < 1) return r;
    r.first = g.S < 0 ? 0 : g.S;
    r.last = count > g.E ? g.E : count - 1;
    return r;
}

std::int64_t EnvelopeStep(const ViewGeometry& g) {
    if (g.W < 1) return 1;
    return std::max<std::int64_t>(1, Nearest(g.N / (2.0 * g.W)));
}

namespace {
// A position the library reported, kept inside its chunk.
std::int64_t ChunkOffset(double position, double span) {
    if (!(position >= 0.0)) return 0;
    return static_cast<std::int64_t>(std::min(position, span));
}
}  // namespace

void ComputeEnvelope(const WavePoint* points, std::int32_t count, const ViewGeometry& g,
                     std::vector<Vertex>& out) {
    out.clear();
    if (!g.Drawable() || points == nullptr) return;
    const VisibleRange r = VisiblePoints(g, count);
    if (r.empty()) return;

    const std::int64_t step = EnvelopeStep(g);
    const double kx = CurveXFactor(g);
    const double ky = CurveYFactor(g);
    const std::int32_t S = g.S;
    const double T = g.T;

    auto add = [&out](int x, int y) {
        if (out.empty() || out.back().x != x || out.back().y != y) out.push_back({x, y});
    };
    auto toPoint = [&](std::int64_t i) {
        add(CurveColumn(points[i].X, S, kx), CurveRow(points[i].Y, T, ky));
    };
    auto toExtreme = [&](std::int64_t j) {
        add(CurveColumn(static_cast<double>(j), S, kx), CurveRow(points[j].Y, T, ky));
    };

    // The pen starts on the first visible point.
    {
        const WavePoint& p = points[r.first];
        add(Nearest((p.X - S) / g.N * g.W), Nearest((T - p.Y) / g.L * (g.H - 1)));
    }
    const std::int64_t lastDefined = static_cast<std::int64_t>(count) - 1;
    for (std::int64_t i = r.first; i <= r.last; i += step) {
        toPoint(i);
        if (i + 1 <= lastDefined) {
            const std::int64_t c = std::min(i + step - 1, lastDefined);
            double maxPos = 0.0, minPos = 0.0;  // stay 0 when the library is missing
            CorvexMaxMin(points + i, static_cast<std::int32_t>(c - i + 1), maxPos, minPos);
            const double span = static_cast<double>(c - i);
            const std::int64_t jmax = i + ChunkOffset(maxPos, span);
            const std::int64_t jmin = i + ChunkOffset(minPos, span);
            if (jmin >= jmax) {
                toExtreme(jmax);
                toExtreme(jmin);
            } else {
                toExtreme(jmin);
                toExtreme(jmax);
            }
        }
    }
    if (r.last > 0) toPoint(r.last);
}

void ComputeDots(const WavePoint* points, std::int32_t count, const ViewGeometry& g,
                 CurveScratch& scratch) {
    scratch.pixelCount = 0;
    if (!g.Drawable() || points == nullptr) return;
    if (g.W > 32767 || g.H > 32767) return;  // the library takes 16-bit sizes
    const VisibleRange r = VisiblePoints(g, count);
    if (r.empty()) return;
    // Every visible point may land on a pixel of its own.
    const std::size_t needed = static_cast<std::size_t>(r.last - r.first + 1);
    if (scratch.pixels.size() < needed) scratch.pixels.resize(needed);
    std::int32_t n = 0;
    if (!CorvexDot(points, scratch.pixels.data(), static_cast<std::int32_t>(r.first),
                   static_cast<std::int32_t>(r.last), g.S, g.E, g.T, g.B, n,
                   static_cast<std::int16_t>(g.W), static_cast<std::int16_t>(g.H)))
        return;
    scratch.pixelCount = std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(needed));
}

namespace {

void PaintDots(platform::Surface& s, const PixelPoint* px, std::int32_t n, platform::Rgb colour) {
    const int w = s.width(), h = s.height();
    if (s.rop() != platform::RasterOp::Copy) {
        for (std::int32_t i = 0; i < n; ++i) s.setPixel(px[i].X, px[i].Y, colour);
        return;
    }
    const std::uint32_t c = 0xFF000000u | (colour & 0xFFFFFFu);
    std::uint32_t* const base = s.row(0);
    const std::ptrdiff_t stride = s.image().bytesPerLine() / 4;
    for (std::int32_t i = 0; i < n; ++i) {
        const int x = px[i].X, y = px[i].Y;
        if (static_cast<unsigned>(x) < static_cast<unsigned>(w) &&
            static_cast<unsigned>(y) < static_cast<unsigned>(h))
            base[y * stride + x] = c;
    }
}

}  // namespace

void PlotCurve(platform::Surface& target, const WavePoint* points, std::int32_t count,
               const ViewGeometry& g, bool dotLink, platform::Rgb colour,
               const platform::Pen& pen, CurveScratch& scratch) {
    if (dotLink) {
        ComputeEnvelope(points, count, g, scratch.vertices);
        const bool merged = pen.width <= 1 && pen.style == platform::PenStyle::Solid &&
                            target.rop() == platform::RasterOp::Copy;
        if (merged)
            PaintPolylineMerged(target, pen.colour, scratch.vertices.data(),
                                scratch.vertices.size(), scratch.spans);
        else
            PaintPolyline(target, pen, scratch.vertices.data(), scratch.vertices.size());
    } else {
        ComputeDots(points, count, g, scratch);
        PaintDots(target, scratch.pixels.data(), scratch.pixelCount, colour);
    }
}

void DrawCurve(platform::Surface& picture, platform::Surface* buffer, platform::Rgb colour,
               const platform::Pen& pen, std::int32_t viewStart, std::int32_t viewEnd,
               double top, double bottom, const WavePoint* points, std::int32_t count,
               bool dotLink, CurveScratch& scratch) {
    picture.setRop(platform::RasterOp::Copy);
    const ViewGeometry g =
        MakeGeometry(picture.width(), picture.height(), viewStart, viewEnd, top, bottom);
    if (count < 1) return;
    if (buffer == nullptr) {
        PlotCurve(picture, points, count, g, dotLink, colour, pen, scratch);
        return;
    }
    const int w = picture.width(), h = picture.height();
    buffer->copyFrom(picture, 0, 0, w, h, 0, 0);
    buffer->setRop(platform::RasterOp::Copy);
    PlotCurve(*buffer, points, count, g, dotLink, colour, pen, scratch);
    picture.copyFrom(*buffer, 0, 0, w, h, 0, 0);
}

}  // namespace analog_view
