#pragma once
// The Counting dialog (`CountFrm`) as data: a counter written into every
// data-selected row and member of the active digital document over one range
// of dots, its value fields and its settings in "Quillon_CountingValue".
#include "digital/ValueFields.h"

#include <array>
#include <cstdint>
#include <string>

namespace quillon::digital {

enum CountField : int {
    CountStartValue = 0,  // CountStartValuetxt
    CountIncrement = 1,   // CountIncValueTxt
    CountInterval = 2,    // CountInteTxt
    CountStartPos = 3,    // TimeStartTxt
    CountEndPos = 4,      // TimeEndTxt
    CountFieldCount = 5
};

// The counter width of a data selection: 1, raised by every data-selected
// bus, set back to 1 by every expanded bus with a data-selected member, in
// row order.
int CountingWidth(int slot);

class CountModel {
public:
    int DataType = 0;
    std::uint32_t StartValue = 0, IncrementValue = 1;
    std::int32_t StartPos = 0, EndPos = 1, CountPos = 1;
    ValueLimits Limits;

    // Form_Load; false without an active digital window.
    bool Load();
    void LoadCountingSettings();
    void SaveCountingSettings() const;
    int Slot() const { return slot_; }

    const std::string& Text(int field) const { return texts_[static_cast<std::size_t>(field)]; }
    void SetText(int field, const std::string& text);
    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const;
    bool CharAllowed(int field, char32_t c) const;
    void LeaveEndPosition();
    DialogOutcome EnterInField(int field);

    int Radix() const { return radix_; }
    void SelectRadix(int radix);

    DialogOutcome Ok();
    bool Applied() const { return applied_; }

private:
    bool ValueField(int field) const { return field == CountStartValue || field == CountIncrement; }
    std::int32_t MaxDots() const;

    std::array<std::string, CountFieldCount> texts_;
    int radix_ = 0;
    int slot_ = 0;
    bool applied_ = false;
};

CountModel& SharedCountModel();

}  // namespace quillon::digital
