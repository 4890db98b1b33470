// The in-place operations on the selection and the window functions: their
// level rules, the undoable edit around them and their preconditions.
#include "analog_ops/InPlaceCommands.h"
#include "analog_ops/WaveEdits.h"
#include "core/Undo.h"
#include "tests/analog_ops/EditFixture.h"

#include <cmath>
#include <functional>
#include <string>

using namespace quillon;
using namespace quillon::core;

using namespace analog_ops;

namespace {
// Adds nothing to EditTest. A test opens a wave into a slot, marks a range, runs a command and
// reads the levels back; the record's flags and the fixture's redraws list then tell whether the
// command counted as an edit.
class InPlaceTest : public EditTest {};

// Both ends are inclusive. The expected levels cover the whole wave, so a point moved outside the
// selection shows up as well.
struct MirrorCase {
    int first, last;
    std::vector<double> expected;
};
}  // namespace

TEST_F(InPlaceTest, MirrorReversesTheSelectionAndKeepsAnOddCentre) {
    const std::vector<double> levels = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    // In 1..5 point i trades places with point 6 - i, so 0.1 and 0.5 swap and point 3 keeps 0.3.
    // The even range 2..3 has no centre and both of its points move.
    const MirrorCase cases[] = {
        {3, 3, {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6}},
        {2, 3, {0.0, 0.1, 0.3, 0.2, 0.4, 0.5, 0.6}},
        {1, 5, {0.0, 0.5, 0.4, 0.3, 0.2, 0.1, 0.6}},
    };
    for (const MirrorCase& c : cases) {
        AnalogWaveRecord& w = Open(0, levels);
        Select(w, c.first, c.last);
        MirrorCommand();
        // Exact comparison works here because mirroring moves levels and computes none.
        EXPECT_EQ(Levels(w), c.expected) << c.first << ".." << c.last;
        // The length counts both ends, 5 for 1..5, and it is still readable although the command
        // has cleared HasSelection.
        EXPECT_EQ(w.SelLength, c.last - c.first + 1);
        // Even a one-point mirror is one edit: undo copy, modified, cleared, redrawn.
        EXPECT_TRUE(w.Modified);
        EXPECT_TRUE(w.UndoAvailable);
        EXPECT_FALSE(w.ResumeAvailable);
        EXPECT_FALSE(w.HasSelection);
        // Stops the test here on an empty list, since back() on an empty vector is undefined.
        ASSERT_FALSE(redraws.empty());
        EXPECT_FALSE(fullRedraws.back());
    }
}

TEST_F(InPlaceTest, AbsoluteAndInvertChangeOnlyTheSelectionAndFreeItsSegments) {
    struct Case {
        std::function<void()> run;
        std::vector<double> expected;
    } cases[] = {
        {AbsoluteCommand, {-0.5, 0.5, 0.25, 0.75, -0.5, -0.5}},
        {InvertCommand, {-0.5, 0.5, 0.25, -0.75, -0.5, -0.5}},
    };
    for (const Case& c : cases) {
        // The points around the selection are negative, so either command would visibly change
        // them if it ran past 1..3.
        AnalogWaveRecord& w = Open(0, {-0.5, -0.5, -0.25, 0.75, -0.5, -0.5});
        // The selection covers exactly the sine segment 1..3. Once that is free it joins the free
        // point 0 in front of it, which gives one free segment ending at 3 and leaves two in all.
        w.Segments = {Free(0, 0), Standard(1, 3, WaveSine), Standard(4, 5, WaveSquare)};
        w.SegmentCount = 3;
        Select(w, 1, 3);
        c.run();
        EXPECT_EQ(Levels(w), c.expected);
        // The standard segment under the selection is free now, its neighbour stays.
        ASSERT_EQ(w.SegmentCount, 2);
        EXPECT_EQ(w.Segments[0].Kind, SegmentFree);
        EXPECT_EQ(w.Segments[0].EndIndex, 3);
        EXPECT_EQ(w.Segments[1].Kind, SegmentStandard);
    }
}

TEST_F(InPlaceTest, UndoBringsBackTheLevelsAndTheSegments) {
    AnalogWaveRecord& w = Open(0, {0.1, -0.2, 0.3, -0.4});
    w.Segments = {Standard(0, 3, WaveRamp)};
    Select(w, 0, 3);
    InvertCommand();
    EXPECT_EQ(Levels(w), (std::vector<double>{-0.1, 0.2, -0.3, 0.4}));
    UndoAnalogEdit();
    EXPECT_EQ(Levels(w), (std::vector<double>{0.1, -0.2, 0.3, -0.4}));
    ASSERT_EQ(w.SegmentCount, 1);
    // Inverting frees the segment it touches, so a standard kind here means that the undo copy
    // carries the segment table as well as the levels.
    EXPECT_EQ(w.Segments[0].Kind, SegmentStandard);
}

TEST_F(InPlaceTest, RefusedCommandsChangeNothingAndTakeNoUndoCopy) {
    // Math Cut needs a selection, fixed limit lines and a plot with some height, because rows
    // cannot be turned into levels without one. Its three cases take away one of these at a time.
    struct Case {
        const char* name;
        std::function<void(AnalogWaveRecord&)> prepare;
        std::function<void()> run;
    } cases[] = {
        {"Absolute without selection", [](AnalogWaveRecord&) {}, AbsoluteCommand},
        {"Invert without selection", [](AnalogWaveRecord&) {}, InvertCommand},
        {"Mirror without selection", [](AnalogWaveRecord&) {}, MirrorCommand},
        {"Math Cut without selection", [](AnalogWaveRecord& w) { w.LimitFixed = true; }, MathCutCommand},
        {"Math Cut with loose lines", [](AnalogWaveRecord& w) { Select(w, 0, 2); }, MathCutCommand},
        {"Math Cut without a plot",
         [this](AnalogWaveRecord& w) {
             Select(w, 0, 2);
             w.LimitFixed = true;
             plotHeight = 0;
         },
         MathCutCommand},
    };
    for (const auto& c : cases) {
        // The last case sets the height to 0 in the fixture itself, so it is put back before a
        // case runs. Clearing redraws first also means that opening a wave must not record one.
        plotHeight = 200;
        redraws.clear();
        AnalogWaveRecord& w = Open(0, {0.9, -0.9, 0.5});
        c.prepare(w);
        c.run();
        EXPECT_EQ(Levels(w), (std::vector<double>{0.9, -0.9, 0.5})) << c.name;
        EXPECT_FALSE(w.Modified) << c.name;
        EXPECT_FALSE(w.UndoAvailable) << c.name;
        EXPECT_TRUE(redraws.empty()) << c.name;
    }
    // No analog window at all.
    ui->activeTag = -1;
    // A window function works on the whole wave and needs no selection, so the missing active
    // window is what stops it here.
    HammingCommand();
    EXPECT_TRUE(redraws.empty());
}

TEST_F(InPlaceTest, MathCutClipsAtTheLevelsTheRowsShowInTheView) {
    // A row becomes the level top - row / height * (top - bottom), with a plot 200 rows high. Row
    // 50 gives 1 - 0.25 * 2 = 0.5 in the full view and 0.5 - 0.25 * 0.5 = 0.375 in the zoomed one.
    struct Case {
        const char* name;
        double top, bottom;
        float row1, row2;
        double upper, lower;
    } cases[] = {
        {"full view", 1.0, -1.0, 50.0f, 150.0f, 0.5, -0.5},
        {"lines given bottom first", 1.0, -1.0, 150.0f, 50.0f, 0.5, -0.5},
        {"zoomed to 0..0.5", 0.5, 0.0, 50.0f, 150.0f, 0.375, 0.125},
        {"both lines on one row", 1.0, -1.0, 100.0f, 100.0f, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        // Points 0 and 3 lie beyond the limits of all four cases and must land exactly on them.
        // Point 4 is not selected; its 0.0 is below the zoomed lower limit 0.125, so a cut that
        // ran too far would raise it.
        AnalogWaveRecord& w = Open(0, {0.9, 0.3, 0.2, -0.9, 0.0});
        w.ViewTop = c.top;
        w.ViewBottom = c.bottom;
        w.LimitFixed = true;
        w.LimitY1 = c.row1;
        w.LimitY2 = c.row2;
        Select(w, 0, 3);
        MathCutCommand();
        const std::vector<double> got = Levels(w);
        EXPECT_DOUBLE_EQ(got[0], c.upper) << c.name;
        EXPECT_DOUBLE_EQ(got[3], c.lower) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_LE(got[i], c.upper + 1e-12) << c.name;
            EXPECT_GE(got[i], c.lower - 1e-12) << c.name;
        }
        EXPECT_EQ(got[4], 0.0) << c.name << ": outside the selection";
        EXPECT_TRUE(w.UndoAvailable);
    }
}

TEST_F(InPlaceTest, WindowFunctionsWeightTheWholeWaveAndLeaveOneFreeSegment) {
    // An odd count puts a point exactly in the middle, at i / (N - 1) = 0.5. With all levels at
    // 1.0 the result is the weight itself: Hamming gives 0.08 at the ends and 0.46 * 2 + 0.08 =
    // 1.0 in the middle.
    const int n = 101;
    struct Case {
        const char* name;
        std::function<void()> run;
        double first, middle, last;
    } cases[] = {
        {"Hamming", HammingCommand, 0.08, 1.0, 0.08},
        {"Raised Cosine", RaisedCosineCommand, 0.0, 1.0, 0.0},
        {"Extend Cosine", ExtendCosineCommand, 0.0, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        AnalogWaveRecord& w = Open(0, std::vector<double>(n, 1.0));
        w.Segments = {Standard(0, 49, WaveSine), Standard(50, n - 1, WaveDC)};
        w.SegmentCount = 2;
        // This selection must not narrow the work: the points checked below lie outside 10..20 and
        // are weighted all the same.
        Select(w, 10, 20);
        c.run();
        EXPECT_NEAR(w.Points[0].Y, c.first, 1e-12) << c.name;
        EXPECT_NEAR(w.Points[n / 2].Y, c.middle, 1e-12) << c.name;
        EXPECT_NEAR(w.Points[n - 1].Y, c.last, 1e-12) << c.name;
        ASSERT_EQ(w.SegmentCount, 1) << c.name;
        EXPECT_EQ(w.Segments[0].Kind, SegmentFree);
        EXPECT_EQ(w.Segments[0].EndIndex, n - 1);
        EXPECT_FALSE(w.HasSelection);
        EXPECT_TRUE(w.UndoAvailable);
    }
    // Extend Cosine keeps the levels between the first and the last tenth.
    AnalogWaveRecord& w = Open(0, std::vector<double>(n, 1.0));
    ExtendCosineCommand();
    // With N - 1 = 100 the weighted parts are 0..10 and 90..100. Point 10 gets 0.5 * (1 -
    // cos(pi)), which is 1 up to rounding, while 11 and 89 are not multiplied at all. Points 5 and
    // 95 come out near 0.5.
    EXPECT_NEAR(w.Points[10].Y, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(w.Points[11].Y, 1.0);
    EXPECT_DOUBLE_EQ(w.Points[89].Y, 1.0);
    EXPECT_LT(w.Points[5].Y, 1.0);
    EXPECT_LT(w.Points[95].Y, 1.0);
}

// Every point, the last one above all, weighted as the formulas say with the
// angle constant 2.0 * 3.1415926 and the fractions i / (N - 1); Extend Cosine
// weights 0..a and b..N-1 with a = (N-1)/10 and b = 9(N-1)/10 made whole,
// halves to even. 96 points: a = 9.5 -> 10, b = 85.5 -> 86, where the
// weights are just below 1.
TEST_F(InPlaceTest, WindowFunctionsWeightEveryPointToTheLastByTheirFormulas) {
    // The shortened constant matters at the last point, where the angle just misses a full turn:
    // the Raised Cosine weight there is about 3e-15 instead of 0.
    const double twoPi = 2.0 * 3.1415926;
    auto level = [](int i) { return 0.9 * std::sin(0.3 * i + 0.2); };
    // 96 makes the edges of Extend Cosine fall on halves and 101 makes them whole. With 2 points a
    // is 0 and b is 1, so both points are weighted.
    for (const int n : {96, 101, 2}) {
        const double m = n - 1;
        const auto a = static_cast<int>(std::nearbyint(m / 10)), b = static_cast<int>(std::nearbyint(m * 9 / 10));
        struct Case {
            const char* name;
            std::function<void()> run;
            std::function<double(int)> weight;
        } cases[] = {
            {"Hamming", HammingCommand, [&](int i) { return 0.46 * (1 - std::cos(twoPi * i / m)) + 0.08; }},
            {"Raised Cosine", RaisedCosineCommand, [&](int i) { return 0.5 * (1 - std::cos(twoPi * i / m)); }},
            {"Extend Cosine", ExtendCosineCommand,
             [&](int i) { return i <= a || i >= b ? 0.5 * (1 - std::cos(twoPi * 5 * i / m)) : 1.0; }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(n) + " points");
            std::vector<double> levels(n);
            for (int i = 0; i < n; ++i) levels[i] = level(i);
            AnalogWaveRecord& w = Open(0, levels);
            c.run();
            for (int i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(w.Points[i].Y, c.weight(i) * level(i)) << i;
            // The products here are larger than 1e-15, so this tolerance still tells them from a
            // plain 0.
            EXPECT_NEAR(w.Points[n - 1].Y, c.weight(n - 1) * level(n - 1), 1e-16) << "the last point";
            EXPECT_EQ(w.Points[n].Y, 0.0) << "past the wave";
        }
    }
}

// With one point N - 1 is 0 and the fraction i / (N - 1) has no value, so the level must stay at
// 0.7 while the undo copy, the modified mark and one redraw still happen.
TEST_F(InPlaceTest, AWindowOverOnePointKeepsItsLevelButIsStillAnEdit) {
    AnalogWaveRecord& w = Open(0, {0.7});
    HammingCommand();
    EXPECT_EQ(w.Points[0].Y, 0.7);
    EXPECT_TRUE(w.Modified);
    EXPECT_TRUE(w.UndoAvailable);
    EXPECT_EQ(redraws.size(), 1u);
}

// Rule 1 adds, 2 subtracts b from a, 3 multiplies and 0 returns a unchanged. Results are held
// within -1..1: 0.8 + 0.5 = 1.3 becomes 1.0 and -0.8 - 0.5 = -1.3 becomes -1.0.
TEST(CombineLevel, RulesAndTheirClamp) {
    struct Case {
        double a, b;
        int rule;
        double expected;
    } cases[] = {
        {0.8, 0.5, 1, 1.0},  {-0.8, 0.5, 2, -1.0}, {0.5, 0.5, 1, 1.0},   {0.3, 0.2, 2, 0.1},
        {0.5, -0.5, 3, -0.25}, {0.4, 0.9, 0, 0.4},  {-0.7, -0.6, 1, -1.0}, {0.7, 0.6, 1, 1.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(CombineLevel(c.a, c.b, c.rule), c.expected);
}
