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

    CreateWaveBuffers(3, {600, 400, 710, 492});
    ASSERT_EQ(Present(w), 6);
    for (const SurfacePtr& b : {w.OverlayBuffer, w.GridBuffer, w.PlotBuffer, w.LimitBuffer}) {
        EXPECT_EQ(b->width(), 600);
        EXPECT_EQ(b->height(), 400);
        EXPECT_EQ(b->pixel(599, 399), 0u);
    }
    for (const SurfacePtr& b : {w.VThumbBuffer, w.HThumbBuffer}) {
        EXPECT_EQ(b->width(), 710);
        EXPECT_EQ(b->height(), 492);
    }
    // Release then create at the same size gives the same sizes again.
    ReleaseWaveBuffers(3);
    EXPECT_EQ(Present(w), 0);
    CreateWaveBuffers(3, {600, 400, 710, 492});
    EXPECT_EQ(w.GridBuffer->width(), 600);
    EXPECT_EQ(w.HThumbBuffer->height(), 492);
    ReleaseWaveBuffers(3);
}

TEST_F(ViewTest, BuffersThatCannotBeMadeStayAbsent) {
    AnalogWaveRecord& w = AnalogWaves[1];
    CreateWaveBuffers(1, {0, 400, 710, 492});  // no plot width
    EXPECT_FALSE(w.GridBuffer);
    EXPECT_FALSE(w.OverlayBuffer);
    EXPECT_TRUE(w.VThumbBuffer);
    CreateWaveBuffers(1, {600, 400, 200000, 200000});  // far too large a frame
    EXPECT_TRUE(w.PlotBuffer);
    EXPECT_FALSE(w.HThumbBuffer);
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
    EXPECT_EQ(AnalogWaves[2].VThumbBuffer->width(), 500 + 36 + 74);
    EXPECT_EQ(AnalogWaves[2].VThumbBuffer->height(), 300 + 32 + 60);

    // With a registered window: its pictures, through the installed hooks.
    InstallAnalogViewHooks();
    MemoryViewTarget target(710, 492);
    SetAnalogViewTarget(2, &target);
    ASSERT_TRUE(Hooks().CreateWaveBuffers);
    Hooks().CreateWaveBuffers(2);
    EXPECT_EQ(AnalogWaves[2].PlotBuffer->width(), 600);
    EXPECT_EQ(AnalogWaves[2].PlotBuffer->height(), 400);
    EXPECT_EQ(AnalogWaves[2].HThumbBuffer->width(), 710);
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
