#include "analog_ops/InPlaceCommands.h"

#include "analog_ops/WaveEdits.h"
#include "analog_view/DrawAnalogWave.h"
#include "core/EditAvailability.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "core/SegmentUpkeep.h"
#include "core/Undo.h"

#include <functional>

namespace quillon::analog_ops {
using namespace core;

namespace {

// The undo copy, Undo on and Resume off.
void BeginEdit() {
    SaveUndoSnapshot();
    SetUndoAvailable(true);
    SetResumeAvailable(false);
}

// The selection cleared and the window redrawn over its kept grid.
void EndEdit(int slot) {
    ClearSelection();
    analog_view::RedrawAnalogView(slot, false);
}

// A command on the selection: the active wave must have one.
void OnSelection(const std::function<void(AnalogWaveRecord&)>& rule) {
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return;
    CurrentAnalogWave = slot;
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
    if (!w.HasSelection) return;
    BeginEdit();
    rule(w);
    UpdateSegmentsForSelection(slot, w.SelStart, w.SelEnd);
    EndEdit(slot);
}

void Window(WindowShape shape) {
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return;
    CurrentAnalogWave = slot;
    BeginEdit();
    ApplyWindow(AnalogWaves[static_cast<std::size_t>(slot)], shape);
    ResetToSingleSegment();
    EndEdit(slot);
}

}  // namespace

void AbsoluteCommand() { OnSelection(AbsoluteLevels); }
void InvertCommand() { OnSelection(InvertLevels); }
void MirrorCommand() { OnSelection(MirrorLevels); }

void MathCutCommand() {
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return;
    CurrentAnalogWave = slot;
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
    if (!w.HasSelection || !w.LimitFixed) return;
    // The limit lines are rows of the plot picture as it is now.
    int width = 0, height = 0;
    analog_view::AnalogPlotSize(slot, width, height);
    if (height <= 0) return;
    OnSelection([height](AnalogWaveRecord& rec) { MathCutLevels(rec, height); });
}

void ExtendCosineCommand() { Window(WindowShape::ExtendCosine); }
void HammingCommand() { Window(WindowShape::Hamming); }
void RaisedCosineCommand() { Window(WindowShape::RaisedCosine); }

}  // namespace quillon::analog_ops
