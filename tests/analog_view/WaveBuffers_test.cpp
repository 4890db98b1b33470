#include "core/WaveBuffers.h"

#include "core/Ports.h"
#include "tests/analog_view/ViewFixture.h"

#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::core;

using namespace analog_view;

namespace {
int Present(const AnalogWaveRecord& w) {
    return !!w.OverlayBuffer + !!w.GridBuffer + !!w.PlotBuffer + !!w.LimitBuffer +
           !!w.VThumbBuffer + !!w.HThumbBuffer;
}
}  // namespace

TEST_F(ViewTest, BuffersTakeThePictureSizesAndStartBlack) {
    AnalogWaveRecord& w = AnalogWaves[3];
    ReleaseWaveBuffers(3);  // never made: nothing happens
    EXPECT_EQ(Present(w), 0);

    // Grid and plot buffers; overlay, limit and thumb buffers only when
    // asked for.
    CreateWaveBuffers(3, {600, 400, 710, 492});
    ASSERT_EQ(Present(w), 2);
    ASSERT_TRUE(w.GridBuffer && w.PlotBuffer);
    EXPECT_FALSE(w.OverlayBuffer);
    EXPECT_FALSE(w.LimitBuffer);
    EXPECT_FALSE(w.VThumbBuffer);
    EXPECT_FALSE(w.HThumbBuffer);
    ASSERT_TRUE(OverlayBufferOf(3));
    EXPECT_EQ(OverlayBufferOf(3), w.OverlayBuffer.get());  // made once
    EXPECT_TRUE(KeepLimitBuffer(3, true));
    for (const SurfacePtr& b : {w.OverlayBuffer, w.GridBuffer, w.PlotBuffer, w.LimitBuffer}) {
        ASSERT_TRUE(b);
        EXPECT_EQ(b->width(), 600);
        EXPECT_EQ(b->height(), 400);
        EXPECT_EQ(b->pixel(599, 399), 0u);
    }
    // Release then create at the same size gives the same sizes again.
    ReleaseWaveBuffers(3);
    EXPECT_EQ(Present(w), 0);
    EXPECT_FALSE(OverlayBufferOf(3));  // no buffers made: no overlay either
    EXPECT_FALSE(KeepLimitBuffer(3, true));
    EXPECT_EQ(Present(w), 0);
    CreateWaveBuffers(3, {600, 400, 710, 492});
    EXPECT_EQ(w.GridBuffer->width(), 600);
    ASSERT_TRUE(OverlayBufferOf(3));
    EXPECT_EQ(w.OverlayBuffer->height(), 400);
    ReleaseWaveBuffers(3);
}

// The limit buffer exists while limit lines are shown: made once when they
// appear, freed when they go, and each change is reported.
TEST_F(ViewTest, LimitBufferFollowsTheShownLimitLines) {
    AnalogWaveRecord& w = AnalogWaves[4];
    CreateWaveBuffers(4, {500, 300, 610, 392});
    EXPECT_FALSE(KeepLimitBuffer(4, false));  // none to free
    EXPECT_TRUE(KeepLimitBuffer(4, true));
    ASSERT_TRUE(w.LimitBuffer);
    EXPECT_EQ(w.LimitBuffer->width(), 500);
    const platform::Surface* made = w.LimitBuffer.get();
    EXPECT_FALSE(KeepLimitBuffer(4, true));  // kept as it is
    EXPECT_EQ(w.LimitBuffer.get(), made);
    EXPECT_TRUE(KeepLimitBuffer(4, false));
    EXPECT_FALSE(w.LimitBuffer);
    EXPECT_FALSE(KeepLimitBuffer(-1, true));
    EXPECT_FALSE(KeepLimitBuffer(11, true));
    EXPECT_FALSE(OverlayBufferOf(11));
    ReleaseWaveBuffers(4);
}

// A thumb buffer exists while its thumb is drawn, at the frame's size, and
// goes with the thumb; release and a new set of buffers take it too.
TEST_F(ViewTest, ThumbBuffersFollowTheDrawnThumbs) {
    AnalogWaveRecord& w = AnalogWaves[3];
    CreateWaveBuffers(3, {600, 400, 710, 492});
    KeepThumbBuffers(w, 710, 492, true, false);
    ASSERT_TRUE(w.HThumbBuffer);
    EXPECT_FALSE(w.VThumbBuffer);
    EXPECT_EQ(w.HThumbBuffer->width(), 710);
    EXPECT_EQ(w.HThumbBuffer->height(), 492);
    const platform::Surface* kept = w.HThumbBuffer.get();
    KeepThumbBuffers(w, 710, 492, true, true);
    EXPECT_EQ(w.HThumbBuffer.get(), kept);  // the same size: the same buffer
    ASSERT_TRUE(w.VThumbBuffer);
    KeepThumbBuffers(w, 800, 500, true, true);  // the frame grew
    EXPECT_EQ(w.HThumbBuffer->width(), 800);
    EXPECT_EQ(w.VThumbBuffer->height(), 500);
    KeepThumbBuffers(w, 800, 500, false, true);
    EXPECT_FALSE(w.HThumbBuffer);
    EXPECT_TRUE(w.VThumbBuffer);
    CreateWaveBuffers(3, {600, 400, 710, 492});
    EXPECT_EQ(Present(w), 2);
    KeepThumbBuffers(w, 710, 492, true, true);
    ReleaseWaveBuffers(3);
    EXPECT_EQ(Present(w), 0);
}

// Windows whose frames have one size draw their thumbs in one pair of
// buffers; another size gets its own, and a buffer lives while a window
// holds it.
TEST_F(ViewTest, ThumbBuffersAreSharedByFramesOfOneSize) {
    AnalogWaveRecord &a = AnalogWaves[3], &b = AnalogWaves[4], &c = AnalogWaves[5];
    KeepThumbBuffers(a, 710, 492, true, true);
    KeepThumbBuffers(b, 710, 492, true, false);
    KeepThumbBuffers(c, 800, 500, true, true);
    ASSERT_TRUE(a.HThumbBuffer && a.VThumbBuffer && b.HThumbBuffer && c.HThumbBuffer);
    EXPECT_EQ(b.HThumbBuffer, a.HThumbBuffer);
    EXPECT_FALSE(b.VThumbBuffer);
    EXPECT_NE(a.HThumbBuffer, a.VThumbBuffer);  // the two thumbs keep two buffers
    EXPECT_NE(c.HThumbBuffer, a.HThumbBuffer);
    EXPECT_EQ(c.HThumbBuffer->width(), 800);
    const platform::Surface* kept = a.HThumbBuffer.get();
    ReleaseWaveBuffers(3);
    EXPECT_EQ(b.HThumbBuffer.get(), kept);  // still held by the other window
    EXPECT_EQ(b.HThumbBuffer->width(), 710);
    ReleaseWaveBuffers(4);
    ReleaseWaveBuffers(5);
}

TEST_F(ViewTest, BuffersThatCannotBeMadeStayAbsent) {
    AnalogWaveRecord& w = AnalogWaves[1];
    CreateWaveBuffers(1, {0, 400, 710, 492});  // no plot width
    EXPECT_FALSE(w.GridBuffer);
    EXPECT_FALSE(OverlayBufferOf(1));
    EXPECT_FALSE(KeepLimitBuffer(1, true));
    KeepThumbBuffers(w, 710, 492, false, true);
    EXPECT_TRUE(w.VThumbBuffer);
    CreateWaveBuffers(1, {600, 400, 200000, 200000});
    EXPECT_TRUE(w.PlotBuffer);
    KeepThumbBuffers(w, 200000, 200000, true, true);  // far too large a frame
    EXPECT_FALSE(w.HThumbBuffer);
    EXPECT_FALSE(w.VThumbBuffer);
    CreateWaveBuffers(-1, {600, 400, 710, 492});  // no such slot: ignored
    CreateWaveBuffers(11, {600, 400, 710, 492});
    ReleaseWaveBuffers(11);
}

TEST_F(ViewTest, BufferSizesComeFromTheWindowOrTheRecord) {
    // Without a window: the record's plot size, the frame around it.
    AnalogWaves[2].PlotWidth = 500;
    AnalogWaves[2].PlotHeight = 300;
    CreateWaveBuffers(2);
    EXPECT_EQ(AnalogWaves[2].PlotBuffer->width(), 500);
    EXPECT_EQ(AnalogWaves[2].PlotBuffer->height(), 300);
    EXPECT_EQ(WavePictureSizesOf(2).frameWidth, 500 + 36 + 74);
    EXPECT_EQ(WavePictureSizesOf(2).frameHeight, 300 + 32 + 60);

    // With a registered window: its pictures, through the installed hooks.
    InstallAnalogViewHooks();
    MemoryViewTarget target(710, 492);
    SetAnalogViewTarget(2, &target);
    ASSERT_TRUE(Hooks().CreateWaveBuffers);
    Hooks().CreateWaveBuffers(2);
    EXPECT_EQ(AnalogWaves[2].PlotBuffer->width(), 600);
    EXPECT_EQ(AnalogWaves[2].PlotBuffer->height(), 400);
    EXPECT_EQ(WavePictureSizesOf(2).frameWidth, 710);
    int width = -1, height = -1;
    Hooks().AnalogPlotSize(2, width, height);
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 400);
    Hooks().AnalogPlotSize(5, width, height);  // no window
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    Hooks().ReleaseWaveBuffers(2);
    EXPECT_EQ(Present(AnalogWaves[2]), 0);
}
