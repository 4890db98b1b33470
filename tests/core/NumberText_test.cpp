/*
 * Checks the conversions between numbers and the text shown for them: reading typed text,
 * formatting by pattern, and voltages and times scaled to a fitting unit. The formatters accept
 * text, which may fail to parse and then yields no value, or a double. Reading and writing share
 * the global DecimalSeparator, so a test sets it before its first conversion.
 */
#include "core/Globals.h"
#include "core/NumberText.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <string>

using namespace quillon;
using namespace quillon::core;

class NumberTextTest : public QuillonTest {
protected:
    // The separator is set after the base set-up so that the latter cannot override it. This also
    // restores the point after a test that chose the comma.
    void SetUp() override {
        QuillonTest::SetUp();
        DecimalSeparator = '.';
    }
};

TEST_F(NumberTextTest, TextToNumberWithAPoint) {
    struct Case { const char* text; std::optional<double> value; };
    // A lone sign or separator, as left by half-typed input, reads as zero, while malformed text
    // gives no value at all. An unfinished exponent such as "1e" counts as malformed.
    const Case cases[] = {
        {"", 0.0}, {"-", 0.0}, {".", 0.0}, {"-.", 0.0},
        {"2.5", 2.5}, {"-2.5", -2.5}, {" 1.5 ", 1.5}, {"+3", 3.0}, {".5", 0.5}, {"5.", 5.0},
        {"1.5E-07", 1.5e-7}, {"1e3", 1000.0}, {"-4E+2", -400.0},
        {"abc", std::nullopt}, {"1.2.3", std::nullopt}, {"1e", std::nullopt}, {"--1", std::nullopt},
        {"1,5", std::nullopt}, {",", std::nullopt}, {"12abc", std::nullopt}, {"E5", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
}

// Texts too long for the usual digits: the value is the one they spell out,
// whatever the sign of the exponent.
TEST_F(NumberTextTest, LongTextsReadByTheirTrueValue) {
    // With 400 zeros the digits alone leave the range of a double, which ends near 1.8e308, so
    // digits and exponent must be weighed together. "1" with 400 zeros is 1e400, and e-395 brings
    // it back to 1e5. In "0." + zeros + "25e403" the digits stand for 0.25e-400, which gives 250.
    const std::string zeros(400, '0');
    struct Case { std::string text; double value; };
    const Case cases[] = {
        {"1" + zeros + "e-10", HUGE_VAL},             // 1e390 overflows
        {"-1" + zeros + "e-10", -HUGE_VAL},
        {"0." + zeros + "1e5", 0.0},                  // 1e-396 underflows
        {"1" + zeros + "e-395", 1e5},                 // in range either way
        {"0." + zeros + "25e403", 2.5e2},
        {"0" + zeros + "." + zeros + "e999", 0.0},   // zero stays zero
        {"1e99999999999999999999", HUGE_VAL},
        {"1e-99999999999999999999", 0.0},
        {"00000" + zeros + "1e-5", 1e-5},             // leading zeros carry no magnitude
    };
    // Overflow and underflow still count as numbers, giving infinity or zero rather than no value.
    // The failure text is cut to 30 characters to stay readable.
    for (const Case& c : cases) {
        const auto v = TextToNumber(c.text);
        ASSERT_TRUE(v.has_value()) << c.text.substr(0, 30);
        EXPECT_EQ(*v, c.value) << c.text.substr(0, 30) << "... of " << c.text.size();
    }
}

// A lone point still reads as zero here, and the lone comma, refused under the point setting, now
// does too.
TEST_F(NumberTextTest, TextToNumberWithAComma) {
    DecimalSeparator = ',';
    struct Case { const char* text; std::optional<double> value; };
    const Case cases[] = {
        {"", 0.0}, {"-", 0.0}, {".", 0.0}, {"-.", 0.0}, {",", 0.0}, {"-,", 0.0},
        {"2,5", 2.5}, {" -0,25 ", -0.25}, {"1,5E-07", 1.5e-7},
        {"abc", std::nullopt}, {"1,2,3", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(NumberTextTest, PatternFormatting) {
    struct Case { double v; const char* pattern; const char* text; };
    // A # shows no digit for a missing place, so 0.99999 starts with the separator, while a 0
    // pads, as in "090". Extra integer digits are never cut: 1000000 keeps its seven digits under
    // "###.0". Rounding may carry into a new place, as 9.999 becomes 10.00.
    const Case cases[] = {
        {0.99999, "#.000000", ".999990"}, {0.0, "#0.00", "0.00"}, {2.5, "#.00", "2.50"},
        {500.001, "###", "500"}, {-0.5, "#.00", "-.50"}, {123.456, "###.0", "123.5"},
        {1000000.0, "###.0", "1000000.0"}, {9.999, "#.00", "10.00"},
        {90.0, "000", "090"}, {0.0, "000", "000"}, {359.0, "000", "359"}, {7.5, "00.0", "07.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatPattern(c.v, c.pattern), c.text) << c.v << " " << c.pattern;
}

TEST_F(NumberTextTest, FormatVoltageTable) {
    struct Case { const char* in; const char* out; };
    // The unit is chosen from the value before rounding, so 999.98 stays in volts and rounds to
    // "1000V", while 999.99 is already "1.00kV". The two signs have different limits: positive
    // values reach megavolts and stop at 9999900, negative ones stop at -999990. Beyond that the
    // placeholder appears, and values too small for the table show as zero.
    const Case cases[] = {
        {"0", "0.00mV"}, {"1", "1.00V"}, {"2.5", "2.50V"}, {"0.5", "500mV"}, {"-0.5", "-500mV"},
        {"10", "10.0V"}, {"20", "20.0V"}, {"12.3456", "12.3V"}, {"0.0123", "12.3mV"},
        {"0.00005", "50.0uV"}, {"-0.00005", "-50.0uV"}, {"1000000", "1.00MV"},
        {"9999899", "10.00MV"}, {"9999900", "??.?V"}, {"-999989", "-1000kV"}, {"-999990", "??.?V"},
        {"0.0000001", "0.00mV"}, {"-0.00000099999", "0.00mV"}, {"999.98", "1000V"},
        {"999.99", "1.00kV"}, {"-1.5", "-1.50V"}, {"-15000", "-15.0kV"}, {"-0.000002", "-2.00uV"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatVoltage(std::string_view(c.in)), std::string(c.out)) << c.in;
}

TEST_F(NumberTextTest, FormatTimeTable) {
    struct Case { const char* in; const char* out; };
    // Seconds are the largest unit, so a million stays "1000000.0s". At the small end both signs
    // behave alike: 9.9999E-13 still rounds to 1.000ps, whereas 1E-13 shows as zero.
    const Case cases[] = {
        {"0", "0.000s"}, {"1", "1.000s"}, {"100", "100.0s"}, {"1000000", "1000000.0s"},
        {"123.456", "123.5s"}, {"0.5", "500.0ms"}, {"-0.5", "-500.0ms"}, {"0.001", "1.000ms"},
        {"0.00001", "10.00us"}, {"2.5E-07", "250.0ns"}, {"4E-08", "40.00ns"}, {"1E-12", "1.000ps"},
        {"1E-13", "0.000s"}, {"-1E-13", "0.000s"}, {"9.9999E-13", "1.000ps"}, {"-9.9999E-13", "-1.000ps"},
        {"-20", "-20.00s"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatTime(std::string_view(c.in)), std::string(c.out)) << c.in;
}

TEST_F(NumberTextTest, FormatTimeFineTable) {
    struct Case { const char* in; const char* out; };
    // Six decimals are kept in every unit. 0.99999 already falls in the seconds row, whose pattern
    // writes no leading zero, hence ".999990s".
    const Case cases[] = {
        {"0", "0.000000s"}, {"0.5", "500.000000ms"}, {"1.5", "1.500000s"}, {"-1.5", "-1.500000s"},
        {"0.001", "1.000000ms"}, {"-0.000002", "-2.000000us"}, {"2.5E-07", "250.000000ns"},
        {"0.99999", ".999990s"}, {"-0.25", "-250.000000ms"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatTimeFine(std::string_view(c.in)), std::string(c.out)) << c.in;
}

// The placeholder is fixed text and is not localised; 1e8 lies above the voltage table and brings
// it up.
TEST_F(NumberTextTest, DecimalCommaLocale) {
    DecimalSeparator = ',';
    EXPECT_EQ(FormatVoltage(0.0), "0,00mV");
    EXPECT_EQ(FormatVoltage(2.5), "2,50V");
    EXPECT_EQ(FormatVoltage(1e8), "??.?V") << "keeps its point";
    EXPECT_EQ(FormatTime(2.5e-7), "250,0ns");
    EXPECT_EQ(FormatTimeFine(0.5), "500,000000ms");
    EXPECT_EQ(GeneralNumberText(1.5e-7), "1,5E-07");
}

// Unreadable text yields no value, which callers can tell apart from the placeholder for a number
// out of range.
TEST_F(NumberTextTest, FormattersRejectWhatIsNoNumber) {
    EXPECT_FALSE(FormatVoltage(std::string_view("volts")).has_value());
    EXPECT_FALSE(FormatTime(std::string_view("1..2")).has_value());
    EXPECT_FALSE(FormatTimeFine(std::string_view("x")).has_value());
}

// The general text holds 15 significant digits, which hides the binary error of 0.1 + 0.2. It is
// therefore not a lossless round trip: 1.0 / 3.0 comes back as fifteen threes. Infinity and NaN
// passed as doubles give the placeholder, not an empty result.
TEST_F(NumberTextTest, DoubleFormsGoThroughTheGeneralText) {
    EXPECT_EQ(FormatVoltage(0.1 + 0.2), "300mV");
    EXPECT_EQ(FormatTime(1e-3), "1.000ms");
    EXPECT_EQ(GeneralNumberText(0.1 + 0.2), "0.3");
    EXPECT_EQ(GeneralNumberText(-2.0), "-2");
    EXPECT_EQ(TextToNumber(GeneralNumberText(1.0 / 3.0)), 0.333333333333333);
    EXPECT_EQ(FormatVoltage(std::numeric_limits<double>::infinity()), "??.?V");
    EXPECT_EQ(FormatVoltage(std::numeric_limits<double>::quiet_NaN()), "??.?V");
}
