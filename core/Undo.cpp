#include "core/Undo.h"

#include "core/EditAvailability.h"
#include "core/MemorySteps.h"
#include "core/Ports.h"

#include <algorithm>
#include <utility>

namespace quillon::core {

namespace {
// The active analog slot made the current wave; -1 when there is none.
int TakeActiveSlot() {
    int slot = ActiveAnalogSlot();
    if (slot >= 0) CurrentAnalogWave = slot;
    return slot;
}

// With "Expand to suit" on, the view end follows the restored points.
void RefitViewEnd(AnalogWaveRecord& w) {
    if (w.ExpandToSuit && w.DataDots >= 1) w.ViewEnd = std::max(w.DataDots - 1, 1);
}
}  // namespace

std::vector<WavePoint> ReservedUndoCopy(std::size_t points) {
    AllocationStep("undo copy");
    std::vector<WavePoint> copy;
    copy.reserve(points);
    return copy;
}

void SaveUndoSnapshot() {
    int slot = TakeActiveSlot();
    if (slot >= 0) SaveUndoSnapshot(AnalogWaves[slot]);
}

void SaveUndoSnapshot(AnalogWaveRecord& w) {
    w.Modified = true;
    // The copy always has the wave's capacity, so that Undo can exchange the
    // two arrays whole; this allocates only when the capacity changed.
    if (w.BackupPoints.size() != w.Points.size()) w.BackupPoints.resize(w.Points.size());
    const std::size_t points =
        std::min(static_cast<std::size_t>(std::max(w.DataDots, 0)), w.Points.size());
    std::copy_n(w.Points.begin(), points, w.BackupPoints.begin());
    const std::size_t segments =
        std::min(static_cast<std::size_t>(std::max(w.SegmentCount, 0)), w.Segments.size());
    w.BackupSegments.assign(w.Segments.begin(), w.Segments.begin() + static_cast<std::ptrdiff_t>(segments));
    w.BackupDataDots = static_cast<std::int32_t>(points);
    w.BackupSegmentCount = static_cast<std::int32_t>(segments);
    w.BackupLastIndex = w.LastIndex;
}

bool UndoCopyFits(const AnalogWaveRecord& w) {
    return w.BackupDataDots >= 0 && w.BackupDataDots <= w.MaxDots &&
           static_cast<std::size_t>(w.BackupDataDots) <= w.Points.size() &&
           static_cast<std::size_t>(w.BackupDataDots) <= w.BackupPoints.size() &&
           w.BackupSegmentCount >= 0 &&
           static_cast<std::size_t>(w.BackupSegmentCount) <= w.BackupSegments.size() &&
           w.DataDots >= 0 && static_cast<std::size_t>(w.DataDots) <= w.Points.size();
}

bool SwapWithUndo() {
    int slot = TakeActiveSlot();
    return slot >= 0 && SwapWithUndo(AnalogWaves[slot]);
}

bool SwapWithUndo(AnalogWaveRecord& w) {
    if (!UndoCopyFits(w)) return false;
    // After a change of capacity the copy is brought to the wave's capacity
    // first; the copied points all lie below it (checked above).
    if (w.BackupPoints.size() != w.Points.size()) w.BackupPoints.resize(w.Points.size());
    std::swap(w.Points, w.BackupPoints);
    std::swap(w.DataDots, w.BackupDataDots);
    std::swap(w.Segments, w.BackupSegments);
    std::swap(w.SegmentCount, w.BackupSegmentCount);
    std::swap(w.LastIndex, w.BackupLastIndex);
    // The last index always follows the point count.
    w.LastIndex = w.DataDots - 1;
    w.BackupLastIndex = w.BackupDataDots - 1;
    return true;
}

void UndoAnalogEdit() {
    int slot = TakeActiveSlot();
    if (slot < 0) return;
    AnalogWaveRecord& w = AnalogWaves[slot];
    if (!w.UndoAvailable) return;
    if (!UndoCopyFits(w)) {
        // The wave's capacity changed since the copy was taken: the copy can
        // no longer be restored.
        SetUndoAvailable(false);
        SetResumeAvailable(false);
        return;
    }
    SetUndoAvailable(false);
    SetResumeAvailable(true);
    if (w.HasSelection) ClearSelection();
    SwapWithUndo(w);
    RefreshInsertAvailability();
    RefitViewEnd(w);
    hooks::UpdateViewButtons();
    hooks::RedrawAnalogWave(slot, true);
}

void ResumeAnalogEdit() {
    int slot = TakeActiveSlot();
    if (slot < 0) return;
    AnalogWaveRecord& w = AnalogWaves[slot];
    if (!w.ResumeAvailable) return;
    if (!UndoCopyFits(w)) {
        SetUndoAvailable(false);
        SetResumeAvailable(false);
        return;
    }
    SetResumeAvailable(false);
    SetUndoAvailable(true);
    // A selection made on the undone wave does not describe the resumed one.
    if (w.HasSelection) ClearSelection();
    SwapWithUndo(w);
    RefitViewEnd(w);
    RefreshInsertAvailability();
    hooks::UpdateViewButtons();
    hooks::RedrawAnalogWave(slot, true);
}

void SetUndoAvailable(bool available) {
    int slot = TakeActiveSlot();
    if (slot >= 0) AnalogWaves[slot].UndoAvailable = available;
    Ui().SetEnabled("UndoAresBtn", available);
    if (available) Ui().SetFace("UndoAresBtn", UndoFace);
}

void SetResumeAvailable(bool available) {
    int slot = TakeActiveSlot();
    if (slot >= 0) AnalogWaves[slot].ResumeAvailable = available;
    Ui().SetEnabled("ResumeAresBtn", available);
    if (available) Ui().SetFace("ResumeAresBtn", ResumeFace);
}

void BeginPointEdit() {
    SaveUndoSnapshot();
    SetUndoAvailable(true);
    SetResumeAvailable(false);
}

void FinishPointEdit(const PointEditFinish& finish) {
    int slot = TakeActiveSlot();
    if (finish.clearSelection) ClearSelection();
    if (slot >= 0) hooks::RedrawAnalogWave(slot, finish.fullRedraw);
    if (finish.refreshInsertAvailability) RefreshInsertAvailability();
    if (finish.updateViewButtons) hooks::UpdateViewButtons();
}

}  // namespace quillon::core
