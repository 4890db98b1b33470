/*
 * Turns the instrument's text replies into a table of stored waves and user slots, and holds the
 * name rules that the table and the name boxes share. ReadInstrumentWaveState drives the reading:
 * the catalogue first, then the free-slot count, then the digital names where the model has them,
 * and it builds the slot arrays from all three. Lists go through SplitQuotedList, and a name is
 * stored only after IsWaveNameText accepts it. The reads share CommError, tested between steps, so
 * once it is set the slot arrays keep their former contents.
 */
#include "link/Catalog.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "link/LinkState.h"
#include "link/TransferProgress.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quillon::link {
using namespace core;

// Both spellings are listed because IsReservedName compares exactly. A mixed one such as "Sinc"
// passes that test but fails IsWaveNameText on its small letters.
const std::array<const char*, 12> ReservedAnalogWaveNames = {
    "EXP_FALL", "EXP_RISE", "NEG_RAMP", "SINC", "CARDIAC", "VOLATILE",
    "exp_fall", "exp_rise", "neg_ramp", "sinc", "cardiac", "volatile"};

// Works by fixed offsets, so it expects each name in quotes and no blank after a comma. Without
// its last character, "A","B" leaves a final piece with no closing quote, which is taken whole;
// when a line feed was the character dropped, the quote is still there and the piece is cut at it.
std::vector<std::string> SplitQuotedList(const std::string& whole) {
    std::vector<std::string> items;
    if (whole.empty()) return items;
    std::string text = whole.substr(0, whole.size() - 1);
    while (true) {
        const std::size_t comma = text.find(',');
        const std::size_t p = comma == std::string::npos ? 0 : comma + 1;
        if (p >= text.size() && !(p == 0 && !text.empty())) break;
        if (p == 0) {
            std::string item = text.substr(1);
            std::size_t q = item.find('"');
            if (q != std::string::npos && q + 1 > 1) item.resize(q);
            items.push_back(item);
            break;
        }
        // p counts the opening quote, the name, the closing quote and the comma, so the name has p
        // - 3 characters: for "AB", p is 5 and the length 2.
        items.push_back(p >= 3 ? text.substr(1, p - 3) : std::string());
        text = text.substr(p);
    }
    return items;
}

std::optional<double> LeadingNumber(std::string_view text) {
    std::string clean;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') clean += c;
    std::size_t i = 0;
    std::string num;
    if (i < clean.size() && (clean[i] == '+' || clean[i] == '-')) num += clean[i++];
    bool digits = false, point = false;
    while (i < clean.size()) {
        char c = clean[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
            num += c;
        } else if (c == '.' && !point) {
            point = true;
            num += c;
        } else {
            break;
        }
        ++i;
    }
    if (!digits) return std::nullopt;
    // The exponent joins the number only when digits follow it: "3E+2" reads as 300, while "3E" or
    // "3EX" reads as 3.
    if (i < clean.size() && (clean[i] == 'E' || clean[i] == 'e')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < clean.size() && (clean[j] == '+' || clean[j] == '-')) exp += clean[j++];
        bool expDigits = false;
        while (j < clean.size() && std::isdigit(static_cast<unsigned char>(clean[j]))) {
            exp += clean[j++];
            expDigits = true;
        }
        if (expDigits) num += exp;
    }
    double v = 0.0;
    const char* b = num.data();
    if (*b == '+') ++b;  // from_chars takes no plus sign
    auto [p, ec] = std::from_chars(b, num.data() + num.size(), v);
    // A value too large for a double is refused here, so callers get a finite number or nothing.
    if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    (void)p;
    return v;
}

bool IsWaveNameText(std::string_view name) {
    if (name.empty() || name.size() > 12) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string TrimBlanks(std::string_view text) {
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

int FilterNameKey(int key) {
    if (key == 8 || key == 13) return key;
    if (key >= 'a' && key <= 'z') return key - 32;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == '_') return key;
    return 0;
}

// Works byte by byte; the cast keeps bytes above 127 positive, and they are dropped. Backspace and
// Enter pass the key filter as keys but have no place in a text.
std::string FilterNameText(std::string_view text) {
    std::string out;
    for (char c : text) {
        int k = FilterNameKey(static_cast<unsigned char>(c));
        if (k != 0 && k != 8 && k != 13) out += static_cast<char>(k);
    }
    return out;
}

// The reserved test comes before the character test, so "sinc" is reported as reserved and not
// merely left invalid. An empty name comes back valid. Without `recheckCut` a cut name returns at
// once with `valid` still false.
NameCheck CheckWaveName(std::string_view boxText, std::span<const char* const> reserved, bool recheckCut) {
    NameCheck r;
    std::string name = TrimBlanks(boxText);
    r.text = std::string(boxText);
    if (name.size() > 12) {
        r.cut = true;
        name.resize(12);
        r.text = name;
        if (!recheckCut) return r;
    }
    if (IsReservedName(name, reserved)) {
        r.reserved = true;
        return r;
    }
    r.valid = name.empty() || IsWaveNameText(name);
    return r;
}

void ShowNameCheckMessages(const NameCheck& check) {
    if (check.reserved) platform::ShowMessage(MessageText(17), "");
    if (check.cut) platform::ShowMessage(MessageText(15), "");
}

// The third reply is parsed even if it holds no quote. On an empty reply the former names and
// CatalogCount stay; otherwise entries from CatalogCount on may be left from an earlier read.
void WaveCatalog::ReadWaveCatalog() {
    std::string reply;
    for (int i = 0; i < 3; ++i) {
        reply = CutAtNul(QueryInstrument("DATA:Catalog?"));
        if (reply.find('"') != std::string::npos) break;
    }
    const std::string parse = "PARSE FINISHED";
    // The marker may trail the list and would spoil its last name, so the reply is cut where the
    // marker first appears in any case.
    if (reply.size() >= parse.size() && reply.compare(reply.size() - parse.size(), parse.size(), parse) == 0) {
        std::string upper = reply;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        reply.resize(upper.find(parse));
    }
    if (reply.empty()) return TellCommunicationFails();
    int n = 0;
    for (const std::string& item : SplitQuotedList(reply)) {
        if (n >= MaxCatalog) break;
        if (!IsWaveNameText(item)) continue;
        CatalogNames[static_cast<std::size_t>(n++)] = item;
    }
    CatalogCount = n;
}

void WaveCatalog::ReadFreeSlots() {
    platform::Sleep(200);
    std::string reply = CutAtNul(QueryInstrument("DATA:Nvolatile:FREE?"));
    platform::Sleep(200);
    std::optional<double> free = reply.empty() ? std::nullopt : LeadingNumber(reply);
    if (!free) {
        platform::ShowMessage(MessageText(20), "");
        return;
    }
    // Limiting the value before the cast keeps it within int. With 4 slots, a reply of 1 gives 3
    // used, and a reply of 7 gives 0 and not -3.
    const double f = std::nearbyint(std::clamp(*free, -1e6, 1e6));
    UsedSlotCount = std::clamp(UserSlotCount - static_cast<int>(f), 0, UserSlotCount);
}

void WaveCatalog::ReadUserWaveNames() {
    SendInstrumentCommand("DATA:CATALOG?");
    std::string reply = CutAtNul(QueryInstrument("DATA:DIGIT:Catalog?"));
    if (CommError) return;
    if (reply.empty()) {
        platform::ShowMessage(MessageText(20), "");
        return;
    }
    int n = 0;
    for (const std::string& item : SplitQuotedList(reply)) {
        if (item == "VOLATILE" || !IsWaveNameText(item)) continue;
        if (n >= MaxDigitNames) break;
        StoredDigitNames[static_cast<std::size_t>(n++)] = item;
    }
    StoredDigitCount = n;
}

// UserEntries is cleared before the later reads, so an early return after that leaves no entry
// open to Delete or Rename.
void WaveCatalog::ReadInstrumentWaveState() {
    ReadWaveCatalog();
    if (IOType == IoSerial) platform::Sleep(300);
    if (CommError) return;
    // A new catalogue: no entry is the user's until the slot table says so.
    UserEntries.fill(false);
    ReadFreeSlots();
    if (ModelFamily == 2 && !Family2OldFirmware) ReadUserWaveNames();
    if (CommError) return;
    // Fewer names than used slots means the replies disagree, and the slot table is left alone.
    // Past this test U is at most CatalogCount, hence at most MaxCatalog, which keeps the indexes
    // below inside the arrays.
    if (CatalogCount < UsedSlotCount) return;
    const int D = std::min(StoredDigitCount, UsedSlotCount);
    const int U = UsedSlotCount, C = CatalogCount;
    for (int i = 0; i < D; ++i) {
        SlotNames[static_cast<std::size_t>(i)] = StoredDigitNames[static_cast<std::size_t>(i)];
        SlotFree[static_cast<std::size_t>(i)] = 0;
    }
    // The analog user waves are the last catalogue entries, as many as the
    // slots the patterns leave; an entry under a built-in's name never is
    // one, so replies whose counts disagree with the list cannot make a
    // built-in a user wave. Slots left without a name stay used.
    std::vector<int> user;
    // Walks back from the end and inserts at the front, so catalogue order is kept. With U = 3, D
    // = 1 and the names VOLATILE, SINC, A, B it collects B, then A, and slots 2 and 3 become A and
    // B.
    for (int i = C - 1; i >= 0 && static_cast<int>(user.size()) < U - D; --i)
        if (!IsReservedName(CatalogNames[static_cast<std::size_t>(i)], ReservedAnalogWaveNames)) user.insert(user.begin(), i);
    for (int i = D; i < U; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - D);
        SlotNames[static_cast<std::size_t>(i)] =
            k < user.size() ? CatalogNames[static_cast<std::size_t>(user[k])] : std::string();
        SlotFree[static_cast<std::size_t>(i)] = 0;
    }
    for (int i : user) UserEntries[static_cast<std::size_t>(i)] = true;
    // Only the slot right after the used ones is offered; entries beyond it are not written, so
    // readers should stop there.
    if (U < UserSlotCount && U < MaxCatalog) {
        SlotNames[static_cast<std::size_t>(U)] = "";
        SlotFree[static_cast<std::size_t>(U)] = 1;
    }
}

// CommError is set even when the message is held back, since callers test the flag to stop.
void TellCommunicationFails() {
    if (!ActionFailureTold()) platform::ShowMessage(MessageText(20), "");
    NoteActionFailureTold();
    CommError = true;
}

bool IsReservedName(std::string_view name, std::span<const char* const> reserved) {
    return std::any_of(reserved.begin(), reserved.end(), [&](const char* n) { return name == n; });
}

// With 2 of 4 slots used the list is 1, 2, 3 and index 2 is chosen, whatever was remembered. With
// all 4 used, a remembered 2 stays and a remembered -1 becomes 0.
int FillUserSlotList(int usedSlots, int slotCount, int remembered, std::vector<std::string>& items) {
    items.clear();
    for (int i = 1; i <= usedSlots; ++i) items.push_back(std::to_string(i));
    int index;
    if (usedSlots < slotCount) {
        items.push_back(std::to_string(usedSlots + 1));
        index = usedSlots;
    } else {
        index = (remembered < 0 || remembered > slotCount - 1 ||
                 remembered >= static_cast<int>(items.size()))
                    ? 0
                    : remembered;
    }
    return items.empty() ? -1 : index;
}

}  // namespace quillon::link
