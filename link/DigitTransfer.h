#pragma once
// Sending digital patterns to the instrument and managing the patterns it
// holds: the binary data blocks of a pattern, the catalogue of protocols and
// stored patterns with the shared user-slot table, and the digital send
// dialog (`SendDigitWaveFrm`) as data. Blocks travel over USB only.
#include "digital/DigitRecords.h"
#include "link/Catalog.h"
#include "link/SendWaveModel.h"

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
// the analog waves; tables bounded at 21 and 11 names. The first reply that
// does not come (or holds no count where one is due) ends the reading with
// CommError, told once (TellCommunicationFails).
class DigitCatalog : public StoredNameTable {
public:
    static constexpr int MaxAnalogNames = 11;

    int StoredDigitCount = 0;
    int StoredAnalogCount = 0;
    std::array<std::string, MaxAnalogNames> StoredAnalogNames;

    void ReadDigitInstrumentState();
    void ReadDigitProtocolCatalog();
    void ReadDigitFreeSlots();
    void ReadDigitUserWaveNames();
};

extern template class SendWaveModel<DigitCatalog>;

// The digital send dialog's state and actions: the shared send dialog state
// over the digital catalogue, with the pattern's blocks, its copy and its
// activation (a protocol, or the user pattern at its rate).
class SendDigitModel : public SendWaveModel<DigitCatalog> {
public:
    void SetRenameText(const std::string& text);

    void Save() override;
    void Delete();
    void RenameOk() override;

    // The send of the active document into volatile memory (SaveProgress,
    // the progress view); CommError tells the outcome.
    void SendDigitWaveToInstrument();
    void CopyVolatileDigitWave(const std::string& name);
    // fromActivateButton: the protocol form for a built-in entry.
    void ActivateDigitWave(const std::string& name, bool fromActivateButton);

protected:
    int ActiveSlot() const override;
    int& StoreNonVolatile() const override;
    void ReadCatalog() override { Catalog.ReadDigitInstrumentState(); }
    bool UserEntry(int index) const override;
    std::span<const char* const> ReservedNames() const override { return ReservedDigitWaveNames; }
    bool NameAccepted(const NameCheck& check) const override;
    void NoEntrySelected() override { UpdateManageButtons(); }
    void ActivateEntry(const std::string& entry) override;
    TransferStep SendingStep() const override { return TransferStep::SendingPattern; }
    void SendToVolatile() override { SendDigitWaveToInstrument(); }
    void CopyToSlot(const std::string& name) override { CopyVolatileDigitWave(name); }
    void ActivateSent(const std::string& name) override { ActivateDigitWave(name, false); }

private:
    const digital::DigitWaveRecord& Doc() const;
};

}  // namespace quillon::link
