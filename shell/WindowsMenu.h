#pragma once
// The Windows menu of the main window: cascade, tile horizontally, tile
// vertically, arrange the icons of minimized children, and the list of the
// open child windows. Cascade and tiling first take the children out of the
// program's own maximized style.
#include <QRect>

#include <vector>

class QMenu;

namespace quillon::shell {

// ---- Handlers of the menu's items ----
void Mnuwin_Cascade_Click();
void Mnuwin_Horizon_Click();
void Mnuwin_Vertical_Click();
void Mnuwin_Arrayicons_Click();

// Takes every open child window out of the program's own maximized style
// (minimize face on its third caption button, normal state) and clears
// ChildMaximized; nothing while the style is off or no child is open.
void RestoreFromOwnMaximizedStyle();

// Appends the window list: one entry per open child window, analog and
// digital, the active one checked; choosing an entry activates its window
// and brings a minimized one back (maximized while the others are).
void AppendWindowList(QMenu* menu);

// ---- Where the arrangements put `count` windows in `area` ----
// Cascade: each window one caption bar and frame lower and further right
// than the one before, all of one size; the last is the front one.
std::vector<QRect> CascadeGeometry(int count, const QRect& area);
// Tiles: horizontally, the windows stand one above another (several
// columns from four windows on); vertically, side by side (several rows).
std::vector<QRect> TileGeometry(int count, const QRect& area, bool horizontal);
// Minimized windows along the bottom edge from the left, rows upwards.
std::vector<QRect> IconGeometry(int count, const QRect& area);

}  // namespace quillon::shell
