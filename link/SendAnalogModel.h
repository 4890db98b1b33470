#pragma once
// The analog send dialog (`SendAnalogWaveFrm`) as data: the store half
// (volatile or a named user slot, with its checks and questions), the
// manage half (catalogue, activate, delete, rename), the progress and the
// busy flag. The Qt form shows this state and forwards the user's actions.
#include "link/AnalogTransfer.h"
#include "link/Catalog.h"

#include <functional>
#include <string>
#include <vector>

namespace quillon::link {

class SendAnalogModel {
public:
    WaveCatalog Catalog;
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
    bool NonVolatileAllowed = true;          // OptionSave(0) enabled
    bool ProgressVisible = false;
    bool TenSlotLayout = false;
    bool CloseRequested = false;             // Timer1: the loading failed

    // Called whenever the state changed in the middle of an action (progress).
    std::function<void()> Changed;

    // Form_Load: captions are the form's; the rest is here. False when no
    // analog window is active (nothing to send).
    bool Load();
    int Slot() const { return slot_; }

    void OptionSave_Click(bool nonVolatile);
    void cmbUserWave_Click(int index);
    void cmbAllWave_Click(int index);
    // A change of the save-name box (typed, pasted or set): the name check.
    void SetUserWaveName(const std::string& text);
    // The key filter of either name box; Enter in the save box runs Save.
    int UserWaveNameKey(int keyAscii);
    int RenameKey(int keyAscii);
    void SetRenameText(const std::string& text);

    void Save();
    void Activate();
    void Delete();
    void Rename();
    void RenameOk();
    void RenameCancel();
    // Whether the dialog may close now.
    bool QueryUnload() const { return !TransferBusy; }

    // The slot status: true for a used slot, by slot 0..UserSlotCount-1.
    std::vector<bool> SlotUsed() const;

private:
    void SetNonVolatileMode(int nonVolatile);
    void UpdateManageButtons();
    void FillLocationCombo();
    void FillCatalogCombo();
    void RefreshWaveLists();
    void SetSaveProgress(int value);
    void ShowSaveProgress(bool show);
    bool Failed();
    void Notify();
    const core::AnalogWaveRecord& Wave() const;

    int slot_ = -1;
    bool nameValid_ = false;
};

}  // namespace quillon::link
