/*
 * Converts unsigned values between binary, octal, decimal and hexadecimal text. The readers trim
 * the text, turn it into a number with ReadValue and write that out through ValueToBin, while
 * hexadecimal and octal output is made straight from the binary digits by Group. RadixValueText
 * joins these steps for the text a row displays.
 */
#include "digital/Radix.h"

namespace quillon::digital {
namespace {

constexpr std::uint64_t LargestValue = 0xFFFFFFFFull;

void Trim(std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    std::size_t last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
}

// The value of one character in `radix`, or -1 when it is no digit of it.
int DigitValue(char c, int radix) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    // A digit too large for the radix is refused here, such as "9" in octal. A character that is
    // no digit at all is still -1 and passes through as that.
    return v < radix ? v : -1;
}

std::optional<std::uint64_t> ReadValue(const std::string& text, int radix) {
    // Empty text never enters the loop and reads as 0.
    std::uint64_t value = 0;
    for (char c : text) {
        int d = DigitValue(c, radix);
        if (d < 0) return std::nullopt;
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
        // Tested after each digit, so value is at most 0xFFFFFFFF before the next multiplication
        // and the 64-bit sum cannot wrap, however long the text is.
        if (value > LargestValue) return std::nullopt;
    }
    return value;
}

std::string Group(const std::string& binary, std::size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    std::size_t n = binary.size();
    // The odd digits go to the front: "10110" in groups of four has a head of 1, giving "1" and
    // then "0110" as "6", so "16".
    std::size_t head = n % size;
    auto groupValue = [&](std::size_t from, std::size_t count) {
        int v = 0;
        for (std::size_t i = 0; i < count; ++i) v = v * 2 + (binary[from + i] == '1' ? 1 : 0);
        return digits[v];
    };
    if (head) out += groupValue(0, head);
    for (std::size_t at = head; at < n; at += size) out += groupValue(at, size);
    return out;
}

}  // namespace

std::string ValueToBin(std::uint64_t value, int width) {
    std::string out;
    // Digits come out lowest first and are put in front: 5 gives "101", and with width 4 the
    // padding makes it "0101". A value wider than width keeps all its digits.
    while (value) {
        out.insert(out.begin(), static_cast<char>('0' + (value & 1)));
        value >>= 1;
    }
    if (width > 0 && out.size() < static_cast<std::size_t>(width))
        out.insert(0, static_cast<std::size_t>(width) - out.size(), '0');
    return out;
}

std::optional<std::string> HexToBin(std::string& text, int width) {
    Trim(text);
    std::optional<std::uint64_t> v = ReadValue(text, 16);
    if (!v) return std::nullopt;
    return ValueToBin(*v, width);
}

std::optional<std::string> OctToBin(std::string& text, int width) {
    Trim(text);
    std::optional<std::uint64_t> v = ReadValue(text, 8);
    if (!v) return std::nullopt;
    return ValueToBin(*v, width);
}

std::optional<std::string> DecToBin(const std::string& text, int width) {
    // Works on a copy, so unlike the other readers this one leaves the caller's text untrimmed.
    std::string trimmed = text;
    Trim(trimmed);
    std::optional<std::uint64_t> v = ReadValue(trimmed, 10);
    if (!v) return std::nullopt;
    return ValueToBin(*v, width);
}

std::string BinToHex(const std::string& binary) { return Group(binary, 4); }

std::string BinToOct(const std::string& binary) { return Group(binary, 3); }

std::optional<std::string> BinToDec(std::string& binary) {
    Trim(binary);
    std::optional<std::uint64_t> v = ReadValue(binary, 2);
    if (!v) return std::nullopt;
    return " " + std::to_string(*v);
}

std::string RadixValueText(int radix, int width, std::uint32_t value) {
    switch (radix) {
    case RadixHex: return "H" + BinToHex(ValueToBin(value, width));
    case RadixOctal: return "O" + BinToOct(ValueToBin(value, width));
    case RadixDecimal: return "U" + std::to_string(value);
    default: return "B" + ValueToBin(value, width);
    }
}

}  // namespace quillon::digital
