// The wave math previews: full level range whatever the window's zoom, the
// grid switch, dots and joined points, and a single point.
#include "analog_view/MathPreview.h"
#include "core/Globals.h"
#include "tests/support/TestEnvironment.h"

#include <vector>

using namespace quillon;
using namespace quillon::core;

using namespace analog_view;

namespace {
class MathPreviewTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        CurveColour = platform::MakeRgb(255, 255, 0);
        GridColour = platform::MakeRgb(150, 150, 150);
        PlotBackColour = 0;
        CurvePen = {CurveColour, 1, platform::PenStyle::Solid};
    }
    static std::vector<double> Points(int n, double level) { return std::vector<double>(n, level); }
    // Pixels of a colour in rows y0..y1 and columns x0..x1.
    static int Count(const platform::Surface& s, platform::Rgb c, int x0, int x1, int y0, int y1) {
        int k = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) k += s.pixel(x, y) == c;
        return k;
    }
    CurveScratch scratch;
};
}  // namespace

TEST_F(MathPreviewTest, FullLevelsLandOnTheOuterRows) {
    for (double level : {1.0, -1.0}) {
        SCOPED_TRACE(level);
        platform::Surface pic(200, 100, 0x123456);
        auto pts = Points(10, level);
        DrawMathPreview(pic, pts.data(), 10, false, true, scratch);
        const int row = level > 0 ? 0 : 99;
        EXPECT_GT(Count(pic, CurveColour, 0, 199, row, row), 100);
        EXPECT_EQ(Count(pic, CurveColour, 0, 199, 1, 98), 0);
        EXPECT_EQ(Count(pic, 0x123456, 0, 199, 0, 99), 0) << "the background is painted";
    }
}

TEST_F(MathPreviewTest, GridSwitchAndDots) {
    auto pts = Points(10, 0.0);
    platform::Surface on(200, 100), off(200, 100);
    DrawMathPreview(on, pts.data(), 10, true, true, scratch);
    DrawMathPreview(off, pts.data(), 10, false, true, scratch);
    // Inside the edges only the grid lines carry the grid colour.
    EXPECT_GT(Count(on, GridColour, 2, 197, 2, 97), 0);
    EXPECT_EQ(Count(off, GridColour, 2, 197, 2, 97), 0);
    // Ten divisions for the span 0..10: a line near every 20th column.
    EXPECT_EQ(on.pixel(100, 20), GridColour);

    platform::Surface dots(200, 100);
    DrawMathPreview(dots, pts.data(), 10, false, false, scratch);
    const int joined = Count(off, CurveColour, 0, 199, 0, 99);
    const int single = Count(dots, CurveColour, 0, 199, 0, 99);
    EXPECT_GT(joined, 150);
    EXPECT_GE(single, 9);
    EXPECT_LE(single, 10);
}

TEST_F(MathPreviewTest, OnePointIsDrawnAndNoneIsNot) {
    auto pts = Points(1, 1.0);
    platform::Surface pic(50, 40);
    DrawMathPreview(pic, pts.data(), 1, true, true, scratch);
    EXPECT_GT(Count(pic, CurveColour, 0, 49, 0, 39), 0);
    platform::Surface untouched(50, 40, 0x010203);
    DrawMathPreview(untouched, pts.data(), 0, true, true, scratch);
    EXPECT_EQ(Count(untouched, 0x010203, 0, 49, 0, 39), 50 * 40);
    // Without an analog window the preview of the active wave draws nothing.
    DrawMathPreviewForActiveWave(untouched, pts.data(), 1);
    EXPECT_EQ(Count(untouched, 0x010203, 0, 49, 0, 39), 50 * 40);
}
