#pragma once
// What the instrument holds: the catalogue of stored waves, its free user
// slots and its stored digital names, read into one bounded table; the
// quoted-list split every catalogue reader uses; the wave-name rules, the
// key filter of the name boxes and the leading-number reading of replies.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::link {

// The names of a quoted, comma-separated list, split as the instrument's
// replies need (the text's last character is dropped first).
std::vector<std::string> SplitQuotedList(const std::string& text);

// The leading number of a reply: blanks, tabs and line feeds ignored, an
// optional sign, digits, one ".", an "E" exponent; "." whatever the locale.
// Nothing when the text does not begin with a number.
std::optional<double> LeadingNumber(std::string_view text);

// The names an analog wave may not take (compared exactly).
extern const std::array<const char*, 12> ReservedAnalogWaveNames;

// A stored name as the instrument may hold it: 1..12 of A-Z, 0-9, "_".
bool IsWaveNameText(std::string_view name);
// Trims blanks at both ends.
std::string TrimBlanks(std::string_view text);

// The key filter of the name boxes: the character typed, raised to a
// capital; 0 for a character that is not allowed. Backspace and Enter pass.
int FilterNameKey(int keyAscii);
// Pasted or program-set text: raised to capitals, characters that are not
// allowed dropped.
std::string FilterNameText(std::string_view text);

struct NameCheck {
    bool valid = false;
    std::string text;        // the box's text afterwards (cut to 12 characters)
    bool cut = false;        // message 15 is due
    bool reserved = false;   // message 17 is due
};
// The wave-name rule on a box's text: trimmed; longer than 12 characters it
// is cut (and, when `recheckCut`, the cut name checked again); a reserved
// name or one with characters outside the rule is invalid. Emptiness is the
// caller's test.
NameCheck CheckWaveName(std::string_view boxText, std::span<const char* const> reserved, bool recheckCut);

// Shows the messages a check calls for (17 before 15 for a cut name that
// is reserved).
void ShowNameCheckMessages(const NameCheck& check);

// What a send dialog reads from the instrument, for either kind: the
// catalogue of stored names and the user slots with the name each holds
// (SlotFree marks the one free slot offered next).
struct StoredNameTable {
    static constexpr int MaxCatalog = 21;

    std::array<std::string, MaxCatalog> CatalogNames;
    int CatalogCount = 0;
    int UsedSlotCount = 0;
    std::array<std::string, MaxCatalog> SlotNames;
    std::array<std::uint8_t, MaxCatalog> SlotFree{};
    // Which catalogue entries are the user's own stored waves of the kind
    // (the ones Delete and Rename act on), marked by name when the state is
    // read: never a built-in, whatever the counts in the replies say.
    std::array<bool, MaxCatalog> UserEntries{};

    bool IsUserEntry(int index) const {
        return index >= 0 && index < CatalogCount && index < MaxCatalog && UserEntries[static_cast<std::size_t>(index)];
    }
};

// The catalogue and slot table of the analog send dialog, with the stored
// digital names that share the user slots.
class WaveCatalog : public StoredNameTable {
public:
    static constexpr int MaxDigitNames = 11;

    std::array<std::string, MaxDigitNames> StoredDigitNames;
    int StoredDigitCount = 0;

    // "DATA:Catalog?", asked up to three times until a reply holds a quote;
    // an empty reply is message 20 with CommError.
    void ReadWaveCatalog();
    // "DATA:Nvolatile:FREE?": UsedSlotCount from the free count (clamped);
    // an empty reply or one without a number is message 20.
    void ReadFreeSlots();
    // "DATA:DIGIT:Catalog?" (family 2, newer firmware).
    void ReadUserWaveNames();
    // The three reads and the slot table: the stored patterns first, then
    // the analog user waves, the last catalogue names that are no built-in's
    // (only these are user entries).
    void ReadInstrumentWaveState();
};

// A reply that did not come, or that cannot be read: message 20 ("The
// communication fails!"), unless the action has told a failure already
// (TransferProgress.h), and the action ends there (CommError).
void TellCommunicationFails();

// Whether `name` is one of the `reserved` names (a built-in wave's: a name
// no stored wave of that kind may take).
bool IsReservedName(std::string_view name, std::span<const char* const> reserved);

// Fills the list of user slots a wave can be stored in: the used slots and,
// while one is free, the next free one (then chosen). With every slot used the
// remembered choice stays when it is still in the list, else the first.
// Returns the chosen index (-1 for an empty list).
int FillUserSlotList(int usedSlots, int slotCount, int remembered, std::vector<std::string>& items);

}  // namespace quillon::link
