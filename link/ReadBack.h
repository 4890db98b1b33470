#pragma once
// Reading stored waves back over USB: the upload catalogue, the read-back
// loop (any LOAD command: the length reply, then its data pieces as one
// byte stream), the levels of an analog wave, and the analog upload dialog
// (`DownLoadWaveFrm`) as data.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillon::link {

// The most a data piece of a read-back holds: the instrument sends a wave
// in pieces of 64 KiB (the last the rest), or of less.
constexpr std::size_t ReadBackPieceCap = 65536;

// The upload dialogs' catalogue split of a NUL-ended reply; names that are
// no wave names are left out; at most `max` names. Nothing when the reply
// has no NUL after its last name.
std::vector<std::string> SplitUploadCatalog(const std::string& reply, std::size_t max = 21);

// The count of a length reply: the leading number after its last ",".
std::optional<double> LengthReplyCount(std::span<const std::uint8_t> reply);

// The read-back exchange of one wave: `loadCommand` sent, the length reply
// read, then the command repeated for every piece until count x
// `bytesPerItem` bytes have come. A count of 0 is asked again up to three
// times when `repeatZero`. The pieces must frame the count exactly: each as
// long as the first (which holds at most ReadBackPieceCap bytes), the last
// the rest, each ended by its message end; a piece cut off, short or long
// ends the read at that piece, and its message names it. Every way it fails
// has shown its message (the transport's, or its own); false then, and the
// link is marked so that the next exchange clears the device first.
struct ReadBackRequest {
    std::string loadCommand;
    std::int32_t maxCount = 0;
    std::size_t bytesPerItem = 2;
    bool repeatZero = false;
    std::function<void(int percent)> progress;
};
bool ReadBackData(const ReadBackRequest& request, std::vector<std::uint8_t>& data, std::int32_t& count);

// The level of a read-back word at the instrument's amplitude and offset,
// clipped to -1..1.
double ReadBackLevel(std::uint16_t word, double amplitude, double offset);

// The five built-in waves that cannot be read back.
bool IsBuiltInWave(const std::string& name);

// What the analog and the digital upload dialogs share, as data: the list
// of the instrument's stored names, the chosen one, the read under the busy
// flag with its progress, and the end of a read, with or without a result.
class UploadWaveModel {
public:
    virtual ~UploadWaveModel() = default;

    int CatalogCount = 0;
    int ProgressPercent = 0;
    bool TransferBusy = false;

    std::vector<std::string> Items;  // cmbAllWave
    int Index = -1;
    bool LoadEnabled;
    bool ProgressVisible = false;
    bool CloseRequested = false;  // the catalogue read failed (or no room for the result)
    bool Done = false;            // a wave was read: the dialog unloads
    std::function<void()> Changed;

    // Form_Load: the instrument's names read into the list.
    void Load();
    void cmbAllWave_Click(int index);
    // The Load action (also Enter in the list).
    virtual void LoadWave() = 0;
    bool QueryUnload() const { return !TransferBusy; }

protected:
    explicit UploadWaveModel(bool loadEnabled) : LoadEnabled(loadEnabled) {}

    // The kind's catalogue read (CatalogCount names), the names it read,
    // what the list chooses once filled, and whether a name can be read.
    virtual void ReadCatalog() = 0;
    virtual std::span<const std::string> NamesRead() const = 0;
    virtual void ListFilled() = 0;
    virtual bool Loadable(const std::string& name) const = 0;

    // A read under way: busy, the progress shown from 1.
    void BeginRead();
    // The read-back exchange of `command` (words of two bytes), the
    // progress following it.
    bool ReadWords(const std::string& command, std::int32_t maxCount, bool repeatZero, std::vector<std::uint8_t>& data,
                   std::int32_t& count);
    // The document read into `slot`: the dialog unloads.
    void Opened(int slot);
    void EndWithoutResult();
    void Notify();
};

class UploadAnalogModel : public UploadWaveModel {
public:
    std::array<std::string, 21> CatalogNames;

    UploadAnalogModel() : UploadWaveModel(true) {}
    void ReadUploadCatalog();
    void LoadWave() override;

protected:
    void ReadCatalog() override { ReadUploadCatalog(); }
    std::span<const std::string> NamesRead() const override;
    void ListFilled() override;
    bool Loadable(const std::string& name) const override { return !IsBuiltInWave(name); }
};

}  // namespace quillon::link
