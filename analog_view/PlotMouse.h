#pragma once
// The mouse on an analog wave window: the press, move, release and double
// click of the plot picture WavePic (selection, segment pick, zoom gestures,
// cursor tracking, limit-line dragging and the context menus) and the press,
// move and release of the frame picture WaveBackPic (the scroll thumbs).
//
// The handlers act on the document of their own window (the slot in its
// tag). The main-window routines they call work on the active child window;
// the window makes itself active before it hands a press over, so both name
// the same document.
#include "analog_view/DrawGestures.h"
#include "platform/Surface.h"

namespace quillon::analog_view {

// Buttons as the handlers take them: for a press or release the button that
// changed, for a move the set of buttons held.
enum MouseButtons : int { NoButton = 0, LeftButton = 1, RightButton = 2, MiddleButton = 4 };

enum class PlotPointer { Arrow, SizeWE, SizeNS };
enum class FramePointer { Arrow, OpenHand, ClosedHand };

// Icon resources of the thumb pointers.
constexpr int OpenHandIcon = 153;
constexpr int ClosedHandIcon = 154;

// What the handlers need of their window.
// The pointer confinement of the polyline tool comes with the window.
class PlotWindowPort : public PointerConfinement {
public:
    virtual ~PlotWindowPort() = default;
    virtual int Tag() const = 0;
    // WavePic and WaveBackPic; null while the window has none.
    virtual platform::Surface* PlotSurface() = 0;
    virtual platform::Surface* FrameSurface() = 0;
    virtual void SetPlotPointer(PlotPointer pointer) = 0;
    virtual void SetFramePointer(FramePointer pointer) = 0;
    // The plot picture changed under a gesture: show it.
    virtual void RepaintPlot() = 0;
    // Shows the frame picture on screen at once.
    virtual void RepaintFrameNow() = 0;
    // Pops the Select menu (or the Idle menu) with its top-left corner at
    // the plot pixel (x, y) mapped to the screen; returns when it closes.
    virtual void PopupMenu(bool selectMenu, float x, float y) = 0;
    // The modal edit dialogs of a picked segment.
    virtual void ShowStandardWaveDialog() = 0;
    virtual void ShowResizeDialog() = 0;
    // Set from a left press in select mode until the next release.
    virtual bool& SelectButtonDown() = 0;
};

void WavePic_MouseDown(PlotWindowPort& window, int button, float x, float y);
void WavePic_MouseMove(PlotWindowPort& window, int buttons, float x, float y);
void WavePic_MouseUp(PlotWindowPort& window, int button, float x, float y);
void WavePic_DblClick(PlotWindowPort& window);

// x and y are frame pixels.
void WaveBackPic_MouseDown(PlotWindowPort& window, int button, float x, float y);
void WaveBackPic_MouseMove(PlotWindowPort& window, int buttons, float x, float y);
void WaveBackPic_MouseUp(PlotWindowPort& window, int button, float x, float y);

// The gesture feedback, as the handlers draw it: a cross of half-width a and
// half-height b (solid, one pixel, copy) and a dotted line in ZoomBandColour.
void PaintCross(platform::Surface& s, float x, float y, int a, int b);
void PaintDottedLine(platform::Surface& s, float x1, float y1, float x2, float y2);

}  // namespace quillon::analog_view
