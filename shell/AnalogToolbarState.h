#pragma once
// The enabled state and the faces of the analog tool set's buttons, derived
// from the active analog window's record each time, and the insert tools.
// The buttons themselves hold the state; nothing here is stored.
#include "core/AnalogWave.h"
#include "core/ButtonFaces.h"

#include <optional>
#include <string>
#include <vector>

namespace quillon::shell {

// What to set on one control; unset members are left as they are.
struct ControlChange {
    std::string control;
    std::optional<bool> enabled;
    std::optional<int> face;      // bitmap resource of a button's normal face
    std::optional<bool> checked;  // check mark of a menu item
};
using ControlChanges = std::vector<ControlChange>;

// Sets the changes on the controls through the control port, in order.
void ApplyControlChanges(const ControlChanges& changes);


// What a full refresh does with the insert tools.
enum class InsertToolsAction { Unchanged, Enable, Disable };

struct AnalogToolbarState {
    ControlChanges buttons;
    InsertToolsAction insertTools = InsertToolsAction::Unchanged;
};

// The full refresh as data: `active` is the active analog window's record,
// or null when no analog window is open.
AnalogToolbarState ComputeAnalogToolbar(const core::AnalogWaveRecord* active, int clipPointCount);

// The full refresh of every analog button from the active window's record.
void RefreshAnalogToolbar();

// Insert Standard Wave (Draw and Idle menus) and the nine standard-wave
// buttons on; Edit > Paste on only while the clipboard holds points.
void EnableInsertTools();

// Faces of the mode buttons from a mode flag the caller has just changed.
void SetExpandButtonPicture(bool on);
void SetZoomXButtonPicture(bool on);
void SetZoomYButtonPicture(bool on);
void SetZoomRegionButtonPicture(bool on);
void SetZoomCenterButtonPicture(bool on);

// These act on the active analog window and do nothing while none is open.
void SetCursorTrackButtonPicture();
// Zoom Undo enabled exactly when the wave has a zoom to undo.
void UpdateZoomUndoButton();
// Zoom Disable enabled while the view is zoomed on either axis.
void UpdateZoomNotButton();
// Save, Cursor Track and the four zoom modes: on from two points, off at
// none, unchanged at exactly one.
void UpdateViewButtons();

// Installs RefreshAnalogToolbar, EnableInsertTools, UpdateViewButtons and the
// two zoom buttons' updates as the window hooks the document code calls.
void InstallAnalogToolbarHooks();

// Every control name the routines above set.
std::vector<std::string> AnalogToolbarControlNames();

}  // namespace quillon::shell
