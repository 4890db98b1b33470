/*
 * Decides whether one dotted version text is at most another, without turning any field into an
 * integer. The version first loses its leading non-digits; then both texts are split at the dots,
 * their shapes are checked, and the fields are compared as numbers from left to right. The last
 * field may carry an "SP" part, which counts only when the numbers before it are equal. The pieces
 * are views into the caller's texts and must not outlive them.
 */
#include "core/Version.h"

#include <string>
#include <vector>

namespace quillon::core {

namespace {
// An empty text gives one empty field, so the result is never empty and the caller's v.size() - 1
// cannot wrap.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The number written by the digits at the start of s, as a digit string
// without leading zeros ("" is zero).
std::string_view LeadingNumber(std::string_view s) {
    size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
    std::string_view digits = s.substr(0, n);
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

// Compares the leading numbers of a and b: <0, 0, >0.
int CompareNumbers(std::string_view a, std::string_view b) {
    std::string_view x = LeadingNumber(a), y = LeadingNumber(b);
    // Without leading zeros the longer number is the larger: "010" against "9" compares two digits
    // with one and gives 1. At equal length, text order is number order.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

struct LastField {
    bool hasSp = false;
    std::string_view number;  // the whole field, or the part before "SP"
    std::string_view sp;      // after "SP"
};

LastField SplitLast(std::string_view field) {
    LastField f;
    size_t at = field.find("SP");
    if (at == std::string_view::npos) {
        f.number = field;
    } else {
        f.hasSp = true;
        f.number = field.substr(0, at);
        f.sp = field.substr(at + 2);
    }
    return f;
}
}  // namespace

int IsVersionAtMost(std::string_view version, std::string_view threshold, int defaultValue) {
    size_t first = 0;
    while (first < version.size() && !(version[first] >= '0' && version[first] <= '9')) ++first;
    version.remove_prefix(first);
    if (version.empty()) return defaultValue;

    auto v = SplitFields(version);
    auto t = SplitFields(threshold);
    if (v.size() != t.size()) return defaultValue;
    const size_t last = v.size() - 1;
    for (size_t i = 0; i < last; ++i) {
        if (v[i].size() != t[i].size()) return defaultValue;
        if (!AllDigits(v[i]) || !AllDigits(t[i])) return defaultValue;
    }
    LastField lv = SplitLast(v[last]);
    LastField lt = SplitLast(t[last]);
    // Widths must agree as well: "1.5" against "1.05" gives defaultValue.
    if (!lv.hasSp && !lt.hasSp && v[last].size() != t[last].size()) return defaultValue;
    if (lv.hasSp && !lt.hasSp && t[last].size() != lv.number.size()) return defaultValue;
    if (!lv.hasSp && lt.hasSp && v[last].size() != lt.number.size()) return defaultValue;

    for (size_t i = 0; i < last; ++i) {
        int c = CompareNumbers(t[i], v[i]);
        // The threshold is the first argument, so a positive result means the version is older.
        if (c > 0) return -1;
        if (c < 0) return 0;
    }

    if (!lv.hasSp && !lt.hasSp) return CompareNumbers(t[last], v[last]) >= 0 ? -1 : 0;
    if (lv.hasSp && lt.hasSp) {
        if (lv.number.size() != lt.number.size()) return defaultValue;
        int c = CompareNumbers(lt.number, lv.number);
        if (c > 0) return -1;
        if (c < 0) return 0;
        return CompareNumbers(lt.sp, lv.sp) >= 0 ? -1 : 0;
    }
    // A plain number ranks below the same number with SP: "1.05SP1" against "1.05" gives 0, "1.05"
    // against "1.05SP1" gives -1.
    if (lv.hasSp) return CompareNumbers(t[last], lv.number) > 0 ? -1 : 0;
    return CompareNumbers(lt.number, v[last]) >= 0 ? -1 : 0;
}

}  // namespace quillon::core
