#pragma once
// The Evaluating dialog (`EvaluateFrm`) as data: one target of the active
// digital document (a row, or one member of a bus), one of six operations
// (0 set 0, 1 set 1, 2 invert, 3 clock, 4 arbitrary value, 5 counting) over a
// range of dots, its value fields, the column of operation buttons with its
// slider, and its settings in "Quillon_EvaluateValue". The form forwards
// every event here and shows the state that results.
#include "digital/ValueFields.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillon::digital {

enum EvaluateField : int {
    EvalStartValue = 0,  // CountStartValuetxt
    EvalIncrement = 1,   // CountIncValueTxt
    EvalFourth = 2,      // CountInteTxt: the arbitrary value (4) or the count interval (5)
    EvalStartPos = 3,    // TimeStartTxt
    EvalEndPos = 4,      // TimeEndTxt
    EvalFieldCount = 5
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

class EvaluateModel {
public:
    // The dialog's values (read from the settings at every opening).
    int DataType = 0;
    std::uint32_t StartValue = 0, IncrementValue = 1, ArbValue = 1;
    std::int32_t StartPos = 0, EndPos = 0, CountPos = 1;
    ValueLimits Limits;
    std::string TargetName;
    int ButtonScroll = 0;
    int ThumbTop = EvaluateThumbStops[0];

    // Form_Load. False when there is no active digital window or the target
    // (EvaluateRow, EvaluateIsMember, EvaluateMember) is not in its document.
    bool Load();
    void LoadEvaluateSettings();
    void SaveEvaluateSettings() const;
    int Slot() const { return slot_; }

    const std::string& Text(int field) const { return texts_[static_cast<std::size_t>(field)]; }
    // A change of a field's text, typed or written: its live check.
    void SetText(int field, const std::string& text);
    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const;
    bool CharAllowed(int field, char32_t c) const;
    void LeaveEndPosition();
    // Enter in a field: its check (the end position's leave check), then OK.
    DialogOutcome EnterInField(int field);
    bool FieldEnabled(int field) const;
    bool RadixValueField(int field) const;

    int Radix() const { return radix_; }
    void SelectRadix(int radix);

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

    DialogOutcome Ok();
    bool Applied() const { return applied_; }

private:
    void Write(int field, const std::string& text);
    void ShowOperation(int operation);
    void TakeTarget();
    void RefillValues();
    std::int32_t MaxDots() const;

    std::array<std::string, EvalFieldCount> texts_;
    std::vector<std::string> names_;
    int selectedName_ = -1;
    int radix_ = 0;
    int slot_ = 0;
    bool applied_ = false;
};

// The one instance the dialog uses.
EvaluateModel& SharedEvaluateModel();

}  // namespace quillon::digital
