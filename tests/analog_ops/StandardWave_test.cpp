// The standard wave dialog as a model: opening defaults, the layout of each
// wave type, the field and spin rules, the preview, and the three outcomes
// of OK (append, replace, wave math operand).
#include "analog_ops/MathBuffers.h"
#include "analog_ops/StandardWaveModel.h"
#include "core/Undo.h"
#include "platform/Settings.h"
#include "tests/analog_ops/EditFixture.h"

#include <cmath>
#include <random>

using namespace quillon;
using namespace quillon::core;

using namespace analog_ops;
using M = StandardWaveModel;

namespace {
// Works the standard wave model through its whole life: settings and globals such as
// StandardWaveType, WaveMathMode and EditSegmentMode are put in place, Load reads them together
// with the active wave, field and spin calls reshape the parameters and the preview, and Ok places
// the points. Because Load takes in that state once, a test has to set it beforehand and call Load
// again after changing it. Where Ok puts its points depends on the same state: behind the wave,
// over the selection, or in the shared math buffers.
class StandardWaveTest : public StandardWaveEditTest {
protected:
    // Writes to the section that Load reads and Ok writes, so it has an effect only before Load.
    static void Store(const char* key, const std::string& v) {
        platform::SaveSetting("Quillon", "Quillon_InsertWave", key, v);
    }
    StandardWaveModel model;
};
}  // namespace

TEST_F(StandardWaveTest, OpensWithTheRememberedOrDefaultParameters) {
    Open(0, std::vector<double>(100, 0.0), 4096);
    ASSERT_TRUE(model.Load());
    // A tenth of the wave's capacity, rounded: 4096 / 10 = 409.6 gives 410.
    EXPECT_EQ(model.Text(M::DotnumTxt), "410");
    EXPECT_EQ(model.Text(M::AmplTxt), "1.0000");  // Vpp / 2
    EXPECT_EQ(model.Text(M::OffsetTxt), "0.0000");
    EXPECT_EQ(model.Text(M::CyclesTxt), "1");
    EXPECT_EQ(model.Text(M::PhaseTxt), "000");
    EXPECT_EQ(model.StdDuty, 50);
    EXPECT_EQ(model.StdSymmetry, 50);
    EXPECT_FLOAT_EQ(model.StdDamp, -5.0f);
    EXPECT_EQ(model.StdOverZero, 10);
    EXPECT_EQ(model.PreviewGeneration(), 1u) << "one preview for the whole opening";

    // The count is the stored one, or else a tenth of the capacity, held to the free points. With
    // 100 free, a stored 500 becomes 100 and a stored 50 stays. 2005 / 10 = 200.5 shows that a
    // half goes to the even neighbour, 200.
    struct Case {
        int maxDots, dataDots;
        const char* stored;  // "DotNum", or nullptr
        const char* shown;
    } cases[] = {
        {1000, 900, nullptr, "100"}, {1000, 900, "500", "100"}, {1000, 900, "50", "50"}, {2005, 0, nullptr, "200"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the stored count, since the setting outlives the case before it.
        platform::SaveSetting("Quillon", "Quillon_InsertWave", "DotNum", c.stored ? c.stored : "");
        Open(0, std::vector<double>(c.dataDots, 0.0), c.maxDots);
        ASSERT_TRUE(model.Load());
        EXPECT_EQ(model.Text(M::DotnumTxt), c.shown) << c.maxDots << " " << (c.stored ? c.stored : "-");
    }
}

TEST_F(StandardWaveTest, StoredValuesAreHeldWithinTheirFields) {
    Store("Ampl", "50");
    Store("Offset", "4");
    Store("Period", "0");
    Store("Phase", "720");
    Store("Duty", "5");
    Store("Damp", "-99");
    Store("Overzero", "0");
    Store("symmetry", "junk");
    Open(0, {}, 1000);
    StandardWaveType = WaveSine;
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(model.Text(M::AmplTxt), "1.0000");
    // The offset may use what the amplitude leaves of half the peak-to-peak range: 1 - 1 = 0, so
    // the stored 4 is lost.
    EXPECT_EQ(model.Text(M::OffsetTxt), "0.0000") << "a full swing leaves no room for an offset";
    EXPECT_EQ(model.StdCycles, 1);
    EXPECT_FLOAT_EQ(model.StdPhase, 359.0f);
    EXPECT_EQ(model.StdDuty, 20);
    EXPECT_FLOAT_EQ(model.StdDamp, -15.0f);
    EXPECT_EQ(model.StdOverZero, 1);
    // A DC offset may use the whole range; another type lowers it to keep the swing inside.
    AnalogWaveRecord& w = Open(0, {}, 1000);
    // Half of 10 is 5. An amplitude of 1 leaves room for the stored offset of 4, so the change to
    // sine keeps it; an amplitude of 2 leaves 3.
    w.Vpp = 10;
    Store("Ampl", "1");
    StandardWaveType = WaveDC;
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(model.Text(M::OffsetTxt), "4.0000");
    model.SelectType(WaveSine);
    EXPECT_EQ(model.Text(M::OffsetTxt), "4.0000");
    model.SetText(M::AmplTxt, "2");
    EXPECT_EQ(model.Text(M::OffsetTxt), "3.0000") << "re-held after the amplitude change";
}

TEST_F(StandardWaveTest, ASelectionFixesTheCountAndWaveMathStartsAtSine) {
    AnalogWaveRecord& w = Open(0, Ramp(100), 200);
    // Both ends count: 46 - 10 + 1 = 37.
    Select(w, 10, 46);
    for (int type = 0; type <= 9; ++type) {
        StandardWaveType = static_cast<std::int16_t>(type);
        ASSERT_TRUE(model.Load());
        EXPECT_EQ(model.Text(M::DotnumTxt), "37") << type;
        // The selection only supplies the starting count. The field stays open for each type but
        // None, so a run can be replaced by a longer or shorter one.
        EXPECT_TRUE(model.CurrentLayout().points || type == WaveNone);
    }
    // For a wave math operand the remembered ramp is passed over and the count field is closed,
    // because the operand must match the result in length.
    WaveMathMode = -1;
    StandardWaveType = WaveRamp;
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(model.WaveType(), WaveSine);
    EXPECT_FALSE(model.CurrentLayout().points);
}

TEST_F(StandardWaveTest, NoSelectionAndNoFreePointClosesAtOnce) {
    Open(0, std::vector<double>(50, 0.0), 50);
    EXPECT_FALSE(model.Load());
    // Without an active wave Load has to refuse as well, not only when the wave is full.
    ui->activeTag = -1;
    EXPECT_FALSE(model.Load());
}

TEST_F(StandardWaveTest, LayoutOfEachWaveType) {
    LanguageIndex = LanguageEnglish;
    Open(0, {}, 1000);
    ASSERT_TRUE(model.Load());
    // Each row lists which groups of fields the type opens. A null text1 means that the parameter
    // text is not checked, because the type has no first parameter.
    struct Case {
        int type;
        bool points, amplitude, offset, cyclesPhase, para1, para2, percent1, percent2;
        const char* caption1;
        const char* text1;
    } cases[] = {
        {WaveSine, true, true, true, true, false, false, false, false, "", nullptr},
        {WaveSquare, true, true, true, true, true, false, true, false, "Duty", "50"},
        {WaveRamp, true, true, true, true, true, false, true, false, "Symmetry", "50"},
        {WavePulse, true, true, true, true, true, true, true, true, "PWidth", "0.00"},
        {WaveExpRise, true, true, true, true, true, false, false, false, "Damp", "-5.0000"},
        {WaveExpFall, true, true, true, true, true, false, false, false, "Damp", "-5.0000"},
        {WaveNoise, true, true, true, false, false, false, false, false, "", nullptr},
        {WaveSinc, true, true, true, true, true, false, false, false, "Overzero", "10"},
        {WaveDC, true, false, true, false, false, false, false, false, "", nullptr},
        {WaveNone, false, false, false, false, false, false, false, false, "", nullptr},
    };
    for (const Case& c : cases) {
        model.SelectType(c.type);
        const M::Layout& l = model.CurrentLayout();
        EXPECT_EQ(l.points, c.points) << c.type;
        EXPECT_EQ(l.amplitude, c.amplitude) << c.type;
        EXPECT_EQ(l.offset, c.offset) << c.type;
        EXPECT_EQ(l.cyclesPhase, c.cyclesPhase) << c.type;
        EXPECT_EQ(l.para1, c.para1) << c.type;
        EXPECT_EQ(l.para2, c.para2) << c.type;
        EXPECT_EQ(l.percent1, c.percent1) << c.type;
        EXPECT_EQ(l.percent2, c.percent2) << c.type;
        EXPECT_EQ(l.para1Caption, c.caption1) << c.type;
        if (c.text1) {
            EXPECT_EQ(model.Text(M::Para1Txt), c.text1) << c.type;
        }
    }
    EXPECT_FALSE(model.CurrentLayout().unitmV) << "None disables every unit button";
    // The millivolt choice survives a change of type.
    model.SelectType(WaveSine);
    model.UnitmVClick();
    model.SelectType(WaveSquare);
    // Each flag tells whether its unit button can be pressed, so with millivolts in use only the
    // volt button is open. The amplitude's digits "1.0000" were re-read as 1 mV, and the least
    // amplitude of 0.01 V shows as 10.0.
    EXPECT_TRUE(model.CurrentLayout().unitV);
    EXPECT_FALSE(model.CurrentLayout().unitmV);
    EXPECT_EQ(model.Text(M::AmplTxt), "10.0") << "1 mV read, raised to the least amplitude";
}

TEST_F(StandardWaveTest, LevelAndLengthFieldRules) {
    // 96 points are free, which is the upper limit of the count in the steps below.
    Open(0, std::vector<double>(4000, 0.0), 4096);
    ASSERT_TRUE(model.Load());
    struct Step {
        const char* what;
        int field;  // -1: leave the field of the previous step
        const char* text;
        const char* shown;
    } steps[] = {
        {"count above the room", M::DotnumTxt, "100", "96"},
        {"emptied count", M::DotnumTxt, "", ""},
        {"emptied count left", -1, nullptr, "2"},
        {"leading zeros stay", M::DotnumTxt, "0050", "0050"},
        {"pasted junk count", M::DotnumTxt, "x1", "96"},
        {"amplitude above half Vpp", M::AmplTxt, "1.5", "1.0000"},
        {"amplitude below the minimum, left", M::AmplTxt, "0.003", "0.003"},
        {"left", -1, nullptr, "0.0100"},
        {"offset above its room", M::OffsetTxt, "1.5", "0.9900"},
        {"offset below its room", M::OffsetTxt, "-1.5", "-0.9900"},
        {"offset junk", M::OffsetTxt, "1-5", "0.9900"},
        {"amplitude junk counts as above", M::AmplTxt, "1..", "1.0000"},
    };
    int last = 0;
    // The steps share one model and build on each other: leaving the amplitude raises it to
    // 0.0100, and only that gives the offset its room of 1 - 0.01 = 0.99 either way. Text that is
    // no number is taken as too large, so the offset "1-5" becomes the upper limit.
    for (const Step& s : steps) {
        if (s.field < 0)
            model.Leave(last);
        else
            model.SetText(last = s.field, s.text);
        EXPECT_EQ(model.Text(last), s.shown) << s.what;
    }
    EXPECT_EQ(model.Text(M::OffsetTxt), "0.0000") << "the offset follows the full amplitude";
    // The millivolt button re-reads the digits; the volt button likewise.
    model.SetText(M::AmplTxt, "0.5");
    model.UnitmVClick();
    EXPECT_EQ(model.Text(M::AmplTxt), "10.0");
    EXPECT_FLOAT_EQ(model.StdAmpl, 0.01f);
    model.SetText(M::AmplTxt, "500");
    model.UnitVClick();
    EXPECT_EQ(model.Text(M::AmplTxt), "1.0000");
}

TEST_F(StandardWaveTest, ShapeFieldRules) {
    Open(0, {}, 5000);
    ASSERT_TRUE(model.Load());
    // Half the points, rounded down, limits the cycles: 1001 allows 500.
    model.SetText(M::DotnumTxt, "1001");
    // The limits differ in when they act. A duty above 80 is lowered while typing, but one below
    // 20 is raised only on leaving; damping is held to -15 and 15 at once; zero crossings wait for
    // Leave on both sides. For the pulse, width plus edge may not pass 100 and the edge may not
    // pass the width, so an edge of 30 turns a width of 75 into 70.00.
    struct Step {
        const char* what;
        int type;
        int field;
        const char* text;  // nullptr: leave the field
        const char* shown;
    } steps[] = {
        {"cycles above half", WaveSine, M::CyclesTxt, "600", "500"},
        {"emptied cycles", WaveSine, M::CyclesTxt, "", ""},
        {"emptied cycles left", WaveSine, M::CyclesTxt, nullptr, "1"},
        {"phase above 359", WaveSine, M::PhaseTxt, "400", "359"},
        {"phase 0 left", WaveSine, M::PhaseTxt, "0", "0"},
        {"phase 0 left", WaveSine, M::PhaseTxt, nullptr, "000"},
        {"phase 7 left", WaveSine, M::PhaseTxt, "7", "7"},
        {"phase 7 left", WaveSine, M::PhaseTxt, nullptr, "7"},
        {"duty above 80", WaveSquare, M::Para1Txt, "95", "80"},
        {"duty 10 while typing", WaveSquare, M::Para1Txt, "10", "10"},
        {"duty 10 left", WaveSquare, M::Para1Txt, nullptr, "20"},
        {"damping below -15", WaveExpFall, M::Para1Txt, "-20", "-15.000"},
        {"damping above 15", WaveExpFall, M::Para1Txt, "20", "15.000"},
        {"lone minus left", WaveExpFall, M::Para1Txt, "-", "-"},
        {"lone minus left", WaveExpFall, M::Para1Txt, nullptr, "0.000"},
        {"zero crossings 250 typed", WaveSinc, M::Para1Txt, "250", "250"},
        {"zero crossings left", WaveSinc, M::Para1Txt, nullptr, "100"},
        {"zero crossings 0 left", WaveSinc, M::Para1Txt, "0", "0"},
        {"zero crossings 0 left", WaveSinc, M::Para1Txt, nullptr, "1"},
        {"pulse edge 30", WavePulse, M::Para1Txt, "50", "50"},
        {"pulse edge 30", WavePulse, M::Para2Txt, "30", "30"},
        {"width plus edge above 100", WavePulse, M::Para1Txt, "75", "70.00"},
        {"edge above width", WavePulse, M::Para1Txt, "30", "30"},
        {"edge above width", WavePulse, M::Para2Txt, "40", "30.00"},
        {"width below edge on leaving", WavePulse, M::Para1Txt, "20", "20"},
        {"width below edge on leaving", WavePulse, M::Para1Txt, nullptr, "30.00"},
    };
    for (const Step& s : steps) {
        // The type is selected only when it changes, so that a leaving step meets the text the
        // step before has typed.
        if (model.WaveType() != s.type) model.SelectType(s.type);
        if (s.text)
            model.SetText(s.field, s.text);
        else
            model.Leave(s.field);
        EXPECT_EQ(model.Text(s.field), s.shown) << s.what;
    }
    EXPECT_EQ(model.StdCycles, 1);
    EXPECT_EQ(model.StdDuty, 20);
    EXPECT_EQ(model.StdOverZero, 1);
    // Keys: the minus only at the start of a damping without one, one separator.
    model.SelectType(WaveExpRise);
    model.SetText(M::Para1Txt, "5");
    // The third argument is the caret position: a minus is accepted in front of "5" but not behind
    // it.
    EXPECT_TRUE(model.KeyAllowedAt(M::Para1Txt, '-', 0));
    EXPECT_FALSE(model.KeyAllowedAt(M::Para1Txt, '-', 1));
    model.SetText(M::Para1Txt, "1.5");
    EXPECT_FALSE(model.KeyAllowedAt(M::Para1Txt, '.', 3));
    model.SelectType(WaveSinc);
    EXPECT_FALSE(model.KeyAllowedAt(M::Para1Txt, 'x', 0)) << "zero crossings take digits only";
}

TEST_F(StandardWaveTest, PulsePointsFollowTheCountAndCycles) {
    Open(0, {}, 5000);
    ASSERT_TRUE(model.Load());
    model.SelectType(WavePulse);
    // The width in points is 25 percent of one cycle, count / cycles / 4, with halves going to the
    // even neighbour: 10 points give 2.5 and so 2, 14 give 3.5 and so 4, and 1000 over 3 cycles
    // give 83.33 and so 83.
    struct Case {
        const char* count;
        const char* cycles;
        int width;
    } cases[] = {{"10", "1", 2}, {"14", "1", 4}, {"1000", "3", 83}, {"1000", "1", 250}, {"1000", "2", 125}};
    for (const Case& c : cases) {
        // An edge left over from the case before could push the width away from 25, so it goes to
        // 0 first.
        model.SetText(M::Para2Txt, "0");
        model.SetText(M::DotnumTxt, c.count);
        model.SetText(M::CyclesTxt, c.cycles);
        model.SetText(M::Para1Txt, "25");
        EXPECT_EQ(model.StdPulseWidth, c.width) << c.count << "/" << c.cycles;
    }
}

TEST_F(StandardWaveTest, HeldSpinsStepByTheirBands) {
    Open(0, {}, 5000);
    ASSERT_TRUE(model.Load());
    model.SetText(M::DotnumTxt, "1000");
    model.SetText(M::CyclesTxt, "1");
    model.SpinPress(M::CyclesUp, 1);
    EXPECT_EQ(model.Text(M::CyclesTxt), "2");
    std::vector<std::string> seen;
    // The press has already stepped to 2. Ten ticks each of 1, 5, 10 and 20 then reach 12, 62, 162
    // and 362; after that the step is 50, and the tick after 462 is stopped at 500, half of the
    // 1000 points.
    for (int t = 0; t < 45; ++t) {
        model.TimerTick();
        seen.push_back(model.Text(M::CyclesTxt));
    }
    EXPECT_EQ(seen[9], "12");
    EXPECT_EQ(seen[19], "62");
    EXPECT_EQ(seen[29], "162");
    EXPECT_EQ(seen[39], "362");
    EXPECT_EQ(seen[41], "462");
    EXPECT_EQ(seen[42], "500");
    EXPECT_EQ(seen.back(), "500");
    model.SpinRelease();
    // The phase does not wrap; a step shows plain digits.
    model.SetText(M::PhaseTxt, "359");
    model.SpinPress(M::PhaseUp, 1);
    EXPECT_EQ(model.Text(M::PhaseTxt), "359");
    model.SetText(M::PhaseTxt, "4");
    model.SpinPress(M::PhaseUp, 1);
    EXPECT_EQ(model.Text(M::PhaseTxt), "5");
    // Holding the count down: 900, 800, ... and 8 from the ninth tick.
    model.SpinPress(M::DotNumDn, 1);
    EXPECT_EQ(model.Text(M::DotnumTxt), "900");
    for (int t = 1; t <= 9; ++t) model.TimerTick();
    // Eight ticks bring 900 down to 100, and the ninth would give 0. The spin stops at 8 here,
    // although an emptied count that is left becomes 2.
    EXPECT_EQ(model.Text(M::DotnumTxt), "8");
    EXPECT_EQ(model.Text(M::CyclesTxt), "4") << "cycles re-held to half the points";
    model.SpinPress(M::DotNumUp, 2);
    EXPECT_EQ(model.Text(M::DotnumTxt), "8") << "a right press does not step";
}

TEST_F(StandardWaveTest, EveryActionMakesOnePreview) {
    Open(0, {}, 5000);
    ASSERT_TRUE(model.Load());
    unsigned g = model.PreviewGeneration();
    // The rule lowers 999999 to 500... and writes the field again, which must not count as a
    // second action.
    model.SetText(M::CyclesTxt, "999999");  // a rule that writes its own field
    EXPECT_EQ(model.PreviewGeneration(), g + 1);
    model.SetText(M::AmplTxt, "0.5");  // re-holds the offset too
    EXPECT_EQ(model.PreviewGeneration(), g + 2);
    model.SelectType(WavePulse);
    EXPECT_EQ(model.PreviewGeneration(), g + 3);
    // The buffer holds at least one point more than the preview count, so code that reads the
    // preview should go by PreviewCount and not by the size.
    EXPECT_GE(model.PreviewWave().size(), static_cast<std::size_t>(model.PreviewCount()) + 1);
    // An emptied count keeps the last picture.
    model.SetText(M::DotnumTxt, "");
    EXPECT_EQ(model.PreviewGeneration(), g + 3);
}

TEST_F(StandardWaveTest, AppendAddsAStandardSegment) {
    AnalogWaveRecord& w = Open(0, {}, 4096);
    // The wave starts with no segments at all, so the one checked below can only come from Ok.
    w.Segments.clear();
    w.SegmentCount = 0;
    ASSERT_TRUE(model.Load());
    model.SetText(M::DotnumTxt, "100");
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(w.DataDots, 100);
    EXPECT_EQ(w.LastIndex, 99);
    ASSERT_EQ(w.SegmentCount, 1);
    const SegmentRecord& s = w.Segments[0];
    EXPECT_EQ(s.Kind, SegmentStandard);
    EXPECT_EQ(s.StartIndex, 0);
    EXPECT_EQ(s.EndIndex, 99);
    EXPECT_EQ(s.Length, 100);
    EXPECT_FLOAT_EQ(s.Amplitude, 1.0f);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(w.Points[i].X, i);
    // Point i lies at i / 100 of the cycle, so point 25 is the peak.
    EXPECT_NEAR(w.Points[25].Y, 1.0, 1e-6) << "a sine of one cycle peaks at a quarter";
    EXPECT_TRUE(w.UndoAvailable);
    EXPECT_EQ(platform::GetSetting("Quillon", "Quillon_InsertWave", "DotNum", ""), "100");
    EXPECT_EQ(platform::GetSetting("Quillon", "Quillon_InsertWave", "WaveTypeIndex", ""), "0");
    // Exactly the free points fill the wave and withdraw the insert commands.
    ASSERT_TRUE(model.Load());
    model.SetText(M::DotnumTxt, "3996");
    model.Ok();
    EXPECT_EQ(w.DataDots, 4096);
    EXPECT_FALSE(ui->IsEnabled("WaveAresBtn(0)", true));
}

TEST_F(StandardWaveTest, ReplacingTheSelectionMovesTheTail) {
    // The delta is the new count less the 10 selected points: 30 gives +20 and 70 points, 4 gives
    // -6 and 44. An equal count still replaces the levels.
    struct Case {
        const char* count;
        int delta, dataDots;
    } cases[] = {{"30", 20, 70}, {"4", -6, 44}, {"10", 0, 50}};
    for (const Case& c : cases) {
        const std::vector<double> levels = Ramp(50, -0.5, 0.5);
        AnalogWaveRecord& w = Open(0, levels, 4096);
        Select(w, 10, 19);
        StandardWaveType = WaveSquare;
        ASSERT_TRUE(model.Load());
        model.SetText(M::DotnumTxt, c.count);
        ASSERT_TRUE(model.Ok());
        EXPECT_EQ(InsertDelta, c.delta);
        EXPECT_EQ(w.DataDots, c.dataDots);
        EXPECT_EQ(w.LastIndex, c.dataDots - 1);
        const int n = std::stoi(c.count);
        for (int i = 0; i < 30; ++i) {
            // The 30 points behind the selection keep their levels and start at 10 + n: at 40 for
            // a count of 30, at 14 for 4.
            EXPECT_EQ(w.Points[10 + n + i].Y, levels[20 + i]) << c.count;
            EXPECT_EQ(w.Points[10 + n + i].X, 10 + n + i) << c.count;
        }
        // A square of amplitude 1 and offset 0 has only the levels 1 and -1, so this shows that
        // the run was replaced to its last point.
        for (int i = 10; i < 10 + n; ++i) EXPECT_NEAR(std::fabs(w.Points[i].Y), 1.0, 1e-9) << c.count;
        EXPECT_FALSE(w.HasSelection);
        ASSERT_EQ(w.SegmentCount, 1) << "an ordinary selection becomes free";
        EXPECT_EQ(w.Segments[0].EndIndex, c.dataDots - 1);
    }
}

TEST_F(StandardWaveTest, APickedSegmentIsReEditedWithItsParameters) {
    AnalogWaveRecord& w = Open(0, std::vector<double>(600, 0.0), 4096);
    SegmentRecord ramp = Standard(100, 599, WaveRamp);
    ramp.Symmetry = 30;
    ramp.Amplitude = 0.5f;
    ramp.Cycles = 2;
    w.Segments = {Free(0, 99), ramp};
    w.SegmentCount = 2;
    Select(w, 100, 599);
    // Re-editing needs the pick, its index and EditSegmentMode together with a selection over
    // exactly that segment. Load then takes the parameters from the segment instead of the stored
    // settings.
    w.SegmentPicked = true;
    w.PickedSegment = 1;
    EditSegmentMode = true;
    StandardWaveType = WaveRamp;
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(model.Text(M::DotnumTxt), "500");
    EXPECT_EQ(model.Text(M::Para1Txt), "30");
    EXPECT_EQ(model.Text(M::AmplTxt), "0.5000");
    EXPECT_EQ(model.Text(M::CyclesTxt), "2");
    model.SelectType(WaveExpRise);
    model.SetText(M::DotnumTxt, "300");
    ASSERT_TRUE(model.Ok());
    EXPECT_FALSE(EditSegmentMode);
    // 600 - 500 + 300 = 400 points, and the segment runs from 100 to 399. Unlike an ordinary
    // selection it remains a standard segment, with the new type, so it can be edited again.
    EXPECT_EQ(w.DataDots, 400);
    ASSERT_EQ(w.SegmentCount, 2);
    EXPECT_EQ(w.Segments[1].Kind, SegmentStandard);
    EXPECT_EQ(w.Segments[1].WaveType, WaveExpRise);
    EXPECT_EQ(w.Segments[1].Length, 300);
    EXPECT_EQ(w.Segments[1].EndIndex, 399);
}

TEST_F(StandardWaveTest, WaveMathOperandCombinesWithTheResultAndLeavesTheWave) {
    const std::vector<double> levels = Ramp(20, -0.5, 0.5);
    AnalogWaveRecord& w = Open(0, levels, 100);
    Select(w, 5, 9);
    WaveMathMode = -1;
    // The buffers are shared and not part of the model, so the test fills in all that Ok reads.
    // The result starts as the five selected levels.
    WaveMathBuffers& math = MathBuffers();
    math.result.clear();
    for (int i = 0; i < 5; ++i) math.result.push_back(levels[5 + i]);
    // Rule 2 subtracts: each result becomes the old result less the new source, held to -1 to 1.
    math.rule = 2;
    math.standardSourceMade = false;
    ASSERT_TRUE(model.Load());
    model.SelectType(WaveDC);
    model.SetText(M::OffsetTxt, "0.25");
    ASSERT_TRUE(model.Ok());
    ASSERT_EQ(math.source.size(), 5u);
    EXPECT_TRUE(math.standardSourceMade);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(math.source[i], 0.25, 1e-6);
        EXPECT_NEAR(math.result[i], std::clamp(levels[5 + i] - 0.25, -1.0, 1.0), 1e-6);
    }
    // The operand goes only into the buffers. The levels and the selection stay, yet the wave is
    // marked as modified and can be undone.
    EXPECT_EQ(Levels(w), levels);
    EXPECT_TRUE(w.HasSelection);
    EXPECT_TRUE(w.Modified);
    EXPECT_TRUE(w.UndoAvailable);
}

TEST_F(StandardWaveTest, AnyFieldTextsThenOkGiveFiniteLevelsWithinTheRange) {
    // The fixed seed makes each round repeat exactly, so the round number in a failure is enough
    // to find it again.
    std::mt19937 random(7);
    const std::vector<std::string> texts = {"", "0", "-", ".", "-.", "1e308", "junk", "999999999", "-999999",
                                            "0.0001", "359", "100", "15", "-15", "1-5", "2", "1000000"};
    for (int round = 0; round < 60; ++round) {
        AnalogWaveRecord& w = Open(0, {}, 3000);
        StandardWaveType = static_cast<std::int16_t>(random() % 10);
        ASSERT_TRUE(model.Load());
        for (int k = 0; k < 12; ++k) {
            // Any of the seven fields may be filled whether or not the current type uses it, and
            // half of the texts are never followed by Leave, so Ok also meets fields that are
            // empty or half typed.
            const int field = static_cast<int>(random() % 7);
            model.SetText(field, texts[random() % texts.size()]);
            if (random() % 2) model.Leave(field);
            if (random() % 5 == 0) model.SelectType(static_cast<int>(random() % 10));
        }
        for (const WavePoint& p : model.PreviewWave()) ASSERT_TRUE(std::isfinite(p.Y));
        // The result is not checked. The loop below covers whatever was placed, and nothing if the
        // wave stayed empty.
        model.Ok();
        for (int i = 0; i < w.DataDots; ++i) {
            ASSERT_TRUE(std::isfinite(w.Points[i].Y)) << round;
            ASSERT_LE(std::fabs(w.Points[i].Y), 1.0 + 1e-6) << round << " type " << model.WaveType() << " ampl " << model.StdAmpl << " offset " << model.StdOffset << " damp " << model.StdDamp << " at " << i << " of " << w.DataDots << " texts " << model.Text(0) << "," << model.Text(1) << "," << model.Text(2);
        }
    }
}
