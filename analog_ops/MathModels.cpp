/*
 * Computes point-by-point combinations of analog levels for two dialogs and writes them back as
 * one undoable edit. Wave math works on the active wave's selection and keeps its source, result
 * and rule in the shared MathBuffers, so that the standard wave dialog can supply a source. Window
 * math combines whole waves and keeps its result in the model. In both, Load comes first, the
 * click methods refresh only a preview, and Ok alone changes the wave's levels.
 */
#include "analog_ops/MathModels.h"

#include "analog_ops/MathBuffers.h"
#include "analog_ops/StandardWaveModel.h"
#include "analog_ops/WaveEdits.h"
#include "analog_view/DrawAnalogWave.h"
#include "core/EditAvailability.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "core/SegmentUpkeep.h"
#include "core/Undo.h"

#include <algorithm>

namespace quillon::analog_ops {
using namespace core;

namespace {
std::string Lang(const char* english, const char* chinese) {
    return LanguageIndex == LanguageEnglish ? english : chinese;
}
}  // namespace

// The position in this list is the rule number itself: 0 for none, then 1, 2 and 3, as
// CombineLevel and the checks in Ok expect.
std::vector<std::string> RuleItems() { return {Lang("Non", "无"), "+", "-", "*"}; }

// ---- Wave math ----

bool WaveMathModel::Load() {
    slot_ = TakeActiveWave();
    if (slot_ < 0) return false;
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    // Later methods index Points from SelStart without a check, so a selection outside the data
    // must be refused here.
    if (!w.HasSelection || !SelectionInData(w)) return false;
    ruleItems_ = RuleItems();
    sourceItems_ = {Lang("Non", "无")};
    // The clipboard entry exists only when there are points to use, so the standard wave is at
    // index 1 or 2. SourceOf allows for this.
    if (ClipPointCount >= 1) sourceItems_.push_back(Lang("ClipBoard", "剪贴板"));
    sourceItems_.push_back(Lang("Standard Wave", "标准波形"));
    sourceIndex_ = 0;
    sourceShown_ = false;
    WaveMathBuffers& math = MathBuffers();
    math.rule = 0;
    math.standardSourceMade = false;
    ResultFromSelection();
    // A function set beforehand is kept; otherwise choosing the standard wave runs its dialog.
    if (!OpenStandardWave) OpenStandardWave = [] { RunStandardWaveDialog(); };
    return true;
}

int WaveMathModel::Rule() const { return MathBuffers().rule; }

std::int32_t WaveMathModel::SelectionLength() const {
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    // Both ends belong to the selection: 10 to 14 is 5 points.
    return w.SelEnd - w.SelStart + 1;
}

WaveMathModel::Source WaveMathModel::SourceOf(int index) const {
    if (index <= 0 || index >= static_cast<int>(sourceItems_.size())) return Source::None;
    // The standard wave is always the last entry. With three entries, index 1 is the clipboard and
    // 2 the standard wave; with two, index 1 is already the standard wave.
    if (index == static_cast<int>(sourceItems_.size()) - 1) return Source::StandardWave;
    return Source::Clipboard;
}

void WaveMathModel::ResultFromSelection() {
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    std::vector<double>& result = MathBuffers().result;
    const std::int32_t n = SelectionLength();
    result.resize(static_cast<std::size_t>(n));
    const WavePoint* selected = &w.Points[static_cast<std::size_t>(w.SelStart)];
    for (std::int32_t i = 0; i < n; ++i) result[static_cast<std::size_t>(i)] = selected[i].Y;
}

void WaveMathModel::CombineResult() {
    // The selection's levels combined with the source, in one pass.
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    WaveMathBuffers& math = MathBuffers();
    const std::int32_t n = SelectionLength();
    math.result.resize(static_cast<std::size_t>(n));
    const WavePoint* selected = &w.Points[static_cast<std::size_t>(w.SelStart)];
    // Points past the end of a shorter source keep their plain level. With 5 selected and 3 source
    // levels, points 0 to 2 are combined and points 3 and 4 copied.
    const std::size_t m = std::min(math.result.size(), math.source.size());
    for (std::size_t i = 0; i < m; ++i) math.result[i] = CombineLevel(selected[i].Y, math.source[i], math.rule);
    for (std::size_t i = m; i < math.result.size(); ++i) math.result[i] = selected[i].Y;
}

void WaveMathModel::SourceClick(int index) {
    if (index < 0 || index >= static_cast<int>(sourceItems_.size())) return;
    sourceIndex_ = index;
    WaveMathBuffers& math = MathBuffers();
    switch (SourceOf(index)) {
        case Source::None: break;
        case Source::StandardWave:
            // The standard wave dialog combines its wave with the selection.
            ResultFromSelection();
            // Cleared before the dialog opens, so a source from an earlier visit does not count
            // when this one ends without making a wave.
            math.standardSourceMade = false;
            OpenStandardWave();
            if (math.standardSourceMade) sourceShown_ = true;
            break;
        case Source::Clipboard: {
            // The clipboard cut to the selection's length, or made up with 0,
            // and the result combined from it in the same pass.
            const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
            const std::int32_t n = SelectionLength();
            // Both vectors are sized before their data pointers are taken, because a resize may
            // move the storage.
            math.source.resize(static_cast<std::size_t>(n));
            math.result.resize(static_cast<std::size_t>(n));
            const std::int32_t clipped = std::min<std::int32_t>(
                {n, std::max(0, ClipPointCount), static_cast<std::int32_t>(ClipPoints.size())});
            const WavePoint* selected = &w.Points[static_cast<std::size_t>(w.SelStart)];
            double* const source = math.source.data();
            double* const result = math.result.data();
            const double* const clip = ClipPoints.data();
            // One loop per rule, so that the rule is not looked at per point.
            auto fill = [&](auto combine) {
                for (std::int32_t i = 0; i < clipped; ++i) {
                    source[i] = clip[i];
                    result[i] = combine(selected[i].Y, clip[i]);
                }
                // The padding takes part in the rule. With 5 selected points and 3 on the
                // clipboard, the last two are combined with 0, not copied.
                for (std::int32_t i = clipped; i < n; ++i) {
                    source[i] = 0.0;
                    result[i] = combine(selected[i].Y, 0.0);
                }
            };
            switch (math.rule) {
                case 1: fill([](double a, double b) { return CombineLevel(a, b, 1); }); break;
                case 2: fill([](double a, double b) { return CombineLevel(a, b, 2); }); break;
                case 3: fill([](double a, double b) { return CombineLevel(a, b, 3); }); break;
                default: fill([](double a, double) { return a; }); break;
            }
            math.standardSourceMade = false;
            sourceShown_ = true;
            break;
        }
    }
}

void WaveMathModel::RuleClick(int index) {
    if (index < 0 || index > 3) return;
    // Stored even while no source is shown, so a rule may be chosen before its source; SourceClick
    // then applies it.
    MathBuffers().rule = index;
    if (!sourceShown_) return;
    CombineResult();
}

// Shows the plain selection again. With the source hidden, RuleClick stores a new rule but does
// not combine until a source is shown.
void WaveMathModel::Resume() {
    ResultFromSelection();
    sourceShown_ = false;
}

bool WaveMathModel::Ok() {
    // Set again from the slot found by Load, since the undo and selection calls below are given no
    // slot.
    CurrentAnalogWave = slot_;
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot_)];
    WaveMathBuffers& math = MathBuffers();
    const std::int32_t n = SelectionLength();
    const Source source = SourceOf(sourceIndex_);
    // A standard-wave source counts only when it was made in this opening
    // for this selection.
    const bool sourceReady = (source == Source::Clipboard ||
                              (source == Source::StandardWave && math.standardSourceMade)) &&
                             math.source.size() == static_cast<std::size_t>(n);
    if (sourceReady && math.rule >= 1 && math.rule <= 3) {
        SaveUndoSnapshot();
        SetUndoAvailable(true);
        SetResumeAvailable(false);
        for (std::int32_t i = 0; i < n; ++i) {
            double& y = w.Points[static_cast<std::size_t>(w.SelStart + i)].Y;
            // Combines the live levels afresh instead of copying the previewed result. The size
            // check above guarantees a source level for each selected point.
            y = CombineLevel(y, math.source[static_cast<std::size_t>(i)], math.rule);
        }
        UpdateSegmentsForSelection(slot_, w.SelStart, w.SelEnd);
    }
    // Reached with or without a change: the selection goes and the mode ends even when no rule or
    // source was chosen.
    ClearSelection();
    WaveMathMode = 0;
    analog_view::RedrawAnalogView(slot_, false);
    math.result.clear();
    return true;
}

// The wave needs no restoring, because the click methods write only to the buffers.
void WaveMathModel::Cancel() {
    MathBuffers().result.clear();
    WaveMathMode = 0;
}

void WaveMathCommand() {
    const int slot = TakeActiveWave();
    if (slot < 0) return;
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
    if (!w.HasSelection) return;
    // Nonzero while the dialog runs. It is reset after the call as well, which covers a Load that
    // fails.
    WaveMathMode = -1;
    w.SelLength = w.SelEnd - w.SelStart + 1;
    RunWaveMathDialog();
    WaveMathMode = 0;
}

// ---- Window math ----

bool WindowMathModel::Load() {
    ruleItems_ = RuleItems();
    slots_.clear();
    sourceItems_.clear();
    mathItems_ = {Lang("Non", "无")};
    for (int s = 0; s < MaxAnalogWindows; ++s) {
        const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(s)];
        if (!AnalogSlotUsed[static_cast<std::size_t>(s)] || w.DataDots < 1) continue;
        // Maps list positions to slots. With windows 0 and 2 in use, slots_ is {0, 2}: source
        // index 1 means slot 2. Operand indexes are one higher because of the leading "none"
        // entry, so operand 1 means slot 0.
        slots_.push_back(s);
        const std::string caption = w.WaveName.empty() ? "Waveform " + std::to_string(s) : w.WaveName;
        sourceItems_.push_back(caption);
        mathItems_.push_back(caption);
    }
    TakeActiveWave();
    sourceIndex_ = mathIndex_ = rule_ = 0;
    Rebuild();
    return true;
}

void WindowMathModel::Rebuild() {
    // The source's levels, combined with the operand's up to the shorter of
    // the two when a rule and an operand are chosen, in one pass.
    if (sourceIndex_ < 0 || sourceIndex_ >= static_cast<int>(slots_.size())) {
        result_.clear();
        return;
    }
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slots_[static_cast<std::size_t>(sourceIndex_)])];
    const auto n = static_cast<std::size_t>(std::max(0, std::min<std::int32_t>(w.DataDots, static_cast<std::int32_t>(w.Points.size()))));
    result_.resize(n);
    std::size_t m = 0;
    const WavePoint* op = nullptr;
    if (rule_ >= 1 && rule_ <= 3 && mathIndex_ >= 1 && mathIndex_ <= static_cast<int>(slots_.size())) {
        const AnalogWaveRecord& o = AnalogWaves[static_cast<std::size_t>(slots_[static_cast<std::size_t>(mathIndex_ - 1)])];
        // Limited by the operand's count and its stored points, so op is not read past its end.
        // Without an operand m stays 0 and the null op is not touched.
        m = std::min({n, static_cast<std::size_t>(std::max(0, o.DataDots)), o.Points.size()});
        op = o.Points.data();
    }
    for (std::size_t i = 0; i < m; ++i) result_[i] = CombineLevel(w.Points[i].Y, op[i].Y, rule_);
    for (std::size_t i = m; i < n; ++i) result_[i] = w.Points[i].Y;
}

void WindowMathModel::SourceClick(int index) {
    if (index < 0 || index >= static_cast<int>(slots_.size())) return;
    sourceIndex_ = index;
    Rebuild();
}

void WindowMathModel::OperateClick(int index) {
    if (index < 0 || index > 3) return;
    rule_ = index;
    // Without an operand the result is already the plain source, whatever the rule, so no rebuild
    // is needed.
    if (mathIndex_ == 0) return;
    Rebuild();
}

void WindowMathModel::MathClick(int index) {
    if (index < 0 || index >= static_cast<int>(mathItems_.size())) return;
    mathIndex_ = index;
    // The same holds without a rule. Going back to operand 0 while a rule is set does rebuild,
    // which removes the old combination.
    if (rule_ == 0) return;
    Rebuild();
}

// Keeps the chosen source and drops only the rule and the operand.
void WindowMathModel::Resume() {
    mathIndex_ = 0;
    rule_ = 0;
    Rebuild();
}

bool WindowMathModel::Ok() {
    // No listed window: nothing to write.
    if (sourceIndex_ < 0 || sourceIndex_ >= static_cast<int>(slots_.size())) return true;
    const int s = slots_[static_cast<std::size_t>(sourceIndex_)];
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(s)];
    // The source window need not be the active one, so the undo copy and the flags below go to its
    // record directly.
    SaveUndoSnapshot(w);  // marks it modified
    w.Modified = true;
    w.SelectAll = false;
    w.HasSelection = false;
    SetClipboardButtonsEnabled(false);
    w.UndoAvailable = true;
    w.ResumeAvailable = false;
    // The shorter length guards both vectors. Only Y is written.
    const std::size_t n = std::min(result_.size(), w.Points.size());
    for (std::size_t i = 0; i < n; ++i) w.Points[i].Y = result_[i];
    // Starts from the first segment, so fields not set below keep their values. For 200 points it
    // then runs from 0 to 199 with length 200.
    SegmentRecord one = w.Segments.empty() ? SegmentRecord{} : w.Segments[0];
    one.Kind = SegmentFree;
    one.StartIndex = one.FirstIndex = 0;
    one.EndIndex = w.DataDots - 1;
    one.Length = w.DataDots;
    if (w.Segments.empty()) w.Segments.push_back(one);
    w.Segments[0] = one;
    // The count is what reduces the wave to one segment; further entries stay in the vector.
    w.SegmentCount = 1;
    analog_view::RedrawAnalogView(s, false);
    // The active window's Undo and Resume buttons follow its flags.
    hooks::RefreshAnalogToolbar();
    result_.clear();
    return true;
}

}  // namespace quillon::analog_ops
