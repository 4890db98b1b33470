// Extremes, display decimation and resampling of runs of points.
#include "corvex/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quillon::corvex {
namespace {

// The resampling shared by resizewv and clipboardet. Source point i moves to
// position base(i) + trunc(i / (count-1) * added + 0.5); every interval of
// width d then yields d points stepping linearly from its left level toward
// its right one. At most `room` points are written.
template <typename XOf>
int64_t Interpolate(Point* points, const Point* scratch, int32_t count, int64_t room,
                    XOf xOf) {
    int64_t j = 0;
    for (int32_t i = 0; i + 1 < count; ++i) {
        const double d = scratch[i + 1].X - scratch[i].X;
        if (!(d >= 1)) continue;
        const double y0 = scratch[i].Y;
        const double slope = (scratch[i + 1].Y - y0) / d;
        int64_t steps = room - 1 - j;  // the last place is kept for the final point
        if (d < static_cast<double>(steps)) steps = static_cast<int64_t>(d);
        double q = 0;  // q - 1 of the stepping, counted in doubles (exact)
        for (int64_t k = 0; k < steps; ++k, ++j, q += 1) points[j] = Point{xOf(j), y0 + slope * q};
    }
    return j;
}

}  // namespace

bool MaxMin(const Point* points, int32_t count, double* maxPosition, double* minPosition) {
    if (!maxPosition || !minPosition || count < 0 || (count > 0 && !points)) return false;
    int32_t maxAt = 0, minAt = 0;
    if (count > 0) {
        double mx = points[0].Y, mn = mx;
        for (int32_t i = 1; i < count; ++i) {
            const double y = points[i].Y;
            if (y > mx) {
                mx = y;
                maxAt = i;
            } else if (y < mn) {
                mn = y;
                minAt = i;
            }
        }
    }
    *maxPosition = maxAt;
    *minPosition = minAt;
    return true;
}

#if defined(__x86_64__) && defined(__SSE2__)
namespace {

#define CORVEX_AVX2 __attribute__((target("avx2")))

// For each mask of kept lanes (bit k: pair k differs from the one before),
// the 32-bit lanes that move the kept pairs to the front in their order.
struct KeepTable {
    int32_t lanes[16][8];
    constexpr KeepTable() : lanes{} {
        for (int mask = 0; mask < 16; ++mask) {
            int at = 0;
            for (int k = 0; k < 4; ++k) {
                if (mask & (1 << k)) {
                    lanes[mask][2 * at] = 2 * k;
                    lanes[mask][2 * at + 1] = 2 * k + 1;
                    ++at;
                }
            }
            for (; at < 4; ++at) {
                lanes[mask][2 * at] = 6;
                lanes[mask][2 * at + 1] = 7;
            }
        }
    }
};
constexpr KeepTable g_keep;

// The mapping of Dot four points at a time: the same products, bounds and
// truncation per point; the pairs that differ from the one before are moved
// to the front and stored together. A group with a point without a level is
// left to the one-point loop. Returns the first point not done.
CORVEX_AVX2 int64_t DotGroups(const Point* points, Pixel* pixels, int64_t j, int64_t last,
                              double origin, double sx, double top, double sy, int32_t& n,
                              bool& running, uint64_t& lastPair) {
    const __m256d negateY = _mm256_set_pd(-0.0, 0.0, -0.0, 0.0);
    const __m256d shift = _mm256_set_pd(top, -origin, top, -origin);
    const __m256d scale = _mm256_set_pd(sy, sx, sy, sx);
    const __m256d lowest = _mm256_set1_pd(-2147483648.0), highest = _mm256_set1_pd(2147483647.0);
    for (; j + 3 <= last; j += 4) {
        const __m256d a = _mm256_loadu_pd(&points[j].X);
        const __m256d b = _mm256_loadu_pd(&points[j + 2].X);
        __m256d va = _mm256_mul_pd(_mm256_add_pd(_mm256_xor_pd(a, negateY), shift), scale);
        __m256d vb = _mm256_mul_pd(_mm256_add_pd(_mm256_xor_pd(b, negateY), shift), scale);
        const __m256d unordered =
            _mm256_or_pd(_mm256_cmp_pd(va, va, _CMP_UNORD_Q), _mm256_cmp_pd(vb, vb, _CMP_UNORD_Q));
        if (_mm256_movemask_pd(unordered) != 0) break;
        va = _mm256_min_pd(_mm256_max_pd(va, lowest), highest);
        vb = _mm256_min_pd(_mm256_max_pd(vb, lowest), highest);
        const __m256i pairs =
            _mm256_set_m128i(_mm256_cvttpd_epi32(vb), _mm256_cvttpd_epi32(va));
        // Each pair against the one before it: the last of the previous group first.
        const __m256i before = _mm256_blend_epi32(
            _mm256_permute4x64_epi64(pairs, 0x90), _mm256_set1_epi64x(static_cast<int64_t>(lastPair)), 0x03);
        const int same = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(pairs, before)));
        const int keep = (~same & 0xF) | (running ? 0 : 1);
        const __m256i order = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g_keep.lanes[keep]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + n),
                            _mm256_permutevar8x32_epi32(pairs, order));
        n += __builtin_popcount(static_cast<unsigned>(keep));
        lastPair = static_cast<uint64_t>(_mm256_extract_epi64(pairs, 3));
        running = true;
    }
    return j;
}

const bool g_haveAvx2 = __builtin_cpu_supports("avx2");

}  // namespace
#endif

bool Dot(const Point* points, Pixel* pixels, int32_t first, int32_t last, int32_t viewStart,
         int32_t viewEnd, double top, double bottom, int32_t* pixelCount, int16_t width,
         int16_t height) {
    if (!pixelCount) return false;
    *pixelCount = 0;
    const int64_t span = int64_t{viewEnd} - viewStart;
    if (!points || !pixels || first < 0 || last < first || span == 0 || !std::isfinite(top) ||
        !std::isfinite(bottom) || top == bottom)
        return false;
    const double sx = width * (1 / static_cast<double>(span));
    const double sy = (height - 1) * (1 / (top - bottom));
    const double origin = first;

    int32_t n = 0;
    bool running = false;  // the previous point gave the last entry
#if defined(__SSE2__)
    // Both coordinates at once: (X - origin) * sx and (top - Y) * sy, the
    // latter as (-Y + top), which is the same value.
    const __m128d negateY = _mm_set_pd(-0.0, 0.0);
    const __m128d shift = _mm_set_pd(top, -origin);
    const __m128d scale = _mm_set_pd(sy, sx);
    const __m128d lowest = _mm_set1_pd(-2147483648.0), highest = _mm_set1_pd(2147483647.0);
    uint64_t lastPair = 0;
    for (int64_t j = first; j <= last; ++j) {
#if defined(__x86_64__)
        if (g_haveAvx2 && j + 3 <= last) {
            j = DotGroups(points, pixels, j, last, origin, sx, top, sy, n, running, lastPair);
            if (j > last) break;
        }
#endif
        const __m128d xy = _mm_loadu_pd(&points[j].X);
        __m128d v = _mm_mul_pd(_mm_add_pd(_mm_xor_pd(xy, negateY), shift), scale);
        if (_mm_movemask_pd(_mm_cmpunord_pd(v, v)) != 0) {
            running = false;  // a point without a level is not plotted
            continue;
        }
        v = _mm_min_pd(_mm_max_pd(v, lowest), highest);
        const __m128i pixel = _mm_cvttpd_epi32(v);
        const uint64_t pair = static_cast<uint64_t>(_mm_cvtsi128_si64(pixel));
        // Written every time, kept only when it differs from the entry before.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels + n), pixel);
        n += static_cast<int32_t>(!running | (pair != lastPair));
        lastPair = pair;
        running = true;
    }
#else
    int32_t lastX = 0, lastY = 0;
    for (int64_t j = first; j <= last; ++j) {
        const double x = (points[j].X - origin) * sx;
        const double y = (top - points[j].Y) * sy;
        if (x != x || y != y) {
            running = false;  // a point without a level is not plotted
            continue;
        }
        const int32_t px = static_cast<int32_t>(std::min(std::max(x, -2147483648.0), 2147483647.0));
        const int32_t py = static_cast<int32_t>(std::min(std::max(y, -2147483648.0), 2147483647.0));
        // Written every time, kept only when it differs from the entry before.
        pixels[n] = Pixel{px, py};
        n += static_cast<int32_t>(!running | (px != lastX) | (py != lastY));
        lastX = px;
        lastY = py;
        running = true;
    }
#endif
    *pixelCount = n;
    return true;
}

bool Resize(Point* points, Point* scratch, int32_t count, int32_t added, int32_t levelPercent,
            int32_t firstX) {
    const int64_t total = int64_t{count} + added;
    if (!points || !scratch || count < 1 || total < 1) return false;
    const int64_t room = added < 0 ? total + 1 : total;
    if (firstX + room - 1 > INT32_MAX) return false;
    const double scale = levelPercent / 100.0;
    if (count == 1) {  // no interval to stretch: copies of the one level
        scratch[0] = Point{points[0].X, scale * points[0].Y};
        const double y = scratch[0].Y;
        for (int64_t j = 0; j < room; ++j) points[j] = Point{static_cast<double>(firstX + j), y};
        return true;
    }
    const double r = 1 / static_cast<double>(count - 1);
    for (int32_t i = 0; i < count; ++i) {
        scratch[i].X = points[i].X + std::trunc(i * r * added + 0.5);
        scratch[i].Y = scale * points[i].Y;
    }
    const int64_t j = Interpolate(points, scratch, count, room,
                                  [firstX](int64_t k) { return static_cast<double>(firstX + k); });
    points[j].X = static_cast<double>(firstX + j);
    points[j].Y = scratch[count - 1].Y;
    return true;
}

bool ClipboardResample(Point* points, Point* scratch, int32_t count, int32_t added) {
    const int64_t total = int64_t{count} + added;
    if (!points || !scratch || count < 1 || total < 1) return false;
    if (count == 1) {
        scratch[0] = points[0];
        scratch[0].X = 0;
        const double y = scratch[0].Y;
        for (int64_t j = 0; j < total; ++j) points[j] = Point{static_cast<double>(j), y};
        return true;
    }
    const double r = 1 / static_cast<double>(count - 1);
    for (int32_t i = 0; i < count; ++i) {
        scratch[i].X = i + std::trunc(i * r * added + 0.5);
        scratch[i].Y = points[i].Y;
    }
    // Interpolation may fill every place here; the final point is written
    // only when it stopped short of it.
    const int64_t j = Interpolate(points, scratch, count, total + 1,
                                  [](int64_t k) { return static_cast<double>(k); });
    if (j <= total - 1) {
        points[total - 1].X = static_cast<double>(total - 1);
        points[total - 1].Y = scratch[count - 1].Y;
    }
    return true;
}

// Declared by the editor and never called; it computes nothing.
bool Smooth(Point*, int32_t, int32_t, int32_t, double*) { return true; }

}  // namespace quillon::corvex
