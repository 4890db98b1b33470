#pragma once
// The analog send dialog (`SendAnalogWaveFrm`) as data: the shared send
// dialog state over the analog catalogue, with what only analog waves have:
// the non-volatile store closed to waves over 524288 points, the big-wave
// questions and the ten-slot layout of the older family.
#include "link/AnalogTransfer.h"
#include "link/Catalog.h"
#include "link/SendWaveModel.h"

#include <string>

namespace quillon::link {

class SendAnalogModel : public SendWaveModel<WaveCatalog> {
public:
    bool NonVolatileAllowed = true;          // OptionSave(0) enabled
    bool TenSlotLayout = false;

    bool Load() override;
    void SetRenameText(const std::string& text);

    void Save() override;
    void Delete();
    void RenameOk() override;

protected:
    int ActiveSlot() const override;
    int& StoreNonVolatile() const override;
    void ReadCatalog() override { Catalog.ReadInstrumentWaveState(); }
    bool UserEntry(int index) const override { return Catalog.IsUserEntry(index); }
    std::span<const char* const> ReservedNames() const override { return ReservedAnalogWaveNames; }
    bool NonVolatileChoosable() const override { return NonVolatileAllowed; }
    void LimitStoreChoice() override;
    void CatalogRead() override;
    void ActivateEntry(const std::string& entry) override;
    TransferStep SendingStep() const override { return TransferStep::SendingWave; }
    void SendToVolatile() override;
    void CopyToSlot(const std::string& name) override { CopyVolatileWave(name); }
    void ActivateSent(const std::string& name) override { ActivateUserWave(Wave(), name); }
    void BeforeListRead() override;
    void AfterCatalogCommand() override;

private:
    const core::AnalogWaveRecord& Wave() const;
};

}  // namespace quillon::link
