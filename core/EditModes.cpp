/*
 * Switches the modes and display flags kept in each analog window's record and keeps the toolbar
 * in step with them. A typical toggle fetches the active record, leaves early when there is none,
 * flips its flag, sets the button faces and ends with a redraw or an info panel refresh. The limit
 * lines follow one rule: LimitOn is set while XLimitOn or YLimitOn is, and LimitFixed blocks the
 * toggles of all three. Hand drawing, line drawing and select mode displace one another.
 */
#include "core/EditModes.h"

#include "core/AnalogWave.h"
#include "core/ButtonFaces.h"
#include "core/EditAvailability.h"
#include "core/Ports.h"
#include "core/InfoPanel.h"

#include <cmath>

namespace quillon::core {

namespace f = toolbar_face;

namespace {
// The active analog window's record, or null when none is active.
AnalogWaveRecord* ActiveRecord(int* slotOut = nullptr) {
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return nullptr;
    if (slotOut) *slotOut = slot;
    return &AnalogWaves[slot];
}

// The same, made the current wave.
AnalogWaveRecord* TakeActiveRecord(int* slotOut = nullptr) {
    // The local slot starts at -1 and is handed out even on failure, so the caller gets a defined
    // value, whereas ActiveRecord leaves slotOut untouched when no window is active.
    int slot = -1;
    AnalogWaveRecord* w = ActiveRecord(&slot);
    if (w) CurrentAnalogWave = slot;
    if (slotOut) *slotOut = slot;
    return w;
}

void Face(const char* button, int face) { Ui().SetFace(button, face); }

// The fix button after a line toggle: enabled while any line shows.
void LimitShownFaces(bool shown) {
    if (shown) {
        Ui().SetEnabled("MarkFixAresBtn", true);
        Face("MarkFixAresBtn", f::MarkFixOff);
        Face("MarkAresBtn", f::MarkOn);
    } else {
        DisableMarkFixButton();
        Face("MarkAresBtn", f::MarkOff);
    }
}

void RefreshInfoPanelOf(int slot) { UpdateInfoPanel(slot); }
}  // namespace

// ---------------------------------------------------------------------------
// Limit lines

void RefreshMarkFixButton() {
    AnalogWaveRecord* w = ActiveRecord();
    Ui().SetEnabled("MarkFixAresBtn", true);
    Face("MarkFixAresBtn", w && w->LimitFixed ? f::MarkFixOn : f::MarkFixOff);
}

void DisableMarkFixButton() {
    Ui().SetEnabled("MarkFixAresBtn", false);
    Face("MarkFixAresBtn", f::MarkFixNoLimits);
}

void RefreshMarkXYButtons() {
    AnalogWaveRecord* w = ActiveRecord();
    Ui().SetEnabled("MarkXAresBtn", true);
    Ui().SetEnabled("MarkYAresBtn", true);
    Face("MarkXAresBtn", w && w->XLimitOn ? f::MarkXOn : f::MarkXOff);
    Face("MarkYAresBtn", w && w->YLimitOn ? f::MarkYOn : f::MarkYOff);
}

void DisableMarkXYButtons() {
    Ui().SetEnabled("MarkXAresBtn", false);
    Ui().SetEnabled("MarkYAresBtn", false);
    Face("MarkXAresBtn", f::MarkXLocked);
    Face("MarkYAresBtn", f::MarkYLocked);
}

void RefreshMarkButton() {
    AnalogWaveRecord* w = TakeActiveRecord();
    Ui().SetEnabled("MarkAresBtn", true);
    Face("MarkAresBtn", w && w->LimitOn ? f::MarkOn : f::MarkOff);
}

void DisableMarkButton() {
    Ui().SetEnabled("MarkAresBtn", false);
    Face("MarkAresBtn", f::MarkLocked);
}

void ToggleMarkArea() {
    int slot = -1;
    AnalogWaveRecord* w = ActiveRecord(&slot);
    if (!w || w->LimitFixed) return;
    // The common flag decides, not the single ones: with only the X lines shown LimitOn is already
    // true, so one press clears everything instead of adding Y.
    const bool on = !w->LimitOn;
    w->LimitOn = w->XLimitOn = w->YLimitOn = on;
    LimitShownFaces(on);
    RefreshMarkXYButtons();
    hooks::RedrawAnalogWave(slot, false);
}

namespace {
// The member pointers let X and Y share one routine: mine is the flag to flip, other the one that
// decides whether LimitOn may drop. With both on, switching X off keeps LimitOn because Y remains;
// switching Y off next clears LimitOn and disables the fix button.
void ToggleOneKind(bool AnalogWaveRecord::*mine, bool AnalogWaveRecord::*other) {
    int slot = -1;
    AnalogWaveRecord* w = ActiveRecord(&slot);
    if (!w || w->LimitFixed) return;
    if (w->*mine) {
        w->*mine = false;
        if (!(w->*other)) {
            w->LimitOn = false;
            LimitShownFaces(false);
        }
    } else {
        w->*mine = true;
        w->LimitOn = true;
        LimitShownFaces(true);
    }
    RefreshMarkXYButtons();
    hooks::RedrawAnalogWave(slot, false);
}
}  // namespace

void ToggleMarkX() { ToggleOneKind(&AnalogWaveRecord::XLimitOn, &AnalogWaveRecord::YLimitOn); }
void ToggleMarkY() { ToggleOneKind(&AnalogWaveRecord::YLimitOn, &AnalogWaveRecord::XLimitOn); }

void ToggleMarkFix() {
    int slot = -1;
    AnalogWaveRecord* w = ActiveRecord(&slot);
    if (!w || !(w->XLimitOn || w->YLimitOn)) return;
    w->LimitFixed = !w->LimitFixed;
    // Fixing locks the three toggle buttons and leaves the fix button as the way back; freeing
    // restores their faces from the flags, which fixing did not change.
    if (w->LimitFixed) {
        DisableMarkXYButtons();
        DisableMarkButton();
    } else {
        RefreshMarkXYButtons();
        RefreshMarkButton();
    }
    RefreshMarkFixButton();
    hooks::RedrawAnalogWave(slot, false);
}

// ---------------------------------------------------------------------------
// Select All and the modes

void SelectAllPoints() {
    int slot = -1;
    AnalogWaveRecord* w = ActiveRecord(&slot);
    if (!w) return;
    if (w->DataDots > 0 && !w->SelectAll) {
        int width = 0, height = 0;
        hooks::AnalogPlotSize(slot, width, height);
        const double span = static_cast<double>(w->ViewEnd) - w->ViewStart;
        if (span != 0.0) {
            // Maps an index to a pixel column of the view, computed in double and then rounded.
            // With width 500, ViewStart 200, ViewEnd 1200 and LastIndex 700, SelPixel2 is
            // 500*500/1000 = 250 and SelPixel1 is 500*(-200)/1000 = -100, so an edge of the band
            // may lie outside the plot.
            w->SelPixel2 = static_cast<std::int32_t>(
                std::nearbyint(width * (static_cast<double>(w->LastIndex) - w->ViewStart) / span));
            w->SelPixel1 =
                static_cast<std::int32_t>(std::nearbyint(width * (0.0 - w->ViewStart) / span));
        } else {
            // A view without span: the band covers the plot.
            w->SelPixel1 = 0;
            w->SelPixel2 = width;
        }
        w->SelStart = 0;
        w->SelEnd = w->LastIndex;
        w->HasSelection = true;
        w->SelectAll = true;
        // Every point is chosen, so no single segment stays picked.
        w->SegmentPicked = false;
        SetClipboardButtonsEnabled(true);
        hooks::RedrawAnalogWave(slot, false);
    }
    // Calling the toggle while its mode is on switches it off and turns select mode back on. The
    // line toggle also clears HandDraw, so at most one of these two calls runs.
    if (w->LineDraw) ToggleLineDrawMode();
    if (w->HandDraw) ToggleHandDrawMode();
}

void SetSelectMode(bool on) {
    AnalogWaveRecord* w = TakeActiveRecord();
    if (!w) return;
    w->SelectMode = on;
    Ui().SetEnabled("SelectAresBtn", on);
    Face("SelectAresBtn", on ? f::SelectOn : f::SelectOff);
}

void ToggleHandDrawMode() {
    int slot = -1;
    AnalogWaveRecord* w = TakeActiveRecord(&slot);
    if (!w) return;
    // The open polyline is ended while both mode flags still have their old values.
    hooks::EndOpenPolyline(slot);
    w->LineDraw = false;
    Face("LineDrawAresBtn", f::LineDrawOff);
    if (!w->HandDraw) {
        w->HandDraw = true;
        SetSelectMode(false);
        hooks::SetPlotPointer(slot, plot_pointer::HandDraw);
        Face("HandDrawAresBtn", f::HandDrawOn);
    } else {
        w->HandDraw = false;
        SetSelectMode(true);
        hooks::SetPlotPointer(slot, plot_pointer::Default);
        Face("HandDrawAresBtn", f::HandDrawOff);
    }
}

void ToggleLineDrawMode() {
    int slot = -1;
    AnalogWaveRecord* w = TakeActiveRecord(&slot);
    if (!w) return;
    hooks::EndOpenPolyline(slot);
    w->HandDraw = false;
    Face("HandDrawAresBtn", f::HandDrawOff);
    if (!w->LineDraw) {
        w->LineDraw = true;
        SetSelectMode(false);
        // Line drawing starts with unset end points, which the info panel shows as empty boxes;
        // switching it off leaves the values in the record.
        w->LineX1.reset();
        w->LineX2.reset();
        w->LineY1.reset();
        w->LineY2.reset();
        hooks::SetPlotPointer(slot, plot_pointer::LineDraw);
        Face("LineDrawAresBtn", f::LineDrawOn);
    } else {
        w->LineDraw = false;
        SetSelectMode(true);
        hooks::SetPlotPointer(slot, plot_pointer::Default);
        Face("LineDrawAresBtn", f::LineDrawOff);
    }
    RefreshInfoPanelOf(slot);
}

void TogglePointEditMode() {
    int slot = -1;
    AnalogWaveRecord* w = TakeActiveRecord(&slot);
    if (!w) return;
    if (w->PointEdit) {
        w->PointEdit = false;
        Face("EditPointAresBtn", f::EditPointOff);
    } else {
        w->PointEdit = true;
        Face("EditPointAresBtn", f::EditPointOn);
        // Unset fields let the refresh below empty both boxes when the point panel is chosen; a
        // leftover value would leave the box text as it was.
        w->EditX.reset();
        w->EditY.reset();
    }
    RefreshInfoPanelOf(slot);
}

// ---------------------------------------------------------------------------
// Display switches

void ToggleGrid(int slot) {
    // The slot comes from the caller, so it is checked against the table size before indexing;
    // CurrentAnalogWave stays as it was.
    if (slot < 0 || slot >= MaxAnalogWindows) return;
    AnalogWaveRecord& w = AnalogWaves[slot];
    w.ShowGrid = !w.ShowGrid;
    Face("GridAresBtn", w.ShowGrid ? f::GridOn : f::GridOff);
    hooks::RedrawAnalogWave(slot, true);
}

void ToggleDotLink() {
    int slot = -1;
    AnalogWaveRecord* w = TakeActiveRecord(&slot);
    if (!w) return;
    w->DotLink = !w->DotLink;
    hooks::RedrawAnalogWave(slot, false);
}

void ToggleSegmentMark() {
    int slot = -1;
    AnalogWaveRecord* w = TakeActiveRecord(&slot);
    if (!w) return;
    w->ShowSegmentMarks = !w->ShowSegmentMarks;
    hooks::RedrawAnalogWave(slot, false);
}

void ToggleTimeAxis() {
    int slot = -1;
    AnalogWaveRecord* w = TakeActiveRecord(&slot);
    if (!w) return;
    w->ShowTime = !w->ShowTime;
    // The button is locked while the axis shows time; ComputeInfoPanel passes over the point panel
    // in that state too.
    Ui().SetEnabled("EditPointAresBtn", !w->ShowTime);
    Face("EditPointAresBtn", w->ShowTime ? f::EditPointLocked : f::EditPointOff);
    hooks::RedrawAnalogWave(slot, true);
}

void PointsChangedHook(std::vector<WavePoint>&, std::int32_t&, std::int32_t&) {}

}  // namespace quillon::core
