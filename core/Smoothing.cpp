/*
 * Smooths a run of levels in place and, independently of that, works out a zoomed view. The
 * smoothing copies the levels to doubles, fills a second array with averages and writes back at
 * the end, so no average sees a smoothed level. Points near the ends of the run are summed one by
 * one, the rest in blocks.
 */
#include "core/Smoothing.h"

#include <algorithm>
#include <cmath>

namespace quillon::core {

namespace {
// Windows of interior points are summed a block at a time: for each offset in
// the window, one addition per point of the block. Every sum still adds its
// levels in index order, so the results are those of the plain loop.
constexpr std::int32_t Block = 256;
}  // namespace

void MovingAverageSmooth(std::vector<WavePoint>& points, std::int32_t start, std::int32_t count,
                         std::int32_t w) {
    if (count <= 0 || w <= 0 || start < 0) return;
    if (std::int64_t{start} + count > static_cast<std::int64_t>(points.size())) return;
    const std::int32_t h = static_cast<std::int32_t>(std::nearbyint((w - 1) / 2.0));
    const WavePoint* run = points.data() + start;

    std::vector<double> levels(static_cast<std::size_t>(count));
    for (std::int32_t j = 0; j < count; ++j) levels[j] = run[j].Y;
    std::vector<double> fresh(static_cast<std::size_t>(count));

    const auto plain = [&](std::int32_t j) {
        const std::int32_t lo = std::max(0, j - h);
        const std::int32_t hi = std::min(count - 1, j + h);
        double sum = 0.0;
        for (std::int32_t k = lo; k <= hi; ++k) sum += levels[k];
        // The divisor stays w for a cut window too: levels 10, 10, 10 with w = 3 give 20 / 3 at
        // the first point and 10 in the middle.
        fresh[j] = sum / w;
    };
    // Points whose window lies wholly inside the run: h..count - 1 - h.
    const std::int32_t first = std::min(h, count);
    // Falls below first when the run is shorter than the window: count 3 and h 2 give first 2 and
    // last 0, so the block loop is skipped and the two plain loops take points 0, 1 and 2 once
    // each.
    const std::int32_t last = count - 1 - h;  // inclusive
    for (std::int32_t j = 0; j < first; ++j) plain(j);
    const double* y = levels.data();
    double* out = fresh.data();
    const std::int32_t width = 2 * h + 1;
    for (std::int32_t b = first; b <= last; b += Block) {
        const std::int32_t end = std::min(b + Block, last + 1);
        double sums[Block];
        const std::int32_t len = end - b;
        for (std::int32_t t = 0; t < len; ++t) sums[t] = 0.0;
        for (std::int32_t o = 0; o < width; ++o) {
            // src[t] is the level at offset o in the window of point b + t; first and last keep
            // these reads inside the run.
            const double* src = y + b - h + o;
            for (std::int32_t t = 0; t < len; ++t) sums[t] += src[t];
        }
        for (std::int32_t t = 0; t < len; ++t) out[b + t] = sums[t] / w;
    }
    for (std::int32_t j = std::max(first, last + 1); j < count; ++j) plain(j);

    WavePoint* target = points.data() + start;
    for (std::int32_t j = 0; j < count; ++j) target[j].Y = fresh[j];
}

void ComputeCenterZoomRange(int slot, std::int32_t c, std::int32_t viewStart, std::int32_t viewEnd,
                            std::int32_t factor, const AnalogWaveRecord& record) {
    if (factor <= 0 || slot < 0 || slot >= AnalogSlotCount) return;
    const std::int64_t maxDots = record.MaxDots;
    if (c < 0 || c > maxDots - 1) return;
    std::int64_t width = static_cast<std::int64_t>(
        std::nearbyint(static_cast<double>(std::int64_t{viewEnd} - viewStart) / factor));
    if (width < 2)
        width = 2;
    else if (width % 2 != 0)
        width -= 1;
    // The even width puts c exactly in the middle: width 250 about c = 100 gives -25..225, which
    // the next step narrows to 0..200.
    std::int64_t start = c - width / 2;
    std::int64_t end = c + width / 2;
    if (start < 0) {
        start = 0;
        end = 2 * std::int64_t{c};
    }
    // Also catches an end of 2 * c set just above. The new start cannot be negative, because this
    // branch needs an end past maxDots - 1 that lies no further from c than the start did.
    if (end > maxDots - 1) {
        end = maxDots - 1;
        start = 2 * std::int64_t{c} - (maxDots - 1);
    }
    AnalogWaveRecord& target = AnalogWaves[slot];
    target.ViewEnd = static_cast<std::int32_t>(end);
    target.ViewStart = static_cast<std::int32_t>(start);
}

}  // namespace quillon::core
