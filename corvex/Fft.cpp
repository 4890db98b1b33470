// Radix-2 decimation-in-frequency FFT with a cached twiddle table, and the FIR
// low-pass filter built on it.
//
// The twiddle factors come from one recurrence (w^k = w^(k-1) * w), which
// fixes the rounding of every factor. Stage s of the transform reads factor
// number stride*j for j = 0 .. L-1; the table keeps a copy of those factors
// for each stage, in that order, so every butterfly loop runs over data and
// factors sequentially. Stages whose blocks exceed the cache run two at a
// time over the whole array; the rest run block by block. Reordering the
// butterflies this way performs exactly the same operations on the same
// values, so the results are those of the plain stage-by-stage loop.
#include "corvex/Numeric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>


#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillon::corvex {
namespace {

// The twiddle table, kept between calls and rebuilt when the size changes.
struct TwiddleCache {
    int m = 0;                 // exponent of the size the table was built for
    int64_t n = 1;             // that size
    Complex* staged = nullptr; // per stage s: n >> (s+1) factors (entry 0 unused)
    int64_t offset[32] = {};
};
TwiddleCache g_twiddles;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using ComplexBuffer = std::unique_ptr<Complex[], FreeDeleter>;

Complex* AllocateComplex(int64_t n);

inline Complex Mul(Complex x, Complex y) {
    return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}

bool EnsureTwiddles(int m) {
    if (g_twiddles.m == m && g_twiddles.staged) return true;
    std::free(g_twiddles.staged);
    g_twiddles = TwiddleCache{};

    const int64_t n = int64_t{1} << m;
    const int64_t half = n / 2;
    ComplexBuffer staged(AllocateComplex(n));
    if (!staged) return false;

    // Stage 0 holds w^j for j < n/2, from the recurrence; stage s holds
    // every 2^s-th of them.
    const double theta = 4 * std::atan(1.0) / static_cast<double>(half);
    const Complex w1{std::cos(theta), -std::sin(theta)};
    Complex* const first = staged.get();
    first[0] = Complex{1.0, 0.0};
    if (half >= 2) first[1] = w1;
    for (int64_t j = 2; j < half; ++j) first[j] = Mul(first[j - 1], w1);

    TwiddleCache built;
    int64_t at = 0;
    for (int s = 0; s < m; ++s) {
        const int64_t L = n >> (s + 1);
        built.offset[s] = at;
        if (s > 0)
            for (int64_t j = 0; j < L; ++j) staged[at + j] = first[j << s];
        at += L;
    }
    built.m = m;
    built.n = n;
    built.staged = staged.release();
    g_twiddles = built;
    return true;
}

#if defined(__SSE2__)
using Vec = __m128d;
inline Vec Load(const Complex* p) { return _mm_loadu_pd(&p->re); }
inline void Store(Complex* p, Vec v) { _mm_storeu_pd(&p->re, v); }
inline Vec Add(Vec a, Vec b) { return _mm_add_pd(a, b); }
inline Vec Sub(Vec a, Vec b) { return _mm_sub_pd(a, b); }
// (t.re*w.re - t.im*w.im, t.im*w.re + t.re*w.im)
inline Vec MulV(Vec t, Vec w) {
    const Vec wr = _mm_unpacklo_pd(w, w);
    const Vec wi = _mm_unpackhi_pd(w, w);
    const Vec t1 = _mm_mul_pd(t, wr);
    const Vec t2 = _mm_mul_pd(_mm_shuffle_pd(t, t, 1), wi);
    const Vec sign = _mm_set_pd(0.0, -0.0);
    return _mm_add_pd(t1, _mm_xor_pd(t2, sign));
}
#else
using Vec = Complex;
inline Vec Load(const Complex* p) { return *p; }
inline void Store(Complex* p, Vec v) { *p = v; }
inline Vec Add(Vec a, Vec b) { return {a.re + b.re, a.im + b.im}; }
inline Vec Sub(Vec a, Vec b) { return {a.re - b.re, a.im - b.im}; }
inline Vec MulV(Vec t, Vec w) { return Mul(t, w); }
#endif

// One stage of half-size L over d[0 .. len-1] (blocks of 2L).
void Pass2(Complex* d, int64_t len, int64_t L, const Complex* tw) {
    for (int64_t base = 0; base < len; base += 2 * L) {
        Complex* p = d + base;
        Complex* q = p + L;
        {
            const Vec a = Load(p), b = Load(q);
            Store(p, Add(a, b));
            Store(q, Sub(a, b));
        }
        for (int64_t j = 1; j < L; ++j) {
            const Vec a = Load(p + j), b = Load(q + j);
            Store(p + j, Add(a, b));
            Store(q + j, MulV(Sub(a, b), Load(tw + j)));
        }
    }
}

// Two stages at once: half-size L with factors tw1, then L/2 with tw2.
void Pass4(Complex* d, int64_t len, int64_t L, const Complex* tw1, const Complex* tw2) {
    const int64_t Q = L / 2;
    for (int64_t base = 0; base < len; base += 2 * L) {
        Complex* p0 = d + base;
        Complex* p1 = p0 + Q;
        Complex* p2 = p0 + L;
        Complex* p3 = p2 + Q;
        {
            const Vec d0 = Load(p0), d1 = Load(p1), d2 = Load(p2), d3 = Load(p3);
            const Vec x0 = Add(d0, d2), x2 = Sub(d0, d2);
            const Vec x1 = Add(d1, d3), x3 = MulV(Sub(d1, d3), Load(tw1 + Q));
            Store(p0, Add(x0, x1));
            Store(p1, Sub(x0, x1));
            Store(p2, Add(x2, x3));
            Store(p3, Sub(x2, x3));
        }
        for (int64_t j = 1; j < Q; ++j) {
            const Vec d0 = Load(p0 + j), d1 = Load(p1 + j), d2 = Load(p2 + j), d3 = Load(p3 + j);
            const Vec x0 = Add(d0, d2), x2 = MulV(Sub(d0, d2), Load(tw1 + j));
            const Vec x1 = Add(d1, d3), x3 = MulV(Sub(d1, d3), Load(tw1 + j + Q));
            const Vec w = Load(tw2 + j);
            Store(p0 + j, Add(x0, x1));
            Store(p1 + j, MulV(Sub(x0, x1), w));
            Store(p2 + j, Add(x2, x3));
            Store(p3 + j, MulV(Sub(x2, x3), w));
        }
    }
}

#if defined(__x86_64__)
// The same butterflies on two neighbouring j at once (AVX): identical
// operations, twice the width.
#define CORVEX_AVX __attribute__((target("avx")))
#include <immintrin.h>

using Vec2 = __m256d;
CORVEX_AVX inline Vec2 Load2(const Complex* p) { return _mm256_loadu_pd(&p->re); }
CORVEX_AVX inline void Store2(Complex* p, Vec2 v) { _mm256_storeu_pd(&p->re, v); }
CORVEX_AVX inline Vec2 Mul2(Vec2 t, Vec2 w) {
    const Vec2 wr = _mm256_movedup_pd(w);
    const Vec2 wi = _mm256_permute_pd(w, 0xF);
    const Vec2 t1 = _mm256_mul_pd(t, wr);
    const Vec2 t2 = _mm256_mul_pd(_mm256_permute_pd(t, 0x5), wi);
    return _mm256_addsub_pd(t1, t2);  // (re: t1 - t2, im: t1 + t2)
}
// j = 0 takes no factor: its lanes keep the plain difference.
CORVEX_AVX inline Vec2 Mul2First(Vec2 t, Vec2 w) { return _mm256_blend_pd(Mul2(t, w), t, 0x3); }

CORVEX_AVX void Pass2Avx(Complex* d, int64_t len, int64_t L, const Complex* tw) {
    for (int64_t base = 0; base < len; base += 2 * L) {
        Complex* p = d + base;
        Complex* q = p + L;
        {
            const Vec2 a = Load2(p), b = Load2(q);
            Store2(p, _mm256_add_pd(a, b));
            Store2(q, Mul2First(_mm256_sub_pd(a, b), Load2(tw)));
        }
        for (int64_t j = 2; j < L; j += 2) {
            const Vec2 a = Load2(p + j), b = Load2(q + j);
            Store2(p + j, _mm256_add_pd(a, b));
            Store2(q + j, Mul2(_mm256_sub_pd(a, b), Load2(tw + j)));
        }
    }
}

CORVEX_AVX void Pass4Avx(Complex* d, int64_t len, int64_t L, const Complex* tw1,
                         const Complex* tw2) {
    const int64_t Q = L / 2;
    for (int64_t base = 0; base < len; base += 2 * L) {
        Complex* p0 = d + base;
        Complex* p1 = p0 + Q;
        Complex* p2 = p0 + L;
        Complex* p3 = p2 + Q;
        {
            const Vec2 d0 = Load2(p0), d1 = Load2(p1), d2 = Load2(p2), d3 = Load2(p3);
            const Vec2 x0 = _mm256_add_pd(d0, d2);
            const Vec2 x2 = Mul2First(_mm256_sub_pd(d0, d2), Load2(tw1));
            const Vec2 x1 = _mm256_add_pd(d1, d3);
            const Vec2 x3 = Mul2(_mm256_sub_pd(d1, d3), Load2(tw1 + Q));
            const Vec2 w = Load2(tw2);
            Store2(p0, _mm256_add_pd(x0, x1));
            Store2(p1, Mul2First(_mm256_sub_pd(x0, x1), w));
            Store2(p2, _mm256_add_pd(x2, x3));
            Store2(p3, Mul2First(_mm256_sub_pd(x2, x3), w));
        }
        for (int64_t j = 2; j < Q; j += 2) {
            const Vec2 d0 = Load2(p0 + j), d1 = Load2(p1 + j), d2 = Load2(p2 + j), d3 = Load2(p3 + j);
            const Vec2 x0 = _mm256_add_pd(d0, d2);
            const Vec2 x2 = Mul2(_mm256_sub_pd(d0, d2), Load2(tw1 + j));
            const Vec2 x1 = _mm256_add_pd(d1, d3);
            const Vec2 x3 = Mul2(_mm256_sub_pd(d1, d3), Load2(tw1 + j + Q));
            const Vec2 w = Load2(tw2 + j);
            Store2(p0 + j, _mm256_add_pd(x0, x1));
            Store2(p1 + j, Mul2(_mm256_sub_pd(x0, x1), w));
            Store2(p2 + j, _mm256_add_pd(x2, x3));
            Store2(p3 + j, Mul2(_mm256_sub_pd(x2, x3), w));
        }
    }
}

bool g_haveAvx = __builtin_cpu_supports("avx");
#else
bool g_haveAvx = false;
void Pass2Avx(Complex*, int64_t, int64_t, const Complex*) {}
void Pass4Avx(Complex*, int64_t, int64_t, const Complex*, const Complex*) {}
#endif

// The widest kernel the processor has; the narrow ones for the last stages.
void Stage2(Complex* d, int64_t len, int64_t L, const Complex* tw) {
    if (g_haveAvx && L >= 2)
        Pass2Avx(d, len, L, tw);
    else
        Pass2(d, len, L, tw);
}

void Stage4(Complex* d, int64_t len, int64_t L, const Complex* tw1, const Complex* tw2) {
    if (g_haveAvx && L >= 4)
        Pass4Avx(d, len, L, tw1, tw2);
    else
        Pass4(d, len, L, tw1, tw2);
}

constexpr int64_t kCacheBlock = int64_t{1} << 13;  // complex values per in-cache block

// Stages s .. m-1 over d[0 .. len-1]. Stage s reads the factors of table
// stage s + shift: a table built for 2^(m+shift) serves the size 2^m too.
void RunStages(Complex* d, int64_t len, int s, int m, int64_t n, int shift) {
    while (s < m) {
        const int64_t L = n >> (s + 1);
        const Complex* tw = g_twiddles.staged + g_twiddles.offset[s + shift];
        if (s + 1 < m) {
            Stage4(d, len, L, tw, g_twiddles.staged + g_twiddles.offset[s + 1 + shift]);
            s += 2;
        } else {
            Stage2(d, len, L, tw);
            s += 1;
        }
    }
}

// The transform without the final reordering: the result is in bit-reversed
// order. The twiddle table for 2^(m+shift) must be in place.
// Stages s .. m-1 of the transform of 2^m values over d[0 .. len-1] (len a
// multiple of the stage's block, 2^(m-s)): the stages whose blocks exceed the
// cache over the whole of it, the rest block by block.
void FftStages(Complex* d, int64_t len, int s, int m, int shift) {
    const int64_t n = int64_t{1} << m;
    auto tw = [shift](int stage) { return g_twiddles.staged + g_twiddles.offset[stage + shift]; };
    while (s < m && (n >> s) > kCacheBlock) {
        const int64_t L = n >> (s + 1);
        if (s + 1 < m && (n >> (s + 1)) > kCacheBlock) {
            Stage4(d, len, L, tw(s), tw(s + 1));
            s += 2;
        } else {
            Stage2(d, len, L, tw(s));
            s += 1;
        }
    }
    const int64_t block = n >> s;
    for (int64_t base = 0; base < len; base += block) RunStages(d + base, block, s, m, n, shift);
}

void FftBitReversed(Complex* d, int m, int shift = 0) {
    FftStages(d, int64_t{1} << m, 0, m, shift);
}

// The first stage (half-size L) for j in [j0, j1) only.
void FirstStageRange(Complex* d, int64_t L, const Complex* tw, int64_t j0, int64_t j1) {
    Complex* p = d;
    Complex* q = d + L;
    int64_t j = j0;
    if (j == 0 && j1 > 0) {
        const Vec a = Load(p), b = Load(q);
        Store(p, Add(a, b));
        Store(q, Sub(a, b));
        j = 1;
    }
    for (; j < j1; ++j) {
        const Vec a = Load(p + j), b = Load(q + j);
        Store(p + j, Add(a, b));
        Store(q + j, MulV(Sub(a, b), Load(tw + j)));
    }
}

void BitReverse(Complex* d, int64_t n) {
    int64_t j = 0;
    for (int64_t i = 1; i <= n - 2; ++i) {
        int64_t k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
        if (i < j) {
            const Complex t = d[i];
            d[i] = d[j];
            d[j] = t;
        }
    }
}

int Exponent(int32_t n) {
    if (n < 2 || (n & (n - 1)) != 0) return -1;
    int m = 0;
    while ((int32_t{1} << m) != n) ++m;
    return m;
}

constexpr std::array<uint8_t, 256> MakeReversedBytes() {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        int r = 0;
        for (int k = 0; k < 8; ++k)
            if (b & (1 << k)) r |= 1 << (7 - k);
        t[b] = static_cast<uint8_t>(r);
    }
    return t;
}
constexpr std::array<uint8_t, 256> g_reversedByte = MakeReversedBytes();

inline uint32_t Reverse(uint32_t x, int m) {
    const uint32_t r = (uint32_t{g_reversedByte[x & 0xFF]} << 24) |
                       (uint32_t{g_reversedByte[(x >> 8) & 0xFF]} << 16) |
                       (uint32_t{g_reversedByte[(x >> 16) & 0xFF]} << 8) |
                       uint32_t{g_reversedByte[x >> 24]};
    return r >> (32 - m);
}

// dst[i] = src[rev(i)] for i in [lo, hi) of the 2^m values, in tiles of
// 64 x 64 so that both sides stay in the cache: index a|b|c (a and c of 6
// bits) reads rev(c)|rev(b)|rev(a).
void BitReverseGather(const Complex* src, Complex* dst, int m, int64_t lo, int64_t hi) {
    constexpr int q = 6;
    constexpr int64_t Q = int64_t{1} << q;
    if (m < 2 * q) {
        for (int64_t i = lo; i < hi; ++i) dst[i] = src[Reverse(static_cast<uint32_t>(i), m)];
        return;
    }
    const int mid = m - 2 * q;
    const int high = m - q;
    int64_t rq[Q];
    for (int64_t i = 0; i < Q; ++i) rq[i] = Reverse(static_cast<uint32_t>(i), q);
    const int64_t aFirst = lo >> high, aLast = (hi - 1) >> high;
    // One tile: the 64 source rows rev(c) (64 values each, contiguous) are
    // read into a padded buffer, then written out row a by row a.
    Complex tile[Q][Q + 1];
    for (int64_t b = 0; b < (int64_t{1} << mid); ++b) {
        const int64_t rb = mid == 0 ? 0 : Reverse(static_cast<uint32_t>(b), mid);
        for (int64_t r = 0; r < Q; ++r) {
            const Complex* s = src + (r << high) + (rb << q);
            for (int64_t k = 0; k < Q; ++k) tile[r][k] = s[k];
        }
        for (int64_t a = aFirst; a <= aLast; ++a) {
            const int64_t i0 = (a << high) + (b << q);
            Complex* d = dst + i0;
            const int64_t col = rq[a];
            if (i0 >= lo && i0 + Q <= hi) {
                for (int64_t c = 0; c < Q; ++c) d[c] = tile[rq[c]][col];
            } else {
                for (int64_t c = 0; c < Q; ++c)
                    if (i0 + c >= lo && i0 + c < hi) d[c] = tile[rq[c]][col];
            }
        }
    }
}

// A buffer of n complex values, cache-line aligned; the caller zeroes what it
// does not write. No huge-page advice: where the system compacts memory for
// such pages when they are first touched, a first filter took several times
// as long, more than the pages gain the transforms.
Complex* AllocateComplex(int64_t n) {
    constexpr size_t kLine = 64;
    const size_t bytes = (static_cast<size_t>(n) * sizeof(Complex) + kLine - 1) / kLine * kLine;
    return static_cast<Complex*>(std::aligned_alloc(kLine, bytes));
}

}  // namespace

bool UseWideKernels(bool on) {
    const bool before = g_haveAvx;
#if defined(__x86_64__)
    g_haveAvx = on && __builtin_cpu_supports("avx");
#else
    (void)on;
#endif
    return before;
}

int FftInPlace(Complex* data, int32_t n) {
    const int m = Exponent(n);
    if (!data || m < 0 || !EnsureTwiddles(m)) return -1;
    FftBitReversed(data, m);
    BitReverse(data, n);
    return 0;
}

int InverseFft(Complex* source, Complex* destination, int32_t n) {
    if (!source || !destination || Exponent(n) < 0) return -1;
    for (int32_t k = 0; k < n; ++k) source[k].im = -source[k].im;
    if (FftInPlace(source, n) != 0) {
        for (int32_t k = 0; k < n; ++k) source[k].im = -source[k].im;
        return -1;
    }
    const double dn = n;
    for (int32_t k = 0; k < n; ++k)
        destination[k] = Complex{source[k].re / dn, -(source[k].im / dn)};
    return 0;
}

namespace {

// Costs in nanoseconds, measured on a current desktop processor (the
// transforms on two threads), for the choice of method.
constexpr double kFirDirectTermCost = 0.07;  // one product and sum of the direct method
constexpr double kFirDirectPointCost = 3.0;  // one output of it: copy, store, fresh memory
constexpr double kFirButterflyCost = 0.25;   // one value through one transform stage
constexpr double kFirPassCost = 0.5;         // one value through a reordering or product pass

FirMethod g_firMethod = FirMethod::Cheaper;

// Half-length transforms from this size on share their work with a second thread.
constexpr int64_t kFirThreadSize = int64_t{1} << 15;

// part(0) on a second thread and part(1) on this one when `together`, else
// one after the other.
template <typename Part>
void TwoWays(bool together, Part part) {
    std::thread helper;
    if (together) {
        try {
            helper = std::thread(part, 0);
        } catch (...) {
        }
    }
    if (!helper.joinable()) part(0);
    part(1);
    if (helper.joinable()) helper.join();
}

// The filter's three working arrays of 2^m complex values, kept like the
// twiddle table for the next filter of the same length (no page of them is
// faulted in again) and replaced when the length changes.
struct WorkBuffers {
    int m = -1;
    Complex* a = nullptr;
    Complex* b = nullptr;
    Complex* d = nullptr;
};
WorkBuffers g_work;

bool EnsureWorkBuffers(int m) {
    if (g_work.m == m) return true;
    std::free(g_work.a);
    std::free(g_work.b);
    std::free(g_work.d);
    g_work = WorkBuffers{};
    const int64_t n = int64_t{1} << m;
    ComplexBuffer a(AllocateComplex(n)), b(AllocateComplex(n)), d(AllocateComplex(n));
    if (!a || !b || !d) return false;
    g_work.a = a.release();
    g_work.b = b.release();
    g_work.d = d.release();
    g_work.m = m;
    return true;
}

// sin and cos of first + k * step for k = 0 .. count-1 through the rotation
// by step, taken afresh from the library functions every 32 values so that
// the rounding of the rotations stays within some 1e-14.
template <typename Put>
void SinCosSeries(double first, double step, int64_t count, Put put) {
    const double cd = std::cos(step), sd = std::sin(step);
    for (int64_t k0 = 0; k0 < count; k0 += 32) {
        const double a = first + static_cast<double>(k0) * step;
        double sn = std::sin(a), cs = std::cos(a);
        const int64_t end = std::min<int64_t>(count, k0 + 32);
        for (int64_t k = k0; k < end; ++k) {
            put(k, sn, cs);
            const double next = sn * cd + cs * sd;
            cs = cs * cd - sn * sd;
            sn = next;
        }
    }
}

// The windowed-sinc coefficients of an odd length L in two steps: the sinc
// values s[i] and the window's factors c[i], then h[i] = c[i] * s[i] divided
// by the magnitude of their sum; false when that sum is zero or not finite.
void SincPart(int64_t L, double fc, double* s) {
    const int64_t M = (L - 1) / 2;
    const double pi = 3.1415926535;
    s[M] = fc;
    SinCosSeries(fc * pi, fc * pi, M, [s, M, pi](int64_t k, double sn, double) {
        const double t = static_cast<double>(k + 1) * pi;
        s[M + 1 + k] = s[M - 1 - k] = sn / t;
    });
}

void WindowPart(int64_t L, double* c) {
    const double w = 6.283185307 / static_cast<double>(L - 1);
    SinCosSeries(0.0, w, L, [c](int64_t i, double, double cs) { c[i] = 0.5 - 0.5 * cs; });
}

bool WindowedSum(int64_t L, const double* c, double* h, double& norm) {
    double sum = 0;
    for (int64_t i = 0; i < L; ++i) {
        h[i] = c[i] * h[i];
        sum += h[i];
    }
    norm = std::fabs(sum);
    return norm > 0 && std::isfinite(norm);
}

bool FirCoefficients(int64_t L, double fc, double* h) {
    std::unique_ptr<double[]> c(new (std::nothrow) double[static_cast<size_t>(L)]);
    if (!c) return false;
    SincPart(L, fc, h);
    WindowPart(L, c.get());
    double norm = 0;
    if (!WindowedSum(L, c.get(), h, norm)) return false;
    for (int64_t i = 0; i < L; ++i) h[i] /= norm;
    return true;
}

// The wave extended circularly by M points at each end: e[0 .. count+2M-1].
template <typename Put>
void Extended(const Point* points, int64_t count, int64_t M, Put put) {
    for (int64_t i = 0; i < M; ++i) put(i, points[count - M + i].Y);
    for (int64_t t = 0; t < count; ++t) put(M + t, points[t].Y);
    for (int64_t i = 0; i < M; ++i) put(M + count + i, points[i].Y);
}

// points[t].Y = sum over k of g[k] * e[t + k], t = 0 .. count-1.
void DirectPlain(const double* e, const double* g, int64_t L, Point* out, int64_t count) {
    for (int64_t t = 0; t < count; ++t) {
        double acc = 0;
        for (int64_t k = 0; k < L; ++k) acc += g[k] * e[t + k];
        out[t].Y = acc;
    }
}

#if defined(__x86_64__)
// 32 outputs at a time in eight accumulators, so that the additions overlap.
CORVEX_AVX void DirectAvx(const double* e, const double* g, int64_t L, Point* out,
                          int64_t count) {
    int64_t t = 0;
    for (; t + 32 <= count; t += 32) {
        __m256d a[8];
        for (__m256d& v : a) v = _mm256_setzero_pd();
        const double* p = e + t;
        for (int64_t k = 0; k < L; ++k, ++p) {
            const __m256d c = _mm256_broadcast_sd(g + k);
            for (int r = 0; r < 8; ++r)
                a[r] = _mm256_add_pd(a[r], _mm256_mul_pd(c, _mm256_loadu_pd(p + 4 * r)));
        }
        alignas(32) double sums[32];
        for (int r = 0; r < 8; ++r) _mm256_store_pd(sums + 4 * r, a[r]);
        for (int r = 0; r < 32; ++r) out[t + r].Y = sums[r];
    }
    DirectPlain(e + t, g, L, out + t, count - t);
}
#endif

// Convolution term by term: count * L products, written straight into the
// points (the extended copy keeps the levels the sums read).
bool FirDirect(Point* points, int64_t count, const double* h, int64_t L) {
    const int64_t M = (L - 1) / 2;
    std::unique_ptr<double[]> e(new (std::nothrow) double[static_cast<size_t>(count + 2 * M)]);
    std::unique_ptr<double[]> g(new (std::nothrow) double[static_cast<size_t>(L)]);
    if (!e || !g) return false;
    Extended(points, count, M, [&e](int64_t i, double y) { e[i] = y; });
    for (int64_t k = 0; k < L; ++k) g[k] = h[L - 1 - k];
#if defined(__x86_64__)
    if (g_haveAvx)
        DirectAvx(e.get(), g.get(), L, points, count);
    else
#endif
        DirectPlain(e.get(), g.get(), L, points, count);
    return true;
}

// Factors w^rev(p) of the half length, for the positions p of the first half
// of each block [2^j, 2^(j+1)) of the bit-reversed order (entry 2^(j-1) + p - 2^j),
// kept with the twiddle table of the same size.
struct ReversedFactors {
    int m = -1;
    Complex* t = nullptr;
};
ReversedFactors g_reversedFactors;

bool EnsureReversedFactors(int m) {
    if (g_reversedFactors.m == m) return true;
    std::free(g_reversedFactors.t);
    g_reversedFactors = ReversedFactors{};
    const int64_t n = int64_t{1} << m, quarter = n / 2;
    ComplexBuffer t(AllocateComplex(std::max<int64_t>(quarter, 1)));
    if (!t) return false;
    const Complex* w = g_twiddles.staged + g_twiddles.offset[0];  // w^k, k < n/2
    for (int64_t lo = 2; lo < n; lo *= 2) {
        for (int64_t p = lo; p < lo + lo / 2; ++p) {
            const int64_t k = Reverse(static_cast<uint32_t>(p), m);
            Complex f;
            if (k < quarter)
                f = k == 0 ? Complex{1.0, 0.0} : w[k];
            else
                f = k == quarter ? Complex{-1.0, 0.0} : Complex{-w[k - quarter].re, -w[k - quarter].im};
            t[lo / 2 + p - lo] = f;
        }
    }
    g_reversedFactors.t = t.release();
    g_reversedFactors.m = m;
    return true;
}

// Convolution through transforms of the real sequences, N = 2^m >= count + L - 1.
// Each real sequence of N values goes into a complex one of N/2 (even values
// in the real parts, odd ones in the imaginary parts); the wave's and the
// coefficients' transforms run side by side on two threads where the size is
// worth it. From the two spectra, in their bit-reversed order, the product's
// half-length spectrum is formed directly, and its transform gives the even
// and odd outputs. All three transforms have N/2 points.
bool FirByTransform(Point* points, int64_t count, double fc, int64_t L, int m) {
    const int64_t M = (L - 1) / 2;
    const int64_t N = int64_t{1} << m, Nh = N / 2;
    const int mh = m - 1;
    if (!EnsureWorkBuffers(mh)) return false;
    Complex* const A = g_work.a;
    Complex* const B = g_work.b;
    Complex* const D = g_work.d;

    const bool together = Nh >= kFirThreadSize;
    double* const a = &A[0].re;  // the extended wave as N reals
    double* const b = &B[0].re;  // the coefficients as N reals
    double* const c = &D[0].re;  // the window's factors, for now
    // The sinc values and the window's factors on one thread; the tables of
    // the transform size (when they are not kept from before) and the
    // extended wave on the other.
    bool tablesOk = false;
    TwoWays(together, [&](int part) {
        if (part == 0) {
            SincPart(L, fc, b);
            WindowPart(L, c);
        } else {
            tablesOk = EnsureTwiddles(mh) && EnsureReversedFactors(mh);
            const int64_t E = count + 2 * M;
            Extended(points, count, M, [a](int64_t i, double y) { a[i] = y; });
            std::memset(static_cast<void*>(a + E), 0, static_cast<size_t>(N - E) * sizeof(double));
        }
    });
    double norm = 0;
    if (!tablesOk || !WindowedSum(L, c, b, norm)) return false;
    TwoWays(together, [&](int part) {
        if (part == 0) {
            for (int64_t i = 0; i < L; ++i) b[i] /= norm;
            std::memset(static_cast<void*>(b + L), 0, static_cast<size_t>(N - L) * sizeof(double));
            FftBitReversed(B, mh);
        } else {
            FftBitReversed(A, mh);
        }
    });

    // With Z the half spectrum of a real sequence, 2 Xe(k) = Z(k) + Z*(-k)
    // and 2 Xo(k) = -i (Z(k) - Z*(-k)) are the spectra of its even and odd
    // values. The product's even and odd outputs have the spectra
    // XeHe + v XoHo and XeHo + XoHe (v = w^k of the half length); the sum
    // with i times the second, 4 times over, is what the last transform
    // takes, conjugated so that the forward transform inverts it.
    // In bit-reversed order, frequency k at position p in [2^j, 2^(j+1))
    // finds -k at the mirrored position 3 * 2^j - 1 - p; positions 0 and 1
    // hold the frequencies 0 and N/4, their own partners.
    auto product = [](Complex za, Complex zb, Complex ha, Complex hb, Complex v) {
        const Complex xe{za.re + zb.re, za.im - zb.im};
        const Complex xo{za.im + zb.im, -(za.re - zb.re)};
        const Complex he{ha.re + hb.re, ha.im - hb.im};
        const Complex ho{ha.im + hb.im, -(ha.re - hb.re)};
        const Complex oo = Mul(v, Mul(xo, ho));
        const Complex ee = Mul(xe, he);
        const Complex even{ee.re + oo.re, ee.im + oo.im};
        const Complex x1 = Mul(xe, ho), x2 = Mul(xo, he);
        const Complex odd{x1.re + x2.re, x1.im + x2.im};
        return Complex{even.re - odd.im, -(even.im + odd.re)};
    };
    A[0] = product(A[0], A[0], B[0], B[0], Complex{1.0, 0.0});
    A[1] = product(A[1], A[1], B[1], B[1], Complex{-1.0, 0.0});
    const Complex* f = g_reversedFactors.t;
    const int64_t first = (L - 1) / 2, last = (L - 1 + count - 1) / 2;
    const double scale = 2.0 * static_cast<double>(N);
    // Each half of the work on its own thread: the pairs of each block, the
    // reordering, the first stage, then the transform's two halves, which are
    // independent after it, and the outputs.
    TwoWays(together, [&](int part) {
        for (int64_t lo = 2; lo < Nh; lo *= 2) {
            const int64_t mirror = 3 * lo - 1;
            const Complex* fl = f + lo / 2 - lo;
            const int64_t from = lo + (part == 0 ? 0 : lo / 4);
            const int64_t to = lo / 2 == 1 ? (part == 0 ? lo + 1 : lo) : lo + (part == 0 ? lo / 4 : lo / 2);
            for (int64_t p = from; p < to; ++p) {
                const int64_t q = mirror - p;
                const Complex v = fl[p];
                const Complex xp = A[p], xq = A[q], hp = B[p], hq = B[q];
                A[p] = product(xp, xq, hp, hq, v);
                A[q] = product(xq, xp, hq, hp, Complex{v.re, -v.im});
            }
        }
    });
    TwoWays(together, [&](int part) {
        BitReverseGather(A, D, mh, part == 0 ? 0 : Nh / 2, part == 0 ? Nh / 2 : Nh);
    });
    const Complex* firstStage = g_twiddles.staged + g_twiddles.offset[0];
    TwoWays(together, [&](int part) {
        FirstStageRange(D, Nh / 2, firstStage, part == 0 ? 0 : Nh / 4, part == 0 ? Nh / 4 : Nh / 2);
    });
    // The second half's outputs are in the second half of the bit-reversed
    // order: the output range splits where the halves meet.
    TwoWays(together, [&](int part) {
        if (mh > 1) FftStages(D + (part == 0 ? 0 : Nh / 2), Nh / 2, 1, mh, 0);
    });
    TwoWays(together, [&](int part) {
        const int64_t middle = first + (last + 1 - first) / 2;
        const int64_t lo = part == 0 ? first : middle, hi = part == 0 ? middle : last + 1;
        BitReverseGather(D, B, mh, lo, hi);
        // The transform of the conjugate is the conjugate of the unscaled
        // inverse, 2 N times the outputs: real parts the even outputs,
        // negated imaginary parts the odd ones.
        const int64_t tFirst = std::max<int64_t>(0, 2 * lo - (L - 1));
        const int64_t tEnd = std::min<int64_t>(count, 2 * hi - (L - 1));
        for (int64_t t = tFirst; t < tEnd; ++t) {
            const int64_t j = t + L - 1;
            const Complex z = B[j >> 1];
            points[t].Y = (j & 1) ? -z.im / scale : z.re / scale;
        }
    });
    return true;
}

int CeilExponent(int64_t n) {
    int m = 0;
    while ((int64_t{1} << m) < n) ++m;
    return m;
}

}  // namespace

FirMethod UseFirMethod(FirMethod method) {
    const FirMethod before = g_firMethod;
    g_firMethod = method;
    return before;
}

bool FirDirectIsCheaper(int64_t count, int64_t taps, int64_t transformSize) {
    // The direct sum's terms and outputs against the transforms' butterflies
    // (one and a half transforms of the size) and about six linear passes.
    const int m = CeilExponent(transformSize);
    const double direct = static_cast<double>(count) *
                          (kFirDirectTermCost * static_cast<double>(taps) + kFirDirectPointCost);
    const double transform = static_cast<double>(transformSize) *
                             (kFirButterflyCost * 1.5 * m + kFirPassCost * 6);
    return direct <= transform;
}

bool FirLowPass(Point* points, int32_t count, int32_t taps, double fc, int32_t fftSize) {
    if (!points || count < 1 || taps <= 1 || !(fc > 0) || !(fc < 1)) return false;
    const int64_t L = int64_t{taps} + (taps % 2 == 0 ? 1 : 0);
    const int64_t M = (L - 1) / 2;
    if (M > count || Exponent(fftSize) < 0 || fftSize < count + L - 1) return false;

    // The linear convolution's outputs L-1 .. L-1+count-1 need no longer
    // transform than count + L - 1, whatever size the caller allowed.
    const int m = std::max(2, CeilExponent(count + L - 1));
    const bool direct = g_firMethod == FirMethod::Cheaper
                            ? FirDirectIsCheaper(count, L, int64_t{1} << m)
                            : g_firMethod == FirMethod::Direct;
    if (!direct) return FirByTransform(points, count, fc, L, m);
    std::unique_ptr<double[]> h(new (std::nothrow) double[static_cast<size_t>(L)]);
    return h && FirCoefficients(L, fc, h.get()) && FirDirect(points, count, h.get(), L);
}

}  // namespace quillon::corvex
