#pragma once
// Reading a stored digital pattern back over USB: the digital upload dialog
// (`DownLoadDigitWaveFrm`) as data, and the document of sixteen single
// channels it builds in a free digital slot.
#include "digital/DigitRecords.h"
#include "link/ReadBack.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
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

class UploadDigitModel : public UploadWaveModel {
public:
    static constexpr int MaxNames = 11;
    std::array<std::string, MaxNames> CatalogNames;

    UploadDigitModel() : UploadWaveModel(false) {}
    void ReadDigitUploadCatalog();
    void LoadWave() override;

protected:
    void ReadCatalog() override { ReadDigitUploadCatalog(); }
    std::span<const std::string> NamesRead() const override;
    void ListFilled() override;
    bool Loadable(const std::string&) const override { return true; }

private:
    // Message 20, then the read ends without a result.
    void TellAndEnd();
};

}  // namespace quillon::link
