/*
 * Carries the dialog logic common to both kinds of send, with the differences left to virtual
 * hooks. Load reads the catalogue through ReadCatalog and fills the lists; a derived Save makes
 * its own checks and can then hand over to SendAndActivate, while delete and rename can go through
 * ChangeCatalog. The steps share TransferBusy, which blocks a second action, and CommError, which
 * tells whether the last exchange failed. The lists are always rebuilt from Catalog, so it has to
 * be read before they are filled.
 */
#include "link/SendWaveModel.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Ports.h"
#include "link/DigitTransfer.h"
#include "link/LinkState.h"
#include "platform/MessageBox.h"

namespace quillon::link {
using namespace core;

namespace {
void Tell(int n) { platform::ShowMessage(MessageText(n), ""); }
}  // namespace

template <class C>
void SendWaveModel<C>::Notify() {
    if (Changed) Changed();
}

// False means that no window of the kind is active. A failed read returns true with CloseRequested
// set, and the lists are then left unfilled.
template <class C>
bool SendWaveModel<C>::Load() {
    slot_ = ActiveSlot();
    CloseRequested = false;
    SelectedCatalogIndex = 0;
    TransferBusy = false;
    if (slot_ < 0) return false;
    RenameMode = false;
    UserWaveIndex = -1;
    ShowSaveProgress(false);
    // Has to run before the mode is set, because the hook may change the remembered choice that
    // the next line reads.
    LimitStoreChoice();
    SetNonVolatileMode(StoreNonVolatile());
    {
        TransferProgress progress(TransferStep::ReadingList);
        ReadCatalog();
    }
    if (CommError) {
        CloseRequested = true;
        return true;
    }
    // The hook sees a catalogue read without error, and runs before the lists are built from it.
    CatalogRead();
    RefreshWaveLists();
    return true;
}

template <class C>
void SendWaveModel<C>::SetNonVolatileMode(int nonVolatile) {
    StoreControlsActive = nonVolatile != 0;
    UserWaveNameActive = nonVolatile != 0 && UserWaveIndex >= Catalog.UsedSlotCount;
}

template <class C>
void SendWaveModel<C>::OptionSave_Click(bool nonVolatile) {
    if (nonVolatile && !NonVolatileChoosable()) return;
    // The hook returns a reference, so this assignment writes straight into the kind's remembered
    // choice.
    StoreNonVolatile() = nonVolatile ? 1 : 0;
    SetNonVolatileMode(StoreNonVolatile());
}

template <class C>
void SendWaveModel<C>::UpdateManageButtons() {
    // cmbAllWave_Click sets both indexes to the same value before calling this, so the buttons and
    // the rename text speak of the same entry.
    ManageButtonsEnabled = UserEntry(SelectedCatalogIndex);
    RenameText = CatalogIndex >= 0 && CatalogIndex < static_cast<int>(CatalogItems.size())
                     ? CatalogItems[static_cast<std::size_t>(CatalogIndex)]
                     : std::string();
}

template <class C>
void SendWaveModel<C>::NoEntrySelected() {
    ManageButtonsEnabled = false;
}

// FillUserSlotList returns the index to select, and the click handler then brings the name and its
// editable state into line with it.
template <class C>
void SendWaveModel<C>::FillLocationCombo() {
    UserWaveIndex = FillUserSlotList(Catalog.UsedSlotCount, UserSlotCount, UserWaveIndex, UserWaveItems);
    cmbUserWave_Click(UserWaveIndex);
}

template <class C>
void SendWaveModel<C>::cmbUserWave_Click(int index) {
    UserWaveIndex = index;
    // An index outside the table, such as the initial -1, gives an empty name instead of reading
    // past SlotNames.
    const std::string name = index >= 0 && index < C::MaxCatalog ? Catalog.SlotNames[static_cast<std::size_t>(index)]
                                                                 : std::string();
    SetUserWaveName(name);
    UserWaveNameActive = index >= Catalog.UsedSlotCount && StoreNonVolatile() != 0;
}

template <class C>
void SendWaveModel<C>::FillCatalogCombo() {
    CatalogItems.clear();
    for (int i = 0; i < Catalog.CatalogCount; ++i) CatalogItems.push_back(Catalog.CatalogNames[static_cast<std::size_t>(i)]);
    if (SelectedCatalogIndex >= 0 && SelectedCatalogIndex < Catalog.CatalogCount) {
        cmbAllWave_Click(SelectedCatalogIndex);
    } else {
        CatalogIndex = -1;
        NoEntrySelected();
    }
}

template <class C>
void SendWaveModel<C>::RefreshWaveLists() {
    FillLocationCombo();
    // If the last of three entries goes away, index 2 becomes 1; with none left it becomes -1 and
    // the branch without a selection is taken.
    if (SelectedCatalogIndex >= Catalog.CatalogCount) SelectedCatalogIndex = Catalog.CatalogCount - 1;
    FillCatalogCombo();
}

template <class C>
void SendWaveModel<C>::cmbAllWave_Click(int index) {
    if (index < 0 || index >= static_cast<int>(CatalogItems.size())) return;
    CatalogIndex = index;
    SelectedCatalogIndex = index;
    UpdateManageButtons();
}

template <class C>
void SendWaveModel<C>::SetUserWaveName(const std::string& text) {
    UserWaveName = FilterNameText(text);
    NameCheck c = CheckWaveName(UserWaveName, ReservedNames(), true);
    UserWaveName = c.text;
    // The kind decides here, so a name may count as acceptable for saving by a rule other than
    // c.valid. The rename check does not ask this hook.
    nameValid_ = NameAccepted(c);
    ShowNameCheckMessages(c);
}

template <class C>
int SendWaveModel<C>::UserWaveNameKey(int key) {
    const int k = FilterNameKey(key);
    if (k == 13) {
        SetUserWaveName(UserWaveName);
        Save();
        return 0;
    }
    return k;
}

template <class C>
int SendWaveModel<C>::RenameKey(int key) {
    const int k = FilterNameKey(key);
    if (k == 13) {
        RenameOk();
        return 0;
    }
    return k;
}

template <class C>
void SendWaveModel<C>::SetSaveProgress(int value) {
    SaveProgress = value;
    Notify();
}

template <class C>
void SendWaveModel<C>::ShowSaveProgress(bool show) {
    ProgressVisible = show;
    Notify();
}

// To be called after each transfer step. On true the busy flag and progress are already cleared,
// and the caller only has to return.
template <class C>
bool SendWaveModel<C>::Failed() {
    if (!CommError) return false;
    TransferBusy = false;
    ShowSaveProgress(false);
    return true;
}

// The comparison is exact, so the name should be trimmed and checked beforehand. Only the first
// UsedSlotCount entries count; later ones are not in use.
template <class C>
bool SendWaveModel<C>::StoredUnder(const std::string& name) const {
    bool exists = false;
    for (int i = 0; i < Catalog.UsedSlotCount; ++i)
        if (Catalog.SlotNames[static_cast<std::size_t>(i)] == name) exists = true;
    return exists;
}

// The caller must have finished its checks and questions, as sending starts at once. Without a
// name the wave stays in volatile memory; with one it is copied from there, so the send has to
// come first.
template <class C>
void SendWaveModel<C>::SendAndActivate(const std::optional<std::string>& name, bool exists) {
    TransferBusy = true;
    TransferProgress progress(SendingStep());  // from the first byte sent to the end
    SendToVolatile();
    if (Failed()) return;
    if (name) {
        CopyToSlot(*name);
        if (Failed()) return;
        ActivateSent(*name);
        if (Failed()) return;
        // An overwritten name is already in the lists; only a new one calls for another read.
        if (!exists) {
            progress.Step(TransferStep::ReadingList);
            BeforeListRead();
            ReadCatalog();
            if (Failed()) return;
            FillLocationCombo();
            FillCatalogCombo();
        }
    } else {
        ActivateSent("VOLATILE");
        if (Failed()) return;
    }
    SetSaveProgress(100);
    ShowSaveProgress(false);
    TransferBusy = false;
}

// Does nothing if another window has become active since Load. The busy flag is not set here, so
// an ActivateEntry that talks to the instrument has to look after it.
template <class C>
void SendWaveModel<C>::Activate() {
    if (TransferBusy || slot_ < 0 || CatalogIndex < 0 || CatalogIndex >= static_cast<int>(CatalogItems.size())) return;
    if (ActiveSlot() != slot_) return;
    ActivateEntry(CatalogItems[static_cast<std::size_t>(CatalogIndex)]);
}

template <class C>
void SendWaveModel<C>::ChangeCatalog(TransferStep step, const std::string& name, const std::string& command) {
    TransferBusy = true;
    TransferProgress progress(step, name);
    SendInstrumentCommand(command);
    // Runs even when the command failed, before CommError is tested, so a hook must not clear that
    // flag.
    AfterCatalogCommand();
    if (!CommError) {
        progress.Step(TransferStep::ReadingList);
        ReadCatalog();
        if (!CommError) RefreshWaveLists();
    }
    TransferBusy = false;
}

template <class C>
void SendWaveModel<C>::Rename() {
    if (TransferBusy || !UserEntry(CatalogIndex)) return;
    RenameMode = true;
}

// An empty result leaves rename mode as it was, so a rejected name can be corrected. Ending the
// mode after a good one is up to the caller.
template <class C>
std::optional<std::string> SendWaveModel<C>::CheckedRenameText() {
    if (TransferBusy || !RenameMode) return std::nullopt;
    if (TrimBlanks(RenameText).empty()) {
        Tell(21);
        return std::nullopt;
    }
    NameCheck c = CheckWaveName(RenameText, ReservedNames(), false);
    RenameText = c.text;
    ShowNameCheckMessages(c);
    if (!c.valid) return std::nullopt;
    return TrimBlanks(c.text);
}

template <class C>
std::vector<bool> SendWaveModel<C>::SlotUsed() const {
    std::vector<bool> used(static_cast<std::size_t>(UserSlotCount), false);
    for (int i = 0; i < UserSlotCount && i < Catalog.UsedSlotCount; ++i) used[static_cast<std::size_t>(i)] = true;
    return used;
}

// The member bodies live in this source file, so other sources can link only to the kinds
// instantiated here; a further catalogue type needs its own line.
template class SendWaveModel<WaveCatalog>;
template class SendWaveModel<DigitCatalog>;

}  // namespace quillon::link
