#pragma once
// The enabled state and check marks of the analog menus, recomputed from the
// active analog window's record right before a menu drops down.
#include "core/AnalogWave.h"
#include "shell/AnalogToolbarState.h"

#include <optional>
#include <string>
#include <vector>

namespace quillon::shell {

// The menus as data. `w` is the active analog window's record, null when no
// analog window is open.
ControlChanges FileMenuState(int editorMode, const core::AnalogWaveRecord* w,
                             std::optional<int> digitRowCount /* none: no digital window */);
ControlChanges EditMenuState(const core::AnalogWaveRecord* w, int clipPointCount);
ControlChanges ViewMenuState(const core::AnalogWaveRecord* w);
ControlChanges DrawMenuState(const core::AnalogWaveRecord* w);
ControlChanges ReworkMenuState(const core::AnalogWaveRecord* w);
// `someOpenWaveHasPoints`: an open analog window holds at least one point.
ControlChanges MathMenuState(const core::AnalogWaveRecord* w, bool someOpenWaveHasPoints);
ControlChanges IdlePopupMenuState(const core::AnalogWaveRecord& w);
ControlChanges SelectPopupMenuState(const core::AnalogWaveRecord& w, int clipPointCount);

// The drawn menu bar calls these before it pops the File, Edit, View, Draw,
// Rework and Math menus (File in both tool sets, the others in the analog
// tool set).
void RefreshFileMenu();
void RefreshEditMenu();
void RefreshViewMenu();
void RefreshDrawMenu();
void RefreshReworkMenu();
void RefreshMathMenu();
// The analog wave window calls these before it pops its Idle (no selection)
// or Select context menu.
void RefreshIdlePopupMenu();
void RefreshSelectPopupMenu();

// Every menu item the routines above set.
std::vector<std::string> AnalogMenuItemNames();

}  // namespace quillon::shell
