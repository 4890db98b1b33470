// View geometry of a digital window: paging, visible lines, the vertical bar,
// the trace surface and the start view of a document.
#include "digital/DigitView.h"
#include "tests/digital/DigitFixture.h"

using namespace quillon;

using namespace digital;

// A dot is 60 pixels wide at zoom 1, and the zoom multiplies how many fit: 600 pixels show 10
// dots, or 20 at zoom 2. Halves round to the even number. The step is the visible count but at
// least 1, and the pages are the dots divided by the step, fraction dropped.
TEST_F(DigitTest, HorizontalPagingFollowsPictureWidthZoomAndDots) {
    struct Case {
        int width;
        double zoom;
        std::int32_t dots;
        std::int32_t pages, step, visible;
    };
    // Two cases leave the plain division: 10 dots give 2 pages rather than 1, and 1048576 dots in
    // steps of 17 would need over 61000 pages, so the step grows to 32 and the pages stop at
    // 32767.
    const Case cases[] = {
        {600, 1.0, 1000, 100, 10, 10},
        {600, 1.0, 1055, 105, 10, 10},
        {600, 1.0, 10, 2, 10, 10},
        {20, 1.0, 100, 100, 1, 0},        // less than half a dot: no dot shown, step 1
        {150, 1.0, 100, 50, 2, 2},        // 2.5 made whole to 2
        {210, 1.0, 100, 25, 4, 4},        // 3.5 made whole to 4
        {600, 2.0, 1000, 50, 20, 20},
        {600, 0.125, 1000, 1000, 1, 1},   // 1.25 dots
        {1000, 1.0, 1048576, 32767, 32, 17},
    };
    for (const Case& c : cases) {
        // A start other than 0 shows that the last dot is counted from the first visible one. It
        // is first plus visible, without the minus 1 that the last visible line has.
        Doc().FirstVisibleDot = 5;
        window->pictureWidth = c.width;
        const std::int32_t pages = ComputeHorizontalPaging(0, c.dots, c.zoom);
        EXPECT_EQ(pages, c.pages) << c.width << " px, " << c.dots << " dots";
        EXPECT_EQ(Doc().ScrollStep, c.step) << c.width << " px, " << c.dots << " dots";
        EXPECT_EQ(Doc().VisibleDots, c.visible) << c.width << " px";
        EXPECT_EQ(Doc().LastVisibleDot, 5 + c.visible);
    }
}

// Halves round to even here too: 45 pixels are 1.5 lines and 75 are 2.5, and both give 2. The 9000
// pixel case shows that the count is not capped at 255.
TEST_F(DigitTest, VisibleLinesAreHeightOverThirtyMadeWhole) {
    struct Case { int height; int lines; };
    for (Case c : {Case{45, 2}, {75, 2}, {300, 10}, {14, 0}, {15, 0}, {16, 1}, {7664, 255}, {9000, 300}}) {
        window->pictureHeight = c.height;
        Doc().FirstVisibleLine = 3;
        ComputeVisibleLines(0);
        EXPECT_EQ(Doc().VisibleLines, c.lines) << c.height;
        EXPECT_EQ(Doc().LastVisibleLine, 3 + c.lines - 1) << c.height;
    }
    // No line fits: the window ends before it starts, nothing shows.
    window->pictureHeight = 10;
    Doc().FirstVisibleLine = 0;
    ComputeVisibleLines(0);
    EXPECT_EQ(Doc().LastVisibleLine, -1);
}

TEST_F(DigitTest, VerticalBarNarrowsThePictureAndHidingReturnsToTheTop) {
    window->panelWidth = 400;
    // Hiding the bar works out the last visible line from this count: 0 + 5 - 1 = 4.
    Doc().VisibleLines = 5;
    SetVerticalScrollVisible(0, true);
    // The picture is 28 pixels narrower than the panel with the bar and 6 without it.
    EXPECT_EQ(window->pictureWidth, 372);
    EXPECT_TRUE(Doc().VScrollVisible);
    Doc().FirstVisibleLine = 4;
    Doc().LastVisibleLine = 8;
    SetVerticalScrollVisible(0, true);  // already shown: nothing changes
    // A repeated show must neither resize the picture again nor move the scrolled view, so one
    // width change remains on record.
    EXPECT_EQ(window->widthChanges.size(), 1u);
    EXPECT_EQ(Doc().FirstVisibleLine, 4);
    SetVerticalScrollVisible(0, false);
    EXPECT_EQ(window->pictureWidth, 394);
    EXPECT_EQ(Doc().FirstVisibleLine, 0);
    EXPECT_EQ(Doc().LastVisibleLine, 4);
}

TEST_F(DigitTest, ScrollLinesUpStopsAtTheTop) {
    Doc().VisibleLines = 5;
    struct Case { int first, n, expected; };
    for (Case c : {Case{6, 2, 4}, {3, 7, 0}, {0, 2, 0}, {5, 0, 5}}) {
        Doc().FirstVisibleLine = c.first;
        // 99 is a marker that shows whether the call wrote the last line.
        Doc().LastVisibleLine = 99;
        ScrollLinesUp(0, c.n);
        EXPECT_EQ(Doc().FirstVisibleLine, c.expected);
        // At the top the call returns without touching the last line. From any other start it is
        // recomputed as first + 5 - 1, even when scrolling by 0 lines.
        EXPECT_EQ(Doc().LastVisibleLine, c.first == 0 ? 99 : c.expected + 4);
    }
}

TEST_F(DigitTest, TraceSurfaceTakesThePictureSizeAndIsReleasedOnce) {
    window->pictureWidth = 321;
    window->pictureHeight = 123;
    CreateDigitBuffers(0);
    ASSERT_TRUE(Doc().TraceCache);
    EXPECT_EQ(Doc().TraceCache->width(), 321);
    EXPECT_EQ(Doc().TraceCache->height(), 123);
    ReleaseDigitBuffers(0);
    EXPECT_FALSE(Doc().TraceCache);
    // A second release must be harmless, as the surface may already be gone.
    ReleaseDigitBuffers(0);
    EXPECT_FALSE(Doc().TraceCache);
    window->pictureWidth = 0;
    CreateDigitBuffers(0);
    EXPECT_FALSE(Doc().TraceCache) << "a picture without pixels leaves the surface absent";
}

// At 6000 pixels a page holds 100 dots, and the view starts on the page containing the position:
// 99 stays on page 0 with the cursor at 99 * 60 = 5940, while 100 opens the next page with the
// cursor at 0.
TEST_F(DigitTest, StartViewPutsTheCursorAtThePropertyPosition) {
    struct Case { int width; std::int32_t position, first, last; double cursorX; };
    const Case cases[] = {
        {6000, 1, 0, 100, 60.0},
        {6000, 99, 0, 100, 5940.0},
        {6000, 100, 100, 200, 0.0},
        {6000, 0, 0, 100, 0.0},
        {20, 0, 0, 0, 0.0},      // no dot fits: the view starts at the cursor
        {20, 7, 7, 7, 0.0},
    };
    for (const Case& c : cases) {
        window->pictureWidth = c.width;
        DigitWaveRecord& d = Doc();
        d.MaxDots = 1000;
        d.Position = c.position;
        // Fill the record with leftovers first, so the checks below can tell cleared fields from
        // those that must survive: the title, the modified flag and the dot limit.
        d.RowCount = 3;
        d.ChannelCount = 3;
        d.ChannelMask = 7;
        d.SampleLength = 9;
        d.CanUndo = d.CanResume = true;
        d.PointEditMode = d.FindMode = true;
        d.Title = "kept";
        d.Modified = true;
        ResetDigitWave(0);
        EXPECT_EQ(d.FirstVisibleDot, c.first) << c.position;
        EXPECT_EQ(d.LastVisibleDot, c.last) << c.position;
        EXPECT_EQ(d.CursorDot, c.position);
        EXPECT_DOUBLE_EQ(d.CursorX, c.cursorX);
        EXPECT_EQ(d.Zoom, 1.0);
        // One sum covers three fields, which works as long as none of them is negative.
        EXPECT_EQ(d.RowCount + d.ChannelCount + d.SampleLength, 0);
        EXPECT_EQ(d.ChannelMask, 0u);
        EXPECT_FALSE(d.CanUndo || d.CanResume || d.PointEditMode || d.FindMode);
        EXPECT_EQ(d.Title, "kept");
        EXPECT_TRUE(d.Modified);
        EXPECT_EQ(d.MaxDots, 1000);
        ExpectSound();
    }
}

TEST_F(DigitTest, ResetViewEmptiesTheListModelAndHidesTheBar) {
    // Three channels do not fit in two lines, so building the document brings up the bar that the
    // reset must hide.
    window->pictureHeight = 60;  // two lines
    DocBuilder().Channel("A", 0).Channel("B", 1).Channel("C", 2).Build();
    EXPECT_TRUE(Doc().VScrollVisible);
    Doc().FirstVisibleLine = 1;
    Doc().LastVisibleLine = 2;
    // Fills the list model with the two visible lines; without this the later check for 0 lines
    // would prove nothing.
    RefreshChannelList(0, RefreshWhole, 0);
    EXPECT_EQ(Doc().ListLines.LineCount, 2);
    ResetDigitWaveAndToolbar(0);
    EXPECT_EQ(Doc().ListLines.LineCount, 0);
    EXPECT_FALSE(Doc().VScrollVisible);
    EXPECT_EQ(Doc().FirstVisibleLine, 0);
    EXPECT_FALSE(ui->IsEnabled("SaveAresBtn", true));
    EXPECT_TRUE(ui->IsEnabled("InsertNodeAresBtn"));
}
