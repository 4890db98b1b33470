#pragma once
// The value fields of the Evaluating, Counting and Arbitrary Value dialogs:
// fields that hold a value in a radix (binary, hexadecimal, octal, unsigned
// decimal) no wider than the target's bits, and fields that hold a dot
// position or a count of dots. Each rule works on texts and answers with the
// value the field stands for and, where the text must change, the text that
// replaces it; a replacement is final (checking it again changes nothing).
#include <cstdint>
#include <optional>
#include <string>

namespace quillon::digital {

// The bits of a value (1..16), its largest value 2^width - 1 and that value's
// binary text (width "1" digits).
struct ValueLimits {
    int width = 1;
    std::uint32_t maximum = 1;
    std::string maximumText = "1";
};
ValueLimits LimitsForWidth(int width);  // a width outside 1..16 is held to it

// A value's text in a radix: binary left-filled with "0" to the width;
// hexadecimal and octal one digit per group of four or three binary digits
// counted from the right (leading zeros kept); decimal without leading zeros.
std::string ValueInRadix(int radix, int width, std::uint32_t value);

// The characters of a radix: "10", "0".."9" with "A".."F" in either case,
// "0".."7", "0".."9".
bool RadixCharAllowed(int radix, char32_t c);
// The typing filter: Backspace (8) and Enter (13) always pass; a character of
// the radix passes while the text is shorter than the radix's length limit
// (the width in binary, ceil(width/4) and ceil(width/3) digits, the digits of
// the maximum in decimal) or while some text is selected.
bool RadixKeyAllowed(int radix, const ValueLimits& limits, int keyAscii, int length,
                     bool hasSelection);
// The value of a text in a radix; blanks and characters outside the radix are
// skipped, the empty text is 0, and the value stops growing past 2^32 - 1.
std::uint64_t ReadRadixText(int radix, const std::string& text);

// The live check: the value a text stands for, clamped to the maximum; a
// text above it is replaced by the maximum in the radix.
struct RadixCheck {
    std::uint32_t value = 0;
    std::optional<std::string> replacement;
};
RadixCheck CheckRadixText(int radix, const ValueLimits& limits, const std::string& text);

// Position fields take decimal digits only.
bool PositionCharAllowed(char32_t c);
bool PositionKeyAllowed(int keyAscii);
// The number of a position text (digits only, read in 64 bits and held there;
// empty reads 0).
std::int64_t ReadPosition(const std::string& text);
// A start position above the last dot (maxDots - 1, never below 0) is
// replaced by the last dot.
std::optional<std::string> CheckStartPosition(const std::string& text, std::int32_t maxDots);
// An end position above the last dot becomes the last dot; else one below
// the start field's number becomes the start field's text. Empty texts are
// left alone while typing; on leaving they read 0.
std::optional<std::string> CheckEndPosition(const std::string& text, const std::string& startText,
                                            std::int32_t maxDots, bool leaving);
// A count interval above end - start (never below 0) becomes that difference.
std::optional<std::string> CheckCountInterval(const std::string& text, const std::string& startText,
                                              const std::string& endText);
// A position number as a 32-bit value, held to 0..2^31 - 1.
std::int32_t PositionValue(const std::string& text);

// A radix as stored in the settings: any text that is not 0..3 reads as 0.
int StoredRadix(const std::string& text, int previous);

// The settings text of a whole number: its digits, "-" before a negative one.
std::string WholeText(std::int64_t value);
// A stored whole number; nothing when the text is not one (the caller keeps
// its value). Surrounding blanks are skipped.
std::optional<std::int64_t> ReadStoredWhole(const std::string& text);

}  // namespace quillon::digital

namespace quillon::digital {

// How a dialog goes on after OK or a refusal: it stays open (the values as
// entered), or it closes.
enum class DialogOutcome { Stay, Close };

// A refusal of the digital dialogs: a box with OK and Cancel in the current
// language, titled "Information" / "提示". OK stays, Cancel closes.
DialogOutcome RefuseAndAsk(const std::string& english, const std::string& chinese);
// "You have input the empty value , Please input again!"
DialogOutcome RefuseEmptyValue();

}  // namespace quillon::digital
