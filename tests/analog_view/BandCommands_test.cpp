// A selection band dragged with real mouse events over a real analog window,
// then Cut, Copy or Delete: the points they take are exactly the ones the
// status panel showed while the band was dragged (Start, End and Dots),
// zoomed out and zoomed in, with the band at either edge of the plot.
#include "analog_view/WaveFrm.h"

#include "core/AnalogWave.h"
#include "core/AnalogWindows.h"
#include "core/Clipboard.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/Ports.h"
#include "core/WaveBuffers.h"
#include "tests/analog_view/AreaFixture.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMouseEvent>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::analog_view;
using namespace quillon::core;

namespace {

double LevelAt(int i) { return 0.9 * std::sin(i * 2.0 * M_PI / 1000.0); }

enum class Command { Cut, Copy, Delete };

struct Row {
    const char* name;
    int viewStart, viewEnd;  // the plot's view of a 4096-point capacity
    int dataDots;            // defined points (a sine)
    double press, release;   // plot columns of the drag
    // The panel's read-out the drag must show, from the rule: each column
    // takes the index nearest to viewStart + column / 590 * span.
    int start, end;
    // The view the command finds when the user scrolled or zoomed after the
    // drag (the band redrawn for it); -1: the drag's view.
    int afterStart = -1, afterEnd = -1;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class BandCommandsTest : public AnalogAreaTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        AnalogAreaTest::SetUp();
        ClipPoints.clear();
        ClipPointCount = 0;
    }
    void TearDown() override {
        AnalogAreaTest::TearDown();
        ClipPoints.clear();
        ClipPointCount = 0;
    }

    // A new window in select mode over `dots` defined points of a sine.
    WaveFrm* Open(const Row& row) {
        NewAnalogWave();
        WaveFrm* frm = AnalogWindowForms[CurrentAnalogWave];
        AnalogWaveRecord& r = AnalogWaves[CurrentAnalogWave];
        // The record as the property dialog leaves it for a 4096-point model.
        r.MaxDots = 4096;
        r.Points.assign(4096, WavePoint{});
        r.BackupPoints.assign(4096, WavePoint{});
        for (int i = 0; i < r.MaxDots; ++i) r.Points[i] = {static_cast<double>(i), i < row.dataDots ? LevelAt(i) : 0.0};
        r.DataDots = row.dataDots;
        r.LastIndex = row.dataDots - 1;
        SegmentRecord all;
        all.Kind = SegmentFree;
        all.EndIndex = row.dataDots - 1;
        all.Length = row.dataDots;
        r.Segments = {all};
        r.SegmentCount = 1;
        r.ViewStart = row.viewStart;
        r.ViewEnd = row.viewEnd;
        r.ViewTop = 1.0;
        r.ViewBottom = -1.0;
        r.SelectMode = true;
        r.ZoomXMode = r.ZoomYMode = r.ZoomRegionMode = r.ZoomCenterMode = false;
        r.CursorTrack = r.HandDraw = r.LineDraw = r.PointEdit = false;
        hooks::RedrawAnalogWave(CurrentAnalogWave, true);
        return frm;
    }

    static void Send(QWidget* w, QEvent::Type t, double x, Qt::MouseButton b, Qt::MouseButtons held) {
        const QPointF p(x, 100.0);
        QMouseEvent e(t, p, w->mapToGlobal(p), b, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    static void Drag(WaveFrm* frm, double from, double to) {
        Send(frm->WavePic, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Send(frm->WavePic, QEvent::MouseMove, (from + to) / 2.0, Qt::NoButton, Qt::LeftButton);
        Send(frm->WavePic, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Send(frm->WavePic, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    int Panel(const char* label) { return std::stoi(ui->text.at(label)); }

};

TEST_P(BandCommandsTest, CommandsTakeThePointsThePanelShows) {
    const Row& row = GetParam();
    // Each command on a window of its own, the new one active.
    for (Command command : {Command::Copy, Command::Cut, Command::Delete}) {
        SCOPED_TRACE(command == Command::Cut ? "Cut" : command == Command::Copy ? "Copy" : "Delete");
        WaveFrm* frm = Open(row);
        ASSERT_EQ(ui->activeTag, CurrentAnalogWave);
        const int slot = CurrentAnalogWave;
        const AnalogWaveRecord& r = AnalogWaves[slot];
        // The window's plot is the one the commands measure the band on.
        ASSERT_EQ(r.PlotWidth, frm->WavePic->width());

        Drag(frm, row.press, row.release);
        ASSERT_TRUE(r.HasSelection);
        const int start = Panel("lblStart"), end = Panel("lblEnd");
        EXPECT_EQ(Panel("lblSelectDot"), end - start + 1);
        EXPECT_EQ(start, row.start);
        EXPECT_EQ(end, row.end);
        ASSERT_LE(start, end);
        const int n = end - start + 1;
        if (row.afterStart >= 0) {
            AnalogWaves[slot].ViewStart = row.afterStart;
            AnalogWaves[slot].ViewEnd = row.afterEnd;
            hooks::RedrawAnalogWave(slot, true);
        }

        ClipPoints.assign(3, 7.0);  // a clipboard the commands either replace or keep
        ClipPointCount = 3;
        switch (command) {
            case Command::Cut: CutSelection(); break;
            case Command::Copy: CopySelection(); break;
            case Command::Delete: DeleteSelection(); break;
        }

        if (command == Command::Delete) {
            EXPECT_EQ(ClipPointCount, 3);
        } else {
            ASSERT_EQ(ClipPointCount, n);
            ASSERT_EQ(ClipPoints.size(), static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k) ASSERT_EQ(ClipPoints[k], LevelAt(start + k)) << k;
        }
        if (command == Command::Copy) {
            EXPECT_EQ(r.DataDots, row.dataDots);
        } else {
            ASSERT_EQ(r.DataDots, row.dataDots - n);
            EXPECT_EQ(r.LastIndex, row.dataDots - n - 1);
            for (int i = 0; i < r.DataDots; ++i)
                ASSERT_EQ(r.Points[i].Y, LevelAt(i < start ? i : i + n)) << "point " << i;
        }
    }
}

// The new window's plot is 590 columns wide.
const Row rows[] = {
    // 1000 points in a view of 4096: about seven points a column.
    {"ZoomedOut", 0, 4095, 1000, 50, 80, 347, 555},
    {"ZoomedOutDraggedLeftwards", 0, 4095, 1000, 80, 50, 347, 555},
    {"ZoomedOutFromTheLeftEdge", 0, 4095, 1000, 0, 40, 0, 278},
    // Past the last defined point the band ends on it, also where that
    // point's column maps back to an earlier index (1002 -> 999).
    {"ZoomedOutPastTheLastPoint", 0, 4095, 1003, 100, 300, 694, 1002},
    {"ZoomedOutPastTheLastPointLeftwards", 0, 4095, 1003, 300, 100, 694, 1002},
    // 201 points over 590 columns: about three columns a point.
    {"ZoomedIn", 100, 300, 1000, 50, 80, 117, 127},
    {"ZoomedInToTheRightEdge", 100, 300, 1000, 500, 700, 269, 300},
    {"ZoomedInFromTheLeftEdge", 100, 300, 1000, 0, 20, 100, 107},
    {"ZoomedInLeftwardsToTheLeftEdge", 100, 300, 1000, 20, -30, 100, 107},
    {"ZoomedInOnTheLastPoint", 900, 1100, 1000, 100, 700, 934, 999},
    // The view changed under the band: scrolled so that its start, then its
    // end, is out of the view; scrolled where a column covers several
    // points; zoomed back out to the whole wave.
    {"ZoomedInThenScrolledRight", 100, 300, 1000, 400, 580, 236, 297, 250, 450},
    {"ZoomedInThenScrolledLeft", 100, 300, 1000, 400, 580, 236, 297, 0, 200},
    {"PartlyZoomedThenScrolled", 0, 2000, 1000, 50, 80, 169, 271, 300, 2300},
    {"ZoomedInThenWholeView", 100, 300, 1000, 50, 80, 117, 127, 0, 4095},
};

INSTANTIATE_TEST_SUITE_P(Drags, BandCommandsTest, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
