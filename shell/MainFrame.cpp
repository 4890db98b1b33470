/*
 * Runs maximize, restore and the size limits from one shared flag, layout::MainMaximized, rather
 * than from the platform's own state. A caption double click or the Max button records the current
 * rectangle, flips the flag, then sets button faces and geometry from it. The resize handler reads
 * the same flag, turns a platform maximize into it and applies the limits last.
 */
#include "shell/MainFrame.h"

#include "core/Globals.h"
#include "platform/MessageBox.h"

namespace quillon::shell {
using namespace core;

float CaptionPressX = 0.0f, CaptionPressY = 0.0f;

namespace {
bool inResize = false;

// Called only while MainMaximized is still false: a call in the maximized state would overwrite
// the rectangle that restore goes back to.
void RecordRestoreRectangle(MainFrameWindow& w) {
    layout::MainRestoreLeft = w.WindowLeft();
    layout::MainRestoreTop = w.WindowTop();
    layout::MainRestoreWidth = w.WindowWidth();
    layout::MainRestoreHeight = w.WindowHeight();
}

void ApplyRestoreRectangle(MainFrameWindow& w) {
    w.SetWindowLeft(layout::MainRestoreLeft);
    w.SetWindowTop(layout::MainRestoreTop);
    w.SetWindowWidth(layout::MainRestoreWidth);
    w.SetWindowHeight(layout::MainRestoreHeight);
}

// Steps 4 and 5 of the Max button: faces, then the geometry of the new state.
void ApplyMaximizedState(MainFrameWindow& w) {
    layout::SetMaximizeButtonPictures(layout::MainMaximized);
    if (layout::MainMaximized)
        ApplyMaximizeGeometry(w);
    else
        ApplyRestoreRectangle(w);
}
}  // namespace

// The resolution is MaxMainWidth by MaxMainHeight at 15 twips a pixel: 19200 / 15 = 1280 and 15360
// / 15 = 1024.
const char* LargeScreenWarning(int languageIndex) {
    return languageIndex == LanguageChinese ? "软件支持屏幕最大分辨率1280×1024"
                                            : "Software support for the largest screen resolution is 1280 × 1024";
}

void dragflaglbl_MouseDown(MainFrameWindow& window, int, int, float x, float y) {
    if (!layout::MainMaximized) window.StartMove();
    CaptionPressX = x;
    CaptionPressY = y;
}

bool CaptionDoubleClickIgnored(int editorMode, float x, float y) {
    if (editorMode == 0) {
        return (y >= 960 && y <= 1275 && x < 6315) || (y >= 720 && y <= 870 && x < 9870);
    }
    return (y >= 720 && y <= 870 && x < 9300) || (y >= 960 && y <= 1275 && x < 3810);
}

void dragflaglbl_DblClick(MainFrameWindow& window, int) {
    // The double click brings no position, so the one saved by its press is tested. In mode 0 a
    // press at (5000, 1000) is ignored, one at (7000, 1000) is not, as 7000 lies past 6315.
    if (CaptionDoubleClickIgnored(EditorMode, CaptionPressX, CaptionPressY)) return;
    if (!layout::MainMaximized) RecordRestoreRectangle(window);
    layout::MainMaximized = !layout::MainMaximized;
    ApplyMaximizedState(window);
}

void MaxAbtn_MouseClick(MainFrameWindow& window) {
    if (!layout::MainMaximized) RecordRestoreRectangle(window);
    layout::MainMaximized = !layout::MainMaximized;
    // Tested after the flip, so only maximizing is refused and a restore passes. Faces and
    // geometry are still untouched here, so clearing the flag undoes the click.
    if (layout::MainMaximized &&
        (window.ScreenWidth() > MaxMainWidth || window.ScreenHeight() > MaxMainHeight)) {
        platform::ShowMessage(LargeScreenWarning(LanguageIndex), "Quillon", platform::MsgButtons::Ok,
                              platform::MsgIcon::Warning);
        layout::MainMaximized = false;
        return;
    }
    ApplyMaximizedState(window);
}

void MinimizeAbtn_MouseClick(MainFrameWindow& window) { window.SetMinimizedState(); }

void ApplyMaximizeGeometry(MainFrameWindow& window) {
    layout::TwipRect area = window.AvailableArea();
    window.SetWindowLeft(area.left);
    window.SetWindowTop(area.top);
    window.SetWindowWidth(area.width);
    window.SetWindowHeight(area.height);
}

void MDIForm_Resize(MainFrameWindow& window) {
    if (inResize) return;
    if (window.IsMinimized()) return;
    inResize = true;
    if (window.IsPlatformMaximized()) {
        window.SetNormalState();
        layout::MainMaximized = true;
        layout::SetMaximizeButtonPictures(layout::MainMaximized);
    }
    // The limits come after the maximize geometry and so cut it too: an area 28800 twips wide ends
    // at 19200.
    if (layout::MainMaximized) ApplyMaximizeGeometry(window);
    if (window.WindowWidth() < MinMainWidth) window.SetWindowWidth(MinMainWidth);
    if (window.WindowHeight() < MinMainHeight) window.SetWindowHeight(MinMainHeight);
    if (window.WindowWidth() > MaxMainWidth) window.SetWindowWidth(MaxMainWidth);
    if (window.WindowHeight() > MaxMainHeight) window.SetWindowHeight(MaxMainHeight);
    inResize = false;
}

}  // namespace quillon::shell
