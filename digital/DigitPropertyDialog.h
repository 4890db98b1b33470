#pragma once
// The digital waveform properties dialog (`DigitPropertyFrm`) as data: the
// length in dots, the bit rate with its unit and the cursor's start position
// of a new digital document (new mode) or of the active one (change mode,
// which empties it), the spin buttons' accelerating auto-repeat and the
// settings in "Quillon_DigitProperty".
#include <array>
#include <cstdint>
#include <string>

namespace quillon::digital {

enum DigitPropertyField : int { PropDots = 0, PropPosition = 1, PropRate = 2, PropFieldCount = 3 };
enum RateUnit : int { UnitMbps = 0, UnitKbps = 1, UnitBps = 2 };
extern const std::array<const char*, 3> RateUnitNames;  // "Mbps", "Kbps", "bps"

constexpr std::int32_t MinDigitDots = 8;

// A rate shown by the display rule: its text in the locale's number form and
// the unit the rule picks (bps below 1000, Kbps below 1000000, else Mbps).
struct RateText {
    std::string text;
    int unit = UnitBps;
};
RateText ShowRate(double rate);
// The step of an auto-repeat tick: 100 for ticks 1..10, 500, 1000, 2000,
// 5000 for the next bands of ten, 10000 from tick 51 on.
std::int32_t SpinStep(std::int32_t tick);

class DigitPropertyModel {
public:
    // The dialog's values; they survive from one opening to the next.
    std::int32_t DotsValue = 0;
    double RateValue = 0.0;
    std::int32_t PositionValue = 0;
    int SpinKind = 0;  // 0 dots up, 1 dots down, 2 position up, 3 position down
    std::int32_t SpinTickCount = 0;
    bool TimerEnabled = false;

    // Form_Load in change mode (`modify`, on the active digital document) or
    // new mode (the slot the new document will take). False when there is no
    // active digital window (change mode) or no free slot (new mode).
    bool Load(bool modify);
    void LoadDigitPropertySettings();
    void SaveDigitPropertySettings() const;
    bool ModifyMode() const { return modify_; }
    int Slot() const { return slot_; }

    const std::string& Text(int field) const { return texts_[static_cast<std::size_t>(field)]; }
    int Unit() const { return unit_; }  // -1: none chosen
    // A change of a field's text, typed or written: its change check.
    void SetText(int field, const std::string& text);
    void Leave(int field);
    void SelectUnit(int unit);
    bool KeyAllowed(int field, int keyAscii) const;
    bool CharAllowed(int field, char32_t c) const;
    // Enter in a field: its leave check, then OK (its result).
    bool EnterInField(int field);

    // Spin buttons: a press (button 1 left), a tick and the release.
    void SpinPress(int kind, int button);
    void TimerTick();
    void SpinRelease() { TimerEnabled = false; }

    // OK: every value held to its bounds, written into the slot's record,
    // the document emptied in change mode, the settings written. In change
    // mode a document with rows or data asks first; False, with the
    // document, the record, the values and the settings as they were, when
    // the user answers No (the dialog stays open).
    bool Ok();
    bool Applied() const { return applied_; }

private:
    std::int32_t MaxDotsLimit() const;
    double ReadRate() const;
    void ShowRateValue(double rate);
    void RateLeave();

    std::array<std::string, PropFieldCount> texts_;
    int unit_ = -1;
    int slot_ = 0;
    bool modify_ = false;
    bool suppressed_ = false;
    bool applied_ = false;
};

DigitPropertyModel& SharedDigitPropertyModel();

}  // namespace quillon::digital
