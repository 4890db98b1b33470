/*
 * Reads typed numbers and writes voltages and times with a unit that suits their size. The text
 * forms parse with TextToNumber and pass on its refusal; the double forms first go through
 * GeneralNumberText and back, so both reach the same formatter with a value of at most 15 digits.
 * A table row, chosen by comparing in single precision, gives scale, pattern and unit, and
 * FormatPattern writes the digits. Reading and writing share DecimalSeparator, which must not
 * change between the two halves of that round trip.
 */
#include "core/NumberText.h"

#include "core/Globals.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quillon::core {

// An empty text or a lone sign or point counts as 0, as in a field still being typed, but blanks
// alone are refused. The tests run before trimming, so " - " is refused as well.
std::optional<double> TextToNumber(std::string_view text) {
    const char sep = DecimalSeparator;
    if (text.empty() || text == "-" || text == "." || text == "-.") return 0.0;
    if (sep == ',' && (text == "," || text == "-,")) return 0.0;

    // Trim blanks.
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    std::string_view t = text.substr(b, e - b);
    if (t.empty()) return std::nullopt;

    // Rewrite into the C form: sign, digits, '.', digits, exponent.
    std::string c;
    c.reserve(t.size());
    size_t i = 0;
    // The sign is kept out of the rewritten text because from_chars accepts no leading plus; it is
    // applied to the result at the end.
    bool negative = false;
    if (t[i] == '+' || t[i] == '-') {
        negative = t[i] == '-';
        ++i;
    }
    // The decimal magnitude of the first significant digit (10^magnitude),
    // before the exponent: it tells an overflow from an underflow however
    // many digits the text spells out.
    int mantissaDigits = 0;
    long long magnitude = 0;
    bool significant = false;
    int intDigits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        if (t[i] != '0' && !significant) {
            significant = true;
            magnitude = intDigits;  // counted from the left; turned round below
        }
        c += t[i++];
        ++mantissaDigits;
        ++intDigits;
    }
    // In "00123" the first significant digit is found after 2 others, so the magnitude is 5 - 1 -
    // 2 = 2, that is 10^2.
    if (significant) magnitude = intDigits - 1 - magnitude;
    if (i < t.size() && t[i] == sep) {
        c += '.';
        ++i;
        long long place = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            --place;
            // Reached with significant still false only when the whole part is zero or missing:
            // "0.005" gets magnitude -3.
            if (t[i] != '0' && !significant) {
                significant = true;
                magnitude = place;
            }
            c += t[i++];
            ++mantissaDigits;
        }
    }
    // At least one digit is needed on either side of the separator: "5." and ".5" pass, "+" and
    // "e5" do not.
    if (mantissaDigits == 0) return std::nullopt;
    long long exponent = 0;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        c += 'e';
        ++i;
        bool negativeExponent = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            negativeExponent = t[i] == '-';
            c += t[i++];
        }
        int expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            // Stops growing once it reaches 1000000000, so a very long exponent cannot overflow
            // the counter; the digits still go into the rewritten text.
            if (exponent < 1000000000LL) exponent = exponent * 10 + (t[i] - '0');
            c += t[i++];
            ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    // Anything left over refuses the whole text, such as a unit, a second separator or a blank
    // between digits.
    if (i != t.size()) return std::nullopt;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(c.data(), c.data() + c.size(), value);
    // from_chars leaves the value untouched in this case, so it has to be chosen here: "1e400" has
    // magnitude 0 + 400 and becomes infinity, "1e-400" becomes 0.
    if (ec == std::errc::result_out_of_range) {
        // Overflow reads as infinity; underflow as zero. Which one it is
        // follows from the number's true magnitude, not from the sign of its
        // exponent ("1000...e-10" can overflow, "0.000...1e5" underflow).
        value = significant && magnitude + exponent >= 0 ? HUGE_VAL : 0.0;
    } else if (ec != std::errc() || ptr != c.data() + c.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3". Negative zero
// gives "0" too. An infinity gives letters that TextToNumber refuses, on which the double forms
// rely.
std::string GeneralNumberText(double value) {
    if (value == 0.0) return "0";
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::general, 15);
    if (ec != std::errc()) return "0";
    std::string s(buf.data(), end);
    // Exponent as E-07 / E+12; the point as the locale's separator.
    for (char& ch : s) {
        if (ch == '.') ch = DecimalSeparator;
        if (ch == 'e') ch = 'E';
    }
    return s;
}

// Only the zeros and the count of characters after the point matter; "#" reserves nothing. With
// "#.00", 0.5 gives ".50", and with "###" a zero gives an empty text.
std::string FormatPattern(double value, std::string_view pattern) {
    size_t point = pattern.find('.');
    int decimals = point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
    std::string_view intPattern = pattern.substr(0, point == std::string_view::npos ? pattern.size() : point);
    bool zeroBeforePoint = intPattern.find('0') != std::string_view::npos;

    // The largest double has 309 digits before the point, so the buffer leaves room for some 90
    // decimals; beyond that the result is "?".
    std::array<char, 400> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                   std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "?";
    std::string digits(buf.data(), end);
    std::string intPart = digits.substr(0, digits.find('.'));
    std::string fraction = decimals > 0 ? digits.substr(digits.find('.') + 1) : std::string();

    // A negative value that rounds to nothing loses its sign: -0.001 with "#.00" gives ".00".
    bool allZero = digits.find_first_not_of("0.") == std::string::npos;
    std::string out;
    if (value < 0 && !allZero) out += '-';
    // Each "0" before the point is a digit always shown ("000" shows 90 as 090).
    const auto zeros = static_cast<std::size_t>(std::count(intPattern.begin(), intPattern.end(), '0'));
    if (intPart.size() < zeros) intPart.insert(0, zeros - intPart.size(), '0');
    if (!(intPart == "0" && !zeroBeforePoint)) out += intPart;
    if (decimals > 0) {
        out += DecimalSeparator;
        out += fraction;
    }
    return out;
}

namespace {
// Single-precision view of a value and of the decimal bounds of the tables.
inline float F(double v) { return static_cast<float>(v); }

// A negative scale means division by its magnitude: -1e3 turns 1500 V into 1.5 kV without
// multiplying by an inexact 0.001.
struct Row {
    double lower;        // bound of the magnitude, lower
    double scale;        // shown = v * scale, or v / -scale when negative (double precision)
    const char* pattern;
    const char* unit;
};

std::string VoltageText(double value) {
    // Value and bounds are both narrowed to float, so a value equal to a bound in decimal also
    // compares equal to it.
    const float v = F(value);
    const double vd = static_cast<double>(v);
    if (v >= F(9999900)) return "??.?V";
    if (v <= F(-999990)) return "??.?V";
    // Positive rows: lower <= v < previous lower.
    static const Row positive[] = {
        {999990, -1e6, "#.00", "MV"},     {99999, -1e3, "###", "kV"},
        {9999.9, -1e3, "##.0", "kV"},     {999.99, -1e3, "#.00", "kV"},
        {99.999, 1.0, "###", "V"},        {9.9999, 1.0, "##.0", "V"},
        {0.99999, 1.0, "#.00", "V"},      {0.099999, 1e3, "###", "mV"},
        {0.0099999, 1e3, "##.0", "mV"},   {0.00099999, 1e3, "#.00", "mV"},
        {0.000099999, 1e6, "###", "uV"},  {0.0000099999, 1e6, "##.0", "uV"},
        {0.00000099999, 1e6, "#.00", "uV"},
    };
    // The guard equals the last row's bound, so the loop below always finds a row. Rows run from
    // large to small and the first match wins, which is why no upper bound is tested.
    if (v >= F(0.00000099999)) {
        for (const Row& r : positive)
            if (v >= F(r.lower)) {
                // The small addition pushes exact halves away from zero: 1.125 V becomes 1.126 and
                // reads "1.13V", where plain rounding to even would give 1.12. Negative rows
                // subtract it for the same effect.
                double shown = (r.scale < 0 ? vd / -r.scale : vd * r.scale) + 0.001;
                return FormatPattern(shown, r.pattern) + r.unit;
            }
    }
    // What is too small for a microvolt row on either side reads "0.00mV"; the negative bound
    // itself still belongs here.
    if (v >= F(-0.00000099999)) return FormatPattern(0, "#0.00") + "mV";
    // Negative rows: -upper < v <= -lower, scanned from the smallest magnitude.
    static const Row negative[] = {
        {0.00000099999, 1e6, "#.00", "uV"}, {0.0000099999, 1e6, "##.0", "uV"},
        {0.000099999, 1e6, "###", "uV"},    {0.00099999, 1e3, "#.00", "mV"},
        {0.0099999, 1e3, "##.0", "mV"},     {0.099999, 1e3, "###", "mV"},
        {0.99999, 1.0, "#.00", "V"},        {9.9999, 1.0, "##.0", "V"},
        {99.999, 1.0, "###", "V"},          {999.99, -1e3, "#.00", "kV"},
        {9999.9, -1e3, "##.0", "kV"},       {99999, -1e3, "###", "kV"},
    };
    for (size_t i = 0; i < std::size(negative); ++i) {
        // Each row ends where the next begins, and the last ends at the limit tested on entry, so
        // the ranges leave no gap. Reordering the rows would break this.
        double upper = i + 1 < std::size(negative) ? negative[i + 1].lower : 999990.0;
        const Row& r = negative[i];
        if (v > F(-upper) && v <= F(-r.lower)) {
            double shown = (r.scale < 0 ? vd / -r.scale : vd * r.scale) - 0.001;
            return FormatPattern(shown, r.pattern) + r.unit;
        }
    }
    // Reached by a NaN, for which every comparison above is false.
    return "??.?V";
}

struct TimeRow {
    double lower;
    double unitSize;  // 0: seconds rows, the value itself
    const char* pattern;
    const char* unit;
};

// Must stay in descending order, because TimeRowIndex takes the previous row's bound as the upper
// limit. The first row has none, so long times stay in seconds.
const TimeRow timeRows[] = {
    {99.999, 0, "###.0", "s"},      {9.9999, 0, "##.00", "s"},      {0.99999, 0, "#.000", "s"},
    {0.099999, 0.001, "###.0", "ms"}, {0.0099999, 0.001, "##.00", "ms"}, {0.00099999, 0.001, "#.000", "ms"},
    {0.000099999, 1e-6, "###.0", "us"}, {0.0000099999, 1e-6, "##.00", "us"}, {0.00000099999, 1e-6, "#.000", "us"},
    {9.9999e-8, 1e-9, "###.0", "ns"}, {9.9999e-9, 1e-9, "##.00", "ns"}, {9.9999e-10, 1e-9, "#.000", "ns"},
    {9.9999e-11, 1e-12, "###.0", "ps"}, {9.9999e-12, 1e-12, "##.00", "ps"}, {9.9999e-13, 1e-12, "#.000", "ps"},
};

// Index of the row whose magnitude range holds v (sign rule of the tables),
// or -1 for the zero band.
int TimeRowIndex(float v) {
    const size_t n = std::size(timeRows);
    for (size_t i = 0; i < n; ++i) {
        const float lower = F(timeRows[i].lower);
        const bool hasUpper = i > 0;
        const float upper = hasUpper ? F(timeRows[i - 1].lower) : 0.0f;
        if (v >= 0) {
            if (v >= lower && (!hasUpper || v < upper)) return static_cast<int>(i);
        } else {
            // Mirrors the positive test: -0.25 lies between -0.99999 and -0.099999 and gets the
            // row "###.0" in ms.
            if (v <= -lower && (!hasUpper || v > -upper)) return static_cast<int>(i);
        }
    }
    return -1;
}

// Adds no rounding nudge, unlike VoltageText: 0.0025 is divided by 0.001 and reads "2.500ms". The
// zero band reads "0.000s".
std::string TimeText(double value) {
    const float v = F(value);
    int i = TimeRowIndex(v);
    if (i < 0) return FormatPattern(0, "#0.000") + "s";
    const TimeRow& r = timeRows[i];
    double shown = r.unitSize == 0 ? static_cast<double>(v) : static_cast<double>(v) / r.unitSize;
    return FormatPattern(shown, r.pattern) + r.unit;
}

// Single precision only picks the row; the digits come from the double, since six decimals can
// need more than a float holds: 0.123456789 reads "123.456789ms".
std::string TimeFineText(double x) {
    const float s = F(x);
    struct FineRow { double lower; double factor; const char* unit; };
    static const FineRow rows[] = {
        {0.99999, 1.0, "s"}, {0.00099999, 1e3, "ms"}, {0.00000099999, 1e6, "us"},
        {9.9999e-10, 1e9, "ns"}, {9.9999e-13, 1e12, "ps"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const float lower = F(rows[i].lower);
        const bool hasUpper = i > 0;
        const float upper = hasUpper ? F(rows[i - 1].lower) : 0.0f;
        bool in = s >= 0 ? (s >= lower && (!hasUpper || s < upper))
                         : (s <= -lower && (!hasUpper || s > -upper));
        if (in) return FormatPattern(x * rows[i].factor, "#.000000") + rows[i].unit;
    }
    return FormatPattern(0, "#0.000000") + "s";
}
}  // namespace

// An empty text parses as 0 and so gives "0.00mV"; nullopt means the text was no number.
std::optional<std::string> FormatVoltage(std::string_view text) {
    auto v = TextToNumber(text);
    if (!v) return std::nullopt;
    return VoltageText(*v);
}

std::optional<std::string> FormatTime(std::string_view text) {
    auto v = TextToNumber(text);
    if (!v) return std::nullopt;
    return TimeText(*v);
}

std::optional<std::string> FormatTimeFine(std::string_view text) {
    auto v = TextToNumber(text);
    if (!v) return std::nullopt;
    return TimeFineText(*v);
}

// The double forms go through the general number text, as the callers of the
// text forms do; a value with no such text (not finite) is formatted as it is.
std::string FormatVoltage(double volts) {
    auto v = TextToNumber(GeneralNumberText(volts));
    return VoltageText(v ? *v : volts);
}
std::string FormatTime(double seconds) {
    auto v = TextToNumber(GeneralNumberText(seconds));
    return TimeText(v ? *v : seconds);
}
std::string FormatTimeFine(double seconds) {
    // The 15 digits kept exceed the nine that a value below 1000 in its unit shows here, so the
    // round trip costs no visible precision.
    auto v = TextToNumber(GeneralNumberText(seconds));
    return TimeFineText(v ? *v : seconds);
}

}  // namespace quillon::core
