#include "link/SendAnalogModel.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Ports.h"
#include "link/LinkState.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <optional>

namespace quillon::link {
using namespace core;

namespace {
using platform::MsgAnswer;
using platform::MsgButtons;
}  // namespace

const AnalogWaveRecord& SendAnalogModel::Wave() const { return AnalogWaves[static_cast<std::size_t>(slot_)]; }

int SendAnalogModel::ActiveSlot() const { return ActiveAnalogSlot(); }

int& SendAnalogModel::StoreNonVolatile() const { return AnalogStoreNonVolatile; }

bool SendAnalogModel::Load() {
    Catalog.StoredDigitCount = 0;
    return SendWaveModel::Load();
}

void SendAnalogModel::LimitStoreChoice() {
    if (Wave().DataDots <= 524288) {
        NonVolatileAllowed = true;
    } else {
        AnalogStoreNonVolatile = 0;
        NonVolatileAllowed = false;
    }
}

void SendAnalogModel::CatalogRead() { TenSlotLayout = ModelFamily == 0 && TenSlotModel; }

void SendAnalogModel::SetRenameText(const std::string& text) {
    RenameText = FilterNameText(text);
    if (RenameText.size() > 12) RenameText.resize(12);
}

void SendAnalogModel::SendToVolatile() {
    SaveProgressView view{[this](bool s) { ShowSaveProgress(s); }, [this](int v) { SetSaveProgress(v); }};
    SendAnalogWaveToInstrument(Wave(), SaveProgress, view);
}

void SendAnalogModel::BeforeListRead() {
    if (IOType == IoSerial) platform::Sleep(500);
}

void SendAnalogModel::AfterCatalogCommand() {
    if (IOType == IoSerial) platform::Sleep(3000);
}

void SendAnalogModel::Save() {
    if (TransferBusy || slot_ < 0) return;
    if (ActiveAnalogSlot() != slot_ || !AnalogSlotUsed[static_cast<std::size_t>(slot_)]) return;
    CurrentAnalogWave = slot_;
    if (AnalogStoreNonVolatile != 1) {
        SendAndActivate(std::nullopt, false);
        return;
    }
    const std::int32_t n = Wave().DataDots;
    if (TrimBlanks(UserWaveName).empty()) {
        platform::ShowMessage(MessageText(21), "");
        return;
    }
    SetUserWaveName(UserWaveName);
    if (n < 1) {
        platform::ShowMessage(MessageText(18), "");
        return;
    }
    if (n > MaxPoints) {
        platform::ShowMessage(MessageText(19) + std::to_string(MaxPoints), "");
        return;
    }
    if (n > 131072) {
        BigWaveWarned = true;
        if (platform::ShowMessage(MessageText(27), "", MsgButtons::OkCancel) == MsgAnswer::Cancel) return;
    }
    if (BigWaveWarned && Catalog.UsedSlotCount == 1) {
        if (platform::ShowMessage(MessageText(23), "", MsgButtons::OkCancel) == MsgAnswer::Cancel) return;
        BigWaveWarned = false;
    }
    if (!nameValid_) return;
    const std::string name = TrimBlanks(UserWaveName);
    const bool exists = StoredUnder(name);
    if (Catalog.UsedSlotCount == UserSlotCount) {
        platform::ShowMessage(MessageText(22), "");
        return;
    }
    if (exists &&
        platform::ShowMessage(MessageText(23), "Quillon", MsgButtons::YesNo, platform::MsgIcon::Question) == MsgAnswer::No)
        return;
    SendAndActivate(name, exists);
}

void SendAnalogModel::ActivateEntry(const std::string& entry) {
    CurrentAnalogWave = slot_;
    TransferBusy = true;
    ActivateUserWave(Wave(), entry);
    TransferBusy = false;
    Notify();
}

void SendAnalogModel::Delete() {
    if (TransferBusy || !Catalog.IsUserEntry(CatalogIndex)) return;
    const std::string name = Catalog.CatalogNames[static_cast<std::size_t>(CatalogIndex)];
    ChangeCatalog(TransferStep::Deleting, name, "DATA:DELete " + name);
    Notify();
}

void SendAnalogModel::RenameOk() {
    const std::optional<std::string> name = CheckedRenameText();
    if (!name) return;
    if (Catalog.IsUserEntry(CatalogIndex)) {
        const std::string old = Catalog.CatalogNames[static_cast<std::size_t>(CatalogIndex)];
        ChangeCatalog(TransferStep::Renaming, old, RenameCommand(old, *name));
    }
    RenameMode = false;
    Notify();
}

}  // namespace quillon::link
