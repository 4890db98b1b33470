/*
 * Keeps the cut-off multiple within its range while the user edits it, then filters the wave in
 * two steps. Load must succeed first, since it fixes the slot and the limit MaxCut that the other
 * methods rely on. Enter goes through FieldChanged, while the spin buttons and the timer step the
 * field and limit it themselves. Ok only prepares the edit and sets waiting_; RunFilter then
 * changes the levels.
 */
#include "analog_ops/LowPassModel.h"

#include "analog_view/DrawAnalogWave.h"
#include "core/AnalogWave.h"
#include "core/EditAvailability.h"
#include "core/NumberText.h"
#include "core/Ports.h"
#include "core/SegmentUpkeep.h"
#include "core/Undo.h"
#include "corvex/CorvexBinding.h"
#include "platform/Settings.h"

#include <algorithm>

namespace quillon::analog_ops {
using namespace core;
using namespace corvex;

namespace {
constexpr const char* kApp = "Quillon";
constexpr const char* kSection = "Quillon_LowPass";
constexpr const char* kKey = "CutFreq";
constexpr SpinBands kCutBands = {1, 10, 20, 50, 100, 200};
}  // namespace

bool LowPassModel::Load() {
    TimerEnabled = false;
    waiting_ = false;
    slot_ = TakeActiveWave();
    if (slot_ < 0) return false;
    // At least 1, because std::clamp in Ok needs an upper bound that is not below its lower bound
    // of 1.
    MaxCut = std::max(1, MaxCutMultiple(AnalogWaves[static_cast<std::size_t>(slot_)].DataDots));
    const std::string stored = platform::GetSetting(kApp, kSection, kKey, "");
    if (stored.empty())
        CutValue = 1;
    else if (const std::optional<double> v = TextToNumber(stored))
        CutValue = *v;
    ClearFieldTexts();
    WriteField(CutOffTxt, GeneralNumberText(CutValue));
    return true;
}

void LowPassModel::FieldChanged(int) {
    // A pasted text that is no number counts as above the limit.
    const std::optional<double> v = Number(CutOffTxt);
    if (!v || *v > MaxCut)
        Write(CutOffTxt, MaxCut);
    else if (*v < 1)
        WriteField(CutOffTxt, "1");
}

void LowPassModel::EnterRule(int field) { FieldChanged(field); }

void LowPassModel::SpinPress(int target, int button) {
    if (button != 1 || (target != UpAresBtn && target != DnAresBtn)) return;
    const double v = Number(CutOffTxt).value_or(1);
    if (target == UpAresBtn) {
        Write(CutOffTxt, v + 1);
        // With MaxCut 40 and 40 in the field, v + 1 is 41, so the field goes back to 40.
        if (v + 1 > MaxCut) Write(CutOffTxt, MaxCut);
    } else {
        Write(CutOffTxt, std::max(1.0, v - 1));
    }
    StartRepeat(target);
}

void LowPassModel::TimerTick() {
    if (!TimerEnabled) return;
    // StartRepeat zeroed the count, so the first tick asks for the step of tick 1.
    ++SpinTicks;
    const double s = SpinBandStep(SpinTicks, kCutBands);
    const double v = Number(CutOffTxt).value_or(1);
    if (SpinTarget == UpAresBtn) {
        Write(CutOffTxt, v + s);
        if (v + s > MaxCut) Write(CutOffTxt, MaxCut);
    } else {
        Write(CutOffTxt, v - s);
        if (v - s < 1) WriteField(CutOffTxt, "1");
    }
}

bool LowPassModel::Ok() {
    TimerEnabled = false;
    CurrentAnalogWave = slot_;
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    // The levels are still untouched here, so the undo copy is taken before the filter runs.
    SaveUndoSnapshot();
    SetUndoAvailable(true);
    SetResumeAvailable(false);
    const std::int32_t m = std::clamp(WholeNumber(Number(CutOffTxt).value_or(1)), 1, MaxCut);
    Plan = PlanLowPass(w.DataDots, m);
    platform::SaveSetting(kApp, kSection, kKey, FormatPattern(m, "0"));
    // From here CutValue holds the planned cutoff, no longer the multiple read from the field.
    CutValue = Plan.cutoff;
    waiting_ = true;
    return false;
}

void LowPassModel::RunFilter() {
    if (!waiting_) return;
    // Cleared before the work, so a second call without another OK does nothing.
    waiting_ = false;
    CurrentAnalogWave = slot_;
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    // One or two points leave no usable filter: their levels stay.
    if (w.DataDots >= 3 && Plan.taps >= 1 && static_cast<std::size_t>(w.DataDots) <= w.Points.size())
        CorvexFir(w.Points.data(), w.DataDots, Plan.taps, Plan.cutoff, Plan.fftLength);
    // Runs even when the filter was skipped, so the edit begun in Ok is still finished.
    ResetToSingleSegment();
    ClearSelection();
    analog_view::RedrawAnalogView(slot_, false);
}

}  // namespace quillon::analog_ops
