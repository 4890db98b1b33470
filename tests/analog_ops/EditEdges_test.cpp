// The analog edits at their edges: a selection that runs one point past the
// defined points, every weight of the window functions on lengths whose
// tenth is not a whole point, a resize that fills the wave to its last
// point or would pass it, and a low-pass whose tap count meets the length.
#include "analog_ops/ResizeModel.h"
#include "analog_ops/WaveEdits.h"
#include "tests/analog_ops/EditFixture.h"

#include <cmath>
#include <functional>

using namespace quillon;
using namespace quillon::core;

using namespace analog_ops;

namespace {
class EditEdges : public EditTest {};

// x to the nearest integer, an exact half to the even neighbour.
double HalfEven(double x) {
    const double f = std::floor(x);
    const double r = x - f;
    if (r > 0.5 || (r == 0.5 && std::fmod(f, 2.0) != 0.0)) return f + 1.0;
    return f;
}
}  // namespace

// The in-place edits take SelStart..SelEnd only when it lies within the
// defined points 0..DataDots-1; a selection ending on DataDots changes no
// point, not even the one past the data.
TEST_F(EditEdges, InPlaceEditsRefuseASelectionOnePastTheData) {
    struct Case {
        const char* name;
        std::function<void(AnalogWaveRecord&)> run;
        std::vector<double> lastTwo;  // points 8 and 9 after 8..9 was edited
    };
    const Case cases[] = {
        {"Absolute", AbsoluteLevels, {0.25, 0.6}},
        {"Invert", InvertLevels, {0.25, 0.6}},
        {"Mirror", MirrorLevels, {-0.6, -0.25}},
        {"Math Cut", [](AnalogWaveRecord& w) { MathCutLevels(w, 200); }, {-0.25, -0.5}},
    };
    const std::vector<double> levels = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, -0.25, -0.6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Limit lines at rows 50 and 150 of a 200-row plot: Math Cut holds
        // the levels within -0.5..+0.5.
        AnalogWaveRecord& w = Open(0, levels, 20);
        w.LimitY1 = 50;
        w.LimitY2 = 150;
        w.Points[10].Y = 0.9;  // past the data
        Select(w, 8, 10);
        c.run(w);
        EXPECT_EQ(Levels(w), levels);
        EXPECT_EQ(w.Points[10].Y, 0.9);
        Select(w, 8, 9);
        c.run(w);
        EXPECT_EQ(w.Points[8].Y, c.lastTwo[0]);
        EXPECT_EQ(w.Points[9].Y, c.lastTwo[1]);
        EXPECT_EQ(w.Points[10].Y, 0.9);
    }
}

// Every point's weight by the rule, on lengths where (N-1)/10 is no whole
// number: Hamming 0.46(1 - cos(2*3.1415926*i/(N-1))) + 0.08, Raised Cosine
// 0.5(1 - cos(...)); Extend Cosine 0.5(1 - cos(2*3.1415926*5*i/(N-1))) on
// i = 0..a and b..N-1 with a and b the nearest integers to (N-1)/10 and
// 9(N-1)/10 (halves to even), 1 between them.
TEST_F(EditEdges, WindowWeightsOfEveryPoint) {
    const double twoPi = 2.0 * 3.1415926;
    for (const int n : {2, 3, 12, 16, 23, 57}) {
        const double span = n - 1;
        const double a = HalfEven(span / 10), b = HalfEven(span * 9 / 10);
        for (const WindowShape shape : {WindowShape::Hamming, WindowShape::RaisedCosine, WindowShape::ExtendCosine}) {
            SCOPED_TRACE(std::to_string(n) + " points, window " + std::to_string(static_cast<int>(shape)));
            std::vector<double> levels(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) levels[static_cast<std::size_t>(i)] = i % 2 ? -0.75 : 0.5;
            AnalogWaveRecord& w = Open(0, levels);
            ApplyWindow(w, shape);
            for (int i = 0; i < n; ++i) {
                double weight = 1.0;
                switch (shape) {
                    case WindowShape::Hamming: weight = 0.46 * (1 - std::cos(twoPi * i / span)) + 0.08; break;
                    case WindowShape::RaisedCosine: weight = 0.5 * (1 - std::cos(twoPi * i / span)); break;
                    case WindowShape::ExtendCosine:
                        if (i <= a || i >= b) weight = 0.5 * (1 - std::cos(twoPi * 5 * i / span));
                        break;
                }
                EXPECT_NEAR(w.Points[static_cast<std::size_t>(i)].Y, weight * levels[static_cast<std::size_t>(i)], 1e-12)
                    << "point " << i;
            }
        }
    }
}

// A resize may fill the wave to MaxDots exactly; then the insert commands
// are off. One point more is refused and changes nothing.
TEST_F(EditEdges, ResizeFillsTheWaveToItsLastPointAndNoFurther) {
    struct Case {
        int newCount;
        bool done;
        bool filled;
    };
    // 50 defined points of 200, 10 selected: room for 160 in their place.
    const Case cases[] = {{159, true, false}, {160, true, true}, {161, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newCount);
        AnalogWaveRecord& w = Open(0, Ramp(50), 200);
        w.Points.resize(201);
        Select(w, 10, 19);
        bool filled = true;
        EXPECT_EQ(ResizeSelection(w, c.newCount, 100, filled), c.done);
        EXPECT_EQ(filled, c.filled);
        EXPECT_EQ(w.DataDots, c.done ? 40 + c.newCount : 50);
        EXPECT_EQ(w.LastIndex, w.DataDots - 1);
        if (!c.done) {
            EXPECT_EQ(Levels(w), Ramp(50));
        }
    }
    // Through the dialog: OK with the largest length fills the wave and turns
    // the insert commands off; one point less leaves them alone.
    for (const int count : {159, 160}) {
        SCOPED_TRACE(count);
        ui->enabled.clear();
        AnalogWaveRecord& w = Open(0, Ramp(50), 200);
        w.Points.resize(201);
        Select(w, 10, 19);
        ResizeModel model;
        ASSERT_TRUE(model.Load());
        ASSERT_EQ(model.MaxNew(), 160);
        model.SetText(ResizeModel::DotTxt, std::to_string(count));
        model.Leave(ResizeModel::DotTxt);
        ASSERT_TRUE(model.Ok());
        EXPECT_EQ(w.DataDots, 40 + count);
        for (const char* control : {"MnuDraw_InsertStandardWave", "MnuEdit_Paste", "MnuIdle_Insert", "WaveAresBtn(0)"}) {
            EXPECT_EQ(ui->State(control), count == 160 ? 0 : -1) << control;
        }
    }
}

// The low-pass plan: an FFT length l, the least power of two of at least
// three times the points n; taps 9.9 l / m to the nearest integer but below
// n; cut-off m / l * 2. Cases where the taps land on n and one either side.
TEST_F(EditEdges, LowPassTapsStayBelowThePointCount) {
    struct Case {
        int n, m;
    };
    // 9.9*256/32 = 79.2 -> 79 = n; 9.9*256/33 = 76.8 -> 77 = n;
    // 9.9*256/31 = 81.75 -> 82 = n; and 80 with m 32 stays at 79.
    const Case cases[] = {{79, 32}, {77, 33}, {82, 31}, {80, 32}, {78, 32}, {101, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " points, multiple " + std::to_string(c.m));
        ASSERT_LE(c.m, MaxCutMultiple(c.n));
        long l = 1;
        while (l < 3L * c.n) l *= 2;
        const double taps = std::min(HalfEven(9.9 * static_cast<double>(l) / c.m), c.n - 1.0);
        const LowPassPlan p = PlanLowPass(c.n, c.m);
        EXPECT_EQ(p.fftLength, l);
        EXPECT_EQ(p.taps, static_cast<int>(taps));
        EXPECT_LT(p.taps, c.n);
        EXPECT_DOUBLE_EQ(p.cutoff, static_cast<double>(c.m) / static_cast<double>(l) * 2);
    }
}
