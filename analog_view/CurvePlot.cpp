#include "analog_view/CurvePlot.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillon::analog_view {
using namespace core;
using namespace corvex;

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

namespace {
// The envelope of the visible points, shared by the two ways a wave is held:
// the pen starts on the first visible point; then for each chunk of `step`
// points its first point and its two extremes, in the order they come (the
// maximum first when both fall on one point), and the last visible point.
// `xOf(i)` is point i's position, `yOf(i)` its level; `extremes(i, n, maxAt,
// minAt)` gives the offsets of the first maximum and minimum of points
// i .. i+n-1 (both 0 when it cannot tell).
template <class XOf, class YOf, class Extremes>
void Envelope(std::int32_t count, const ViewGeometry& g, std::vector<Vertex>& out, XOf xOf, YOf yOf,
              Extremes extremes) {
    out.clear();
    if (!g.Drawable()) return;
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
    auto toPoint = [&](std::int64_t i) { add(CurveColumn(xOf(i), S, kx), CurveRow(yOf(i), T, ky)); };
    auto toExtreme = [&](std::int64_t j) {
        add(CurveColumn(static_cast<double>(j), S, kx), CurveRow(yOf(j), T, ky));
    };

    add(Nearest((xOf(r.first) - S) / g.N * g.W), Nearest((T - yOf(r.first)) / g.L * (g.H - 1)));
    const std::int64_t lastDefined = static_cast<std::int64_t>(count) - 1;
    for (std::int64_t i = r.first; i <= r.last; i += step) {
        toPoint(i);
        if (i + 1 <= lastDefined) {
            const std::int64_t c = std::min(i + step - 1, lastDefined);
            std::int64_t maxAt = 0, minAt = 0;
            extremes(i, c - i + 1, maxAt, minAt);
            const std::int64_t jmax = i + maxAt;
            const std::int64_t jmin = i + minAt;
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
}  // namespace

void ComputeEnvelope(const WavePoint* points, std::int32_t count, const ViewGeometry& g,
                     std::vector<Vertex>& out) {
    if (points == nullptr) {
        out.clear();
        return;
    }
    Envelope(
        count, g, out, [points](std::int64_t i) { return points[i].X; },
        [points](std::int64_t i) { return points[i].Y; },
        [points](std::int64_t i, std::int64_t n, std::int64_t& maxAt, std::int64_t& minAt) {
            double maxPos = 0.0, minPos = 0.0;  // stay 0 when the library is missing
            CorvexMaxMin(points + i, static_cast<std::int32_t>(n), maxPos, minPos);
            const double span = static_cast<double>(n - 1);
            maxAt = ChunkOffset(maxPos, span);
            minAt = ChunkOffset(minPos, span);
        });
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

// The envelope in scratch.vertices drawn with the pen: a thin solid copy
// pen merges the polyline's spans, anything else draws it line by line.
void PaintEnvelope(platform::Surface& target, const platform::Pen& pen, CurveScratch& scratch) {
    const bool merged = pen.width <= 1 && pen.style == platform::PenStyle::Solid &&
                        target.rop() == platform::RasterOp::Copy;
    if (merged)
        PaintPolylineMerged(target, pen.colour, scratch.vertices.data(), scratch.vertices.size(),
                            scratch.spans);
    else
        PaintPolyline(target, pen, scratch.vertices.data(), scratch.vertices.size());
}

}  // namespace

void PlotCurve(platform::Surface& target, const WavePoint* points, std::int32_t count,
               const ViewGeometry& g, bool dotLink, platform::Rgb colour,
               const platform::Pen& pen, CurveScratch& scratch) {
    if (dotLink) {
        ComputeEnvelope(points, count, g, scratch.vertices);
        PaintEnvelope(target, pen, scratch);
    } else {
        ComputeDots(points, count, g, scratch);
        PaintDots(target, scratch.pixels.data(), scratch.pixelCount, colour);
    }
}

namespace {

// Positions of the first largest and first smallest level of v[0 .. n-1],
// as MaxMin reports them: a first value without a level gives 0 and 0, later
// values without one are passed over.
void LevelExtremes(const double* v, std::int64_t n, std::int64_t& maxAt, std::int64_t& minAt) {
    maxAt = minAt = 0;
    const double y0 = v[0];
    if (y0 != y0) return;
    double mx = y0, mn = y0;
    std::int64_t i = 1;
#if defined(__SSE2__)
    if (n >= 5) {
        // maxpd/minpd return their second operand when the first is NaN.
        __m128d mx0 = _mm_set1_pd(y0), mx1 = mx0, mn0 = mx0, mn1 = mx0;
        for (; i + 4 <= n; i += 4) {
            const __m128d a = _mm_loadu_pd(v + i), b = _mm_loadu_pd(v + i + 2);
            mx0 = _mm_max_pd(a, mx0);
            mx1 = _mm_max_pd(b, mx1);
            mn0 = _mm_min_pd(a, mn0);
            mn1 = _mm_min_pd(b, mn1);
        }
        alignas(16) double lanes[8];
        _mm_store_pd(lanes, mx0);
        _mm_store_pd(lanes + 2, mx1);
        _mm_store_pd(lanes + 4, mn0);
        _mm_store_pd(lanes + 6, mn1);
        for (int k = 0; k < 4; ++k) {
            if (lanes[k] > mx) mx = lanes[k];
            if (lanes[4 + k] < mn) mn = lanes[4 + k];
        }
    }
#endif
    for (; i < n; ++i) {
        const double y = v[i];
        if (y > mx) mx = y;
        if (y < mn) mn = y;
    }
    // Both values occur; the first place of each (equal zeros of either sign
    // count as the same level, as the comparisons of MaxMin see them).
    std::int64_t j = 0;
    bool haveMax = false, haveMin = false;
    while (!(haveMax && haveMin)) {
        const double y = v[j];
        if (!haveMax && y == mx) {
            maxAt = j;
            haveMax = true;
        }
        if (!haveMin && y == mn) {
            minAt = j;
            haveMin = true;
        }
        ++j;
    }
}

// Whether the library's routines are there (its wrappers write nothing without it).
bool LibraryMaxMin() {
    const WavePoint probe{0.0, 0.0};
    double a = 0.0, b = 0.0;
    return CorvexMaxMin(&probe, 1, a, b);
}

bool LibraryDot() {
    const WavePoint probe{0.0, 0.0};
    PixelPoint pixel;
    std::int32_t n = 0;
    return CorvexDot(&probe, &pixel, 0, 0, 0, 1, 1.0, -1.0, n, 1, 1);
}

}  // namespace

void ComputeLevelEnvelope(const double* levels, std::int32_t count, const ViewGeometry& g,
                          std::vector<Vertex>& out) {
    if (levels == nullptr) {
        out.clear();
        return;
    }
    const bool library = LibraryMaxMin();
    Envelope(
        count, g, out, [](std::int64_t i) { return static_cast<double>(i); },
        [levels](std::int64_t i) { return levels[i]; },
        [levels, library](std::int64_t i, std::int64_t n, std::int64_t& maxAt, std::int64_t& minAt) {
            if (library) LevelExtremes(levels + i, n, maxAt, minAt);
        });
}

void PlotLevelCurve(platform::Surface& target, const double* levels, std::int32_t count,
                    const ViewGeometry& g, bool dotLink, platform::Rgb colour,
                    const platform::Pen& pen, CurveScratch& scratch) {
    if (dotLink) {
        ComputeLevelEnvelope(levels, count, g, scratch.vertices);
        PaintEnvelope(target, pen, scratch);
        return;
    }
    // The dots as the library maps them (CorvexDot over the visible points),
    // each painted when it differs from the one before.
    if (!g.Drawable() || levels == nullptr || g.W > 32767 || g.H > 32767) return;
    const VisibleRange r = VisiblePoints(g, count);
    const std::int64_t span = std::int64_t{g.E} - g.S;
    if (r.empty() || span == 0 || !std::isfinite(g.T) || !std::isfinite(g.B) || g.T == g.B ||
        !LibraryDot())
        return;
    const double sx = g.W * (1 / static_cast<double>(span));
    const double sy = (g.H - 1) * (1 / (g.T - g.B));
    const double origin = static_cast<double>(r.first);
    const bool copy = target.rop() == platform::RasterOp::Copy;
    const int w = target.width(), h = target.height();
    const std::uint32_t c = 0xFF000000u | (colour & 0xFFFFFFu);
    std::uint32_t* const base = target.row(0);
    const std::ptrdiff_t stride = target.image().bytesPerLine() / 4;
    bool running = false;
    std::int32_t lastX = 0, lastY = 0;
    for (std::int64_t j = r.first; j <= r.last; ++j) {
        const double x = (static_cast<double>(j) - origin) * sx;
        const double y = (g.T - levels[j]) * sy;
        if (x != x || y != y) {
            running = false;
            continue;
        }
        const auto px = static_cast<std::int32_t>(std::min(std::max(x, -2147483648.0), 2147483647.0));
        const auto py = static_cast<std::int32_t>(std::min(std::max(y, -2147483648.0), 2147483647.0));
        if (!running || px != lastX || py != lastY) {
            if (!copy)
                target.setPixel(px, py, colour);
            else if (static_cast<unsigned>(px) < static_cast<unsigned>(w) &&
                     static_cast<unsigned>(py) < static_cast<unsigned>(h))
                base[py * stride + px] = c;
        }
        lastX = px;
        lastY = py;
        running = true;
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

}  // namespace quillon::analog_view
