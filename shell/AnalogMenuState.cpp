/*
 * Works out which analog menu items are enabled and checked. The MenuState functions only turn a
 * wave record and a few counts into a list of changes, with a null record standing for no active
 * analog window. The Refresh functions gather those inputs from the globals and pass the list to
 * ApplyControlChanges. Fetching the active record also makes its slot CurrentAnalogWave, so
 * opening a menu has that side effect. An item left out of a list keeps the state it last showed.
 */
#include "shell/AnalogMenuState.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "shell/DigitalWiring.h"

#include <initializer_list>
#include <set>

namespace quillon::shell {
using namespace core;

namespace {
// A digital window's tag is this base plus its slot, so slots 0 to 9 have the tags 10 to 19.
constexpr int DigitTagBase = 10;
constexpr int DigitSlotLimit = 10;

// The empty check field leaves the item's mark as it is; EnableChecked sets the mark as well, so a
// mode that is off clears it.
ControlChange Enable(const char* item, bool enabled) { return {item, enabled, {}, {}}; }
ControlChange EnableChecked(const char* item, bool enabled, bool checked) {
    return {item, enabled, {}, checked};
}

bool IsFull(const AnalogWaveRecord& w) { return w.DataDots >= w.MaxDots; }
// Inserting needs room in the wave, or a selection to replace.
bool CanInsert(const AnalogWaveRecord& w) { return !IsFull(w) || w.HasSelection; }

// Appends to what the list already holds, which lets FileMenuState enable New, Open and Exit
// before it greys the rest.
void DisableAll(ControlChanges& c, std::initializer_list<const char*> items) {
    for (const char* item : items) c.push_back(Enable(item, false));
}

// An item added to EditMenuState belongs here too: DisableAll greys this list when no analog wave
// is active, and AnalogMenuItemNames takes its names from it. The view, draw, rework and math
// lists have the same two uses.
constexpr std::initializer_list<const char*> kEditItems = {
    "MnuEdit_Undo", "MnuEdit_Resume", "MnuEdit_Cut", "MnuEdit_Copy",
    "MnuEdit_delet", "MnuEdit_Paste", "MnuEdit_SelAll"};
constexpr std::initializer_list<const char*> kViewItems = {
    "MnuView_Grid", "MnuView_DotLink", "MnuView_SegmentMark", "MnuView_ShowTime",
    "MnuView_ZoomOutFit", "MnuView_CurSorTrack", "MnuView_ZoomOutCenter", "MnuView_ZoomX",
    "MnuView_ZoomY", "MnuView_ZoomW", "MnuView_ZoomUndo", "MnuView_ZoomDisable"};
constexpr std::initializer_list<const char*> kDrawItems = {
    "MnuDraw_HandDraw", "MnuDraw_LineDraw", "MnuDraw_PointEdit", "MnuDraw_InsertStandardWave",
    "MNuDraw_AreaLimit", "MnuDraw_XLimit", "MnuDraw_YLimit", "MnuDraw_FixupLimit"};
constexpr std::initializer_list<const char*> kReworkItems = {
    "MnuRework_property", "MnuRework_Invert", "MnuRework_Mirror", "MnuRework_Resize"};
constexpr std::initializer_list<const char*> kMathItems = {
    "MnuMath_WaveMath", "MnuMath_ABS", "MnuMath_MathCut", "MnuMath_Filter", "MnuMath_Win",
    "MnuMath_WinMath"};
// The Idle and Select lists serve AnalogMenuItemNames alone, since the popup state functions take
// a record by reference and have no case without a wave.
constexpr std::initializer_list<const char*> kIdleItems = {
    "MnuIdle_Undo", "MnuIdle_Resume", "MnuIdle_Handdraw", "MnuIdle_LineDraw",
    "MnuIdle_pointEdit", "MnuIdle_Insert", "MnuIdle_SelAll"};
constexpr std::initializer_list<const char*> kSelectItems = {
    "MnuSelect_Cut", "MnuSelect_Copy", "MnuSelect_Delete", "MnuSelect_Paste",
    "MnuSelect_Insert", "MnuSelect_Wavemath", "MnuSelect_Abs", "MnuSelect_Resize",
    "MnuSelect_Invert", "MnuSelect_Mirror", "MnuSelect_MathCut", "Mnuselect_Smooth"};
constexpr std::initializer_list<const char*> kFileDocumentItems = {
    "MnuFile_Save", "MnuFile_SaveAs", "MnuFile_Print", "MnuFile_PrintView"};

// The record of the active analog window, made the current wave; null when
// no analog window is open or the active child is not one of them.
const AnalogWaveRecord* TakeActiveRecord() {
    if (AnalogWindowCount <= 0) return nullptr;
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return nullptr;
    // Code that works on CurrentAnalogWave now means the window whose menu is opening. When no
    // analog slot is active, the early returns leave the old value in place.
    CurrentAnalogWave = slot;
    return &AnalogWaves[slot];
}

// The context menus are popped by an analog window: no count test.
const AnalogWaveRecord* TakeActiveRecordOfCaller() {
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return nullptr;
    CurrentAnalogWave = slot;
    return &AnalogWaves[slot];
}
}  // namespace

// With a nonzero editorMode the record is ignored and digitRowCount decides. No value means no
// active digital document and greys the save and print items just as 0 rows does.
ControlChanges FileMenuState(int editorMode, const AnalogWaveRecord* w,
                             std::optional<int> digitRowCount) {
    ControlChanges c;
    for (const char* item : {"MnuFile_New", "MnuFile_Open", "MnuFile_Exit"})
        c.push_back(Enable(item, true));
    if (editorMode != 0) {
        c.push_back(Enable("MnuFile_ImportWave", false));
        const bool hasRows = digitRowCount && *digitRowCount > 0;
        for (const char* item : kFileDocumentItems) c.push_back(Enable(item, hasRows));
        return c;
    }
    if (!w) {
        DisableAll(c, {"MnuFile_ImportWave", "MnuFile_Print", "MnuFile_PrintView", "MnuFile_Save",
                       "MnuFile_SaveAs"});
        return c;
    }
    // Import replaces the active wave, so it needs an analog window.
    for (const char* item : {"MnuFile_ImportWave", "MnuFile_Print", "MnuFile_PrintView"})
        c.push_back(Enable(item, true));
    // Saving needs at least one point, while Print and Print View above are enabled for an empty
    // wave too.
    c.push_back(Enable("MnuFile_Save", w->DataDots > 0));
    c.push_back(Enable("MnuFile_SaveAs", w->DataDots > 0));
    return c;
}

ControlChanges EditMenuState(const AnalogWaveRecord* w, int clipPointCount) {
    ControlChanges c;
    if (!w) {
        // Paste is greyed here as well, even with points in the clipboard, since there is no wave
        // to paste into.
        DisableAll(c, kEditItems);
        return c;
    }
    c.push_back(Enable("MnuEdit_Undo", w->UndoAvailable));
    c.push_back(Enable("MnuEdit_Resume", w->ResumeAvailable));
    c.push_back(Enable("MnuEdit_Cut", w->HasSelection));
    c.push_back(Enable("MnuEdit_Copy", w->HasSelection));
    c.push_back(Enable("MnuEdit_delet", w->HasSelection));
    // Paste follows the clipboard alone, whether or not the wave is full.
    c.push_back(Enable("MnuEdit_Paste", clipPointCount > 0));
    c.push_back(Enable("MnuEdit_SelAll", w->DataDots > 0));
    return c;
}

ControlChanges ViewMenuState(const AnalogWaveRecord* w) {
    ControlChanges c;
    if (!w) {
        DisableAll(c, kViewItems);  // check marks stay
        return c;
    }
    // These five do not depend on the number of points, so they stay enabled on an empty wave.
    c.push_back(EnableChecked("MnuView_Grid", true, w->ShowGrid));
    c.push_back(EnableChecked("MnuView_DotLink", true, w->DotLink));
    c.push_back(EnableChecked("MnuView_SegmentMark", true, w->ShowSegmentMarks));
    c.push_back(EnableChecked("MnuView_ShowTime", true, w->ShowTime));
    c.push_back(EnableChecked("MnuView_ZoomOutFit", true, w->ExpandToSuit));
    // The zoom modes need two points; at exactly one they keep what the
    // last refresh showed.
    if (w->DataDots >= 2) {
        c.push_back(EnableChecked("MnuView_CurSorTrack", true, w->CursorTrack));
        c.push_back(EnableChecked("MnuView_ZoomOutCenter", true, w->ZoomCenterMode));
        c.push_back(EnableChecked("MnuView_ZoomX", true, w->ZoomXMode));
        c.push_back(EnableChecked("MnuView_ZoomY", true, w->ZoomYMode));
        c.push_back(EnableChecked("MnuView_ZoomW", true, w->ZoomRegionMode));
    } else if (w->DataDots <= 0) {
        // These entries grey the items but keep their check marks. A wave of 2 points takes the
        // branch above, one of 0 points comes here, and one of 1 point adds no entry for the five
        // items.
        DisableAll(c, {"MnuView_CurSorTrack", "MnuView_ZoomOutCenter", "MnuView_ZoomX",
                       "MnuView_ZoomY", "MnuView_ZoomW"});
    }
    // As the Zoom Undo and Zoom Disable buttons show for this wave.
    const bool hasPoints = w->DataDots > 0;
    // The test for points comes first, so a zoom flag still set on an empty wave does not enable
    // either item. A zoom on one axis is enough for Zoom Disable.
    c.push_back(Enable("MnuView_ZoomUndo", hasPoints && w->ZoomUndoAvailable));
    c.push_back(Enable("MnuView_ZoomDisable", hasPoints && (w->XZoomed || w->YZoomed)));
    return c;
}

ControlChanges DrawMenuState(const AnalogWaveRecord* w) {
    ControlChanges c;
    if (!w) {
        DisableAll(c, kDrawItems);
        return c;
    }
    c.push_back(EnableChecked("MnuDraw_HandDraw", true, w->HandDraw));
    c.push_back(EnableChecked("MnuDraw_LineDraw", true, w->LineDraw));
    c.push_back(EnableChecked("MnuDraw_PointEdit", true, w->PointEdit));
    // With 1000 points of at most 1000 this is enabled only while something is selected; with 999
    // it is enabled either way.
    c.push_back(Enable("MnuDraw_InsertStandardWave", CanInsert(*w)));
    // LimitFixed locks the three limit toggles: they go grey but still show which limits are on.
    // The fix item in turn needs LimitOn, so a limit has to be on before it can be fixed, and the
    // toggles stay grey until the fix is released.
    c.push_back(EnableChecked("MNuDraw_AreaLimit", !w->LimitFixed, w->LimitOn));
    c.push_back(EnableChecked("MnuDraw_XLimit", !w->LimitFixed, w->XLimitOn));
    c.push_back(EnableChecked("MnuDraw_YLimit", !w->LimitFixed, w->YLimitOn));
    c.push_back(EnableChecked("MnuDraw_FixupLimit", w->LimitOn, w->LimitFixed));
    return c;
}

ControlChanges ReworkMenuState(const AnalogWaveRecord* w) {
    ControlChanges c;
    if (!w) {
        DisableAll(c, kReworkItems);
        return c;
    }
    // The properties belong to the whole wave, so this item needs no selection, unlike the three
    // below.
    c.push_back(Enable("MnuRework_property", true));
    for (const char* item : {"MnuRework_Invert", "MnuRework_Mirror", "MnuRework_Resize"})
        c.push_back(Enable(item, w->HasSelection));
    return c;
}

// The last item looks beyond the active wave. If the active wave is empty with no selection and
// another open window has points, the first five items are grey and MnuMath_WinMath is enabled.
ControlChanges MathMenuState(const AnalogWaveRecord* w, bool someOpenWaveHasPoints) {
    ControlChanges c;
    if (!w) {
        DisableAll(c, kMathItems);
        return c;
    }
    c.push_back(Enable("MnuMath_WaveMath", w->HasSelection));
    c.push_back(Enable("MnuMath_ABS", w->HasSelection));
    c.push_back(Enable("MnuMath_MathCut", w->HasSelection && w->LimitFixed));
    c.push_back(Enable("MnuMath_Filter", w->DataDots > 0));
    c.push_back(Enable("MnuMath_Win", w->DataDots > 0));
    // Window math needs an operand: some open window with points.
    c.push_back(Enable("MnuMath_WinMath", someOpenWaveHasPoints));
    return c;
}

ControlChanges IdlePopupMenuState(const AnalogWaveRecord& w) {
    return {
        Enable("MnuIdle_Undo", w.UndoAvailable),
        Enable("MnuIdle_Resume", w.ResumeAvailable),
        EnableChecked("MnuIdle_Handdraw", true, w.HandDraw),
        EnableChecked("MnuIdle_LineDraw", true, w.LineDraw),
        EnableChecked("MnuIdle_pointEdit", true, w.PointEdit),
        Enable("MnuIdle_Insert", CanInsert(w)),
        Enable("MnuIdle_SelAll", w.DataDots > 0),
    };
}

// MnuSelect_MathCut tests only LimitFixed, because this menu is popped while the wave has a
// selection; MnuMath_MathCut can be reached without one and tests both.
ControlChanges SelectPopupMenuState(const AnalogWaveRecord& w, int clipPointCount) {
    return {
        Enable("MnuSelect_Cut", w.HasSelection),
        Enable("MnuSelect_Copy", w.HasSelection),
        Enable("MnuSelect_Delete", w.HasSelection),
        Enable("MnuSelect_Paste", clipPointCount > 0),
        Enable("MnuSelect_Insert", CanInsert(w)),
        Enable("MnuSelect_Wavemath", w.HasSelection),
        Enable("MnuSelect_Abs", w.HasSelection),
        Enable("MnuSelect_Resize", w.HasSelection),
        Enable("MnuSelect_Invert", w.HasSelection),
        Enable("MnuSelect_Mirror", w.HasSelection),
        Enable("MnuSelect_MathCut", w.LimitFixed),
        Enable("Mnuselect_Smooth", w.DataDots > 0),
    };
}

void RefreshFileMenu() {
    if (EditorMode != 0) {
        // The active digital document, when a digital window is active.
        std::optional<int> rows;
        // The row count stays empty unless a digital window is open and the active child's tag is
        // in the digital range; tag 13, for example, asks for the rows of slot 3. This branch
        // takes no analog record, so CurrentAnalogWave is unchanged.
        const int tag = Ui().ActiveChildTag();
        if (!shell::OpenDigitSlots().empty() && tag >= DigitTagBase &&
            tag < DigitTagBase + DigitSlotLimit)
            rows = shell::DigitRowCount(tag - DigitTagBase);
        ApplyControlChanges(FileMenuState(EditorMode, nullptr, rows));
        return;
    }
    ApplyControlChanges(FileMenuState(EditorMode, TakeActiveRecord(), std::nullopt));
}

void RefreshEditMenu() { ApplyControlChanges(EditMenuState(TakeActiveRecord(), ClipPointCount)); }
void RefreshViewMenu() { ApplyControlChanges(ViewMenuState(TakeActiveRecord())); }
void RefreshDrawMenu() { ApplyControlChanges(DrawMenuState(TakeActiveRecord())); }
void RefreshReworkMenu() { ApplyControlChanges(ReworkMenuState(TakeActiveRecord())); }

void RefreshMathMenu() {
    const AnalogWaveRecord* w = TakeActiveRecord();
    // The open analog windows, whichever slots they hold.
    bool someHasPoints = false;
    // Scans all the slots and not just the first AnalogWindowCount: with windows in slots 0 and 3
    // the count is 2, and slot 3 would be missed. AnalogSlotUsed is tested first so that points
    // left in an unused slot do not count. The loop ends at the first match.
    for (int slot = 0; slot < MaxAnalogWindows && !someHasPoints; ++slot)
        someHasPoints = AnalogSlotUsed[slot] && AnalogWaves[slot].DataDots > 0;
    ApplyControlChanges(MathMenuState(w, someHasPoints));
}

// Without an active analog window nothing is applied and the items keep their last state, whereas
// the menus on the bar are greyed in that case.
void RefreshIdlePopupMenu() {
    if (const AnalogWaveRecord* w = TakeActiveRecordOfCaller())
        ApplyControlChanges(IdlePopupMenuState(*w));
}

void RefreshSelectPopupMenu() {
    if (const AnalogWaveRecord* w = TakeActiveRecordOfCaller())
        ApplyControlChanges(SelectPopupMenuState(*w, ClipPointCount));
}

// The set drops repeated names and sorts them, so the result does not depend on the order of the
// lists.
std::vector<std::string> AnalogMenuItemNames() {
    std::set<std::string> names;
    for (auto list : {kEditItems, kViewItems, kDrawItems, kReworkItems, kMathItems, kIdleItems,
                      kSelectItems, kFileDocumentItems})
        for (const char* item : list) names.insert(item);
    // FileMenuState names these four directly and no list above holds them, so they are added by
    // hand.
    for (const char* item : {"MnuFile_New", "MnuFile_Open", "MnuFile_Exit", "MnuFile_ImportWave"})
        names.insert(item);
    return {names.begin(), names.end()};
}

}  // namespace quillon::shell
