#pragma once
// What the analog and the digital send dialogs share, as data: the store
// half (volatile memory or a named user slot), the manage half (catalogue,
// activate, delete, rename), the progress and the busy flag. Each kind
// supplies its catalogue (the table it reads from the instrument), its
// document, its commands and the rules in which it differs through the
// hooks below; the Qt form shows this state and forwards the user's actions.
#include "link/Catalog.h"
#include "link/TransferProgress.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillon::link {

// CatalogTable: the kind's catalogue, a StoredNameTable with its own reads.
template <class CatalogTable>
class SendWaveModel {
public:
    virtual ~SendWaveModel() = default;

    CatalogTable Catalog;
    int SelectedCatalogIndex = 0;
    int SaveProgress = 0;
    bool TransferBusy = false;

    // Control state the form shows.
    std::vector<std::string> UserWaveItems;  // cmbUserWave ("1", "2", ...)
    int UserWaveIndex = -1;
    std::string UserWaveName;                // txtUserWaveName
    bool UserWaveNameActive = false;
    bool StoreControlsActive = false;        // slot list and its labels
    std::vector<std::string> CatalogItems;   // cmbAllWave
    int CatalogIndex = -1;
    std::string RenameText;                  // txtAllWaveName
    bool RenameMode = false;
    bool ManageButtonsEnabled = false;       // ButRename, ButDel
    bool ProgressVisible = false;
    bool CloseRequested = false;             // the loading failed: close at once

    // Called whenever the state changed in the middle of an action (progress).
    std::function<void()> Changed;

    // Form_Load: captions are the form's; the rest is here. False when no
    // window of the kind is active (nothing to send).
    virtual bool Load();
    int Slot() const { return slot_; }
    // The remembered store choice: a named user slot (else volatile memory).
    bool StoresNonVolatile() const { return StoreNonVolatile() != 0; }

    void OptionSave_Click(bool nonVolatile);
    void cmbUserWave_Click(int index);
    void cmbAllWave_Click(int index);
    // A change of the save-name box (typed, pasted or set): the name check.
    void SetUserWaveName(const std::string& text);
    // The key filter of either name box; Enter in the save box runs Save.
    int UserWaveNameKey(int keyAscii);
    int RenameKey(int keyAscii);

    virtual void Save() = 0;
    // Activates the chosen catalogue entry.
    void Activate();
    void Rename();
    virtual void RenameOk() = 0;
    void RenameCancel() { RenameMode = false; }
    // Whether the dialog may close now.
    bool QueryUnload() const { return !TransferBusy; }

    // The slot status: true for a used slot, by slot 0..UserSlotCount-1.
    std::vector<bool> SlotUsed() const;

protected:
    // The kind's rules.
    virtual int ActiveSlot() const = 0;
    virtual int& StoreNonVolatile() const = 0;  // the remembered store choice
    virtual void ReadCatalog() = 0;             // the catalogue and slot table
    virtual bool UserEntry(int index) const = 0;
    virtual std::span<const char* const> ReservedNames() const = 0;
    // Whether a checked save name may be saved under.
    virtual bool NameAccepted(const NameCheck& check) const { return check.valid; }
    virtual bool NonVolatileChoosable() const { return true; }
    // Load: before the store choice is shown, and once the catalogue has
    // been read without an error.
    virtual void LimitStoreChoice() {}
    virtual void CatalogRead() {}
    // With no catalogue entry to select: the manage buttons off; the rename
    // box keeps its text unless the kind clears it.
    virtual void NoEntrySelected();
    // The chosen entry's activation (from the Activate button).
    virtual void ActivateEntry(const std::string& entry) = 0;

    // The transfer steps of Save.
    virtual TransferStep SendingStep() const = 0;
    virtual void SendToVolatile() = 0;
    virtual void CopyToSlot(const std::string& name) = 0;
    virtual void ActivateSent(const std::string& name) = 0;
    virtual void BeforeListRead() {}
    // After a delete or rename command, before the catalogue is read again.
    virtual void AfterCatalogCommand() {}

    // Shared steps.
    void SetNonVolatileMode(int nonVolatile);
    void UpdateManageButtons();
    void FillLocationCombo();
    void FillCatalogCombo();
    void RefreshWaveLists();
    void SetSaveProgress(int value);
    void ShowSaveProgress(bool show);
    // After a transfer step: true (the busy flag and progress cleared) when
    // it failed.
    bool Failed();
    void Notify();
    // Whether a used slot holds `name`.
    bool StoredUnder(const std::string& name) const;
    // The sent wave activated from volatile memory (no name), or copied to
    // the slot `name` and activated there, the lists read again when the
    // name is new; then the progress full and hidden.
    void SendAndActivate(const std::optional<std::string>& name, bool exists);
    // Delete and rename: the command under the busy flag and its progress
    // step, then the lists read again when it went through.
    void ChangeCatalog(TransferStep step, const std::string& name, const std::string& command);
    // RenameOk's checks on the rename box: the new name, or nothing when
    // the rename does not go on (a message shown where one is due).
    std::optional<std::string> CheckedRenameText();

    int slot_ = -1;
    bool nameValid_ = false;
};

extern template class SendWaveModel<WaveCatalog>;

}  // namespace quillon::link
