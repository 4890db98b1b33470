// Corvex routines on waves of 1,048,576 points, through the exported interface.
// Where FFTW is installed, the FIR low-pass is set against the same filter
// computed with FFTW's real transforms under measured plans (FFTW is used by
// this benchmark only).
#include "corvex/Corvex.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#if defined(QUILLON_BENCH_FFTW)
#include <fftw3.h>

#endif

namespace {

// This is 2 to the power 20. The benchmarks report their rate in these points, so changing it also
// calls for a look at the fixed FFT sizes and buffer lengths below.
constexpr int32_t kPoints = 1048576;

// A slow sine with a period of about 6283 points plus a tenth of a fast one of about 17 points.
// The values stay within 1.1 either way and are the same in each run, so timings can be compared.
std::vector<CorvexWavePoint> Wave(int32_t n = kPoints) {
    std::vector<CorvexWavePoint> p(n);
    for (int32_t i = 0; i < n; ++i) p[i] = {double(i), std::sin(i * 0.001) + 0.1 * std::sin(i * 0.37)};
    return p;
}

// The twiddle table of the FFT size is built by the first call and kept.
void BM_FirCalculate(benchmark::State& state) {
    std::vector<CorvexWavePoint> p = Wave();
    const int32_t taps = static_cast<int32_t>(state.range(0));
    // Runs once outside the timed loop, so that building the table is not counted.
    Fir_Calculate(p.data(), kPoints, taps, 0.01, 4194304);
    for (auto _ : state) {
        Fir_Calculate(p.data(), kPoints, taps, 0.01, 4194304);  // FFT of 2^22 points
        benchmark::DoNotOptimize(p.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_FirCalculate)->Arg(1000001)->Arg(101)->Unit(benchmark::kMillisecond)->Iterations(5);

// A first call at a new FFT size, twiddle table built and fresh memory
// faulted in included.
void BM_FirCalculateFirstCall(benchmark::State& state) {
    // The small wave serves only to make the routine work at another FFT size between the measured
    // calls.
    std::vector<CorvexWavePoint> p = Wave(), small = Wave(1024);
    for (auto _ : state) {
        // The timer stands still while the tables are displaced and memory is given back; only the
        // large call after it is measured.
        state.PauseTiming();
        Fir_Calculate(small.data(), 1024, 301, 0.1, 4096);  // another size: the tables are replaced
        malloc_trim(0);  // and the freed memory goes back to the system
        state.ResumeTiming();
        Fir_Calculate(p.data(), kPoints, 1000001, 0.01, 4194304);
        benchmark::DoNotOptimize(p.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_FirCalculateFirstCall)->Unit(benchmark::kMillisecond)->Iterations(3);

#if defined(QUILLON_BENCH_FFTW)
// The same job with FFTW: the coefficients, the circularly extended wave, the
// real transforms of both at the least power of two that holds
// count + taps - 1 values (r2c, product, c2r), plans measured beforehand.
// Arg 1 (the second argument) 1: complex transforms of the caller's FFT size
// (4,194,304) instead, the way the filter used to run.
void BM_FftwFir(benchmark::State& state) {
    std::vector<CorvexWavePoint> p = Wave();
    const int64_t taps = state.range(0);
    const bool complexCaller = state.range(1) != 0;
    const double fc = 0.01;
    // An even tap count is raised to the next odd one, so the filter has a centre tap with M taps
    // on each side: 100 becomes 101 with M = 50. M may not exceed count, as M points are taken
    // from each end of the wave.
    const int64_t L = taps | 1, M = (L - 1) / 2, count = kPoints;
    // For 1,000,001 taps the sum is 2,048,576, and for 101 taps it is 1,048,676. Both lie above
    // 2^20, so both end at 2^21 = 2,097,152.
    int64_t N = 1;
    while (N < count + L - 1) N *= 2;
    if (complexCaller) N = 4194304;
    // The spectrum of real input is symmetric, so N / 2 + 1 values hold all of it; the complex
    // transform needs all N.
    const int64_t bins = complexCaller ? N : N / 2 + 1;
    // In complex mode the buffer holds real and imaginary parts in turn, hence two reals per
    // value. The casts below rely on this layout.
    double* x = fftw_alloc_real(static_cast<size_t>(complexCaller ? 2 * N : N));
    double* hx = fftw_alloc_real(static_cast<size_t>(complexCaller ? 2 * N : N));
    fftw_complex* X = fftw_alloc_complex(static_cast<size_t>(bins));
    fftw_complex* H = fftw_alloc_complex(static_cast<size_t>(bins));
    // Planning with FFTW_MEASURE overwrites the arrays, so the plans are made before any data is
    // put in; the loop fills the buffers anew each time.
    fftw_plan fx, fh, back;
    const int n = static_cast<int>(N);
    if (complexCaller) {
        fftw_complex* cx = reinterpret_cast<fftw_complex*>(x);
        fftw_complex* ch = reinterpret_cast<fftw_complex*>(hx);
        fx = fftw_plan_dft_1d(n, cx, X, FFTW_FORWARD, FFTW_MEASURE);
        fh = fftw_plan_dft_1d(n, ch, H, FFTW_FORWARD, FFTW_MEASURE);
        back = fftw_plan_dft_1d(n, X, cx, FFTW_BACKWARD, FFTW_MEASURE);
    } else {
        fx = fftw_plan_dft_r2c_1d(n, x, X, FFTW_MEASURE);
        fh = fftw_plan_dft_r2c_1d(n, hx, H, FFTW_MEASURE);
        // This transform destroys its input X. That does no harm, as X is computed again in each
        // iteration.
        back = fftw_plan_dft_c2r_1d(n, X, x, FFTW_MEASURE);
    }
    const int64_t stride = complexCaller ? 2 : 1;  // reals per value
    for (auto _ : state) {
        // The coefficients are worked out inside the timed loop, so their cost is part of the
        // figure.
        std::vector<double> h(static_cast<size_t>(L));
        // The centre tap is the limit of sin(fc * t) / t for t going to 0. It is set by hand
        // because the formula would divide by zero there.
        h[M] = fc;
        for (int64_t i = 1; i <= M; ++i) {
            const double t = static_cast<double>(i) * 3.1415926535;
            h[M + i] = h[M - i] = std::sin(fc * t) / t;
        }
        // A Hann window over the taps: with 101 taps the weight is 0 at both ends and 1 at tap 50.
        // L must be above 1, or this divides by zero.
        const double w = 6.283185307 / static_cast<double>(L - 1);
        double sum = 0;
        for (int64_t i = 0; i < L; ++i) {
            h[i] = (0.5 - 0.5 * std::cos(static_cast<double>(i) * w)) * h[i];
            sum += h[i];
        }
        // Clears what the last inverse transform left in x, the tail past the data and, in complex
        // mode, the imaginary parts.
        for (int64_t i = 0; i < N * stride; ++i) x[i] = hx[i] = 0.0;
        // Dividing by the size of the sum keeps the level of a constant wave from being scaled by
        // the filter.
        for (int64_t i = 0; i < L; ++i) hx[i * stride] = h[i] / std::fabs(sum);
        // The wave is laid out as if it repeats: its last M points, the whole wave from index M,
        // then its first M points. With 101 taps, x[0] to x[49] hold the last 50 points. The total
        // is count + L - 1 values, which is why N must be at least that.
        for (int64_t i = 0; i < M; ++i) x[i * stride] = p[count - M + i].Y;
        for (int64_t t = 0; t < count; ++t) x[(M + t) * stride] = p[t].Y;
        for (int64_t i = 0; i < M; ++i) x[(M + count + i) * stride] = p[i].Y;
        fftw_execute(fx);
        fftw_execute(fh);
        // A complex product per bin, which is a circular convolution of the wave with the taps.
        // Both parts are computed before X is written, since each needs the old values.
        for (int64_t k = 0; k < bins; ++k) {
            const double re = X[k][0] * H[k][0] - X[k][1] * H[k][1];
            const double im = X[k][0] * H[k][1] + X[k][1] * H[k][0];
            X[k][0] = re;
            X[k][1] = im;
        }
        fftw_execute(back);
        // The M points put in front and the filter's own delay of M add up to L - 1, so point t is
        // found there. Values that wrap round land only below index L - 1 and are never read. FFTW
        // does not scale its transforms, hence the division by N. The next iteration filters this
        // result again.
        for (int64_t t = 0; t < count; ++t) p[t].Y = x[(t + L - 1) * stride] / static_cast<double>(N);
        benchmark::DoNotOptimize(p.data());
    }
    fftw_destroy_plan(fx);
    fftw_destroy_plan(fh);
    fftw_destroy_plan(back);
    fftw_free(x);
    fftw_free(hx);
    fftw_free(X);
    fftw_free(H);
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.SetLabel(complexCaller ? "complex, caller's size" : "real, least size");
}
// Each pair is the tap count and the mode; the complex mode is run for the long filter only.
BENCHMARK(BM_FftwFir)->Args({1000001, 0})->Args({1000001, 1})->Args({101, 0})
    ->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

void BM_DrawCurves(benchmark::State& state) {
    std::vector<CorvexWavePoint> p(kPoints);
    const int16_t type = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        drawcurves(p.data(), 0, kPoints, type, 0.8f, 0.1f, 7, 33.0f, 30, 40000, 5000, 30, 5, -3.0f);
        benchmark::DoNotOptimize(p.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    // Indexed by the benchmark's argument, so the nine names must cover the range 0 to 8
    // registered below.
    static const char* names[] = {"Sine", "Square", "Ramp", "Pulse", "ExpRise", "ExpFall",
                                  "Noise", "Sinc", "DC"};
    state.SetLabel(names[type]);
}
BENCHMARK(BM_DrawCurves)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

void BM_ResizeWv(benchmark::State& state) {
    const std::vector<CorvexWavePoint> source = Wave();
    const int32_t added = static_cast<int32_t>(state.range(0));
    // Room for the grown wave and one point more: 2,097,153 points when kPoints are added. A
    // negative number shrinks the wave, and then the source length plus one is enough.
    std::vector<CorvexWavePoint> p(kPoints + (added > 0 ? added : 0) + 1), scratch(kPoints);
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts from the same points; the copy is kept out of the timing.
        std::copy(source.begin(), source.end(), p.begin());
        state.ResumeTiming();
        resizewv(p.data(), scratch.data(), kPoints, added, 80, 0);
        benchmark::DoNotOptimize(p.data());
    }
    // The rate counts source points, not the points of the resized wave.
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ResizeWv)->Arg(kPoints)->Arg(-kPoints / 2)->Unit(benchmark::kMillisecond);

void BM_MaxMin(benchmark::State& state) {
    const std::vector<CorvexWavePoint> p = Wave();
    double mx = 0, mn = 0;
    for (auto _ : state) {
        MaxMin(p.data(), kPoints, &mx, &mn);
        benchmark::DoNotOptimize(mx);
        benchmark::DoNotOptimize(mn);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_MaxMin)->Unit(benchmark::kMicrosecond);

void BM_CorvexDot(benchmark::State& state) {
    const std::vector<CorvexWavePoint> p = Wave();
    std::vector<CorvexPixelPoint> px(kPoints);
    // The width is passed as a 16-bit number, so an argument may not go above 32767.
    const int16_t width = static_cast<int16_t>(state.range(0));
    int32_t n = 0;
    for (auto _ : state) {
        // The limits of 1.2 and -1.2 enclose the wave, which stays within 1.1. Over the whole
        // wave, width 1000 puts about 1049 points on a pixel column and width 30000 about 35.
        CorvexDot(p.data(), px.data(), 0, kPoints - 1, 0, kPoints - 1, 1.2, -1.2, &n, width, 600);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["pixels"] = n;
}
BENCHMARK(BM_CorvexDot)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);

void BM_StoInitArbConstruct(benchmark::State& state) {
    std::vector<int16_t> words(kPoints), nodes(kPoints);
    const bool spread = state.range(0) != 0;
    // With spread set, only the first 65,536 words are nodes, one for each 16 points of the full
    // length; otherwise each word is one.
    const int32_t nodeCount = spread ? kPoints / 16 : kPoints;
    for (auto _ : state) {
        state.PauseTiming();
        // Refilled untimed before each call, so every call starts from the same nodes. Word 1 is
        // 13 with the top bit set, 0x800D; words past the nodes are 0.
        for (int32_t i = 0; i < kPoints; ++i)
            words[i] = i < nodeCount ? static_cast<int16_t>(((i * 13) & 0x3FFF) | 0x8000) : 0;
        state.ResumeTiming();
        stoInitArbConstruct(words.data(), nodes.data(), nodeCount - 1, 1, kPoints);
        benchmark::DoNotOptimize(words.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_StoInitArbConstruct)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Counting(benchmark::State& state) {
    std::vector<int32_t> words(kPoints, 0x5A5A);
    const int32_t bits[] = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    const int32_t bitCount = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        // Takes the last bitCount entries of the table: 1 passes only {0}, 16 passes the whole
        // table. The argument must therefore stay between 1 and 16.
        Counting(words.data(), kPoints, 0, 60000, 3, 2, bits + (16 - bitCount), bitCount);
        benchmark::DoNotOptimize(words.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Counting)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_DealValue(benchmark::State& state) {
    std::vector<int32_t> words(kPoints, 0x5A5A);
    for (auto _ : state) {
        Dealvalue(words.data(), kPoints, 5, 65535 - 32, 1);
        benchmark::DoNotOptimize(words.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DealValue)->Unit(benchmark::kMicrosecond);

void BM_DealInvAndClock(benchmark::State& state) {
    std::vector<int32_t> words(kPoints, 0x5A5A);
    for (auto _ : state) {
        Dealinv(words.data(), kPoints, 3, 3);
        DealClock(words.data(), kPoints, 4, 4);
        benchmark::DoNotOptimize(words.data());
    }
    // Two routines go over the points in each iteration, so the points count twice.
    state.SetItemsProcessed(state.iterations() * kPoints * 2);
}
BENCHMARK(BM_DealInvAndClock)->Unit(benchmark::kMicrosecond);

void BM_CopyPasteData(benchmark::State& state) {
    std::vector<int32_t> source(kPoints, 0x1234), destination(kPoints, 0);
    // The two lists go together entry by entry, and the 4 passed below is the length of both.
    const int16_t sb[] = {0, 1, 2, 3}, db[] = {8, 9, 10, 11};
    for (auto _ : state) {
        CopyPasteData(source.data(), destination.data(), kPoints, sb, db, 4);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_CopyPasteData)->Unit(benchmark::kMicrosecond);

void BM_GetBusDifPos(benchmark::State& state) {
    std::vector<int32_t> words(kPoints, 0x5);  // one long run
    const uint8_t members[] = {3, 2, 1, 0};
    double runEnd = 0;
    int32_t position = 0;
    for (auto _ : state) {
        // All words are alike, so no earlier change can cut the search short and the rate below
        // holds for the full range.
        GetBusDifPos(words.data(), kPoints, 0, kPoints - 1, 5, &runEnd, &position, 4, members);
        benchmark::DoNotOptimize(position);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_GetBusDifPos)->Unit(benchmark::kMicrosecond);

void BM_GetLinkOnePixel(benchmark::State& state) {
    std::vector<int32_t> words(kPoints, 0x8);  // no change: the whole range is scanned
    uint8_t flag = 0;
    for (auto _ : state) {
        GetLinkOnePixel(words.data(), 0, kPoints - 1, 3, kPoints, &flag);
        benchmark::DoNotOptimize(flag);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_GetLinkOnePixel)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which runs the benchmarks registered above; the library's own command-line
// options can pick some of them.
BENCHMARK_MAIN();
