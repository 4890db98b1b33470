/*
 * Holds the records, window pointers, used flags and point clipboard that the analog windows
 * share, and resets them at two depths. Resetting one slot clears its modes, selection and typed
 * values but leaves points, segments, limit positions and the undo copy. Resetting the documents
 * replaces whole records. An analog window's tag is its slot number, which ties the active window
 * to its record.
 */
#include "core/AnalogWave.h"

#include "core/EditAvailability.h"
#include "core/Globals.h"
#include "core/Ports.h"

namespace quillon::core {

const std::array<const char*, 10> WaveTypeNames = {"Sine", "Square", "Ramp", "Pulse", "ExpRise",
                                                   "ExpFall", "Noise", "Sinc", "DC", "None"};

std::array<AnalogWaveRecord, AnalogSlotCount> AnalogWaves;
std::array<analog_view::WaveFrm*, AnalogSlotCount> AnalogWindowForms{};
std::array<bool, AnalogSlotCount> AnalogSlotUsed{};
int AnalogWindowCount = 0;
int CurrentAnalogWave = 0;

std::vector<double> ClipPoints;
std::int32_t ClipPointCount = 0;

std::optional<int> FindFreeAnalogSlot() {
    for (int slot = 0; slot < MaxAnalogWindows; ++slot)
        if (!AnalogSlotUsed[slot]) return slot;
    return std::nullopt;
}

void ResetAnalogWaveRecord(int slot) {
    if (slot < 0 || slot >= AnalogSlotCount) return;
    // The polyline is ended first, while LineDraw and the other drawing fields still hold their
    // old values.
    hooks::EndOpenPolyline(slot);
    AnalogWaveRecord& w = AnalogWaves[slot];
    // Selection and picking.
    w.SegmentPicked = false;
    w.PickedSegment = 0;
    w.SelFirstSegment = 0;
    w.SelLastSegment = 0;
    w.AnchorPastEnd = true;
    w.HasSelection = false;
    w.SelectAll = false;
    w.SelectMode = true;
    w.SelStart = 0;
    w.SelEnd = 0;
    w.SelLength = 0;
    w.Printing = false;
    SetClipboardButtonsEnabled(false);
    // View modes.
    w.ExpandToSuit = false;
    w.ZoomXMode = w.ZoomYMode = w.ZoomRegionMode = w.ZoomCenterMode = false;
    w.CursorTrack = false;
    w.ZoomUndoAvailable = false;
    w.ZoomVY1Unit = w.ZoomVY2Unit = w.ZoomY1Unit = w.ZoomY2Unit = 1;
    w.YZoomed = w.VThumbDrag = w.XZoomed = w.HThumbDrag = false;
    // Undo flags (the copy itself stays).
    w.UndoAvailable = false;
    w.ResumeAvailable = false;
    // This is no field of the record: resetting any one slot clears it for the whole program.
    WaveMathMode = 0;
    // Edit modes and typed values.
    w.PointEdit = w.HandDraw = w.LineDraw = false;
    w.MouseX = w.MouseY = 0;
    w.LineX1.reset();
    w.LineY1.reset();
    w.LineY1Unit = 1;
    // LineX2, LineY2 and EditY restart as numbers, while LineX1, LineY1 and EditX restart empty.
    w.LineX2 = 0;
    w.LineY2 = -1.0;
    w.LineY2Unit = 1;
    w.EditX.reset();
    w.EditY = -1.0;
    w.EditYUnit = 1;
    // Display flags.
    w.ShowSegmentMarks = true;
    w.ShowGrid = true;
    w.DotLink = true;
    w.ShowTime = false;
    // Limit lines (their positions stay).
    w.LimitOn = w.XLimitOn = w.YLimitOn = false;
    w.DragX1 = w.DragX2 = w.DragY1 = w.DragY2 = false;
    w.LimitFixed = false;
    // Every typed level entry back in volts: the disabled button marks the unit.
    for (int i = 0; i <= 6; ++i) {
        Ui().SetEnabled(Indexed("VAresBtn", i), false);
        Ui().SetEnabled(Indexed("mVAresBtn", i), true);
    }
}

// Tag 9 gives slot 9; tag 10 already gives -1.
int AnalogSlotOfTag(int tag) { return (tag >= 0 && tag < MaxAnalogWindows) ? tag : -1; }

int ActiveAnalogSlot() { return AnalogSlotOfTag(Ui().ActiveChildTag()); }

void ResetAnalogDocuments() {
    // A fresh record also lets go of its shared surfaces; the window pointers below are nulled,
    // not deleted.
    for (auto& w : AnalogWaves) w = AnalogWaveRecord{};
    AnalogWindowForms.fill(nullptr);
    AnalogSlotUsed.fill(false);
    AnalogWindowCount = 0;
    CurrentAnalogWave = 0;
    ClipPoints.clear();
    ClipPointCount = 0;
}

}  // namespace quillon::core
