#pragma once
// The low-pass filter's outputs worked out term by term from its rule, for
// the tests of the library, its exported entry and the low-pass dialog:
// L = taps made odd (one more when even), M = (L - 1) / 2; coefficient M is
// the cut-off fc, coefficient M +- i is sin(fc t) / t with t = i * 3.1415926535;
// each is weighted by the window 0.5 - 0.5 cos(i * 6.283185307 / (L - 1)) and
// divided by the magnitude of their sum; output t is the sum over
// d = -M .. M of coefficient M + d times the level (t - d) taken around the
// wave as if it repeated.
#include <cmath>
#include <cstdint>
#include <vector>

namespace quillon::test {

inline std::vector<double> ReferenceFirTaps(int taps, double fc) {
    const int L = taps % 2 == 0 ? taps + 1 : taps, M = (L - 1) / 2;
    std::vector<double> h(static_cast<std::size_t>(L));
    h[static_cast<std::size_t>(M)] = fc;
    for (int i = 1; i <= M; ++i) {
        const double t = i * 3.1415926535;
        h[static_cast<std::size_t>(M + i)] = h[static_cast<std::size_t>(M - i)] = std::sin(fc * t) / t;
    }
    double sum = 0;
    for (int i = 0; i < L; ++i) {
        h[static_cast<std::size_t>(i)] *= 0.5 - 0.5 * std::cos(i * (6.283185307 / (L - 1)));
        sum += h[static_cast<std::size_t>(i)];
    }
    for (double& c : h) c /= std::fabs(sum);
    return h;
}

// Every output, one coefficient at a time over all points (the sums run
// along the points, so that they take little time even for a filter as
// long as the wave).
inline std::vector<double> ReferenceFirOutputs(const std::vector<double>& y, int taps, double fc) {
    const std::vector<double> h = ReferenceFirTaps(taps, fc);
    const std::int64_t count = static_cast<std::int64_t>(y.size());
    const std::int64_t M = (static_cast<std::int64_t>(h.size()) - 1) / 2;
    // e[j] is the level (j - M) taken around the wave: e[t - d + M] = y((t - d) mod count).
    std::vector<double> e(static_cast<std::size_t>(count + 2 * M));
    for (std::int64_t j = 0; j < count + 2 * M; ++j)
        e[static_cast<std::size_t>(j)] = y[static_cast<std::size_t>(((j - M) % count + count) % count)];
    std::vector<double> out(static_cast<std::size_t>(count), 0.0);
    for (std::int64_t d = -M; d <= M; ++d) {
        const double c = h[static_cast<std::size_t>(M + d)];
        const double* src = e.data() + (M - d);
        double* dst = out.data();
        for (std::int64_t t = 0; t < count; ++t) dst[t] += c * src[t];
    }
    return out;
}

}  // namespace quillon::test
