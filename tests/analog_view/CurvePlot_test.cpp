#include "analog_view/CurvePlot.h"

#include "tests/analog_view/ViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
