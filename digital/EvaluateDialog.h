#pragma once
// The Evaluating dialog (`EvaluateFrm`) as data: one target of the active
// digital document (a row, or one member of a bus), one of six operations
// (0 set 0, 1 set 1, 2 invert, 3 clock, 4 arbitrary value, 5 counting) over a
// range of dots, its value fields, the column of operation buttons with its
// slider, and its settings in "Quillon_EvaluateValue". The form forwards
// every event here and shows the state that results.
#include "digital/RangeValueModel.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillon::digital {

enum EvaluateField : int {
    EvalStartValue = RangeStartValue,  // CountStartValuetxt
    EvalIncrement = RangeIncrement,    // CountIncValueTxt
    EvalFourth = RangeThird,           // CountInteTxt: the arbitrary value (4) or the count interval (5)
    EvalStartPos = RangeStartPos,      // TimeStartTxt
    EvalEndPos = RangeEndPos,          // TimeEndTxt
    EvalFieldCount = RangeFieldCount
};

// Places of the slider and the button column, in twips of the form.
constexpr std::array<int, 3> EvaluateThumbStops = {1530, 2700, 3870};
constexpr std::array<int, 4> EvaluateButtonTops = {1640, 2350, 3060, 3770};

// What OK applies: the operation on the target over first..last.
struct EvaluateRequest {
    int operation = 0;
    int row = 0;
    bool isMember = false;
    int member = 0;
    std::int32_t first = 0, last = 0;
    std::uint32_t startValue = 0, maximum = 1, increment = 1, arbValue = 0;
    std::int32_t hold = 1;
};
// Takes the undo copy, lengthens the target row to `last`, and writes the
// operation into the target's channel bits (member 0 the most significant
// bit of a value). A range with no dot writes nothing; a target that is not
// in the document changes nothing and gives false.
bool ApplyEvaluateOperation(int slot, const EvaluateRequest& request);

// The third field holds the arbitrary value in the radix under operation 4
// and the count interval under operation 5.
class EvaluateModel : public RangeValueModel {
public:
    EvaluateModel() : RangeValueModel(0) {}

    std::uint32_t ArbValue = 1;
    std::string TargetName;
    int ButtonScroll = 0;
    int ThumbTop = EvaluateThumbStops[0];

    // Form_Load. False when there is no active digital window or the target
    // (EvaluateRow, EvaluateIsMember, EvaluateMember) is not in its document.
    bool Load();
    void LoadEvaluateSettings();
    void SaveEvaluateSettings() const;

    bool FieldEnabled(int field) const;

    const std::vector<std::string>& NameItems() const { return names_; }
    int SelectedName() const { return selectedName_; }
    void ChooseName(int index);

    int Operation() const;
    void ChooseOperation(int operation);

    // The button column: whether button i shows and at which top (twips).
    bool ButtonShown(int i) const;
    int ButtonTop(int i) const;
    // Slider: a click on the track (button 1 left; x, y in twips of the
    // form), the thumb moved with the left button held or released (y within
    // the thumb, twips), and a drag over it (its y).
    void TrackClick(int button, int x, int y);
    void ThumbMove(int button, int yWithin);
    void ThumbRelease(int yWithin);
    void ThumbDragOver(int y);

    DialogOutcome Ok() override;

protected:
    ThirdField Third() const override;
    std::uint32_t* ThirdValue() override { return &ArbValue; }

private:
    void ShowOperation(int operation);
    void TakeTarget();

    std::vector<std::string> names_;
    int selectedName_ = -1;
};

// The one instance the dialog uses.
EvaluateModel& SharedEvaluateModel();

}  // namespace quillon::digital
