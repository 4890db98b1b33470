#include "core/WaveBuffers.h"

#include "core/Ports.h"
#include "tests/analog_view/ViewFixture.h"

#include <gtest/gtest.h>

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

    // The four plot buffers; no thumb buffer while no thumb is drawn.
    CreateWaveBuffers(3, {600, 400, 710, 492});
    ASSERT_EQ(Present(w), 4);
    for (const SurfacePtr& b : {w.OverlayBuffer, w.GridBuffer, w.PlotBuffer, w.LimitBuffer}) {
        EXPECT_EQ(b->width(), 600);
        EXPECT_EQ(b->height(), 400);
        EXPECT_EQ(b->pixel(599, 399), 0u);
    }
    EXPECT_FALSE(w.VThumbBuffer);
    EXPECT_FALSE(w.HThumbBuffer);
    // Release then create at the same size gives the same sizes again.
    ReleaseWaveBuffers(3);
    EXPECT_EQ(Present(w), 0);
    CreateWaveBuffers(3, {600, 400, 710, 492});
    EXPECT_EQ(w.GridBuffer->width(), 600);
    ReleaseWaveBuffers(3);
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
    EXPECT_EQ(Present(w), 4);
    KeepThumbBuffers(w, 710, 492, true, true);
    ReleaseWaveBuffers(3);
    EXPECT_EQ(Present(w), 0);
}

TEST_F(ViewTest, BuffersThatCannotBeMadeStayAbsent) {
    AnalogWaveRecord& w = AnalogWaves[1];
    CreateWaveBuffers(1, {0, 400, 710, 492});  // no plot width
    EXPECT_FALSE(w.GridBuffer);
    EXPECT_FALSE(w.OverlayBuffer);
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
