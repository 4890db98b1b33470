#pragma once
// The skinned frame of the main window: moving it by its caption labels,
// the program's own maximize and restore, the refusal on large screens and
// the size limits. The rules act on the window through the layout's
// FrameView, so they run the same against the real window and a fake.
#include "layout/MainLayout.h"

namespace quillon::shell {

// Size limits of the main window, in twips.
constexpr int MinMainWidth = 12000;
constexpr int MinMainHeight = 9000;
constexpr int MaxMainWidth = 19200;
constexpr int MaxMainHeight = 15360;

// The main window beyond what the layout needs of it.
class MainFrameWindow : public layout::FrameView {
public:
    // The platform maximized the window (its own maximize, keyboard, ...).
    virtual bool IsPlatformMaximized() const = 0;
    virtual void SetNormalState() = 0;
    virtual void SetMinimizedState() = 0;
    // Starts moving the window with the mouse (the platform's own move).
    virtual void StartMove() = 0;
};

// Where the last press on a caption label fell, in twips from the label's
// top-left corner.
extern float CaptionPressX, CaptionPressY;

// A press on caption label `index` (any button) at (x, y) twips.
void dragflaglbl_MouseDown(MainFrameWindow& window, int index, int button, float x, float y);
// A double click on a caption label.
void dragflaglbl_DblClick(MainFrameWindow& window, int index);
// Whether a caption double click at (x, y) twips falls on a toolbar band of
// the tool set and is ignored.
bool CaptionDoubleClickIgnored(int editorMode, float x, float y);

void MaxAbtn_MouseClick(MainFrameWindow& window);
void MinimizeAbtn_MouseClick(MainFrameWindow& window);
// The resize event; changes it makes to the window do not re-enter it.
void MDIForm_Resize(MainFrameWindow& window);
// Puts the window at the maximize geometry: the screen's available area.
void ApplyMaximizeGeometry(MainFrameWindow& window);

// The warning shown when the screen is larger than the program supports.
const char* LargeScreenWarning(int languageIndex);

}  // namespace quillon::shell
