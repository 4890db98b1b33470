// Radix texts: the conversions between binary and hexadecimal, octal and
// decimal texts, and the value text of a row.
#include "digital/Radix.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillon;

using namespace digital;

// Sends each of the 131070 words of widths 1 to 16 out to hexadecimal, octal and decimal and
// expects the same fixed-width binary text back, leading zeros included.
TEST(DigitRadix, EveryWordRoundTripsThroughEveryRadixAtEveryWidth) {
    for (int width = 1; width <= 16; ++width) {
        // At width 16 top is 65535. The 32-bit counter can step on to 65536 and end the loop,
        // which a 16-bit one could not.
        const std::uint32_t top = (1u << width) - 1;
        for (std::uint32_t v = 0; v <= top; ++v) {
            const std::string bin = ValueToBin(v, width);
            ASSERT_EQ(bin.size(), static_cast<std::size_t>(width));
            std::string hex = BinToHex(bin);
            std::string oct = BinToOct(bin);
            // BinToDec trims the variable it is given, and bin is const, so it works on a copy.
            std::string binCopy = bin;
            EXPECT_EQ(HexToBin(hex, width), bin);
            EXPECT_EQ(OctToBin(oct, width), bin);
            EXPECT_EQ(BinToDec(binCopy), " " + std::to_string(v));
            EXPECT_EQ(DecToBin(std::to_string(v), width), bin);
            // Digit counts round up: width 5 needs (5 + 3) / 4 = 2 hexadecimal and (5 + 2) / 3 = 2
            // octal digits.
            EXPECT_EQ(hex.size(), static_cast<std::size_t>((width + 3) / 4));
            EXPECT_EQ(oct.size(), static_cast<std::size_t>((width + 2) / 3));
        }
    }
}

TEST(DigitRadix, ConversionsKeepTheirEdges) {
    EXPECT_EQ(DecToBin("0", 4), "0000");
    EXPECT_EQ(DecToBin(" 0", 4), "0000");
    EXPECT_EQ(DecToBin("0", 0), "");
    std::string lower = "1f", upper = "1F";
    EXPECT_EQ(HexToBin(lower, 8), "00011111");
    EXPECT_EQ(HexToBin(upper, 8), "00011111");
    // The width is only a minimum that adds leading zeros.
    EXPECT_EQ(HexToBin(upper, 3), "11111");  // never cut
    std::string padded = "  A  ";
    EXPECT_EQ(HexToBin(padded, 4), "1010");
    EXPECT_EQ(padded, "A");  // trimmed in the caller's variable
    std::string oct = "177777";
    EXPECT_EQ(OctToBin(oct, 16), std::string(16, '1'));
    // Digits are grouped from the right, so 11111 is read as 1 and 1111.
    EXPECT_EQ(BinToHex("11111"), "1F");
    EXPECT_EQ(BinToHex("00000"), "00");
    EXPECT_EQ(BinToHex(""), "");
    EXPECT_EQ(BinToOct("11111"), "37");
    EXPECT_EQ(BinToOct("000000"), "00");
    EXPECT_EQ(BinToOct("000001"), "01");
    std::string b = "101", empty, blanks = " 1111 ";
    EXPECT_EQ(BinToDec(b), " 5");
    EXPECT_EQ(BinToDec(empty), " 0");
    EXPECT_EQ(BinToDec(blanks), " 15");
    EXPECT_EQ(blanks, "1111");
}

TEST(DigitRadix, PastedTextsThatAreNoNumberOfTheRadixAreRefused) {
    struct Case { int radix; std::string text; };
    // The long texts just pass 32 bits: nine hexadecimal digits, eleven octal sevens (33 bits),
    // 4294967296 (2 to the power 32) and 33 binary ones.
    const Case cases[] = {{16, "1G"}, {16, "1 2"}, {16, "-1"}, {16, "123456789"}, {8, "8"},
                          {8, "17a"}, {8, "77777777777"}, {10, "12x"}, {10, "-5"}, {10, "5.5"},
                          {10, "4294967296"}, {2, "102"}, {2, std::string(33, '1')}};
    for (Case c : cases) {
        std::optional<std::string> r;
        if (c.radix == 16) r = HexToBin(c.text, 8);
        else if (c.radix == 8) r = OctToBin(c.text, 8);
        else if (c.radix == 10) r = DecToBin(c.text, 8);
        else r = BinToDec(c.text);
        EXPECT_FALSE(r.has_value()) << c.radix << " " << c.text;
    }
    // The largest accepted value fills 32 bits, and width 0 adds no padding.
    std::string largest = "FFFFFFFF";
    EXPECT_EQ(HexToBin(largest, 0), std::string(32, '1'));
}

TEST(DigitRadix, ValueTextsByRadix) {
    // Digits are padded to the row's width, so 5 bits give two hexadecimal digits. Decimal is
    // never padded.
    EXPECT_EQ(RadixValueText(RadixHex, 5, 3), "H03");
    EXPECT_EQ(RadixValueText(RadixOctal, 16, 65535), "O177777");
    EXPECT_EQ(RadixValueText(RadixBinary, 3, 0), "B000");
    EXPECT_EQ(RadixValueText(RadixDecimal, 8, 0), "U0");
    EXPECT_EQ(RadixValueText(RadixBinary, 8, 5), "B00000101");
    EXPECT_EQ(RadixValueText(RadixHex, 8, 5), "H05");
    EXPECT_EQ(RadixValueText(RadixOctal, 8, 5), "O005");
    EXPECT_EQ(RadixValueText(RadixDecimal, 16, 65535), "U65535");
    EXPECT_EQ(RadixValueText(RadixHex, 16, 65535), "HFFFF");
}
