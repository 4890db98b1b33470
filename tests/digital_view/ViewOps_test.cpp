// The view of a digital window: refit after a resize (visible lines and the
// vertical bar), page steps and their auto-repeat, the thumb drags, and the
// three zoom commands with the cursor kept in its pixel column.
#include "digital_view/DigitMouse.h"
#include "digital_view/DigitViewOps.h"
#include "tests/digital/DigitFixture.h"

using namespace quillon;

namespace {

using namespace digital;
using namespace digital_view;

class ViewOpsTest : public DigitTest {
protected:
    // A document whose list has `lines` lines: one channel each.
    void Lines(int lines, std::int32_t dots = 1000) {
        DocBuilder b;
        b.Dots(dots);
        for (int i = 0; i < lines && i < 16; ++i) b.Channel("C" + std::to_string(i), i);
        b.Build();
    }
    // The picture holds `lines` lines.
    void PictureLines(int lines) { window->pictureHeight = lines * 30; }
};

TEST_F(ViewOpsTest, GrowingPictureHidesTheBarAndReturnsToLineZero) {
    PictureLines(8);
    Lines(10);
    ASSERT_TRUE(Doc().VScrollVisible);
    Doc().FirstVisibleLine = 2;
    PictureLines(12);
    window->ClearRecord();
    RefitDigitView(0);
    EXPECT_FALSE(Doc().VScrollVisible);
    EXPECT_EQ(Doc().FirstVisibleLine, 0);
    EXPECT_EQ(Doc().VisibleLines, 12);
    EXPECT_EQ(window->widthChanges, (std::vector<int>{606 - 6}));
}

TEST_F(ViewOpsTest, GrowingPictureScrollsUpWhileTheListStillDoesNotFit) {
    PictureLines(8);
    Lines(12);
    Doc().FirstVisibleLine = 3;
    PictureLines(9);
    RefitDigitView(0);
    EXPECT_TRUE(Doc().VScrollVisible);
    EXPECT_EQ(Doc().FirstVisibleLine, 2);
    EXPECT_EQ(Doc().LastVisibleLine, 10);
}

TEST_F(ViewOpsTest, ShrinkingPictureShowsTheBar) {
    PictureLines(12);
    Lines(10);
    ASSERT_FALSE(Doc().VScrollVisible);
    PictureLines(8);
    window->ClearRecord();
    RefitDigitView(0);
    EXPECT_TRUE(Doc().VScrollVisible);
    EXPECT_EQ(window->widthChanges, (std::vector<int>{606 - 28})) << "22 px narrower";
    ASSERT_FALSE(window->redraws.empty());
    EXPECT_TRUE(window->redraws.back().frame);
    EXPECT_TRUE(window->redraws.back().traces);
}

TEST_F(ViewOpsTest, DocumentWithoutRowsOnlyCountsItsLines) {
    DocBuilder().Dots(100).Build();
    PictureLines(5);
    RefitDigitView(0);
    EXPECT_EQ(Doc().VisibleLines, 5);
    EXPECT_FALSE(Doc().VScrollVisible);
}

TEST_F(ViewOpsTest, PageStepsStopAtTheEndsAndKeepTheCursorColumn) {
    Lines(2, 100);  // 600 px: 10 dots a page
    DigitWaveRecord& d = Doc();
    d.CursorX = 0;
    d.CursorDot = 0;
    NextDigitPage(0);
    EXPECT_EQ(d.FirstVisibleDot, 10);
    EXPECT_EQ(d.LastVisibleDot, 20);
    EXPECT_EQ(d.CursorDot, 10) << "the cursor keeps its column";
    d.FirstVisibleDot = 5;
    PrevDigitPage(0);
    EXPECT_EQ(d.FirstVisibleDot, 0);
    EXPECT_EQ(d.LastVisibleDot, 10);
    window->ClearRecord();
    PrevDigitPage(0);
    EXPECT_TRUE(window->redraws.empty()) << "nothing at dot 0";
    d.FirstVisibleDot = 89;
    d.LastVisibleDot = 99;
    NextDigitPage(0);
    EXPECT_TRUE(window->redraws.empty()) << "nothing at the last dot";
}

TEST(PageRepeat, StepsAccelerateAfterTwentyAndFortyRepeats) {
    // Steps at 0 (press), then 200 ms apart for 21 repeats (to 4200 ms), 100 ms
    // apart to 6200 ms, then every 50 ms.
    int interval = 200, t = 0;
    std::vector<int> times;
    for (int ticks = 1; ticks <= 45; ++ticks) {
        t += interval;
        times.push_back(t);
        interval = PageRepeatInterval(ticks);
    }
    EXPECT_EQ(times[20], 4200);
    EXPECT_EQ(times[21], 4300);
    EXPECT_EQ(times[40], 6200);
    EXPECT_EQ(times[41], 6250);
}

TEST_F(ViewOpsTest, VerticalThumbMapsThePointerToTheFirstLine) {
    // 20 lines? One channel per bit gives 16; with 8 visible the range is 8.
    PictureLines(8);
    Lines(16);
    struct Case {
        float y;
        int first;
    };
    // Panel 200 px high: TV 136, range 8.
    for (const Case c : {Case{30, 0}, Case{98, 4}, Case{166, 8}, Case{400, 8}}) {
        VerticalThumbStep(0, c.y, 200);
        EXPECT_EQ(Doc().FirstVisibleLine, c.first) << c.y;
        EXPECT_EQ(Doc().LastVisibleLine, c.first + 7);
    }
    PanelMouseState panel;
    Doc().VThumbDragging = true;
    Doc().FirstVisibleLine = 3;
    PanelMove(0, panel, LeftButton, 500, 20, 606, 200);
    EXPECT_EQ(Doc().FirstVisibleLine, 3) << "above the track nothing changes";
}

TEST_F(ViewOpsTest, HorizontalThumbDragStopsAtBothEnds) {
    Lines(2, 1000);
    DigitWaveRecord& d = Doc();
    d.DragVisibleDots = static_cast<float>(d.VisibleDots);
    HorizontalThumbStep(0, 2, 8, 606);
    EXPECT_EQ(d.FirstVisibleDot, 0) << "left of the press at dot 0";
    HorizontalThumbStep(0, 5000, 8, 606);
    EXPECT_EQ(d.FirstVisibleDot, d.MaxDots - static_cast<int>(d.DragVisibleDots)) << "the last page";
    EXPECT_EQ(d.LastVisibleDot, d.MaxDots - 1);
    // Half way along the track shows half the document first.
    d.FirstVisibleDot = 0;
    d.LastVisibleDot = d.VisibleDots;
    HorizontalThumbStep(0, 8 + 263, 8, 606);
    EXPECT_EQ(d.FirstVisibleDot, 500);
}

struct CursorCase {
    double cursorX, zoom;
    std::int32_t first, dot;
};
TEST(ZoomCursor, KeepsThePixelColumn) {
    const CursorCase cases[] = {
        {150, 1, 100, 102},   // k 60: r 30
        {15, 8, 0, 2},        // k 7.5: exactly 2 dots in
        {20, 8, 0, 2},        // k 7.5: r = 20 mod 8
        {10, 128, 5, 26},     // k below 1: no rounding down
        {0, 0.125, 40, 40},   // the cursor left of the view stays on its first dot
        {700, 0.5, 0, 5},     // k 120: r 100
    };
    for (const CursorCase& c : cases)
        EXPECT_EQ(CursorDotAfterZoom(c.cursorX, c.zoom, c.first), c.dot) << c.cursorX << " at " << c.zoom;
}

TEST_F(ViewOpsTest, ZoomInStepsDownToAnEighthAndZoomOutToTheWholeWave) {
    Lines(2, 100);
    ui->enabled["ZoomOutAresBtn"] = false;
    std::vector<double> zooms;
    for (int i = 0; i < 4; ++i) {
        DigitZoomIn(0);
        zooms.push_back(Doc().Zoom);
    }
    EXPECT_EQ(zooms, (std::vector<double>{0.5, 0.25, 0.125, 0.125}));
    EXPECT_FALSE(ui->enabled["ZoomInAresBtn"]);
    EXPECT_TRUE(ui->enabled["ZoomOutAresBtn"]);
    DigitZoomDisable(0);
    EXPECT_EQ(Doc().Zoom, 1.0);
    EXPECT_TRUE(ui->enabled["ZoomInAresBtn"]);
    // Zoom out near the end: the view moves back to end on the last dot.
    Doc().FirstVisibleDot = 95;
    Doc().LastVisibleDot = 105;
    DigitZoomOut(0);
    EXPECT_EQ(Doc().Zoom, 2.0);
    EXPECT_EQ(Doc().FirstVisibleDot, 99 - 20);
    while (ui->enabled["ZoomOutAresBtn"] && Doc().Zoom < 1024) DigitZoomOut(0);
    EXPECT_EQ(Doc().FirstVisibleDot, 0);
    EXPECT_GE(Doc().LastVisibleDot, 99);
    const double zoom = Doc().Zoom;
    window->ClearRecord();
    DigitZoomOut(0);
    EXPECT_EQ(Doc().Zoom, zoom) << "the whole wave is visible: nothing happens";
    EXPECT_TRUE(window->redraws.empty());
}

TEST_F(ViewOpsTest, ZoomDisableKeepsAScrolledView) {
    Lines(2, 100);
    Doc().Zoom = 0.25;
    Doc().FirstVisibleDot = 98;
    DigitZoomDisable(0);
    EXPECT_EQ(Doc().FirstVisibleDot, 98);
    EXPECT_EQ(Doc().LastVisibleDot, 108) << "may end beyond the last dot";
}

}  // namespace
