// Which status panel the active wave's modes show, its message and its
// read-outs, and what the refresh writes to the main window.
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/NumberText.h"
#include "tests/support/TestEnvironment.h"

#include <string>
#include <tuple>

using namespace quillon;
using namespace quillon::core;

namespace {
class InfoPanelTest : public QuillonTest {
protected:
    AnalogWaveRecord Wave() const {
        AnalogWaveRecord w;
        w.MaxDots = 1000;
        w.DataDots = 1000;
        w.Vpp = 2.0;
        w.Period = 1e-3;  // 1 us a point
        w.Points.assign(1000, WavePoint{});
        w.ViewStart = 0;
        w.ViewEnd = 999;
        w.ViewTop = 1.0;
        w.ViewBottom = -1.0;
        return w;
    }
    static InfoPanelContent Compute(const AnalogWaveRecord& w, int W = 500, int H = 400) {
        return ComputeInfoPanel(w, W, H, w.ViewStart, w.ViewEnd, w.ViewTop, w.ViewBottom);
    }
    static std::string Text(const InfoPanelContent& c, const std::string& label) {
        for (int i = 0; i < c.labelCount; ++i)
            if (c.labels[i] == label) return c.texts[i];
        return "<unset>";
    }
};
}  // namespace

TEST_F(InfoPanelTest, TheFirstModeThatHoldsChoosesThePanel) {
    using P = InfoPanelId;
    struct Case {
        const char* modes;  // L line, P point, T time, I polyline in progress, S selection,
                            // C cursor, X/Y/R/Z zooms, H hand
        P panel;
        int message;
    };
    const Case cases[] = {
        {"", P::Idle, 9},
        {"H", P::Idle, 7},
        {"L", P::LineDraw, 5},
        {"LI", P::Idle, 6},
        {"LT", P::Idle, 9},     // typed panels only with point numbers
        {"PT", P::Idle, 9},
        {"LP", P::EditDot, 4},  // point wins over line
        {"LPI", P::Idle, 6},
        {"LS", P::LineDraw, 5},
        {"SP", P::Select, 8},
        {"SCXYRZ", P::Select, 8},
        {"PC", P::EditDot, 4},
        {"CXYRZ", P::Idle, 10},
        {"XYRZ", P::ZoomH, 11},
        {"YRZ", P::ZoomCenter, 14},
        {"YR", P::ZoomV, 12},
        {"R", P::ZoomRegion, 13},
        {"RH", P::ZoomRegion, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modes);
        AnalogWaveRecord w = Wave();
        const std::string m = c.modes;
        auto has = [&](char k) { return m.find(k) != std::string::npos; };
        w.LineDraw = has('L');
        w.PointEdit = has('P');
        w.ShowTime = has('T');
        w.LineInProgress = has('I');
        w.HasSelection = has('S');
        w.CursorTrack = has('C');
        w.ZoomXMode = has('X');
        w.ZoomYMode = has('Y');
        w.ZoomRegionMode = has('R');
        w.ZoomCenterMode = has('Z');
        w.HandDraw = has('H');
        const InfoPanelContent got = Compute(w);
        EXPECT_EQ(got.panel, c.panel);
        EXPECT_EQ(got.message, c.message);
    }
}

TEST_F(InfoPanelTest, MouseReadoutsAtTheEdgesAndInBetween) {
    AnalogWaveRecord w = Wave();
    w.ViewStart = 100;
    w.ViewEnd = 599;  // 500 points over 500 pixels: one a pixel
    struct Case {
        int x, y;
        const char* lblX;
        double volts;
    };
    const Case cases[] = {
        {0, 0, "100", 1.0},
        {10, 200, "110", 0.0},
        {499, 399, "599", -1.0},   // the last column and row
        {800, 900, "599", -1.0},   // beyond them
        {498, 100, "598", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        w.MouseX = c.x;
        w.MouseY = c.y;
        InfoPanelContent got = Compute(w);
        EXPECT_EQ(got.panel, InfoPanelId::Idle);
        EXPECT_EQ(Text(got, "lblX"), c.lblX);
        EXPECT_EQ(Text(got, "lblY"), FormatVoltage(c.volts));
    }

    // The +0.1 bias: 0.9 points a pixel; pixel 5 is 4.5 + 0.1 -> 5 (4 without
    // the bias, halves going to even), pixel 25 is 22.5 + 0.1 -> 23, pixel 4
    // is 3.6 + 0.1 -> 4; halves of the bias itself go to even: none here.
    w.ViewStart = 0;
    w.ViewEnd = 449;
    const struct { int x; const char* text; } bias[] = {{5, "5"}, {25, "23"}, {4, "4"}, {0, "0"}};
    for (const auto& b : bias) {
        w.MouseX = b.x;
        EXPECT_EQ(Text(Compute(w), "lblX"), b.text) << b.x;
    }

    // As times: unrounded positions; the last column is the view's end.
    w.ShowTime = true;
    w.ViewStart = 0;
    w.ViewEnd = 999;  // 2 points a pixel, 1 us a point
    w.MouseX = 3;
    EXPECT_EQ(Text(Compute(w), "lblX"), FormatTime(6e-6));
    w.MouseX = 499;
    EXPECT_EQ(Text(Compute(w), "lblX"), FormatTime(999e-6));
}

TEST_F(InfoPanelTest, ReadoutsStayBlankWhereTheyCannotBeComputed) {
    AnalogWaveRecord w = Wave();
    w.MouseX = 10;
    for (auto [W, H, maxDots] : {std::tuple{0, 400, 1000}, {500, 0, 1000}, {500, 400, 0}}) {
        w.MaxDots = maxDots;
        InfoPanelContent got = Compute(w, W, H);
        EXPECT_EQ(Text(got, "lblX"), "");
        EXPECT_EQ(Text(got, "lblY"), "");
    }
    w = Wave();
    w.CursorTrack = true;
    w.CursorIndex = 1000;  // past the points
    InfoPanelContent got = Compute(w);
    EXPECT_EQ(got.message, 10);
    EXPECT_EQ(Text(got, "lblX"), "");
    EXPECT_FALSE(got.cursorVolts);
}

TEST_F(InfoPanelTest, CursorAndSelectionReadouts) {
    AnalogWaveRecord w = Wave();
    w.CursorTrack = true;
    w.CursorIndex = 42;
    w.Points[42].Y = -0.25;
    w.Vpp = 3.0;
    InfoPanelContent got = Compute(w);
    EXPECT_EQ(Text(got, "lblX"), "42");
    EXPECT_EQ(Text(got, "lblY"), "-0.3750V");
    ASSERT_TRUE(got.cursorVolts);
    EXPECT_DOUBLE_EQ(*got.cursorVolts, -0.375);

    w = Wave();
    w.HasSelection = true;
    w.SelStart = 20;
    w.SelEnd = 29;
    got = Compute(w);
    EXPECT_EQ(Text(got, "lblStart"), "20");
    EXPECT_EQ(Text(got, "lblEnd"), "29");
    EXPECT_EQ(Text(got, "lblSelectDot"), "10");
    w.ShowTime = true;
    got = Compute(w);
    EXPECT_EQ(Text(got, "lblStart"), FormatTime(20e-6));
    EXPECT_EQ(Text(got, "lblSelectDot"), "10");
}

TEST_F(InfoPanelTest, RefreshShowsOnePanelAndEmptiesOnlyEmptyBoxes) {
    AnalogWaveRecord& w = OpenWindow(2, 50);
    Hooks().AnalogPlotSize = [](int, int& W, int& H) { W = 400, H = 300; };
    w.LineDraw = true;
    w.LineX1 = 3;  // typed: its box keeps its text
    w.LineY1 = 30.0;  // a typed 30 is a value, not an empty box
    ui->text["txtLineX1"] = "3";
    ui->text["txtLineY1"] = "30";
    UpdateInfoPanel(2);
    for (const char* panel : InfoPanelNames)
        EXPECT_EQ(ui->visible[panel], std::string(panel) == "picLineDraw") << panel;
    EXPECT_EQ(ui->text["txtLineX1"], "3");
    EXPECT_EQ(ui->text["txtLineY1"], "30");
    EXPECT_EQ(ui->text["txtLineX2"], "");
    EXPECT_TRUE(ui->text.count("txtLineY2"));
    EXPECT_TRUE(ui->caption.count("lbLineDrawEnterMessage")) << "message 5 shown";

    // A digital window active: nothing in the strip changes.
    ui->visible.clear();
    ui->activeTag = 11;
    UpdateInfoPanel(2);
    EXPECT_TRUE(ui->visible.empty());
}
