/*
 * Checks the overlays laid over an analog plot: limit lines, segment end marks, the selection band
 * and the scroll thumbs. Each kind is tested in two stages: a compute step turns wave positions
 * into whole-pixel columns and corner points, and a paint step puts that layout on a surface. The
 * layouts are compared with literal points, so the expected values also pin down the rounding, and
 * the paintings are sampled at single pixels. The paint tests mostly feed a computed layout
 * straight into the painter, so both stages have to agree on pixel positions.
 */
#include "analog_view/Overlays.h"

#include "tests/analog_view/ViewFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quillon;
using namespace quillon::core;

using namespace analog_view;

namespace {

std::vector<Vertex> Points(const PenPath& p) { return {p.points.begin(), p.points.end()}; }

}  // namespace

TEST_F(ViewTest, MovableLimitLinesAreALineBetweenTwoTriangles) {
    LimitLayout v;
    AddVerticalLimitLine(v, false, 100.5f, 400);
    ASSERT_EQ(v.paths.size(), 3u);
    EXPECT_EQ(v.paths[0].role, LimitPenRole::Marker);
    EXPECT_EQ(Points(v.paths[0]), (std::vector<Vertex>{{96, 0}, {106, 0}, {100, 5}, {96, 0}}));
    EXPECT_EQ(v.paths[1].role, LimitPenRole::Line);
    EXPECT_EQ(Points(v.paths[1]), (std::vector<Vertex>{{100, 7}, {100, 393}}));
    EXPECT_EQ(Points(v.paths[2]),
              (std::vector<Vertex>{{96, 399}, {106, 399}, {100, 393}, {96, 399}}));

    LimitLayout h;
    AddHorizontalLimitLine(h, false, 50.5f, 600);
    ASSERT_EQ(h.paths.size(), 3u);
    EXPECT_EQ(Points(h.paths[0]), (std::vector<Vertex>{{0, 46}, {0, 56}, {5, 50}, {0, 46}}));
    EXPECT_EQ(Points(h.paths[1]), (std::vector<Vertex>{{7, 50}, {593, 50}}));
    // The right tip stands at 595 while the line ends at 593. The vertical line differs: its lower
    // tip and its end share row 393.
    EXPECT_EQ(Points(h.paths[2]),
              (std::vector<Vertex>{{599, 46}, {599, 56}, {595, 50}, {599, 46}}));
}

// A fixed line is a single path from pixel 0 to the last pixel, without triangles. The paths come
// in the order x1, x2, y1, y2, and switching an axis off takes away both of its lines.
TEST_F(ViewTest, FixedLimitLinesRunOverTheWholePlot) {
    LimitLineInputs in;
    in.xOn = in.yOn = in.fixed = true;
    in.x1 = 120.0f;
    in.x2 = 480.0f;
    in.y1 = 50.0f;
    in.y2 = 349.0f;
    const LimitLayout l = ComputeLimitLines(in, 600, 400);
    ASSERT_EQ(l.paths.size(), 4u);
    for (const PenPath& p : l.paths) EXPECT_EQ(p.role, LimitPenRole::Fixed);
    EXPECT_EQ(Points(l.paths[0]), (std::vector<Vertex>{{120, 0}, {120, 399}}));
    EXPECT_EQ(Points(l.paths[3]), (std::vector<Vertex>{{0, 349}, {599, 349}}));

    in.yOn = false;
    EXPECT_EQ(ComputeLimitLines(in, 600, 400).paths.size(), 2u);
    in.xOn = false;
    EXPECT_TRUE(ComputeLimitLines(in, 600, 400).paths.empty());
}

TEST_F(ViewTest, LimitLinesPaintInScreenAndPrintPens) {
    LimitLineInputs in;
    in.xOn = true;
    in.x1 = 100.0f;
    in.x2 = 300.0f;
    const LimitLayout l = ComputeLimitLines(in, 600, 400);

    platform::Surface screen(600, 400, 0);
    PaintLimitLines(screen, l, ScreenLimitPens());
    EXPECT_EQ(screen.pixel(100, 200), LimitLineColour);
    EXPECT_EQ(screen.pixel(100, 1), LimitMarkerColour);   // 4-pixel marker pen
    EXPECT_EQ(screen.pixel(300, 398), LimitMarkerColour);
    // The line itself is one pixel wide, so the neighbouring column keeps the background.
    EXPECT_EQ(screen.pixel(101, 200), 0u);

    platform::Surface print(600, 400, WhiteColour);
    PaintLimitLines(print, l, PrintLimitPens());
    EXPECT_EQ(print.pixel(100, 200), BlackColour);
    EXPECT_EQ(print.pixel(104, 1), BlackColour);  // the triangle's outline
    EXPECT_EQ(print.pixel(102, 1), WhiteColour);  // one pixel wide in print

    // A fixed line reaches the outermost rows in its own colour, where a movable line would show
    // its marker.
    in.fixed = true;
    platform::Surface fixed(600, 400, 0);
    PaintLimitLines(fixed, ComputeLimitLines(in, 600, 400), ScreenLimitPens());
    EXPECT_EQ(fixed.pixel(100, 0), LimitFixedColour);
    EXPECT_EQ(fixed.pixel(100, 398), LimitFixedColour);
}

TEST_F(ViewTest, SegmentMarksStandAtTheEndsInsideTheView) {
    std::vector<SegmentRecord> segs(5);
    const std::int32_t ends[] = {99, 199, 299, 399, 500};
    // Only 299 and 399 lie in the view 250..399. Index 299 falls on 49 / 149 * 600 = 197.3, column
    // 197, and 399 on column 600, one past the last pixel.
    for (int k = 0; k < 5; ++k) segs[k].EndIndex = ends[k];
    // The view starts inside the third segment and ends on the fourth's end.
    const ViewGeometry g = MakeGeometry(600, 400, 250, 399, 1.0, -1.0);
    std::vector<int> cols;
    ComputeSegmentMarks(segs, 5, g, cols);
    EXPECT_EQ(cols, (std::vector<int>{Nearest(49.0 / 149 * 600), 600}));
    // Only the table's used entries count.
    ComputeSegmentMarks(segs, 2, g, cols);
    // The first two ends, 99 and 199, lie left of the view. The vector still held two columns from
    // the call before, so this also shows that each call starts from an empty list.
    EXPECT_TRUE(cols.empty());
    ComputeSegmentMarks(segs, 0, g, cols);
    EXPECT_TRUE(cols.empty());

    platform::Surface s(600, 400, 0);
    PaintSegmentMarks(s, {197, 600}, SegmentMarkColour);
    EXPECT_EQ(s.pixel(197, 0), SegmentMarkColour);
    EXPECT_EQ(s.pixel(194, 0), SegmentMarkColour);
    EXPECT_EQ(s.pixel(197, 3), SegmentMarkColour);
    EXPECT_EQ(s.pixel(197, 8), 0u);
    EXPECT_EQ(s.pixel(598, 0), SegmentMarkColour);  // left half of the mark at column W
}

// A stored column is kept when it is at most one pixel from the computed one, and otherwise
// replaced. With 147 computed, 146 and 148 stay, while 145 and 149 give way to 147.
TEST_F(ViewTest, SelectionBandKeepsStoredColumnsWithinOnePixel) {
    const ViewGeometry g = MakeGeometry(600, 400, 0, 4095, 1.0, -1.0);
    const int c = MarkColumn(g, 1000);  // 146.5... -> 147
    ASSERT_EQ(c, 147);
    const struct { std::int32_t stored; int expected; } cases[] = {
        {147, 147}, {146, 146}, {148, 148}, {145, 147}, {149, 147}, {0, 147},
    };
    for (const auto& k : cases) {
        const BandLayout b = ComputeSelectionBand(1000, 2000, k.stored, k.stored, g);
        EXPECT_EQ(b.x1, k.expected) << k.stored;
    }
    // Start after end: the band still spans the two columns.
    const BandLayout reversed = ComputeSelectionBand(2000, 1000, 0, 0, g);
    // The columns are not swapped: x1 belongs to index 2000 and x2 to index 1000, so x1 may be the
    // larger. The painter has to accept either order.
    EXPECT_EQ(reversed.x1, MarkColumn(g, 2000));
    EXPECT_EQ(reversed.x2, 147);
}

TEST_F(ViewTest, SelectionBandIsUndoneByDrawingItTwice) {
    platform::Surface s(60, 40, 0);
    // The stripe gives the band two different backgrounds to invert and restore.
    s.fillRect(0, 10, 60, 5, platform::MakeRgb(200, 10, 10));
    platform::Surface before(60, 40, 0);
    before.copyFrom(s, 0, 0, 60, 40, 0, 0);

    // The band is painted as NOT (pixel XOR colour), and doing that twice gives the first pixel
    // back. Both end columns belong to it, so 30 and 20 make 11 columns.
    PaintSelectionBand(s, {30, 20}, SelectionColour);
    platform::Surface viaSurface(60, 40, 0);
    viaSurface.copyFrom(before, 0, 0, 60, 40, 0, 0);
    viaSurface.setRop(platform::RasterOp::NotXor);
    viaSurface.fillRect(20, 0, 11, 40, SelectionColour);
    EXPECT_TRUE(SamePixels(s, viaSurface));
    // Columns 20..30 over the full height changed, the rest did not.
    EXPECT_NE(s.pixel(20, 0), before.pixel(20, 0));
    EXPECT_NE(s.pixel(30, 39), before.pixel(30, 39));
    EXPECT_EQ(s.pixel(19, 0), before.pixel(19, 0));
    EXPECT_EQ(s.pixel(31, 0), before.pixel(31, 0));
    // The raster operation must be back at Copy, or whatever is painted next would be combined
    // with the picture.
    EXPECT_EQ(s.rop(), platform::RasterOp::Copy);
    PaintSelectionBand(s, {30, 20}, SelectionColour);
    EXPECT_TRUE(SamePixels(s, before));

    PaintSelectionBand(s, {7, 7}, SelectionColour);  // equal columns: one line
    for (int y = 0; y < 40; ++y) {
        EXPECT_NE(s.pixel(7, y), before.pixel(7, y)) << y;
        EXPECT_EQ(s.pixel(6, y), before.pixel(6, y)) << y;
        EXPECT_EQ(s.pixel(8, y), before.pixel(8, y)) << y;
    }
}

TEST_F(ViewTest, ScrollThumbsArePlacedAlwaysAndDrawnOnlyWhenZoomed) {
    // The vertical position is 32 + (1 - ViewTop) / 2 * height, and the horizontal one 36 +
    // ViewStart / MaxDots * width. For 0.5 and 300 that is 107, and for 1024 of 4096 and 800 it is
    // 236.
    AnalogWaveRecord rec;
    rec.MaxDots = 4096;
    rec.ViewStart = 0;
    rec.ViewTop = 1.0;
    ThumbLayout t = ComputeScrollThumbs(rec, 800, 300);
    EXPECT_FLOAT_EQ(t.vThumbX, 8.0f);
    EXPECT_FLOAT_EQ(t.vThumbY, 32.0f);
    EXPECT_FLOAT_EQ(t.hThumbX, 36.0f);
    EXPECT_FLOAT_EQ(t.hThumbY, 4.0f);
    EXPECT_FALSE(t.hDrawn);
    EXPECT_FALSE(t.vDrawn);

    rec.ViewTop = 0.5;
    rec.ViewStart = 1024;
    rec.XZoomed = rec.YZoomed = true;
    t = ComputeScrollThumbs(rec, 800, 300);
    EXPECT_FLOAT_EQ(t.vThumbY, 107.0f);
    EXPECT_FLOAT_EQ(t.hThumbX, 236.0f);
    EXPECT_EQ((std::vector<Vertex>(t.vOutline.begin(), t.vOutline.end())),
              (std::vector<Vertex>{{8, 101}, {8, 113}, {21, 113}, {28, 107}, {21, 101}, {8, 101}}));
    EXPECT_EQ((std::vector<Vertex>(t.hOutline.begin(), t.hOutline.end())),
              (std::vector<Vertex>{{230, 4}, {242, 4}, {242, 17}, {236, 24}, {230, 17}, {230, 4}}));
    EXPECT_EQ(t.hInner[0], (Vertex{236, 24}));
    EXPECT_EQ(t.hInner[1], (Vertex{236, 10}));

    // A half is drawn at the even pixel and stored unchanged.
    rec.ViewTop = 0.41015625;  // (1 - T) / 2 * 256 + 32 = 107.5 exactly
    t = ComputeScrollThumbs(rec, 800, 256);
    EXPECT_FLOAT_EQ(t.vThumbY, 107.5f);
    EXPECT_EQ(t.vOutline[0], (Vertex{8, 102}));
    StoreThumbPositions(rec, t);
    EXPECT_FLOAT_EQ(rec.VThumbY, 107.5f);

    // A wave without length leaves the horizontal position as it was.
    rec.MaxDots = 0;
    // With MaxDots at 0 the start cannot be turned into a share of the width, so storing must
    // leave the old 77 in place.
    rec.HThumbX = 77.0f;
    t = ComputeScrollThumbs(rec, 800, 300);
    StoreThumbPositions(rec, t);
    EXPECT_FLOAT_EQ(rec.HThumbX, 77.0f);
}

TEST_F(ViewTest, ScrollThumbsPaintTheirOutlines) {
    AnalogWaveRecord rec;
    rec.MaxDots = 4096;
    rec.ViewStart = 1024;
    rec.ViewTop = 0.5;
    rec.XZoomed = rec.YZoomed = true;
    const ThumbLayout t = ComputeScrollThumbs(rec, 800, 300);
    // The frame is 110 columns wider and 92 rows higher than the 800 x 300 plot, which leaves room
    // for the thumbs in its margins.
    platform::Surface frame(910, 392, 0);
    PaintHorizontalThumb(frame, t, HThumbPen);
    PaintVerticalThumb(frame, t, VThumbPen);
    EXPECT_EQ(frame.pixel(230, 4), HThumbColour);
    EXPECT_EQ(frame.pixel(236, 15), HThumbColour);  // inner line
    EXPECT_EQ(frame.pixel(8, 107), VThumbColour);
    EXPECT_EQ(frame.pixel(20, 107), VThumbColour);  // inner line
    EXPECT_EQ(frame.pixel(233, 8), 0u);             // the body stays hollow
}
