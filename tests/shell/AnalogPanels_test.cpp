// The real main window offscreen: every button and menu item of the mode,
// view, zoom, typed-panel and side-bar commands has its handler, and a user
// draws a typed line with the keyboard and takes it back with Undo.
#include "analog_ops/StandardWaveModel.h"
#include "core/EditModes.h"
#include "core/InfoPanel.h"
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "platform/SideBar.h"
#include "shell/AnalogCommandWiring.h"
#include "shell/TypedEntry.h"
#include "tests/shell/MainWindowFixture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <set>
#include <string>

using namespace quillon;
using namespace quillon::core;

namespace {
// Works on the real form: clicks and keys go to its widgets, and the results are read from the
// same widgets and from the wave in slot 0. The size and redraw hooks are replaced, so no plot has
// to be painted.
class AnalogPanelsTest : public MainWindowTest {
protected:
    // The form is handed to the wiring, so Load has to come first. The hooks are set last, which
    // keeps the loading from replacing them.
    void SetUp() override {
        MainWindowTest::SetUp();
        Load();
        shell::WireAnalogModeCommands(*form);
        Hooks().AnalogPlotSize = [](int, int& w, int& h) { w = 500, h = 300; };
        Hooks().RedrawAnalogWave = [this](int, bool) { ++redraws; };
    }
    // Fills slot 0 by hand and opens its window. Points start at level 0 with X equal to the
    // index, and dataDots must not exceed maxDots. Vpp is 2, so the amplitude is 1 V and a typed
    // level in volts equals the stored one.
    AnalogWaveRecord& OpenWave(int maxDots, int dataDots) {
        AnalogWaveRecord& w = AnalogWaves[0];
        AnalogSlotUsed[0] = true;
        AnalogWindowCount = 1;
        w.MaxDots = maxDots;
        w.Points.assign(maxDots, WavePoint{});
        w.BackupPoints.assign(maxDots, WavePoint{});
        for (int i = 0; i < maxDots; ++i) w.Points[i].X = i;
        w.DataDots = dataDots;
        w.LastIndex = dataDots - 1;
        w.Vpp = 2.0;
        w.Period = 1e-3;
        w.ViewStart = 0, w.ViewEnd = maxDots - 1, w.ViewTop = 1.0, w.ViewBottom = -1.0;
        // A single segment ends at the last defined point, in step with LastIndex.
        w.Segments = {SegmentRecord{SegmentFree, 0, 0, dataDots - 1, 0, dataDots}};
        w.SegmentCount = 1;
        ResetAnalogWaveRecord(0);
        AddChild(0);
        return w;
    }
    // Gives null both for an unknown name and for a control that is not a line edit.
    QLineEdit* Edit(const char* name) { return qobject_cast<QLineEdit*>(form->FindControl(name)); }
    // sendEvent delivers the key before it returns, so the result can be checked on the next line
    // without running the event loop.
    void Key(QWidget* target, int key, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    void TypeInto(const char* box, const QString& text) {
        QLineEdit* e = Edit(box);
        ASSERT_NE(e, nullptr) << box;
        e->setFocus();
        // Qt's key codes for digits, the minus and the point equal their character codes.
        // Lowercase letters have no such code, so they go out as key 0 with their text.
        for (QChar ch : text) Key(e, ch.unicode() >= 'a' ? 0 : ch.unicode(), QString(ch));
        // The focus-out event is sent by hand, so the clean-up done on leaving a box runs even if
        // the offscreen window has no real focus.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(e, &out);
    }
    void Click(const std::string& button) {
        platform::AresButton* b = form->Button(button);
        ASSERT_NE(b, nullptr) << button;
        // Emits the signal directly, which works on a disabled button too. A test that cares about
        // the enabled state has to check it separately.
        emit b->MouseClick(b->index());
    }
    bool Shown(const char* panel) {
        auto* w = qobject_cast<QWidget*>(form->FindControl(panel));
        // isVisible would also need every parent to be on screen. isHidden tells whether the panel
        // itself was hidden, which is what the commands change.
        return w && !w->isHidden();
    }
    int redraws = 0;
};
}  // namespace

// Checks in both directions: each table entry must name a control that exists, and each name
// listed here must be covered. Dropping a table row or renaming a control in the form is thus
// caught.
TEST_F(AnalogPanelsTest, EveryButtonAndItemOfTheCommandsHasAHandler) {
    // The entry points these commands own.
    const std::set<std::string> buttons = {
        "UndoAresBtn", "ResumeAresBtn", "CutAresBtn", "CopyAresBtn", "PasteAresBtn",
        "DeletAresBtn", "HandDrawAresBtn", "LineDrawAresBtn", "EditPointAresBtn", "MarkAresBtn",
        "MarkXAresBtn", "MarkYAresBtn", "MarkFixAresBtn", "GridAresBtn", "CursorTrackAresBtn",
        "ZoomXAresBtn", "ZoomYAresBtn", "ZoomRegionAresBtn", "ZoomOutCenterAresBtn",
        "ExpandsuitAresBtn", "ZoomUndoAresBtn", "ZoomNotAresBtn", "AresButton1", "OkAresBtn"};
    const std::set<std::string> items = {
        "MnuEdit_SelAll", "MnuIdle_SelAll", "MnuIdle_Handdraw", "MnuIdle_LineDraw",
        "MnuIdle_pointEdit", "MnuIdle_Insert", "MnuSelect_Insert", "MnuSelect_Resize",
        "MnuRework_Resize", "MnuDraw_HandDraw", "MnuDraw_LineDraw", "MnuDraw_PointEdit",
        "MnuDraw_InsertStandardWave", "MNuDraw_AreaLimit", "MnuDraw_XLimit", "MnuDraw_YLimit",
        "MnuDraw_FixupLimit", "MnuView_Grid", "MnuView_DotLink", "MnuView_SegmentMark",
        "MnuView_ShowTime", "MnuView_CurSorTrack", "MnuView_ZoomX", "MnuView_ZoomY",
        "MnuView_ZoomW", "MnuView_ZoomOutCenter", "MnuView_ZoomOutFit", "MnuView_ZoomUndo",
        "MnuView_ZoomDisable"};
    std::set<std::string> wiredButtons;
    for (const shell::CommandWire& c : shell::AnalogModeCommandTable()) {
        // A command reached from menus alone has no button name.
        if (c.button) {
            wiredButtons.insert(c.button);
            EXPECT_NE(form->Button(c.button), nullptr) << c.button << " is no button";
        }
        for (const char* item : c.items)
            EXPECT_TRUE(form->MenuForm()->hasHandler(item)) << item;
    }
    for (const std::string& b : buttons) EXPECT_TRUE(wiredButtons.count(b)) << b;
    for (const std::string& i : items) EXPECT_TRUE(form->MenuForm()->hasHandler(i)) << i;
    // Members of a button array are named with their index, such as VAresBtn(3), and each of the
    // count members must exist.
    for (const shell::ArrayWire& a : shell::AnalogModeArrayTable())
        for (int i = 0; i < a.count; ++i)
            EXPECT_NE(form->Button(Indexed(a.button, i)), nullptr) << a.button << i;
    EXPECT_TRUE(shell::Services().SideBarToolClick);
    // Every box of the panels is a line edit on the window.
    for (const shell::BoxSpec& entry : shell::TypedBoxSpecs) EXPECT_NE(Edit(entry.name), nullptr) << entry.name;
    for (const char* label : {"lblStart", "lblEnd", "lblSelectDot", "lblX", "lblY"})
        EXPECT_NE(form->Label(label), nullptr) << label;
}

TEST_F(AnalogPanelsTest, ATypedLineIsDrawnByEnterAndTakenBackByUndo) {
    AnalogWaveRecord& w = OpenWave(100, 100);
    ASSERT_EQ(form->ActiveChildTag(), 0);
    Click("LineDrawAresBtn");
    EXPECT_TRUE(w.LineDraw);
    EXPECT_TRUE(Shown("picLineDraw"));
    EXPECT_FALSE(Shown("picIdle"));

    TypeInto("txtLineX1", "1-0");  // the minus never reaches an index box
    EXPECT_EQ(Edit("txtLineX1")->text(), "10");
    TypeInto("txtLineY1", "-1");
    EXPECT_EQ(Edit("txtLineY1")->text(), "-1.0000") << "leaving formats the level";
    // 150 is beyond the last index of the 100-point wave, so the box is corrected to 99.
    TypeInto("txtLineX2", "150");
    EXPECT_EQ(Edit("txtLineX2")->text(), "99");
    QLineEdit* y2 = Edit("txtLineY2");
    // The last box is filled without TypeInto, which would send a focus-out. Return alone must
    // therefore format the level and draw the line.
    y2->setFocus();
    for (QChar ch : QString("0.5")) Key(y2, ch.unicode(), QString(ch));
    Key(y2, Qt::Key_Return, "\r");

    EXPECT_DOUBLE_EQ(w.Points[10].Y, -1.0);
    EXPECT_DOUBLE_EQ(w.Points[99].Y, 0.5);
    EXPECT_EQ(y2->text(), "0.5000");
    EXPECT_TRUE(w.UndoAvailable);
    EXPECT_TRUE(form->Button("UndoAresBtn")->isEnabled());

    Click("UndoAresBtn");
    // OpenWave filled the wave with level 0, so 0 at both ends means the line is gone.
    EXPECT_DOUBLE_EQ(w.Points[10].Y, 0.0);
    EXPECT_DOUBLE_EQ(w.Points[99].Y, 0.0);
}

TEST_F(AnalogPanelsTest, UnitButtonsPastesAndTheZoomPanelOnTheRealWindow) {
    AnalogWaveRecord& w = OpenWave(1000, 1000);
    Click("ZoomYAresBtn");
    EXPECT_TRUE(Shown("picZoomV"));
    // The button of the unit in force is the disabled one, so the pair shows its state through
    // which of the two can still be clicked.
    EXPECT_FALSE(form->Button("VAresBtn(3)")->isEnabled()) << "volts in force";
    Click("mVAresBtn(3)");
    EXPECT_TRUE(form->Button("VAresBtn(3)")->isEnabled());
    EXPECT_FALSE(form->Button("mVAresBtn(3)")->isEnabled());
    TypeInto("ZoomVY1", "500");
    EXPECT_EQ(Edit("ZoomVY1")->text(), "500.0");
    // The second level has its own unit, still volts. The zoom thus combines 500 mV and -0.5 V
    // into 0.5 and -0.5.
    TypeInto("ZoomVY2", "-0.5");
    Click("ZoomAresBtn(1)");
    EXPECT_DOUBLE_EQ(w.ViewTop, 0.5);
    EXPECT_DOUBLE_EQ(w.ViewBottom, -0.5);
    EXPECT_TRUE(form->Button("ZoomUndoAresBtn")->isEnabled());

    // A paste the key filter would refuse is refused whole.
    Click("ZoomXAresBtn");
    QLineEdit* x1 = Edit("ZoomHX1");
    // insert puts the text in as a paste would, without key events, so the key filter does not see
    // it.
    x1->insert("12a");
    EXPECT_EQ(x1->text(), "");
    x1->insert("123456789012345678901234567890");
    // Thirty digits do not fit an integer, yet the box ends at 999, the last index of the wave.
    EXPECT_EQ(x1->text(), "999") << "long digit strings clamp";

    // Another window's mode shows its own units on the pairs.
    w.ZoomVY1Unit = 1;
    Click("ZoomYAresBtn");  // back to zoom X off ...
    Click("ZoomYAresBtn");  // ... and zoom Y on again
    EXPECT_FALSE(form->Button("VAresBtn(3)")->isEnabled());
    EXPECT_TRUE(form->Button("mVAresBtn(3)")->isEnabled());
}

TEST_F(AnalogPanelsTest, SideBarToolsFollowTheHiddenWaveButtonsOfTheRealWindow) {
    std::vector<int> dialogs;
    analog_ops::SetStandardWaveDialogShow(
        [&](analog_ops::StandardWaveModel&) { dialogs.push_back(StandardWaveType); });
    OpenWave(100, 40);
    form->Button("WaveAresBtn(5)")->setEnabled(false);
    messages->Expect(platform::MsgAnswer::Ok);
    emit form->SideBar()->ToolClick(5);
    EXPECT_EQ(messages->LastText(), "Waveform Dots up limit");
    EXPECT_TRUE(dialogs.empty());
    form->Button("WaveAresBtn(5)")->setEnabled(true);
    emit form->SideBar()->ToolClick(5);
    // The wave button itself leads to the same tool as the side bar, with its index 7 as the wave
    // type.
    Click("WaveAresBtn(7)");
    EXPECT_EQ(dialogs, (std::vector<int>{5, 7}));
    analog_ops::SetStandardWaveDialogShow({});
}
