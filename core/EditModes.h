#pragma once
// The per-window edit modes and display switches of an analog wave and the
// toolbar faces that show them: the limit lines (X, Y, both, fixed), select
// mode, hand drawing, line drawing, point editing, Select All, grid, dot
// link, segment marks and the time axis. None of these changes a point,
// takes an undo copy or marks the wave modified. With no analog window
// active they do nothing.
#include <cstdint>
#include <vector>

namespace quillon::core {

// ---- Limit lines (no-ops while the lines are fixed, except Fix) ----
void ToggleMarkArea();
void ToggleMarkX();
void ToggleMarkY();
// Fixes or frees the shown limit lines; nothing while none is shown.
void ToggleMarkFix();

// The limit buttons' faces and enabled states.
void RefreshMarkFixButton();
void DisableMarkFixButton();
void RefreshMarkXYButtons();
void DisableMarkXYButtons();
void RefreshMarkButton();
void DisableMarkButton();

// Selects every defined point (once; a second call while all is selected
// changes nothing), then ends line and hand drawing.
void SelectAllPoints();

// Select mode of the active wave and the select button's face and state.
void SetSelectMode(bool on);

// The drawing modes. Hand and line drawing exclude each other; switching
// either on turns select mode off, switching it off turns select mode on.
void ToggleHandDrawMode();
void ToggleLineDrawMode();
void TogglePointEditMode();

// Display switches. ToggleGrid acts on the slot passed, the others on the
// active wave.
void ToggleGrid(int slot);
void ToggleDotLink();
void ToggleSegmentMark();
void ToggleTimeAxis();

struct WavePoint;
// Called by the drawing gestures and the straight-line tool after they have
// written points; it has no effect.
void PointsChangedHook(std::vector<WavePoint>& points, std::int32_t& first, std::int32_t& second);

}  // namespace quillon::core
