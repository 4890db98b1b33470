/*
 * Lists the digital patterns stored in the instrument and reads a chosen one into a new document.
 * ReadDigitUploadCatalog fills CatalogNames, and ListFilled selects the first entry if there is
 * one. LoadWave then fetches the words over USB, asks for the rate, builds the record aside and
 * moves it into a free entry of DigitWaves. After BeginRead, each return of LoadWave passes
 * through EndWithoutResult or Opened, and a new exit must do the same.
 */
#include "link/DigitReadBack.h"

#include "core/Globals.h"
#include "core/MemorySteps.h"
#include "core/Messages.h"
#include "link/Catalog.h"
#include "link/LinkState.h"
#include "link/ReadBack.h"
#include "link/TransferProgress.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>

namespace quillon::link {
using namespace core;

using namespace digital;

namespace {
bool English() { return LanguageIndex != LanguageChinese; }
}  // namespace

std::optional<double> DigitRateReply(const std::string& reply) {
    std::string_view t = reply;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    // std::from_chars takes a minus sign but no leading plus, so a plus is dropped first: "+1000"
    // reads as 1000.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double v = 0.0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be one finite number above zero: "1000 Hz" leaves characters unread and
    // gives nothing, as do "0" and an empty reply.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v) || !(v > 0.0))
        return std::nullopt;
    // A rate out of range is brought to the nearest end, not refused: 0.5 becomes 1 and 3000000
    // becomes 2000000.
    return std::clamp(v, 1.0, 2000000.0);
}

void FillReadBackDocument(DigitWaveRecord& doc, const std::vector<std::uint8_t>& bytes, std::int32_t count, double rate,
                          const std::string& title) {
    doc.MaxDots = count;
    doc.Rate = rate;
    doc.Title = title;
    doc.RowCount = MaxChannels;
    doc.ChannelCount = MaxChannels;
    doc.SampleLength = count;
    doc.ChannelMask = 0xFFFF;
    // One element more than the dots, all zero at first, so dots the reply does not cover read as
    // 0.
    doc.Samples.assign(static_cast<std::size_t>(count) + 1, 0);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t b = static_cast<std::size_t>(i) * 2;
        // A short reply, or a single byte left at its end, stops the copy.
        if (b + 1 >= bytes.size()) break;
        // Low byte first: bytes 0x34, 0x12 make 0x1234, and bit r of the word belongs to row Dr.
        doc.Samples[static_cast<std::size_t>(i)] = bytes[b] | (bytes[b + 1] << 8);
    }
    doc.Rows.assign(MaxChannels + 1, DigitEntryRecord{});
    for (int r = 0; r < MaxChannels; ++r) {
        DigitEntryRecord& row = doc.Rows[static_cast<std::size_t>(r)];
        row.Radix = RadixBinary;
        row.Width = 1;
        row.Name = "D" + std::to_string(r);
        row.FirstLine = r;
        row.Length = count;
        row.MemberBits[0] = static_cast<std::uint8_t>(r);
    }
}

// A view into CatalogNames, not a copy: it changes with the array and must not outlive the model.
std::span<const std::string> UploadDigitModel::NamesRead() const {
    return std::span(CatalogNames.data(), static_cast<std::size_t>(CatalogCount));
}

void UploadDigitModel::ListFilled() {
    LoadEnabled = false;
    if (CatalogCount > 0) cmbAllWave_Click(0);
}

void UploadDigitModel::ReadDigitUploadCatalog() {
    TransferProgress progress(TransferStep::ReadingList);
    SendInstrumentCommand("DATA:DIGIT:Catalog?");
    const std::string reply = CutAtNul(QueryInstrument("DATA:DIGIT:Catalog?"));
    platform::Sleep(1000);
    if (reply.empty()) {
        // Not again after the transport has told why.
        if (!ActionFailureTold()) platform::ShowMessage("  通讯失败！  ", "");
        return;
    }
    // Only names the instrument can be asked for again; after the eleventh
    // the list ends.
    for (const std::string& item : SplitQuotedList(reply)) {
        const std::string name = TrimBlanks(item);
        // Refused names take no place in the list, since the count is tested after the name and
        // raised only for a kept one.
        if (!IsWaveNameText(name)) continue;
        if (CatalogCount >= MaxNames) break;
        CatalogNames[static_cast<std::size_t>(CatalogCount++)] = name;
    }
}

void UploadDigitModel::TellAndEnd() {
    platform::ShowMessage(MessageText(20), "");
    EndWithoutResult();
}

void UploadDigitModel::LoadWave() {
    if (TransferBusy || Index < 0 || Index >= static_cast<int>(Items.size())) return;
    if (DigitWindowCount + 1 > MaxDigitWindows || !FindFreeDigitSlot()) {
        platform::ShowMessage(English() ? "Exceed maximum digit file numbers limit" : "数字波形文件数目达到上限");
        CloseRequested = true;
        return;
    }
    const std::string name = Items[static_cast<std::size_t>(Index)];
    BeginRead();
    // The data come over USB only: over any other link nothing is made.
    if (IOType != IoUsb) {
        CommError = true;
        return TellAndEnd();
    }
    TransferProgress progress(TransferStep::AskingLength, name);
    std::vector<std::uint8_t> data;
    std::int32_t count = 0;
    if (!ReadWords("DATA:DIGIT:LOAD " + name, MaxPoints > 0 ? MaxPoints : 1048576, false, data, count))
        return EndWithoutResult();
    ProgressPercent = 100;
    progress.Step(TransferStep::ReadingSettings);
    const std::string reply = CutAtNul(QueryInstrument("DIGIT:RATE?"));
    if (CommError) return EndWithoutResult();
    const std::optional<double> rate = DigitRateReply(reply);
    if (!rate) return TellAndEnd();
    // The test at the top reserved nothing, so the slot is looked up again after the transfer.
    const std::optional<int> slot = FindFreeDigitSlot();
    if (!slot) return EndWithoutResult();
    // Memory running out for the pattern is told; nothing is opened and the
    // free slot stays as it was.
    DigitWaveRecord read;
    try {
        AllocationStep("read-back pattern");
        FillReadBackDocument(read, data, count, *rate, name);
    } catch (const std::bad_alloc&) {
        platform::ShowMessage(NotEnoughMemoryText(English()));
        return EndWithoutResult();
    }
    DigitWaves[static_cast<std::size_t>(*slot)] = std::move(read);
    Opened(*slot);
}

}  // namespace quillon::link
