/*
 * Turns the active analog window's record into enabled states and button faces.
 * ComputeAnalogToolbar builds a list of changes without touching a control, ApplyControlChanges
 * carries it out, and RefreshAnalogToolbar joins the two and then settles the insert tools. The
 * smaller updates change single buttons after a command, and several read their flag back from the
 * record, so the caller must store it first. Fetching the active record also makes it the current
 * wave, even when only a button is being updated.
 */
#include "shell/AnalogToolbarState.h"

#include "core/AnalogWave.h"
#include "core/EditAvailability.h"
#include "core/Ports.h"

#include <initializer_list>
#include <set>

namespace quillon::shell {
using namespace core;

namespace f = toolbar_face;

namespace {
// The buttons the full refresh switches off with no analog window open.
constexpr const char* kOffWithoutWindow[] = {
    "PrintAresBtn", "PasteAresBtn", "SelectAresBtn", "HandDrawAresBtn", "LineDrawAresBtn",
    "EditPointAresBtn", "SaveAresBtn", "MarkAresBtn", "MarkXAresBtn", "MarkYAresBtn",
    "MarkFixAresBtn", "GridAresBtn", "ExpandsuitAresBtn", "CutAresBtn", "CopyAresBtn",
    "DeletAresBtn", "CursorTrackAresBtn", "ZoomXAresBtn", "ZoomYAresBtn", "ZoomRegionAresBtn",
    "ZoomOutCenterAresBtn", "ZoomUndoAresBtn", "ZoomNotAresBtn", "UndoAresBtn", "ResumeAresBtn"};

// The buttons the full refresh switches off for a wave without points.
constexpr const char* kOffWithoutPoints[] = {
    "SaveAresBtn", "CutAresBtn", "CopyAresBtn", "DeletAresBtn", "CursorTrackAresBtn",
    "ZoomXAresBtn", "ZoomYAresBtn", "ZoomRegionAresBtn", "ZoomOutCenterAresBtn",
    "ZoomUndoAresBtn", "ZoomNotAresBtn"};

// The buttons that follow the point count after an edit.
constexpr const char* kViewButtons[] = {"SaveAresBtn", "CursorTrackAresBtn", "ZoomXAresBtn",
                                        "ZoomYAresBtn", "ZoomOutCenterAresBtn",
                                        "ZoomRegionAresBtn"};

// Shared by the loop that enables the buttons and the one that lists their names, so the two
// agree. The valid indices are 0 to 8.
constexpr int StandardWaveButtons = 9;

int Face(bool on, int onFace, int offFace) { return on ? onFace : offFace; }

// Empty braces leave a member unset, and ApplyControlChanges then skips that property. The button
// here keeps its face and check mark.
ControlChange Enable(const char* control, bool enabled) { return {control, enabled, {}, {}}; }
ControlChange EnableWithFace(const char* control, bool enabled, int face) {
    return {control, enabled, face, {}};
}
// Leaves the enabled state unset, so changing a picture cannot switch a button on or off.
ControlChange FaceOnly(const char* control, int face) { return {control, {}, face, {}}; }

// The record of the active analog window, made the current wave; null when
// no analog window is open or the active child is none of them.
AnalogWaveRecord* TakeActiveRecord() {
    // Callers get null both with no analog window and with another kind of child active. In either
    // case CurrentAnalogWave keeps its old value.
    if (AnalogWindowCount <= 0) return nullptr;
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return nullptr;
    CurrentAnalogWave = slot;
    return &AnalogWaves[slot];
}
}  // namespace

// Each test asks whether a member is set, not what it holds, so an explicit false is still
// applied. If a control occurs twice, the later entry wins.
void ApplyControlChanges(const ControlChanges& changes) {
    for (const ControlChange& c : changes) {
        if (c.enabled) Ui().SetEnabled(c.control, *c.enabled);
        if (c.face) Ui().SetFace(c.control, *c.face);
        if (c.checked) Ui().SetChecked(c.control, *c.checked);
    }
}

// The result depends on the two arguments alone, so the rules can be checked without any window.
// Each rule for a button's state belongs here and must agree with the single-button updates below.
AnalogToolbarState ComputeAnalogToolbar(const AnalogWaveRecord* w, int clipPointCount) {
    AnalogToolbarState state;
    ControlChanges& b = state.buttons;
    for (const char* name : {"NewAnaWaveAresBtn", "OpenAresBtn", "HelpAresBtn"})
        b.push_back(Enable(name, true));

    // The early return also leaves insertTools at Unchanged, so the refresh calls neither of the
    // insert routines.
    if (!w) {
        // Faces, the insert tools and the current wave stay as they were.
        for (const char* name : kOffWithoutWindow) b.push_back(Enable(name, false));
        return state;
    }

    b.push_back(Enable("PrintAresBtn", true));
    b.push_back(Enable("UndoAresBtn", w->UndoAvailable));
    b.push_back(Enable("ResumeAresBtn", w->ResumeAvailable));
    b.push_back(Enable("PasteAresBtn", clipPointCount > 0));

    // Select only shows select mode: enabled while it is on.
    b.push_back(EnableWithFace("SelectAresBtn", w->SelectMode,
                               Face(w->SelectMode, f::SelectOn, f::SelectOff)));

    // The drawing tools stay enabled for a wave without points, since drawing can supply the first
    // ones.
    b.push_back(EnableWithFace("HandDrawAresBtn", true,
                               Face(w->HandDraw, f::HandDrawOn, f::HandDrawOff)));
    b.push_back(EnableWithFace("LineDrawAresBtn", true,
                               Face(w->LineDraw, f::LineDrawOn, f::LineDrawOff)));
    b.push_back(EnableWithFace("EditPointAresBtn", true,
                               Face(w->PointEdit, f::EditPointOn, f::EditPointOff)));

    // Limit lines: fixed lines lock the three limit buttons.
    int markFace, markXFace, markYFace, markFixFace;
    // Fixing the lines takes over the faces of the other three buttons, whatever their own flags
    // say. The flags are kept, so the on and off faces return once the lines are released.
    if (w->LimitFixed) {
        markFixFace = f::MarkFixOn;
        markFace = f::MarkLocked;
        markXFace = f::MarkXLocked;
        markYFace = f::MarkYLocked;
    } else {
        // The no-limits face needs both the X and the Y limit off; one of them on is enough for
        // the ordinary off face.
        markFixFace = (!w->XLimitOn && !w->YLimitOn) ? f::MarkFixNoLimits : f::MarkFixOff;
        markFace = Face(w->LimitOn, f::MarkOn, f::MarkOff);
        markXFace = Face(w->XLimitOn, f::MarkXOn, f::MarkXOff);
        markYFace = Face(w->YLimitOn, f::MarkYOn, f::MarkYOff);
    }
    b.push_back(EnableWithFace("MarkAresBtn", !w->LimitFixed, markFace));
    b.push_back(EnableWithFace("MarkXAresBtn", !w->LimitFixed, markXFace));
    b.push_back(EnableWithFace("MarkYAresBtn", !w->LimitFixed, markYFace));
    // This button follows LimitOn and not LimitFixed, so fixing the lines does not lock the button
    // itself.
    b.push_back(EnableWithFace("MarkFixAresBtn", w->LimitOn, markFixFace));

    b.push_back(EnableWithFace("GridAresBtn", true, Face(w->ShowGrid, f::GridOn, f::GridOff)));
    b.push_back(EnableWithFace("ExpandsuitAresBtn", true,
                               Face(w->ExpandToSuit, f::ExpandOn, f::ExpandOff)));

    // Without points the buttons are only disabled and their faces stay as they were. Print, Undo,
    // Resume and Paste are judged above and do not depend on the point count.
    if (w->DataDots <= 0) {
        for (const char* name : kOffWithoutPoints) b.push_back(Enable(name, false));
    } else {
        b.push_back(Enable("SaveAresBtn", true));
        for (const char* name : {"CutAresBtn", "CopyAresBtn", "DeletAresBtn"})
            b.push_back(Enable(name, w->HasSelection));
        b.push_back(EnableWithFace("CursorTrackAresBtn", true,
                                   Face(w->CursorTrack, f::CursorTrackOn, f::CursorTrackOff)));
        b.push_back(EnableWithFace("ZoomXAresBtn", true, Face(w->ZoomXMode, f::ZoomXOn, f::ZoomXOff)));
        b.push_back(EnableWithFace("ZoomYAresBtn", true, Face(w->ZoomYMode, f::ZoomYOn, f::ZoomYOff)));
        b.push_back(EnableWithFace("ZoomRegionAresBtn", true,
                                   Face(w->ZoomRegionMode, f::ZoomRegionOn, f::ZoomRegionOff)));
        b.push_back(EnableWithFace("ZoomOutCenterAresBtn", true,
                                   Face(w->ZoomCenterMode, f::ZoomCenterOn, f::ZoomCenterOff)));
        b.push_back(Enable("ZoomUndoAresBtn", w->ZoomUndoAvailable));
        // The same condition stands in UpdateZoomNotButton; change both together, or the button's
        // state will depend on which ran last.
        b.push_back(Enable("ZoomNotAresBtn", w->XZoomed || w->YZoomed));
    }

    // The full refresh judges insertion by the point count alone.
    state.insertTools =
        w->DataDots < w->MaxDots ? InsertToolsAction::Enable : InsertToolsAction::Disable;
    return state;
}

void RefreshAnalogToolbar() {
    // Reading the record makes it the current wave, as selecting its mode does.
    const AnalogWaveRecord* w = TakeActiveRecord();
    const AnalogToolbarState state = ComputeAnalogToolbar(w, ClipPointCount);
    ApplyControlChanges(state.buttons);
    // A wave holding 999 of 1000 points enables the insert tools and a full one disables them.
    // Unchanged comes up only without an active record.
    switch (state.insertTools) {
        case InsertToolsAction::Enable: EnableInsertTools(); break;
        case InsertToolsAction::Disable: DisableInsertCommands(); break;
        case InsertToolsAction::Unchanged: break;
    }
}

void EnableInsertTools() {
    Ui().SetEnabled("MnuDraw_InsertStandardWave", true);
    Ui().SetEnabled("MnuIdle_Insert", true);
    // Paste also needs points in the clipboard, so it can stay off while the other insert tools
    // come on. The toolbar's own Paste button is not touched here.
    Ui().SetEnabled("MnuEdit_Paste", ClipPointCount > 0);
    for (int i = 0; i < StandardWaveButtons; ++i) Ui().SetEnabled(Indexed("WaveAresBtn", i), true);
}

// Works from the argument instead of the record, as do the four zoom faces below, so it needs no
// active window.
void SetExpandButtonPicture(bool on) {
    ApplyControlChanges({FaceOnly("ExpandsuitAresBtn", Face(on, f::ExpandOn, f::ExpandOff))});
}
void SetZoomXButtonPicture(bool on) {
    ApplyControlChanges({FaceOnly("ZoomXAresBtn", Face(on, f::ZoomXOn, f::ZoomXOff))});
}
void SetZoomYButtonPicture(bool on) {
    ApplyControlChanges({FaceOnly("ZoomYAresBtn", Face(on, f::ZoomYOn, f::ZoomYOff))});
}
void SetZoomRegionButtonPicture(bool on) {
    ApplyControlChanges(
        {FaceOnly("ZoomRegionAresBtn", Face(on, f::ZoomRegionOn, f::ZoomRegionOff))});
}
void SetZoomCenterButtonPicture(bool on) {
    ApplyControlChanges(
        {FaceOnly("ZoomOutCenterAresBtn", Face(on, f::ZoomCenterOn, f::ZoomCenterOff))});
}

// Takes no argument, unlike the faces above: it reads CursorTrack from the active record, so the
// flag must be changed before the call.
void SetCursorTrackButtonPicture() {
    const AnalogWaveRecord* w = TakeActiveRecord();
    if (!w) return;
    ApplyControlChanges(
        {FaceOnly("CursorTrackAresBtn", Face(w->CursorTrack, f::CursorTrackOn, f::CursorTrackOff))});
}

void UpdateZoomUndoButton() {
    const AnalogWaveRecord* w = TakeActiveRecord();
    if (!w) return;
    ApplyControlChanges({Enable("ZoomUndoAresBtn", w->ZoomUndoAvailable)});
}

void UpdateZoomNotButton() {
    const AnalogWaveRecord* w = TakeActiveRecord();
    if (!w) return;
    ApplyControlChanges({Enable("ZoomNotAresBtn", w->XZoomed || w->YZoomed)});
}

void UpdateViewButtons() {
    const AnalogWaveRecord* w = TakeActiveRecord();
    if (!w) return;
    if (w->DataDots == 1) return;  // one point: the buttons keep their state
    ControlChanges changes;
    // These buttons come on from two points here, while the full refresh already enables them at
    // one. With exactly one point the state therefore depends on which of the two ran last.
    for (const char* name : kViewButtons) changes.push_back(Enable(name, w->DataDots >= 2));
    ApplyControlChanges(changes);
}

// Calling this again only replaces the five hooks with the same routines.
void InstallAnalogToolbarHooks() {
    Hooks().RefreshAnalogToolbar = [] { RefreshAnalogToolbar(); };
    Hooks().EnableInsertTools = [] { EnableInsertTools(); };
    Hooks().UpdateViewButtons = [] { UpdateViewButtons(); };
    Hooks().UpdateZoomUndoButton = [] { UpdateZoomUndoButton(); };
    Hooks().UpdateZoomNotButton = [] { UpdateZoomNotButton(); };
}

std::vector<std::string> AnalogToolbarControlNames() {
    // The set drops duplicates and returns the names sorted. The other two button tables hold only
    // names already in kOffWithoutWindow; a name added to one of them alone must be inserted here
    // as well.
    std::set<std::string> names;
    for (const char* n : kOffWithoutWindow) names.insert(n);
    for (const char* n : {"NewAnaWaveAresBtn", "OpenAresBtn", "HelpAresBtn",
                          "MnuDraw_InsertStandardWave", "MnuIdle_Insert", "MnuEdit_Paste"})
        names.insert(n);
    for (int i = 0; i < StandardWaveButtons; ++i) names.insert(Indexed("WaveAresBtn", i));
    return {names.begin(), names.end()};
}

}  // namespace quillon::shell
