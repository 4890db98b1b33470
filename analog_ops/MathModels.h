#pragma once
// The wave math dialog (`WaveMathFrm`) and the window math dialog
// (`WindowMathFrm`) as data: their lists, the working result shown in the
// preview, Resume, and OK.
#include "analog_ops/EditDialogModel.h"
#include "core/AnalogWave.h"

#include <functional>
#include <string>
#include <vector>

namespace quillon::analog_ops {

// The rule lists of both dialogs: "Non", "+", "-", "*" in the language.
std::vector<std::string> RuleItems();

// Combines the selection of the active wave with the point clipboard or a
// standard wave made for it.
class WaveMathModel {
public:
    enum class Source { None, Clipboard, StandardWave };

    // Form_Load: false without an active analog wave with a selection.
    bool Load();
    int Slot() const { return slot_; }
    const std::vector<std::string>& SourceItems() const { return sourceItems_; }
    const std::vector<std::string>& RuleList() const { return ruleItems_; }
    int SourceIndex() const { return sourceIndex_; }
    int Rule() const;
    // True once a source is made (its preview shows in place of the list).
    bool SourceShown() const { return sourceShown_; }
    Source SourceOf(int index) const;

    // The lists' choices, Resume, OK (true: the dialog closes), Cancel.
    void SourceClick(int index);
    void RuleClick(int index);
    void Resume();
    bool Ok();
    void Cancel();

    // The standard wave dialog as the source list opens it (for tests).
    std::function<void()> OpenStandardWave;

private:
    void ResultFromSelection();
    void CombineResult();
    std::int32_t SelectionLength() const;

    int slot_ = -1;
    int sourceIndex_ = 0;
    bool sourceShown_ = false;
    std::vector<std::string> sourceItems_, ruleItems_;
};

// Combines one open analog window's points with another's.
class WindowMathModel {
public:
    // Form_Load: always opens; an empty list when no window holds points.
    bool Load();
    const std::vector<std::string>& SourceItems() const { return sourceItems_; }
    const std::vector<std::string>& MathItems() const { return mathItems_; }
    const std::vector<std::string>& RuleList() const { return ruleItems_; }
    const std::vector<int>& Slots() const { return slots_; }
    int SourceIndex() const { return sourceIndex_; }
    int MathIndex() const { return mathIndex_; }
    int Rule() const { return rule_; }
    // The levels alone: point i at X = i.
    const std::vector<double>& Result() const { return result_; }

    void SourceClick(int index);
    void OperateClick(int index);
    void MathClick(int index);
    void Resume();
    bool Ok();

private:
    void Rebuild();

    std::vector<int> slots_;
    std::vector<std::string> sourceItems_, mathItems_, ruleItems_;
    int sourceIndex_ = 0, mathIndex_ = 0, rule_ = 0;
    std::vector<double> result_;
};

// Math > Wave Math... (and its selection-menu twin): with a selection of the
// active wave, the dialog in wave math mode.
void WaveMathCommand();
bool RunWaveMathDialog();
bool RunWindowMathDialog();
void SetWaveMathDialogShow(DialogShow<WaveMathModel> show);
void SetWindowMathDialogShow(DialogShow<WindowMathModel> show);

}  // namespace quillon::analog_ops
