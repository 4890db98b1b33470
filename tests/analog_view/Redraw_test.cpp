#include "analog_view/DrawAnalogWave.h"

#include "core/Ports.h"
#include "tests/analog_view/ViewFixture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

using namespace quillon;
using namespace quillon::core;

using namespace analog_view;

namespace {

// A window of slot 0 with a 710 x 492 frame and a 600 x 400 plot, its
// buffers made, showing a step wave of 601 points: level 0.5 up to index
// 299, -0.5 from 300. One point per column: rows 100 and 299.
class RedrawTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        InstallAnalogViewHooks();
        target = std::make_unique<MemoryViewTarget>(710, 492);
        SetAnalogViewTarget(0, target.get());
        FillWave(AnalogWaves[0], 601, [](std::int32_t i) { return i < 300 ? 0.5 : -0.5; });
        CreateWaveBuffers(0);
    }
    void TearDown() override {
        ReleaseWaveBuffers(0);
        SetAnalogViewTarget(0, nullptr);
        target.reset();
        ViewTest::TearDown();
    }
    AnalogWaveRecord& rec() { return AnalogWaves[0]; }
    platform::Surface& pic() { return *target->PlotPicture(); }
    platform::Surface& frame() { return *target->FramePicture(); }
    void Redraw(bool full) { RedrawAnalogWave(0, full); }

    std::unique_ptr<MemoryViewTarget> target;
};

}  // namespace

TEST_F(RedrawTest, AFullRedrawComposesGridCurveAndLabels) {
    Redraw(true);
    // Curve: two flat runs and the step between them.
    EXPECT_EQ(pic().pixel(150, 100), CurveColour);
    EXPECT_EQ(pic().pixel(450, 299), CurveColour);
    EXPECT_EQ(pic().pixel(300, 200), CurveColour);  // the step's line
    EXPECT_NE(pic().pixel(150, 101), CurveColour);
    // Grid (10 even divisions of 600 points) and edges under it.
    EXPECT_EQ(pic().pixel(60, 20), GridColour);
    EXPECT_EQ(pic().pixel(599, 20), GridColour);
    EXPECT_EQ(pic().pixel(20, 399), GridColour);
    EXPECT_EQ(pic().pixel(61, 20), PlotBackColour);
    // The grid cache holds the grid without the curve; the plot buffer the
    // finished plot.
    EXPECT_EQ(rec().GridBuffer->pixel(60, 20), GridColour);
    EXPECT_EQ(CountColour(*rec().GridBuffer, CurveColour), 0);
    EXPECT_TRUE(SamePixels(*rec().PlotBuffer, pic()));
    // Labels in the frame, below and right of the plot.
    EXPECT_GT(CountColour(frame(), AxisLabelColour, 0, 437, 709, 491), 50);
    EXPECT_GT(CountColour(frame(), AxisLabelColour, 641, 0, 709, 491), 50);
    EXPECT_EQ(target->Repaints(), 1);
    // Unzoomed: positions stored, no thumb drawn.
    EXPECT_FLOAT_EQ(rec().HThumbX, 36.0f);
    EXPECT_FLOAT_EQ(rec().VThumbY, 32.0f);
    EXPECT_EQ(CountColour(frame(), HThumbColour) + CountColour(frame(), VThumbColour), 0);
}

TEST_F(RedrawTest, APartialRedrawReusesTheGridAndLabels) {
    Redraw(true);
    rec().ShowGrid = false;                        // needs a full redraw to show
    for (auto& p : rec().Points) p.Y = -p.Y;       // new points: a partial one will do
    frame().fillRect(0, 0, 10, 10, WhiteColour);   // labels and frame are left alone
    Redraw(false);
    EXPECT_EQ(pic().pixel(60, 20), GridColour);    // the cached grid
    EXPECT_EQ(pic().pixel(150, 299), CurveColour); // the new curve
    EXPECT_NE(pic().pixel(150, 100), CurveColour);
    EXPECT_EQ(frame().pixel(5, 5), WhiteColour);
    Redraw(true);
    EXPECT_EQ(pic().pixel(60, 20), PlotBackColour);
    EXPECT_EQ(frame().pixel(5, 5), PlotBackColour);
}

TEST_F(RedrawTest, ExpandToSuitRefitsTheViewAndMakesTheRedrawFull) {
    rec().DataDots = 100;
    rec().ExpandToSuit = true;
    bool full = false;
    RedrawAnalogWave(0, full);
    EXPECT_TRUE(full);
    EXPECT_EQ(rec().ViewStart, 0);
    EXPECT_EQ(rec().ViewEnd, 99);

    // One point or none: view and flag unchanged.
    for (std::int32_t dots : {0, 1}) {
        rec().DataDots = dots;
        rec().ViewStart = 5;
        rec().ViewEnd = 50;
        bool flag = false;
        RedrawAnalogWave(0, flag);
        EXPECT_FALSE(flag) << dots;
        EXPECT_EQ(rec().ViewStart, 5);
        EXPECT_EQ(rec().ViewEnd, 50);
    }

    // The standard-wave dialog hands over a copy of the grid flag: the
    // document's grid setting stays as it was.
    rec().DataDots = 601;
    rec().ShowGrid = false;
    bool gridCopy = rec().ShowGrid;
    RedrawAnalogWave(0, gridCopy);
    EXPECT_TRUE(gridCopy);
    EXPECT_FALSE(rec().ShowGrid);
}

TEST_F(RedrawTest, TheSelectionBandLiesOverThePlotOnly) {
    Redraw(true);
    rec().HasSelection = true;
    rec().SelStart = 100;
    rec().SelEnd = 200;
    rec().SelPixel1 = 99;    // within one pixel: kept
    rec().SelPixel2 = 250;   // far off: recomputed
    Redraw(false);
    EXPECT_EQ(rec().SelPixel1, 99);
    EXPECT_EQ(rec().SelPixel2, 200);
    EXPECT_FALSE(SamePixels(*rec().PlotBuffer, pic()));
    EXPECT_EQ(pic().pixel(98, 50), rec().PlotBuffer->pixel(98, 50));
    EXPECT_NE(pic().pixel(99, 50), rec().PlotBuffer->pixel(99, 50));
    EXPECT_NE(pic().pixel(200, 399), rec().PlotBuffer->pixel(200, 399));
    EXPECT_EQ(pic().pixel(201, 50), rec().PlotBuffer->pixel(201, 50));
    // Drawing the band once more takes it away again.
    PaintSelectionBand(pic(), {rec().SelPixel1, rec().SelPixel2}, SelectionColour);
    EXPECT_TRUE(SamePixels(*rec().PlotBuffer, pic()));
}

TEST_F(RedrawTest, LimitLinesAndSegmentMarksStandAtTheirColumns) {
    rec().XLimitOn = true;
    rec().LimitX1 = 120.0f;
    rec().LimitX2 = 480.0f;
    rec().YLimitOn = true;
    rec().LimitY1 = 50.0f;
    rec().LimitY2 = 349.0f;
    rec().ShowSegmentMarks = true;
    rec().Segments[0].EndIndex = 299;
    SegmentRecord second = rec().Segments[0];
    second.StartIndex = second.FirstIndex = 300;
    second.EndIndex = 600;
    rec().Segments.push_back(second);
    rec().SegmentCount = 2;
    Redraw(true);
    EXPECT_EQ(pic().pixel(120, 200), LimitLineColour);
    EXPECT_EQ(pic().pixel(480, 200), LimitLineColour);
    EXPECT_EQ(pic().pixel(300, 50), LimitLineColour);
    EXPECT_EQ(pic().pixel(120, 1), LimitMarkerColour);
    EXPECT_EQ(pic().pixel(299, 1), SegmentMarkColour);   // mark of index 299
    EXPECT_EQ(pic().pixel(598, 1), SegmentMarkColour);   // index 600 sits on column W
    // The limit buffer holds grid and limit lines, without marks or curve.
    EXPECT_EQ(rec().LimitBuffer->pixel(120, 200), LimitLineColour);
    EXPECT_EQ(rec().LimitBuffer->pixel(60, 20), GridColour);
    EXPECT_EQ(CountColour(*rec().LimitBuffer, SegmentMarkColour), 0);
    EXPECT_EQ(CountColour(*rec().LimitBuffer, CurveColour), 0);

    rec().LimitFixed = true;
    Redraw(false);
    EXPECT_EQ(pic().pixel(120, 0), LimitFixedColour);
    EXPECT_EQ(pic().pixel(300, 349), LimitFixedColour);

    // A moved line and a new grid both reach the limit buffer.
    rec().LimitX1 = 200.0f;
    Redraw(false);
    EXPECT_EQ(pic().pixel(200, 0), LimitFixedColour);
    EXPECT_NE(pic().pixel(120, 0), LimitFixedColour);
    rec().ShowGrid = false;
    Redraw(true);
    EXPECT_EQ(rec().LimitBuffer->pixel(60, 20), PlotBackColour);
    EXPECT_EQ(pic().pixel(60, 20), PlotBackColour);
    EXPECT_EQ(pic().pixel(200, 0), LimitFixedColour);
}

// The limit buffer exists while limit lines are shown; hidden and shown
// again, the lines come back as they were drawn.
TEST_F(RedrawTest, TheLimitBufferIsHeldOnlyWhileLimitLinesShow) {
    Redraw(true);
    EXPECT_FALSE(rec().LimitBuffer);
    EXPECT_FALSE(rec().OverlayBuffer);
    rec().LimitX1 = 120.0f;
    rec().LimitX2 = 480.0f;
    rec().XLimitOn = true;
    Redraw(false);
    ASSERT_TRUE(rec().LimitBuffer);
    EXPECT_EQ(rec().LimitBuffer->width(), 600);
    EXPECT_EQ(rec().LimitBuffer->pixel(120, 200), LimitLineColour);
    EXPECT_EQ(pic().pixel(120, 200), LimitLineColour);
    const QImage shown = pic().image().copy();
    rec().XLimitOn = false;
    Redraw(false);
    EXPECT_FALSE(rec().LimitBuffer);
    EXPECT_NE(pic().pixel(120, 200), LimitLineColour);
    rec().XLimitOn = true;
    Redraw(false);
    ASSERT_TRUE(rec().LimitBuffer);
    EXPECT_TRUE(pic().image() == shown);
}

TEST_F(RedrawTest, ZoomedAxesShowTheirThumbsOnTheFrame) {
    rec().ViewStart = 150;
    rec().ViewEnd = 450;
    rec().ViewTop = 0.5;
    rec().ViewBottom = -0.5;
    rec().XZoomed = rec().YZoomed = true;
    Redraw(true);
    // Horizontal: 36 + 150 / 601 * 600; vertical: 32 + 0.25 * 400 = 132.
    const int hx = Nearest(36 + 150.0 / 601 * 600);
    EXPECT_EQ(frame().pixel(hx - 6, 4), HThumbColour);
    EXPECT_EQ(frame().pixel(hx, 20), HThumbColour);
    EXPECT_EQ(frame().pixel(8, 132), VThumbColour);
    EXPECT_EQ(frame().pixel(20, 132), VThumbColour);
    EXPECT_FLOAT_EQ(rec().VThumbY, 132.0f);
    // The thumb buffers, made for the drawn thumbs, hold the frame with the
    // thumb drawn.
    ASSERT_TRUE(rec().HThumbBuffer && rec().VThumbBuffer);
    EXPECT_EQ(rec().HThumbBuffer->pixel(hx - 6, 4), HThumbColour);
    EXPECT_EQ(rec().VThumbBuffer->pixel(8, 132), VThumbColour);
    // Back to the whole wave: no thumbs, and no buffers for them.
    rec().ViewStart = 0;
    rec().ViewEnd = 600;
    rec().ViewTop = 1.0;
    rec().ViewBottom = -1.0;
    rec().XZoomed = rec().YZoomed = false;
    Redraw(true);
    EXPECT_FALSE(rec().HThumbBuffer);
    EXPECT_FALSE(rec().VThumbBuffer);
    EXPECT_NE(frame().pixel(hx, 20), HThumbColour);
    EXPECT_NE(frame().pixel(20, 132), VThumbColour);
}

// Two zoomed windows of one frame size draw their thumbs through the same
// buffers; each frame shows its own thumbs, and drawing the second leaves the
// first frame as it was.
TEST_F(RedrawTest, WindowsSharingThumbBuffersEachShowTheirOwnThumbs) {
    MemoryViewTarget second(710, 492);
    SetAnalogViewTarget(1, &second);
    FillWave(AnalogWaves[1], 601, [](std::int32_t i) { return i < 300 ? 0.5 : -0.5; });
    CreateWaveBuffers(1);
    auto zoom = [](AnalogWaveRecord& r, int start, int end) {
        r.ViewStart = start;
        r.ViewEnd = end;
        r.ViewTop = 0.5;
        r.ViewBottom = -0.5;
        r.XZoomed = r.YZoomed = true;
    };
    zoom(rec(), 150, 450);
    zoom(AnalogWaves[1], 0, 300);
    Redraw(true);
    const QImage first = frame().image().copy();
    bool full = true;
    RedrawAnalogWave(1, full);
    EXPECT_TRUE(frame().image() == first);
    EXPECT_EQ(AnalogWaves[1].HThumbBuffer, rec().HThumbBuffer);
    EXPECT_EQ(AnalogWaves[1].VThumbBuffer, rec().VThumbBuffer);
    // Window 0's thumb starts at column 36 + 150 / 601 * 600, window 1's at
    // the plot's left edge, column 36.
    const int hx = Nearest(36 + 150.0 / 601 * 600);
    EXPECT_EQ(frame().pixel(hx, 20), HThumbColour);
    EXPECT_NE(frame().pixel(36, 20), HThumbColour);
    EXPECT_EQ(second.FramePicture()->pixel(36, 20), HThumbColour);
    EXPECT_NE(second.FramePicture()->pixel(hx + 200, 20), HThumbColour);
    EXPECT_EQ(second.FramePicture()->pixel(8, 132), VThumbColour);
    // Redrawn again after the second, the first frame is the same.
    Redraw(true);
    EXPECT_TRUE(frame().image() == first);
    ReleaseWaveBuffers(1);
    SetAnalogViewTarget(1, nullptr);
}

TEST_F(RedrawTest, PrintColoursAreBlackOnWhiteWithoutBandOrThumbs) {
    rec().HasSelection = true;
    rec().SelStart = 100;
    rec().SelEnd = 200;
    rec().XZoomed = rec().YZoomed = true;
    rec().XLimitOn = true;
    rec().LimitX1 = 120.0f;
    rec().LimitX2 = 480.0f;
    rec().Printing = true;
    bool partial = false;
    RedrawAnalogWave(0, partial);  // printing is always full
    EXPECT_EQ(pic().pixel(150, 100), BlackColour);      // curve
    EXPECT_EQ(pic().pixel(60, 20), BlackColour);        // grid
    EXPECT_EQ(pic().pixel(61, 20), WhiteColour);        // background
    EXPECT_EQ(pic().pixel(120, 200), BlackColour);      // limit line
    EXPECT_EQ(pic().pixel(150, 70), WhiteColour);       // no band
    const std::uint32_t colours[] = {CurveColour, GridColour, LimitLineColour, LimitMarkerColour,
                                     HThumbColour, VThumbColour, AxisLabelColour};
    for (std::uint32_t c : colours) {
        EXPECT_EQ(CountColour(pic(), c), 0) << std::hex << c;
        EXPECT_EQ(CountColour(frame(), c), 0) << std::hex << c;
    }
    // The frame holds labels and plot together.
    EXPECT_EQ(frame().pixel(36 + 150, 32 + 100), BlackColour);
    EXPECT_EQ(frame().pixel(5, 5), WhiteColour);
    EXPECT_GT(CountColour(frame(), BlackColour, 0, 437, 709, 491), 50);
    EXPECT_EQ(target->Repaints(), 0);

    rec().Printing = false;
    Redraw(true);
    EXPECT_EQ(pic().pixel(450, 299), CurveColour);
    EXPECT_NE(pic().pixel(150, 70), rec().PlotBuffer->pixel(150, 70));  // the band is back
    EXPECT_EQ(frame().pixel(5, 5), PlotBackColour);
}

TEST_F(RedrawTest, AKnownWaveSavedAsABitmapHasItsPixelsInPlace) {
    rec().Printing = true;
    Redraw(true);
    const std::string path = TempFolder() + "/wave.bmp";
    ASSERT_TRUE(frame().saveBmp(path));
    const QImage bmp(QString::fromStdString(path));
    ASSERT_EQ(bmp.width(), 710);
    ASSERT_EQ(bmp.height(), 492);
    auto at = [&](int x, int y) { return bmp.pixel(x, y) & 0xFFFFFFu; };
    EXPECT_EQ(at(0, 0), WhiteColour);                   // frame background
    EXPECT_EQ(at(36 + 150, 32 + 100), BlackColour);     // first run of the curve
    EXPECT_EQ(at(36 + 150, 32 + 101), WhiteColour);
    EXPECT_EQ(at(36 + 450, 32 + 299), BlackColour);     // second run
    EXPECT_EQ(at(36 + 300, 32 + 200), BlackColour);     // the step
    EXPECT_EQ(at(36 + 60, 32 + 20), BlackColour);       // grid line of index 60
    EXPECT_EQ(at(36 + 61, 32 + 20), WhiteColour);
    EXPECT_EQ(at(36 + 599, 32 + 20), BlackColour);     // right edge
    EXPECT_EQ(at(36 + 600, 32 + 20), WhiteColour);     // just outside the plot
    EXPECT_EQ(at(35, 32 + 20), WhiteColour);
}

TEST_F(RedrawTest, AViewWithoutSpanOrWindowDrawsNothing) {
    rec().ViewStart = rec().ViewEnd = 300;
    Redraw(true);
    EXPECT_EQ(CountColour(pic(), PlotBackColour), 600 * 400);
    EXPECT_EQ(CountColour(frame(), PlotBackColour), 710 * 492);
    rec().ViewStart = 0;
    rec().ViewTop = rec().ViewBottom = 0.25;
    Redraw(true);
    EXPECT_EQ(CountColour(pic(), PlotBackColour), 600 * 400);

    // No window for the slot, or no such slot: nothing happens.
    bool full = true;
    RedrawAnalogWave(4, full);
    RedrawAnalogWave(-1, full);
    RedrawAnalogWave(11, full);
    EXPECT_EQ(target->Repaints(), 2);
}

TEST_F(RedrawTest, WithoutBuffersThePlotIsDrawnOnThePictureItself) {
    ReleaseWaveBuffers(0);
    Redraw(true);
    EXPECT_EQ(pic().pixel(150, 100), CurveColour);
    EXPECT_EQ(pic().pixel(60, 20), GridColour);
    Redraw(false);  // nothing cached: background and curve
    EXPECT_EQ(pic().pixel(150, 100), CurveColour);
    EXPECT_EQ(pic().pixel(60, 20), PlotBackColour);
}

TEST_F(RedrawTest, TheDocumentCodeReachesTheRedrawThroughItsHook) {
    hooks::RedrawAnalogWave(0, true);
    EXPECT_EQ(target->Repaints(), 1);
    EXPECT_EQ(pic().pixel(150, 100), CurveColour);
}

TEST_F(RedrawTest, DotsOfANoisyMillionPointWaveInAFullRedraw) {
    const auto levels = NoisyLevels(1048576, 5);
    FillWave(rec(), 1048576, [&](std::int32_t i) { return levels[i]; });
    rec().DotLink = false;
    Redraw(true);
    EXPECT_GT(ScratchOf(0).curve.pixelCount, 524289);
    EXPECT_GT(CountColour(pic(), CurveColour), 600 * 400 / 2);
    rec().DotLink = true;
    Redraw(false);
    EXPECT_GT(CountColour(pic(), CurveColour), 600 * 400 / 2);
}
