#include "digital/CountDialog.h"

#include "digital/DigitRecords.h"
#include "digital/DigitValues.h"
#include "platform/Settings.h"

#include <algorithm>

namespace quillon::digital {

namespace {

constexpr const char* kSection = "Quillon_CountingValue";

}  // namespace

int CountingWidth(int slot) {
    const DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot)];
    int width = 1;
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(i)];
        if (r.DataSelected && r.IsBus)
            width = std::max(width, r.Width);
        else if (r.IsExpandedBus() && r.AnyMemberDataSelected())
            width = 1;
    }
    return std::clamp(width, 1, 16);
}

void CountModel::LoadCountingSettings() { LoadRangeSettings(kSection, 1); }

void CountModel::SaveCountingSettings() const { SaveRangeSettings(kSection); }

bool CountModel::Load() {
    applied_ = false;
    LoadCountingSettings();
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return false;
    slot_ = slot;
    texts_ = {};
    Limits = LimitsForWidth(CountingWidth(slot));
    radix_ = DataType;

    // The range of the selection: the first data-selected row ends the
    // search; a selected member of an expanded bus gives its range and the
    // search goes on.
    const DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot)];
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(i)];
        if (r.DataSelected) {
            StartPos = r.SelStart;
            EndPos = r.SelEnd;
            break;
        }
        if (!r.IsExpandedBus()) continue;
        for (int j = 0; j < r.Width; ++j)
            if (r.MemberDataSelected[static_cast<std::size_t>(j)]) {
                StartPos = r.MemberSelStart[static_cast<std::size_t>(j)];
                EndPos = r.MemberSelEnd[static_cast<std::size_t>(j)];
                break;
            }
    }
    RefillValues();
    SetText(CountStartPos, WholeText(std::max(StartPos, 0)));
    SetText(CountEndPos, WholeText(std::max(EndPos, 0)));
    SetText(CountInterval, WholeText(std::max(CountPos, 0)));
    return true;
}

DialogOutcome CountModel::Ok() {
    platform::SettingsBatch oneWrite;  // every setting of the OK in one write
    if (AnyFieldEmpty()) return RefuseEmptyValue();
    TakeFieldValues();
    SaveCountingSettings();
    CountSelection(slot_, static_cast<std::int32_t>(StartValue), static_cast<std::int32_t>(Limits.maximum),
                   static_cast<std::int32_t>(IncrementValue), StartPos, EndPos, CountPos);
    applied_ = true;
    return DialogOutcome::Close;
}

CountModel& SharedCountModel() {
    static CountModel model;
    return model;
}

}  // namespace quillon::digital
