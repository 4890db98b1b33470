/*
 * Turns mouse events on a wave's plot into edits of its points. A drawing handler first has the
 * engine set the drawable range, then lets it write through a PointWriter, and passes the written
 * range on before redrawing. Freehand state lives in a per-slot table here, while an open polyline
 * is marked by LineInProgress in the wave record itself. The segment table is committed only when
 * a gesture ends, so each gesture needs its release or EndOpenDrawing.
 */
#include "analog_view/DrawGestures.h"

#include "analog_view/DrawAnalogWave.h"
#include "analog_view/DrawEngine.h"
#include "core/AnalogWave.h"
#include "core/EditAvailability.h"
#include "core/EditModes.h"
#include "core/Ports.h"
#include "core/SegmentUpkeep.h"
#include "core/Undo.h"
#include "core/InfoPanel.h"

#include <array>

namespace quillon::analog_view {
using namespace core;

namespace {

struct Stroke {
    bool open = false;    // from the left press to the release
    bool copied = false;  // the undo copy of this stroke is taken
    bool wrote = false;   // the stroke wrote a point
};
std::array<Stroke, AnalogSlotCount> strokes;

bool ValidSlot(int slot) { return slot >= 0 && slot < AnalogSlotCount; }

// The undo copy of a drawing gesture: Undo on, Resume off, the copy (which
// marks the wave modified).
void TakeDrawingCopy(int slot) {
    AnalogWaveRecord& r = AnalogWaves[static_cast<std::size_t>(slot)];
    if (ActiveAnalogSlot() == slot) {
        SetUndoAvailable(true);
        SetResumeAvailable(false);
    } else {
        r.UndoAvailable = true;
        r.ResumeAvailable = false;
    }
    // Has to run before the gesture's first write, or the snapshot would already hold drawn
    // points.
    SaveUndoSnapshot(r);
}

// Each press or move builds a new writer, so the writer's own "once" covers a single sample;
// `copied` stretches it over the stroke. A press and three moves that all write run the callback
// four times but take one copy. The captured reference stays valid because `strokes` is static.
PointWriter StrokeWriter(int slot) {
    AnalogWaveRecord& r = AnalogWaves[static_cast<std::size_t>(slot)];
    Stroke& s = strokes[static_cast<std::size_t>(slot)];
    return PointWriter(r, [slot, &s] {
        if (!s.copied) TakeDrawingCopy(slot);
        s.copied = true;
        s.wrote = true;
    });
}

void AfterWrites(int slot, const PointWriter& out, const DrawStep& step) {
    AnalogWaveRecord& r = AnalogWaves[static_cast<std::size_t>(slot)];
    // A writer that wrote nothing still has first 0 and last -1, which is no range to report.
    if (out.Wrote()) {
        std::int32_t first = out.First(), last = out.Last();
        PointsChangedHook(r.Points, first, last);
    }
    if (step.filledWave) RefreshInsertAvailability();
}

}  // namespace

bool StrokeOpen(int slot) { return ValidSlot(slot) && strokes[static_cast<std::size_t>(slot)].open; }

void HandDrawPress(int slot, const ViewGeometry& g, float x, float y) {
    if (!ValidSlot(slot)) return;
    AnalogWaveRecord& r = AnalogWaves[static_cast<std::size_t>(slot)];
    // Replacing the whole entry drops flags left by a stroke that never got its release, so this
    // one takes its own undo copy.
    strokes[static_cast<std::size_t>(slot)] = Stroke{true, false, false};
    // The stroke stays open here: a later drag can still write, and a release without any write
    // skips the commit.
    if (!HandDrawPressRange(r, g, x).proceed) return;
    PointWriter out = StrokeWriter(slot);
    const DrawStep step = HandDrawSetPoint(r, g, out, x, y);
    AfterWrites(slot, out, step);
    RedrawAnalogView(slot, false);
}

void HandDrawMove(int slot, const ViewGeometry& g, float x, float y) {
    if (!ValidSlot(slot)) return;
    AnalogWaveRecord& r = AnalogWaves[static_cast<std::size_t>(slot)];
    Stroke& s = strokes[static_cast<std::size_t>(slot)];
    // A move that arrives without a press opens the stroke itself.
    if (!s.open) s = Stroke{true, false, false};
    if (!HandDrawDragRange(r, g, x).proceed) return;
    PointWriter out = StrokeWriter(slot);
    const DrawStep step = HandDrawDragFill(r, g, out, x, y);
    AfterWrites(slot, out, step);
    if (step.proceed) RedrawAnalogView(slot, false);
    // The engine takes x and y by reference, so these are the coordinates as it left them.
    r.MouseX = Nearest(x);
    r.MouseY = Nearest(y);
    UpdateInfoPanel(slot);
}

void HandDrawRelease(int slot, const ViewGeometry& g, float x) {
    if (!ValidSlot(slot)) return;
    AnalogWaveRecord& r = AnalogWaves[static_cast<std::size_t>(slot)];
    Stroke& s = strokes[static_cast<std::size_t>(slot)];
    // Reads `wrote` before the reset below clears it.
    if (s.wrote) CommitHandDrawSegment(r, g.W, x);
    s = Stroke{};
    RedrawAnalogView(slot, false);
    r.Drawing = false;
    hooks::UpdateViewButtons();
}

void LineDrawPress(int slot, const ViewGeometry& g, PointerConfinement& pointer, float x, float y) {
    if (!ValidSlot(slot)) return;
    AnalogWaveRecord& r = AnalogWaves[static_cast<std::size_t>(slot)];
    pointer.ConfinePointerToPlot();
    LineDrawPressSetup(r, g, x);
    // Only the vertex that opens the chain takes a copy, so a polyline of five vertices is undone
    // as one. Unlike the freehand stroke, the copy is taken even if that vertex writes nothing,
    // which is why the writer below has no callback.
    if (!r.LineInProgress) {
        TakeDrawingCopy(slot);
        r.LineInProgress = true;
    }
    PointWriter out(r);
    const DrawStep step = LineDrawAddVertex(r, g, out, x, y);
    AfterWrites(slot, out, step);
    RedrawAnalogView(slot, false);
}

void LineDrawMove(int slot, const ViewGeometry& g, float x) {
    if (!ValidSlot(slot)) return;
    // The result can be dropped, as no write follows that it would have to stop.
    HandDrawDragRange(AnalogWaves[static_cast<std::size_t>(slot)], g, x);
}

void LineDrawLeftRelease(int slot, PointerConfinement& pointer) {
    if (!ValidSlot(slot)) return;
    if (AnalogWaves[static_cast<std::size_t>(slot)].LineInProgress) pointer.ConfinePointerToPlot();
}

// Commits without testing LineInProgress, so the caller checks that a polyline is open.
void LineDrawEnd(int slot, const ViewGeometry& g, PointerConfinement& pointer, float x) {
    if (!ValidSlot(slot)) return;
    AnalogWaveRecord& r = AnalogWaves[static_cast<std::size_t>(slot)];
    r.LineInProgress = false;
    if (ActiveAnalogSlot() == slot)
        SetResumeAvailable(false);
    else
        r.ResumeAvailable = false;
    pointer.FreePointer();
    CommitLineDrawSegment(r, g.W, x);
    RedrawAnalogView(slot, false);
    r.Drawing = false;
    hooks::UpdateViewButtons();
    UpdateInfoPanel(slot);
}

// The last drawn column stands in for the release position, since no mouse event supplies one.
bool EndOpenDrawing(int slot, const ViewGeometry& g, PointerConfinement& pointer) {
    if (!ValidSlot(slot)) return false;
    AnalogWaveRecord& r = AnalogWaves[static_cast<std::size_t>(slot)];
    bool ended = false;
    if (StrokeOpen(slot)) {
        HandDrawRelease(slot, g, static_cast<float>(r.LastDrawX));
        ended = true;
    }
    if (r.LineInProgress) {
        LineDrawEnd(slot, g, pointer, static_cast<float>(r.LastDrawX));
        ended = true;
    }
    return ended;
}

}  // namespace quillon::analog_view
