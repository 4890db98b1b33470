#pragma once
// The Arbitrary Value dialog (`ArbitraryValueFrm`) as data: one value typed
// in a radix, held within what the data selection of the active digital
// document can take, written over the selection by OK; the radix is kept in
// "Quillon_ArbitraryValue".
#include "digital/ValueFields.h"

#include <cstdint>
#include <string>

namespace quillon::digital {

// The width of the value for a data selection: the widest data-selected bus
// (at least 1), or 1 whenever a member of an expanded bus is data-selected.
int ArbitraryValueWidth(int slot);

class ArbitraryValueModel {
public:
    std::uint32_t EnteredValue = 0;
    ValueLimits Limits;

    // Form_Load; false without an active digital window.
    bool Load();
    void LoadArbitraryValueSettings();
    void SaveArbitraryValueSettings() const;
    int Slot() const { return slot_; }

    const std::string& Text() const { return text_; }
    // NumTxt_Change: the value check.
    void SetText(const std::string& text);
    bool KeyAllowed(int keyAscii, int length, bool hasSelection) const;
    bool CharAllowed(char32_t c) const;
    // Enter in the field: the value check, then OK.
    DialogOutcome EnterInField();

    int Radix() const { return radix_; }
    // RadixCmb_Click: the value shown in the new radix.
    void SelectRadix(int radix);

    DialogOutcome Ok();
    bool Applied() const { return applied_; }

private:
    std::string text_;
    int radix_ = 0;
    int slot_ = 0;
    bool applied_ = false;
};

ArbitraryValueModel& SharedArbitraryValueModel();

}  // namespace quillon::digital
