/*
 * Turns field texts into numbers and decides which text, if any, must replace them. Typing filters
 * judge one key, readers skip characters they don't know and hold large numbers at a cap, and the
 * check functions compare the result with a limit and return a replacement or nothing. Readers for
 * stored settings are stricter and reject a malformed text. The rules keep no state of their own;
 * the refusal boxes at the end read the current language and turn the user's answer into a
 * DialogOutcome.
 */
#include "digital/ValueFields.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "digital/Radix.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace quillon::digital {
using namespace core;

namespace {

// ReadRadixText holds its result at one above this value, so an overlong text still compares
// greater than any 32-bit maximum instead of wrapping round to a small number.
constexpr std::uint64_t kReadCap = 0xFFFFFFFFull;

int DigitOf(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    return -1;
}

// A radix number outside the known ones is treated as decimal, as it is in LengthLimit.
int Base(int radix) {
    switch (radix) {
        case RadixBinary: return 2;
        case RadixHex: return 16;
        case RadixOctal: return 8;
        default: return 10;
    }
}

// The divisions round up so that a partial digit group still gets its digit. A width of 10 allows
// 10 binary, (10 + 3) / 4 = 3 hexadecimal and (10 + 2) / 3 = 4 octal digits, and 4 decimal ones
// because the maximum is 1023.
int LengthLimit(int radix, const ValueLimits& l) {
    switch (radix) {
        case RadixBinary: return l.width;
        case RadixHex: return (l.width + 3) / 4;
        case RadixOctal: return (l.width + 2) / 3;
        default: return static_cast<int>(std::to_string(l.maximum).size());
    }
}

// Positions count from 0, so 100 dots end at 99; with no dots the result is 0, not -1.
std::int32_t LastDot(std::int32_t maxDots) { return std::max<std::int32_t>(maxDots - 1, 0); }

}  // namespace

ValueLimits LimitsForWidth(int width) {
    ValueLimits l;
    l.width = std::clamp(width, 1, 16);
    // The clamp above keeps the shift in range: width 16 gives 65535 and width 1 gives 1.
    l.maximum = (1u << l.width) - 1u;
    l.maximumText.assign(static_cast<std::size_t>(l.width), '1');
    return l;
}

std::string ValueInRadix(int radix, int width, std::uint32_t value) {
    const int w = std::clamp(width, 1, 32);
    if (radix == RadixDecimal) return std::to_string(value);
    const std::string binary = ValueToBin(value, w);
    if (radix == RadixHex) return BinToHex(binary);
    if (radix == RadixOctal) return BinToOct(binary);
    return binary;
}

bool RadixCharAllowed(int radix, char32_t c) {
    const int d = DigitOf(c);
    return d >= 0 && d < Base(radix);
}

bool RadixKeyAllowed(int radix, const ValueLimits& limits, int keyAscii, int length,
                     bool hasSelection) {
    if (keyAscii == 8 || keyAscii == 13) return true;
    if (!RadixCharAllowed(radix, static_cast<char32_t>(keyAscii))) return false;
    // A selection lets the key through at full length because the typed character takes the place
    // of the selected text.
    return hasSelection || length < LengthLimit(radix, limits);
}

std::uint64_t ReadRadixText(int radix, const std::string& text) {
    const std::uint64_t base = static_cast<std::uint64_t>(Base(radix));
    std::uint64_t v = 0;
    for (const char ch : text) {
        const int d = DigitOf(static_cast<unsigned char>(ch));
        if (d < 0 || d >= static_cast<int>(base)) continue;
        // Clamping after each digit keeps the next product inside 64 bits: v is at most 2^32, and
        // times 16 plus 15 is still far below the limit.
        v = std::min(v * base + static_cast<std::uint64_t>(d), kReadCap + 1);
    }
    return v;
}

RadixCheck CheckRadixText(int radix, const ValueLimits& limits, const std::string& text) {
    RadixCheck c;
    const std::uint64_t v = ReadRadixText(radix, text);
    // At width 4 the decimal text "31" gives the value 15 and the replacement "15". A text within
    // the maximum gets no replacement, so leading zeros and letter case stay as typed.
    if (v > limits.maximum) {
        c.value = limits.maximum;
        c.replacement = ValueInRadix(radix, limits.width, limits.maximum);
    } else {
        c.value = static_cast<std::uint32_t>(v);
    }
    return c;
}

bool PositionCharAllowed(char32_t c) { return c >= '0' && c <= '9'; }

bool PositionKeyAllowed(int keyAscii) {
    return keyAscii == 8 || keyAscii == 13 || PositionCharAllowed(static_cast<char32_t>(keyAscii));
}

std::int64_t ReadPosition(const std::string& text) {
    // The cap leaves room for one more step, since cap * 10 + 9 still fits in 64 bits; a text of
    // any length can be read without overflow.
    constexpr std::int64_t cap = std::numeric_limits<std::int64_t>::max() / 10 - 10;
    std::int64_t v = 0;
    for (const char ch : text) {
        // A minus sign is skipped like any other non-digit, so "-5" reads 5 and no position is
        // negative.
        if (ch < '0' || ch > '9') continue;
        v = std::min<std::int64_t>(v * 10 + (ch - '0'), cap);
    }
    return v;
}

std::int32_t PositionValue(const std::string& text) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(ReadPosition(text), std::numeric_limits<std::int32_t>::max()));
}

std::optional<std::string> CheckStartPosition(const std::string& text, std::int32_t maxDots) {
    if (ReadPosition(text) > LastDot(maxDots)) return std::to_string(LastDot(maxDots));
    return std::nullopt;
}

std::optional<std::string> CheckEndPosition(const std::string& text, const std::string& startText,
                                            std::int32_t maxDots, bool leaving) {
    if (text.empty() && !leaving) return std::nullopt;
    const std::int64_t v = ReadPosition(text);
    // The last dot is tested before the start. With 100 dots, an end of "150" becomes "99"; an end
    // of "25" becomes "40" when the start is "40", and "99" when the start is "250".
    if (v > LastDot(maxDots)) return std::to_string(LastDot(maxDots));
    if (ReadPosition(startText) > v) {
        // The start field's text; a start beyond the last dot cannot stand here.
        const std::int64_t start = std::min<std::int64_t>(ReadPosition(startText), LastDot(maxDots));
        return std::to_string(start);
    }
    // Reached with an empty text only when the start reads 0; a larger start has already replaced
    // the empty end above.
    if (text.empty()) return std::string("0");
    return std::nullopt;
}

std::optional<std::string> CheckCountInterval(const std::string& text, const std::string& startText,
                                              const std::string& endText) {
    // Start "10" and end "25" leave room for 15, so an interval of "20" becomes "15". An end below
    // the start leaves room for 0.
    const std::int64_t room = std::max<std::int64_t>(ReadPosition(endText) - ReadPosition(startText), 0);
    if (ReadPosition(text) > room) return std::to_string(room);
    return std::nullopt;
}

std::optional<std::int64_t> ReadStoredWhole(const std::string& text) {
    std::size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (n > i && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
    bool negative = false;
    // One sign at most is consumed here; a second one fails the digit test below, and a sign with
    // nothing after it is refused.
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= n) return std::nullopt;
    std::int64_t v = 0;
    for (; i < n; ++i) {
        // Unlike the field readers, one foreign character rejects the whole text, so "12a" gives
        // nothing instead of 12.
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = std::min<std::int64_t>(v * 10 + (text[i] - '0'), std::numeric_limits<std::int32_t>::max());
    }
    return negative ? -v : v;
}

// A text that is not a whole number keeps the previous radix, while a number outside 0..3, such as
// 7 or -1, selects binary.
int StoredRadix(const std::string& text, int previous) {
    const std::optional<std::int64_t> v = ReadStoredWhole(text);
    if (!v) return previous;
    return *v >= 0 && *v <= 3 ? static_cast<int>(*v) : RadixBinary;
}

std::string WholeText(std::int64_t value) { return std::to_string(value); }

namespace {

// OK keeps the dialog open for another try; Cancel closes it.
DialogOutcome AskAgain(const std::string& text) {
    const platform::MsgAnswer a =
        platform::ShowMessage(text, LanguageIndex == LanguageEnglish ? "Information" : "提示",
                              platform::MsgButtons::OkCancel, platform::MsgIcon::None);
    // Any answer other than OK counts as a wish to close.
    return a == platform::MsgAnswer::Ok ? DialogOutcome::Stay : DialogOutcome::Close;
}

}  // namespace

DialogOutcome RefuseAndAsk(const std::string& english, const std::string& chinese) {
    return AskAgain(LanguageIndex == LanguageEnglish ? english : chinese);
}

DialogOutcome RefuseEmptyValue() { return AskAgain(EmptyValueText()); }

}  // namespace quillon::digital
