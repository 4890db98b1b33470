#include "analog_view/FastRaster.h"

#include "tests/analog_view/ViewFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace quillon;

using namespace analog_view;
using platform::Pen;
using platform::PenStyle;
using platform::Surface;

namespace {
constexpr platform::Rgb kInk = platform::MakeRgb(255, 255, 0);

Surface Reference(int w, int h, int x0, int y0, int x1, int y1) {
    Surface s(w, h, 0);
    s.setPen(Pen{kInk, 1, PenStyle::Solid});
    s.moveTo(x0, y0);
    s.lineTo(x1, y1);
    return s;
}
}  // namespace

// The fast line must set exactly the pixels of the surface's own line, for
// every direction and for lines that start or end outside the picture.
TEST(FastRaster, MatchesTheSurfaceLineForEveryEndpointPair) {
    const int w = 9, h = 7;
    int lines = 0;
    for (int x0 = -4; x0 <= w + 3; ++x0)
        for (int y0 = -4; y0 <= h + 3; y0 += 2)
            for (int x1 = -4; x1 <= w + 3; ++x1)
                for (int y1 = -4; y1 <= h + 3; ++y1) {
                    Surface expected = Reference(w, h, x0, y0, x1, y1);
                    Surface actual(w, h, 0);
                    FastLine(actual, x0, y0, x1, y1, kInk);
                    ++lines;
                    if (!SamePixels(expected, actual)) {
                        ADD_FAILURE() << x0 << "," << y0 << " -> " << x1 << "," << y1;
                        return;
                    }
                }
    EXPECT_GT(lines, 10000);
}

TEST(FastRaster, LongLinesFarOutsideAreClippedExactly) {
    const struct { int x0, y0, x1, y1; } cases[] = {
        {5, -40000, 7, 50000},       // steep, through the picture
        {-30000, 3, 30000, 17},      // shallow, through the picture
        {-1000, -999, 1000, 1003},   // near-diagonal
        {20, 10, 20, 900000},        // vertical, leaving downwards
        {-5000, 40, 300, 41},
    };
    for (const auto& c : cases) {
        Surface expected = Reference(40, 30, c.x0, c.y0, c.x1, c.y1);
        Surface actual(40, 30, 0);
        FastLine(actual, c.x0, c.y0, c.x1, c.y1, kInk);
        EXPECT_TRUE(SamePixels(expected, actual)) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
    // A line hundreds of millions of pixels long costs only its visible part.
    Surface s(40, 30, 0);
    FastLine(s, 10, -500000000, 11, 500000000, kInk);
    EXPECT_EQ(CountColour(s, kInk), 30);
}

TEST(FastRaster, PolylineLeavesOnlyTheLastEndUndrawnAndHonoursWidePens) {
    const Vertex v[] = {{1, 1}, {8, 1}, {8, 6}, {1, 6}};
    Surface thin(12, 10, 0);
    PaintPolyline(thin, Pen{kInk, 1, PenStyle::Solid}, v, 4);
    EXPECT_EQ(thin.pixel(8, 1), kInk);   // joints are drawn by the next segment
    EXPECT_EQ(thin.pixel(8, 6), kInk);
    EXPECT_EQ(thin.pixel(1, 6), 0u);     // the polyline's end is not
    EXPECT_EQ(CountColour(thin, kInk), 7 + 5 + 7);

    Surface wideFast(12, 10, 0), wideRef(12, 10, 0);
    PaintPolyline(wideFast, Pen{kInk, 4, PenStyle::Solid}, v, 4);
    wideRef.setPen(Pen{kInk, 4, PenStyle::Solid});
    wideRef.moveTo(1, 1);
    wideRef.lineTo(8, 1);
    wideRef.lineTo(8, 6);
    wideRef.lineTo(1, 6);
    EXPECT_TRUE(SamePixels(wideFast, wideRef));
}

// Painting a polyline through merged column runs gives the pixels of its
// lines drawn one by one, wherever the vertices lie.
TEST(FastRaster, MergedPolylineMatchesLineByLinePainting) {
    std::mt19937 gen(21);
    std::uniform_int_distribution<int> near(-15, 45), far(-3000, 3000), pick(0, 9);
    ColumnSpans spans;
    for (int round = 0; round < 400; ++round) {
        std::vector<Vertex> v(2 + round % 40);
        for (Vertex& p : v) {
            const bool outlier = pick(gen) == 0;
            p = {outlier ? far(gen) : near(gen), outlier ? far(gen) : near(gen)};
        }
        Surface expected = Reference(31, 23, 0, 0, 0, 0);
        PaintPolyline(expected, Pen{kInk, 1, PenStyle::Solid}, v.data(), v.size());
        Surface actual(31, 23, 0);
        PaintPolylineMerged(actual, kInk, v.data(), v.size(), spans);
        ASSERT_TRUE(SamePixels(expected, actual)) << "round " << round;
    }
}
