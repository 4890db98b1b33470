// The radix value fields and position fields shared by the value dialogs.
#include "digital/ValueFields.h"
#include "digital/Radix.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillon;

namespace {

using namespace digital;

// The key filter gets the radix, the width's limits, the key, the length of the text so far and
// whether a selection would be replaced. Each case pairs a width and radix with keys to accept,
// keys to refuse and the number of digits that fit.
TEST(ValueFields, TypingFilterAndLengthLimitByRadixAndWidth) {
    const struct {
        int width, radix;
        const char* accepted;
        const char* refused;
        // Digits the width's largest value takes in that radix: 5 bits reach 31, which is 1F, 37
        // or 31, so 2; 16 bits reach 65535, which is 177777 in octal, so 6.
        int limit;
    } cases[] = {
        {1, RadixBinary, "01", "2a", 1},           {1, RadixHex, "09afAF", "gG", 1},
        {1, RadixOctal, "07", "89", 1},            {1, RadixDecimal, "09", "a-", 1},
        {5, RadixBinary, "01", "2", 5},            {5, RadixHex, "0F", "G", 2},
        {5, RadixOctal, "7", "8", 2},              {5, RadixDecimal, "9", "F", 2},
        {16, RadixBinary, "1", "2", 16},           {16, RadixHex, "fF", "x", 4},
        {16, RadixOctal, "7", "8", 6},             {16, RadixDecimal, "5", "A", 5},
    };
    for (const auto& c : cases) {
        const ValueLimits l = LimitsForWidth(c.width);
        const std::string what = "width " + std::to_string(c.width) + " radix " + std::to_string(c.radix);
        for (const char* k = c.accepted; *k; ++k) {
            // One digit short of the limit the key still fits; at the limit it is refused, unless
            // it replaces selected text.
            EXPECT_TRUE(RadixKeyAllowed(c.radix, l, *k, c.limit - 1, false)) << what << " " << *k;
            EXPECT_FALSE(RadixKeyAllowed(c.radix, l, *k, c.limit, false)) << what << " full, " << *k;
            EXPECT_TRUE(RadixKeyAllowed(c.radix, l, *k, c.limit, true)) << what << " over a selection";
        }
        // Length 0 with a selection rules out the length limit, so the refusal can come only from
        // the character itself.
        for (const char* k = c.refused; *k; ++k) EXPECT_FALSE(RadixKeyAllowed(c.radix, l, *k, 0, true)) << what;
        // Control codes pass even in a full field; otherwise a full field could be neither
        // corrected nor confirmed.
        EXPECT_TRUE(RadixKeyAllowed(c.radix, l, 8, c.limit, false)) << what << " Backspace";
        EXPECT_TRUE(RadixKeyAllowed(c.radix, l, 13, c.limit, false)) << what << " Enter";
    }
}

// Octal 200000 is 65536, one above the 16-bit maximum, so it turns into 177777, while 177777
// itself stays.
TEST(ValueFields, LiveCheckClampsToTheWidthAndShowsTheMaximumInTheRadix) {
    const struct {
        int width, radix;
        const char* typed;
        std::uint32_t value;
        const char* shown;  // nullptr: the text stays as typed
    } cases[] = {
        {16, RadixDecimal, "70000", 65535, "65535"},
        {16, RadixHex, "FFFF", 65535, nullptr},
        {16, RadixOctal, "177777", 65535, nullptr},
        {16, RadixOctal, "200000", 65535, "177777"},
        {5, RadixHex, "FF", 31, "1F"},
        {5, RadixHex, "03", 3, nullptr},
        {1, RadixDecimal, "7", 1, "1"},
        {8, RadixDecimal, "300", 255, "255"},
        {8, RadixBinary, "00000101", 5, nullptr},
        {8, RadixDecimal, "", 0, nullptr},
        {16, RadixDecimal, "99999999999999999999999", 65535, "65535"},  // read saturating
    };
    for (const auto& c : cases) {
        const RadixCheck r = CheckRadixText(c.radix, LimitsForWidth(c.width), c.typed);
        EXPECT_EQ(r.value, c.value) << c.typed;
        // A replacement exists only when the value had to be clamped. Text in range keeps its
        // form: "03" keeps its zero, and an empty field reads 0 but stays empty.
        EXPECT_EQ(r.replacement.has_value(), c.shown != nullptr) << c.typed;
        if (c.shown && r.replacement) {
            EXPECT_EQ(*r.replacement, c.shown) << c.typed;
        }
        if (r.replacement) {  // a replacement is final
            EXPECT_FALSE(CheckRadixText(c.radix, LimitsForWidth(c.width), *r.replacement).replacement);
        }
    }
    // The same value in every radix, with the width's leading zeros.
    EXPECT_EQ(ValueInRadix(RadixBinary, 5, 3), "00011");
    EXPECT_EQ(ValueInRadix(RadixHex, 5, 3), "03");
    EXPECT_EQ(ValueInRadix(RadixOctal, 5, 3), "03");
    // Decimal is the one radix here without padding.
    EXPECT_EQ(ValueInRadix(RadixDecimal, 5, 3), "3");
    // Pasted characters outside the radix are not read.
    EXPECT_EQ(ReadRadixText(RadixBinary, "1 0x1"), 5u);
}

TEST(ValueFields, PositionClamps) {
    // Positions count from 0, so 4096 dots end at 4095. The "-" stands for no replacement and
    // makes a missing clamp fail visibly.
    EXPECT_EQ(CheckStartPosition("5000", 4096).value_or("-"), "4095");
    EXPECT_FALSE(CheckStartPosition("4095", 4096));
    EXPECT_EQ(CheckStartPosition("99999999999999999999999999", 100).value_or("-"), "99");
    // End: above the last dot, below the start (while typing), empty.
    EXPECT_EQ(CheckEndPosition("9000", "10", 4096, false).value_or("-"), "4095");
    EXPECT_EQ(CheckEndPosition("5", "12", 4096, false).value_or("-"), "12");
    // With the last argument false an empty end is left alone, so the field can be cleared and
    // retyped; with true it takes the start, or 0 when that is empty too.
    EXPECT_FALSE(CheckEndPosition("", "12", 4096, false));
    EXPECT_EQ(CheckEndPosition("", "12", 4096, true).value_or("-"), "12");
    EXPECT_EQ(CheckEndPosition("", "", 4096, true).value_or("-"), "0");
    // Count interval: at most end - start at that moment, never below 0.
    EXPECT_EQ(CheckCountInterval("50", "10", "30").value_or("-"), "20");
    EXPECT_FALSE(CheckCountInterval("20", "10", "30"));
    // The end lies before the start, so the difference of -20 is raised to 0 and the typed 3 is
    // cut to it.
    EXPECT_EQ(CheckCountInterval("3", "30", "10").value_or("-"), "0");
    // Digits beyond 32 bits saturate at the largest signed value instead of wrapping.
    EXPECT_EQ(PositionValue("99999999999"), 2147483647);
}

// The second argument is the fallback for text that is no number. A number outside the list gives
// 0 instead, which is why 7 and -1 run with a fallback of 3.
TEST(ValueFields, StoredRadixOutsideTheListReadsAsBinary) {
    EXPECT_EQ(StoredRadix("2", 0), 2);
    EXPECT_EQ(StoredRadix("7", 3), 0);
    EXPECT_EQ(StoredRadix("-1", 3), 0);
    EXPECT_EQ(StoredRadix("hex", 3), 3) << "a text that is no number keeps the radix";
}

}  // namespace
