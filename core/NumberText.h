#pragma once
// Typed-number parsing and the engineering texts of voltages and times.
#include <optional>
#include <string>
#include <string_view>

namespace quillon::core {

// Reads a typed number with the locale's decimal separator (DecimalSeparator)
// and optional E exponent; blanks around it are ignored. "", "-", "." and
// "-." read as 0 (and "," and "-," where the separator is a comma). Any other
// text that is no number gives nothing.
std::optional<double> TextToNumber(std::string_view text);

// The general number text of a double (up to 15 significant digits, the
// locale's separator, E notation for very small or large values), as the
// callers of the formatters hand over.
std::string GeneralNumberText(double value);

// value written with a pattern of '#', '0' and '.' characters (see the
// formatters); the point is written as DecimalSeparator.
std::string FormatPattern(double value, std::string_view pattern);

// Engineering texts. The text overloads read their number with TextToNumber
// and give nothing when it is no number; the double overloads go through the
// general number text first.
std::optional<std::string> FormatVoltage(std::string_view text);
std::optional<std::string> FormatTime(std::string_view text);
std::optional<std::string> FormatTimeFine(std::string_view text);
std::string FormatVoltage(double volts);
std::string FormatTime(double seconds);
std::string FormatTimeFine(double seconds);

}  // namespace quillon::core
