/*
 * Drives the dialog that stores one analog wave in the instrument and manages the waves already
 * stored there. Load ties the model to the active analog slot, reads the catalogue and fills both
 * lists; until it has succeeded, Save and Activate return at once because slot_ is negative.
 * Transfers report trouble through the global CommError, which Save tests after each step. Waiting
 * on the serial link lets user events run, so a click can arrive in the middle of a transfer;
 * TransferBusy makes the actions that talk to the instrument ignore it and keeps the dialog open.
 */
#include "link/SendAnalogModel.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Ports.h"
#include "link/LinkState.h"
#include "link/TransferProgress.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <optional>

namespace quillon::link {
using namespace core;

namespace {
using platform::MsgAnswer;
using platform::MsgButtons;
}  // namespace

// slot_ must be 0 or more here, since a negative value cast to size_t would index far past the
// array; callers test it first.
const AnalogWaveRecord& SendAnalogModel::Wave() const { return AnalogWaves[static_cast<std::size_t>(slot_)]; }

void SendAnalogModel::Notify() {
    if (Changed) Changed();
}

// Returns false only when no analog slot is active. A failed catalogue read still returns true,
// with CloseRequested set, so a caller has to look at both.
bool SendAnalogModel::Load() {
    Catalog.StoredDigitCount = 0;
    slot_ = ActiveAnalogSlot();
    CloseRequested = false;
    SelectedCatalogIndex = 0;
    TransferBusy = false;
    if (slot_ < 0) return false;
    RenameMode = false;
    UserWaveIndex = -1;
    ShowSaveProgress(false);
    // A wave of exactly 524288 points may still go to a named slot. One point more closes that
    // choice and resets the remembered one to volatile, so that the mode set below agrees with it.
    if (Wave().DataDots <= 524288) {
        NonVolatileAllowed = true;
    } else {
        AnalogStoreNonVolatile = 0;
        NonVolatileAllowed = false;
    }
    SetNonVolatileMode(AnalogStoreNonVolatile);
    {
        // The inner block ends this progress object as soon as the read is over, before the result
        // is examined.
        TransferProgress progress(TransferStep::ReadingList);
        Catalog.ReadInstrumentWaveState();
    }
    if (CommError) {
        CloseRequested = true;
        return true;
    }
    TenSlotLayout = ModelFamily == 0 && TenSlotModel;
    RefreshWaveLists();
    return true;
}

// The name can be edited only for a free slot; a used one keeps its stored name. With two slots
// used, indexes 0 and 1 are locked and index 2 can be named.
void SendAnalogModel::SetNonVolatileMode(int nonVolatile) {
    StoreControlsActive = nonVolatile != 0;
    UserWaveNameActive = nonVolatile != 0 && UserWaveIndex >= Catalog.UsedSlotCount;
}

void SendAnalogModel::OptionSave_Click(bool nonVolatile) {
    if (nonVolatile && !NonVolatileAllowed) return;
    AnalogStoreNonVolatile = nonVolatile ? 1 : 0;
    SetNonVolatileMode(AnalogStoreNonVolatile);
}

void SendAnalogModel::UpdateManageButtons() {
    ManageButtonsEnabled = Catalog.IsUserEntry(SelectedCatalogIndex);
    RenameText = CatalogIndex >= 0 && CatalogIndex < static_cast<int>(CatalogItems.size())
                     ? CatalogItems[static_cast<std::size_t>(CatalogIndex)]
                     : std::string();
}

void SendAnalogModel::FillLocationCombo() {
    UserWaveIndex = FillUserSlotList(Catalog.UsedSlotCount, UserSlotCount, UserWaveIndex, UserWaveItems);
    // Going through the click handler also loads the chosen slot's name and its editable state, so
    // Catalog has to be up to date before this runs.
    cmbUserWave_Click(UserWaveIndex);
}

void SendAnalogModel::cmbUserWave_Click(int index) {
    UserWaveIndex = index;
    const std::string name = index >= 0 && index < WaveCatalog::MaxCatalog
                                 ? Catalog.SlotNames[static_cast<std::size_t>(index)]
                                 : std::string();
    SetUserWaveName(name);
    UserWaveNameActive = index >= Catalog.UsedSlotCount && AnalogStoreNonVolatile != 0;
}

void SendAnalogModel::FillCatalogCombo() {
    CatalogItems.clear();
    for (int i = 0; i < Catalog.CatalogCount; ++i) CatalogItems.push_back(Catalog.CatalogNames[static_cast<std::size_t>(i)]);
    if (SelectedCatalogIndex >= 0 && SelectedCatalogIndex < Catalog.CatalogCount) {
        cmbAllWave_Click(SelectedCatalogIndex);
    } else {
        // With no selection Activate returns early; the rename box keeps whatever text it had.
        CatalogIndex = -1;
        ManageButtonsEnabled = false;
    }
}

void SendAnalogModel::RefreshWaveLists() {
    FillLocationCombo();
    // Keeps the selection in range after a delete: with five entries and index 4 selected, the
    // count drops to 4 and the index to 3. An empty catalogue gives -1, which FillCatalogCombo
    // treats as no selection.
    if (SelectedCatalogIndex >= Catalog.CatalogCount) SelectedCatalogIndex = Catalog.CatalogCount - 1;
    FillCatalogCombo();
}

void SendAnalogModel::cmbAllWave_Click(int index) {
    if (index < 0 || index >= static_cast<int>(CatalogItems.size())) return;
    CatalogIndex = index;
    SelectedCatalogIndex = index;
    UpdateManageButtons();
}

// The check may replace the text, so the box takes its result. nameValid_ is remembered for Save,
// which refuses a named store while it is false.
void SendAnalogModel::SetUserWaveName(const std::string& text) {
    UserWaveName = FilterNameText(text);
    NameCheck c = CheckWaveName(UserWaveName, ReservedAnalogWaveNames, true);
    UserWaveName = c.text;
    nameValid_ = c.valid;
    ShowNameCheckMessages(c);
}

int SendAnalogModel::UserWaveNameKey(int key) {
    const int k = FilterNameKey(key);
    // Enter is used up here and reported as 0; other keys go back as the filter left them. The
    // name is checked again before the save starts.
    if (k == 13) {
        SetUserWaveName(UserWaveName);
        Save();
        return 0;
    }
    return k;
}

int SendAnalogModel::RenameKey(int key) {
    const int k = FilterNameKey(key);
    if (k == 13) {
        RenameOk();
        return 0;
    }
    return k;
}

void SendAnalogModel::SetRenameText(const std::string& text) {
    RenameText = FilterNameText(text);
    // The cut comes after the filter, so the limit of 12 applies to the characters that were kept.
    // The full name check waits for RenameOk.
    if (RenameText.size() > 12) RenameText.resize(12);
}

void SendAnalogModel::SetSaveProgress(int value) {
    SaveProgress = value;
    Notify();
}

void SendAnalogModel::ShowSaveProgress(bool show) {
    ProgressVisible = show;
    Notify();
}

// Ends the busy state and hides the progress when the last step failed. The caller must return at
// once on true; CommError itself stays set.
bool SendAnalogModel::Failed() {
    if (!CommError) return false;
    TransferBusy = false;
    ShowSaveProgress(false);
    return true;
}

void SendAnalogModel::Save() {
    if (TransferBusy || slot_ < 0) return;
    // The user may have switched or closed the window since Load. Sending then would use the wrong
    // wave, so nothing happens.
    if (ActiveAnalogSlot() != slot_ || !AnalogSlotUsed[static_cast<std::size_t>(slot_)]) return;
    CurrentAnalogWave = slot_;
    const std::string name = TrimBlanks(UserWaveName);
    const std::int32_t n = Wave().DataDots;
    SaveProgressView view{[this](bool s) { ShowSaveProgress(s); }, [this](int v) { SetSaveProgress(v); }};
    // Empty until the checks and questions are over, so leaving early starts no progress; once
    // filled, it ends on whichever return is taken.
    std::optional<TransferProgress> progress;  // from the first byte sent to the end
    if (AnalogStoreNonVolatile == 1) {
        if (name.empty()) {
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
            // Raised before the question, so it stays set even after Cancel. Save lowers it only
            // when the next question, asked while exactly one slot is used, is answered with OK.
            BigWaveWarned = true;
            if (platform::ShowMessage(MessageText(27), "", MsgButtons::OkCancel) == MsgAnswer::Cancel) return;
        }
        if (BigWaveWarned && Catalog.UsedSlotCount == 1) {
            if (platform::ShowMessage(MessageText(23), "", MsgButtons::OkCancel) == MsgAnswer::Cancel) return;
            BigWaveWarned = false;
        }
        if (!nameValid_) return;
        // Read again because the check above may have changed the text; name still holds the
        // earlier version.
        const std::string checked = TrimBlanks(UserWaveName);
        bool exists = false;
        for (int i = 0; i < Catalog.UsedSlotCount; ++i)
            if (Catalog.SlotNames[static_cast<std::size_t>(i)] == checked) exists = true;
        if (Catalog.UsedSlotCount == UserSlotCount) {
            platform::ShowMessage(MessageText(22), "");
            return;
        }
        if (exists &&
            platform::ShowMessage(MessageText(23), "Quillon", MsgButtons::YesNo, platform::MsgIcon::Question) ==
                MsgAnswer::No)
            return;
        TransferBusy = true;
        progress.emplace(TransferStep::SendingWave);
        // The order matters: the wave goes to volatile memory first, the copy to the named slot
        // takes it from there, and only then can that name be activated.
        SendAnalogWaveToInstrument(Wave(), SaveProgress, view);
        if (Failed()) return;
        CopyVolatileWave(checked);
        if (Failed()) return;
        ActivateUserWave(Wave(), checked);
        if (Failed()) return;
        // Overwriting an existing name leaves the lists as they were, so only a new name needs the
        // catalogue read again.
        if (!exists) {
            progress->Step(TransferStep::ReadingList);
            if (IOType == IoSerial) platform::Sleep(500);
            Catalog.ReadInstrumentWaveState();
            if (Failed()) return;
            FillLocationCombo();
            FillCatalogCombo();
        }
    } else {
        // Volatile memory needs no name, so none of the name, size or free slot checks apply to
        // this branch.
        TransferBusy = true;
        progress.emplace(TransferStep::SendingWave);
        SendAnalogWaveToInstrument(Wave(), SaveProgress, view);
        if (Failed()) return;
        ActivateUserWave(Wave(), "VOLATILE");
        if (Failed()) return;
    }
    SetSaveProgress(100);
    ShowSaveProgress(false);
    TransferBusy = false;
}

void SendAnalogModel::Activate() {
    if (TransferBusy || slot_ < 0 || CatalogIndex < 0 || CatalogIndex >= static_cast<int>(CatalogItems.size())) return;
    if (ActiveAnalogSlot() != slot_) return;
    CurrentAnalogWave = slot_;
    TransferBusy = true;
    ActivateUserWave(Wave(), CatalogItems[static_cast<std::size_t>(CatalogIndex)]);
    TransferBusy = false;
    Notify();
}

// Only a user entry can be deleted. On a serial link the code waits 3 seconds before reading the
// catalogue again, and after an error the lists keep their old contents.
void SendAnalogModel::Delete() {
    if (TransferBusy || !Catalog.IsUserEntry(CatalogIndex)) return;
    TransferBusy = true;
    TransferProgress progress(TransferStep::Deleting, Catalog.CatalogNames[static_cast<std::size_t>(CatalogIndex)]);
    SendInstrumentCommand("DATA:DELete " + Catalog.CatalogNames[static_cast<std::size_t>(CatalogIndex)]);
    if (IOType == IoSerial) platform::Sleep(3000);
    if (!CommError) {
        progress.Step(TransferStep::ReadingList);
        Catalog.ReadInstrumentWaveState();
        if (!CommError) RefreshWaveLists();
    }
    TransferBusy = false;
    Notify();
}

void SendAnalogModel::Rename() {
    if (TransferBusy || !Catalog.IsUserEntry(CatalogIndex)) return;
    RenameMode = true;
}

void SendAnalogModel::RenameOk() {
    if (TransferBusy || !RenameMode) return;
    const std::string name = TrimBlanks(RenameText);
    if (name.empty()) {
        platform::ShowMessage(MessageText(21), "");
        return;
    }
    NameCheck c = CheckWaveName(RenameText, ReservedAnalogWaveNames, false);
    RenameText = c.text;
    ShowNameCheckMessages(c);
    // Rename mode stays on, so the user can correct the name and try again.
    if (!c.valid) return;
    if (Catalog.IsUserEntry(CatalogIndex)) {
        TransferBusy = true;
        // A copy, not a reference, because reading the catalogue below refills the names.
        const std::string old = Catalog.CatalogNames[static_cast<std::size_t>(CatalogIndex)];
        TransferProgress progress(TransferStep::Renaming, old);
        SendInstrumentCommand(RenameCommand(old, TrimBlanks(c.text)));
        if (IOType == IoSerial) platform::Sleep(3000);
        if (!CommError) {
            progress.Step(TransferStep::ReadingList);
            Catalog.ReadInstrumentWaveState();
            if (!CommError) RefreshWaveLists();
        }
        TransferBusy = false;
    }
    // Reached after a failed command too: rename mode ends whether or not the instrument took the
    // new name.
    RenameMode = false;
    Notify();
}

void SendAnalogModel::RenameCancel() { RenameMode = false; }

// Used slots come first without gaps, so a count is enough: with UsedSlotCount 2, slots 0 and 1
// are true and the rest false.
std::vector<bool> SendAnalogModel::SlotUsed() const {
    std::vector<bool> used(static_cast<std::size_t>(UserSlotCount), false);
    for (int i = 0; i < UserSlotCount && i < Catalog.UsedSlotCount; ++i) used[static_cast<std::size_t>(i)] = true;
    return used;
}

}  // namespace quillon::link
