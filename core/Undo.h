#pragma once
// The one-level undo copy of an analog wave, the Undo and Resume commands,
// and the order of steps that every command changing analog points follows.
#include "core/AnalogWave.h"

#include <cstddef>
#include <vector>

namespace quillon::core {

// Bitmap resources of the Undo and Resume button faces.
constexpr int UndoFace = 111;
constexpr int ResumeFace = 113;

// The undo copy a new window starts with, for a wave of `points` entries:
// empty, its room reserved but untouched, so that a window only looked at
// never pays for it in memory; the first edit's copy fills the room without
// allocating.
std::vector<WavePoint> ReservedUndoCopy(std::size_t points);

// Takes the undo copy of the active wave (defined points, segment table,
// DataDots, SegmentCount, LastIndex) and marks the wave modified.
void SaveUndoSnapshot();
void SaveUndoSnapshot(AnalogWaveRecord& w);

// True when the undo copy fits the wave's present capacity (the capacity can
// change without a copy being taken).
bool UndoCopyFits(const AnalogWaveRecord& w);

// Exchanges the active wave with its undo copy, exactly: points, segment
// table and counts travel unchanged both ways. In constant time when both
// point arrays have the wave's capacity. Returns false (and changes nothing)
// when the copy does not fit the wave.
bool SwapWithUndo();
bool SwapWithUndo(AnalogWaveRecord& w);

// The Undo and Resume commands of the active analog window.
void UndoAnalogEdit();
void ResumeAnalogEdit();

// Store the flag in the active wave and set the Undo (Resume) button: enabled
// with its face, or disabled keeping its face.
void SetUndoAvailable(bool available);
void SetResumeAvailable(bool available);

// The order of steps of a command that changes analog points:
//   1. its own precondition (a refused command changes nothing);
//   2.-3. BeginPointEdit(): the undo copy, Undo on, Resume off;
//   4. the change of the points, DataDots and LastIndex (= DataDots - 1);
//   5. the segment-table upkeep that matches the change;
//   6.-8. FinishPointEdit(): clear the selection (commands acting on one),
//      redraw, then the tool state where the number of points changed.
// Both act on the active analog window.
void BeginPointEdit();

struct PointEditFinish {
    bool clearSelection = true;
    bool fullRedraw = false;
    bool updateViewButtons = false;
    bool refreshInsertAvailability = false;
};
void FinishPointEdit(const PointEditFinish& finish);

}  // namespace quillon::core
