#pragma once
// Radix texts of unsigned values: every conversion passes through a binary
// text (most significant digit first, "0" and "1" only).
//
// The readers trim blanks at both ends and leave the trimmed text in the
// caller's variable where they take it by reference. They refuse (nothing)
// a text holding a character that is no digit of its radix, and a value
// above 4294967295 (too many digits); values are read in 64 bits. The value 0
// gives the empty binary text before padding; padding never cuts digits.
#include <cstdint>
#include <optional>
#include <string>

namespace quillon::digital {

// Display radix of a row: the letter in front of its value text is "B",
// "H", "O" or "U".
enum DigitRadix : int { RadixBinary = 0, RadixHex = 1, RadixOctal = 2, RadixDecimal = 3 };

// Hexadecimal ("0".."9", "A".."F" in either case) to binary, left-padded with
// "0" to `width` digits.
std::optional<std::string> HexToBin(std::string& text, int width);
// Octal ("0".."7") to binary, padded to `width`.
std::optional<std::string> OctToBin(std::string& text, int width);
// Decimal digits (blanks around ignored; empty reads 0) to binary, padded.
std::optional<std::string> DecToBin(const std::string& text, int width);
// Binary to hexadecimal (capitals): one digit per group of four from the
// right, a shorter leftmost group for the rest; leading zero groups stay.
std::string BinToHex(const std::string& binary);
// Binary to octal: one digit per group of three, as BinToHex.
std::string BinToOct(const std::string& binary);
// Binary to decimal with a leading blank (" 5"; the empty text gives " 0").
std::optional<std::string> BinToDec(std::string& binary);

// The binary text of `value` padded to `width` digits.
std::string ValueToBin(std::uint64_t value, int width);
// The value text of a row: the radix letter ("B", "H", "O", "U") and the
// digits of `value` for a row of `width` members (binary: width digits; hex
// and octal: one digit per started group; decimal: no leading zeros).
std::string RadixValueText(int radix, int width, std::uint32_t value);

}  // namespace quillon::digital
