// The analog commands of the Edit, View and Draw menus, the mode, limit,
// grid, cursor-track, expand and zoom buttons, the typed panels' OK and
// unit buttons and the side bar. Every command acts on the active analog
// window and does nothing while none is active.
#include "shell/AnalogCommands.h"

#include "analog_ops/ResizeModel.h"
#include "analog_ops/StandardWaveModel.h"
#include "analog_view/DrawAnalogWave.h"
#include "analog_view/WaveFrm.h"
#include "core/AnalogWave.h"
#include "core/ButtonFaces.h"
#include "core/Clipboard.h"
#include "core/EditAvailability.h"
#include "core/EditModes.h"
#include "core/Globals.h"
#include "core/LineTool.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Ports.h"
#include "core/Smoothing.h"
#include "core/Undo.h"
#include "platform/MessageBox.h"
#include "shell/AnalogToolbarState.h"
#include "shell/ShellState.h"
#include "shell/TypedEntry.h"
#include "core/InfoPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillon::shell {
using namespace core;

namespace f = toolbar_face;

namespace {
// The active analog window's record, made the current wave; null when the
// active child is no analog window.
AnalogWaveRecord* Active(int& slot) {
    // The slot is written before the test, so after a null return it holds a negative value and
    // must not be used as an index.
    slot = ActiveAnalogSlot();
    if (slot < 0) return nullptr;
    CurrentAnalogWave = slot;
    return &AnalogWaves[slot];
}

// Runs a command of the digital editor by its routine name. The name is a plain string, so a
// misspelt one still compiles.
void Digit(const char* routine) {
    CallHook("Services.DigitCommand", shell::Services().DigitCommand, routine);
}

void Notify(const std::string& text) {
    platform::ShowMessage(text, "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::None);
}

// The language is read at each call, so a switch takes effect with the next message. Every
// language but Chinese gets the English text.
const char* Twin(const char* chinese, const char* english) {
    return LanguageIndex == LanguageChinese ? chinese : english;
}

// The faces do not follow the flags by themselves: call this after the four zoom flags have their
// final values.
void ZoomButtonFaces(const AnalogWaveRecord& w) {
    SetZoomCenterButtonPicture(w.ZoomCenterMode);
    SetZoomXButtonPicture(w.ZoomXMode);
    SetZoomYButtonPicture(w.ZoomYMode);
    SetZoomRegionButtonPicture(w.ZoomRegionMode);
}

// Indices are inclusive and levels run from 1.0 at the top down to -1.0. A wave of 1000 points
// gets the view 0..999.
void WholeView(AnalogWaveRecord& w) {
    w.ViewStart = 0;
    w.ViewEnd = w.MaxDots - 1;
    w.ViewTop = 1.0;
    w.ViewBottom = -1.0;
}

// A typed index read from a box, within lo..hi.
std::int32_t IndexFromText(const std::string& text, double lo, double hi) {
    // Text that is no number counts as 0 and is then raised to lo. Halves round to the even
    // neighbour under the default rounding mode, so 2.5 gives 2 and 3.5 gives 4. The clamp needs
    // lo <= hi, which the callers see to.
    const double v = std::clamp(TextToNumber(text).value_or(0.0), lo, hi);
    return static_cast<std::int32_t>(std::nearbyint(v));
}

// A typed level in volts from its field and unit, within the wave's range.
double VoltsOf(double value, std::int16_t unit, double vpp) {
    // The unit is a divisor, and 0 counts as 1 to avoid a division by zero. With vpp 4, a value of
    // 2500 in unit 1000 is 2.5 volts and is cut to 2. Callers refuse a vpp of 0 or less first,
    // which keeps the clamp bounds in order.
    const double h = vpp / 2.0;
    return std::clamp(value / (unit == 0 ? 1 : unit), -h, h);
}
}  // namespace

// ---------------------------------------------------------------------------
// Edit commands

void EditButtonCommand(EditButton button) {
    // Both editors share these buttons, and EditorMode 1 sends them to the digital one. The
    // enumerator's value indexes the table, so the names must stay in the order of EditButton.
    if (EditorMode == 1) {
        static const char* const digital[] = {"UndoDigitEdit", "ResumeDigitEdit", "CutDigit",
                                              "CopyDigit",     "RepasteChannels", "DeleteDigit"};
        Digit(digital[static_cast<int>(button)]);
        return;
    }
    switch (button) {
        case EditButton::Undo: UndoAnalogEdit(); break;
        case EditButton::Resume: ResumeAnalogEdit(); break;
        case EditButton::Cut: CutSelection(); break;
        case EditButton::Copy: CopySelection(); break;
        case EditButton::Paste: PasteClipboardPoints(); break;
        case EditButton::Delete: DeleteSelection(); break;
    }
}

void ResizeCommand() {
    int slot = -1;
    AnalogWaveRecord* w = Active(slot);
    // Without a selection the dialog does not open, though the active window has already become
    // the current wave.
    if (!w || !w->HasSelection) return;
    analog_ops::RunResizeDialog();
}

void InsertStandardWaveCommand() {
    if (ActiveAnalogSlot() < 0) return;
    analog_ops::RunStandardWaveDialog();
}

// ---------------------------------------------------------------------------
// Draw modes

namespace {
// Hand and line drawing share this path and differ only in the toggle near the end. The competing
// modes are cleared first, so the toggle runs with zoom, cursor track and point editing already
// off.
void DrawingCommand(bool hand) {
    int slot = -1;
    AnalogWaveRecord* w = Active(slot);
    if (!w) return;
    // Ends the polyline before any mode flag changes, while the record still describes the mode it
    // was drawn in.
    analog_view::EndOpenPolyline(slot);
    w->ZoomXMode = w->ZoomYMode = w->ZoomRegionMode = w->ZoomCenterMode = false;
    w->CursorTrack = false;
    w->PointEdit = false;
    Ui().SetFace("EditPointAresBtn", f::EditPointOff);
    ZoomButtonFaces(*w);
    // This reads CursorTrack back from the record, so it must come after the flag is cleared
    // above.
    SetCursorTrackButtonPicture();
    if (hand)
        ToggleHandDrawMode();
    else
        ToggleLineDrawMode();
    ClearSelection();
    analog_view::RedrawAnalogView(slot, false);
}
}  // namespace

void HandDrawCommand() { DrawingCommand(true); }
void LineDrawCommand() { DrawingCommand(false); }

void PointEditCommand() { TogglePointEditMode(); }

// The button serves both editors, so it has to choose by EditorMode. The menu command above goes
// straight to the analog toggle.
void EditPointButtonCommand() {
    if (EditorMode == 1) {
        Digit("ToggleDigitPointEditMode");
        return;
    }
    TogglePointEditMode();
}

// ---------------------------------------------------------------------------
// View

void GridCommand() {
    int slot = -1;
    // Only the slot is used here, but the call also makes the active window the current wave.
    if (!Active(slot)) return;
    ToggleGrid(slot);
}

void CursorTrackCommand() {
    int slot = -1;
    AnalogWaveRecord* w = Active(slot);
    if (!w) return;
    analog_view::EndOpenPolyline(slot);
    // Cursor track and select mode are opposites here: switching tracking on turns selecting off,
    // and switching it off turns selecting on again.
    w->CursorTrack = !w->CursorTrack;
    // Both branches below run this, but at different moments: before select mode goes off, and
    // after it comes on. Keep that order when changing either branch.
    auto drawingOff = [w] {
        w->HandDraw = false;
        Ui().SetFace("HandDrawAresBtn", f::HandDrawOff);
        w->LineDraw = false;
        Ui().SetFace("LineDrawAresBtn", f::LineDrawOff);
    };
    if (w->CursorTrack) {
        drawingOff();
        SetSelectMode(false);
    } else {
        SetSelectMode(true);
        drawingOff();
    }
    w->PointEdit = false;
    Ui().SetFace("EditPointAresBtn", f::EditPointOff);
    // Whichever way tracking was switched, no zoom mode or point editing survives the command.
    w->ZoomXMode = w->ZoomYMode = w->ZoomRegionMode = w->ZoomCenterMode = false;
    ZoomButtonFaces(*w);
    SetCursorTrackButtonPicture();
    ClearSelection();
    analog_view::RedrawAnalogView(slot, false);
}

// ---------------------------------------------------------------------------
// Zoom modes

void ZoomModeCommand(ZoomMode mode) {
    // Switches one zoom mode on or off and clears every other mode. It leaves the view bounds
    // alone; for typed ranges the zoom itself happens in ZoomAresBtn_MouseClick, which reads the
    // flag set here.
    int slot = -1;
    AnalogWaveRecord* w = Active(slot);
    if (!w) return;
    analog_view::EndOpenPolyline(slot);
    w->HandDraw = false;
    Ui().SetFace("HandDrawAresBtn", f::HandDrawOff);
    w->LineDraw = false;
    Ui().SetFace("LineDrawAresBtn", f::LineDrawOff);
    w->PointEdit = false;
    Ui().SetFace("EditPointAresBtn", f::EditPointOff);
    w->CursorTrack = false;
    SetCursorTrackButtonPicture();
    // A pointer to member lets the code below treat the four flags alike. Any mode other than X, Y
    // or Region falls through to the centre flag.
    bool AnalogWaveRecord::*flag = mode == ZoomMode::X        ? &AnalogWaveRecord::ZoomXMode
                                   : mode == ZoomMode::Y      ? &AnalogWaveRecord::ZoomYMode
                                   : mode == ZoomMode::Region ? &AnalogWaveRecord::ZoomRegionMode
                                                              : &AnalogWaveRecord::ZoomCenterMode;
    // The new state must be read before the four flags are cleared, otherwise it would always be
    // true and a second click could not switch the mode off. With X on, clicking X leaves all four
    // off, while clicking Y clears X and sets Y.
    const bool on = !(w->*flag);
    w->ExpandToSuit = false;
    w->ZoomXMode = w->ZoomYMode = w->ZoomRegionMode = w->ZoomCenterMode = false;
    w->*flag = on;
    SetExpandButtonPicture(w->ExpandToSuit);
    ZoomButtonFaces(*w);
    // Select mode takes over when the click switched the zoom mode off, so the window is not left
    // without a mode.
    SetSelectMode(!on);
    ClearSelection();
    analog_view::RedrawAnalogView(slot, true);
    UpdateInfoPanel(slot);
}

// Only a toolbar call turns select mode on and clears the selection. Other callers get the same
// view change with both left as they are.
void ExpandToSuitCommand(bool fromToolbar) {
    int slot = -1;
    AnalogWaveRecord* w = Active(slot);
    if (!w) return;
    w->ExpandToSuit = !w->ExpandToSuit;
    w->ZoomXMode = w->ZoomYMode = w->ZoomRegionMode = w->ZoomCenterMode = false;
    // An expanded view does not count as zoomed, so Zoom Disable goes off even when fewer than
    // MaxDots points are shown. The flags must be cleared before the button update, which reads
    // them.
    w->YZoomed = w->XZoomed = false;
    UpdateZoomNotButton();
    SetExpandButtonPicture(w->ExpandToSuit);
    ZoomButtonFaces(*w);
    if (fromToolbar) SetSelectMode(true);
    if (w->ExpandToSuit) {
        // One point would give the empty range 0..0. The flag and the faces have changed by now,
        // but the view keeps its bounds.
        if (w->DataDots < 2) return;
        w->ViewStart = 0;
        // The view ends at the last point held, not at the wave's full length: 300 points in a
        // wave of 1000 give 0..299. The levels always span the full range.
        w->ViewEnd = w->DataDots - 1;
        w->ViewTop = 1.0;
        w->ViewBottom = -1.0;
    } else {
        WholeView(*w);
    }
    if (fromToolbar) ClearSelection();
    analog_view::RedrawAnalogView(slot, true);
}

void ZoomUndoCommand() {
    int slot = -1;
    AnalogWaveRecord* w = Active(slot);
    if (!w) return;
    // The saved view, kept inside the wave (its length may have changed
    // since the zoom).
    const std::int32_t last = std::max(w->MaxDots - 1, 0);
    // A saved view of 200..900 in a wave now 500 points long becomes 200..499.
    w->ViewStart = std::clamp(w->SavedViewStart, 0, last);
    w->ViewEnd = std::clamp(w->SavedViewEnd, 0, last);
    w->ViewTop = std::clamp(w->SavedViewTop, -1.0, 1.0);
    w->ViewBottom = std::clamp(w->SavedViewBottom, -1.0, 1.0);
    // Clamping can collapse the range: a saved 600..900 in a wave of 500 points ends as 499..499.
    // The whole wave is shown instead.
    if (w->ViewEnd <= w->ViewStart) {
        w->ViewStart = 0;
        w->ViewEnd = last;
    }
    // Equal levels would leave a view without height, so the full level range is used.
    if (w->ViewTop == w->ViewBottom) {
        w->ViewTop = 1.0;
        w->ViewBottom = -1.0;
    }
    // The zoom flags are worked out from the restored view, not saved with it. Exact comparison
    // holds because a full view is stored as exactly 1.0 and -1.0.
    w->YZoomed = !(w->ViewTop == 1.0 && w->ViewBottom == -1.0);
    w->XZoomed = !(w->ViewEnd == w->MaxDots - 1 && w->ViewStart == 0);
    UpdateZoomNotButton();
    analog_view::RedrawAnalogView(slot, true);
    Ui().SetEnabled("ZoomUndoAresBtn", false);
}

void ZoomDisableCommand() {
    int slot = -1;
    AnalogWaveRecord* w = Active(slot);
    if (!w) return;
    w->ZoomXMode = w->ZoomYMode = w->ZoomRegionMode = w->ZoomCenterMode = false;
    ZoomButtonFaces(*w);
    // Returning to the whole view also drops the saved one. The flag is cleared first because
    // UpdateZoomUndoButton reads it from the record.
    w->ZoomUndoAvailable = false;
    UpdateZoomUndoButton();
    SetSelectMode(true);
    WholeView(*w);
    w->YZoomed = w->XZoomed = false;
    UpdateZoomNotButton();
    analog_view::RedrawAnalogView(slot, true);
}

void ZoomNotButtonCommand() {
    if (EditorMode == 1) {
        Digit("DigitZoomDisable");
        return;
    }
    ZoomDisableCommand();
}

// ---------------------------------------------------------------------------
// Typed zoom

namespace {

// The view before a typed zoom, kept for one level of zoom undo.
void SaveViewForZoomUndo(AnalogWaveRecord& w) {
    // Call this once the input is accepted and before the view bounds change. A second typed zoom
    // overwrites the first saved view, so undo reaches back one step.
    w.SavedViewStart = w.ViewStart;
    w.SavedViewEnd = w.ViewEnd;
    w.SavedViewTop = w.ViewTop;
    w.SavedViewBottom = w.ViewBottom;
}

void OfferZoomUndo(AnalogWaveRecord& w) {
    // The button update reads the flag from the record, so the flag is set first.
    w.ZoomUndoAvailable = true;
    UpdateZoomUndoButton();
}

// The typed index range, smaller first.
void TakeIndexRange(AnalogWaveRecord& w, std::int32_t x1, std::int32_t x2) {
    // Sorting lets the user type the ends in either order and keeps ViewStart below ViewEnd: 400
    // and 100 give 100..400.
    w.ZoomIndex1 = std::min(x1, x2);
    w.ZoomIndex2 = std::max(x1, x2);
}

// The typed level range in the points' scale (h volts to 1), larger first.
void TakeLevelRange(AnalogWaveRecord& w, double y1, double y2, double h) {
    // With Vpp 4, h is 2, so levels of -0.5 and 1 volt become 0.5 for the top and -0.25 for the
    // bottom. h must not be 0, which TypedLevels has already ruled out.
    w.ZoomValue1 = std::max(y1, y2) / h;
    w.ZoomValue2 = std::min(y1, y2) / h;
}

// Levels in volts from the fields, or nothing while a field is empty.
bool TypedLevels(const AnalogWaveRecord& w, const std::optional<double>& a, std::int16_t ua,
                 const std::optional<double>& b, std::int16_t ub, double& y1, double& y2) {
    // On a false return y1 and y2 are not written, so callers test the result first. The Vpp test
    // also guards their divisions by h.
    if (!a || !b || w.Vpp <= 0.0) return false;
    y1 = VoltsOf(*a, ua, w.Vpp);
    y2 = VoltsOf(*b, ub, w.Vpp);
    return true;
}

// Horizontal: the two typed indices, at least one apart.
void TypedHorizontalZoom(AnalogWaveRecord& w) {
    // A shorter wave has no two different indices to zoom between.
    if (w.MaxDots < 2) return;
    shell::TypedEntry& boxes = shell::Boxes();
    const double lastIndex = w.MaxDots - 1.0;
    const std::int32_t x1 = IndexFromText(boxes.Text("ZoomHX1"), 0, lastIndex);
    const std::int32_t x2 = IndexFromText(boxes.Text("ZoomHX2"), 0, lastIndex);
    // The test runs on the clamped values: 1500 and 2000 in a wave of 1000 points both become 999
    // and are refused. Nothing has been saved or changed yet, so an earlier zoom undo stays
    // intact.
    if (std::abs(x2 - x1) < 1) return;
    SaveViewForZoomUndo(w);
    TakeIndexRange(w, x1, x2);
    OfferZoomUndo(w);
    w.ViewStart = w.ZoomIndex1;
    w.ViewEnd = w.ZoomIndex2;
    w.XZoomed = true;
    UpdateZoomNotButton();
}

// Vertical: the two typed levels, at least 0.001 apart in the points' scale.
void TypedVerticalZoom(AnalogWaveRecord& w) {
    const double h = w.Vpp / 2.0;
    double y1 = 0, y2 = 0;
    // The order matters: TypedLevels must succeed before anything is divided by h. With Vpp 4,
    // levels of 1 and 1.001 volts are only 0.0005 apart in the points' scale and are refused,
    // while 1 and 1.01 are 0.005 apart and pass.
    const bool apart = TypedLevels(w, w.ZoomVY1, w.ZoomVY1Unit, w.ZoomVY2, w.ZoomVY2Unit, y1, y2) &&
                       std::abs(y2 / h - y1 / h) >= 0.001;
    if (!apart) return;
    SaveViewForZoomUndo(w);
    TakeLevelRange(w, y1, y2, h);
    OfferZoomUndo(w);
    w.ViewTop = w.ZoomValue1;
    w.ViewBottom = w.ZoomValue2;
    w.YZoomed = true;
    UpdateZoomNotButton();
}

// Region: two typed corners; the index test, then the level test.
void TypedRegionZoom(AnalogWaveRecord& w) {
    shell::TypedEntry& boxes = shell::Boxes();
    const double lastIndex = w.MaxDots - 1.0;
    const double h = w.Vpp / 2.0;
    double y1 = 0, y2 = 0;
    const bool haveLevels = TypedLevels(w, w.ZoomY1, w.ZoomY1Unit, w.ZoomY2, w.ZoomY2Unit, y1, y2);
    // The lower limit of 0 keeps the clamp bounds in order for a wave without length. Both indices
    // are then 0 and the range is refused below.
    const std::int32_t x1 = IndexFromText(boxes.Text("ZoomX1"), 0, std::max(lastIndex, 0.0));
    const std::int32_t x2 = IndexFromText(boxes.Text("ZoomX2"), 0, std::max(lastIndex, 0.0));
    // Both axes must pass before anything is saved, so a region is never applied on one axis only.
    // haveLevels stands before the division by h for the same reason as in the vertical zoom.
    const bool apart = std::abs(x2 - x1) >= 1 && haveLevels && std::abs(y2 / h - y1 / h) >= 0.001;
    if (!apart) return;
    SaveViewForZoomUndo(w);
    TakeLevelRange(w, y1, y2, h);
    TakeIndexRange(w, x1, x2);
    OfferZoomUndo(w);
    w.ViewStart = w.ZoomIndex1;
    w.ViewEnd = w.ZoomIndex2;
    w.ViewTop = w.ZoomValue1;
    w.ViewBottom = w.ZoomValue2;
    w.YZoomed = w.XZoomed = true;
    UpdateZoomNotButton();
}

// Centre: half the span about the typed index. A centre needs a point on
// each side: an empty box means 1.
void TypedCentreZoom(AnalogWaveRecord& w, int slot) {
    // The centre may lie in 1..MaxDots-2, so three points are the least that allow one, at index
    // 1.
    if (w.MaxDots < 3) return;
    const std::string& text = shell::Boxes().Text("ZoomCenterX");
    const std::int32_t c = text.empty() ? 1 : IndexFromText(text, 1, w.MaxDots - 2.0);
    SaveViewForZoomUndo(w);
    OfferZoomUndo(w);
    ComputeCenterZoomRange(slot, c, w.ViewStart, w.ViewEnd, 2, w);
    // Only the horizontal flag is set. YZoomed keeps what an earlier vertical or region zoom left
    // there.
    w.XZoomed = true;
    UpdateZoomNotButton();
}

}  // namespace

// The zoom mode of the document picks the typed zoom; a refused range still
// redraws.
void ZoomAresBtn_MouseClick(int /*index*/) {
    if (AnalogWindowCount < 1) return;
    int slot = -1;
    AnalogWaveRecord* w = Active(slot);
    if (!w) return;
    // The flags are tested in a fixed order and the first one set wins. With no zoom mode on, the
    // click ends without a redraw.
    if (w->ZoomXMode)
        TypedHorizontalZoom(*w);
    else if (w->ZoomYMode)
        TypedVerticalZoom(*w);
    else if (w->ZoomRegionMode)
        TypedRegionZoom(*w);
    else if (w->ZoomCenterMode)
        TypedCentreZoom(*w, slot);
    else
        return;
    analog_view::RedrawAnalogView(slot, true);
}

// ---------------------------------------------------------------------------
// Point and line panels

void AresButton1_MouseClick() {
    int slot = -1;
    AnalogWaveRecord* w = Active(slot);
    if (!w) return;
    shell::TypedEntry& boxes = shell::Boxes();
    // Both the box text and the record's value are required. The values are dereferenced below, so
    // their tests must stay even if the text tests change.
    if (boxes.Text("txtValueX").empty() || boxes.Text("txtValueY").empty() || !w->EditX ||
        !w->EditY) {
        Notify(Twin("输入不能为空", "Please input value all!"));
        return;
    }
    if (w->MaxDots < 1 || w->Vpp <= 0.0) return;
    const std::int32_t x = std::clamp(*w->EditX, 0, w->MaxDots - 1);
    // Volts become the points' scale by dividing by half of Vpp: 1 volt with Vpp 4 gives 0.5.
    const double y = VoltsOf(*w->EditY, w->EditYUnit, w->Vpp) * 2.0 / w->Vpp;
    // A single point is drawn as a line whose two ends coincide.
    DrawLineBetweenPoints(x, x, y, y);
    // The new point can change the point count, on which the save, cursor track and zoom buttons
    // depend.
    UpdateViewButtons();
}

void OkAresBtn_MouseClick() {
    int slot = -1;
    AnalogWaveRecord* w = Active(slot);
    if (!w) return;
    shell::TypedEntry& boxes = shell::Boxes();
    // An empty box ends the command silently here, whereas the point panel shows a message.
    for (const char* box : {"txtLineX1", "txtLineX2", "txtLineY1", "txtLineY2"})
        if (boxes.Text(box).empty()) return;
    if (!w->LineX1 || !w->LineX2 || !w->LineY1 || !w->LineY2) return;
    if (w->MaxDots < 1 || w->Vpp <= 0.0) return;
    // The ends are not sorted as they are for a zoom, because each index must stay paired with its
    // own level.
    const std::int32_t x1 = std::clamp(*w->LineX1, 0, w->MaxDots - 1);
    const std::int32_t x2 = std::clamp(*w->LineX2, 0, w->MaxDots - 1);
    const double y1 = VoltsOf(*w->LineY1, w->LineY1Unit, w->Vpp) * 2.0 / w->Vpp;
    const double y2 = VoltsOf(*w->LineY2, w->LineY2Unit, w->Vpp) * 2.0 / w->Vpp;
    DrawLineBetweenPoints(x1, x2, y1, y2);
}

void OkAresBtn_KeyPress(int keyAscii) {
    // 13 is the carriage return, so Enter in the panel works like a click on OK.
    if (keyAscii == 13) OkAresBtn_MouseClick();
}

void VAresBtn_MouseClick(int index) { shell::Boxes().UnitClick(index, false); }
void mVAresBtn_MouseClick(int index) { shell::Boxes().UnitClick(index, true); }

// ---------------------------------------------------------------------------
// Side bar

void WaveAresBtn_MouseClick(int index) {
    // With no analog window at all the user gets a message. If some are open but another kind of
    // child is active, the click does nothing.
    if (AnalogWindowCount <= 0) {
        Notify(MessageText(26));
        return;
    }
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return;
    CurrentAnalogWave = slot;
    // The dialog call takes no arguments, so the chosen type travels in this global and must be
    // set beforehand.
    StandardWaveType = static_cast<std::int16_t>(index);
    analog_ops::RunStandardWaveDialog();
}

void SideBarToolClick(int tool) {
    // Tools 0 to 8 are the analog standard waves and 9 to 14 belong to the digital editor. Other
    // numbers are ignored.
    if (tool < 0 || tool > 14) return;
    if (tool < 9) {
        if (AnalogWindowCount == 0) {
            Notify(MessageText(26));
            return;
        }
        // The button's own enabled state decides whether a wave may be inserted, so the side bar
        // follows whatever EnableInsertTools and its counterpart last set. A disabled button is
        // reported as a full wave.
        if (Ui().Enabled(Indexed("WaveAresBtn", tool))) {
            WaveAresBtn_MouseClick(tool);
            return;
        }
        Notify(Twin("波形点数达到上限", "Waveform Dots up limit"));
        return;
    }
    shell::ShellServices& s = shell::Services();
    // A service that is not installed counts as no digital windows, so the user gets the message
    // instead of a call through an empty hook.
    const int digitWindows = s.DigitWindowCount ? s.DigitWindowCount() : 0;
    if (digitWindows <= 0) {
        Notify(MessageText(50));
        return;
    }
    // Child tags are offset by 10, so tag 12 means document 2. A tag below 10 gives a negative
    // number and is ignored.
    const int doc = Ui().ActiveChildTag() - 10;
    if (doc < 0) return;
    // A missing service is treated like a missing selection.
    if (!(s.DigitHasSelection && s.DigitHasSelection(doc))) {
        Notify(Twin("请选择有效的数字波形", "Please select the valid digital waveform"));
        return;
    }
    if (s.DigitSideBarTool) s.DigitSideBarTool(tool, doc);
}

}  // namespace quillon::shell
