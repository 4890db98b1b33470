/*
 * Sends the active digital pattern to the instrument and keeps the list of patterns and protocols
 * it holds. Save checks the document and the name, then hands over to SendAndActivate;
 * SendDigitWaveToInstrument cuts the dots into blocks, and separate commands copy the pattern to a
 * name and activate it. The catalogue is read in a fixed order, since later counts build on
 * earlier ones. Failure is reported through the shared CommError, so it has to be tested or saved
 * before a further command can change it.
 */
#include "link/DigitTransfer.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Ports.h"
#include "link/Catalog.h"
#include "link/LinkState.h"
#include "link/TransferProgress.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace quillon::link {
using namespace core;

using namespace digital;

namespace {
using platform::MsgAnswer;
using platform::MsgButtons;

void Tell(int n) { platform::ShowMessage(MessageText(n), ""); }

// The leading number of a reply rounded (halves to even), or nothing.
std::optional<int> ReplyCount(const std::string& reply) {
    if (reply.empty()) return std::nullopt;
    const std::optional<double> v = LeadingNumber(reply);
    if (!v) return std::nullopt;
    // The clamp comes before the cast because converting a double outside the int range is
    // undefined; a reply of 1e12 becomes 1000000.
    return static_cast<int>(std::nearbyint(std::clamp(*v, -1e6, 1e6)));
}

// A rate as the instrument reads it: up to 15 significant digits, "." in
// every locale.
std::string RateText(double rate) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, rate, std::chars_format::general, 15);
    return std::string(text, r.ptr);
}
}  // namespace

const std::array<const char*, 9> ReservedDigitWaveNames = {"RS232", "USB", "SPI", "DS",  "TV",
                                                            "VOLATILE", "PO", "CAN", "LAN"};

std::int32_t DigitPointLimit(int family) {
    switch (family) {
        case 0: return 4096;
        case 1: return 524288;
        default: return 1048576;
    }
}

bool DigitChannelMap(const DigitWaveRecord& doc, std::array<std::uint8_t, 16>& map) {
    map.fill(0);
    if (ValidateDigitDocument(doc)) return false;
    // The position runs on across the rows: a row with members 3, 1 followed by one with member 0
    // gives 3, 1, 0 and then thirteen zeros. A filler zero looks the same as channel 0, so only
    // the channel count sent beside the map tells them apart.
    std::size_t at = 0;
    for (int r = 0; r < doc.RowCount; ++r) {
        const DigitEntryRecord& row = doc.Rows[static_cast<std::size_t>(r)];
        for (int j = 0; j < row.Width && at < map.size(); ++j) map[at++] = row.MemberBits[static_cast<std::size_t>(j)];
    }
    return true;
}

void BuildDigitalDataBlock(const DigitWaveRecord& doc, const std::array<std::uint8_t, 16>& map, std::int32_t first,
                           std::int32_t count, bool last, std::vector<std::uint8_t>& out) {
    char head[40];
    char* p = head;
    const char* lead = last ? "DATA:DIGITAL16,END," : "DATA:DIGITAL16,CON,";
    // Both leads are exactly 19 characters, copied without their terminating zero; a lead of
    // another length needs this number changed in both places.
    std::memcpy(p, lead, 19);
    p += 19;
    p = std::to_chars(p, head + sizeof head, count).ptr;
    *p++ = ',';
    const std::size_t headSize = static_cast<std::size_t>(p - head);
    // Text head, one channel-count byte, 16 map bytes and two bytes per dot. A full block has a
    // head of 25, so 25 + 1 + 16 + 65492 = 65534 bytes; one more word in DigitBlockWords would
    // pass DigitBlockBudget.
    out.resize(headSize + 1 + 16 + 2 * static_cast<std::size_t>(count));
    std::uint8_t* o = out.data();
    std::memcpy(o, head, headSize);
    o += headSize;
    *o++ = static_cast<std::uint8_t>(std::clamp(doc.ChannelCount, 0, 16));
    std::memcpy(o, map.data(), 16);
    o += 16;
    // SampleLength is not trusted alone: the smaller of it and the vector's size bounds the reads
    // below.
    const std::int32_t samples = std::min<std::int64_t>(doc.SampleLength, static_cast<std::int64_t>(doc.Samples.size()));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t d = first + i;
        const auto word = static_cast<std::uint32_t>(d < samples ? doc.Samples[static_cast<std::size_t>(d)] : 0);
        *o++ = static_cast<std::uint8_t>(word & 0xFF);
        *o++ = static_cast<std::uint8_t>((word >> 8) & 0xFF);
    }
}

// ---------------------------------------------------------------------------
// Catalogue
// ---------------------------------------------------------------------------

void DigitCatalog::ReadDigitInstrumentState() {
    // ReadDigitProtocolCatalog only adds to this count, so it has to be zeroed before each
    // reading.
    StoredDigitCount = 0;
    CatalogCount = 0;
    ReadDigitProtocolCatalog();
    if (CommError) return;
    ReadDigitFreeSlots();
    if (CommError) return;
    ReadDigitUserWaveNames();
    if (CommError) return;
    SlotNames.fill(std::string());
    SlotFree.fill(0);
    // The analog waves take the first slots and the patterns the rest: with 5 slots used and 3
    // analog waves, slots 0 to 2 are analog and 3 and 4 hold the last two stored patterns.
    const int a = std::clamp(StoredAnalogCount, 0, UsedSlotCount);
    const int u = UsedSlotCount;
    for (int i = 0; i < a; ++i) SlotNames[static_cast<std::size_t>(i)] = StoredAnalogNames[static_cast<std::size_t>(i)];
    // The slots after the analog waves: the last stored patterns, as many
    // as those slots; a count that disagrees with the list leaves a slot
    // without a name rather than put a protocol there.
    std::vector<int> stored;
    // Walking back from the end and inserting at the front picks the last patterns yet keeps their
    // list order.
    for (int i = CatalogCount - 1; i >= 0 && static_cast<int>(stored.size()) < u - a; --i)
        if (IsUserEntry(i)) stored.insert(stored.begin(), i);
    for (int i = a; i < u; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - a);
        SlotNames[static_cast<std::size_t>(i)] =
            k < stored.size() ? CatalogNames[static_cast<std::size_t>(stored[k])] : std::string();
    }
    // Just one slot is marked free, the first after the used ones; a full table marks none.
    if (u < UserSlotCount && u < MaxCatalog) SlotFree[static_cast<std::size_t>(u)] = 1;
}

void DigitCatalog::ReadDigitProtocolCatalog() {
    platform::Sleep(200);
    std::string reply = CutAtNul(QueryInstrument("DIGIT:PROTOCOL?"));
    if (CommError) return;
    CatalogCount = 0;
    UserEntries.fill(false);
    // A reply that does not come is the failure of the whole reading: it is
    // told once and the reading ends (an instrument that has stopped would
    // otherwise cost a message and a time-out for every query).
    if (reply.empty()) return TellCommunicationFails();
    // Protocols come first in the list and stay unmarked in UserEntries; the names of the second
    // reply follow them in the same array and share its MaxCatalog places.
    for (const std::string& name : SplitQuotedList(reply)) {
        if (CatalogCount >= MaxCatalog) break;
        CatalogNames[static_cast<std::size_t>(CatalogCount++)] = name;
    }
    reply = CutAtNul(QueryInstrument("DATA:DIGIT:Catalog?"));
    if (CommError) return;
    if (reply.empty()) return TellCommunicationFails();
    for (const std::string& name : SplitQuotedList(reply)) {
        if (CatalogCount >= MaxCatalog) break;
        // The stored patterns are the names of this list that are no
        // built-in's (the volatile pattern, a protocol).
        UserEntries[static_cast<std::size_t>(CatalogCount)] = !IsReservedName(name, ReservedDigitWaveNames);
        CatalogNames[static_cast<std::size_t>(CatalogCount++)] = name;
        if (name != "VOLATILE") ++StoredDigitCount;
    }
}

void DigitCatalog::ReadDigitFreeSlots() {
    const std::string reply = CutAtNul(QueryInstrument("DATA:Nvolatile:FREE?"));
    if (CommError) return;
    const std::optional<int> free = ReplyCount(reply);
    if (!free) return TellCommunicationFails();
    // The reply tells the free slots, the table needs the used ones: of 10 slots, 4 free leave 6
    // used. The clamp holds an odd count inside the tables.
    UsedSlotCount = std::clamp(UserSlotCount - *free, 0, std::min(UserSlotCount, MaxCatalog));
}

void DigitCatalog::ReadDigitUserWaveNames() {
    std::string reply = CutAtNul(QueryInstrument("DATA:Nvolatile:FREE?"));
    if (CommError) return;
    const std::optional<int> free = ReplyCount(reply);
    if (!free) return TellCommunicationFails();
    const int used = std::clamp(UserSlotCount - *free, 0, std::min(UserSlotCount, MaxCatalog));
    // Analog waves and patterns share the slots, so what the patterns do not use is analog: 6 used
    // with 2 patterns gives 4. This needs StoredDigitCount from ReadDigitProtocolCatalog.
    StoredAnalogCount = std::clamp(used - StoredDigitCount, 0, MaxAnalogNames);
    reply = CutAtNul(QueryInstrument("DATA:Catalog?"));
    if (CommError) return;
    if (reply.empty()) return TellCommunicationFails();
    // The analog waves: the last names of the analog list, none of them a
    // built-in's whatever the counts say.
    std::vector<std::string> names = SplitQuotedList(reply);
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return IsReservedName(n, ReservedAnalogWaveNames); }),
                names.end());
    // The list may hold fewer names than the count says; lowering the count keeps the unsigned
    // subtraction below from wrapping round.
    StoredAnalogCount = std::min(StoredAnalogCount, static_cast<int>(names.size()));
    const std::size_t from = names.size() - static_cast<std::size_t>(StoredAnalogCount);
    for (int i = 0; i < StoredAnalogCount; ++i)
        StoredAnalogNames[static_cast<std::size_t>(i)] = names[from + static_cast<std::size_t>(i)];
}

// ---------------------------------------------------------------------------
// The dialog
// ---------------------------------------------------------------------------

const DigitWaveRecord& SendDigitModel::Doc() const { return DigitWaves[static_cast<std::size_t>(slot_)]; }

int SendDigitModel::ActiveSlot() const { return ActiveDigitSlot(); }

int& SendDigitModel::StoreNonVolatile() const { return DigitStoreNonVolatile; }

bool SendDigitModel::UserEntry(int index) const { return Catalog.IsUserEntry(index); }

bool SendDigitModel::NameAccepted(const NameCheck& c) const {
    // An empty name passes here; the Save asks for one.
    return c.valid || (TrimBlanks(c.text).empty() && !c.reserved);
}

void SendDigitModel::SetRenameText(const std::string& text) { RenameText = FilterNameText(text); }

// Each refusal sets CommError besides telling the user, since the method returns nothing and the
// flag is what a caller can test. The method does not clear the flag itself.
void SendDigitModel::SendDigitWaveToInstrument() {
    SaveProgress = 0;
    if (IOType != IoUsb) {
        Tell(20);
        CommError = true;
        return;
    }
    const DigitWaveRecord& doc = Doc();
    if (doc.RowCount < 1) {
        Tell(18);
        CommError = true;
        return;
    }
    const std::int32_t limit = DigitPointLimit(ModelFamily);
    if (doc.MaxDots < 1 || doc.MaxDots > limit) {
        platform::ShowMessage(MessageText(19) + std::to_string(limit) + " !", "");
        CommError = true;
        return;
    }
    std::array<std::uint8_t, 16> map{};
    if (!DigitChannelMap(doc, map)) {
        Tell(20);
        CommError = true;
        return;
    }
    ShowSaveProgress(true);
    TransferProgress progress(TransferStep::SendingPattern);
    // Rounds up: 40000 dots make 2 blocks, one of 32746 marked CON and one of 7254 marked END.
    const int blocks = (doc.MaxDots + DigitBlockWords - 1) / DigitBlockWords;
    int blocksSent = 0;
    std::vector<std::uint8_t> block;
    block.reserve(DigitBlockBudget);
    std::int32_t sent = 0;
    while (sent < doc.MaxDots) {
        // With >= a pattern of exactly 65492 dots ends on a full block marked END, with no empty
        // block after it.
        const bool last = sent + DigitBlockWords >= doc.MaxDots;
        const std::int32_t n = last ? doc.MaxDots - sent : DigitBlockWords;
        progress.Count(TransferUnit::Blocks, ++blocksSent, blocks);
        BuildDigitalDataBlock(doc, map, sent, n, last, block);
        SendInstrumentBlock(block.data(), block.size());
        if (CommError) return;
        platform::Sleep(200);
        sent += n;
        SetSaveProgress(std::min(100, static_cast<int>(std::nearbyint(sent * 100.0 / doc.MaxDots))));
    }
    SetSaveProgress(100);
}

void SendDigitModel::CopyVolatileDigitWave(const std::string& name) {
    TransferProgress progress(TransferStep::StoringPattern, name);
    SendInstrumentCommand("DATA:DIGIT:COPY " + name);
}

void SendDigitModel::ActivateDigitWave(const std::string& name, bool fromActivateButton) {
    TransferProgress progress(TransferStep::Activating, name);
    // The protocol form needs the button, a selected built-in entry and a name other than
    // VOLATILE. The entry is judged by SelectedCatalogIndex and not by the name, so both must mean
    // the same entry.
    const bool protocol = fromActivateButton && SelectedCatalogIndex >= 0 &&
                          SelectedCatalogIndex < Catalog.CatalogCount && !Catalog.IsUserEntry(SelectedCatalogIndex) &&
                          name != "VOLATILE";
    if (protocol) {
        SendInstrumentCommand("DIGIT:PROTOCOL " + name);
        const bool failed = CommError;
        SendInstrumentCommand("DIGIT:FINISH");
        // A failed protocol command is not hidden by a good finish.
        if (failed) CommError = true;
        return;
    }
    // The user pattern goes out as protocol PO, rate, name, finish. A failure before the name ends
    // at once; after the name DIGIT:FINISH is sent even if the name failed.
    SendInstrumentCommand("DIGIT:PROTOCOL PO");
    if (CommError) return;
    platform::Sleep(100);
    SendInstrumentCommand("DIGIT:RATE " + RateText(Doc().Rate));
    if (CommError) return;
    SendInstrumentCommand("DIGIT:USER " + name);
    const bool failed = CommError;
    SendInstrumentCommand("DIGIT:FINISH");
    if (failed) CommError = true;
}

void SendDigitModel::Save() {
    if (TransferBusy || slot_ < 0) return;
    // Doc reads slot_ without a check, so a slot no longer active or in use ends the Save here.
    if (ActiveDigitSlot() != slot_ || !DigitSlotUsed[static_cast<std::size_t>(slot_)]) return;
    CurrentDigitWave = slot_;
    // Without storing, no name is needed, and the checks of rows and dots are left to the send.
    if (DigitStoreNonVolatile == 0) {
        SendAndActivate(std::nullopt, false);
        return;
    }
    if (TrimBlanks(UserWaveName).empty()) {
        Tell(21);
        return;
    }
    SetUserWaveName(UserWaveName);
    const DigitWaveRecord& doc = Doc();
    // The row and dot checks come before the questions, so the user is not asked to confirm a
    // pattern that they refuse.
    if (doc.RowCount < 1) {
        Tell(18);
        return;
    }
    if (doc.MaxDots > MaxPoints) {
        platform::ShowMessage(MessageText(19) + std::to_string(MaxPoints) + " !", "");
        return;
    }
    // Exactly 131072 dots pass unasked; the question starts at 131073.
    if (doc.MaxDots > 131072 &&
        platform::ShowMessage(MessageText(27), "", MsgButtons::OkCancel) == MsgAnswer::Cancel)
        return;
    if (!nameValid_) return;
    const std::string name = TrimBlanks(UserWaveName);
    const bool exists = StoredUnder(name);
    if (Catalog.UsedSlotCount >= UserSlotCount) {
        Tell(22);
        return;
    }
    if (exists && platform::ShowMessage(MessageText(23), "Quillon", MsgButtons::YesNo, platform::MsgIcon::Question) ==
                      MsgAnswer::No)
        return;
    SendAndActivate(name, exists);
}

void SendDigitModel::ActivateEntry(const std::string& entry) {
    const std::string name = TrimBlanks(entry);
    // Catalogue names go to the instrument only when they are names.
    if (!IsWaveNameText(name)) return;
    // Save and Delete return while this is set. It is lowered before Notify, so whoever is told
    // finds the dialog idle again.
    TransferBusy = true;
    ActivateDigitWave(name, true);
    TransferBusy = false;
    Notify();
}

void SendDigitModel::Delete() {
    // Built-in entries are refused, and the name is checked as well before it becomes part of a
    // command.
    if (TransferBusy || !UserEntry(CatalogIndex)) return;
    const std::string name = TrimBlanks(Catalog.CatalogNames[static_cast<std::size_t>(CatalogIndex)]);
    if (!IsWaveNameText(name)) return;
    ChangeCatalog(TransferStep::Deleting, name, "DATA:DELete " + name);
    Notify();
}

void SendDigitModel::RenameOk() {
    const std::optional<std::string> name = CheckedRenameText();
    if (!name) return;
    // For an entry that is not the user's no command is sent, yet rename mode still ends.
    if (UserEntry(CatalogIndex)) {
        const std::string old = TrimBlanks(CatalogItems[static_cast<std::size_t>(CatalogIndex)]);
        if (!IsWaveNameText(old)) return;
        ChangeCatalog(TransferStep::Renaming, old, "DATA:REName " + old + " " + *name);
    }
    RenameMode = false;
    Notify();
}

}  // namespace quillon::link
