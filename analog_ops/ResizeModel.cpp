/*
 * Resamples the selected stretch of the active wave to a new point count and scales its level in
 * percent, as one undoable edit. Load must succeed first, since it fixes the slot and selection
 * length that the limits and Ok rely on. Typing, leaving a field and spin steps bring the texts
 * within their limits. Leave and Step then copy the texts into NewDotNum and AmplPercent, the
 * values Ok applies.
 */
#include "analog_ops/ResizeModel.h"

#include "analog_ops/WaveEdits.h"
#include "analog_view/DrawAnalogWave.h"
#include "core/AnalogWave.h"
#include "core/EditAvailability.h"
#include "core/Ports.h"
#include "core/SegmentUpkeep.h"
#include "core/Undo.h"

namespace quillon::analog_ops {
using namespace core;

namespace {
constexpr double kMaxPercent = 30000;
constexpr SpinBands kPercentBands = {1, 5, 10, 20, 50, 50};
}  // namespace

bool ResizeModel::Load() {
    TimerEnabled = false;
    slot_ = TakeActiveWave();
    if (slot_ < 0) return false;
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    if (!w.HasSelection || !SelectionInData(w)) return false;
    // Both ends belong to the selection: 10 to 19 gives 10 points.
    w.SelLength = w.SelEnd - w.SelStart + 1;
    NewDotNum = w.SelLength;
    AmplPercent = 100;
    ClearFieldTexts();
    Write(DotTxt, NewDotNum);
    Write(AmplTxt, AmplPercent);
    return true;
}

std::int64_t ResizeModel::MaxNew() const {
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    // The selected points are replaced, so their room counts as free: 4096 maximum, 1000 defined
    // and 200 selected allow 3296. Widening first keeps the sum in 64 bits.
    return std::int64_t{w.MaxDots} + w.SelLength - w.DataDots;
}

void ResizeModel::FieldChanged(int field) {
    const std::optional<double> v = Number(field);
    // A count below 2 passes while typing, because 15 starts as 1; Leave raises it to 2.
    if (field == DotTxt) {
        // A text that is no number counts as above the limit.
        if (!v || *v > static_cast<double>(MaxNew())) Write(DotTxt, static_cast<double>(MaxNew()));
    } else {
        if (!v || *v > kMaxPercent)
            Write(AmplTxt, kMaxPercent);
        else if (*v < 0)
            Write(AmplTxt, 0);
    }
}

void ResizeModel::Leave(int field) {
    const std::optional<double> v = Number(field);
    if (field == DotTxt) {
        if (!v || *v > static_cast<double>(MaxNew()))
            Write(DotTxt, static_cast<double>(MaxNew()));
        else if (*v < 2)
            WriteField(DotTxt, "2");
        // Reading the field back after the correction keeps the applied value in line with the
        // text shown.
        NewDotNum = WholeNumber(Number(DotTxt).value_or(2));
    } else {
        if (!v || *v > kMaxPercent)
            Write(AmplTxt, kMaxPercent);
        else if (*v <= 0)
            WriteField(AmplTxt, "0");
        AmplPercent = WholeNumber(Number(AmplTxt).value_or(0));
    }
}

void ResizeModel::Step(int target, double step) {
    const int field = target < 2 ? DotTxt : AmplTxt;
    const double v = Number(field).value_or(0);
    // Even targets step up, odd ones down.
    const double moved = target % 2 == 0 ? v + step : v - step;
    Write(field, moved);
    switch (target) {
        case DotUp:
            // With a limit of 3296, a step of 100 from 3250 gives 3350 and is cut to 3296.
            if (moved > static_cast<double>(MaxNew())) Write(DotTxt, static_cast<double>(MaxNew()));
            break;
        case DotDn:
            if (moved < 2) WriteField(DotTxt, "2");
            break;
        case AmplUp:
            if (moved > kMaxPercent) Write(AmplTxt, kMaxPercent);
            break;
        default:
            if (moved < 0) WriteField(AmplTxt, "0");
            break;
    }
    if (field == DotTxt)
        NewDotNum = WholeNumber(Number(DotTxt).value_or(2));
    else
        AmplPercent = WholeNumber(Number(AmplTxt).value_or(0));
}

void ResizeModel::SpinPress(int target, int button) {
    if (button != 1 || target < DotUp || target > AmplDn) return;
    Step(target, target < 2 ? 100 : 1);
    StartRepeat(target);
}

void ResizeModel::TimerTick() {
    if (!TimerEnabled) return;
    ++SpinTicks;
    Step(SpinTarget, SpinBandStep(SpinTicks, SpinTarget < 2 ? PointSpinBands : kPercentBands));
}

bool ResizeModel::Ok() {
    TimerEnabled = false;
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    CurrentAnalogWave = slot_;
    InsertDelta = NewDotNum - w.SelLength;
    // True here only closes the dialog; no undo snapshot is taken for an unchanged wave.
    if (InsertDelta == 0 && AmplPercent == 100) return true;
    // A count that the wave cannot hold closes the dialog unchanged.
    if (NewDotNum < 2 || NewDotNum > MaxNew()) return true;
    // The snapshot must come before ResizeSelection, or undo would hold the resampled points.
    SaveUndoSnapshot();
    SetUndoAvailable(true);
    SetResumeAvailable(false);
    // w is a reference, so the old bounds are copied before the resample; MarkRangeEdited needs
    // them together with the new count.
    const std::int32_t selStart = w.SelStart, selEnd = w.SelEnd;
    bool filled = false;
    ResizeSelection(w, NewDotNum, AmplPercent, filled);
    if (filled) DisableInsertCommands();
    MarkRangeEdited(slot_, selStart, selEnd, NewDotNum);
    ClearSelection();
    analog_view::RedrawAnalogView(slot_, false);
    return true;
}

}  // namespace quillon::analog_ops
