#include "corvex/Numeric.h"
#include "tests/support/ReferenceFir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace quillon;

using corvex::Complex;
using corvex::Point;

namespace {

Complex Mul(Complex x, Complex y) { return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re}; }

// The transform exactly as the stage loops state it: one recurrence-built
// table read at stride, j outer and blocks inner, then the bit reversal.
void PlainFft(std::vector<Complex>& d) {
    const int n = static_cast<int>(d.size());
    int m = 0;
    while ((1 << m) < n) ++m;
    std::vector<Complex> table(n / 2 > 1 ? n / 2 - 1 : 1);
    const double theta = 4 * std::atan(1.0) / (n / 2);
    const Complex w1{std::cos(theta), -std::sin(theta)};
    table[0] = w1;
    for (int j = 1; j <= n / 2 - 2; ++j) table[j] = Mul(table[j - 1], w1);
    int L = n, stride = 1;
    for (int s = 0; s < m; ++s) {
        L /= 2;
        for (int i = 0; i < n; i += 2 * L) {
            const Complex a = d[i], b = d[i + L];
            d[i] = {a.re + b.re, a.im + b.im};
            d[i + L] = {a.re - b.re, a.im - b.im};
        }
        for (int j = 1; j < L; ++j) {
            const Complex w = table[stride * j - 1];
            for (int i = j; i < n; i += 2 * L) {
                const Complex a = d[i], b = d[i + L];
                d[i] = {a.re + b.re, a.im + b.im};
                d[i + L] = Mul({a.re - b.re, a.im - b.im}, w);
            }
        }
        stride *= 2;
    }
    int j = 0;
    for (int i = 1; i <= n - 2; ++i) {
        int k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
        if (i < j) std::swap(d[i], d[j]);
    }
}

std::vector<Complex> RandomSignal(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1, 1);
    std::vector<Complex> v(n);
    for (Complex& c : v) c = {dist(gen), dist(gen)};
    return v;
}

std::vector<Point> Wave(const std::vector<double>& y) {
    std::vector<Point> p(y.size());
    for (size_t i = 0; i < y.size(); ++i) p[i] = {double(i), y[i]};
    return p;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(CorvexFft, SmallExamples) {
    std::vector<Complex> impulse = {{1, 0}, {0, 0}, {0, 0}, {0, 0}};
    ASSERT_EQ(corvex::FftInPlace(impulse.data(), 4), 0);
    for (const Complex& c : impulse) {
        EXPECT_EQ(c.re, 1);
        EXPECT_EQ(c.im, 0);
    }
    std::vector<Complex> ones(4, Complex{1, 0});
    ASSERT_EQ(corvex::FftInPlace(ones.data(), 4), 0);
    EXPECT_EQ(ones[0].re, 4);
    for (int k = 1; k < 4; ++k) EXPECT_NEAR(std::hypot(ones[k].re, ones[k].im), 0, 1e-15);
}

TEST(CorvexFft, RefusesSizesThatAreNotPowersOfTwo) {
    for (int n : {1, 3, 6, 0, -4, 12}) {
        std::vector<Complex> d(std::max(n, 1), Complex{2, 3});
        EXPECT_EQ(corvex::FftInPlace(d.data(), n), -1) << n;
        for (const Complex& c : d) EXPECT_TRUE(c.re == 2 && c.im == 3);
    }
    EXPECT_EQ(corvex::FftInPlace(nullptr, 8), -1);
}

TEST(CorvexFft, MatchesNaiveDftAndInverts) {
    for (int n : {2, 8, 64, 512}) {
        const std::vector<Complex> x = RandomSignal(n, n);
        std::vector<Complex> f = x;
        ASSERT_EQ(corvex::FftInPlace(f.data(), n), 0);
        for (int k = 0; k < n; ++k) {
            long double re = 0, im = 0;
            for (int t = 0; t < n; ++t) {
                const long double a = -2 * 3.14159265358979323846L * t * k / n;
                re += x[t].re * std::cos(a) - x[t].im * std::sin(a);
                im += x[t].re * std::sin(a) + x[t].im * std::cos(a);
            }
            EXPECT_NEAR(f[k].re, double(re), 1e-9 * n) << n << " " << k;
            EXPECT_NEAR(f[k].im, double(im), 1e-9 * n) << n << " " << k;
        }
        std::vector<Complex> back(n);
        ASSERT_EQ(corvex::InverseFft(f.data(), back.data(), n), 0);
        for (int t = 0; t < n; ++t) {
            EXPECT_NEAR(back[t].re, x[t].re, 1e-12);
            EXPECT_NEAR(back[t].im, x[t].im, 1e-12);
        }
    }
}

TEST(CorvexFft, BitIdenticalToThePlainStageLoops) {
    // Sizes on both sides of the cache blocking, odd and even stage counts;
    // alternating sizes rebuild the twiddle table; with and without the wide
    // vector kernels.
    for (int m : {1, 2, 3, 5, 10, 13, 14, 15, 16, 17, 4, 16, -14, -17, -5}) {
        const bool narrow = m < 0;
        if (narrow) m = -m;
        const bool before = corvex::UseWideKernels(!narrow);
        const int n = 1 << m;
        std::vector<Complex> fast = RandomSignal(n, 100 + m);
        std::vector<Complex> plain = fast;
        ASSERT_EQ(corvex::FftInPlace(fast.data(), n), 0);
        corvex::UseWideKernels(before);
        PlainFft(plain);
        for (int k = 0; k < n; ++k) {
            ASSERT_TRUE(SameBits(fast[k].re, plain[k].re) && SameBits(fast[k].im, plain[k].im))
                << "n=" << n << " k=" << k;
        }
    }
}

namespace {

// The filter's outputs term by term: the windowed-sinc coefficients over the
// wave extended circularly, summed in long double.
std::vector<double> ReferenceFir(const std::vector<double>& y, int taps, double fc) {
    const int count = static_cast<int>(y.size());
    const int L = taps | 1, M = (L - 1) / 2;
    std::vector<double> h(L);
    h[M] = fc;
    for (int i = 1; i <= M; ++i) {
        const double t = i * 3.1415926535;
        h[M + i] = h[M - i] = std::sin(fc * t) / t;
    }
    double sum = 0;
    for (int i = 0; i < L; ++i) {
        h[i] *= 0.5 - 0.5 * std::cos(i * (6.283185307 / (L - 1)));
        sum += h[i];
    }
    std::vector<double> out(count);
    for (int t = 0; t < count; ++t) {
        long double acc = 0;
        for (int d = -M; d <= M; ++d)
            acc += static_cast<long double>(h[M + d] / std::fabs(sum)) * y[((t - d) % count + count) % count];
        out[t] = static_cast<double>(acc);
    }
    return out;
}

std::vector<double> RandomLevels(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1, 1);
    std::vector<double> y(n);
    for (double& v : y) v = dist(gen);
    return y;
}

struct FirCase { int count, taps; double fc; int N; };

// Runs the filter by the given method (and kernel width) and checks every
// output against the term-by-term reference.
void ExpectCloseToReference(const FirCase& c, corvex::FirMethod method, bool wide) {
    const std::vector<double> y = RandomLevels(c.count, static_cast<unsigned>(c.count * 7 + c.taps));
    std::vector<Point> p = Wave(y);
    const corvex::FirMethod methodBefore = corvex::UseFirMethod(method);
    const bool wideBefore = corvex::UseWideKernels(wide);
    const bool ran = corvex::FirLowPass(p.data(), c.count, c.taps, c.fc, c.N);
    corvex::UseWideKernels(wideBefore);
    corvex::UseFirMethod(methodBefore);
    ASSERT_TRUE(ran) << c.count << " " << c.taps;
    const std::vector<double> ref = ReferenceFir(y, c.taps, c.fc);
    for (int t = 0; t < c.count; ++t) {
        ASSERT_NEAR(p[t].Y, ref[t], 1e-10) << "count=" << c.count << " taps=" << c.taps
                                            << " method=" << static_cast<int>(method) << " t=" << t;
        ASSERT_EQ(p[t].X, t);
    }
}

}  // namespace

TEST(CorvexFir, BothMethodsMatchTheTermByTermFilter) {
    // Odd and even taps, taps longer than the wave (up to a delay of the
    // whole wave), a single point, transform sizes at and above the least
    // that holds count + taps - 1, sizes on both sides of the cache blocking.
    const FirCase cases[] = {
        {10, 3, 0.5, 16},      {100, 21, 0.2, 512},    {1000, 101, 0.05, 4096},
        {999, 100, 0.1, 2048}, {100, 150, 0.2, 256},   {64, 129, 0.3, 256},
        {1, 2, 0.3, 4},        {2, 3, 0.4, 4},         {5000, 1999, 0.01, 8192},
        {20000, 1201, 0.3, 65536}, {3, 4, 0.7, 8},     {40000, 301, 0.02, 65536}};
    for (const FirCase& c : cases) {
        for (corvex::FirMethod method : {corvex::FirMethod::Direct, corvex::FirMethod::Transform}) {
            ExpectCloseToReference(c, method, true);
            ExpectCloseToReference(c, method, false);
        }
    }
}

TEST(CorvexFir, ChoosesTheCheaperMethodAroundItsBoundary) {
    // A short filter on a long wave is summed term by term, a long one goes
    // through the transforms.
    EXPECT_TRUE(corvex::FirDirectIsCheaper(1048576, 101, 2097152));
    EXPECT_FALSE(corvex::FirDirectIsCheaper(1048576, 1000001, 2097152));
    // On each side of the switch the filter keeps its outputs.
    const int count = 20000;
    int boundary = 0;
    for (int taps = 3; taps < count; taps += 2) {
        int m = 0;
        while ((1 << m) < count + taps - 1) ++m;
        if (!corvex::FirDirectIsCheaper(count, taps, int64_t{1} << m)) {
            boundary = taps;
            break;
        }
    }
    ASSERT_GT(boundary, 3);
    for (int taps : {boundary - 2, boundary, boundary + 2})
        ExpectCloseToReference({count, taps, 0.05, 65536}, corvex::FirMethod::Cheaper, true);
}

TEST(CorvexFir, FilterProperties) {
    // A flat wave keeps its level; even taps act as the next odd count.
    std::vector<Point> flat = Wave(std::vector<double>(300, 0.3));
    ASSERT_TRUE(corvex::FirLowPass(flat.data(), 300, 41, 0.1, 1024));
    for (const Point& q : flat) EXPECT_NEAR(q.Y, 0.3, 1e-12);

    std::vector<double> spike(401, 0.0);
    spike[200] = 1;
    std::vector<Point> a = Wave(spike), b = Wave(spike);
    ASSERT_TRUE(corvex::FirLowPass(a.data(), 401, 20, 0.1, 1024));
    ASSERT_TRUE(corvex::FirLowPass(b.data(), 401, 21, 0.1, 1024));
    for (int t = 0; t < 401; ++t) EXPECT_EQ(a[t].Y, b[t].Y);
    // A symmetric bump centred on the raised point (to the window's constant
    // 6.283185307, which is not quite 2 pi).
    EXPECT_GT(a[200].Y, a[199].Y);
    for (int d = 1; d <= 15; ++d) EXPECT_NEAR(a[200 - d].Y, a[200 + d].Y, 1e-10);

    // The ends wrap: a ramp's ends are pulled toward 0.
    std::vector<double> ramp(200);
    for (int i = 0; i < 200; ++i) ramp[i] = -1 + 2.0 * i / 199;
    std::vector<Point> r = Wave(ramp);
    ASSERT_TRUE(corvex::FirLowPass(r.data(), 200, 31, 0.1, 512));
    EXPECT_GT(r[0].Y, -0.9);
    EXPECT_LT(r[199].Y, 0.9);
}

TEST(CorvexFir, InvalidArgumentsLeaveThePointsUnchanged) {
    std::vector<double> y(100);
    for (int i = 0; i < 100; ++i) y[i] = std::sin(i * 0.3);
    struct Case { int count, taps; double fc; int N; };
    for (Case c : {Case{100, 11, 1.0, 256}, Case{100, 11, 1.5, 256}, Case{100, 11, 0.0, 256},
                   Case{100, 11, -0.2, 256}, Case{100, 11, NAN, 256}, Case{100, 11, INFINITY, 256},
                   Case{100, 1, 0.2, 256}, Case{100, 0, 0.2, 256}, Case{100, 11, 0.2, 100},
                   Case{100, 11, 0.2, 64},      // too small for count + taps - 1
                   Case{100, 301, 0.2, 1024},   // more delay than points
                   Case{0, 11, 0.2, 256}, Case{-5, 11, 0.2, 256}}) {
        std::vector<Point> p = Wave(y);
        EXPECT_FALSE(corvex::FirLowPass(p.data(), c.count, c.taps, c.fc, c.N))
            << c.count << " " << c.taps << " " << c.fc << " " << c.N;
        for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i].Y, y[i]);
    }
    EXPECT_FALSE(corvex::FirLowPass(nullptr, 100, 11, 0.2, 256));
}

// The dialog's smallest cut-off on every wave of 1 to 2100 points: the FFT
// size the least power of two of at least three times the points, the
// cut-off 2 / that size, and taps of n - 1 (what the dialog hands over at
// that cut-off), n and n + 1, so that count + taps - 1 passes every power of
// two at one less, equal and one more (1025 points and 1024 taps: 2049
// values to transform). Every output of the cheaper method and of the
// transforms against the term-by-term filter; where count + taps - 1 lies
// within 2 of a power of two also the term-by-term method and the narrow
// kernels.
TEST(CorvexFir, EveryCountUpTo2100WithTapsAroundTheCount) {
    int nearPowers = 0;
    for (int n = 1; n <= 2100; ++n) {
        int l = 1;
        while (l < 3 * n) l *= 2;
        const double fc = 2.0 / l;
        const std::vector<double> y = RandomLevels(n, static_cast<unsigned>(n));
        std::vector<double> ref;
        int refLength = 0;
        for (int taps = n - 1; taps <= n + 1; ++taps) {
            if (taps < 2) continue;
            const int values = n + (taps | 1) - 1;  // count + L - 1, L the odd length
            bool near = false;
            for (int p = 1; p <= 2 * 8192; p *= 2)
                if (std::abs(n + taps - 1 - p) <= 2 || std::abs(values - p) <= 2) near = true;
            nearPowers += near;
            if ((taps | 1) != refLength) {  // n and n + 1 taps may make the same odd length
                ref = test::ReferenceFirOutputs(y, taps, fc);
                refLength = taps | 1;
            }
            struct Run {
                corvex::FirMethod method;
                bool wide;
            };
            std::vector<Run> runs = {{corvex::FirMethod::Cheaper, true}, {corvex::FirMethod::Transform, true}};
            if (near) {
                runs.push_back({corvex::FirMethod::Direct, true});
                runs.push_back({corvex::FirMethod::Transform, false});
                runs.push_back({corvex::FirMethod::Direct, false});
            }
            for (const Run& r : runs) {
                std::vector<Point> p = Wave(y);
                const corvex::FirMethod methodBefore = corvex::UseFirMethod(r.method);
                const bool wideBefore = corvex::UseWideKernels(r.wide);
                const bool ran = corvex::FirLowPass(p.data(), n, taps, fc, l);
                corvex::UseWideKernels(wideBefore);
                corvex::UseFirMethod(methodBefore);
                ASSERT_TRUE(ran) << "n=" << n << " taps=" << taps;
                for (int t = 0; t < n; ++t) {
                    ASSERT_NEAR(p[t].Y, ref[t], 1e-12) << "n=" << n << " taps=" << taps << " method="
                                                       << static_cast<int>(r.method) << " wide=" << r.wide
                                                       << " t=" << t;
                    ASSERT_EQ(p[t].X, t);
                }
            }
        }
    }
    EXPECT_GT(nearPowers, 60);
}
