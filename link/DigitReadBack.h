#pragma once
// Reading a stored digital pattern back over USB: the digital upload dialog
// (`DownLoadDigitWaveFrm`) as data, and the document of sixteen single
// channels it builds in a free digital slot.
#include "digital/DigitRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillon::link {

// The rate of a "DIGIT:RATE?" reply: a number with "." in every locale and
// nothing after it but blanks and line ends; clamped into 1..2000000.
// Nothing for a reply that is not a positive number.
std::optional<double> DigitRateReply(const std::string& reply);

// Fills a record with the read-back document: `count` dots of the words,
// rows D0..D15 (one channel each), the title and the rate.
void FillReadBackDocument(digital::DigitWaveRecord& doc, const std::vector<std::uint8_t>& bytes, std::int32_t count,
                          double rate, const std::string& title);

class UploadDigitModel {
public:
    static constexpr int MaxNames = 11;
    std::array<std::string, MaxNames> CatalogNames;
    int CatalogCount = 0;
    int ProgressPercent = 0;
    bool TransferBusy = false;

    std::vector<std::string> Items;  // cmbAllWave
    int Index = -1;
    bool LoadEnabled = false;
    bool ProgressVisible = false;
    bool CloseRequested = false;  // the catalogue read failed, or no slot is free
    bool Done = false;            // a pattern was read: the dialog unloads
    std::function<void()> Changed;

    void Load();
    void ReadDigitUploadCatalog();
    void cmbAllWave_Click(int index);
    void LoadWave();
    bool QueryUnload() const { return !TransferBusy; }

private:
    void EndWithoutResult(bool tell);
    void Notify();
};

}  // namespace quillon::link
