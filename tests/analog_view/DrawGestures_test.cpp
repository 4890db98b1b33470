// Hand and line drawing on a real analog window: gestures written as short
// scripts and sent to the plot of a WaveFrm whose plot is W x 100 pixels with
// a view that puts index i on column i, with a fake pointer confiner.
#include "analog_view/DrawEngine.h"
#include "analog_view/DrawGestures.h"
#include "analog_view/WaveFrm.h"

#include "core/AnalogWave.h"
#include "core/EditModes.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "core/SegmentTable.h"
#include "core/Undo.h"
#include "core/WaveBuffers.h"
#include "platform/CursorClipper.h"
#include "shell/AnalogCommands.h"
#include "tests/analog_view/ViewFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::analog_view;
using namespace quillon::shell;
using namespace quillon::core;

namespace {

constexpr int W = 400, H = 100;
constexpr std::int32_t Capacity = 1001;
// Points past the defined ones hold this, so that a stale one shows.
constexpr double Unset = 9.0;

// Records what the polyline asks of the pointer.
class FakeConfiner : public platform::PointerConfiner {
public:
    explicit FakeConfiner(std::vector<std::string>& log) : log_(log) {}
    bool Confine(QWidget* w, const QRect&) override {
        log_.push_back("confine");
        widget_ = w;
        return true;
    }
    void Release() override {
        log_.push_back("release");
        widget_ = nullptr;
    }
    QWidget* ConfinedTo() const override { return widget_; }

private:
    std::vector<std::string>& log_;
    QWidget* widget_ = nullptr;
};

class DrawGesturesTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        InitGlobals();
        analog_view::ClearAnalogViewTargets();
        area = std::make_unique<QMdiArea>();
        area->resize(1000, 700);
        area->show();
        analog_view::InstallAnalogWindowHooks(area.get());
        platform::SetCursorClipper(
            std::make_unique<platform::CCursor>(std::make_unique<FakeConfiner>(pointer)));
        frm = analog_view::AnalogWindow(0, true);
        frm->ChildWindow::SetTag(0);
        AnalogSlotUsed[0] = true;
        AnalogWindowCount = 1;
        ui->activeTag = 0;
        frm->show();
        frm->resize(800, 400);
        frm->WaveBackPic->setGeometry(0, 0, W + 110, H + 92);
        frm->WavePic->setGeometry(36, 32, W, H);
        area->setActiveSubWindow(frm);
        ResetAnalogWaveRecord(0);
        Wave(0, "");
    }
    void TearDown() override {
        platform::SetCursorClipper(nullptr);
        frm->setAttribute(Qt::WA_DeleteOnClose, false);
        area.reset();
        QCoreApplication::processEvents();
        analog_view::ClearAnalogViewTargets();
        SetWavePictureSizeSource(nullptr);
        QuillonTest::TearDown();
    }

    AnalogWaveRecord& Rec() { return AnalogWaves[0]; }

    // Level of point i before any gesture: a slope that no gesture writes.
    static double Before(int i) { return 0.001 * i - 0.3; }

    // The wave: `points` defined points of Before(i), the rest Unset, the
    // table from text ("F0-99 S100-199"), the view 0..W on the plot.
    void Wave(std::int32_t points, const std::string& table) {
        AnalogWaveRecord& r = Rec();
        r.MaxDots = Capacity;
        r.Points.assign(Capacity, WavePoint{});
        r.BackupPoints.assign(Capacity, WavePoint{});
        for (std::int32_t i = 0; i < Capacity; ++i) r.Points[i] = {double(i), i < points ? Before(i) : Unset};
        r.DataDots = points;
        r.LastIndex = points - 1;
        r.Vpp = 2.0;
        r.Period = 0.001;
        r.ViewStart = 0;
        r.ViewEnd = W;
        r.ViewTop = 1.0;
        r.ViewBottom = -1.0;
        r.Segments.clear();
        std::istringstream in(table);
        std::string item;
        while (in >> item) {
            SegmentRecord e;
            e.Kind = item[0] == 'S' ? SegmentStandard : SegmentFree;
            const auto dash = item.find('-');
            e.StartIndex = e.FirstIndex = std::stoi(item.substr(1, dash - 1));
            e.EndIndex = std::stoi(item.substr(dash + 1));
            e.Length = e.EndIndex - e.FirstIndex + 1;
            e.WaveType = e.Kind == SegmentStandard ? WavePulse : 0;
            r.Segments.push_back(e);
        }
        r.SegmentCount = static_cast<std::int32_t>(r.Segments.size());
        r.UndoAvailable = r.ResumeAvailable = r.Modified = false;
        r.Drawing = r.LineInProgress = false;
        r.LastDrawX = 0;
        r.LastDrawY = 0.0f;
        r.DrawLeft = r.DrawRight = 0;
    }

    static std::string Table(const AnalogWaveRecord& w) {
        std::string out;
        for (std::int32_t i = 0; i < w.SegmentCount; ++i) {
            const SegmentRecord& e = w.Segments[i];
            if (!out.empty()) out += ' ';
            out += e.Kind == SegmentStandard ? 'S' : 'F';
            out += std::to_string(e.FirstIndex) + "-" + std::to_string(e.EndIndex);
        }
        return out;
    }

    void Tool(char tool) {
        AnalogWaveRecord& r = Rec();
        r.SelectMode = tool == 0;
        r.HandDraw = tool == 'H';
        r.LineDraw = tool == 'L';
    }

    // One event of a script: p/m/r a left press, a move with the left button
    // held and a left release; P/R a right press and release; b a move with
    // both buttons.
    void Send(char kind, float x, float y) {
        QEvent::Type type = QEvent::MouseMove;
        Qt::MouseButton button = Qt::NoButton;
        Qt::MouseButtons held = Qt::NoButton;
        switch (kind) {
        case 'p': type = QEvent::MouseButtonPress; button = Qt::LeftButton; held = Qt::LeftButton; break;
        case 'm': held = Qt::LeftButton; break;
        case 'b': held = Qt::LeftButton | Qt::RightButton; break;
        case 'r': type = QEvent::MouseButtonRelease; button = Qt::LeftButton; break;
        case 'P': type = QEvent::MouseButtonPress; button = Qt::RightButton; held = Qt::RightButton; break;
        case 'R': type = QEvent::MouseButtonRelease; button = Qt::RightButton; break;
        default: return;
        }
        const QPointF local(x, y);
        QMouseEvent event(type, local, frm->WavePic->mapToGlobal(local), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(frm->WavePic, &event);
    }

    // "p 10 25; m 13 10; r 13 10"
    void Run(const std::string& script) {
        std::istringstream in(script);
        std::string step;
        while (std::getline(in, step, ';')) {
            std::istringstream s(step);
            char kind = 0;
            float x = 0, y = 0;
            if (s >> kind >> x >> y) Send(kind, x, y);
        }
    }

    // Level of a row of the 100-row plot showing +1..-1.
    static double Row(double y) { return 1.0 - y / 50.0; }

    std::unique_ptr<QMdiArea> area;
    WaveFrm* frm = nullptr;
    std::vector<std::string> pointer;
};

// A row: the wave, the tool, the script, then the levels, count and table
// expected; `untouched` lists index ranges that must keep their levels.
struct GestureCase {
    const char* name;
    std::int32_t points;
    const char* table;
    char tool;
    const char* script;
    std::map<int, double> levels;
    std::int32_t dataDots;
    const char* tableAfter;  // null: as before
    std::vector<std::pair<int, int>> untouched;
};

void CheckCase(DrawGesturesTest& t, const GestureCase& c, AnalogWaveRecord& r,
               const std::string& tableBefore, const std::string& tableAfter) {
    for (const auto& [i, level] : c.levels) EXPECT_NEAR(r.Points[i].Y, level, 1e-6) << "point " << i;
    EXPECT_EQ(r.DataDots, c.dataDots);
    EXPECT_EQ(r.LastIndex, c.dataDots - 1);
    EXPECT_EQ(tableAfter, c.tableAfter ? c.tableAfter : tableBefore.c_str());
    (void)t;
}

TEST_F(DrawGesturesTest, StrokesAndPolylines) {
    const auto ramp = [](double f, double g, int s, int t, int k) {
        return f + (g - f) * std::abs(k - s) / (std::abs(t - s) + 1);
    };
    std::map<int, double> emptyPress;
    for (int j = 0; j < 10; ++j) emptyPress[j] = 0.5 * (j + 1) / 11;
    emptyPress[10] = 0.5;
    std::map<int, double> firstPolyline;
    for (int k = 0; k <= 10; ++k) firstPolyline[k] = 0.05 * k;
    for (int k = 11; k <= 20; ++k) firstPolyline[k] = 0.5 - 0.1 * (k - 10);
    std::map<int, double> secondPolyline;
    for (int k = 20; k <= 30; ++k) secondPolyline[k] = -0.5 + 0.05 * (k - 20);
    std::map<int, double> across;
    for (int k = 40; k <= 49; ++k) across[k] = 0.6 * (k - 40) / 70;
    for (int k = 100; k <= 110; ++k) across[k] = 0.6 * (k - 40) / 70;
    std::map<int, double> enterFree;
    for (int k = 201; k <= 209; ++k) enterFree[k] = ramp(0.0, 0.5, 200, 210, k);
    enterFree[210] = 0.5;
    std::map<int, double> limitRamp{{100, 0.0}, {300, 0.5}};
    for (int k = 101; k < 300; ++k) limitRamp[k] = ramp(0.0, 0.5, 100, 300, k);

    const GestureCase cases[] = {
        {"stroke: a press on an empty wave", 0, "", 'H', "p 10 25; r 10 25", emptyPress, 11, "F0-10", {}},
        {"stroke: a press right after the last point", 20, "F0-19", 'H', "p 20 50; r 20 50", {{20, 0.0}},
         21, "F0-20", {{0, 19}}},
        {"stroke: a press on a defined point", 20, "F0-19", 'H', "p 5 25; r 5 25", {{5, 0.5}}, 20, nullptr,
         {{0, 4}, {6, 19}}},
        {"stroke: a press on a standard entry", 20, "S0-19", 'H', "p 5 25; r 5 25", {}, 20, nullptr,
         {{0, 19}}},
        {"stroke: a step inside a free entry and back", 100, "F0-99", 'H',
         "p 10 50; m 13 10", {{11, 0.2}, {12, 0.4}, {13, 0.8}}, 100, nullptr, {{0, 9}, {14, 99}}},
        {"stroke: back again", 100, "F0-99", 'H', "p 10 50; m 13 10; m 10 50; r 10 50",
         {{12, 0.6}, {11, 0.4}, {10, 0.0}}, 100, nullptr, {{0, 9}, {14, 99}}},
        {"stroke: past the end", 100, "F0-99", 'H', "p 99 40; m 103 15; r 103 15",
         {{99, 0.2}, {100, 0.3}, {101, 0.4}, {102, 0.5}, {103, 0.7}}, 104, "F0-103", {{0, 98}}},
        {"stroke: over a standard entry into the next free one", 300, "F0-99 S100-199 F200-299", 'H',
         "p 90 50; m 150 25; m 210 25; r 210 25", enterFree, 300, nullptr, {{100, 199}, {211, 299}}},
        {"stroke: fixed limit lines at columns 100 and 300", 400, "F0-399", 'H',
         "p 200 50; m 50 50; m 350 25; r 350 25", limitRamp, 400, nullptr, {{0, 99}, {301, 399}}},
        {"stroke: fixed limit lines move a press onto a standard entry", 400, "F0-49 S50-149 F150-399", 'H',
         "p 30 50; r 30 50", {}, 400, nullptr, {{0, 399}}},
        {"stroke: below and above the plot", 400, "F0-399", 'H', "p 200 50; m 201 150; m 202 -10; r 202 0",
         {{201, -1.0}, {202, 1.0}}, 400, nullptr, {{0, 199}, {203, 399}}},
        {"stroke: left of the plot", 400, "F0-399", 'H', "p 5 50; m -20 25; r -20 25", {{0, 0.5}}, 400,
         nullptr, {{6, 399}}},
        {"stroke: right of the plot lengthens the wave", 400, "F0-399", 'H', "p 399 50; m 450 50; r 450 50",
         {{400, 0.0}}, 401, "F0-400", {}},
        {"stroke: right and both buttons draw nothing", 100, "F0-99", 'H', "P 10 10; b 20 20; R 20 20", {},
         100, nullptr, {{0, 99}}},
        {"polyline: on an empty wave, two vertices, right click", 0, "", 'L',
         "p 10 25; r 10 25; p 20 75; r 20 75; R 20 75", firstPolyline, 21, "F0-20", {}},
        {"polyline: a second one starts at the last point", 0, "", 'L',
         "p 10 25; r 10 25; p 20 75; r 20 75; R 20 75; p 30 50; r 30 50; R 30 50", secondPolyline, 31,
         "F0-30", {}},
        {"polyline: across a standard entry", 150, "F0-49 S50-99 F100-149", 'L',
         "p 40 50; r 40 50; p 110 20; r 110 20", across, 150, nullptr, {{50, 99}, {111, 149}}},
        {"polyline: back across it", 150, "F0-49 S50-99 F100-149", 'L',
         "p 110 20; r 110 20; p 40 50; r 40 50", across, 150, nullptr, {{50, 99}, {111, 149}}},
        {"polyline: same index on a free entry", 150, "F0-149", 'L', "p 40 50; p 40 25", {{40, 0.5}}, 150,
         nullptr, {{0, 39}, {41, 149}}},
        {"polyline: same index on a standard entry", 150, "S0-149", 'L', "p 40 50; p 40 25", {}, 150,
         nullptr, {{0, 149}}},
        {"polyline: first press at the chain's start on an empty wave", 0, "", 'L', "p 0 25", {}, 0, nullptr,
         {}},
        {"polyline: row 99 with a table is the bottom", 150, "F0-149", 'L', "p 40 50; p 50 99",
         {{50, -1.0}}, 150, nullptr, {}},
        {"polyline: row 99 without a table", 0, "", 'L', "p 10 99", {{10, -0.98}}, 11, nullptr, {}},
        {"polyline: on the end of a standard entry a free one follows", 100, "S0-49 F50-99", 'L', "p 49 25",
         {{49, 0.5}}, 100, nullptr, {{0, 48}, {50, 99}}},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Wave(c.points, c.table);
        Tool(c.tool);
        AnalogWaveRecord& r = Rec();
        if (std::string(c.name).find("fixed limit") != std::string::npos) {
            r.LimitFixed = r.XLimitOn = true;
            r.LimitX1 = 100;
            r.LimitX2 = 300;
        } else {
            r.LimitFixed = r.XLimitOn = false;
        }
        const std::string before = Table(r);
        Run(c.script);
        CheckCase(*this, c, r, before, Table(r));
        for (const auto& [a, b] : c.untouched)
            for (int i = a; i <= b; ++i) ASSERT_DOUBLE_EQ(r.Points[i].Y, Before(i)) << "point " << i;
        for (int i = r.DataDots; i < Capacity; ++i) ASSERT_EQ(r.Points[i].Y, Unset) << "point " << i;
    }
}

// One undo step per gesture: the copy is taken right before a stroke's first
// write (so also when its press lay on a standard entry), at a polyline's
// first vertex, and never by a stroke that wrote nothing.
TEST_F(DrawGesturesTest, OneUndoStepPerGesture) {
    struct UndoCase {
        const char* name;
        std::int32_t points;
        const char* table;
        char tool;
        const char* script;
        bool copied;
        const char* tableAfter;
    };
    const UndoCase cases[] = {
        {"stroke in a free entry", 100, "F0-99", 'H', "p 10 50; m 30 20; r 30 20", true, "F0-99"},
        {"stroke past the end", 100, "F0-99", 'H', "p 90 50; m 130 20; r 130 20", true, "F0-130"},
        {"press on a standard entry, drawing into a free one", 200, "S0-99 F100-199", 'H',
         "p 50 50; m 150 25; m 160 30; r 160 30", true, "S0-99 F100-199"},
        {"press and release on a standard entry", 300, "F0-99 S100-199 F200-299", 'H', "p 150 50; r 150 50",
         false, "F0-99 S100-199 F200-299"},
        {"polyline", 100, "F0-99", 'L', "p 10 50; r 10 50; p 150 20; r 150 20; R 150 20", true, "F0-150"},
        {"polyline that writes nothing", 100, "S0-99", 'L', "p 10 50; r 10 50; R 10 50", true, "S0-99"},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        Wave(c.points, c.table);
        Tool(c.tool);
        AnalogWaveRecord& r = Rec();
        // The range an earlier stroke left: a release over the standard
        // entry would join it into the free ones were the upkeep run.
        r.DrawLeft = 200;
        r.DrawRight = W;
        Run(c.script);
        EXPECT_EQ(Table(r), c.tableAfter);
        EXPECT_EQ(r.UndoAvailable, c.copied);
        EXPECT_FALSE(r.ResumeAvailable);
        EXPECT_EQ(r.Modified, c.copied);
        if (!c.copied) continue;
        UndoAnalogEdit();
        EXPECT_EQ(Table(r), c.table);
        EXPECT_EQ(r.DataDots, c.points);
        for (int i = 0; i < c.points; ++i) ASSERT_DOUBLE_EQ(r.Points[i].Y, Before(i)) << "point " << i;
        EXPECT_TRUE(r.ResumeAvailable);
    }
}

// The wave grows without a stale point below its new count, past standard
// entries without touching them.
TEST_F(DrawGesturesTest, GrowthLeavesNoStalePoint) {
    // A fast stroke from a free entry over a standard one to past the end.
    Wave(200, "F0-99 S100-199");
    Tool('H');
    Run("p 50 50; m 250 25; r 250 25");
    EXPECT_EQ(Rec().DataDots, 251);
    EXPECT_EQ(Table(Rec()), "F0-99 S100-199 F200-250");
    for (int i = 100; i <= 199; ++i) ASSERT_DOUBLE_EQ(Rec().Points[i].Y, Before(i)) << i;
    EXPECT_NEAR(Rec().Points[250].Y, 0.5, 1e-9);

    // A stroke that enters the room after the wave from a standard entry.
    Wave(100, "S0-99");
    Tool('H');
    Run("p 50 50; m 150 25; r 150 25");
    EXPECT_EQ(Rec().DataDots, 151);
    EXPECT_EQ(Table(Rec()), "S0-99 F100-150");

    // A polyline chain whose start the fixed limit box moved keeps the level
    // of the point it started on.
    Wave(50, "F0-49");
    Tool('L');
    Rec().LimitFixed = Rec().XLimitOn = true;
    Rec().LimitX1 = 100;
    Rec().LimitX2 = 300;
    Rec().LastDrawY = 3.0f;  // a stale row from an earlier gesture
    Run("p 200 25; r 200 25");
    EXPECT_EQ(Rec().DataDots, 201);
    EXPECT_NEAR(Rec().Points[100].Y, Before(49), 1e-9);
    EXPECT_NEAR(Rec().Points[200].Y, 0.5, 1e-9);
    for (int i = 0; i < Rec().DataDots; ++i) ASSERT_NE(Rec().Points[i].Y, Unset) << i;
    Rec().LimitFixed = Rec().XLimitOn = false;
}

// Filling the wave withdraws the insert and paste commands, with or without
// a table.
TEST_F(DrawGesturesTest, FillingTheWaveWithdrawsTheInsertCommands) {
    for (const char tool : {'H', 'L'}) {
        for (const bool table : {true, false}) {
            SCOPED_TRACE(std::string(1, tool) + (table ? " table" : " no table"));
            Wave(table ? 990 : 0, table ? "F0-989" : "");
            Rec().ViewStart = Capacity - 1 - W;
            Rec().ViewEnd = Capacity - 1;
            Tool(tool);
            ui->enabled["MnuDraw_InsertStandardWave"] = true;
            Run(tool == 'H' ? "p 389 50; m 400 40" : "p 400 40");
            EXPECT_EQ(Rec().DataDots, Capacity);
            EXPECT_FALSE(ui->IsEnabled("MnuDraw_InsertStandardWave", true));
        }
    }
}

// Fixed limit lines: a polyline vertex exactly on a line stays on its own
// index (only an index whose column lies outside the box is moved in by
// one), and a stroke pressed left of the box starts on the left line.
TEST_F(DrawGesturesTest, VerticesOnAFixedLimitLineAndStrokesPressedLeftOfIt) {
    auto fix = [this](float x1, float x2) {
        Rec().LimitFixed = Rec().XLimitOn = true;
        Rec().YLimitOn = false;
        Rec().LimitX1 = x1;
        Rec().LimitX2 = x2;
    };
    auto line = [](double from, double to, int i1, int i2, int k) {
        return from + (to - from) * (k - i1) / (i2 - i1);
    };
    auto expectUntouched = [this](int a, int b) {
        for (int i = a; i <= b; ++i) ASSERT_DOUBLE_EQ(Rec().Points[i].Y, Before(i)) << "point " << i;
    };
    {
        SCOPED_TRACE("polyline, one column an index, vertices on both lines");
        Wave(400, "F0-399");
        fix(100, 300);
        Tool('L');
        Run("p 100 25; r 100 25; p 300 75; r 300 75; R 300 75");
        for (int k = 100; k <= 300; ++k) ASSERT_NEAR(Rec().Points[k].Y, line(0.5, -0.5, 100, 300, k), 1e-9) << k;
        expectUntouched(0, 99);
        expectUntouched(301, 399);
    }
    {
        // 2.5 indices a column and lines at 100.2 and 300.2: the vertex on
        // the left line stands for index 250 (column 100), left of the line,
        // so it moves in to 251; the one on the right line stands for index
        // 750 (column 300), inside, and stays.
        SCOPED_TRACE("polyline, zoomed out, vertices on lines between columns");
        Wave(1000, "F0-999");
        Rec().ViewEnd = 1000;
        fix(100.2f, 300.2f);
        Tool('L');
        Run("p 100.2 25; r 100.2 25; p 300.2 75; r 300.2 75; R 300.2 75");
        for (int k = 251; k <= 750; ++k) ASSERT_NEAR(Rec().Points[k].Y, line(0.5, -0.5, 251, 750, k), 1e-9) << k;
        expectUntouched(0, 250);
        expectUntouched(751, 999);
    }
    {
        SCOPED_TRACE("stroke pressed left of the box");
        Wave(400, "F0-399");
        fix(100, 300);
        Tool('H');
        Run("p 50 50");
        EXPECT_NEAR(Rec().Points[100].Y, 0.0, 1e-9);
        EXPECT_EQ(Rec().LastDrawX, 100);
        expectUntouched(0, 99);
        expectUntouched(101, 399);
        // The first step starts on the line: the ramp from index 100 stops
        // one step short of the new level, which index 200 takes.
        Run("m 200 25");
        for (int k = 101; k < 200; ++k) ASSERT_NEAR(Rec().Points[k].Y, 0.5 * (k - 100) / 101, 1e-9) << k;
        EXPECT_NEAR(Rec().Points[200].Y, 0.5, 1e-9);
        // Left of the box again: drawn on the line, and the step starts
        // there too, so the points after it keep the first step's levels.
        Run("m 20 75; r 20 75");
        EXPECT_NEAR(Rec().Points[100].Y, -0.5, 1e-9);
        for (int k = 101; k < 200; ++k) ASSERT_NEAR(Rec().Points[k].Y, 0.5 * (k - 100) / 101, 1e-9) << k;
        expectUntouched(0, 99);
        expectUntouched(201, 399);
        EXPECT_EQ(Table(Rec()), "F0-399");
    }
    Rec().LimitFixed = Rec().XLimitOn = false;
}

// A full wave drawn at its end: strokes and polylines that run to and past
// the last index write up to that index and not one point further. The
// point array holds exactly MaxDots points here, so a write past it is a
// heap overflow that the AddressSanitizer build reports.
TEST_F(DrawGesturesTest, AFullWaveIsWrittenUpToItsLastIndexAndNoFurther) {
    struct Case {
        const char* name;
        char tool;
        std::int32_t viewStart;  // the view ends at the last index
        const char* script;
        double lastLevel;  // of the last point afterwards
    };
    const Case cases[] = {
        {"stroke onto the last column", 'H', Capacity - 1 - W, "p 390 50; m 400 25; r 400 25", 0.5},
        {"stroke far past the plot", 'H', Capacity - 1 - W, "p 390 50; m 450 0; m 900 0; r 900 0", 1.0},
        {"stroke starting on the last column", 'H', Capacity - 1 - W, "p 400 75; m 420 0; r 420 0", 1.0},
        {"stroke, the whole wave in view", 'H', 0, "p 398 50; m 399 25; m 460 0; r 460 0", 1.0},
        {"polyline onto the last column", 'L', Capacity - 1 - W, "p 390 50; r 390 50; p 400 25; r 400 25; R 400 25",
         0.5},
        // The line from index 990 (level 0) toward index 1200 (level 1), cut
        // at the last index.
        {"polyline past the plot", 'L', Capacity - 1 - W, "p 390 50; r 390 50; p 600 0; r 600 0; R 600 0",
         10.0 / 210},
        {"polyline, the whole wave in view onto the last column", 'L', 0,
         "p 300 50; r 300 50; p 400 0; r 400 0; R 400 0", 1.0},
        // 2.5 indices a column: from index 750 toward index 1175.
        {"polyline, the whole wave in view, past the plot", 'L', 0, "p 300 50; r 300 50; p 470 0; r 470 0",
         250.0 / 425},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wave(Capacity, "F0-1000");
        AnalogWaveRecord& r = Rec();
        r.Points.shrink_to_fit();
        r.BackupPoints.shrink_to_fit();
        r.ViewStart = c.viewStart;
        r.ViewEnd = Capacity - 1;
        Tool(c.tool);
        Run(c.script);
        ASSERT_EQ(r.Points.size(), static_cast<std::size_t>(Capacity));
        EXPECT_EQ(r.MaxDots, Capacity);
        EXPECT_EQ(r.DataDots, Capacity);
        EXPECT_EQ(r.LastIndex, Capacity - 1);
        EXPECT_EQ(Table(r), "F0-1000");
        EXPECT_NEAR(r.Points[Capacity - 1].Y, c.lastLevel, 1e-9);
        EXPECT_EQ(r.Points[Capacity - 1].X, Capacity - 1);
        EXPECT_TRUE(r.UndoAvailable);
    }
}

// The writer itself: runs and single points past the array or MaxDots are
// cut at the last index that both hold.
TEST(PointWriter, WritesStopAtTheLastIndexOfTheArrayAndOfTheLength) {
    for (const bool shortArray : {false, true}) {
        AnalogWaveRecord r;
        r.MaxDots = 50;
        r.Points.assign(shortArray ? 40 : 50, WavePoint{0.0, 7.0});
        r.Points.shrink_to_fit();
        const std::int32_t last = shortArray ? 39 : 49;
        int before = 0;
        analog_view::PointWriter out(r, [&] { ++before; });
        out.Run(last - 3, last + 20, [](std::int64_t) { return 0.5; });
        out.Set(last + 1, -0.5);
        out.Set(60, -0.5);
        out.Set(-1, -0.5);
        EXPECT_EQ(before, 1);
        EXPECT_EQ(out.First(), last - 3);
        EXPECT_EQ(out.Last(), last);
        EXPECT_EQ(out.Writes(), 4);
        for (std::int32_t i = 0; i <= last; ++i) EXPECT_EQ(r.Points[i].Y, i >= last - 3 ? 0.5 : 7.0) << i;
        out.Set(last, -0.25);
        EXPECT_EQ(r.Points[last].Y, -0.25);
        EXPECT_EQ(out.Writes(), 5);
    }
}

// The pointer is kept in the plot from each press (and again once its button
// is up) until the polyline ends, however it ends; a window that stops
// being active lets it go, and its next press takes it again.
TEST_F(DrawGesturesTest, PolylineConfinesThePointerUntilItEnds) {
    Wave(0, "");
    Tool('L');
    Run("p 10 25; r 10 25; p 20 75; r 20 75");
    EXPECT_EQ(pointer, (std::vector<std::string>{"confine", "confine", "confine", "confine"}));
    EXPECT_EQ(platform::CursorClipper()->Confiner().ConfinedTo(), frm->WavePic);
    Run("R 20 75");
    EXPECT_EQ(pointer.back(), "release");
    EXPECT_FALSE(Rec().LineInProgress);
    EXPECT_FALSE(Rec().Drawing);
    EXPECT_EQ(Table(Rec()), "F0-20");
}

TEST_F(DrawGesturesTest, PolylineEndsWhenLineDrawingGoesOffOrTheWindowCloses) {
    struct Ending {
        const char* name;
        std::function<void()> end;
    };
    const Ending endings[] = {
        {"line tool switched off", [] { LineDrawCommand(); }},
        {"hand tool switched on", [] { HandDrawCommand(); }},
        {"cursor tracking", [] { CursorTrackCommand(); }},
        {"right press with a selection",
         [this] {
             Rec().HasSelection = true;
             Send('P', 50, 50);
             Rec().HasSelection = false;
         }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        Wave(0, "");
        Tool(0);
        LineDrawCommand();
        ASSERT_TRUE(Rec().LineDraw);
        pointer.clear();
        Run("p 10 25; r 10 25; p 20 75; r 20 75");
        ASSERT_TRUE(Rec().LineInProgress);
        e.end();
        EXPECT_FALSE(Rec().LineInProgress);
        EXPECT_EQ(Table(Rec()), "F0-20");
        EXPECT_EQ(pointer.back(), "release");
    }

    // The close question comes after the polyline ended.
    Wave(0, "");
    Tool('L');
    Run("p 10 25; r 10 25; p 20 75; r 20 75");
    std::string tableAtQuestion;
    bool openAtQuestion = true;
    auto previous = platform::SetMessageResponder([&](const platform::MessageRequest&) {
        tableAtQuestion = Table(Rec());
        openAtQuestion = Rec().LineInProgress;
        return platform::MsgAnswer::Cancel;
    });
    EXPECT_FALSE(frm->Form_QueryUnload());
    platform::SetMessageResponder(previous);
    EXPECT_EQ(tableAtQuestion, "F0-20");
    EXPECT_FALSE(openAtQuestion);
    EXPECT_EQ(pointer.back(), "release");
}

TEST_F(DrawGesturesTest, DeactivationFreesThePointerAndTheNextPressTakesIt) {
    Wave(0, "");
    Tool('L');
    Run("p 10 25; r 10 25");
    ASSERT_EQ(pointer.back(), "confine");
    QMdiSubWindow* other = area->addSubWindow(new QWidget);
    other->show();
    area->setActiveSubWindow(other);
    QCoreApplication::processEvents();
    EXPECT_EQ(pointer.back(), "release");
    EXPECT_TRUE(Rec().LineInProgress);
    area->setActiveSubWindow(frm);
    Run("p 20 75");
    EXPECT_EQ(pointer.back(), "confine");
    EXPECT_EQ(Rec().DataDots, 21);
}

// Random tables, views and gestures: after every gesture the table tiles
// the points, every written point has X = its index, strokes leave standard
// entries alone, points past the count are never written, and the table's
// lookups agree with a scan.
TEST_F(DrawGesturesTest, RandomGesturesKeepTheWaveWhole) {
    std::mt19937 random(4242);
    const auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 400; ++round) {
        std::string table;
        std::int32_t points = 0;
        const int entries = pick(0, 8);
        for (int i = 0; i < entries; ++i) {
            const int length = pick(1, 60);
            table += std::string(pick(0, 1) ? "S" : "F") + std::to_string(points) + "-" +
                     std::to_string(points + length - 1) + " ";
            points += length;
        }
        Wave(points, table);
        const std::int32_t span = pick(100, 800);
        Rec().ViewStart = pick(0, Capacity - 1 - span);
        Rec().ViewEnd = Rec().ViewStart + span;
        if (pick(0, 3) == 0) {
            Rec().LimitFixed = true;
            Rec().XLimitOn = pick(0, 1);
            Rec().YLimitOn = pick(0, 1);
            Rec().LimitX1 = pick(0, W);
            Rec().LimitX2 = pick(0, W);
            Rec().LimitY1 = pick(0, H);
            Rec().LimitY2 = pick(0, H);
        } else {
            Rec().LimitFixed = false;
        }
        const std::vector<SegmentRecord> before(Rec().Segments.begin(), Rec().Segments.begin() + Rec().SegmentCount);
        const bool hand = pick(0, 1);
        Tool(hand ? 'H' : 'L');
        std::string script;
        const auto at = [&] { return std::to_string(pick(-30, W + 30)) + " " + std::to_string(pick(-20, H + 20)); };
        if (hand) {
            script = "p " + at();
            for (int m = pick(0, 8); m > 0; --m) script += "; m " + at();
            script += "; r " + at();
        } else {
            for (int v = pick(1, 5); v > 0; --v) script += "p " + at() + "; r 0 0; " + (pick(0, 3) ? "" : "m " + at() + "; ");
            script += "R " + at();
        }
        SCOPED_TRACE(table + " view " + std::to_string(Rec().ViewStart) + ".." + std::to_string(Rec().ViewEnd) +
                     " limits " + (Rec().LimitFixed ? "fixed " : "free ") + std::to_string(Rec().XLimitOn) +
                     std::to_string(Rec().YLimitOn) + " " + std::to_string(Rec().LimitX1) + " " +
                     std::to_string(Rec().LimitX2) + " " + std::to_string(Rec().LimitY1) + " " +
                     std::to_string(Rec().LimitY2) + " : " + script);
        Run(script);
        AnalogWaveRecord& r = Rec();
        ASSERT_TRUE(segtable::Tiles(r, r.DataDots)) << Table(r);
        ASSERT_GE(r.DataDots, points);
        for (int i = 0; i < r.DataDots; ++i) {
            ASSERT_EQ(r.Points[i].X, i);
            ASSERT_NE(r.Points[i].Y, Unset) << "stale point " << i;
        }
        for (int i = r.DataDots; i < Capacity; ++i) ASSERT_EQ(r.Points[i].Y, Unset) << "point " << i;
        if (hand) {
            for (const SegmentRecord& e : before) {
                if (e.Kind != SegmentStandard) continue;
                for (int i = e.FirstIndex; i <= e.EndIndex; ++i)
                    ASSERT_DOUBLE_EQ(r.Points[i].Y, Before(i)) << "standard point " << i;
            }
        }
        for (int probe = 0; probe < 10; ++probe) {
            const double index = pick(-4, (r.DataDots + 2) * 2) / 2.0;
            std::int32_t scan = r.SegmentCount;
            for (std::int32_t i = r.SegmentCount - 1; i >= 0; --i)
                if (r.Segments[i].EndIndex >= index) scan = i;
            ASSERT_EQ(segtable::FirstEndingAtOrAfter(r, index), scan);
        }
    }
}

}  // namespace
