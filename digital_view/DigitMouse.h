#pragma once
// The mouse of a digital window as plain controllers under the window's thin
// widgets: the wave picture (time cursor, rubber band, context menu, double
// click), the channel list (selection, bus expander, row drag with its drop
// marker, context menu, double click, the column separator) and the wave
// panel (the two scroll thumbs). Each call takes the document slot and the
// window's own mouse state, changes the document and asks the window port to
// redraw; what only the window can do (pop a menu, open the value dialog,
// set a pointer) is returned as an effect.
#include <cstdint>

namespace quillon::digital_view {

enum MouseButton : int { NoButton = 0, LeftButton = 1, RightButton = 2 };

// Pointer shapes: the toolkit's numbered pointers and two resource icons.
enum PointerShape : int {
    PointerUnchanged = -1,
    PointerDefault = 0,
    PointerSizeWE = 9,
    PointerNoDrop = 12,
    PointerBusy = 13,
    PointerOverThumb = 153,
    PointerHoldThumb = 154
};

struct MouseEffect {
    bool popup = false;      // pop the window's context menu at the event point
    bool evaluate = false;   // open the value dialog on the located target
    int pointer = PointerUnchanged;
};

// ---- Geometry of the wave picture ----
// d(x): the fractional dot position of pixel column x.
double DotPosition(int slot, double x);
// DotAt(x): d(x) - 0.5 made whole.
std::int32_t DotAt(int slot, double x);
// Band snapping: the top of the line a press falls in; the nearer boundary
// of the line a move falls in (y itself below the last line).
float BandPressTop(float y, int lineCount);
float BandMoveEdge(float y, int lineCount);
// The first and last list lines a band's top and bottom edges cover.
int BandFirstLine(float top, int lineCount);
int BandLastLine(float bottom, int lineCount);

// ---- The wave picture ----
struct WaveMouseState {
    bool bandIdle = true;
    bool bandMoved = false;
    float bandPressX = 0, bandPressY = 0;
    float bandMoveX = 0, bandMoveY = 0;
    // The band as shown over the picture: (x1, y1) - (x2, y2); shown while
    // the band is in progress and has moved.
    float shownX1 = 0, shownY1 = 0, shownX2 = 0, shownY2 = 0;
    bool BandShown() const { return !bandIdle && bandMoved; }
};

// width and height: the picture's inner size in pixels.
MouseEffect WavePress(int slot, WaveMouseState& s, int button, float x, float y, int width, int height);
MouseEffect WaveMove(int slot, WaveMouseState& s, int buttons, float x, float y, int width, int height);
MouseEffect WaveRelease(int slot, WaveMouseState& s, int button, float x, float y, int width, int height);
MouseEffect WaveDoubleClick(int slot, WaveMouseState& s);

// ---- The channel list ----
struct ListMouseState {
    float lastX = 0, lastY = 0;
    float dragLastY = 0;
    bool dragArmed = false;
    bool dropReady = false;
};

// ctrlOnly: Ctrl held without Shift or Alt.
MouseEffect ListPress(int slot, ListMouseState& s, int button, bool ctrlOnly, float x, float y);
MouseEffect ListMove(int slot, ListMouseState& s, int buttons, float x, float y);
MouseEffect ListRelease(int slot, ListMouseState& s, int button, float x, float y);
MouseEffect ListDoubleClick(int slot, ListMouseState& s);
// The expander zone at the left of the name column.
bool InExpanderZone(int slot, float x);
// The column separator dragged to `left` twips of a header `headerWidth` px
// wide: the separator's new left in twips (kept 30 .. 15 W - 45) and the two
// column widths stored; the list is refreshed.
int DragColumnSeparator(int slot, int left, int headerWidth);

// ---- The wave panel's scroll thumbs ----
struct PanelMouseState {
    float thumbPressX = 0;
};
bool OverVerticalThumb(int slot, float x, float y);
bool OverHorizontalThumb(int slot, float x, float y);
// width and height: the panel's inner size.
MouseEffect PanelPress(int slot, PanelMouseState& s, int button, float x, float y);
MouseEffect PanelMove(int slot, PanelMouseState& s, int buttons, float x, float y, int width, int height);
MouseEffect PanelRelease(int slot, PanelMouseState& s, int button, float x, float y, int width);

}  // namespace quillon::digital_view
