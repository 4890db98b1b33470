// The mouse on a real analog window: gestures sent as Qt mouse events to the
// plot (WavePic) and the frame (WaveBackPic) of a WaveFrm whose plot is
// exactly 600 x 400 pixels, over a 4096-point wave with a known segment
// table. Each row of a table is a script (set-up, events, checks of the
// record, the pointer, the popped menu, the controls and the pixels).
#include "analog_view/PlotMouse.h"
#include "analog_view/WaveFrm.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "core/WaveBuffers.h"
#include "platform/DrawnMenu.h"
#include "platform/Resources.h"
#include "shell/AnalogContextMenu.h"
#include "shell/AnalogToolbarState.h"
#include "shell/MenuTable.h"
#include "shell/ShellState.h"
#include "tests/analog_view/ViewFixture.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMouseEvent>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::analog_view;
using namespace quillon::shell;
using namespace quillon::core;

namespace {

// The plot's size. The expected columns and rows below are worked out from these numbers, so
// changing them breaks the literal values in the tables.
constexpr int W = 600, H = 400;
constexpr platform::Rgb Red = platform::MakeRgb(255, 0, 0);
constexpr platform::Rgb Green = platform::MakeRgb(0, 255, 0);

// A sine of half amplitude with a period of 1000 points. In the full level range the curve stays
// between rows 100 and 300, and it crosses row 200 at every multiple of 500.
double LevelAt(int i) { return 0.5 * std::sin(i * 2.0 * M_PI / 1000.0); }

// Builds one real window over slot 0 for each test and offers short helpers to set the record,
// send mouse events and read back pixels, pointers and controls. The record is the global one, so
// tests write its fields directly and then call Show() to bring buffers and picture in line with
// them.
class PlotMouseTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        InitGlobals();
        analog_view::ClearAnalogViewTargets();
        area = std::make_unique<QMdiArea>();
        area->resize(1000, 700);
        area->show();
        menus = std::make_unique<platform::MenuForm>(shell::MenuFormTable());
        // Every popup request is noted with its menu and its global point, which the menu rows
        // compare with the press position.
        menus->setPopupRecorder([this](QMenu* m, const QPoint& p) { popups.push_back({m, p}); });
        analog_view::InstallAnalogWindowHooks(area.get());
        shell::InstallAnalogContextMenu(menus.get());
        InstallAnalogToolbarHooks();
        // The dialog hooks only add a name to the list, so a test can tell which dialog was asked
        // for, and how often, without one opening.
        Hooks().ShowStandardWaveDialog = [this] { dialogs.push_back("standard"); };
        Hooks().ShowResizeDialog = [this] { dialogs.push_back("resize"); };
        // Distinct stand-ins for the hand pointers.
        platform::RegisterIconResource(analog_view::OpenHandIcon, [] { return HandIcon(0xFF00FF); });
        platform::RegisterIconResource(analog_view::ClosedHandIcon, [] { return HandIcon(0x00FFFF); });

        // The window is fetched for slot 0 and the global bookkeeping is filled in by hand: the
        // slot is used, one window exists and tag 0 is active.
        frm = analog_view::AnalogWindow(0, true);
        AnalogSlotUsed[0] = true;
        AnalogWindowCount = 1;
        ui->activeTag = 0;
        frm->show();
        frm->resize(800, 600);
        // The plot lies at (36, 32) inside the frame, so a frame position is the plot position
        // plus that offset. The geometry is set after the window's own show and resize, so those
        // calls do not have the last word on the size.
        frm->WaveBackPic->setGeometry(0, 0, W + 110, H + 92);
        frm->WavePic->setGeometry(36, 32, W, H);

        AnalogWaveRecord& r = Rec();
        ResetAnalogWaveRecord(0);
        // All 4096 points are defined, and the three segments tile them without a gap. Rows that
        // need a partly filled wave call Defined() afterwards.
        FillWave(r, 4096, LevelAt);
        SetTable({{SegmentFree, 0, 399, WaveSine}, {SegmentStandard, 400, 799, WavePulse},
                  {SegmentFree, 800, 4095, WaveSine}});
        // The grid is off so that it does not add lines to the sampled pixels. The limit lines
        // have positions but stay hidden until a row switches them on.
        r.ShowGrid = false;
        r.ShowSegmentMarks = true;
        r.XLimitOn = r.YLimitOn = false;
        r.LimitX1 = 120;
        r.LimitX2 = 480;
        r.LimitY1 = 50;
        r.LimitY2 = 350;
    }
    // The window is a child of the area and goes with it. Delete-on-close is switched off first so
    // that closing does not delete it a second way. Queued events then run before the view targets
    // are cleared, and the base class cleans up last.
    void TearDown() override {
        frm->setAttribute(Qt::WA_DeleteOnClose, false);
        area.reset();
        menus.reset();
        QCoreApplication::processEvents();
        analog_view::ClearAnalogViewTargets();
        SetWavePictureSizeSource(nullptr);
        QuillonTest::TearDown();
    }

    // One solid colour makes the pointer recognisable from any single pixel. The hot spot travels
    // in the image's text keys hotX and hotY, and the HandPointers row expects it back as (2, 3).
    static QImage HandIcon(platform::Rgb colour) {
        QImage img(8, 8, QImage::Format_ARGB32);
        img.fill(QColor::fromRgb(0xFF000000u | colour));
        img.setText("hotX", "2");
        img.setText("hotY", "3");
        return img;
    }

    // Returns a reference into the global table, so a change made through it is what the window's
    // handlers see.
    AnalogWaveRecord& Rec() { return AnalogWaves[0]; }

    // Plain ints keep the tables short. The end is the segment's last index, not one past it.
    struct Seg {
        int kind, start, end, type;
    };
    // Replaces the whole table. Both ends count, so 400..799 has length 400. SegmentCount is kept
    // equal to the vector's size, and an empty list gives a count of 0.
    void SetTable(std::vector<Seg> segs) {
        AnalogWaveRecord& r = Rec();
        r.Segments.clear();
        for (const Seg& s : segs) {
            SegmentRecord rec;
            rec.Kind = static_cast<std::int16_t>(s.kind);
            rec.StartIndex = rec.FirstIndex = s.start;
            rec.EndIndex = s.end;
            rec.Length = s.end - s.start + 1;
            rec.WaveType = static_cast<std::int16_t>(s.type);
            r.Segments.push_back(rec);
        }
        r.SegmentCount = static_cast<std::int32_t>(r.Segments.size());
    }
    // The wave defined up to `dots` points of its 4096.
    void Defined(int dots) {
        // Needs more than 800 dots, because the third segment starts at 800 and ends at dots - 1.
        // With 1000 the last point is index 999, which stands at 999 / 4095 * 600 = 146.4, column
        // 146, in the full view.
        Rec().DataDots = dots;
        Rec().LastIndex = dots - 1;
        SetTable({{SegmentFree, 0, 399, WaveSine}, {SegmentStandard, 400, 799, WavePulse},
                  {SegmentFree, 800, dots - 1, WaveSine}});
    }
    // Sets only the four bounds. The XZoomed and YZoomed flags stay as they are, and nothing is
    // redrawn until Show() or a handler does it.
    void View(int s, int e, double t = 1.0, double b = -1.0) {
        Rec().ViewStart = s;
        Rec().ViewEnd = e;
        Rec().ViewTop = t;
        Rec().ViewBottom = b;
    }
    // Clears every mode flag listed here, so a row starts from exactly one known mode and adds its
    // own afterwards. Flags that describe a state, such as LineInProgress, are left alone.
    void Modes(bool select) {
        AnalogWaveRecord& r = Rec();
        r.SelectMode = select;
        r.ZoomXMode = r.ZoomYMode = r.ZoomRegionMode = r.ZoomCenterMode = false;
        r.CursorTrack = r.HandDraw = r.LineDraw = r.PointEdit = false;
    }
    // Buffers at the pictures' sizes and a full redraw, as a window shows
    // its wave.
    void Show() {
        // The buffers are dropped and made again so that they match the picture's present size.
        // The panel count is taken last, so showings caused by the redraw are not counted as the
        // gesture's.
        ReleaseWaveBuffers(0);
        CreateWaveBuffers(0);
        hooks::RedrawAnalogWave(0, true);
        infoPanelBase = ui->InfoPanelShows();
    }

    platform::Surface& Pic() { return frm->WavePic->Image(); }
    platform::Surface& PlotBuf() { return *Rec().PlotBuffer; }
    // True when the picture equals the plot buffer pixel for pixel, meaning that no band, cross or
    // other feedback is left on it.
    bool Clean() { return SamePixels(Pic(), PlotBuf()); }
    // The anchor and cursor crosses are pure red, so this count tells whether one is shown and how
    // long its arms are.
    int Reds() { return CountColour(Pic(), Red); }
    Qt::CursorShape PlotCursor() { return frm->WavePic->cursor().shape(); }
    // The colour of the frame's custom pointer (0 for a standard shape).
    platform::Rgb FrameHand() {
        const QCursor c = frm->WaveBackPic->cursor();
        if (c.shape() != Qt::BitmapCursor) return 0;
        return c.pixmap().toImage().pixel(0, 0) & 0xFFFFFFu;
    }

    // ---- Events ----
    static void Send(QWidget* w, QEvent::Type t, QPointF p, Qt::MouseButton b, Qt::MouseButtons held) {
        // sendEvent calls the handler before it returns, so checks can follow directly. As in Qt,
        // b is the button that caused the event and held is the set still down: a press includes
        // its own button, a release no longer does, and a move has no causing button.
        QMouseEvent e(t, p, w->mapToGlobal(p), b, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    void Press(double x, double y, Qt::MouseButton b = Qt::LeftButton) {
        Send(frm->WavePic, QEvent::MouseButtonPress, {x, y}, b, b);
    }
    // The left button counts as held unless told otherwise. No earlier press is needed, which lets
    // a row send a move on its own.
    void Move(double x, double y, Qt::MouseButtons held = Qt::LeftButton) {
        Send(frm->WavePic, QEvent::MouseMove, {x, y}, Qt::NoButton, held);
    }
    void Hover(double x, double y) { Move(x, y, Qt::NoButton); }
    void Release(double x, double y, Qt::MouseButton b = Qt::LeftButton) {
        Send(frm->WavePic, QEvent::MouseButtonRelease, {x, y}, b, Qt::NoButton);
    }
    // One move, straight to the end point, and the release in the same place. Rows that look at
    // the feedback during the drag send the three events themselves.
    void Drag(double x1, double y1, double x2, double y2) {
        Press(x1, y1);
        Move(x2, y2);
        Release(x2, y2);
    }
    // A double click as the platform delivers it.
    void DoubleClick(double x, double y) {
        // The first press runs through the ordinary press handling, so it can remove a selection
        // or pick an end mark before the double-click event arrives. Several pick rows depend on
        // this order.
        Press(x, y);
        Release(x, y);
        Send(frm->WavePic, QEvent::MouseButtonDblClick, {x, y}, Qt::LeftButton, Qt::LeftButton);
        Release(x, y);
    }
    // The double-click event alone.
    void DoubleClickEvent(double x, double y) {
        // No press comes first, so the remembered click column is whatever the test put into
        // LastClickX.
        Send(frm->WavePic, QEvent::MouseButtonDblClick, {x, y}, Qt::LeftButton, Qt::LeftButton);
    }
    // Positions are in the frame's coordinates, where the plot starts at (36, 32).
    void FramePress(double x, double y, Qt::MouseButton b = Qt::LeftButton) {
        Send(frm->WaveBackPic, QEvent::MouseButtonPress, {x, y}, b, b);
    }
    void FrameMove(double x, double y, Qt::MouseButtons held = Qt::LeftButton) {
        Send(frm->WaveBackPic, QEvent::MouseMove, {x, y}, Qt::NoButton, held);
    }
    void FrameRelease(double x, double y, Qt::MouseButton b = Qt::LeftButton) {
        Send(frm->WaveBackPic, QEvent::MouseButtonRelease, {x, y}, b, Qt::NoButton);
    }

    std::unique_ptr<QMdiArea> area;
    std::unique_ptr<platform::MenuForm> menus;
    // Not owned here: the area deletes the window, so the pointer must not be used after
    // area.reset().
    WaveFrm* frm = nullptr;
    struct Popup {
        QMenu* menu;
        QPoint at;
    };
    std::vector<Popup> popups;
    std::vector<std::string> dialogs;
    // The information panel's showings since the last Show().
    int InfoPanels() const { return ui->InfoPanelShows() - infoPanelBase; }
    // InfoPanels() subtracts this from the running count. It is public through the using list only
    // as a difference, so rows need not know how often the set-up showed the panel.
    int infoPanelBase = 0;
};

class Gesture;

// A script: set-up of the modes and the wave, then the gesture, then the
// checks. Every row starts from a fresh window.
struct Row {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within its table.
    const char* name;
    // May be null when the default state is enough. The other two functions are called without a
    // check and have to be given.
    std::function<void(Gesture&)> setUp;
    std::function<void(Gesture&)> gesture;
    std::function<void(Gesture&)> check;
};

// The lambdas of the tables are not members, so they cannot reach the fixture's protected names.
// The using declarations make those names public here, and a helper that a new row needs has to be
// added to the list.
class Gesture : public PlotMouseTest, public ::testing::WithParamInterface<Row> {
public:
    // The fixture's members, for the rows' lambdas.
    using PlotMouseTest::Clean;
    using PlotMouseTest::Defined;
    using PlotMouseTest::DoubleClick;
    using PlotMouseTest::DoubleClickEvent;
    using PlotMouseTest::Drag;
    using PlotMouseTest::FrameHand;
    using PlotMouseTest::FrameMove;
    using PlotMouseTest::FramePress;
    using PlotMouseTest::FrameRelease;
    using PlotMouseTest::Hover;
    using PlotMouseTest::Modes;
    using PlotMouseTest::Move;
    using PlotMouseTest::Pic;
    using PlotMouseTest::PlotBuf;
    using PlotMouseTest::PlotCursor;
    using PlotMouseTest::Press;
    using PlotMouseTest::Rec;
    using PlotMouseTest::Reds;
    using PlotMouseTest::Release;
    using PlotMouseTest::SetTable;
    using PlotMouseTest::View;
    using PlotMouseTest::dialogs;
    using PlotMouseTest::frm;
    using PlotMouseTest::InfoPanels;
    using PlotMouseTest::menus;
    using PlotMouseTest::popups;
    using PlotMouseTest::ui;
};

// Select mode is set first so that a row's set-up can replace it. The set-up runs before Show(),
// so the buffers and the first picture already reflect it, and the panel count starts at zero for
// the gesture.
TEST_P(Gesture, Script) {
    const Row& row = GetParam();
    Modes(true);
    if (row.setUp) row.setUp(*this);
    Show();
    row.gesture(*this);
    row.check(*this);
}

// Names each test after its row, so a failure shows the row's name instead of its index.
std::string RowName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

using G = Gesture;

// ---------------------------------------------------------------------------
// Dispatch: the order of the stages and what each button reaches.

bool BandShown(G& t, int a, int b);

// Each press can mean several things at once: a limit line, an end mark, a zoom anchor or a
// selection. These rows place the pointer where two meanings compete and fix which one wins.
const Row dispatchRows[] = {
    {"ZoomPressNearLineGrabsItAndReleaseAppliesStoredRange",
     [](G& t) {
         t.Modes(false);
         t.Rec().ZoomXMode = true;
         t.Rec().XLimitOn = true;
         t.Rec().ZoomIndex1 = 100;
         t.Rec().ZoomIndex2 = 200;
     },
     [](G& t) {
         // One column from the line at 120 is within its reach, so the line is grabbed even in a
         // zoom mode.
         t.Press(121, 200);
         EXPECT_TRUE(t.Rec().DragX1);
         t.Move(300, 200);
         t.Release(300, 200);
     },
     [](G& t) {
         EXPECT_FLOAT_EQ(t.Rec().LimitX1, 300.0f);
         EXPECT_FALSE(t.Rec().DragX1);
         // The moves dragged the line, so the zoom range is the stored one.
         EXPECT_EQ(t.Rec().ViewStart, 100);
         EXPECT_EQ(t.Rec().ViewEnd, 200);
     }},
    {"RefusedZoomReleaseStillLetsTheLineGo",
     [](G& t) {
         t.Modes(false);
         t.Rec().ZoomXMode = true;
         t.Rec().XLimitOn = true;
     },
     [](G& t) { t.Drag(120, 200, 300, 200); },
     [](G& t) {
         // No zoom range was ever set, so the release has nothing to apply and the view stays
         // whole. The drag flag has to be cleared all the same, or the line would stick to the
         // pointer.
         EXPECT_FALSE(t.Rec().DragX1);
         EXPECT_EQ(t.Rec().ViewEnd, 4095);
         // A later move with the button held drags nothing.
         t.Press(400, 200);
         t.Move(450, 200);
         EXPECT_FLOAT_EQ(t.Rec().LimitX1, 300.0f);
     }},
    {"RowThreePicksASegmentInZoomModes",
     [](G& t) {
         t.Modes(false);
         t.Rec().ZoomYMode = true;
     },
     [](G& t) { t.Press(58, 3); },
     [](G& t) {
         // The pick is whole: the segment's bounds, its band and the
         // clipboard buttons, as outside the zoom modes.
         auto expectPicked = [&t](int segment, int start, int end, int x1, int x2) {
             EXPECT_TRUE(t.Rec().SegmentPicked);
             EXPECT_TRUE(t.Rec().HasSelection);
             EXPECT_EQ(t.Rec().PickedSegment, segment);
             EXPECT_EQ(t.Rec().SelStart, start);
             EXPECT_EQ(t.Rec().SelEnd, end);
             EXPECT_EQ(t.Rec().SelLength, end - start + 1);
             EXPECT_EQ(t.Rec().SelPixel1, x1);
             EXPECT_EQ(t.Rec().SelPixel2, x2);
             EXPECT_EQ(t.ui->State("CutAresBtn"), 1);
         };
         // The first segment's last index, 399, stands at 58.46. Its band therefore runs from
         // column 0 to 58.
         expectPicked(0, 0, 399, 0, 58);
         EXPECT_TRUE(BandShown(t, 0, 58));
         EXPECT_EQ(t.Rec().ViewStart, 0);
         EXPECT_EQ(t.Rec().ViewEnd, 4095);
         // In zoom-X mode the mark of the second segment (index 799 at
         // column 117.07) picks it.
         t.Release(58, 3);
         t.Modes(false);
         t.Rec().ZoomXMode = true;
         t.Press(117, 3);
         // Index 400 falls on 58.6 and is rounded to 59, so the second band starts right beside
         // the first one's last column, 58.
         expectPicked(1, 400, 799, 59, 117);
         // Outside select mode the press erases no band: the first one stays
         // beside the new one.
         for (int x : {59, 88, 117})
             EXPECT_EQ(t.Pic().pixel(x, 200), ~(t.PlotBuf().pixel(x, 200) ^ SelectionColour) & 0xFFFFFFu) << x;
         // The column after the band shows the plain plot, so the band ends exactly at 117.
         EXPECT_EQ(t.Pic().pixel(118, 200), t.PlotBuf().pixel(118, 200));
     }},
    {"NoGrabPickOrClickColumnWhileDrawing",
     [](G& t) {
         // Column 58 in row 3 is both on the moved limit line and on the first segment's end mark.
         // Hand drawing has to keep the press from either, and the 7 in LastClickX shows that not
         // even the click column is noted.
         t.Modes(false);
         t.Rec().HandDraw = true;
         t.Rec().XLimitOn = true;
         t.Rec().LimitX1 = 58;
         LastClickX = 7;
     },
     [](G& t) { t.Press(58, 3); },
     [](G& t) {
         EXPECT_FALSE(t.Rec().DragX1);
         EXPECT_FALSE(t.Rec().HasSelection);
         EXPECT_EQ(LastClickX, 7);
     }},
    {"RightAndTwoButtonMovesAreInert",
     nullptr,
     [](G& t) {
         // The left press sets an anchor, but a move counts as a drag only with the left button
         // alone. The other two moves neither select nor refresh the panel, so the release ends a
         // click without a move.
         t.Press(100, 200);
         t.Move(300, 200, Qt::RightButton);
         t.Move(300, 200, Qt::LeftButton | Qt::RightButton);
         t.Release(300, 200);
     },
     [](G& t) {
         EXPECT_FALSE(t.Rec().HasSelection);
         EXPECT_EQ(t.InfoPanels(), 0);
         EXPECT_TRUE(t.Clean());
     }},
    {"MiddlePressOnlyResetsTheAnchorFlag",
     [](G& t) { t.Rec().AnchorPastEnd = false; },
     [](G& t) { t.Press(100, 3, Qt::MiddleButton); },
     [](G& t) {
         // The flag was set to false beforehand, so its being true shows that the middle press
         // wrote it. Nothing else of the press handling may have happened.
         EXPECT_TRUE(t.Rec().AnchorPastEnd);
         EXPECT_FALSE(t.Rec().HasSelection);
         EXPECT_TRUE(t.popups.empty());
     }},
    {"HoverReadsOutThePositionExceptInZoomAndPointEdit",
     nullptr,
     [](G& t) {
         // The column is limited to 0..600 and the row only at the top, which is why 405.6 is
         // rounded to 406 and kept. Both hovers refresh the panel.
         t.Hover(-3, -1);
         EXPECT_EQ(t.Rec().MouseX, 0);
         EXPECT_EQ(t.Rec().MouseY, 0);
         t.Hover(610.4, 405.6);
         EXPECT_EQ(t.Rec().MouseX, W);
         EXPECT_EQ(t.Rec().MouseY, 406);  // not clamped at the bottom
         EXPECT_EQ(t.InfoPanels(), 2);
         // The two hovers at (10, 10) must leave no trace: the count stays at 2 and MouseX stays
         // at the 600 of the last hover that was read out.
         t.Rec().PointEdit = true;
         t.Hover(10, 10);
         t.Rec().PointEdit = false;
         t.Rec().ZoomCenterMode = true;
         t.Hover(10, 10);
     },
     [](G& t) {
         EXPECT_EQ(t.InfoPanels(), 2);
         EXPECT_EQ(t.Rec().MouseX, W);
     }},
    {"PointEditReadsOutWhileAPolylineIsOpen",
     [](G& t) {
         t.Modes(false);
         t.Rec().PointEdit = true;
         t.Rec().LineDraw = true;
         t.Rec().LineInProgress = true;
     },
     [](G& t) { t.Hover(30, 40); },
     [](G& t) {
         // An open polyline outweighs point editing here: the same hover without it is ignored in
         // the row above.
         EXPECT_EQ(t.InfoPanels(), 1);
         EXPECT_EQ(t.Rec().MouseX, 30);
     }},
};
INSTANTIATE_TEST_SUITE_P(Dispatch, Gesture, ::testing::ValuesIn(dispatchRows), RowName);

// ---------------------------------------------------------------------------
// Zoom gestures

void ZoomMode(G& t, bool AnalogWaveRecord::*mode) {
    // The mode is passed as a pointer to member, so one helper serves every zoom flag, and the
    // rest are cleared first.
    t.Modes(false);
    t.Rec().*mode = true;
}

// The press column of a real index in the unzoomed 4096-point view.
double ColumnOf(double index) { return index * W / 4095.0; }

// Drags from column 100 to 300 and from row 100 to 300 recur in these rows, so the same results,
// 682..2048 and +0.5..-0.5, can be compared between modes and directions.
const Row zoomRows[] = {
    {"IndexZoomAppliesTheDraggedRange",
     [](G& t) { ZoomMode(t, &AnalogWaveRecord::ZoomXMode); },
     [](G& t) { t.Drag(100, 200, 300, 200); },
     [](G& t) {
         // An index is column * 4095 / 600, rounded with halves to even. Column 100 gives 682.5
         // and becomes 682, while column 300 gives 2047.5 and becomes 2048.
         EXPECT_EQ(t.Rec().ViewStart, 682);  // 682.5 to even
         EXPECT_EQ(t.Rec().ViewEnd, 2048);
         EXPECT_TRUE(t.Rec().XZoomed);
         EXPECT_FALSE(t.Rec().YZoomed);
         // The undo fields hold the view from before the zoom, and the undo and zoom-off buttons
         // become available together with them.
         EXPECT_EQ(t.Rec().SavedViewStart, 0);
         EXPECT_EQ(t.Rec().SavedViewEnd, 4095);
         EXPECT_TRUE(t.Rec().ZoomUndoAvailable);
         EXPECT_EQ(t.ui->State("ZoomUndoAresBtn"), 1);
         EXPECT_EQ(t.ui->State("ZoomNotAresBtn"), 1);
         EXPECT_EQ(t.Reds(), 0);  // the full redraw took the feedback away
     }},
    {"IndexZoomRightToLeftGivesTheSameView",
     [](G& t) { ZoomMode(t, &AnalogWaveRecord::ZoomXMode); },
     [](G& t) { t.Drag(300, 200, 100, 200); },
     [](G& t) {
         // The smaller index has to become the start whichever way the drag went. Otherwise the
         // view would have a negative span.
         EXPECT_EQ(t.Rec().ViewStart, 682);
         EXPECT_EQ(t.Rec().ViewEnd, 2048);
     }},
    {"IndexZoomNarrowerThanOneIndexIsRefused",
     [](G& t) {
         ZoomMode(t, &AnalogWaveRecord::ZoomXMode);
         t.View(0, 99);
     },
     [](G& t) { t.Drag(90, 200, 92, 200); },
     [](G& t) {
         // In a view of 0..99, columns 90 and 92 give 14.85 and 15.18, and both round to 15. A
         // view of one index has no span, so the release keeps the old view, offers no undo and
         // removes the feedback.
         EXPECT_EQ(t.Rec().ZoomIndex1, 15);
         EXPECT_EQ(t.Rec().ZoomIndex2, 15);
         EXPECT_EQ(t.Rec().ViewStart, 0);
         EXPECT_EQ(t.Rec().ViewEnd, 99);
         EXPECT_FALSE(t.Rec().ZoomUndoAvailable);
         EXPECT_FALSE(t.Rec().XZoomed);
         EXPECT_TRUE(t.Clean());
     }},
    {"IndexZoomAnchorPastTheDataSitsOnTheLastPoint",
     [](G& t) {
         ZoomMode(t, &AnalogWaveRecord::ZoomXMode);
         t.Defined(1000);
     },
     [](G& t) {
         t.Press(300, 200);
         // Column 300 would be about index 2048, far past the last defined point, so the anchor
         // moves back to index 999. Its cross reaches 3 pixels sideways and 10 up and down.
         EXPECT_EQ(t.Rec().SelPixel1, 146);  // index 999
         EXPECT_EQ(t.Pic().pixel(146 - 3, 200), Red);
         EXPECT_EQ(t.Pic().pixel(146, 200 - 10), Red);
         EXPECT_NE(t.Pic().pixel(146 - 4, 200), Red);
         t.Move(400, 200);  // still past the data: nothing new
     },
     [](G& t) {
         EXPECT_EQ(t.Rec().ZoomIndex1, 0);
         EXPECT_EQ(t.Rec().ZoomIndex2, 0);
         // The arms are 6 and 20 pixels long and share the centre, which makes 25. The second move
         // added no red, so the cross is still the one from the press.
         EXPECT_EQ(t.Reds(), 6 + 20 - 1);  // the end pixels are not drawn
     }},
    {"IndexZoomBandIsAGreenDottedLine",
     [](G& t) { ZoomMode(t, &AnalogWaveRecord::ZoomXMode); },
     [](G& t) {
         t.Press(100, 200);
         t.Move(300, 200);
     },
     [](G& t) {
         // The dots cover about every second pixel, so the 181 columns give around 90. The range
         // stops 10 columns short of both ends to keep the crosses out of the count.
         const int greens = CountColour(t.Pic(), Green, 110, 200, 290, 200);
         EXPECT_GE(greens, 85);
         EXPECT_LE(greens, 95);
         // The moving end's cross on the anchor's row.
         EXPECT_EQ(t.Pic().pixel(300, 190), Red);
         EXPECT_EQ(t.Pic().pixel(300 - 3, 200), Red);
     }},
    {"LevelZoomDraggedDown",
     [](G& t) { ZoomMode(t, &AnalogWaveRecord::ZoomYMode); },
     [](G& t) { t.Drag(300, 100, 300, 300); },
     [](G& t) {
         // A row becomes the level 1 - 2 * row / 400, so row 100 gives 0.5 and row 300 gives -0.5.
         // The index range has to stay whole.
         EXPECT_DOUBLE_EQ(t.Rec().ViewTop, 0.5);
         EXPECT_DOUBLE_EQ(t.Rec().ViewBottom, -0.5);
         EXPECT_TRUE(t.Rec().YZoomed);
         EXPECT_FALSE(t.Rec().XZoomed);
         EXPECT_EQ(t.Rec().ViewEnd, 4095);
     }},
    {"LevelZoomDraggedUp",
     [](G& t) { ZoomMode(t, &AnalogWaveRecord::ZoomYMode); },
     [](G& t) {
         t.Press(300, 300);
         t.Move(300, 100);
         // The band is vertical in this mode, so the dots are counted down column 300, again clear
         // of both crosses.
         const int greens = CountColour(t.Pic(), Green, 300, 110, 300, 290);
         EXPECT_GE(greens, 85);
         // In level zoom the cross has its wide arm sideways, 10 pixels, where index zoom has 3.
         EXPECT_EQ(t.Pic().pixel(300 - 10, 100), Red);
         t.Release(300, 100);
     },
     [](G& t) {
         // Dragging upwards still puts the higher level at the top, so the picture is not turned
         // upside down.
         EXPECT_DOUBLE_EQ(t.Rec().ViewTop, 0.5);
         EXPECT_DOUBLE_EQ(t.Rec().ViewBottom, -0.5);
     }},
    {"LevelZoomEndingOnTheAnchorRowChangesNothing",
     [](G& t) { ZoomMode(t, &AnalogWaveRecord::ZoomYMode); },
     [](G& t) { t.Drag(300, 100, 320, 100); },
     [](G& t) {
         // The pointer moved 20 columns but no rows. Only rows count in this mode, so there is no
         // range to zoom to and no undo is offered.
         EXPECT_DOUBLE_EQ(t.Rec().ViewTop, 1.0);
         EXPECT_FALSE(t.Rec().YZoomed);
         EXPECT_FALSE(t.Rec().ZoomUndoAvailable);
     }},
    {"BoxZoomFromBottomLeftToTopRight",
     [](G& t) { ZoomMode(t, &AnalogWaveRecord::ZoomRegionMode); },
     [](G& t) { t.Drag(100, 300, 300, 100); },
     [](G& t) {
         // Box zoom takes both ranges from the same drag, with the rounding of the index zoom and
         // the levels of the level zoom. Each axis is put in order by itself.
         EXPECT_EQ(t.Rec().ViewStart, 682);
         EXPECT_EQ(t.Rec().ViewEnd, 2048);
         EXPECT_DOUBLE_EQ(t.Rec().ViewTop, 0.5);
         EXPECT_DOUBLE_EQ(t.Rec().ViewBottom, -0.5);
         EXPECT_TRUE(t.Rec().XZoomed);
         EXPECT_TRUE(t.Rec().YZoomed);
     }},
    {"BoxZoomFromTopRightToBottomLeft",
     [](G& t) { ZoomMode(t, &AnalogWaveRecord::ZoomRegionMode); },
     [](G& t) { t.Drag(300, 100, 100, 300); },
     [](G& t) {
         // Both axes run backwards here and the result is the same as from the opposite corner.
         EXPECT_EQ(t.Rec().ViewStart, 682);
         EXPECT_EQ(t.Rec().ViewEnd, 2048);
         EXPECT_DOUBLE_EQ(t.Rec().ViewTop, 0.5);
         EXPECT_DOUBLE_EQ(t.Rec().ViewBottom, -0.5);
     }},
    {"BoxZoomCrossIsWidePastTheDataAndNarrowOverIt",
     [](G& t) {
         ZoomMode(t, &AnalogWaveRecord::ZoomRegionMode);
         t.Defined(1000);
     },
     [](G& t) {
         t.Press(300, 200);
         // The anchor is again moved back to column 146, but box zoom marks this case with a cross
         // 10 pixels wide on each side. Both arms are 20 long and share one pixel, which makes 39.
         EXPECT_EQ(t.Pic().pixel(146 - 10, 200), Red);
         EXPECT_EQ(t.Reds(), 20 + 20 - 1);
         // The release ends the first gesture, so the press over the data starts a new one with
         // its own narrow cross.
         t.Release(300, 200);
         t.Press(100, 200);
     },
     [](G& t) {
         EXPECT_EQ(t.Pic().pixel(100 - 3, 200), Red);
         EXPECT_NE(t.Pic().pixel(100 - 4, 200), Red);
         EXPECT_EQ(t.Pic().pixel(100, 200 - 10), Red);
     }},
    {"ReleaseWithoutDragAppliesTheStoredRange",
     [](G& t) {
         ZoomMode(t, &AnalogWaveRecord::ZoomXMode);
         t.Rec().ZoomIndex1 = 10;
         t.Rec().ZoomIndex2 = 20;
     },
     [](G& t) {
         t.Press(100, 200);
         t.Release(100, 200);
     },
     [](G& t) {
         // The press sets the anchor but does not clear the stored indices. A release without a
         // move therefore applies the range 10..20 left in the record.
         EXPECT_EQ(t.Rec().ViewStart, 10);
         EXPECT_EQ(t.Rec().ViewEnd, 20);
     }},
    {"ReleaseOfAnyButtonEndsTheZoom",
     [](G& t) { ZoomMode(t, &AnalogWaveRecord::ZoomXMode); },
     [](G& t) {
         t.Press(100, 200);
         t.Move(300, 200);
         // The release does not look at which button was let go. The range dragged with the left
         // button is applied by a right release too.
         t.Release(300, 200, Qt::RightButton);
     },
     [](G& t) { EXPECT_EQ(t.Rec().ViewEnd, 2048); }},
    {"TwoZoomsKeepTheViewBeforeTheSecond",
     [](G& t) { ZoomMode(t, &AnalogWaveRecord::ZoomXMode); },
     [](G& t) {
         t.Drag(100, 200, 300, 200);
         // This drag works in the view left by the first one, 682..2048. Column 0 is 682, and
         // column 300 is halfway, 682 + 1366 / 2 = 1365. The saved view is the one between the two
         // zooms, so undo goes back a single step.
         t.Drag(0, 200, 300, 200);
     },
     [](G& t) {
         EXPECT_EQ(t.Rec().ViewStart, 682);
         EXPECT_EQ(t.Rec().ViewEnd, 1365);
         EXPECT_EQ(t.Rec().SavedViewStart, 682);
         EXPECT_EQ(t.Rec().SavedViewEnd, 2048);
     }},
    {"CentreZoomInTheMiddle",
     [](G& t) { ZoomMode(t, &AnalogWaveRecord::ZoomCenterMode); },
     [](G& t) {
         t.Press(ColumnOf(1500), 200);
         EXPECT_EQ(t.Rec().ZoomIndex1, 1500);
         // The marker sits on the curve.
         const float row = static_cast<float>((1.0 - LevelAt(1500)) / 2.0 * H);
         EXPECT_FLOAT_EQ(t.Rec().ZoomAnchorY, row);
         // Two arms of 20 pixels with a common centre.
         EXPECT_EQ(t.Reds(), 39);
         t.Move(ColumnOf(2000), 100);  // moves do nothing
         EXPECT_EQ(t.Reds(), 39);
         t.Release(ColumnOf(2000), 100);
     },
     [](G& t) {
         // The new view reaches 1024 indices to each side of 1500, about a quarter of the old span
         // each way. The release at index 2000 has no say, because the press alone fixes the
         // centre.
         EXPECT_EQ(t.Rec().ViewStart, 476);
         EXPECT_EQ(t.Rec().ViewEnd, 2524);
         EXPECT_TRUE(t.Rec().XZoomed);
         EXPECT_EQ(t.Rec().SavedViewEnd, 4095);
     }},
    {"CentreZoomNearTheStart",
     [](G& t) { ZoomMode(t, &AnalogWaveRecord::ZoomCenterMode); },
     [](G& t) {
         t.Press(ColumnOf(100), 200);
         t.Release(ColumnOf(100), 200);
     },
     [](G& t) {
         // Only 100 indices lie to the left, so both sides shrink to 100 and the point stays in
         // the middle of 0..200.
         EXPECT_EQ(t.Rec().ViewStart, 0);
         EXPECT_EQ(t.Rec().ViewEnd, 200);
     }},
    {"CentreZoomNearTheEnd",
     [](G& t) { ZoomMode(t, &AnalogWaveRecord::ZoomCenterMode); },
     [](G& t) {
         t.Press(ColumnOf(4000), 200);
         t.Release(ColumnOf(4000), 200);
     },
     [](G& t) {
         // The same limit at the other end: 95 indices remain to 4095, so the view becomes 4000 -
         // 95 to 4000 + 95.
         EXPECT_EQ(t.Rec().ViewStart, 3905);
         EXPECT_EQ(t.Rec().ViewEnd, 4095);
     }},
    {"CentreZoomAtEitherEndDoesNothing",
     [](G& t) { ZoomMode(t, &AnalogWaveRecord::ZoomCenterMode); },
     [](G& t) {
         // At the first or last index there is no room on one side, so the half width would be 0.
         // The press draws no marker, and the release has no zoom to make.
         t.Press(0, 200);
         EXPECT_EQ(t.Reds(), 0);
         t.Release(0, 200);
         t.Press(W, 200);
         EXPECT_EQ(t.Reds(), 0);
         t.Release(W, 200);
     },
     [](G& t) {
         EXPECT_EQ(t.Rec().ViewStart, 0);
         EXPECT_EQ(t.Rec().ViewEnd, 4095);
         EXPECT_FALSE(t.Rec().ZoomUndoAvailable);
     }},
};
INSTANTIATE_TEST_SUITE_P(Zoom, Gesture, ::testing::ValuesIn(zoomRows), RowName);

// ---------------------------------------------------------------------------
// Cursor tracking (1000 defined points in a view of 0..4095)

void Tracking(G& t) {
    // The 7 in CursorIndex is a value no row clicks on, so it shows whether a press has moved the
    // cursor. Defined() leaves the view at 0..4095, which puts the end of the data at column 146.
    t.Modes(false);
    t.Rec().CursorTrack = true;
    t.Defined(1000);
    t.Rec().CursorIndex = 7;
}

// The row of the curve at an index in the full level range. lrint rounds halves to even in the
// default rounding mode.
int CrossRow(int index) { return static_cast<int>(std::lrint((1.0 - LevelAt(index)) / 2.0 * H)); }

const Row cursorRows[] = {
    {"PressPutsTheCrossOnThePointUnderIt", Tracking,
     [](G& t) { t.Press(90, 50); },
     [](G& t) {
         EXPECT_EQ(t.Rec().CursorIndex, 614);  // 90 * 4095 / 600 = 614.25
         EXPECT_FLOAT_EQ(t.Rec().CursorX, 90.0f);
         // The cross takes its column from the pointer but its row from the wave, so the pointer's
         // row 50 plays no part.
         const int row = CrossRow(614);
         EXPECT_EQ(t.Pic().pixel(80, row), Red);
         EXPECT_EQ(t.Pic().pixel(90, row - 10), Red);
         EXPECT_EQ(t.InfoPanels(), 0);  // the press does not refresh the panel
         // The release takes the cross off the picture but keeps the index for later use.
         t.Release(90, 50);
         EXPECT_EQ(t.Reds(), 0);
         EXPECT_EQ(t.Rec().CursorIndex, 614);
     }},
    {"NoCrossPastTheLastDefinedPoint", Tracking,
     [](G& t) { t.Press(200, 50); },
     [](G& t) {
         // Column 200 is index 1365, past 999. The press is ignored and not moved back to the last
         // point, unlike a zoom or selection anchor.
         EXPECT_EQ(t.Rec().CursorIndex, 7);
         EXPECT_EQ(t.Reds(), 0);
     }},
    {"CrossVanishesPastTheEndAndComesBack", Tracking,
     [](G& t) {
         t.Press(90, 50);
         // Index 2048 has no data, so the cross is erased while the cursor keeps its last good
         // index. Of the two moves only the one back onto the data refreshes the panel, which
         // gives the count of 1.
         t.Move(300, 50);
         EXPECT_EQ(t.Reds(), 0);
         EXPECT_EQ(t.Rec().CursorIndex, 614);
         t.Move(60, 50);
     },
     [](G& t) {
         EXPECT_EQ(t.Rec().CursorIndex, 410);  // 60 * 4095 / 600 = 409.5, to even
         EXPECT_EQ(t.Pic().pixel(60, CrossRow(410) + 5), Red);
         EXPECT_EQ(t.InfoPanels(), 1);
     }},
    {"HoverAfterwardsKeepsTheCrossFields", Tracking,
     [](G& t) {
         t.Press(90, 50);
         t.Release(90, 50);
         // A plain hover updates the mouse position only. The cursor belongs to presses and drags.
         t.Hover(30, 30);
     },
     [](G& t) {
         EXPECT_EQ(t.Rec().CursorIndex, 614);
         EXPECT_EQ(t.Rec().MouseX, 30);
     }},
};
INSTANTIATE_TEST_SUITE_P(Cursor, Gesture, ::testing::ValuesIn(cursorRows), RowName);

// ---------------------------------------------------------------------------
// Selection

// The band columns a..b painted over the plot buffer.
bool BandShown(G& t, int a, int b) {
    // Samples both ends and the middle in row 200 and expects NOT (plot XOR band colour) there.
    // The two columns next to the band must match the plot buffer, so a band that is too wide or
    // painted twice fails.
    for (int x : {a, (a + b) / 2, b}) {
        const platform::Rgb under = t.PlotBuf().pixel(x, 200);
        const platform::Rgb expected = ~(under ^ SelectionColour) & 0xFFFFFFu;
        if (t.Pic().pixel(x, 200) != expected) return false;
    }
    return t.Pic().pixel(a - 1, 200) == t.PlotBuf().pixel(a - 1, 200) &&
           t.Pic().pixel(b + 1, 200) == t.PlotBuf().pixel(b + 1, 200);
}

void Selected(G& t) {
    // Writes a selection straight into the record, with columns that fit its indices: 682 and 2048
    // stand at 100 and 300 in the full view. Used as a set-up it is painted by the redraw in
    // Show(); called later it would have no band.
    t.Rec().HasSelection = true;
    t.Rec().SelStart = 682;
    t.Rec().SelEnd = 2048;
    t.Rec().SelPixel1 = 100;
    t.Rec().SelPixel2 = 300;
}

const Row selectionRows[] = {
    {"DragSelectsBetweenIndexColumns", nullptr,
     [](G& t) { t.Drag(100, 200, 300, 200); },
     [](G& t) {
         // The same columns give the same indices as in the index zoom. Cut, copy and delete
         // become available as soon as there is a selection.
         EXPECT_TRUE(t.Rec().HasSelection);
         EXPECT_EQ(t.Rec().SelStart, 682);
         EXPECT_EQ(t.Rec().SelEnd, 2048);
         EXPECT_EQ(t.Rec().SelPixel1, 100);
         EXPECT_EQ(t.Rec().SelPixel2, 300);
         EXPECT_TRUE(BandShown(t, 100, 300));
         EXPECT_EQ(t.ui->State("CutAresBtn"), 1);
         EXPECT_EQ(t.ui->State("CopyAresBtn"), 1);
         EXPECT_EQ(t.ui->State("DeletAresBtn"), 1);
         EXPECT_FALSE(t.frm->SelectButtonDown_);
     }},
    {"DragRightToLeftOrdersTheColumns", nullptr,
     [](G& t) { t.Drag(300, 200, 100, 200); },
     [](G& t) {
         // Indices and columns are both put in ascending order, although the anchor was the right
         // end.
         EXPECT_EQ(t.Rec().SelStart, 682);
         EXPECT_EQ(t.Rec().SelEnd, 2048);
         EXPECT_LE(t.Rec().SelPixel1, t.Rec().SelPixel2);
         EXPECT_TRUE(BandShown(t, t.Rec().SelPixel1, t.Rec().SelPixel2));
     }},
    {"ClickWithoutMoveSelectsNothing", nullptr,
     [](G& t) {
         t.Press(100, 200);
         // The flag is set while the button is down, but a selection needs a move to another
         // column.
         EXPECT_TRUE(t.frm->SelectButtonDown_);
         t.Release(100, 200);
     },
     [](G& t) {
         EXPECT_FALSE(t.Rec().HasSelection);
         EXPECT_TRUE(t.Clean());
     }},
    {"MoveBackOntoTheAnchorColumnChangesNothing", nullptr,
     [](G& t) {
         t.Press(100, 200);
         t.Move(100, 200);
     },
     [](G& t) {
         EXPECT_FALSE(t.Rec().HasSelection);
         EXPECT_TRUE(t.Clean());
         // The move is read out in the panel even though it selects nothing.
         EXPECT_EQ(t.InfoPanels(), 1);
     }},
    {"PressPastTheDataAnchorsOnTheLastPoint", [](G& t) { t.Defined(1000); },
     [](G& t) {
         // The anchor moves back to the last point, 999 at column 146. A move that also lies past
         // the data has no range to select, and only the move back to column 100 gives 682..999.
         t.Press(300, 200);
         EXPECT_TRUE(t.Rec().AnchorPastEnd);
         EXPECT_EQ(t.Rec().SelPixel1, 146);
         t.Move(400, 200);
         EXPECT_FALSE(t.Rec().HasSelection);
         t.Move(100, 200);
         t.Release(100, 200);
     },
     [](G& t) {
         EXPECT_TRUE(t.Rec().HasSelection);
         EXPECT_EQ(t.Rec().SelStart, 682);
         EXPECT_EQ(t.Rec().SelEnd, 999);
         EXPECT_TRUE(BandShown(t, 100, 146));
     }},
    {"DragPastTheDataEndsOnTheLastPoint", [](G& t) { t.Defined(1000); },
     [](G& t) { t.Drag(100, 200, 300, 200); },
     [](G& t) {
         // Here the moving end is held at the last defined point, so the result equals that of the
         // drag starting past the data.
         EXPECT_EQ(t.Rec().SelStart, 682);
         EXPECT_EQ(t.Rec().SelEnd, 999);
         EXPECT_EQ(t.Rec().SelPixel2, 146);
         EXPECT_TRUE(BandShown(t, 100, 146));
     }},
    {"PointerPastTheRightEdgeEndsAtTheViewEnd", [](G& t) { t.View(0, 2000); },
     [](G& t) { t.Drag(100, 200, 750, 200); },
     [](G& t) {
         // Column 750 is held at the right edge, 600, which stands for the view's last index,
         // 2000, and not for the wave's.
         EXPECT_EQ(t.Rec().SelEnd, 2000);
         EXPECT_EQ(t.Rec().SelPixel2, W);
     }},
    {"SelectionOutsideTheViewIsClearedWithoutDrawingOrPick",
     [](G& t) {
         t.View(0, 2000);
         Selected(t);
         // The band lies outside the view 0..2000 and so is not on the picture. Erasing works by
         // painting the band again, so an attempt to erase it would put one there.
         t.Rec().SelStart = 3000;
         t.Rec().SelEnd = 3500;
     },
     [](G& t) { t.Press(117, 3); },  // on segment 1's end mark
     [](G& t) {
         // The press is used up by clearing the selection, so no end mark is picked, although it
         // falls in the marks' rows.
         EXPECT_FALSE(t.Rec().HasSelection);
         EXPECT_FALSE(t.Rec().SegmentPicked);
         EXPECT_TRUE(t.Rec().SelRestart);
         EXPECT_TRUE(t.Clean());
         EXPECT_EQ(t.ui->State("CutAresBtn"), 0);
     }},
    {"PressOnASelectionErasesItsBandAndTheDragSelectsNothing", nullptr,
     [](G& t) {
         t.Drag(100, 200, 300, 200);
         // This press only removes the old selection. The rest of the same drag must stay without
         // effect, and the next press starts a new selection.
         t.Press(400, 200);
         EXPECT_TRUE(t.Clean());
         EXPECT_FALSE(t.Rec().HasSelection);
         t.Move(500, 200);
         t.Release(500, 200);
         EXPECT_FALSE(t.Rec().HasSelection);
         EXPECT_TRUE(t.Clean());
         t.Drag(400, 200, 500, 200);
     },
     [](G& t) {
         EXPECT_TRUE(t.Rec().HasSelection);
         EXPECT_TRUE(BandShown(t, 400, 500));
     }},
    {"RemovingTheSelectionOfAFullWaveDisablesInserting", Selected,
     [](G& t) {
         // The band as the redraw showed it.
         t.Press(500, 200);
     },
     [](G& t) {
         // All 4096 points are defined. Without a selection, the insert command and the first wave
         // button are switched off.
         EXPECT_EQ(t.ui->State("MnuDraw_InsertStandardWave"), 0);
         EXPECT_EQ(t.ui->State("WaveAresBtn(0)"), 0);
         EXPECT_TRUE(t.Clean());
     }},
    {"SelectAllIsClearedByAPress",
     [](G& t) {
         Selected(t);
         t.Rec().SelectAll = true;
     },
     [](G& t) { t.Press(500, 200); },
     [](G& t) { EXPECT_FALSE(t.Rec().SelectAll); }},
};
INSTANTIATE_TEST_SUITE_P(Selection, Gesture, ::testing::ValuesIn(selectionRows), RowName);

// ---------------------------------------------------------------------------
// Segment pick by end mark and by double click
// (end marks: index 399 at column 58.46, 799 at 117.07)

const Row pickRows[] = {
    {"MarkPickedInRowsOneToFive", nullptr,
     [](G& t) {
         // The marks can be hit in rows 1 to 5 only, so the rows just above and below, 0 and 6,
         // must miss.
         for (double y : {0.0, 6.0}) {
             t.Press(58, y);
             EXPECT_FALSE(t.Rec().SegmentPicked) << "row " << y;
             t.Release(58, y);
         }
         // Column 62 is 3.5 pixels from the mark at 58.46 and still hits it. The next row shows
         // that 63 misses.
         t.Press(62, 3);
     },
     [](G& t) {
         EXPECT_TRUE(t.Rec().SegmentPicked);
         EXPECT_TRUE(t.Rec().HasSelection);
         EXPECT_EQ(t.Rec().PickedSegment, 0);
         EXPECT_EQ(t.Rec().SelStart, 0);
         EXPECT_EQ(t.Rec().SelEnd, 399);
         EXPECT_EQ(t.Rec().SelLength, 400);
         EXPECT_EQ(t.Rec().SelPixel1, 0);
         EXPECT_EQ(t.Rec().SelPixel2, 58);
         EXPECT_EQ(t.ui->State("CutAresBtn"), 1);
         // The drag leaves the pick alone; the release keeps its band.
         t.Move(300, 3);
         // A picked segment is not a drag selection: the move would otherwise stretch it to column
         // 300, and the release would clear it as a click.
         t.Release(300, 3);
         EXPECT_EQ(t.Rec().SelEnd, 399);
         EXPECT_TRUE(BandShown(t, 0, 58));
     }},
    {"MarkMissedFivePixelsAway", nullptr,
     [](G& t) { t.Press(63, 3); },
     [](G& t) { EXPECT_FALSE(t.Rec().HasSelection); }},
    {"MarksCloseTogetherPickTheFirstInTheTable",
     [](G& t) {
         // The first two marks stand at 58.5 and 61.5, so column 60 is in reach of both.
         t.SetTable({{SegmentFree, 0, 399, 0}, {SegmentFree, 400, 420, 0}, {SegmentFree, 421, 4095, 0}});
     },
     [](G& t) { t.Press(60, 3); },
     [](G& t) { EXPECT_EQ(t.Rec().PickedSegment, 0); }},
    {"MarkOfASegmentStartingLeftOfTheViewBandsFromColumnZero",
     [](G& t) { t.View(500, 4095); },
     [](G& t) { t.Press(50, 3); },  // index 799 at column 49.9
     [](G& t) {
         // The segment starts at index 400, left of the view, so its band is cut off at column 0.
         // The double click on the same segment keeps the negative column.
         EXPECT_EQ(t.Rec().PickedSegment, 1);
         EXPECT_EQ(t.Rec().SelPixel1, 0);
         EXPECT_EQ(t.Rec().SelPixel2, 50);
     }},
    {"EmptyTablePicksNothing",
     [](G& t) { t.SetTable({}); },
     [](G& t) {
         // With no entries there is no mark to hit and no segment under the pointer, so both ways
         // of picking have to end quietly.
         t.Press(58, 3);
         t.Release(58, 3);
         t.DoubleClick(58, 200);
     },
     [](G& t) {
         EXPECT_FALSE(t.Rec().HasSelection);
         EXPECT_TRUE(t.dialogs.empty());
     }},
    {"DoubleClickOnAStandardSegmentOpensTheStandardWaveDialog", nullptr,
     [](G& t) { t.DoubleClick(80, 200); },
     [](G& t) {
         // Column 80 is index 546, inside the pulse segment 400..799. Besides picking the segment,
         // the double click hands its wave type to the dialog and switches on segment editing.
         EXPECT_EQ(t.dialogs, std::vector<std::string>{"standard"});
         EXPECT_TRUE(EditSegmentMode);
         EXPECT_EQ(StandardWaveType, WavePulse);
         EXPECT_EQ(t.Rec().PickedSegment, 1);
         EXPECT_EQ(t.Rec().SelStart, 400);
         EXPECT_EQ(t.Rec().SelEnd, 799);
         EXPECT_EQ(t.Rec().SelLength, 400);
         EXPECT_TRUE(t.Rec().SegmentPicked);
         EXPECT_TRUE(BandShown(t, 59, 117));
     }},
    {"DoubleClickOnAFreeSegmentOpensTheResizeDialog", nullptr,
     [](G& t) { t.DoubleClick(30, 200); },
     [](G& t) {
         // Column 30 is about index 205, in the first segment, which is free. It gets the resize
         // dialog, and segment editing stays off.
         EXPECT_EQ(t.dialogs, std::vector<std::string>{"resize"});
         EXPECT_FALSE(EditSegmentMode);
         EXPECT_EQ(t.Rec().PickedSegment, 0);
     }},
    {"DoubleClickOnASegmentsLastIndexPicksTheNext",
     [](G& t) { t.View(0, 600); },  // one index per column
     [](G& t) { t.DoubleClick(399, 200); },
     [](G& t) { EXPECT_EQ(t.Rec().PickedSegment, 1); }},
    {"DoubleClickOnTheLastIndexPicksNothing",
     [](G& t) {
         // One index per column makes column 500 exactly the table's last index. The double click
         // does not count a segment's last index as part of it, so in the row above 399 goes to
         // the next segment, while here there is no next one.
         t.View(0, 600);
         t.SetTable({{SegmentFree, 0, 399, 0}, {SegmentStandard, 400, 500, 0}});
     },
     [](G& t) { t.DoubleClick(500, 200); },
     [](G& t) {
         EXPECT_FALSE(t.Rec().HasSelection);
         EXPECT_TRUE(t.dialogs.empty());
     }},
    {"DoubleClickLeftOfTheViewBandsFromANegativeColumn",
     [](G& t) { t.View(500, 4095); },
     [](G& t) { t.DoubleClick(30, 200); },
     [](G& t) {
         EXPECT_EQ(t.Rec().PickedSegment, 1);
         // Index 400 lies 100 before the view's start: -100 / 3595 * 600 = -16.7, rounded to -17.
         EXPECT_EQ(t.Rec().SelPixel1, -17);
         EXPECT_EQ(t.Rec().SelPixel2, 50);
     }},
    {"DoubleClickAfterAMarkPickOpensNoDialog", nullptr,
     [](G& t) { t.DoubleClick(58, 3); },
     [](G& t) {
         // The first press already picked the segment by its mark, and the double-click event that
         // follows must not open a dialog on top of it.
         EXPECT_TRUE(t.dialogs.empty());
         EXPECT_EQ(t.Rec().PickedSegment, 0);
     }},
    {"DoubleClickOverASelectionPicksAfterThePressRemovedIt", Selected,
     [](G& t) { t.DoubleClick(80, 200); },
     [](G& t) {
         // The first press removes the old selection, so the double-click event finds none in its
         // way. Exactly one dialog is opened.
         EXPECT_EQ(t.dialogs.size(), 1u);
         EXPECT_EQ(t.Rec().PickedSegment, 1);
         EXPECT_TRUE(BandShown(t, 59, 117));
     }},
    {"DoubleClickRefusedInZoomCursorAndDrawingModes", nullptr,
     [](G& t) {
         for (bool AnalogWaveRecord::*mode :
              {&AnalogWaveRecord::ZoomXMode, &AnalogWaveRecord::ZoomYMode,
               &AnalogWaveRecord::ZoomRegionMode, &AnalogWaveRecord::ZoomCenterMode,
               &AnalogWaveRecord::CursorTrack, &AnalogWaveRecord::HandDraw,
               &AnalogWaveRecord::LineDraw}) {
             t.Modes(false);
             t.Rec().*mode = true;
             // Set by hand because no press comes before the event. It matches the event's column,
             // which leaves the mode as the reason for the refusal.
             LastClickX = 80;
             t.DoubleClickEvent(80, 200);
             EXPECT_FALSE(t.Rec().HasSelection);
         }
     },
     [](G& t) { EXPECT_TRUE(t.dialogs.empty()); }},
    {"PointEditDoesNotStopTheDoubleClick", [](G& t) { t.Rec().PointEdit = true; },
     [](G& t) { t.DoubleClick(80, 200); },
     [](G& t) { EXPECT_EQ(t.dialogs.size(), 1u); }},
};

INSTANTIATE_TEST_SUITE_P(Pick, Gesture, ::testing::ValuesIn(pickRows), RowName);

// ---------------------------------------------------------------------------
// Limit lines (X lines at columns 120 and 480, Y lines at rows 50 and 350)

void Lines(G& t) {
    // Both pairs are shown and movable. The positions come from the fixture's set-up.
    t.Rec().XLimitOn = true;
    t.Rec().YLimitOn = true;
    t.Rec().LimitOn = true;
}

const Row limitRows[] = {
    {"GrabbedTwoPixelsAwayButNotTwoAndAHalf", Lines,
     [](G& t) {
         // The distance is compared before rounding to whole pixels: 2.5 from the line at 120
         // misses, 2 hits.
         t.Press(122.5, 200);
         EXPECT_FALSE(t.Rec().DragX1);
         t.Release(122.5, 200);
         t.Press(122, 200);
     },
     [](G& t) {
         EXPECT_TRUE(t.Rec().DragX1);
         EXPECT_FALSE(t.Rec().DragX2 || t.Rec().DragY1 || t.Rec().DragY2);
     }},
    {"NearBothXLinesGrabsTheFirst",
     [](G& t) {
         Lines(t);
         // The press is exactly on the second line and one column from the first. The first within
         // reach is taken, not the nearest.
         t.Rec().LimitX2 = 121;
     },
     [](G& t) { t.Press(121, 200); },
     [](G& t) {
         EXPECT_TRUE(t.Rec().DragX1);
         EXPECT_FALSE(t.Rec().DragX2);
     }},
    {"NearAnXAndAYLineGrabsTheXLine", Lines,
     [](G& t) { t.Press(120, 50); },
     [](G& t) {
         // The lines cross at this point, and the X lines are tried before the Y lines.
         EXPECT_TRUE(t.Rec().DragX1);
         EXPECT_FALSE(t.Rec().DragY1);
     }},
    {"HiddenXLinesLetTheYLineBeGrabbed",
     [](G& t) {
         Lines(t);
         t.Rec().XLimitOn = false;
     },
     [](G& t) { t.Press(120, 349); },
     [](G& t) {
         // The press is on the hidden line's column and one row from the Y line at 350. A hidden
         // line must not catch it.
         EXPECT_FALSE(t.Rec().DragX1);
         EXPECT_TRUE(t.Rec().DragY2);
     }},
    {"DragKeepsTheLineInsideThePlot", Lines,
     [](G& t) {
         t.Press(120, 200);
         // The line is held at the last pixel, 599, while the mouse position may reach 600. At the
         // other side both stop at 0.
         t.Move(750, 200);
         EXPECT_FLOAT_EQ(t.Rec().LimitX1, W - 1.0f);
         EXPECT_EQ(t.Rec().MouseX, W);
         t.Move(-20, 200);
         EXPECT_FLOAT_EQ(t.Rec().LimitX1, 0.0f);
         // The line keeps the pointer's fraction, 250.25. It is rounded only for drawing, to
         // column 250.
         t.Move(250.25, 200);
         t.Release(250.25, 200);
         t.Press(200, 350);
         t.Move(200, 900);
         EXPECT_FLOAT_EQ(t.Rec().LimitY2, H - 1.0f);
         t.Move(200, -30);
         t.Release(200, -30);
     },
     [](G& t) {
         EXPECT_FLOAT_EQ(t.Rec().LimitX1, 250.25f);
         EXPECT_FLOAT_EQ(t.Rec().LimitY2, 0.0f);
         EXPECT_FALSE(t.Rec().DragY2);
         EXPECT_FALSE(t.Rec().HasSelection);  // the selection does not follow a line
         EXPECT_GE(t.InfoPanels(), 4);
         // The partial redraw shows the line at its new place.
         EXPECT_EQ(t.Pic().pixel(250, 200), LimitLineColour);
     }},
    {"DraggedPastItsPartnerItStaysThere", Lines,
     [](G& t) { t.Drag(120, 200, 500, 200); },
     [](G& t) {
         // The lines of a pair are not kept in order, so code that reads them has to allow for the
         // first lying right of the second.
         EXPECT_FLOAT_EQ(t.Rec().LimitX1, 500.0f);
         EXPECT_FLOAT_EQ(t.Rec().LimitX2, 480.0f);
     }},
    {"FixedLinesAreNeitherGrabbedNorHovered",
     [](G& t) {
         Lines(t);
         t.Rec().LimitFixed = true;
     },
     [](G& t) {
         // Hover and press both have to skip fixed lines, or the pointer would promise a move that
         // the press does not make.
         t.Hover(120, 200);
         EXPECT_EQ(t.PlotCursor(), Qt::ArrowCursor);
         t.Press(120, 200);
     },
     [](G& t) { EXPECT_FALSE(t.Rec().DragX1); }},
    {"RightDragMovesNoLine", Lines,
     [](G& t) {
         // Only the left button grabs, and a move with the right button held is not taken for a
         // drag.
         t.Press(120, 200, Qt::RightButton);
         t.Move(300, 200, Qt::RightButton);
         t.Release(300, 200, Qt::RightButton);
     },
     [](G& t) {
         EXPECT_FALSE(t.Rec().DragX1);
         EXPECT_FLOAT_EQ(t.Rec().LimitX1, 120.0f);
     }},
    {"HoverPointersOverTheLines", Lines,
     [](G& t) {
         // Hovering reaches as far as grabbing: 118 and 352 are each two pixels off their lines.
         // The last hover, away from all lines, has to bring the arrow back.
         t.Hover(118, 200);
         EXPECT_EQ(t.PlotCursor(), Qt::SizeHorCursor);
         t.Hover(300, 352);
         EXPECT_EQ(t.PlotCursor(), Qt::SizeVerCursor);
         t.Hover(120, 50);  // both: the X line wins
         EXPECT_EQ(t.PlotCursor(), Qt::SizeHorCursor);
         t.Hover(300, 200);
     },
     [](G& t) { EXPECT_EQ(t.PlotCursor(), Qt::ArrowCursor); }},
    {"DrawingKeepsItsPointerOverALine",
     [](G& t) {
         Lines(t);
         t.Modes(false);
         t.Rec().HandDraw = true;
     },
     [](G& t) {
         // The pointer is set by hand here, and neither hover, press nor release over the line may
         // replace it while a drawing mode is on.
         t.frm->WavePic->setCursor(Qt::CrossCursor);
         t.Hover(120, 200);
         t.Press(120, 200);
         t.Release(120, 200);
     },
     [](G& t) {
         EXPECT_EQ(t.PlotCursor(), Qt::CrossCursor);
         EXPECT_FALSE(t.Rec().DragX1);
     }},
    {"ReleaseGivesTheDefaultPointer", Lines,
     [](G& t) {
         // The hover shows the sizing pointer, and the release resets it although the mouse is
         // still over the line.
         t.Hover(120, 200);
         t.Press(120, 200);
         t.Release(120, 200);
     },
     [](G& t) { EXPECT_EQ(t.PlotCursor(), Qt::ArrowCursor); }},
};
INSTANTIATE_TEST_SUITE_P(Limit, Gesture, ::testing::ValuesIn(limitRows), RowName);

// ---------------------------------------------------------------------------
// Scroll thumbs. View 1024..2048 and +0.5..-0.5, both axes zoomed: the
// horizontal thumb's centre line at frame column 36 + 1024 / 4096 * 600 = 186,
// the vertical thumb's at frame row 32 + 0.25 * 400 = 132.

void Zoomed(G& t) {
    // Called in the set-up, before Show(), so the redraw works out and stores the thumb positions
    // that the presses aim at.
    t.View(1024, 2048, 0.5, -0.5);
    t.Rec().XZoomed = true;
    t.Rec().YZoomed = true;
}

constexpr platform::Rgb OpenHand = 0xFF00FF, ClosedHand = 0x00FFFF;

const Row thumbRows[] = {
    {"HorizontalThumbToItsLeftStop", Zoomed,
     [](G& t) {
         EXPECT_FLOAT_EQ(t.Rec().HThumbX, 186.0f);
         t.FramePress(186, 10);
         EXPECT_TRUE(t.Rec().HThumbDrag);
         // The press remembers the width of the view, 2048 - 1024, so that the drag can move the
         // view without changing its span.
         EXPECT_FLOAT_EQ(t.Rec().HThumbSpan, 1024.0f);
         t.FrameMove(-40, 10);
         EXPECT_EQ(t.Rec().ViewStart, 0);
         EXPECT_EQ(t.Rec().ViewEnd, 1024);
         t.FrameRelease(-40, 10);
     },
     [](G& t) {
         EXPECT_FALSE(t.Rec().HThumbDrag);
         EXPECT_FLOAT_EQ(t.Rec().HThumbX, 36.0f);
         EXPECT_DOUBLE_EQ(t.Rec().ViewTop, 0.5);  // the other axis stays
     }},
    {"HorizontalThumbsRightStopNarrowsTheSpanByOnePoint", Zoomed,
     [](G& t) {
         t.FramePress(186, 10);
         t.FrameMove(2000, 10);
         t.FrameRelease(2000, 10);
     },
     [](G& t) {
         // The thumb stops at start 4096 - 1024 = 3072. The end would be 4096, one past the last
         // point, and is cut to 4095.
         EXPECT_EQ(t.Rec().ViewStart, 3072);
         EXPECT_EQ(t.Rec().ViewEnd, 4095);
         // The next drag starts from the narrower span.
         t.FramePress(t.Rec().HThumbX, 10);
         EXPECT_FLOAT_EQ(t.Rec().HThumbSpan, 1023.0f);
     }},
    {"VerticalThumbToBothStops", Zoomed,
     [](G& t) {
         t.FramePress(10, 132);
         EXPECT_TRUE(t.Rec().VThumbDrag);
         // Above the plot the thumb stops at the top, where the view is 1.0 to 0.0. The level span
         // of 1 is kept, so the lower stop gives 0.0 to -1.0.
         t.FrameMove(10, -50);
         EXPECT_DOUBLE_EQ(t.Rec().ViewTop, 1.0);
         EXPECT_DOUBLE_EQ(t.Rec().ViewBottom, 0.0);
         t.FrameMove(10, 900);
     },
     [](G& t) {
         EXPECT_NEAR(t.Rec().ViewTop, 0.0, 1e-6);
         EXPECT_DOUBLE_EQ(t.Rec().ViewBottom, -1.0);
         EXPECT_EQ(t.Rec().ViewStart, 1024);
     }},
    {"ThumbJumpsToThePointerAtTheRelease", Zoomed,
     [](G& t) {
         // The grab point is 4 rows below the thumb's centre and no offset is remembered. The
         // release puts the centre at row 136: (136 - 32) / 400 = 0.26, so the top is 1 - 2 * 0.26
         // = 0.48.
         t.FramePress(10, 136);
         t.FrameRelease(10, 136);
     },
     [](G& t) {
         EXPECT_NEAR(t.Rec().ViewTop, 0.48, 1e-6);
         EXPECT_NEAR(t.Rec().ViewBottom, -0.52, 1e-6);
     }},
    {"TipAndOtherButtonsGrabNothing", Zoomed,
     [](G& t) {
         // Row 22 still belongs to the drawn arrow, whose tip is at row 24, but the hit box ends
         // higher.
         t.FramePress(186, 4 + 18);  // the tip, below the hit box
         EXPECT_FALSE(t.Rec().HThumbDrag);
         t.FramePress(186, 10, Qt::RightButton);
         t.FramePress(186, 10, Qt::MiddleButton);
         t.FrameMove(100, 10);
     },
     [](G& t) {
         EXPECT_FALSE(t.Rec().HThumbDrag);
         EXPECT_EQ(t.Rec().ViewStart, 1024);
     }},
    {"AnyReleaseEndsTheDrag", Zoomed,
     [](G& t) {
         t.FramePress(186, 10);
         // Releasing at the thumb's own centre leaves the view where it was. The later move
         // without a button must find no drag to continue.
         t.FrameRelease(186, 10, Qt::RightButton);
         t.FrameMove(100, 10, Qt::NoButton);
     },
     [](G& t) {
         EXPECT_FALSE(t.Rec().HThumbDrag);
         EXPECT_EQ(t.Rec().ViewStart, 1024);
     }},
    {"ThumbOfAnAxisNotZoomedIsInert",
     [](G& t) {
         Zoomed(t);
         t.Rec().XZoomed = false;
     },
     [](G& t) {
         // The flag alone decides, even with the view still narrowed: no hand is shown over the
         // thumb and no drag starts.
         t.FrameMove(186, 10, Qt::NoButton);
         EXPECT_EQ(t.FrameHand(), 0u);
         t.FramePress(186, 10);
         t.FrameMove(100, 10);
     },
     [](G& t) {
         EXPECT_FALSE(t.Rec().HThumbDrag);
         EXPECT_EQ(t.Rec().ViewStart, 1024);
     }},
    {"HandPointers", Zoomed,
     [](G& t) {
         // An open hand means the thumb can be taken, a closed one that it is held. While held,
         // the hand stays closed wherever the pointer goes, and the release opens it even off the
         // thumb. Only the next hover elsewhere gives the standard shape back.
         t.FrameMove(186, 10, Qt::NoButton);
         EXPECT_EQ(t.FrameHand(), OpenHand);
         EXPECT_EQ(t.frm->WaveBackPic->cursor().hotSpot(), QPoint(2, 3));
         t.FramePress(186, 10);
         EXPECT_EQ(t.FrameHand(), ClosedHand);
         t.FrameMove(300, 300);  // off the thumb, held
         EXPECT_EQ(t.FrameHand(), ClosedHand);
         t.FrameRelease(300, 300);
         EXPECT_EQ(t.FrameHand(), OpenHand);
         t.FrameMove(600, 300, Qt::NoButton);
     },
     [](G& t) { EXPECT_EQ(t.FrameHand(), 0u); }},
};
INSTANTIATE_TEST_SUITE_P(Thumb, Gesture, ::testing::ValuesIn(thumbRows), RowName);

// ---------------------------------------------------------------------------
// Context menus

const Row menuRows[] = {
    {"IdleMenuAtThePressPoint", nullptr,
     [](G& t) { t.Press(100, 200, Qt::RightButton); },
     [](G& t) {
         // The menu opens at the press point in screen coordinates. PopupMenuPosition records
         // which menu was chosen.
         ASSERT_EQ(t.popups.size(), 1u);
         EXPECT_EQ(t.popups[0].menu, t.menus->menu("MnuIdle"));
         EXPECT_EQ(t.popups[0].at, t.frm->WavePic->mapToGlobal(QPoint(100, 200)));
         EXPECT_EQ(PopupMenuPosition, shell::PosIdle);
         EXPECT_EQ(t.ui->State("MnuIdle_SelAll"), 1);
     }},
    {"SelectMenuWithASelection", Selected,
     [](G& t) { t.Press(100, 200, Qt::RightButton); },
     [](G& t) {
         ASSERT_EQ(t.popups.size(), 1u);
         EXPECT_EQ(t.popups[0].menu, t.menus->menu("MnuSelect"));
         EXPECT_EQ(PopupMenuPosition, shell::PosSelect);
         // Cut is available in this menu because there is a selection.
         EXPECT_EQ(t.ui->State("MnuSelect_Cut"), 1);
         EXPECT_TRUE(t.Rec().HasSelection);  // a right press keeps the selection
     }},
    {"SelectMenuAlsoWhileAPolylineIsOpen",
     [](G& t) {
         Selected(t);
         // An open polyline suppresses the menu only when nothing is selected, as the next row
         // shows, so the selection is looked at first.
         t.Rec().LineInProgress = true;
     },
     [](G& t) { t.Press(100, 200, Qt::RightButton); },
     [](G& t) {
         ASSERT_EQ(t.popups.size(), 1u);
         EXPECT_EQ(t.popups[0].menu, t.menus->menu("MnuSelect"));
     }},
    {"NoMenuWhileAPolylineIsOpenWithoutSelection",
     [](G& t) { t.Rec().LineInProgress = true; },
     [](G& t) { t.Press(100, 200, Qt::RightButton); },
     [](G& t) { EXPECT_TRUE(t.popups.empty()); }},
};
INSTANTIATE_TEST_SUITE_P(Menu, Gesture, ::testing::ValuesIn(menuRows), RowName);

// A press makes its window the active child before anything else.
TEST_F(PlotMouseTest, PressActivatesItsWindow) {
    // The second window is made active first, and the ASSERT makes sure of it. Otherwise the
    // window could have been active all along and the test would prove nothing.
    Modes(true);
    Show();
    auto* other = new QWidget;
    QMdiSubWindow* sub = area->addSubWindow(other);
    sub->show();
    area->setActiveSubWindow(sub);
    ASSERT_NE(area->activeSubWindow(), frm);
    Press(100, 200);
    EXPECT_EQ(area->activeSubWindow(), frm);
}

// A window that was only looked at holds no overlay; the first gesture that
// keeps the picture under its rubber band makes it, at the plot's size, and
// the band's moves are drawn over that picture.
TEST_F(PlotMouseTest, TheOverlayIsMadeByTheFirstGestureThatKeepsThePicture) {
    Modes(false);
    Rec().ZoomXMode = true;
    Show();
    EXPECT_FALSE(Rec().OverlayBuffer);
    Press(100, 200);
    ASSERT_TRUE(Rec().OverlayBuffer);
    EXPECT_EQ(Rec().OverlayBuffer->width(), Pic().width());
    EXPECT_EQ(Rec().OverlayBuffer->height(), Pic().height());
    EXPECT_TRUE(SamePixels(*Rec().OverlayBuffer, Pic()));  // the picture with the anchor's cross
    // The overlay is the kept picture that each move starts from. Its count of red pixels must
    // stay at this value, because a band drawn into the overlay itself would remain there for the
    // following moves.
    const int atPress = Reds();
    Move(300, 200);
    EXPECT_GT(Reds(), atPress);  // the band over the kept picture
    EXPECT_EQ(CountColour(*Rec().OverlayBuffer, Red), atPress);
    Release(300, 200);
}

// The handlers of a window without a usable view change nothing.
TEST_F(PlotMouseTest, ViewWithoutSpanLeavesTheRecordAlone) {
    Modes(true);
    Show();
    // Set after Show(), so only the mouse handlers meet the empty view. With start equal to end
    // there is no span to convert columns and indices with.
    View(5, 5);
    Rec().ZoomXMode = false;
    // A copy by value, so it still holds the old fields after the gestures have run on the record
    // itself.
    const AnalogWaveRecord before = Rec();
    Drag(100, 200, 300, 200);
    DoubleClick(100, 200);
    EXPECT_FALSE(Rec().HasSelection);
    EXPECT_EQ(Rec().SelPixel1, before.SelPixel1);
    EXPECT_EQ(Rec().SelPixel2, before.SelPixel2);
    EXPECT_TRUE(dialogs.empty());
    Modes(false);
    // The cursor press is checked by itself, since it uses the same conversion from column to
    // index but writes a different field.
    Rec().CursorTrack = true;
    Press(100, 200);
    EXPECT_EQ(Rec().CursorIndex, before.CursorIndex);
}

}  // namespace
