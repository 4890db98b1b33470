#pragma once
// The hand and line drawing of an analog plot as the mouse handlers run
// them: the drawing engines (DrawEngine.h) with the undo copy, the redraws,
// the main window's refreshes, the pointer confinement and the segment
// table upkeep around them. `slot` is the window's document, `g` its view on
// the plot picture; x and y are plot pixels.
#include "analog_view/ViewGeometry.h"

namespace quillon::analog_view {

// What the polyline asks of its window's pointer.
class PointerConfinement {
public:
    virtual ~PointerConfinement() = default;
    // Keeps the pointer in the plot (CursorClipper.ClipTo the plot picture).
    virtual void ConfinePointerToPlot() {}
    // Lets it go (CursorClipper.ClipTo the screen).
    virtual void FreePointer() {}
};

// ---- Freehand stroke (hand-draw tool on) ----
// A left press: the stroke begins; the undo copy is taken right before its
// first write, once per stroke.
void HandDrawPress(int slot, const ViewGeometry& g, float x, float y);
// A move with the left button alone held, x and y clamped by the handler.
void HandDrawMove(int slot, const ViewGeometry& g, float x, float y);
// The left release at column x (not clamped): the table is brought up to
// date when the stroke wrote a point.
void HandDrawRelease(int slot, const ViewGeometry& g, float x);

// ---- Polyline (line-draw tool on) ----
// A left press: the first opens the polyline and takes its undo copy; each
// places a vertex. The pointer is confined to the plot.
void LineDrawPress(int slot, const ViewGeometry& g, PointerConfinement& pointer, float x, float y);
// A move with the left button alone held: the drawable range follows the
// pointer; nothing is written.
void LineDrawMove(int slot, const ViewGeometry& g, float x);
// A left release: the confinement is taken again now that the button is up
// (a system that refuses it while the press's button is down got it then).
void LineDrawLeftRelease(int slot, PointerConfinement& pointer);
// The right release at column x while a polyline is open: it ends.
void LineDrawEnd(int slot, const ViewGeometry& g, PointerConfinement& pointer, float x);

// Ends an open stroke or polyline of the slot as its release would (a
// polyline as a right release at its last vertex's column). True when one
// was open.
bool EndOpenDrawing(int slot, const ViewGeometry& g, PointerConfinement& pointer);

// True while a stroke of the slot has begun and not ended.
bool StrokeOpen(int slot);

}  // namespace quillon::analog_view
