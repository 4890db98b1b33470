#include "analog_view/GridLayout.h"

#include "core/NumberText.h"
#include "tests/analog_view/ViewFixture.h"
#include "tests/support/AxisLabelRule.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

using namespace analog_view;

namespace {

GridRequest Request(int W, int H, std::int32_t S, std::int32_t E, bool labels = true,
                    bool showGrid = true) {
    GridRequest r;
    r.g = MakeGeometry(W, H, S, E, 1.0, -1.0);
    r.plot = {36, 32, W, H, true};
    r.labels = labels;
    r.showGrid = showGrid;
    r.period = 1.0;
    r.maxDots = 4096;
    r.vpp = 2.0;
    r.gridColour = platform::MakeRgb(150, 150, 150);
    r.backColour = 0;
    r.labelColour = platform::MakeRgb(128, 128, 255);
    return r;
}

std::vector<std::string> Texts(const GridLayout& l, std::size_t first, std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t i = first; i < first + count && i < l.labels.size(); ++i)
        out.push_back(l.labels[i].text);
    return out;
}

std::vector<int> Columns(const GridLayout& l) {
    std::vector<int> out;
    for (double x : l.indexX) out.push_back(Nearest(x));
    return out;
}

}  // namespace

TEST_F(ViewTest, IndexDivisionsFollowTheTable) {
    const struct {
        std::int32_t n;
        int d;
        std::int32_t s;
        Spacing spacing;
    } cases[] = {
        {4095, 10, 410, Spacing::Even},     // 409.5: the tie goes to 410
        {1000, 10, 100, Spacing::Even},
        {1048575, 10, 104858, Spacing::Even},
        {200, 10, 20, Spacing::Even},
        {105, 9, 11, Spacing::Stepped},     // nearest(10.6)
        {104, 9, 10, Spacing::Stepped},     // nearest(10.5): tie to even
        {999, 9, 100, Spacing::Stepped},
        {50, 5, 10, Spacing::Even},
        {23, 1, 10, Spacing::Stepped},      // n mod 10 below 5: one division less
        {27, 2, 10, Spacing::Stepped},
        {12, 0, 10, Spacing::Stepped},
        {15, 1, 10, Spacing::Stepped},
        {11, 0, 10, Spacing::Stepped},
        {10, 10, 1, Spacing::Even},
        {7, 7, 1, Spacing::Even},
        {1, 1, 1, Spacing::Even},
    };
    for (const auto& c : cases) {
        const GridLayout l = ComputeGridLayout(Request(600, 400, 0, c.n));
        EXPECT_EQ(l.divisions, c.d) << "n = " << c.n;
        EXPECT_EQ(l.step, c.s) << "n = " << c.n;
        EXPECT_EQ(l.spacing, c.spacing) << "n = " << c.n;
        EXPECT_EQ(l.indexX.size(), static_cast<std::size_t>(c.d + 1)) << "n = " << c.n;
    }
}

TEST_F(ViewTest, EvenGridOfA4096PointViewAtWidth600) {
    const GridLayout l = ComputeGridLayout(Request(600, 400, 0, 4095));
    EXPECT_EQ(Columns(l), (std::vector<int>{0, 60, 120, 180, 240, 300, 360, 420, 480, 540, 600}));
    // Labels on lines 0..9, then the end label on the right edge, then nine levels.
    ASSERT_EQ(l.labels.size(), 10u + 1u + 9u);
    EXPECT_EQ(Texts(l, 0, 11),
              (std::vector<std::string>{"0", "410", "820", "1230", "1640", "2050", "2460",
                                        "2870", "3280", "3690", "4095"}));
    // Centred at 6 pixels a character below the plot.
    EXPECT_EQ(l.labels[0].x, 36 - 3);
    EXPECT_EQ(l.labels[1].x, 60 + 36 - 9);
    EXPECT_EQ(l.labels[1].y, 32 + 400 + 5);
    EXPECT_EQ(l.labels[10].x, 600 + 36 - 12);
}

TEST_F(ViewTest, SteppedGridPutsLinesOnWholeSteps) {
    // n = 105: lines at S, S + 11, ..., S + 99; all ten labelled, then S + 105.
    const GridLayout l = ComputeGridLayout(Request(1050, 400, 1000, 1105));
    std::vector<int> expected;
    for (int k = 0; k <= 9; ++k) expected.push_back(Nearest(1050.0 / 105 * 11 * k));
    EXPECT_EQ(Columns(l), expected);
    EXPECT_EQ(Texts(l, 0, 11),
              (std::vector<std::string>{"1000", "1011", "1022", "1033", "1044", "1055", "1066",
                                        "1077", "1088", "1099", "1105"}));

    // n = 12: a single line and label at S, then the end label.
    const GridLayout one = ComputeGridLayout(Request(600, 400, 40, 52));
    EXPECT_EQ(Columns(one), std::vector<int>{0});
    EXPECT_EQ(Texts(one, 0, 2), (std::vector<std::string>{"40", "52"}));
    // n = 23: S and S + 10, then the end label.
    const GridLayout two = ComputeGridLayout(Request(690, 400, 0, 23));
    EXPECT_EQ(Columns(two), (std::vector<int>{0, 300}));
    EXPECT_EQ(Texts(two, 0, 3), (std::vector<std::string>{"0", "10", "23"}));
}

TEST_F(ViewTest, LevelLinesAndLabelRowsOfA301PixelPlot) {
    const GridLayout l = ComputeGridLayout(Request(600, 301, 0, 4095));
    ASSERT_EQ(l.levelY.size(), 9u);
    EXPECT_DOUBLE_EQ(l.levelY[1], 37.5);
    EXPECT_DOUBLE_EQ(l.levelY[8], 300.0);
    // Level labels: the top one hangs from the top edge, the bottom one sits
    // on the bottom edge, the others are centred on their line.
    const std::size_t first = 11;
    const int expectedTops[] = {
        32 - 2 + 0,   Nearest(32 - 2 + 38 - 4.5),  Nearest(32 - 2 + 75 - 4.5),
        Nearest(32 - 2 + 112 - 4.5), Nearest(32 - 2 + 150 - 4.5), Nearest(32 - 2 + 188 - 4.5),
        Nearest(32 - 2 + 225 - 4.5), Nearest(32 - 2 + 262 - 4.5), 32 - 2 + 300 - 9};
    for (int k = 0; k <= 8; ++k) {
        EXPECT_EQ(l.labels[first + k].y, expectedTops[k]) << k;
        EXPECT_EQ(l.labels[first + k].x, 36 + 600 + 5);
    }
    // Vpp 2: the levels are the volts.
    EXPECT_EQ(l.labels[first].text, FormatVoltage(1.0));
    EXPECT_EQ(l.labels[first + 4].text, FormatVoltage(0.0));
    EXPECT_EQ(l.labels[first + 6].text, FormatVoltage(-0.5));
}

// Labels that would meet are left out: every second, every fourth, ...
// stays, always the first and the last. Index labels keep a character's
// width (6 pixels) between them, level labels (9 pixels high) a pixel row.
TEST_F(ViewTest, LabelsThatWouldMeetAreLeftOut) {
    const struct {
        const char* what;
        int W, H;
        std::int32_t S, E;
        std::vector<std::string> index, level;
    } cases[] = {
        {"room for all", 600, 400, 0, 4095,
         {"0", "410", "820", "1230", "1640", "2050", "2460", "2870", "3280", "3690", "4095"},
         {"1.00V", "750mV", "500mV", "250mV", "0.00mV", "-250mV", "-500mV", "-750mV", "-1.00V"}},
        // 20 pixels a division: "410" would come within 6 pixels of "820";
        // lines 10 pixels apart: the first two labels would share rows.
        {"every second", 200, 81, 0, 4095,
         {"0", "820", "1640", "2460", "3280", "4095"},
         {"1.00V", "500mV", "0.00mV", "-500mV", "-1.00V"}},
        {"every fourth", 100, 41, 0, 4095,
         {"0", "1640", "4095"},  // "3280" would meet the end label
         {"1.00V", "0.00mV", "-1.00V"}},
        {"first and last", 40, 21, 0, 4095, {"0", "4095"}, {"1.00V", "-1.00V"}},
        // Stepped: the last line's label would meet the end label.
        {"stepped, end label kept", 210, 400, 0, 105,
         {"0", "11", "22", "33", "44", "55", "66", "77", "88", "105"},
         {"1.00V", "750mV", "500mV", "250mV", "0.00mV", "-250mV", "-500mV", "-750mV", "-1.00V"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GridLayout l = ComputeGridLayout(Request(c.W, c.H, c.S, c.E));
        EXPECT_EQ(Texts(l, 0, c.index.size()), c.index);
        EXPECT_EQ(Texts(l, c.index.size(), l.labels.size()), c.level);
        EXPECT_EQ(l.labels.size(), c.index.size() + c.level.size());
    }
}

TEST_F(ViewTest, TimeAxisLabelsShowTimes) {
    GridRequest r = Request(600, 400, 0, 4095);
    r.showTime = true;
    r.period = 4.096e-3;  // one microsecond a point
    const GridLayout l = ComputeGridLayout(r);
    EXPECT_EQ(l.labels[1].text, FormatTime(410e-6));
    EXPECT_EQ(l.labels[10].text, FormatTime(4095e-6));
}

TEST_F(ViewTest, GridOffDrawsOnlyTheFourEdgesButAllLabels) {
    const GridLayout off = ComputeGridLayout(Request(600, 400, 0, 4095, true, false));
    EXPECT_EQ(off.lines.size(), 4u);
    EXPECT_EQ(off.labels.size(), 20u);
    const std::vector<GridLine> edges(off.lines.begin(), off.lines.end());
    EXPECT_EQ(edges, (std::vector<GridLine>{{0, 0, 0, 399}, {0, 0, 600, 0}, {599, 0, 599, 399},
                                             {0, 399, 600, 399}}));

    platform::Surface plot(600, 400, platform::MakeRgb(9, 9, 9));
    platform::Surface frame(710, 492, platform::MakeRgb(9, 9, 9));
    PaintGrid(off, Request(600, 400, 0, 4095, true, false), plot, &frame);
    const platform::Rgb grey = platform::MakeRgb(150, 150, 150);
    // A one-pixel frame on all four edges, nothing inside.
    EXPECT_EQ(plot.pixel(0, 200), grey);
    EXPECT_EQ(plot.pixel(599, 200), grey);
    EXPECT_EQ(plot.pixel(300, 0), grey);
    EXPECT_EQ(plot.pixel(300, 399), grey);
    EXPECT_EQ(CountColour(plot, grey, 1, 1, 598, 398), 0);
}

TEST_F(ViewTest, GridPaintsLinesAndLabelsAndAPreviewLeavesTheFrameAlone) {
    const platform::Rgb grey = platform::MakeRgb(150, 150, 150);
    const platform::Rgb blue = platform::MakeRgb(128, 128, 255);
    platform::Surface plot(600, 400, platform::MakeRgb(9, 9, 9));
    platform::Surface frame(710, 492, platform::MakeRgb(9, 9, 9));
    DrawGridAndLabels(Request(600, 400, 0, 4095), plot, &frame);
    EXPECT_EQ(plot.pixel(60, 210), grey);    // index line 1
    EXPECT_EQ(plot.pixel(61, 210), 0u);      // background
    EXPECT_EQ(plot.pixel(300, 50), grey);    // level line 1: row nearest(399 / 8) = 50
    EXPECT_EQ(frame.pixel(5, 5), 0u);        // frame cleared to the back colour
    // Labels under the plot and right of it.
    EXPECT_GT(CountColour(frame, blue, 36, 32 + 400 + 5, 36 + 600, 491), 20);
    EXPECT_GT(CountColour(frame, blue, 36 + 600 + 5, 0, 709, 491), 20);

    platform::Surface preview(300, 200, 0);
    platform::Surface untouched(400, 300, platform::MakeRgb(9, 9, 9));
    DrawGridAndLabels(Request(300, 200, 0, 100, false), preview, &untouched);
    EXPECT_EQ(CountColour(untouched, platform::MakeRgb(9, 9, 9)), 400 * 300);
    EXPECT_EQ(preview.pixel(30, 100), grey);
}

TEST_F(ViewTest, AViewWithoutSpanGetsBackgroundsOnly) {
    GridRequest r = Request(600, 400, 50, 50);
    const GridLayout l = ComputeGridLayout(r);
    EXPECT_FALSE(l.drawable);
    EXPECT_TRUE(l.lines.empty());
    EXPECT_TRUE(l.labels.empty());
    platform::Surface plot(600, 400, platform::MakeRgb(9, 9, 9));
    platform::Surface frame(710, 492, platform::MakeRgb(9, 9, 9));
    PaintGrid(l, r, plot, &frame);
    EXPECT_EQ(CountColour(plot, 0), 600 * 400);
    EXPECT_EQ(CountColour(frame, 0), 710 * 492);
}

// ---- Labels that would come closer than the gap the layout keeps ----

// A 240-pixel plot of 4096 points and a 360-pixel plot of 524288 points,
// and the widths and heights around them: the labels chosen are those the
// rule gives, no two drawn labels come closer than the gap (a character's
// width across, a pixel row down), the first and, where it stands apart
// from the first, the last always there. The frame picture holds exactly
// those labels, drawn at their places in the label font, and nothing else;
// its inked columns under the plot and rows right of it fall into one run a
// label, each run at least the gap from the next.
TEST_F(ViewTest, DrawnLabelsKeepTheirGapOnNarrowAndLowPlots) {
    struct Case {
        int W, H;
        std::int32_t E;
    };
    std::vector<Case> cases;
    for (std::int32_t E : {4095, 524287}) {
        for (int W = 200; W <= 420; ++W) cases.push_back({W, 200, E});
        for (int H = 41; H <= 180; ++H) cases.push_back({E == 4095 ? 240 : 360, H, E});
    }
    using namespace quillon::test;
    const platform::Rgb ink = platform::MakeRgb(128, 128, 255);
    int thinnedIndex = 0, thinnedLevel = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H) + " pixels, " + std::to_string(c.E + 1) +
                     " points");
        const int left = 36, top = 32;
        GridRequest r = Request(c.W, c.H, 0, c.E);
        r.maxDots = c.E + 1;
        const GridLayout l = ComputeGridLayout(r);
        const std::vector<RuleLabel> index = IndexLabelsByRule(c.W, c.H, left, top, 0, c.E);
        const std::vector<RuleLabel> level = LevelLabelsByRule(c.W, c.H, left, top);
        thinnedIndex += index.size() < 11;
        thinnedLevel += level.size() < 9;
        ASSERT_EQ(l.labels.size(), index.size() + level.size());
        for (std::size_t i = 0; i < l.labels.size(); ++i) {
            const RuleLabel& want = i < index.size() ? index[i] : level[i - index.size()];
            EXPECT_EQ(l.labels[i].text, want.text) << "label " << i;
            EXPECT_EQ(l.labels[i].x, want.x) << want.text;
            EXPECT_EQ(l.labels[i].y, want.y) << want.text;
        }
        for (std::size_t i = 1; i < index.size(); ++i) ASSERT_GE(index[i].from - index[i - 1].to, 6);
        for (std::size_t i = 1; i < level.size(); ++i) ASSERT_GE(level[i].from - level[i - 1].to, 1);
        ASSERT_EQ(index.front().text, "0");
        ASSERT_EQ(level.front().text, FormatVoltage(1.0));
        // The two plots themselves, worked out by hand: every second label.
        if (c.W == 240 && c.E == 4095 && c.H == 200) {
            EXPECT_EQ(Texts(l, 0, 6), (std::vector<std::string>{"0", "820", "1640", "2460", "3280", "4095"}));
        }
        if (c.W == 360 && c.E == 524287 && c.H == 200) {
            EXPECT_EQ(Texts(l, 0, 6),
                      (std::vector<std::string>{"0", "104858", "209716", "314574", "419432", "524287"}));
        }

        // The drawing.
        platform::Surface plot(c.W, c.H, platform::MakeRgb(9, 9, 9));
        platform::Surface frame(left + c.W + 80, top + c.H + 30, platform::MakeRgb(9, 9, 9));
        PaintGrid(l, r, plot, &frame);
        const QImage want = DrawnByRule(frame.width(), frame.height(), {&index, &level}, ink);
        int differing = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                differing += frame.pixel(x, y) != (want.pixel(x, y) & 0xFFFFFFu);
        EXPECT_EQ(differing, 0) << "pixels of the frame unlike the labels of the rule";
        const std::vector<InkRun> columns =
            InkRuns(frame, 0u, QRect(QPoint(0, top + c.H + 1), QPoint(frame.width() - 1, frame.height() - 1)), false, 6);
        EXPECT_EQ(columns.size(), index.size());
        const std::vector<InkRun> rows =
            InkRuns(frame, 0u, QRect(QPoint(left + c.W + 1, 0), QPoint(frame.width() - 1, top + c.H + 4)), true, 1);
        EXPECT_EQ(rows.size(), level.size());
    }
    // The table meets both axes thinned.
    EXPECT_GT(thinnedIndex, 50);
    EXPECT_GT(thinnedLevel, 20);
}
