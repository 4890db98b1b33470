#include "analog_view/CurvePlot.h"

#include "tests/analog_view/ViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace quillon;
using namespace quillon::core;

using namespace analog_view;

namespace {

std::vector<WavePoint> Wave(const std::vector<double>& levels) {
    std::vector<WavePoint> p(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) p[i] = {static_cast<double>(i), levels[i]};
    return p;
}

// True when `part` appears in `all` in this order (not necessarily adjacent).
bool InOrder(const std::vector<Vertex>& all, const std::vector<Vertex>& part) {
    auto it = all.begin();
    for (const Vertex& v : part) {
        it = std::find(it, all.end(), v);
        if (it == all.end()) return false;
        ++it;
    }
    return true;
}

}  // namespace

// Twelve points in a 3 x 11 plot: chunks of two points, each drawn to its
// extremes in index order (minimum first where it comes first, maximum first
// where it does), repeats of the same pixel dropped.
TEST_F(ViewTest, EnvelopeVerticesOfAKnownWave) {
    const auto pts = Wave({0, 1, -1, 0.6, 0.2, -0.6, 0, 0, -1, 1, 0.2, -0.2});
    const ViewGeometry g = MakeGeometry(3, 11, 0, 11, 1.0, -1.0);
    EXPECT_EQ(EnvelopeStep(g), 2);
    std::vector<Vertex> v;
    ComputeEnvelope(pts.data(), 12, g, v);
    EXPECT_EQ(v, (std::vector<Vertex>{{0, 5}, {0, 0}, {1, 10}, {1, 2}, {1, 4}, {1, 8}, {2, 5},
                                      {2, 10}, {2, 0}, {3, 4}, {3, 6}}));
}

TEST_F(ViewTest, EnvelopeOfA4096PointViewAtWidth600DrawsMaximumFirstWhereItComesFirst) {
    std::vector<double> levels(4096, 0.0);
    levels[301] = 0.9;   // chunk 300..302: maximum before minimum
    levels[302] = -0.9;
    levels[604] = -0.8;  // chunk 603..605: minimum before maximum
    levels[605] = 0.8;
    const auto pts = Wave(levels);
    const ViewGeometry g = MakeGeometry(600, 401, 0, 4095, 1.0, -1.0);
    EXPECT_EQ(EnvelopeStep(g), 3);  // nearest(4095 / 1200)
    std::vector<Vertex> v;
    ComputeEnvelope(pts.data(), 4096, g, v);
    const double kx = CurveXFactor(g);
    auto col = [&](int i) { return Nearest(i * kx); };
    EXPECT_TRUE(InOrder(v, {{col(300), 200}, {col(301), 20}, {col(302), 380}, {col(303), 200}}));
    EXPECT_TRUE(InOrder(v, {{col(603), 200}, {col(604), 360}, {col(605), 40}, {col(606), 200}}));
    // The line ends on the last visible point, at column W.
    EXPECT_EQ(v.back(), (Vertex{600, 200}));
}

TEST_F(ViewTest, ANarrowViewPassesThroughEveryPoint) {
    const auto levels = NoisyLevels(50);
    const auto pts = Wave(levels);
    const ViewGeometry g = MakeGeometry(100, 201, 0, 49, 1.0, -1.0);  // 49 < 2 * 100
    EXPECT_EQ(EnvelopeStep(g), 1);
    std::vector<Vertex> v;
    ComputeEnvelope(pts.data(), 50, g, v);
    ASSERT_EQ(v.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(v[i].x, Nearest(i * 100.0 / 49)) << i;
        EXPECT_EQ(v[i].y, Nearest((1.0 - levels[i]) * 100.0)) << i;
    }
}

TEST_F(ViewTest, TheLastChunkMayTakeItsExtremesPastTheView) {
    std::vector<double> levels(200, 0.0);
    levels[99] = 1.0;  // after the view's end (97), inside the last chunk 95..99
    const auto pts = Wave(levels);
    const ViewGeometry g = MakeGeometry(10, 21, 0, 97, 1.0, -1.0);
    EXPECT_EQ(EnvelopeStep(g), 5);
    std::vector<Vertex> v;
    ComputeEnvelope(pts.data(), 200, g, v);
    EXPECT_TRUE(InOrder(v, {{Nearest(99 * 10.0 / 97), 0}, {10, 10}}));
}

TEST_F(ViewTest, ASinglePointIsInvisibleAsALineAndOnePixelAsADot) {
    const auto pts = Wave({0.0});
    const ViewGeometry g = MakeGeometry(20, 21, 0, 10, 1.0, -1.0);
    CurveScratch scratch;
    platform::Surface line(20, 21, 0);
    PlotCurve(line, pts.data(), 1, g, true, CurveColour, CurvePen, scratch);
    EXPECT_EQ(scratch.vertices.size(), 1u);
    EXPECT_EQ(CountColour(line, CurveColour), 0);

    platform::Surface dots(20, 21, 0);
    PlotCurve(dots, pts.data(), 1, g, false, CurveColour, CurvePen, scratch);
    EXPECT_EQ(CountColour(dots, CurveColour), 1);
    EXPECT_EQ(dots.pixel(0, 10), CurveColour);
}

TEST_F(ViewTest, NothingIsDrawnWithoutSpanSizeOrVisiblePoints) {
    const auto pts = Wave(NoisyLevels(100));
    CurveScratch scratch;
    const ViewGeometry cases[] = {
        MakeGeometry(50, 50, 10, 10, 1.0, -1.0),   // zero index span
        MakeGeometry(50, 50, 0, 99, 0.3, 0.3),     // zero level span
        MakeGeometry(0, 50, 0, 99, 1.0, -1.0),     // no width
        MakeGeometry(50, 50, 150, 199, 1.0, -1.0), // view past the defined points
    };
    for (const ViewGeometry& g : cases) {
        for (bool dotLink : {true, false}) {
            platform::Surface s(50, 50, 0);
            PlotCurve(s, pts.data(), 100, g, dotLink, CurveColour, CurvePen, scratch);
            EXPECT_EQ(CountColour(s, CurveColour), 0) << g.S << ".." << g.E << " " << g.W;
        }
    }
}

TEST_F(ViewTest, DotsMapThroughTheLibraryAndDropConsecutiveRepeats) {
    const auto flat = Wave(std::vector<double>(101, 0.0));
    CurveScratch scratch;
    ComputeDots(flat.data(), 101, MakeGeometry(500, 201, 0, 100, 1.0, -1.0), scratch);
    ASSERT_EQ(scratch.pixelCount, 101);
    EXPECT_EQ(scratch.pixels[10].X, 50);
    EXPECT_EQ(scratch.pixels[10].Y, 100);

    const auto many = Wave(std::vector<double>(10001, 0.0));
    ComputeDots(many.data(), 10001, MakeGeometry(500, 201, 0, 10000, 1.0, -1.0), scratch);
    EXPECT_EQ(scratch.pixelCount, 500 + 1);  // 20 points a column, plus index 10000
    EXPECT_EQ(scratch.pixels[0].X, 0);
    EXPECT_EQ(scratch.pixels[1].X, 1);
}

// A noisy million-point view puts nearly every point on a pixel of its own:
// more than the 524289 entries a fixed buffer would hold.
TEST_F(ViewTest, DotsOfANoisyMillionPointViewStayInsideTheirBuffer) {
    const std::int32_t n = 1048576;
    const auto levels = NoisyLevels(n, 11);
    const auto pts = Wave(levels);
    const ViewGeometry g = MakeGeometry(1000, 600, 0, n - 1, 1.0, -1.0);
    CurveScratch scratch;
    platform::Surface s(1000, 600, 0);
    PlotCurve(s, pts.data(), n, g, false, CurveColour, CurvePen, scratch);
    EXPECT_GT(scratch.pixelCount, 524289);
    EXPECT_LE(static_cast<std::size_t>(scratch.pixelCount), scratch.pixels.size());
    EXPECT_GE(scratch.pixels.size(), static_cast<std::size_t>(n));
    EXPECT_GT(CountColour(s, CurveColour), 1000 * 600 / 2);
}

TEST_F(ViewTest, DrawCurveLeavesTheFinishedPlotInItsBuffer) {
    const auto pts = Wave({-1.0, 1.0, -1.0, 1.0});
    platform::Surface picture(30, 21, platform::MakeRgb(1, 2, 3));
    platform::Surface buffer(30, 21, 0);
    CurveScratch scratch;
    DrawCurve(picture, &buffer, CurveColour, CurvePen, 0, 3, 1.0, -1.0, pts.data(), 4, true,
              scratch);
    EXPECT_TRUE(SamePixels(picture, buffer));
    EXPECT_GT(CountColour(picture, CurveColour), 0);
    EXPECT_GT(CountColour(picture, platform::MakeRgb(1, 2, 3)), 0);  // background kept
}

namespace {

// The line of a level curve by its rule: the pen on the first visible point;
// per chunk of `step` points, its first point, then the chunk's first
// largest and first smallest level in index order (the largest first when
// both are one point), a chunk whose first level is missing taking its first
// point for both, missing levels passed over; then the last visible point;
// repeats of a vertex dropped.
std::vector<Vertex> RuleEnvelope(const std::vector<double>& v, const ViewGeometry& g) {
    std::vector<Vertex> out;
    auto add = [&](double x, double level) {
        const Vertex p{Nearest(x * g.W / g.N), Nearest((g.T - level) * (g.H - 1) / g.L)};
        if (out.empty() || !(out.back() == p)) out.push_back(p);
    };
    const std::int64_t n = static_cast<std::int64_t>(v.size());
    const std::int64_t last = std::min<std::int64_t>(g.E, n - 1);
    const std::int64_t step = EnvelopeStep(g);
    add(0, v[0]);
    for (std::int64_t i = 0; i <= last; i += step) {
        add(static_cast<double>(i), v[i]);
        if (i + 1 > n - 1) continue;
        const std::int64_t c = std::min(i + step - 1, n - 1);
        std::int64_t hi = i, lo = i;
        if (v[i] == v[i]) {
            for (std::int64_t j = i; j <= c; ++j) {
                if (v[j] > v[hi]) hi = j;
                if (v[j] < v[lo]) lo = j;
            }
        }
        const std::int64_t a = std::min(hi, lo), b = lo >= hi ? lo : hi;
        if (lo >= hi) {
            add(static_cast<double>(hi), v[hi]);
            add(static_cast<double>(lo), v[lo]);
        } else {
            add(static_cast<double>(a), v[a]);
            add(static_cast<double>(b), v[b]);
        }
    }
    if (last > 0) add(static_cast<double>(last), v[last]);
    return out;
}

}  // namespace

// The wave math previews' levels: the chunk extremes found by the vector scan
// are the first ones, whatever lane or tail they sit in; a chunk starting on
// a missing level keeps its start; missing levels inside are passed over;
// the two zeros are one level.
TEST_F(ViewTest, LevelEnvelopeTakesEachChunksFirstExtremes) {
    std::vector<double> v = NoisyLevels(5000, 3);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] *= 0.5;
    const double nan = std::nan("");
    // Chunks of 68 points (W = 37 over 4999): ties of the extremes across lanes.
    v[70] = 0.9, v[75] = 0.9, v[71] = 0.9;
    v[140] = -0.9, v[137] = -0.9, v[200] = -0.9;
    v[204] = nan;                          // a chunk starting without a level
    v[205] = 0.95;
    v[300] = nan, v[301] = 0.97, v[305] = nan;
    v[408] = 0.0, v[409] = -0.0, v[410] = 0.0;  // a chunk of zeros
    for (int j = 409; j < 476; ++j) v[j] = (j % 2) ? -0.0 : 0.0;
    v[4999] = -0.99;  // the last chunk's minimum in its scalar tail
    // At W = 600 (chunks of 4) points 304 and 313 start a new column: ties
    // there show which of the equal extremes is taken.
    v[304] = v[305] = 0.9, v[306] = -0.95, v[307] = 0.1;
    v[312] = v[313] = -0.9, v[314] = 0.95, v[315] = 0.2;
    for (int W : {37, 600, 2500}) {
        const ViewGeometry g = MakeGeometry(W, 301, 0, 4999, 1.0, -1.0);
        std::vector<Vertex> got;
        ComputeLevelEnvelope(v.data(), 5000, g, got);
        EXPECT_EQ(got, RuleEnvelope(v, g)) << "W=" << W;
        // The rule is the one the window's curve follows through the library.
        std::vector<Vertex> points;
        ComputeEnvelope(Wave(v).data(), 5000, g, points);
        EXPECT_EQ(points, RuleEnvelope(v, g)) << "W=" << W;
    }
}

// Dots of levels, painted as they are mapped: every point with a level on
// the pixel its index and level give, nothing for a missing level.
TEST_F(ViewTest, LevelDotsPaintThePixelOfEachPoint) {
    std::vector<double> v = NoisyLevels(3001, 5);
    v[17] = std::nan("");
    v[18] = 1.5;  // above the plot: not painted
    const int W = 200, H = 101;
    const ViewGeometry g = MakeGeometry(W, H, 0, 3000, 1.0, -1.0);
    CurveScratch scratch;
    platform::Surface got(W, H, 0);
    PlotLevelCurve(got, v.data(), 3001, g, false, CurveColour, CurvePen, scratch);
    platform::Surface want(W, H, 0);
    for (int i = 0; i < 3001; ++i) {
        if (v[i] != v[i]) continue;
        const int x = static_cast<int>(i * (W * (1 / 3000.0)));
        const int y = static_cast<int>((1.0 - v[i]) * ((H - 1) * (1 / 2.0)));
        if (y < 0 || y >= H) continue;
        want.setPixel(x, y, CurveColour);
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << x << "," << y;
}

// The dot display of a noisy wave, picture by picture: every point with a
// level lights the pixel its index and level give, in the view's window.
TEST_F(ViewTest, DotsOfANoisyWaveLightThePixelOfEveryPoint) {
    const std::int32_t n = 200003;
    std::vector<double> levels = NoisyLevels(n, 23);
    for (std::int32_t i = 0; i < n; i += 1009) levels[i] = std::nan("");
    for (std::int32_t i = 500; i < 900; ++i) levels[i] = 0.3;  // one level for a while
    levels[77] = 3.0;                                            // above the plot
    const auto pts = Wave(levels);
    const int W = 640, H = 211;
    const std::int32_t S = 1000, E = 190000;
    const ViewGeometry g = MakeGeometry(W, H, S, E, 0.9, -1.1);
    CurveScratch scratch;
    platform::Surface got(W, H, 0);
    PlotCurve(got, pts.data(), n, g, false, CurveColour, CurvePen, scratch);
    platform::Surface want(W, H, 0);
    const double sx = W * (1 / double(E - S)), sy = (H - 1) * (1 / (0.9 - -1.1));
    for (std::int32_t i = S; i <= E; ++i) {
        if (std::isnan(levels[i])) continue;
        // Truncated toward zero: a level a little above the top lands on row 0.
        const int x = static_cast<int>((i - S) * sx), y = static_cast<int>((0.9 - levels[i]) * sy);
        if (x < 0 || y < 0 || x >= W || y >= H) continue;
        want.setPixel(x, y, CurveColour);
    }
    int lit = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << x << "," << y;
            lit += got.pixel(x, y) == CurveColour;
        }
    EXPECT_GT(lit, W * H / 2);
}
