#include "analog_view/FastRaster.h"

#include <algorithm>
#include <cstdlib>

namespace quillon::analog_view {

// The surface's line walk steps the major axis once per pixel; the minor
// coordinate of pixel k (k = 0 .. major - 1) is
//     floor((2 * minor * k + major) / (2 * major))
// steps away from the start. Walking only the k that land inside the picture
// therefore gives the same pixels as the full walk.
void FastLine(platform::Surface& s, int x0, int y0, int x1, int y1, platform::Rgb colour) {
    const std::int64_t a = std::llabs(static_cast<std::int64_t>(x1) - x0);
    const std::int64_t b = std::llabs(static_cast<std::int64_t>(y1) - y0);
    if (a == 0 && b == 0) return;
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    const int w = s.width(), h = s.height();
    const std::uint32_t c = 0xFF000000u | (colour & 0xFFFFFFu);
    std::uint32_t* const base = s.row(0);
    const std::ptrdiff_t stride = s.image().bytesPerLine() / 4;

    // The k range in which the coordinate start + dir * k lies in 0..size-1,
    // intersected with 0..count-1. Empty when lo > hi.
    auto range = [](std::int64_t start, int dir, int size, std::int64_t count, std::int64_t& lo,
                    std::int64_t& hi) {
        if (dir > 0) {
            lo = -start;
            hi = size - 1 - start;
        } else {
            lo = start - (size - 1);
            hi = start;
        }
        lo = std::max<std::int64_t>(lo, 0);
        hi = std::min<std::int64_t>(hi, count - 1);
    };

    if (a >= b) {
        // x-major: x steps every pixel.
        std::int64_t lo, hi;
        range(x0, sx, w, a, lo, hi);
        if (lo > hi) return;
        const std::int64_t den = 2 * a;
        std::int64_t num = 2 * b * lo + a;
        std::int64_t q = num / den, rem = num % den;
        const std::int64_t inc = 2 * b;
        for (std::int64_t k = lo; k <= hi; ++k) {
            const std::int64_t y = y0 + sy * q;
            if (y >= 0 && y < h) base[y * stride + (x0 + sx * k)] = c;
            rem += inc;
            while (rem >= den) {
                rem -= den;
                ++q;
            }
        }
    } else {
        // y-major: y steps every pixel.
        std::int64_t lo, hi;
        range(y0, sy, h, b, lo, hi);
        if (lo > hi) return;
        if (a == 0) {
            if (x0 < 0 || x0 >= w) return;
            std::uint32_t* p = base + (y0 + sy * lo) * stride + x0;
            const std::ptrdiff_t step = sy * stride;
            for (std::int64_t k = lo; k <= hi; ++k, p += step) *p = c;
            return;
        }
        const std::int64_t den = 2 * b;
        std::int64_t num = 2 * a * lo + b;
        std::int64_t q = num / den, rem = num % den;
        const std::int64_t inc = 2 * a;
        for (std::int64_t k = lo; k <= hi; ++k) {
            const std::int64_t x = x0 + sx * q;
            if (x >= 0 && x < w) base[(y0 + sy * k) * stride + x] = c;
            rem += inc;
            if (rem >= den) {
                rem -= den;
                ++q;
            }
        }
    }
}

void PaintPolyline(platform::Surface& s, const platform::Pen& pen, const Vertex* v,
                   std::size_t count) {
    if (count == 0) return;
    const bool fast = pen.width <= 1 && pen.style == platform::PenStyle::Solid &&
                      s.rop() == platform::RasterOp::Copy;
    if (fast) {
        for (std::size_t i = 1; i < count; ++i)
            FastLine(s, v[i - 1].x, v[i - 1].y, v[i].x, v[i].y, pen.colour);
        s.moveTo(v[count - 1].x, v[count - 1].y);
        return;
    }
    platform::Pen saved = s.pen();
    s.setPen(pen);
    s.moveTo(v[0].x, v[0].y);
    for (std::size_t i = 1; i < count; ++i) s.lineTo(v[i].x, v[i].y);
    s.setPen(saved);
}

void ColumnSpans::Reset(int width) {
    width_ = std::max(width, 0);
    if (spans_.size() < static_cast<std::size_t>(width_)) spans_.resize(width_);
    for (int x = 0; x < width_; ++x) spans_[x].used = false;
}

void ColumnSpans::Paint(platform::Surface& s, std::uint32_t pixel, int x, const Span& sp) {
    const std::int64_t lo = std::max<std::int64_t>(sp.lo, 0);
    const std::int64_t hi = std::min<std::int64_t>(sp.hi, s.height() - 1);
    if (lo > hi) return;
    const std::ptrdiff_t stride = s.image().bytesPerLine() / 4;
    std::uint32_t* p = s.row(0) + lo * stride + x;
    for (std::int64_t y = lo; y <= hi; ++y, p += stride) *p = pixel;
}

void ColumnSpans::Flush(platform::Surface& s, std::uint32_t pixel) {
    for (int x = 0; x < width_; ++x) {
        Span& sp = spans_[x];
        if (sp.used) Paint(s, pixel, x, sp);
        sp.used = false;
    }
}

namespace {

// The pixels of one line (end excluded) as runs of rows per column, with the
// walk of FastLine: the minor coordinate of pixel k is
// floor((2 * minor * k + major) / (2 * major)) steps from the start.
void AddLine(ColumnSpans& spans, platform::Surface& s, std::uint32_t pixel, int x0, int y0,
             int x1, int y1) {
    const std::int64_t a = std::llabs(static_cast<std::int64_t>(x1) - x0);
    const std::int64_t b = std::llabs(static_cast<std::int64_t>(y1) - y0);
    if (a == 0 && b == 0) return;
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    const int w = s.width();
    auto rows = [&](int x, std::int64_t k0, std::int64_t k1) {  // pixels k0..k1 in column x
        const std::int64_t ya = y0 + sy * k0, yb = y0 + sy * k1;
        spans.Add(s, pixel, x, std::min(ya, yb), std::max(ya, yb));
    };
    if (a == 0) {
        rows(x0, 0, b - 1);
        return;
    }
    if (a >= b) {
        // One pixel per column; only the columns inside the picture.
        std::int64_t lo = sx > 0 ? -static_cast<std::int64_t>(x0) : x0 - (w - 1);
        std::int64_t hi = sx > 0 ? w - 1 - static_cast<std::int64_t>(x0) : x0;
        lo = std::max<std::int64_t>(lo, 0);
        hi = std::min<std::int64_t>(hi, a - 1);
        if (lo > hi) return;
        const std::int64_t den = 2 * a, inc = 2 * b;
        const std::int64_t num = 2 * b * lo + a;
        std::int64_t q = num / den, rem = num % den;
        for (std::int64_t k = lo; k <= hi; ++k) {
            const std::int64_t y = y0 + sy * q;
            spans.Add(s, pixel, static_cast<int>(x0 + sx * k), y, y);
            rem += inc;
            if (rem >= den) {
                rem -= den;
                ++q;
            }
        }
        return;
    }
    // Steep: column x0 + sx * q holds the pixels k with
    // ceil((2bq - b) / (2a)) <= k < ceil((2b(q+1) - b) / (2a)).
    auto firstK = [&](std::int64_t q) -> std::int64_t {
        if (q <= 0) return 0;
        const std::int64_t n = 2 * b * q - b, d = 2 * a;
        return (n + d - 1) / d;
    };
    std::int64_t qlo = sx > 0 ? -static_cast<std::int64_t>(x0) : x0 - (w - 1);
    std::int64_t qhi = sx > 0 ? w - 1 - static_cast<std::int64_t>(x0) : x0;
    qlo = std::max<std::int64_t>(qlo, 0);
    qhi = std::min<std::int64_t>(qhi, a);
    for (std::int64_t q = qlo; q <= qhi; ++q) {
        const std::int64_t x = x0 + sx * q;
        const std::int64_t k0 = firstK(q);
        const std::int64_t k1 = std::min(firstK(q + 1) - 1, b - 1);
        if (k0 <= k1) rows(static_cast<int>(x), k0, k1);
    }
}

}  // namespace

void PaintPolylineMerged(platform::Surface& s, platform::Rgb colour, const Vertex* v,
                         std::size_t count, ColumnSpans& spans) {
    if (count == 0) return;
    const std::uint32_t pixel = 0xFF000000u | (colour & 0xFFFFFFu);
    spans.Reset(s.width());
    for (std::size_t i = 1; i < count; ++i)
        AddLine(spans, s, pixel, v[i - 1].x, v[i - 1].y, v[i].x, v[i].y);
    spans.Flush(s, pixel);
    s.moveTo(v[count - 1].x, v[count - 1].y);
}

}  // namespace quillon::analog_view
