#pragma once
// The enabled state and check marks of the analog menus, recomputed from the
// active analog window's record right before a menu drops down.
#include "core/AnalogWave.h"
#include "shell/AnalogToolbarState.h"

#include <optional>
#include <string>
#include <vector>

// The menus as data. `w` is the active analog window's record, null when no
// analog window is open.
ControlChanges FileMenuState(int editorMode, const AnalogWaveRecord* w,
                             std::optional<int> digitRowCount /* none: no digital window */);
ControlChanges EditMenuState(const AnalogWaveRecord* w, int clipPointCount);
ControlChanges ViewMenuState(const AnalogWaveRecord* w);
ControlChanges DrawMenuState(const AnalogWaveRecord* w);
ControlChanges ReworkMenuState(const AnalogWaveRecord* w);
// `someOpenWaveHasPoints`: an open analog window holds at least one point.
ControlChanges MathMenuState(const AnalogWaveRecord* w, bool someOpenWaveHasPoints);
ControlChanges IdlePopupMenuState(const AnalogWaveRecord& w);
ControlChanges SelectPopupMenuState(const AnalogWaveRecord& w, int clipPointCount);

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
