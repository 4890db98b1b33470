#pragma once
// Sending digital patterns to the instrument and managing the patterns it
// holds: the binary data blocks of a pattern, the catalogue of protocols and
// stored patterns with the shared user-slot table, and the digital send
// dialog (`SendDigitWaveFrm`) as data. Blocks travel over USB only.
#include "digital/DigitRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillon::link {

// The names a stored pattern may not take (compared exactly).
extern const std::array<const char*, 9> ReservedDigitWaveNames;

constexpr std::int32_t DigitBlockWords = 32746;  // words of every block but the last
constexpr std::size_t DigitBlockBudget = 65535;  // send buffer of one block

// The dot limit of the connected family (0: 4096, 1: 524288, 2: 1048576).
std::int32_t DigitPointLimit(int family);

// The 16 map bytes: each row's member channel bits in row and member order,
// zeros after the last. Nothing for a document the editor could not have
// made (ValidateDigitDocument rejects it), so the map never passes 16 bytes.
bool DigitChannelMap(const digital::DigitWaveRecord& doc, std::array<std::uint8_t, 16>& map);

// One "DATA:DIGITAL16," block of the dots first..first+count-1 (dots at or
// beyond SampleLength are 0) into `out` (resized to the block's length).
void BuildDigitalDataBlock(const digital::DigitWaveRecord& doc, const std::array<std::uint8_t, 16>& map,
                           std::int32_t first, std::int32_t count, bool last, std::vector<std::uint8_t>& out);

// The catalogue of the digital dialog and the user-slot table it shares with
// the analog waves; tables bounded at 21 and 11 names.
class DigitCatalog {
public:
    static constexpr int MaxCatalog = 21;
    static constexpr int MaxAnalogNames = 11;

    std::array<std::string, MaxCatalog> CatalogNames;
    int CatalogCount = 0;
    int StoredDigitCount = 0;
    int UsedSlotCount = 0;
    int StoredAnalogCount = 0;
    std::array<std::string, MaxAnalogNames> StoredAnalogNames;
    std::array<std::string, MaxCatalog> SlotNames;
    std::array<std::uint8_t, MaxCatalog> SlotFree{};

    void ReadDigitInstrumentState();
    void ReadDigitProtocolCatalog();
    void ReadDigitFreeSlots();
    void ReadDigitUserWaveNames();
    // Entries 0..BuiltInCount()-1 are protocols (and the volatile pattern).
    int BuiltInCount() const { return CatalogCount + StoredAnalogCount - UsedSlotCount; }
};

// The digital send dialog's state and actions; the Qt form shows this state
// and forwards the user's actions.
class SendDigitModel {
public:
    DigitCatalog Catalog;
    int SelectedCatalogIndex = 0;
    int SaveProgress = 0;
    bool TransferBusy = false;

    std::vector<std::string> UserWaveItems;  // cmbUserWave ("1".."4")
    int UserWaveIndex = -1;
    std::string UserWaveName;                // txtUserWaveName
    bool UserWaveNameActive = false;
    bool StoreControlsActive = false;
    std::vector<std::string> CatalogItems;   // cmbAllWave
    int CatalogIndex = -1;
    std::string RenameText;                  // txtAllWaveName
    bool RenameMode = false;
    bool ManageButtonsEnabled = false;       // ButRename, ButDel
    bool ProgressVisible = false;
    bool CloseRequested = false;             // the loading failed: close at once

    std::function<void()> Changed;

    // Form_Load; false when no digital window is active.
    bool Load();
    int Slot() const { return slot_; }

    void OptionSave_Click(bool nonVolatile);
    void cmbUserWave_Click(int index);
    void cmbAllWave_Click(int index);
    void SetUserWaveName(const std::string& text);
    int UserWaveNameKey(int keyAscii);
    int RenameKey(int keyAscii);
    void SetRenameText(const std::string& text);

    void Save();
    void Activate();
    void Delete();
    void Rename();
    void RenameOk();
    void RenameCancel();
    bool QueryUnload() const { return !TransferBusy; }
    std::vector<bool> SlotUsed() const;

    // The send of the active document into volatile memory (SaveProgress,
    // the progress view); CommError tells the outcome.
    void SendDigitWaveToInstrument();
    void CopyVolatileDigitWave(const std::string& name);
    // fromActivateButton: the protocol form for a built-in entry.
    void ActivateDigitWave(const std::string& name, bool fromActivateButton);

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
    bool UserEntry(int index) const;
    const digital::DigitWaveRecord& Doc() const;

    int slot_ = -1;
    bool nameValid_ = false;
};

}  // namespace quillon::link
