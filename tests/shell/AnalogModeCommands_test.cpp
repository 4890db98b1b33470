// The mode, view, zoom, typed-panel, edit-button and side-bar commands on
// the active analog wave: flags, faces, select mode, selection, redraws and
// the panel they leave.
#include "analog_ops/ResizeModel.h"
#include "analog_ops/StandardWaveModel.h"
#include "core/ButtonFaces.h"
#include "core/EditModes.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/Undo.h"
#include "shell/AnalogCommands.h"
#include "shell/ShellState.h"
#include "shell/TypedEntry.h"
#include "tests/core/EditCoreFixture.h"
#include "tests/support/RedrawRecorder.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::shell;
using namespace quillon::core;

namespace f = toolbar_face;

namespace {
// Runs the commands on waves held in memory and reads the outcome from shared state: the mode
// flags of the wave record, the fixture's ui maps of enabled, visible and face entries, and the
// redraws noted by the recorder. The two dialogs are replaced by counters, so a command that opens
// one returns at once.
class ModeCommandsTest : public EditCoreTest {
protected:
    void SetUp() override {
        EditCoreTest::SetUp();
        LanguageIndex = LanguageEnglish;
        shell::Boxes().Clear();
        shell::ResetShellState();
        Hooks().AnalogPlotSize = [](int, int& w, int& h) { w = 500, h = 400; };
        // The dialogs the commands open, shown without a screen.
        analog_ops::SetStandardWaveDialogShow(
            [this](analog_ops::StandardWaveModel&) { standardWaveTypes.push_back(StandardWaveType); });
        analog_ops::SetResizeDialogShow([this](analog_ops::ResizeModel&) { ++resizeDialogs; });
        recorder = std::make_unique<RedrawRecorder>(redraws, fullRedraws, plotWidth, plotHeight);
    }
    void TearDown() override {
        // The recorder is destroyed first, while the base fixture it was built on is still set up.
        recorder.reset();
        analog_ops::SetStandardWaveDialogShow({});
        analog_ops::SetResizeDialogShow({});
        shell::ResetShellState();
        EditCoreTest::TearDown();
    }
    // The panel shown last.
    std::string Panel() const {
        // The first name in InfoPanelNames order that is marked visible is returned, and a panel
        // without an entry counts as hidden. After ui->visible is cleared the answer is therefore
        // "none" until a command or its redraw shows a panel.
        for (const char* p : InfoPanelNames) {
            auto it = ui->visible.find(p);
            if (it != ui->visible.end() && it->second) return p;
        }
        return "none";
    }
    // Sets the whole text of a box in one go, without keys or focus. The box text and the field in
    // the wave record are separate things: several tests below reset the field behind a filled
    // box, and the OK commands then treat that box as empty.
    void Type(const char* box, const std::string& text) { shell::Boxes().SetText(box, text); }

    // The view buttons' updates: the document code's and the commands' own
    // (each of these sets the last view button).
    int ViewButtonUpdates() const { return viewButtonUpdates + ui->Count("enabled ZoomRegionAresBtn"); }

    // The value StandardWaveType had at each opening of the dialog, in order, so the size of the
    // list is also the number of openings.
    std::vector<int> standardWaveTypes;
    int resizeDialogs = 0;
    // The redraws the commands run themselves, on the window's 500 x 400 plot.
    int plotWidth = 500, plotHeight = 400;
    std::unique_ptr<RedrawRecorder> recorder;
};

// The number appears in the failure trace: "start 5" is ZoomXOn and "start 6" is Selected.
enum Start { Idle, Hand, Line, Point, Cursor, ZoomXOn, Selected, Expanded };

// Writes the flags directly instead of running commands, so a start state does not depend on the
// code under test. Everything is cleared first and then one state is switched on. Hand, Line,
// Cursor and ZoomXOn also turn select mode off, while the other states leave it on.
void Prepare(AnalogWaveRecord& w, Start s) {
    w.SelectMode = true;
    w.HandDraw = w.LineDraw = w.PointEdit = w.CursorTrack = false;
    w.ZoomXMode = w.ZoomYMode = w.ZoomRegionMode = w.ZoomCenterMode = false;
    w.ExpandToSuit = false;
    w.HasSelection = false;
    switch (s) {
        case Idle: break;
        case Hand: w.HandDraw = true, w.SelectMode = false; break;
        case Line: w.LineDraw = true, w.SelectMode = false; break;
        case Point: w.PointEdit = true; break;
        case Cursor: w.CursorTrack = true, w.SelectMode = false; break;
        case ZoomXOn: w.ZoomXMode = true, w.SelectMode = false; break;
        // Indices 2 to 9 lie well inside the 50 defined points of the waves these states are used
        // with.
        case Selected: w.HasSelection = true, w.SelStart = 2, w.SelEnd = 9; break;
        case Expanded: w.ExpandToSuit = true; break;
    }
}

// The modes on, as letters: H hand, L line, P point, C cursor, X/Y/R/Z zooms,
// E expand, S select mode, + selection.
std::string Modes(const AnalogWaveRecord& w) {
    // The order of these tests fixes the order of the letters, and the expected strings in the
    // case table have to follow it: hand drawing with expand and select mode is "HES", and point
    // edit beside zoom X is "PX". With no mode on the string is empty.
    std::string s;
    if (w.HandDraw) s += 'H';
    if (w.LineDraw) s += 'L';
    if (w.PointEdit) s += 'P';
    if (w.CursorTrack) s += 'C';
    if (w.ZoomXMode) s += 'X';
    if (w.ZoomYMode) s += 'Y';
    if (w.ZoomRegionMode) s += 'R';
    if (w.ZoomCenterMode) s += 'Z';
    if (w.ExpandToSuit) s += 'E';
    if (w.SelectMode) s += 'S';
    if (w.HasSelection) s += '+';
    return s;
}
}  // namespace

// The status panel the modes call for (letters as Modes() writes them):
// line drawing, a selection, point edit, cursor tracking (the idle panel),
// the zoom modes, else the idle panel.
std::string PanelOfModes(const std::string& modes) {
    const std::pair<char, const char*> order[] = {{'L', "picLineDraw"}, {'+', "picSelect"},
                                                  {'P', "picEditDot"},  {'C', "picIdle"},
                                                  {'X', "picZoomH"},    {'Z', "picZoomCenter"},
                                                  {'Y', "picZoomV"},    {'R', "PicZoom"}};
    // The first entry found in the string wins, whatever the order of its letters: "PX" gives
    // picEditDot because P stands before X in the table. H, E and S have no entry, so "HES" falls
    // through to the idle panel.
    for (const auto& [mode, panel] : order)
        if (modes.find(mode) != std::string::npos) return panel;
    return "picIdle";
}

// Each row makes a wave, puts it in its start state, runs one command and compares the complete
// set of modes. Because the whole string is compared, a mode that should have been switched off
// fails the row just as a missing one does.
TEST_F(ModeCommandsTest, ModeCommandsFromEachStartState) {
    // ExpandBar and ExpandMenu call the same command with true and false. With true, select mode
    // comes on and a selection is dropped (Selected gives "ES"). With false, both stay as they
    // were (Selected gives "ES+", Hand gives "HE").
    enum Cmd { HandCmd, LineCmd, PointCmd, CursorCmd, ZX, ZY, ZR, ZC, ExpandBar, ExpandMenu,
               ZoomUndo, ZoomDisable };
    struct Case {
        Start start;
        Cmd cmd;
        const char* modes;
        int redraw;  // -1 none, 0 not full, 1 full
        const char* panel;  // "" when the command leaves the panel alone
    };
    // Running a mode command in its own mode switches it off and returns to select mode, as Hand
    // with HandCmd and ZoomXOn with ZX show. Zoom Undo keeps the zoom mode, whereas Zoom Disable
    // ends it and turns select mode on, yet leaves hand drawing ("HS") and a selection ("S+") in
    // place.
    const Case cases[] = {
        {Idle, HandCmd, "H", 0, ""},
        {Hand, HandCmd, "S", 0, ""},
        {Line, HandCmd, "H", 0, ""},
        {Idle, LineCmd, "L", 0, "picLineDraw"},
        {Hand, LineCmd, "L", 0, "picLineDraw"},
        {ZoomXOn, LineCmd, "L", 0, "picLineDraw"},
        {Cursor, HandCmd, "H", 0, ""},
        {Point, HandCmd, "H", 0, ""},           // drawing ends point edit
        {Selected, LineCmd, "L", 0, "picLineDraw"},
        {Idle, PointCmd, "PS", -1, "picEditDot"},
        {ZoomXOn, PointCmd, "PX", -1, "picEditDot"},  // point edit leaves the zoom mode
        {Idle, CursorCmd, "C", 0, ""},
        {Hand, CursorCmd, "C", 0, ""},
        {Cursor, CursorCmd, "S", 0, ""},
        {ZoomXOn, CursorCmd, "C", 0, ""},
        {Selected, CursorCmd, "C", 0, ""},
        {Idle, ZX, "X", 1, "picZoomH"},
        {ZoomXOn, ZX, "S", 1, "picIdle"},
        {ZoomXOn, ZY, "Y", 1, "picZoomV"},
        {Hand, ZR, "R", 1, "PicZoom"},
        {Cursor, ZC, "Z", 1, "picZoomCenter"},
        {Selected, ZX, "X", 1, "picZoomH"},
        {Expanded, ZX, "X", 1, "picZoomH"},
        {ZoomXOn, ExpandBar, "ES", 1, ""},
        {Selected, ExpandBar, "ES", 1, ""},
        {Selected, ExpandMenu, "ES+", 1, ""},
        {Hand, ExpandBar, "HES", 1, ""},          // select mode on beside drawing
        {Hand, ExpandMenu, "HE", 1, ""},
        {Expanded, ExpandBar, "S", 1, ""},
        {ZoomXOn, ZoomUndo, "X", 1, ""},
        {Hand, ZoomDisable, "HS", 1, ""},
        {ZoomXOn, ZoomDisable, "S", 1, ""},
        {Selected, ZoomDisable, "S+", 1, ""},
    };
    for (const Case& c : cases) {
        // Both enums print as numbers, so "start 5 cmd 2" is the point edit command run from zoom
        // X mode.
        SCOPED_TRACE("start " + std::to_string(c.start) + " cmd " + std::to_string(c.cmd));
        AnalogWaveRecord& w = MakeWave(100, 50, "F0-49");
        Prepare(w, c.start);
        // Gives the Zoom Undo row a range it can restore, inside the 100 points and the levels -1
        // to 1.
        w.SavedViewStart = 10, w.SavedViewEnd = 40, w.SavedViewTop = 0.5, w.SavedViewBottom = -0.5;
        // Cleared after MakeWave and Prepare, so that whatever is found later comes from the
        // command alone. A panel left visible by the row before would otherwise be reported by
        // Panel(), and old faces would be checked against the new modes.
        redraws.clear();
        fullRedraws.clear();
        ui->visible.clear();
        ui->face.clear();
        switch (c.cmd) {
            case HandCmd: HandDrawCommand(); break;
            case LineCmd: LineDrawCommand(); break;
            case PointCmd: PointEditCommand(); break;
            case CursorCmd: CursorTrackCommand(); break;
            case ZX: ZoomModeCommand(ZoomMode::X); break;
            case ZY: ZoomModeCommand(ZoomMode::Y); break;
            case ZR: ZoomModeCommand(ZoomMode::Region); break;
            case ZC: ZoomModeCommand(ZoomMode::Centre); break;
            case ExpandBar: ExpandToSuitCommand(true); break;
            case ExpandMenu: ExpandToSuitCommand(false); break;
            case ZoomUndo: ZoomUndoCommand(); break;
            case ZoomDisable: ZoomDisableCommand(); break;
        }
        EXPECT_EQ(Modes(w), c.modes);
        if (c.redraw < 0) {
            EXPECT_TRUE(redraws.empty());
        } else {
            // This has to stop the row's checks, because back() on an empty vector is undefined.
            // The next line looks at the last redraw, so a command may redraw more than once as
            // long as the final one is of the expected kind.
            ASSERT_FALSE(redraws.empty());
            EXPECT_EQ(fullRedraws.back(), c.redraw == 1);
        }
        if (*c.panel) {
            EXPECT_EQ(Panel(), c.panel);
        } else {
            // The command leaves the panel to its redraw, whose refresh shows
            // the panel of the modes the wave is left in.
            EXPECT_EQ(Panel(), PanelOfModes(c.modes));
        }
        // Each face a command set shows the mode it stands for.
        const struct { const char* button; bool on; int onFace, offFace; } faces[] = {
            {"SelectAresBtn", w.SelectMode, f::SelectOn, f::SelectOff},
            {"HandDrawAresBtn", w.HandDraw, f::HandDrawOn, f::HandDrawOff},
            {"LineDrawAresBtn", w.LineDraw, f::LineDrawOn, f::LineDrawOff},
            {"ZoomXAresBtn", w.ZoomXMode, f::ZoomXOn, f::ZoomXOff},
            {"ZoomYAresBtn", w.ZoomYMode, f::ZoomYOn, f::ZoomYOff},
            {"CursorTrackAresBtn", w.CursorTrack, f::CursorTrackOn, f::CursorTrackOff},
            {"EditPointAresBtn", w.PointEdit, f::EditPointOn, f::EditPointOff},
            {"ExpandsuitAresBtn", w.ExpandToSuit, f::ExpandOn, f::ExpandOff},
        };
        for (const auto& face : faces) {
            // A button without an entry was not given a face by this command, so there is nothing
            // to compare. Asking with count also keeps the subscript below from inserting an empty
            // entry.
            if (!ui->face.count(face.button)) continue;
            EXPECT_EQ(ui->face[face.button], face.on ? face.onFace : face.offFace) << face.button;
        }
    }
}

// One wave is carried through all the steps, and each step starts from the view and flags the one
// before left behind. Moving or removing a step changes what the later numbers mean.
TEST_F(ModeCommandsTest, ViewsOfExpandZoomUndoAndZoomDisable) {
    // Expand with fewer than two points: flags and faces only.
    AnalogWaveRecord& w = MakeWave(100, 1, "F0-0");
    // A view of 10 to 20 differs from both the whole wave and the single defined point, so any
    // move of the view would show.
    w.ViewStart = 10, w.ViewEnd = 20, w.XZoomed = true;
    ExpandToSuitCommand(true);
    EXPECT_TRUE(w.ExpandToSuit);
    EXPECT_EQ(w.ViewStart, 10);
    EXPECT_TRUE(redraws.empty());
    EXPECT_EQ(ui->face["ExpandsuitAresBtn"], f::ExpandOn);
    EXPECT_FALSE(ui->IsEnabled("ZoomNotAresBtn", true));

    // Expand with points: the defined points; off again: the whole wave.
    w = MakeWave(100, 30, "F0-29");
    // The command toggles, so the flag is cleared to make the next call switch expand on. The
    // assignment above copies into the record w refers to; a reference cannot be pointed at
    // another record.
    w.ExpandToSuit = false;
    w.ViewTop = 0.3;
    ExpandToSuitCommand(true);
    // With 30 defined points the last index is 29. Switching expand off again goes to index 99,
    // the last of the 100 points the wave can hold.
    EXPECT_EQ(w.ViewEnd, 29);
    EXPECT_EQ(w.ViewTop, 1.0);
    ExpandToSuitCommand(true);
    EXPECT_EQ(w.ViewEnd, 99);

    // Zoom Undo restores the saved view, kept inside the wave.
    w.SavedViewStart = 5, w.SavedViewEnd = 500, w.SavedViewTop = 0.5, w.SavedViewBottom = -2.0;
    ZoomUndoCommand();
    // The saved end 500 is held to the last index 99 and the saved bottom -2.0 to -1.0, while 5
    // and 0.5 are in range and come back unchanged.
    EXPECT_EQ(w.ViewStart, 5);
    EXPECT_EQ(w.ViewEnd, 99);
    EXPECT_EQ(w.ViewTop, 0.5);
    EXPECT_EQ(w.ViewBottom, -1.0);
    // The zoomed flags follow from the restored range: 5 to 99 is less than the whole wave, and
    // 0.5 to -1.0 less than the full level range.
    EXPECT_TRUE(w.XZoomed && w.YZoomed);
    EXPECT_FALSE(ui->IsEnabled("ZoomUndoAresBtn", true));
    EXPECT_TRUE(ui->IsEnabled("ZoomNotAresBtn"));
    // Restoring the full range in both directions has to clear both zoomed flags again, and with
    // them the Zoom Disable button.
    w.SavedViewStart = 0, w.SavedViewEnd = 99, w.SavedViewTop = 1.0, w.SavedViewBottom = -1.0;
    ZoomUndoCommand();
    EXPECT_FALSE(w.XZoomed || w.YZoomed);
    EXPECT_FALSE(ui->IsEnabled("ZoomNotAresBtn", true));

    // Zoom Disable: the whole wave, zoom undo gone, expand left alone (its
    // redraw then fits the view to the defined points).
    w.ViewStart = 3, w.ZoomUndoAvailable = true, w.ExpandToSuit = false;
    ZoomDisableCommand();
    EXPECT_EQ(w.ViewStart, 0);
    EXPECT_EQ(w.ViewEnd, 99);
    EXPECT_FALSE(w.ZoomUndoAvailable);
    // The same start with expand on. The end now becomes 29, the last defined point, instead of
    // 99, and the expand flag itself survives the command.
    w.ViewStart = 3, w.ZoomUndoAvailable = true, w.ExpandToSuit = true;
    ZoomDisableCommand();
    EXPECT_EQ(w.ViewStart, 0);
    EXPECT_EQ(w.ViewEnd, w.DataDots - 1);
    EXPECT_FALSE(w.ZoomUndoAvailable);
    EXPECT_TRUE(w.ExpandToSuit);
    EXPECT_FALSE(ui->IsEnabled("ZoomUndoAresBtn", true));
}

// For each row the wave gets one zoom mode, the index range goes in through the boxes and the
// level range straight into the wave's fields, and then OK is clicked. Refused input must leave
// the view as it was and offer no undo.
TEST_F(ModeCommandsTest, TypedZoomRanges) {
    // u1 and u2 are the units of y1 and y2, given as the number that divides the typed value: 500
    // with unit 1000 is the same level as 0.5 with unit 1.
    struct Case {
        ZoomMode mode;
        const char* x1;
        const char* x2;
        double y1, y2;
        int u1, u2;
        int viewStart, viewEnd;
        double top, bottom;
        bool zoomed;
    };
    // Ends typed in reverse are swapped, so 500 and 100 give 100 to 500, and equal ends are
    // refused. An empty first box counts as 0. A level span of 0.0005 is refused while 0.002 is
    // accepted. The region zoom takes both ranges or neither: equal indices spoil good levels, and
    // equal levels spoil good indices. A centre takes one point on each side, so 998 gives 997 to
    // 999.
    const Case cases[] = {
        {ZoomMode::X, "500", "100", 0, 0, 1, 1, 100, 500, 1.0, -1.0, true},
        {ZoomMode::X, "100", "100", 0, 0, 1, 1, 0, 999, 1.0, -1.0, false},
        {ZoomMode::X, "", "50", 0, 0, 1, 1, 0, 50, 1.0, -1.0, true},
        {ZoomMode::Y, "", "", 0.5, -0.5, 1, 1, 0, 999, 0.5, -0.5, true},
        {ZoomMode::Y, "", "", -0.5, 0.5, 1, 1, 0, 999, 0.5, -0.5, true},
        {ZoomMode::Y, "", "", 0.0, 0.0005, 1, 1, 0, 999, 1.0, -1.0, false},
        {ZoomMode::Y, "", "", 0.0, 0.002, 1, 1, 0, 999, 0.002, 0.0, true},
        {ZoomMode::Y, "", "", 500.0, -0.5, 1000, 1, 0, 999, 0.5, -0.5, true},
        {ZoomMode::Region, "10", "10", 0.5, -0.5, 1, 1, 0, 999, 1.0, -1.0, false},
        {ZoomMode::Region, "10", "90", 0.1, 0.1, 1, 1, 0, 999, 1.0, -1.0, false},
        {ZoomMode::Region, "90", "10", 0.1, 0.6, 1, 1, 10, 90, 0.6, 0.1, true},
        {ZoomMode::Centre, "1", "", 0, 0, 1, 1, 0, 2, 1.0, -1.0, true},
        {ZoomMode::Centre, "998", "", 0, 0, 1, 1, 997, 999, 1.0, -1.0, true},
        {ZoomMode::Centre, "", "", 0, 0, 1, 1, 0, 2, 1.0, -1.0, true},  // an empty centre is 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x1) + "/" + c.x2 + " " + std::to_string(c.y1));
        AnalogWaveRecord& w = MakeWave(1000, 1000, "F0-999");
        w.ViewTop = 1.0, w.ViewBottom = -1.0;
        w.ViewStart = 0, w.ViewEnd = 4;  // narrow, so that the centre zoom needs no halving steps
        // The other modes start from the whole wave, which is also what their refused rows expect
        // to find afterwards.
        if (c.mode == ZoomMode::Centre) w.ViewEnd = 3;
        else w.ViewEnd = 999;
        // Cleared so that the flag found after the click can be put down to this zoom.
        w.ZoomUndoAvailable = false;
        w.XZoomed = w.YZoomed = false;
        w.ZoomXMode = c.mode == ZoomMode::X;
        w.ZoomYMode = c.mode == ZoomMode::Y;
        w.ZoomRegionMode = c.mode == ZoomMode::Region;
        w.ZoomCenterMode = c.mode == ZoomMode::Centre;
        shell::Boxes().Clear();
        // Indexed by the numeric value of the mode, so the rows must stay in the order X, Y,
        // Region, Centre, counted from 0. The row for Y is empty because that zoom has no index
        // boxes, and an empty name is skipped below.
        const char* xs[4][2] = {{"ZoomHX1", "ZoomHX2"}, {"", ""}, {"ZoomX1", "ZoomX2"}, {"ZoomCenterX", ""}};
        const int m = static_cast<int>(c.mode);
        if (*xs[m][0]) Type(xs[m][0], c.x1);
        if (*xs[m][1]) Type(xs[m][1], c.x2);
        // The vertical and the region zoom keep separate level fields. Both sets are filled alike,
        // so the row works for either mode without a further branch.
        w.ZoomVY1 = w.ZoomY1 = c.y1;
        w.ZoomVY2 = w.ZoomY2 = c.y2;
        w.ZoomVY1Unit = w.ZoomY1Unit = static_cast<std::int16_t>(c.u1);
        w.ZoomVY2Unit = w.ZoomY2Unit = static_cast<std::int16_t>(c.u2);
        const int viewEndBefore = w.ViewEnd;
        redraws.clear();
        // Button index 0 is used for every mode. The flags set above decide which range is read,
        // not the index of the button.
        ZoomAresBtn_MouseClick(0);
        ASSERT_EQ(redraws.size(), 1u) << "every branch redraws in full";
        EXPECT_TRUE(fullRedraws.back());
        EXPECT_EQ(w.ViewStart, c.viewStart);
        // The condition groups as (zoomed or centre) ? expected : before, so a refused X, Y or
        // region row is held to the end it had before the click.
        EXPECT_EQ(w.ViewEnd, c.zoomed || c.mode == ZoomMode::Centre ? c.viewEnd : viewEndBefore);
        EXPECT_NEAR(w.ViewTop, c.top, 1e-12);
        EXPECT_NEAR(w.ViewBottom, c.bottom, 1e-12);
        EXPECT_EQ(w.ZoomUndoAvailable, c.zoomed);
        if (c.zoomed) {
            EXPECT_TRUE(ui->IsEnabled("ZoomUndoAresBtn"));
            EXPECT_TRUE(ui->IsEnabled("ZoomNotAresBtn"));
        }
    }
}

// There is a single saved view, not a stack. The first zoom saves the whole wave, the second
// overwrites that with 100 to 500, and the undo therefore returns to 100 to 500 and not to the
// whole wave.
TEST_F(ModeCommandsTest, TypedZoomSavesTheViewForOneUndo) {
    AnalogWaveRecord& w = MakeWave(1000, 1000, "F0-999");
    w.ViewTop = 1.0, w.ViewBottom = -1.0;
    w.ZoomXMode = true;
    Type("ZoomHX1", "100");
    Type("ZoomHX2", "500");
    ZoomAresBtn_MouseClick(0);
    Type("ZoomHX1", "200");
    Type("ZoomHX2", "300");
    ZoomAresBtn_MouseClick(2);
    EXPECT_EQ(w.ViewStart, 200);
    ZoomUndoCommand();
    EXPECT_EQ(w.ViewStart, 100) << "back to the view after the first zoom";
    EXPECT_EQ(w.ViewEnd, 500);
    // The level range is kept with the index range.
    w.ZoomXMode = false;
    w.ZoomYMode = true;
    // At 2 V peak to peak the amplitude is 1 V, so volts and view levels are the same number: 0.5
    // V gives 0.5, and -250 mV gives -0.25.
    w.Vpp = 2.0;
    w.ZoomVY1 = 0.5;
    w.ZoomVY2 = -250.0;
    w.ZoomVY1Unit = 1;
    w.ZoomVY2Unit = 1000;
    ZoomAresBtn_MouseClick(1);
    EXPECT_DOUBLE_EQ(w.ViewTop, 0.5);
    EXPECT_DOUBLE_EQ(w.ViewBottom, -0.25);
    // The vertical zoom saved the index range as well, so the undo brings back the levels 1.0 and
    // -1.0 and still shows 100 to 500.
    ZoomUndoCommand();
    EXPECT_EQ(w.ViewTop, 1.0);
    EXPECT_EQ(w.ViewBottom, -1.0);
    EXPECT_EQ(w.ViewStart, 100);
    EXPECT_EQ(w.ViewEnd, 500);
}

// The texts of the boxes outlive a change of the active wave. OK must therefore check them again
// against the wave that is active then, and not rely on the limits applied while typing.
TEST_F(ModeCommandsTest, BoxesTypedForALongWaveAreCheckedAgainstTheActiveOne) {
    // Typed while a 4096-point wave was active...
    AnalogWaveRecord& big = MakeWave(4096, 4096, "F0-4095");
    big.Vpp = 10.0;
    big.ZoomXMode = true;
    Type("ZoomHX1", "3000");
    Type("ZoomHX2", "4000");
    Type("ZoomCenterX", "4000");
    // A copy by value, put into slot 1 below, keeps the long wave whatever the next MakeWave does
    // to the record that big refers to.
    AnalogWaveRecord bigCopy = big;
    // ...then a 100-point wave of 2 V is active.
    AnalogWaves[1] = bigCopy;
    AnalogSlotUsed[1] = true;
    AnalogWindowCount = 2;
    AnalogWaveRecord& small = MakeWave(100, 100, "F0-99");
    small.ViewTop = 1.0, small.ViewBottom = -1.0;
    small.ZoomXMode = true;
    ZoomAresBtn_MouseClick(0);
    EXPECT_EQ(small.ViewStart, 0) << "both ends clamp to 99: refused";
    EXPECT_EQ(small.ViewEnd, 99);
    // The second box still holds 4000, which is held to 99, so the range becomes 50 to 99 and is
    // accepted this time.
    Type("ZoomHX1", "50");  // typed now: clamped on typing, and at OK
    ZoomAresBtn_MouseClick(0);
    EXPECT_EQ(small.ViewStart, 50);
    EXPECT_EQ(small.ViewEnd, 99);

    small.ZoomXMode = false, small.ZoomCenterMode = true;
    small.ViewStart = 0, small.ViewEnd = 3;
    ZoomAresBtn_MouseClick(0);  // the box holds 4000: the centre is 98
    // 98 is the highest usable centre of a 100-point wave, since one point to its right must still
    // exist: 97 to 99.
    EXPECT_EQ(small.ViewStart, 97);
    EXPECT_EQ(small.ViewEnd, 99);

    // A typed point whose field the active wave does not hold is an empty box.
    Type("txtValueX", "10");
    Type("txtValueY", "0.5");
    // The box still shows 0.5, but the field is what counts, so OK asks for the missing value.
    small.EditY.reset();
    // The answer is queued before the click because the message is shown, and answered, inside
    // that call.
    messages->Expect(platform::MsgAnswer::Ok);
    AresButton1_MouseClick();
    EXPECT_EQ(messages->LastText(), "Please input value all!");
    // A level stored beyond the active wave's amplitude is held to it.
    small.EditX = 10;
    // The 2 V wave has an amplitude of 1 V, so 4 V is cut to 1 V, which is stored as the level
    // 1.0.
    small.EditY = 4.0;  // volts, typed for the 10 V wave
    small.EditYUnit = 1;
    AresButton1_MouseClick();
    EXPECT_DOUBLE_EQ(small.Points[10].Y, 1.0);
}

// Points hold levels relative to the amplitude, half of Vpp, while the box holds volts or
// millivolts. The expected numbers below depend on the Vpp and the unit in force at the time of
// each click.
TEST_F(ModeCommandsTest, PointOk) {
    AnalogWaveRecord& w = MakeWave(200, 100, "F0-99");
    const double before = w.Points[10].Y;
    Type("txtValueX", "10");
    Type("txtValueY", "0.5000");
    AresButton1_MouseClick();
    EXPECT_DOUBLE_EQ(w.Points[10].Y, 0.5);
    // One OK counts as one update of the view buttons. The line OK, tested below, makes none.
    EXPECT_EQ(ViewButtonUpdates(), 1);
    UndoAnalogEdit();
    EXPECT_DOUBLE_EQ(w.Points[10].Y, before);

    // 250 mV on a 1 V wave is half the amplitude.
    w.Vpp = 1.0;
    // Puts the unit pair of the level box in millivolts before the value is typed. 250 mV is 0.25
    // V, and divided by the amplitude of 0.5 V that is 0.5.
    shell::Boxes().UnitClick(2, true);
    Type("txtValueY", "250.0");
    AresButton1_MouseClick();
    EXPECT_DOUBLE_EQ(w.Points[10].Y, 0.5);

    // Past the defined points: the gap is filled with 0.
    shell::Boxes().UnitClick(2, false);
    Type("txtValueX", "150");
    Type("txtValueY", "0.25");
    AresButton1_MouseClick();
    // Setting index 150 on a wave of 100 points extends it to 151 points. Index 120 lies in the
    // gap from 100 to 149, and 0.25 V at the 1 V still set above is again 0.5.
    EXPECT_EQ(w.DataDots, 151);
    EXPECT_EQ(w.LastIndex, 150);
    EXPECT_DOUBLE_EQ(w.Points[120].Y, 0.0);
    EXPECT_DOUBLE_EQ(w.Points[150].Y, 0.5);

    // An empty box: the message, nothing changes.
    Type("txtValueY", "");
    // Cleared so that an undo step saved by the refused click would be noticed.
    w.UndoAvailable = false;
    messages->Expect(platform::MsgAnswer::Ok);
    AresButton1_MouseClick();
    EXPECT_EQ(messages->LastText(), "Please input value all!");
    EXPECT_FALSE(w.UndoAvailable);
    LanguageIndex = LanguageChinese;
    messages->Expect(platform::MsgAnswer::Ok);
    AresButton1_MouseClick();
    EXPECT_EQ(messages->LastText(), "输入不能为空");
}

// The first line is typed from right to left, 200 down to 100, and must still give each end its
// own level.
TEST_F(ModeCommandsTest, LineOk) {
    AnalogWaveRecord& w = MakeWave(300, 250, "F0-249");
    Type("txtLineX1", "200");
    Type("txtLineY1", "1");
    Type("txtLineX2", "100");
    Type("txtLineY2", "-1");
    OkAresBtn_MouseClick();
    EXPECT_DOUBLE_EQ(w.Points[100].Y, -1.0);
    // Halfway from -1 at index 100 to 1 at index 200: -1 + 2 * 50 / 100 = 0. The tolerance allows
    // for rounding in the interpolation.
    EXPECT_NEAR(w.Points[150].Y, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(w.Points[200].Y, 1.0);
    EXPECT_EQ(ViewButtonUpdates(), 0) << "the line OK leaves the view buttons";

    // Both indices equal: that point gets the end level.
    Type("txtLineX1", "20");
    Type("txtLineX2", "20");
    // The start level box still holds 1, so finding 0.5 shows that the end level is the one used.
    Type("txtLineY2", "0.5");
    OkAresBtn_MouseClick();
    EXPECT_DOUBLE_EQ(w.Points[20].Y, 0.5);

    // One box empty, or a field the mode emptied: nothing, no message.
    const double keep = w.Points[20].Y;
    Type("txtLineY1", "");
    // A level other than the 0.5 already stored, so that a line drawn by mistake would change the
    // point.
    Type("txtLineY2", "-0.5");
    OkAresBtn_MouseClick();
    EXPECT_DOUBLE_EQ(w.Points[20].Y, keep);
    Type("txtLineY1", "0.1");
    // The box keeps its text and the field alone is emptied, which must stop the OK just as an
    // empty box does.
    w.LineX1.reset();
    OkAresBtn_MouseClick();
    EXPECT_DOUBLE_EQ(w.Points[20].Y, keep);
    EXPECT_TRUE(messages->shown.empty());
}

// EditorMode 1 sends the edit buttons to the digital command service by name, while 0 and 2 run
// the analog edit on the active wave. Each pair of mode and button starts with a new wave and
// clipboard, because the edits change both.
TEST_F(ModeCommandsTest, EditButtonsDispatchByToolSet) {
    std::vector<std::string> digital;
    shell::Services().DigitCommand = [&](const std::string& r) { digital.push_back(r); };
    const EditButton buttons[] = {EditButton::Undo, EditButton::Resume, EditButton::Cut,
                                  EditButton::Copy, EditButton::Paste, EditButton::Delete};
    // Paired with the buttons by position, so the two lists must keep the same order.
    const char* digitalNames[] = {"UndoDigitEdit", "ResumeDigitEdit", "CutDigit",
                                  "CopyDigit",     "RepasteChannels", "DeleteDigit"};
    for (int mode : {0, 1, 2}) {
        for (int b = 0; b < 6; ++b) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " button " + std::to_string(b));
            AnalogWaveRecord& w = MakeWave(100, 50, "F0-49");
            w.PlotWidth = 500;
            // Cut, Copy and Delete need a selection to act on. With all 50 points selected the
            // results are plain: none left after Cut or Delete, and 50 on the clipboard after
            // Copy.
            SelectAllPoints();
            w.UndoAvailable = false;
            w.ResumeAvailable = false;
            ClipPoints.assign(5, 0.25);
            ClipPointCount = 5;
            digital.clear();
            EditorMode = mode;
            EditButtonCommand(buttons[b]);
            if (mode == 1) {
                EXPECT_EQ(digital, std::vector<std::string>{digitalNames[b]});
                EXPECT_EQ(w.DataDots, 50) << "the analog wave is untouched";
                EXPECT_TRUE(w.HasSelection);
                continue;
            }
            EXPECT_TRUE(digital.empty());
            switch (buttons[b]) {
                case EditButton::Undo:
                case EditButton::Resume:
                    EXPECT_EQ(w.DataDots, 50);  // nothing to undo or resume
                    break;
                case EditButton::Cut:
                case EditButton::Delete: EXPECT_EQ(w.DataDots, 0); break;
                case EditButton::Copy: EXPECT_EQ(ClipPointCount, 50); break;
                // The 5 clipboard points are added to the 50 already there; the selection is not
                // replaced by them.
                case EditButton::Paste: EXPECT_EQ(w.DataDots, 55); break;
            }
        }
    }
    EditorMode = 1;
    shell::Services().DigitCommand = [&](const std::string& r) { digital.push_back(r); };
    digital.clear();
    EditPointButtonCommand();
    ZoomNotButtonCommand();
    EXPECT_EQ(digital, (std::vector<std::string>{"ToggleDigitPointEditMode", "DigitZoomDisable"}));
    // EditorMode is a global, so it is put back to analog after the digital part.
    EditorMode = 0;
}

TEST_F(ModeCommandsTest, SideBarGatesTheStandardWaveTools) {
    // The button of tool 2 is enabled, which leaves the lack of an analog wave as the reason for
    // the refusal.
    AnalogWindowCount = 0;
    ui->enabled["WaveAresBtn(2)"] = true;
    messages->Expect(platform::MsgAnswer::Ok);
    SideBarToolClick(2);
    EXPECT_EQ(messages->LastText(), "Please create a new analog waveform file");
    EXPECT_TRUE(standardWaveTypes.empty());

    AnalogWindowCount = 1;
    // A disabled wave button stands for a full wave, so its tool answers with the limit message
    // instead of opening the dialog.
    ui->enabled["WaveAresBtn(4)"] = false;
    messages->Expect(platform::MsgAnswer::Ok);
    SideBarToolClick(4);
    EXPECT_EQ(messages->LastText(), "Waveform Dots up limit");
    LanguageIndex = LanguageChinese;
    messages->Expect(platform::MsgAnswer::Ok);
    SideBarToolClick(4);
    EXPECT_EQ(messages->LastText(), "波形点数达到上限");
    EXPECT_TRUE(standardWaveTypes.empty());

    // The active wave has room for the points the dialog inserts.
    MakeWave(100, 50, "F0-49");
    ui->enabled["WaveAresBtn(4)"] = true;
    SideBarToolClick(4);
    SideBarToolClick(8);
    // The tool number is the wave type the dialog opens with, and the two refused clicks before
    // left no entry.
    EXPECT_EQ(standardWaveTypes, (std::vector<int>{4, 8}));
    EXPECT_EQ(CurrentAnalogWave, 0);
}

TEST_F(ModeCommandsTest, SideBarDigitalTools) {
    LanguageIndex = LanguageEnglish;
    // The services below capture these locals by reference, so the test can open a digital window
    // or make a selection between two clicks.
    int digitWindows = 0;
    bool selection = false;
    std::vector<int> ran;
    shell::ShellServices& s = shell::Services();
    s.DigitWindowCount = [&] { return digitWindows; };
    s.DigitHasSelection = [&](int doc) { return selection && doc == 2; };
    // Packs tool and document into one number: tool 11 on document 2 gives 11 * 100 + 2 = 1102.
    s.DigitSideBarTool = [&](int tool, int doc) { ran.push_back(tool * 100 + doc); };

    messages->Expect(platform::MsgAnswer::Ok);
    SideBarToolClick(9);
    EXPECT_EQ(messages->LastText(), "Create a new file");

    digitWindows = 1;
    ui->activeTag = 0;  // an analog window is active: nothing, no message
    SideBarToolClick(13);
    // The one message is still that of the first click, so this click added none.
    EXPECT_TRUE(messages->shown.size() == 1);

    // Tag 12 is taken as digital document 2, the one DigitHasSelection answers for.
    ui->activeTag = 12;
    messages->Expect(platform::MsgAnswer::Ok);
    SideBarToolClick(14);
    EXPECT_EQ(messages->LastText(), "Please select the valid digital waveform");
    selection = true;
    SideBarToolClick(11);
    EXPECT_EQ(ran, std::vector<int>{1102});
}

TEST_F(ModeCommandsTest, ResizeAndInsertNeedTheirPreconditions) {
    AnalogWaveRecord& w = MakeWave(100, 50, "F0-49");
    ResizeCommand();
    EXPECT_EQ(resizeDialogs, 0) << "no selection: nothing, no message";
    Select(0, 9);
    ResizeCommand();
    EXPECT_EQ(resizeDialogs, 1);
    InsertStandardWaveCommand();
    EXPECT_EQ(standardWaveTypes.size(), 1u);
    // With no active window the five commands below must do nothing and stay silent, although the
    // wave still exists and has a selection. The counters therefore keep the value 1 from before.
    ui->activeTag = -1;
    InsertStandardWaveCommand();
    ResizeCommand();
    HandDrawCommand();
    ZoomModeCommand(ZoomMode::X);
    ZoomAresBtn_MouseClick(0);
    EXPECT_EQ(standardWaveTypes.size(), 1u);
    EXPECT_EQ(resizeDialogs, 1);
    EXPECT_FALSE(w.HandDraw || w.ZoomXMode);
    EXPECT_TRUE(messages->shown.empty());
}
