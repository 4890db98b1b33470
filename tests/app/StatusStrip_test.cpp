// The status strip of the wired program follows the active child window:
// on every activation, open and close, and after the mode commands, it
// shows the panel of that window's own mode and selection, with that
// window's typed values in the boxes; with no window open, the idle panel.
#include "analog_view/WaveFrm.h"
#include "core/AnalogWave.h"
#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "digital/DigitRecords.h"
#include "digital/DigitValues.h"
#include "digital_view/DigitWaveFrm.h"
#include "mdi/ChildWindowProc.h"
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "platform/Resources.h"
#include "tests/app/WiredProgram.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>

#include <cmath>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

namespace {

const std::vector<std::string> AllPanels = {"picEditDot", "picIdle",       "picLineDraw",
                                            "picSelect",  "PicZoom",       "picZoomCenter",
                                            "picZoomH",   "picZoomV",      "picDigitFind_Edit",
                                            "picDigitDispTimeBar"};

class StatusStripTest : public WiredProgramTest {
protected:
    void SetUp() override {
        WiredProgramTest::SetUp();
        StartShownProgram();
    }
    void TearDown() override {
        StopProgram();
        WiredProgramTest::TearDown();
    }

    // A new analog window holding a wave of n points.
    mdi::ChildWindow* OpenAnalog(int n = 1000) {
        NewAnalogWave();
        Settle();
        const int slot = CurrentAnalogWave;
        AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
        w.MaxDots = w.DataDots = n;
        w.LastIndex = n - 1;
        w.Points.assign(static_cast<std::size_t>(n) + 1, WavePoint{});
        for (int i = 0; i < n; ++i) w.Points[static_cast<std::size_t>(i)] = WavePoint{double(i), std::sin(i * 0.01)};
        w.BackupPoints.assign(static_cast<std::size_t>(n) + 1, WavePoint{});
        w.Segments = {SegmentRecord{SegmentFree, 0, 0, n - 1, 0, n}, SegmentRecord{}};
        w.SegmentCount = 1;
        w.Vpp = 2.0;
        w.Period = 1e-3;
        w.ViewStart = 0, w.ViewEnd = n - 1, w.ViewTop = 1.0, w.ViewBottom = -1.0;
        hooks::RedrawAnalogWave(slot, true);
        Settle();
        return mdi::ActiveChildWindow();
    }
    mdi::ChildWindow* OpenDigital() {
        digital_view::NewDigitWave();
        Settle();
        return mdi::ActiveChildWindow();
    }

    void Activate(mdi::ChildWindow* w) {
        form->MdiArea()->setActiveSubWindow(w);
        Settle();
    }
    void Click(const std::string& button) {
        platform::AresButton* b = form->Button(button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
        Settle();
    }
    void Pick(const std::string& item) {
        form->MenuForm()->trigger(item);
        Settle();
    }
    QLineEdit* Edit(const char* name) { return qobject_cast<QLineEdit*>(form->FindControl(name)); }
    // Typed as a user types it, then the focus leaves the box.
    void TypeInto(const char* box, const QString& text) {
        QLineEdit* e = Edit(box);
        ASSERT_NE(e, nullptr) << box;
        e->setFocus();
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &press);
        }
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(e, &out);
    }
    std::string Text(const char* control) {
        if (QLineEdit* e = Edit(control)) return e->text().toStdString();
        QLabel* l = form->Label(control);
        return l ? l->text().toStdString() : std::string("<no " + std::string(control) + ">");
    }

    // Exactly `panel` of the strip is on screen (the digital time bar lies
    // over the selection panel, so that one may stay under it).
    void ExpectOnlyPanel(const std::string& panel, const std::string& when) {
        SCOPED_TRACE(when);
        for (const std::string& p : AllPanels) {
            auto* w = qobject_cast<QWidget*>(form->FindControl(p));
            ASSERT_NE(w, nullptr) << p;
            if (p == panel) {
                EXPECT_TRUE(w->isVisible()) << p << " should show";
            } else if (!(panel == "picDigitDispTimeBar" && p == "picSelect")) {
                EXPECT_FALSE(w->isVisible()) << p << " should be hidden";
            }
        }
    }
};

TEST_F(StatusStripTest, AnalogWindowsEachShowTheirOwnPanelAndValues) {
    mdi::ChildWindow* first = OpenAnalog();
    ASSERT_NE(first, nullptr);
    Click("EditPointAresBtn");
    TypeInto("txtValueX", "100");
    TypeInto("txtValueY", "0.5");
    ExpectOnlyPanel("picEditDot", "point edit in the first window");
    EXPECT_EQ(Text("txtValueY"), "0.5000");

    // A new window: its own idle panel.
    mdi::ChildWindow* second = OpenAnalog();
    ASSERT_NE(second, first);
    ExpectOnlyPanel("picIdle", "a new window");
    EXPECT_EQ(Text("lblIdleMessage"), "Idle work mode");

    Activate(first);
    ExpectOnlyPanel("picEditDot", "back in the first window");
    EXPECT_EQ(Text("txtValueX"), "100");
    EXPECT_EQ(Text("txtValueY"), "0.5000");

    Activate(second);
    ExpectOnlyPanel("picIdle", "the second window, never in point edit");

    // The second window's own point edit starts empty; the first keeps its
    // values and gets them back in the boxes.
    Click("EditPointAresBtn");
    ExpectOnlyPanel("picEditDot", "point edit in the second window");
    EXPECT_EQ(Text("txtValueX"), "");
    EXPECT_EQ(Text("txtValueY"), "");
    TypeInto("txtValueX", "7");
    TypeInto("txtValueY", "250");  // volts clamped to the amplitude
    Activate(first);
    EXPECT_EQ(Text("txtValueX"), "100");
    EXPECT_EQ(Text("txtValueY"), "0.5000");
    EXPECT_EQ(AnalogWaves[static_cast<std::size_t>(first->Tag())].EditX, 100);
    EXPECT_EQ(AnalogWaves[static_cast<std::size_t>(first->Tag())].EditY, 0.5);
    Activate(second);
    EXPECT_EQ(Text("txtValueX"), "7");
    EXPECT_EQ(Text("txtValueY"), "1.0000");
    Click("EditPointAresBtn");
    ExpectOnlyPanel("picIdle", "point edit off");

    // Select All: the selection panel with the whole wave.
    Pick("MnuEdit_SelAll");
    ExpectOnlyPanel("picSelect", "after Select All");
    EXPECT_EQ(Text("lblStart"), "0");
    EXPECT_EQ(Text("lblEnd"), "999");
    EXPECT_EQ(Text("lblSelectDot"), "1000");
    Activate(first);
    ExpectOnlyPanel("picEditDot", "the first window has no selection");
    Activate(second);
    ExpectOnlyPanel("picSelect", "the second window keeps its selection");

    // A region zoom typed in its entry panel, then Zoom Disable: the entry
    // panel goes with the zoom.
    Click("ZoomRegionAresBtn");
    ExpectOnlyPanel("PicZoom", "region zoom");
    TypeInto("ZoomX1", "100");
    TypeInto("ZoomY1", "0.5");
    TypeInto("ZoomX2", "500");
    TypeInto("ZoomY2", "-0.5");
    Click("ZoomAresBtn(2)");
    ASSERT_EQ(AnalogWaves[static_cast<std::size_t>(second->Tag())].ViewStart, 100);
    ExpectOnlyPanel("PicZoom", "zoomed, still in region zoom");
    Click("ZoomNotAresBtn");
    ASSERT_EQ(AnalogWaves[static_cast<std::size_t>(second->Tag())].ViewStart, 0);
    ExpectOnlyPanel("picIdle", "after Zoom Disable");
    // The other zoom entries and cursor track end the same way.
    for (const char* zoom : {"ZoomXAresBtn", "ZoomYAresBtn", "ZoomOutCenterAresBtn"}) {
        Click(zoom);
        Click("CursorTrackAresBtn");
        ExpectOnlyPanel("picIdle", std::string("cursor track after ") + zoom);
        EXPECT_EQ(Text("lblIdleMessage"), "Cursor track mode");
        Click("CursorTrackAresBtn");
        EXPECT_EQ(Text("lblIdleMessage"), "Idle work mode");
    }

    // Closing: the next window's own panel, then the idle panel.
    second->close();
    Settle();
    ExpectOnlyPanel("picEditDot", "the second window closed");
    first->close();
    Settle();
    ASSERT_EQ(AnalogWindowCount, 0);
    ExpectOnlyPanel("picIdle", "the last window closed");
    EXPECT_EQ(Text("lblIdleMessage"), "Please create a new analog waveform file");
    EXPECT_EQ(Text("lblX"), "");
    EXPECT_EQ(Text("lblY"), "");
}

TEST_F(StatusStripTest, TheLastWindowClosedFromTheSelectionLeavesTheIdlePanel) {
    mdi::ChildWindow* w = OpenAnalog();
    ASSERT_NE(w, nullptr);
    Pick("MnuEdit_SelAll");
    ExpectOnlyPanel("picSelect", "Select All");
    w->close();
    Settle();
    ExpectOnlyPanel("picIdle", "closed");
    EXPECT_EQ(Text("lblIdleMessage"), "Please create a new analog waveform file");
}

TEST_F(StatusStripTest, AnalogAndDigitalWindowsSwitchTheStripBothWays) {
    mdi::ChildWindow* analog = OpenAnalog();
    Click("EditPointAresBtn");
    ExpectOnlyPanel("picEditDot", "analog point edit");

    mdi::ChildWindow* digital = OpenDigital();
    ASSERT_NE(digital, nullptr);
    ASSERT_EQ(EditorMode, 1);
    ExpectOnlyPanel("picDigitDispTimeBar", "a new digital window");
    // A second digital window; the first goes into point edit.
    mdi::ChildWindow* digital2 = OpenDigital();
    ASSERT_NE(digital2, digital);
    Activate(digital);
    digital::DigitWaves[static_cast<std::size_t>(digital->Tag() - 10)].PointEditMode = true;
    hooks::RefreshDigitStatusBar(digital->Tag() - 10);
    ExpectOnlyPanel("picDigitFind_Edit", "digital point edit");
    EXPECT_EQ(Text("lblFind_Edit_Message"), "Edit appointed value manually");

    Activate(digital2);
    ExpectOnlyPanel("picDigitDispTimeBar", "the other digital window");
    Activate(analog);
    ASSERT_EQ(EditorMode, 0);
    ExpectOnlyPanel("picEditDot", "back to the analog window");
    Activate(digital);
    ExpectOnlyPanel("picDigitFind_Edit", "back to the digital window in point edit");

    // The digital windows closed with the digital tool set in use: the
    // analog window takes the strip back; then with no window at all, the
    // idle panel of the tool set.
    digital->close();
    Settle();
    ExpectOnlyPanel("picDigitDispTimeBar", "the other digital window after the close");
    analog->close();
    Settle();
    Activate(digital2);
    digital2->close();
    Settle();
    ASSERT_EQ(form->MdiArea()->currentSubWindow(), nullptr);
    ExpectOnlyPanel("picDigitDispTimeBar", "no window, digital tool set");
    EXPECT_EQ(Text("lblDigitIdleMessage"), "Create a new file");
}

// The point-edit button shows the mode of the active window: pressed in a
// window in point edit, released in any other, a new digital window (which
// has no rows yet) among them, whichever tool set showed it before.
TEST_F(StatusStripTest, ThePointEditFaceFollowsTheActiveWindow) {
    const QImage on = platform::LoadBitmapResource(125), off = platform::LoadBitmapResource(124);
    ASSERT_NE(on, off);
    auto face = [this] { return form->Button("EditPointAresBtn")->pictureNormal(); };
    mdi::ChildWindow* analog = OpenAnalog();
    Click("EditPointAresBtn");
    EXPECT_EQ(face(), on) << "analog point edit";

    mdi::ChildWindow* digital = OpenDigital();
    ASSERT_EQ(EditorMode, 1);
    EXPECT_EQ(face(), off) << "a new digital window after the analog one in point edit";
    // The digital Draw menu's Point Edit, run in this window.
    digital::ToggleDigitPointEditMode();
    EXPECT_EQ(face(), on) << "digital point edit";

    mdi::ChildWindow* digital2 = OpenDigital();
    EXPECT_EQ(face(), off) << "a new digital window after one in point edit";
    Activate(digital);
    EXPECT_EQ(face(), on) << "back to the digital window in point edit";
    Activate(analog);
    EXPECT_EQ(face(), on) << "the analog window in point edit";
    Activate(digital2);
    EXPECT_EQ(face(), off) << "from the analog window to the digital one without point edit";

    // The last digital window closed: no window to show a mode.
    Activate(digital);
    analog->close();
    digital2->close();
    Settle();
    Activate(digital);
    EXPECT_EQ(face(), on);
    digital->close();
    Settle();
    ASSERT_EQ(form->MdiArea()->currentSubWindow(), nullptr);
    EXPECT_EQ(face(), off) << "no window";
}

}  // namespace
