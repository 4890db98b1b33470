#pragma once
// What the Counting and Evaluating dialogs share: five fields over one range
// of dots of the active digital document (a start value and an increment in
// the chosen radix, a third field, the start and end positions), their live
// checks and typing filters, the values behind them and how those are kept in
// a settings section. Each dialog says what its third field holds and does
// its own opening and OK.
#include "digital/ValueFields.h"

#include <array>
#include <cstdint>
#include <string>

namespace quillon::digital {

enum RangeField : int {
    RangeStartValue = 0,  // CountStartValuetxt
    RangeIncrement = 1,   // CountIncValueTxt
    RangeThird = 2,       // CountInteTxt
    RangeStartPos = 3,    // TimeStartTxt
    RangeEndPos = 4,      // TimeEndTxt
    RangeFieldCount = 5
};

class RangeValueModel {
public:
    virtual ~RangeValueModel() = default;

    // The dialog's values (read from the settings at every opening).
    int DataType = 0;
    std::uint32_t StartValue = 0, IncrementValue = 1;
    std::int32_t StartPos = 0, EndPos = 0, CountPos = 1;
    ValueLimits Limits;

    int Slot() const { return slot_; }

    const std::string& Text(int field) const { return texts_[static_cast<std::size_t>(field)]; }
    // A change of a field's text, typed or written: its live check.
    void SetText(int field, const std::string& text);
    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const;
    bool CharAllowed(int field, char32_t c) const;
    void LeaveEndPosition();
    // Enter in a field: its check (the end position's leave check), then OK.
    DialogOutcome EnterInField(int field);
    // The fields that hold a value in the radix (the others hold positions).
    bool RadixValueField(int field) const;

    int Radix() const { return radix_; }
    // RadixCmb_Click: the radix values shown in the new radix.
    void SelectRadix(int radix);

    virtual DialogOutcome Ok() = 0;
    bool Applied() const { return applied_; }

protected:
    // What the third field holds: a count interval (checked against the
    // range), a value in the radix, or a text left unchecked.
    enum class ThirdField { Unchecked, Interval, RadixValue };

    explicit RangeValueModel(std::int32_t endPos) : EndPos(endPos) {}
    RangeValueModel(const RangeValueModel&) = default;
    RangeValueModel& operator=(const RangeValueModel&) = default;

    virtual ThirdField Third() const = 0;
    // The value behind the third field while it holds a value in the radix.
    virtual std::uint32_t* ThirdValue() { return nullptr; }

    // The radix values written again in the current radix.
    void RefillValues();
    std::int32_t MaxDots() const;

    // The first steps of OK: whether a field is empty (OK refuses then), and
    // the radix and the positions taken from the fields.
    bool AnyFieldEmpty() const;
    void TakeFieldValues();

    // The values in a settings section, in the order they are kept; a missing
    // end position reads `endFallback`.
    void LoadRangeSettings(const char* section, std::int64_t endFallback);
    void SaveRangeSettings(const char* section) const;
    // One stored whole number held to 0..2^31 - 1; a missing key gives the
    // fallback and a text that is not a number keeps the value.
    static void ReadStored(const char* section, const char* key, std::int64_t fallback, std::uint32_t& value);
    static void ReadStored(const char* section, const char* key, std::int64_t fallback, std::int32_t& value);
    static void SaveStored(const char* section, const char* key, std::int64_t value);

    std::array<std::string, RangeFieldCount> texts_;
    int radix_ = 0;
    int slot_ = 0;
    bool applied_ = false;
};

}  // namespace quillon::digital
