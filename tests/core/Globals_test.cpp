/*
 * Checks the limits that follow from the instrument type, the reading of the stored type and the
 * defaults set at startup. The type is loaded into a global, the limits are computed from it, and
 * InitGlobals applies them along with the colours, margins and link settings. Because these are
 * shared globals, the tests first give them values that differ from the expected result, so a call
 * that changes nothing is noticed.
 */
#include "core/Globals.h"
#include "core/Messages.h"
#include "platform/Settings.h"
#include "tests/support/TestEnvironment.h"

using namespace quillon;
using namespace quillon::core;

class GlobalsTest : public QuillonTest {};

TEST_F(GlobalsTest, LimitsOfEachInstrumentType) {
    // The doubles are compared exactly, so the expected figures must be the very values the
    // computation yields. The highest frequency is the reciprocal of the shortest period: 1 /
    // 2.5e-7 gives 4000000 in the ten-slot row.
    struct Case { int type; bool tenSlot; int maxPoints; double minVpp, minPeriod, maxFrequency; };
    const Case cases[] = {
        {0, false, 4096, 0.004, 2e-7, 5000000.0},
        {0, true, 4096, 0.004, 2.5e-7, 4000000.0},
        {1, false, 524288, 0.04, 8.33333333333333e-8, 12000000.000000006},
        {2, false, 1048576, 0.02, 4e-8, 25000000.0},
    };
    for (const Case& c : cases) {
        InstrumentLimits l = ComputeInstrumentLimits(c.type, c.tenSlot);
        EXPECT_EQ(l.MaxPoints, c.maxPoints) << c.type;
        EXPECT_EQ(l.MinPoints, 8);
        EXPECT_EQ(l.MaxVpp, 20.0);
        EXPECT_EQ(l.MinVpp, c.minVpp);
        EXPECT_EQ(l.MaxPeriod, 1000000.0);
        EXPECT_EQ(l.MinPeriod, c.minPeriod);
        EXPECT_EQ(l.MaxFrequency, c.maxFrequency) << c.type;
        EXPECT_EQ(l.MinFrequency, 1.0 / 1000000.0);
        EXPECT_EQ(l.MinQuantBits, 2);
        EXPECT_EQ(l.MaxQuantBits, 32);
    }
    EXPECT_NE(ComputeInstrumentLimits(1, false).MaxFrequency, 12000000.0) << "computed, not rounded";
}

TEST_F(GlobalsTest, UnknownTypeKeepsThePointLimitAndTakesNornAValues) {
    // This is the limit of type 1, so it tells "kept" apart from the 4096 that type 0 would bring.
    MaxPoints = 524288;
    InstrumentType = 3;
    ApplyInstrumentLimits();
    EXPECT_EQ(MaxPoints, 524288);
    EXPECT_EQ(MinVpp, 0.004);
    EXPECT_EQ(MinPeriod, 2e-7);
}

TEST_F(GlobalsTest, StoredInstrumentTypeOutsideTheRangeReadsAsNornA) {
    struct Case { const char* stored; int type; };
    const Case cases[] = {{"2", 2}, {"1", 1}, {"0", 0}, {"3", 0}, {"-1", 0}, {"abc", 0}, {"", 0}};
    for (const Case& c : cases) {
        platform::SaveSetting("Quillon", "Quillon_Instrument", "Instrument", c.stored);
        // No row expects 99, so a load that leaves the global alone fails, even for text that is
        // not a number.
        InstrumentType = 99;
        LoadInstrumentSetting();
        EXPECT_EQ(InstrumentType, c.type) << c.stored;
    }
    platform::SaveSetting("Quillon", "Quillon_Instrument", "Instrument", "7");
    // An unknown type keeps the point limit it finds, which would be 0 here. The stored 7 has to
    // be read as type 0 for InitGlobals to arrive at 4096.
    MaxPoints = 0;
    LoadInstrumentSetting();
    InitGlobals();
    EXPECT_EQ(MaxPoints, 4096) << "never 0";
}

TEST_F(GlobalsTest, InitGlobalsSetsEveryDefaultInOrder) {
    std::vector<std::string> calls;
    Hooks().CreatePrintEngine = [&] { calls.push_back("print"); };
    Hooks().RefreshAnalogToolbar = [&] {
        calls.push_back("toolbar");
        // Checked inside the hook because only there can the order be seen: the address must
        // already be set when the toolbar is refreshed.
        EXPECT_EQ(GpibAddress, "1") << "link defaults come first";
    };
    Hooks().CreateCursorClipper = [&] { calls.push_back("clipper"); };
    // Type 2 is chosen because its limits, 1048576 points and 0.02, differ from those of type 0.
    // The next two globals also start away from their defaults.
    InstrumentType = 2;
    EditorMode = 1;
    PropertyDialogOk = true;
    InitGlobals();
    EXPECT_EQ(calls, (std::vector<std::string>{"print", "toolbar", "clipper"}));
    EXPECT_FALSE(PropertyDialogOk);
    EXPECT_EQ(EditorMode, 0);
    EXPECT_EQ(MaxPoints, 1048576);
    EXPECT_EQ(MinVpp, 0.02);
    EXPECT_EQ(CurveColour, platform::MakeRgb(255, 255, 0));
    EXPECT_EQ(AxisLabelColour, platform::MakeRgb(128, 128, 255));
    EXPECT_EQ(SegmentMarkColour, platform::MakeRgb(255, 120, 50));
    EXPECT_EQ(LimitMarkerPen.width, 4);
    EXPECT_EQ(LimitMarkerPen.colour, platform::MakeRgb(0, 0, 255));
    EXPECT_EQ(CurvePen.colour, CurveColour);
    EXPECT_EQ(PlotMarginLeft, 36);
    EXPECT_EQ(PlotMarginTop, 32);
    EXPECT_EQ(PlotMarginRight, 74);
    EXPECT_EQ(PlotMarginBottom, 60);
    EXPECT_EQ(IOType, 0);
    EXPECT_EQ(ComPort, "COM1");
    EXPECT_EQ(BaudRate, 9600);
    EXPECT_EQ(GpibAddress, "1");
    // Language is still Chinese here: the idle label shows message 26 in Chinese.
    EXPECT_EQ(ui->caption["lblIdleMessage"], "请新建模拟波形文件");
}
