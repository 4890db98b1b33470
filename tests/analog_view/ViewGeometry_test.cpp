#include "analog_view/ViewGeometry.h"

#include "tests/analog_view/ViewFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quillon;
using namespace quillon::core;

using namespace analog_view;

TEST(ViewGeometry, NearestTakesHalvesToEven) {
    const struct { double v; int n; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {0.49999, 0}, {409.5, 410},
        {112.5, 112}, {37.5, 38}, {1e12, 536870912}, {-1e12, -536870912},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Nearest(c.v), c.n) << c.v;
}

TEST(ViewGeometry, ConversionsOfA4096PointViewAtWidth600) {
    const ViewGeometry g = MakeGeometry(600, 400, 0, 4095, 1.0, -1.0);
    ASSERT_TRUE(g.Drawable());
    EXPECT_EQ(g.N, 4095.0);
    // The last index of the view falls just right of the last column.
    EXPECT_EQ(MarkColumn(g, 4095), 600);
    EXPECT_EQ(CurveColumn(4095.0, g.S, CurveXFactor(g)), 600);
    EXPECT_EQ(MarkColumn(g, 0), 0);
    EXPECT_DOUBLE_EQ(ColumnToIndex(g, 599), 4088.175);
    EXPECT_EQ(ColumnToStoredIndex(g, 599), 4088);
    EXPECT_EQ(ColumnToStoredIndex(g, 600), 4095);
    // Gestures: the product (i - S) * W is an integer before the division.
    EXPECT_DOUBLE_EQ(GestureColumn(g, 2048), 2048.0 * 600 / 4095);
}

TEST(ViewGeometry, GestureColumnOfAWidePlotOfALongWave) {
    // 1,048,575 x 3000 and 1,000,000 x 3000 pass 2^31: the column is still the
    // true one, inside the plot.
    const ViewGeometry g = MakeGeometry(3000, 400, 0, 1048575, 1.0, -1.0);
    EXPECT_DOUBLE_EQ(GestureColumn(g, 1048575), 3000.0);
    EXPECT_DOUBLE_EQ(GestureColumn(g, 1000000), 1000000.0 * 3000 / 1048575);
    EXPECT_DOUBLE_EQ(GestureColumn(g, 0), 0.0);
    // A view that starts late: the product is of the offset into the view.
    const ViewGeometry late = MakeGeometry(3000, 400, 900000, 1048575, 1.0, -1.0);
    EXPECT_DOUBLE_EQ(GestureColumn(late, 1048575), 3000.0);
}

TEST(ViewGeometry, IndexTiesGoToEven) {
    // S = 0, N = 4, W = 4: column x is index x exactly; halves decide.
    const ViewGeometry g = MakeGeometry(4, 10, 0, 4, 1.0, -1.0);
    EXPECT_EQ(ColumnToStoredIndex(g, 2.5), 2);
    EXPECT_EQ(ColumnToStoredIndex(g, 3.5), 4);
}

TEST(ViewGeometry, LevelsAndRows) {
    const ViewGeometry g = MakeGeometry(600, 301, 0, 4095, 1.0, -1.0);
    const double ky = CurveYFactor(g);
    EXPECT_EQ(CurveRow(1.0, g.T, ky), 0);
    EXPECT_EQ(CurveRow(-1.0, g.T, ky), 300);  // H - 1 for the curve
    EXPECT_EQ(CurveRow(0.0, g.T, ky), 150);
    EXPECT_FLOAT_EQ(MarkerRow(g, -1.0), 301.0f);  // H for a gesture marker
    EXPECT_FLOAT_EQ(MarkerRow(g, 1.0), 0.0f);
    EXPECT_DOUBLE_EQ(RowToLevel(g, 301), -1.0);
    EXPECT_DOUBLE_EQ(RowToLevel(g, 0), 1.0);

    const ViewGeometry zoomed = MakeGeometry(100, 101, 0, 10, 0.5, -0.5);
    EXPECT_EQ(CurveRow(0.0, zoomed.T, CurveYFactor(zoomed)), 50);
    EXPECT_EQ(CurveRow(0.5, zoomed.T, CurveYFactor(zoomed)), 0);
}

TEST(ViewGeometry, DisplayValues) {
    EXPECT_DOUBLE_EQ(LevelToVolts(0.5, 10.0), 2.5);
    EXPECT_DOUBLE_EQ(IndexToSeconds(1024, 1.0, 4096), 0.25);
    EXPECT_DOUBLE_EQ(IndexToSeconds(1024, 1.0, 0), 0.0);
}

TEST(ViewGeometry, ZeroSpanOrSizeIsNotDrawable) {
    EXPECT_FALSE(MakeGeometry(600, 400, 10, 10, 1.0, -1.0).Drawable());   // no index span
    EXPECT_FALSE(MakeGeometry(600, 400, 10, 5, 1.0, -1.0).Drawable());    // reversed
    EXPECT_FALSE(MakeGeometry(600, 400, 0, 10, 0.5, 0.5).Drawable());     // no level span
    EXPECT_FALSE(MakeGeometry(0, 400, 0, 10, 1.0, -1.0).Drawable());      // no width
    EXPECT_FALSE(MakeGeometry(600, 0, 0, 10, 1.0, -1.0).Drawable());      // no height
    EXPECT_TRUE(MakeGeometry(1, 1, 0, 1, 1.0, -1.0).Drawable());
}

TEST_F(ViewTest, PlotSitsInsideTheFrameAtTheMargins) {
    const PlotRect r = PlotRectInFrame(1110, 692);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.left, 36);
    EXPECT_EQ(r.top, 32);
    EXPECT_EQ(r.width, 1000);
    EXPECT_EQ(r.height, 600);
    EXPECT_FALSE(PlotRectInFrame(110, 500).valid);
    EXPECT_EQ(FrameX(10, PlotMarginLeft), 46);
    EXPECT_EQ(FrameY(10, PlotMarginTop), 42);
}

TEST(ViewGeometry, MouseSetupAndMoveClamping) {
    const ViewGeometry g = MakeGeometry(600, 400, 100, 4195, 0.75, -0.25);
    const MouseSetup m = MakeMouseSetup(g);
    EXPECT_EQ(m.blitWidth, 1200);
    EXPECT_EQ(m.blitHeight, 800);
    EXPECT_EQ(m.S, 100);
    EXPECT_FLOAT_EQ(m.T, 0.75f);
    EXPECT_FLOAT_EQ(m.L, 1.0f);

    const struct { float x, y, cx, cy; } cases[] = {
        {-3, 10, 0, 10},      // left of the plot
        {610, 10, 600, 10},   // right of the plot: W
        {50, -1, 50, 0},      // above: row 0
        {50, 405, 50, 405},   // below: not clamped
        {0, 0, 0, 0},
        {600, 400, 600, 400},
    };
    for (const auto& c : cases) {
        const PointerPos p = ClampMovePointer(c.x, c.y, g.W);
        EXPECT_FLOAT_EQ(p.x, c.cx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.cy) << c.x << "," << c.y;
    }
}
