// Selection resolution: Select All, a picked segment, and the band pixels.
#include "core/Selection.h"
#include "tests/core/EditCoreFixture.h"

using namespace quillon;
using namespace quillon::core;

namespace {

using SelectionTest = EditCoreTest;

TEST_F(SelectionTest, BandPixelsBecomePointIndices) {
    struct Case {
        std::int32_t viewStart, viewEnd, width, lastIndex, pixel1, pixel2;
        std::int32_t selStart, selEnd;
    };
    // Each column takes the index nearest to viewStart + column / width *
    // (viewEnd - viewStart), the mapping the drag shows in the status panel.
    const Case cases[] = {
        {0, 4095, 630, 4095, 63, 125, 410, 812},
        {0, 4095, 630, 4095, 1, 629, 6, 4088},
        {0, 4095, 630, 4095, 0, 630, 0, 4095},      // the whole width: the whole view
        {100, 110, 4, 4095, 1, 3, 102, 108},      // 102.5 and 107.5 go to the even neighbour
        {0, 10, 40, 4095, 13, 13, 3, 3},          // one column on a sparse view: the point under it
        {0, 4095, 630, 2000, 300, 629, 1950, 2000},  // past the last defined point
        // The last defined point's column (154) maps back to 1001: a band
        // that reaches it still ends on the point; one column less does not.
        {0, 4095, 630, 1002, 100, 154, 650, 1002},
        {0, 4095, 630, 1002, 100, 153, 650, 994},
    };
    for (const Case& c : cases) {
        AnalogWaveRecord& w = MakeWave(4096, c.lastIndex + 1, "F0-" + std::to_string(c.lastIndex));
        w.ViewStart = c.viewStart;
        w.ViewEnd = c.viewEnd;
        w.PlotWidth = c.width;
        ASSERT_TRUE(ResolveSelection(c.pixel1, c.pixel2));
        EXPECT_EQ(w.SelStart, c.selStart) << c.pixel1 << "," << c.pixel2;
        EXPECT_EQ(w.SelEnd, c.selEnd) << c.pixel1 << "," << c.pixel2;
    }
}

TEST_F(SelectionTest, SelectAllIsOneShotAndWinsOverAPick) {
    AnalogWaveRecord& w = MakeWave(4096, 500, "F0-99 S100-299 F300-499");
    w.ViewEnd = 4095;
    w.SelectAll = true;
    w.SegmentPicked = true;
    w.PickedSegment = 1;
    ASSERT_TRUE(ResolveSelection(63, 125));
    EXPECT_EQ(w.SelStart, 0);
    EXPECT_EQ(w.SelEnd, 499);
    EXPECT_FALSE(w.SelectAll);
    EXPECT_TRUE(w.SegmentPicked);  // kept for the next resolution
    EXPECT_EQ(w.SelFirstSegment, 0);
    EXPECT_EQ(w.SelLastSegment, 2);
    EXPECT_TRUE(w.SelStartOnSegment);
    EXPECT_TRUE(w.SelEndOnSegment);

    ASSERT_TRUE(ResolveSelection(63, 125));  // now the pick
    EXPECT_EQ(w.SelStart, 100);
    EXPECT_EQ(w.SelEnd, 299);
    EXPECT_FALSE(w.SegmentPicked);
    EXPECT_EQ(w.SelFirstSegment, 1);
    EXPECT_EQ(w.SelLastSegment, 1);
    EXPECT_TRUE(w.SelStartOnSegment);
    EXPECT_TRUE(w.SelEndOnSegment);

    ASSERT_TRUE(ResolveSelection(63, 125));  // then the pixels again
    EXPECT_EQ(w.SelStart, 410);
    EXPECT_EQ(w.SelEnd, 499);  // clamped to the last defined point
    EXPECT_EQ(CurrentAnalogWave, 0);
}

TEST_F(SelectionTest, SegmentsAndBoundaryFlags) {
    struct Case {
        std::int32_t p1, p2;  // on a view of 0..630 over 630 pixels: points p1 .. p2
        std::int32_t first, last;
        bool startOn, endOn;
    };
    const Case cases[] = {
        {100, 299, 1, 1, true, true},    // exactly the middle entry
        {120, 200, 1, 1, false, false},  // strictly inside it
        {100, 200, 1, 1, true, false},
        {50, 350, 0, 2, false, false},
        {20, 99, 0, 0, false, true},     // ends on the end of the first entry
    };
    for (const Case& c : cases) {
        AnalogWaveRecord& w = MakeWave(630, 500, "F0-99 S100-299 F300-499");
        w.ViewEnd = 630;
        ASSERT_TRUE(ResolveSelection(c.p1, c.p2));
        EXPECT_EQ(w.SelFirstSegment, c.first) << c.p1;
        EXPECT_EQ(w.SelLastSegment, c.last) << c.p1;
        EXPECT_EQ(w.SelStartOnSegment, c.startOn) << c.p1;
        EXPECT_EQ(w.SelEndOnSegment, c.endOn) << c.p1;
    }
}

TEST_F(SelectionTest, EmptyTableKeepsSegmentFields) {
    AnalogWaveRecord& w = MakeWave(630, 0, "");
    w.SelFirstSegment = 4;
    w.SelLastSegment = 5;
    ASSERT_TRUE(ResolveSelection(10, 20));
    EXPECT_EQ(w.SelFirstSegment, 4);
    EXPECT_EQ(w.SelLastSegment, 5);
    EXPECT_FALSE(w.SelStartOnSegment);
    EXPECT_FALSE(w.SelEndOnSegment);
    EXPECT_FALSE(SelectionUsable(w));  // no defined point is selected
}

TEST_F(SelectionTest, UnresolvableRequestsChangeNothing) {
    AnalogWaveRecord& w = MakeWave(630, 500, "F0-99 S100-299 F300-499");
    w.SelStart = 7;
    w.SelEnd = 9;
    w.PlotWidth = 0;  // no plot to measure the band on
    EXPECT_FALSE(ResolveSelection(10, 20));
    EXPECT_EQ(w.SelStart, 7);
    EXPECT_EQ(w.SelEnd, 9);

    w.PlotWidth = 630;
    w.SegmentPicked = true;
    w.PickedSegment = 3;  // no entry of the table
    EXPECT_FALSE(ResolveSelection(10, 20));
    EXPECT_EQ(w.SelStart, 7);
    EXPECT_FALSE(w.SegmentPicked);

    ui->activeTag = 12;  // a digital window
    EXPECT_FALSE(ResolveSelection(10, 20));
}

}  // namespace
