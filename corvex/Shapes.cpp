// Standard shapes: sine, square, ramp, pulse, exponential rise and fall,
// noise, sinc and DC, written into a run of points.
#include "corvex/Numeric.h"

#include <cmath>
#include <cstdint>
#include <ctime>

namespace quillon::corvex {
namespace {

constexpr double kTwoPi = 6.2831853;  // the shapes' own forms of 2 pi and pi
constexpr double kPi = 3.14159265;

uint32_t g_randomState = 0;  // kept between calls, reseeded by every noise shape

bool Finite(float v) { return std::isfinite(v); }

// Calls f(i, k, kT, v, j) for every position i = 0..N-1 in period order, with
// kT = k*T the nominal start of its period k, j = i - k*T the offset from it
// and v = j / T the phase within the period.
template <typename F>
void ForEachPosition(int64_t N, int64_t C, F&& f) {
    if (N % C == 0) {
        const int64_t Ti = N / C;
        const double T = static_cast<double>(Ti);
        for (int64_t k = 0, i = 0; k < C; ++k) {
            const double kT = static_cast<double>(k) * T;
            for (int64_t e = (k + 1) * Ti; i < e; ++i) {
                const double j = static_cast<double>(i) - kT;
                f(i, k, kT, j / T, j);
            }
        }
        return;
    }
    // Unequal split: period k runs from trunc(k*T + 1) to trunc((k+1)*T) (the
    // first from 0, the last to N-1), so the periods tile 0..N-1 and period k
    // ends where period k+1 begins. More periods than positions leave most of
    // them empty; the period of each position is found without visiting them.
    const double T = static_cast<double>(N) / static_cast<double>(C);
    auto periodEnd = [&](int64_t k) -> int64_t {  // e(k) for k <= C-2
        return static_cast<int64_t>(std::trunc(static_cast<double>(k + 1) * T));
    };
    int64_t k = 0;
    for (int64_t i = 0; i < N; ++i) {
        if (k <= C - 2 && periodEnd(k) < i) {
            int64_t guess = static_cast<int64_t>(static_cast<double>(i) / T) - 2;
            if (guess > k) k = guess < C - 2 ? guess : C - 2;
            while (k <= C - 2 && periodEnd(k) < i) ++k;
        }
        const double kT = static_cast<double>(k) * T;
        const double j = static_cast<double>(i) - kT;
        f(i, k, kT, j / T, j);
    }
}

}  // namespace

void SeedRandom(uint32_t seed) { g_randomState = seed; }

int RandomDraw() {
    g_randomState = g_randomState * 214013u + 2531011u;
    return static_cast<int>((g_randomState >> 16) & 0x7FFFu);
}

double RandomInRange(double lo, double hi) {
    const int32_t L = static_cast<int32_t>(std::trunc(lo * 10000));
    const int32_t U = static_cast<int32_t>(std::trunc(hi * 10000));
    const int32_t a = RandomDraw();
    const int32_t p = a * RandomDraw();
    if (U == L) return L / 10000.0;
    return (L + p % (U - L)) / 10000.0;
}

uint32_t TickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

bool DrawCurves(Point* points, int32_t first, int32_t count, const ShapeArgs& args,
                uint32_t noiseSeed) {
    if (!points || first < 0 || count < 0) return false;
    if (static_cast<int64_t>(first) + count > int64_t{INT32_MAX} + 1) return false;
    if (!Finite(args.amplitude) || !Finite(args.offset) || !Finite(args.phase) ||
        !Finite(args.damping))
        return false;

    const int64_t N = count;
    Point* run = points + first;
    for (int64_t i = 0; i < N; ++i) run[i].X = static_cast<double>(first + i);
    if (N == 0 || args.cycles < 1 || args.waveType < 0 || args.waveType > 8) return true;

    const double A = args.amplitude;
    const double B = args.offset;
    const double P = args.phase;
    const int64_t C = args.cycles;

    switch (args.waveType) {
    case 0: {  // sine, computed directly
        const double shift = static_cast<double>(args.phase + args.phase) * kPi / 360;
        for (int64_t i = 0; i < N; ++i)
            run[i].Y = std::sin(static_cast<double>(i) * kTwoPi * static_cast<double>(C) /
                                    static_cast<double>(N) +
                                shift) *
                           A +
                       B;
        return true;
    }
    case 6:  // noise
        SeedRandom(noiseSeed);
        for (int64_t i = 0; i < N; ++i) run[i].Y = RandomInRange(-1.0, 1.0) * A + B;
        return true;
    case 8:  // DC
        for (int64_t i = 0; i < N; ++i) run[i].Y = B;
        return true;
    default:
        break;
    }

    // The other shapes are built period by period and rotated left by the
    // phase: output i takes the shape at position (i + r) mod N. The rotation
    // rounds a fraction above one half up and exactly one half down; it is
    // limited to N (no move), and a negative one is taken modulo N.
    const double T = (N % C == 0) ? static_cast<double>(N / C)
                                  : static_cast<double>(N) / static_cast<double>(C);
    const double s = P * T / 360;
    double r = std::trunc(s);
    if (s - r > 0.5) r += 1;
    if (r >= static_cast<double>(N)) r = 0;
    if (r < 0) {
        r = std::fmod(r, static_cast<double>(N));
        if (r < 0) r += static_cast<double>(N);
    }
    const int64_t rot = static_cast<int64_t>(r) % N;
    auto put = [&](int64_t position, double y) {
        int64_t i = position - rot;
        if (i < 0) i += N;
        run[i].Y = y;
    };

    const double twoA = 2 * A;
    switch (args.waveType) {
    case 1: {  // square
        const double dutyFraction = args.duty / 100.0;
        const bool normal = static_cast<float>(args.duty * 18) - args.phase * 5.0f >= 0;
        const double inside = normal ? B + A : B - A;
        const double outside = normal ? B - A : B + A;
        ForEachPosition(N, C, [&](int64_t i, int64_t k, double kT, double, double) {
            const double x = static_cast<double>(i);
            const bool in = x >= kT && x < (dutyFraction + static_cast<double>(k)) * T;
            put(i, in ? inside : outside);
        });
        return true;
    }
    case 2: {  // ramp
        const int S = args.symmetry;
        if (S < 0 || S > 100) {
            for (int64_t i = 0; i < N; ++i) run[i].Y = 0;
            return true;
        }
        const double h = S * 0.5 / 100;
        ForEachPosition(N, C, [&](int64_t i, int64_t, double, double v, double) {
            double y = 0;
            if (S == 0) {
                y = twoA * (0.5 - v) + B;
            } else if (S == 100) {
                y = (v >= 0 && v < 0.5) ? twoA * v + B : twoA * (v - 1) + B;
            } else if (v >= 0 && v < h) {
                y = twoA * v * 100 / S + B;
            } else if (v >= h && v < 1 - h) {
                y = twoA * 100 / (100 - S) * (0.5 - v) + B;
            } else if (v >= 1 - h) {
                y = twoA * (v - 1) * 100 / S + B;
            }
            put(i, y);
        });
        return true;
    }
    case 3: {  // pulse
        const int64_t W = args.pulseWidth;
        const int64_t E = args.pulseSlope;
        const double Wd = static_cast<double>(W);
        if (E == 0 || E == 1) {
            ForEachPosition(N, C, [&](int64_t i, int64_t, double, double, double j) {
                put(i, j < Wd ? B + A : B);
            });
            return true;
        }
        const double step = A / static_cast<double>(E - 1);
        const double riseEnd = static_cast<double>(E - 1);
        const double topEnd = static_cast<double>(W - 1);
        const double fallEnd = static_cast<double>(W + E - 2);
        ForEachPosition(N, C, [&](int64_t i, int64_t, double, double, double j) {
            double y;
            if (j <= riseEnd)
                y = B + step * j;
            else if (j <= topEnd)
                y = B + A;
            else if (j <= fallEnd)
                y = B + step * (fallEnd - j);
            else
                y = B;
            put(i, y);
        });
        return true;
    }
    case 4: {  // exponential rise
        const double K = args.damping;
        ForEachPosition(N, C, [&](int64_t i, int64_t, double, double v, double) {
            put(i, (1 - std::exp(K * v)) * A + B);
        });
        return true;
    }
    case 5: {  // exponential fall
        const double K = args.damping;
        ForEachPosition(N, C, [&](int64_t i, int64_t, double, double v, double) {
            put(i, std::exp(K * v) * A + B);
        });
        return true;
    }
    case 7: {  // sinc; with no zero crossings the limit sin(u)/u = 1 holds everywhere
        const double H = args.overZero;
        ForEachPosition(N, C, [&](int64_t i, int64_t, double, double v, double) {
            if (args.overZero == 0 || v == 0.5) {
                put(i, B + A);
                return;
            }
            const double u = H * kTwoPi * (v - 0.5);
            put(i, std::sin(u) * A / u + B);
        });
        return true;
    }
    default:
        return true;
    }
}

}  // namespace quillon::corvex
