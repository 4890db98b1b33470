/*
 * Keeps the smoothing point count as text while it is typed or stepped, then runs a moving average
 * over the active wave. Load picks the wave and the remembered count, and it has to succeed first
 * because the other methods index the wave table with slot_. Typing enforces just the upper
 * bounds, while leaving the field or stepping also applies the minimum and the odd rule and stores
 * the number. Ok works from that stored number and not from the text.
 */
#include "analog_ops/SmoothModel.h"

#include "analog_ops/WaveEdits.h"
#include "analog_view/DrawAnalogWave.h"
#include "core/AnalogWave.h"
#include "core/EditAvailability.h"
#include "core/NumberText.h"
#include "core/Ports.h"
#include "core/SegmentUpkeep.h"
#include "core/Smoothing.h"
#include "core/Undo.h"
#include "platform/Settings.h"

#include <algorithm>

namespace quillon::analog_ops {
using namespace core;

namespace {
constexpr const char* kApp = "Quillon";
constexpr const char* kSection = "Quillon_Smooth";
constexpr const char* kKey = "SmoothDot";
constexpr double kMaxCount = 99;
}  // namespace

bool SmoothModel::Load() {
    TimerEnabled = false;
    slot_ = TakeActiveWave();
    if (slot_ < 0) return false;
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    if (w.HasSelection) w.SelLength = w.SelEnd - w.SelStart + 1;
    const std::string stored = platform::GetSetting(kApp, kSection, kKey, "");
    // The default of 3 applies when nothing is stored. A stored text that does not read as a
    // number leaves SmoothDotCount at its previous value.
    if (stored.empty())
        SmoothDotCount = 3;
    else if (const std::optional<double> v = TextToNumber(stored))
        SmoothDotCount = static_cast<std::int16_t>(std::clamp(WholeNumber(*v), -32768, 32767));
    ClearFieldTexts();
    Write(SmoothDotTxt, SmoothDotCount);
    return true;
}

std::int32_t SmoothModel::Limit() const {
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    return w.HasSelection ? w.SelEnd - w.SelStart + 1 : w.DataDots;
}

void SmoothModel::FieldChanged(int) {
    // A pasted text that is no number counts as above every limit.
    const std::optional<double> v = Number(SmoothDotTxt);
    if (!v || *v > Limit()) Write(SmoothDotTxt, Limit());
    // The text is read again because the rewrite above may have changed it: with 500 points, a
    // typed 600 becomes 500 here and then 99.
    const std::optional<double> n = Number(SmoothDotTxt);
    if (!n || *n > kMaxCount) Write(SmoothDotTxt, kMaxCount);
}

void SmoothModel::CountRules() {
    double v = Number(SmoothDotTxt).value_or(kMaxCount);
    if (v > Limit()) {
        Write(SmoothDotTxt, Limit());
        v = Number(SmoothDotTxt).value_or(kMaxCount);
    }
    // The average is centred on a point, so an even count moves up to the next odd one: 12 becomes
    // 13, while 1 or 2 becomes 3.
    if (v > kMaxCount)
        Write(SmoothDotTxt, kMaxCount);
    else if (v < 3)
        WriteField(SmoothDotTxt, "3");
    else if (WholeNumber(v) % 2 == 0)
        Write(SmoothDotTxt, WholeNumber(v) + 1);
}

void SmoothModel::Leave(int) {
    CountRules();
    SmoothDotCount = static_cast<std::int16_t>(WholeNumber(Number(SmoothDotTxt).value_or(3)));
}

void SmoothModel::Step(int target) {
    const double v = Number(SmoothDotTxt).value_or(3);
    // Steps of two keep an odd count odd, as from 5 to 7. Going down from 3 gives 1, which Leave
    // brings back to 3.
    Write(SmoothDotTxt, target == DotNumUp ? v + 2 : v - 2);
    Leave(SmoothDotTxt);
}

void SmoothModel::SpinPress(int target, int button) {
    if (button != 1 || (target != DotNumUp && target != DotNumDn)) return;
    Step(target);
    StartRepeat(target);
}

void SmoothModel::TimerTick() {
    if (TimerEnabled) Step(SpinTarget);
}

bool SmoothModel::Ok() {
    TimerEnabled = false;
    platform::SaveSetting(kApp, kSection, kKey, FormatPattern(SmoothDotCount, "0"));
    CurrentAnalogWave = slot_;
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    // The snapshot has to come before the averaging, which changes w.Points in place.
    SaveUndoSnapshot();
    SetUndoAvailable(true);
    SetResumeAvailable(false);
    // A selection that does not lie within the data counts as none, and the whole wave is
    // smoothed.
    const bool selected = w.HasSelection && SelectionInData(w);
    const std::int32_t start = selected ? w.SelStart : 0;
    const std::int32_t length = selected ? w.SelEnd - w.SelStart + 1 : w.DataDots;
    if (selected) w.SelLength = length;
    // The window is the count made odd within the run; a run shorter than
    // three points keeps its levels.
    const std::int32_t window = SmoothingWindow(SmoothDotCount, length);
    if (window > 0) MovingAverageSmooth(w.Points, start, length, window);
    // This needs the selection bounds, so it runs before ClearSelection.
    UpdateSegmentsAfterSmooth(slot_, w.SelStart, w.SelEnd);
    ClearSelection();
    analog_view::RedrawAnalogView(slot_, false);
    return true;
}

}  // namespace quillon::analog_ops
