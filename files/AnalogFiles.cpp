#include "files/AnalogFiles.h"

#include "core/Globals.h"
#include "core/NumberText.h"
#include "corvex/CorvexBinding.h"
#include "files/LineReader.h"
#include "platform/RegularFile.h"
#include "platform/Settings.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::files {
using namespace core;
using namespace corvex;

const char* const AnalogTextIdentity =
    "Ostrand Technologies,Inc. Save analog waveform to text files.";
const char* const AnalogCsvIdentity =
    "Ostrand Technologies,Inc. Save analog waveform to excel files.";

AnalogFileKind AnalogFileKindOf(std::string_view path) {
    if (path.size() < 3) return AnalogFileKind::None;
    std::string_view end = path.substr(path.size() - 3);
    if (end == "txt") return AnalogFileKind::Text;
    if (end == "csv") return AnalogFileKind::Csv;
    if (end == "qwf") return AnalogFileKind::Arb;
    return AnalogFileKind::None;
}

// ---------------------------------------------------------------------------
// Number texts
// ---------------------------------------------------------------------------
namespace {

constexpr std::size_t NumberRoom = 48;  // enough for any number text below

inline bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

inline void LocaliseNumber(char* first, char* last) {
    const char sep = DecimalSeparator;
    for (char* q = first; q < last; ++q) {
        if (*q == '.') *q = sep;
        else if (*q == 'e') *q = 'E';
    }
}

// The general text of a double as printf's "%.15g" gives it, then localised.
// Integers and values whose shortest exact digits decide the rounding are
// written without the slower fixed-precision conversion.
char* PutGeneral(char* out, double v) {
    if (v == 0.0) {
        *out = '0';
        return out + 1;
    }
    // Whole numbers of up to 15 digits are their own digits.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return std::to_chars(out, out + NumberRoom, static_cast<long long>(v)).ptr;

    // The shortest digits that read back as v. With 15 or fewer they are
    // the 15-digit rounding itself; with 16 or 17 they round to it, except
    // when the 16th and last digit is a 5, where the midpoint between two
    // 15-digit texts may lie on either side of v.
    // (Subnormal values carry fewer digits than that argument needs.)
    if (std::fabs(v) < std::numeric_limits<double>::min()) {
        auto f = std::to_chars(out, out + NumberRoom, v, std::chars_format::general, 15);
        LocaliseNumber(out, f.ptr);
        return f.ptr;
    }
    char sci[NumberRoom];
    auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
    if (r.ec != std::errc()) return out;
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[20];
    int count = 0;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (IsDigitChar(*p)) digits[count++] = *p;
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exponent);
    if (count > 15) {
        if (count == 16 && digits[15] == '5') {
            auto f = std::to_chars(out, out + NumberRoom, v, std::chars_format::general, 15);
            LocaliseNumber(out, f.ptr);
            return f.ptr;
        }
        const bool up = digits[15] >= '5';
        count = 15;
        if (up) {
            int i = 14;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits[0] = '1';
                ++exponent;
            }
        }
    }
    while (count > 1 && digits[count - 1] == '0') --count;

    const char sep = DecimalSeparator;
    if (negative) *out++ = '-';
    if (exponent < -4 || exponent >= 15) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = sep;
            std::memcpy(out, digits + 1, static_cast<std::size_t>(count - 1));
            out += count - 1;
        }
        *out++ = 'E';
        *out++ = exponent < 0 ? '-' : '+';
        const int e = exponent < 0 ? -exponent : exponent;
        if (e < 10) *out++ = '0';
        return std::to_chars(out, out + 4, e).ptr;
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = sep;
        for (int i = -1; i > exponent; --i) *out++ = '0';
        std::memcpy(out, digits, static_cast<std::size_t>(count));
        return out + count;
    }
    // exponent + 1 digits before the separator, padded with zeros.
    for (int i = 0; i <= exponent; ++i) *out++ = i < count ? digits[i] : '0';
    if (count > exponent + 1) {
        *out++ = sep;
        std::memcpy(out, digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
        out += count - exponent - 1;
    }
    return out;
}

char* PutGeneral(char* out, float v) {
    if (v == 0.0f) {
        *out = '0';
        return out + 1;
    }
    auto r = std::to_chars(out, out + NumberRoom, v, std::chars_format::general, 7);
    LocaliseNumber(out, r.ptr);
    return r.ptr;
}

char* PutInteger(char* out, long long v) { return std::to_chars(out, out + NumberRoom, v).ptr; }

// "0.00E-00": d<sep>ddE[-]xx.
char* PutExponent(char* out, double v) {
    if (v == 0.0) v = 0.0;  // no minus sign for a negative zero
    char tmp[NumberRoom];
    auto r = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::scientific, 2);
    const char* e = std::find(tmp, r.ptr, 'e');
    for (const char* q = tmp; q < e; ++q) *out++ = (*q == '.') ? DecimalSeparator : *q;
    if (e == r.ptr) return out;  // not finite: written as it is
    *out++ = 'E';
    const char* q = e + 1;
    if (*q == '-') *out++ = '-';
    if (*q == '-' || *q == '+') ++q;
    while (q < r.ptr) *out++ = *q++;
    return out;
}

// The "0.00E-00" text of a value that lies within lo..hi, rounded so that it
// reads back within lo..hi as well: the nearest three-digit value, or when
// that lies outside (a limit with more digits than three), the neighbour on
// the inner side. A value outside lo..hi is written as it is.
char* PutExponentWithin(char* out, double v, double lo, double hi) {
    if (!(v >= lo && v <= hi) || v == 0.0) return PutExponent(out, v);
    char tmp[NumberRoom];
    auto r = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::scientific, 2);
    double nearest = 0.0;
    std::from_chars(tmp, r.ptr, nearest);
    if (nearest >= lo && nearest <= hi) return PutExponent(out, v);
    // d.dd as the whole number ddd, then one step inwards.
    const char* e = std::find(tmp, r.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), r.ptr, exponent);
    const bool negative = tmp[0] == '-';
    const char* m = tmp + (negative ? 1 : 0);
    int mantissa = (m[0] - '0') * 100 + (m[2] - '0') * 10 + (m[3] - '0');
    const bool up = (nearest < lo) != negative;  // away from zero
    mantissa += up ? 1 : -1;
    if (mantissa > 999) {
        mantissa = 100;
        ++exponent;
    } else if (mantissa < 100) {
        mantissa = 999;
        --exponent;
    }
    char text[NumberRoom];
    char* t = text;
    if (negative) *t++ = '-';
    *t++ = static_cast<char>('0' + mantissa / 100);
    *t++ = '.';
    *t++ = static_cast<char>('0' + mantissa / 10 % 10);
    *t++ = static_cast<char>('0' + mantissa % 10);
    *t++ = 'e';
    t = std::to_chars(t, text + sizeof text, exponent).ptr;
    double stepped = 0.0;
    std::from_chars(text, t, stepped);
    return PutExponent(out, stepped);
}

// Buffered writing of lines into a sink; no allocation per line.
class LineWriter {
public:
    explicit LineWriter(ByteSink& sink) : sink_(sink), buffer_(1 << 20) {}

    bool Ok() const { return ok_; }

    bool Finish() {
        Flush();
        return ok_;
    }

    void Text(std::string_view text) {
        char* p = Room(text.size() + 2);
        std::memcpy(p, text.data(), text.size());
        p += text.size();
        EndLine(p);
    }

    // Print forms: a blank before a number that is not negative, a blank after.
    void Integer(long long v) {
        char* p = Room(NumberRoom + 4);
        if (v >= 0) *p++ = ' ';
        p = PutInteger(p, v);
        *p++ = ' ';
        EndLine(p);
    }
    void Real(double v) {
        char* p = Room(NumberRoom + 4);
        if (!(v < 0)) *p++ = ' ';
        p = PutGeneral(p, v);
        *p++ = ' ';
        EndLine(p);
    }
    void Single(float v) {
        char* p = Room(NumberRoom + 4);
        if (!(v < 0)) *p++ = ' ';
        p = PutGeneral(p, v);
        *p++ = ' ';
        EndLine(p);
    }

    // Raw access for lines built from several pieces.
    char* Room(std::size_t size) {
        if (used_ + size > buffer_.size()) {
            Flush();
            if (size > buffer_.size()) buffer_.resize(size);
        }
        return buffer_.data() + used_;
    }
    void EndLine(char* p) {
        *p++ = '\r';
        *p++ = '\n';
        used_ = static_cast<std::size_t>(p - buffer_.data());
    }

private:
    void Flush() {
        if (used_ > 0 && ok_) ok_ = sink_.Write(buffer_.data(), used_);
        used_ = 0;
    }

    ByteSink& sink_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

void WriteSegment(LineWriter& out, const SegmentRecord& s) {
    out.Integer(s.Kind == SegmentFree ? 1 : 0);
    out.Integer(s.StartIndex);
    out.Integer(s.FirstIndex);
    out.Integer(s.EndIndex);
    out.Integer(s.WaveType);
    out.Integer(s.Length);
    out.Single(s.Amplitude);
    out.Single(s.Offset);
    out.Integer(s.Cycles);
    out.Single(s.Phase);
    out.Integer(s.Duty);
    out.Integer(s.PulseWidth);
    out.Integer(s.PulseSlope);
    out.Integer(s.Symmetry);
    out.Integer(s.OverZero);
    out.Single(s.Damp);
}

std::size_t PointsToWrite(const AnalogWaveRecord& w) {
    if (w.DataDots <= 0) return 0;
    return std::min(static_cast<std::size_t>(w.DataDots), w.Points.size());
}

std::size_t SegmentsToWrite(const AnalogWaveRecord& w) {
    if (w.SegmentCount <= 0) return 0;
    return std::min(static_cast<std::size_t>(w.SegmentCount), w.Segments.size());
}

}  // namespace

std::string GeneralText(double value) {
    char buf[NumberRoom];
    return std::string(buf, PutGeneral(buf, value));
}

std::string GeneralText(float value) {
    char buf[NumberRoom];
    return std::string(buf, PutGeneral(buf, value));
}

std::string ExponentText(double value) {
    char buf[NumberRoom];
    return std::string(buf, PutExponent(buf, value));
}

// ---------------------------------------------------------------------------
// Writers
// ---------------------------------------------------------------------------
bool WriteAnalogTextFile(const AnalogWaveRecord& w, ByteSink& sink) {
    LineWriter out(sink);
    out.Text(AnalogTextIdentity);
    out.Integer(w.MaxDots);
    out.Integer(w.DataDots);
    out.Real(w.Vpp);
    out.Real(w.Period);
    out.Integer(w.Quantization);
    out.Integer(w.LastIndex);
    out.Integer(w.SegmentCount);
    const std::size_t d = PointsToWrite(w);
    for (std::size_t i = 0; i < d && out.Ok(); ++i) {
        out.Real(w.Points[i].X);
        out.Real(w.Points[i].Y);
    }
    const std::size_t k = SegmentsToWrite(w);
    for (std::size_t j = 0; j < k; ++j) WriteSegment(out, w.Segments[j]);
    return out.Finish();
}

bool WriteAnalogCsvFile(const AnalogWaveRecord& w, ByteSink& sink) {
    // Under a decimal-comma locale the numbers that hold a comma are quoted.
    const bool quote = DecimalSeparator == ',';
    LineWriter out(sink);
    out.Text(AnalogCsvIdentity);

    char* p = out.Room(512);
    auto put = [&p](std::string_view s) {
        std::memcpy(p, s.data(), s.size());
        p += s.size();
    };
    if (quote) *p++ = '"';
    put("Vpp[V]:");
    p = PutExponentWithin(p, w.Vpp, MinVpp, MaxVpp);
    if (quote) *p++ = '"';
    *p++ = ',';
    if (quote) *p++ = '"';
    put("Period[S]:");
    p = PutExponentWithin(p, w.Period, MinPeriod, MaxPeriod);
    if (quote) *p++ = '"';
    put(",Quantify:");
    p = PutInteger(p, w.Quantization);
    put(",Data Dots:");
    p = PutInteger(p, w.DataDots);
    put(",Max Dots:");
    p = PutInteger(p, w.MaxDots);
    put(",End:");
    p = PutInteger(p, w.LastIndex);
    put(",Wave:");
    p = PutInteger(p, w.SegmentCount);
    out.EndLine(p);
    out.Text("");
    out.Text("X,Y[V]");

    const std::size_t d = PointsToWrite(w);
    const double vpp = w.Vpp;
    for (std::size_t i = 0; i < d && out.Ok(); ++i) {
        char* q = out.Room(2 * NumberRoom + 8);
        q = PutInteger(q, static_cast<long long>(i) + 1);
        *q++ = ',';
        if (quote) *q++ = '"';
        q = PutExponent(q, w.Points[i].Y * vpp / 2);
        if (quote) *q++ = '"';
        out.EndLine(q);
    }
    const std::size_t k = SegmentsToWrite(w);
    for (std::size_t j = 0; j < k; ++j) WriteSegment(out, w.Segments[j]);
    return out.Finish();
}

std::int32_t ArbWordCount(std::int32_t dataDots) {
    if (dataDots <= 4096) return 4096;
    if (dataDots <= 524288) return 524288;
    if (dataDots <= MaxPoints) return MaxPoints;
    // More points than the selected instrument takes (its type was changed
    // while the wave was open): the size of the largest model keeps them all.
    return std::max<std::int32_t>(dataDots, 1048576);
}

std::uint16_t ArbLevelCode(double level) {
    if (!(level >= -1.0)) level = -1.0;  // also NaN
    if (level > 1.0) level = 1.0;
    return static_cast<std::uint16_t>(std::nearbyint((level + 1.0) / 2.0 * 16383.0));
}

std::vector<std::int16_t> BuildArbWords(const AnalogWaveRecord& w) {
    const std::size_t d = PointsToWrite(w);
    if (d == 0) return {};
    const auto dots = static_cast<std::int32_t>(d);
    const std::int32_t count = ArbWordCount(dots);
    std::vector<std::int16_t> words(static_cast<std::size_t>(count), 0);
    std::vector<std::int16_t> nodes(static_cast<std::size_t>(count), 0);
    for (std::size_t i = 0; i < d; ++i)
        words[i] = static_cast<std::int16_t>(ArbLevelCode(w.Points[i].Y) | 0x8000u);
    if (!CorvexArbWords(words.data(), nodes.data(), dots - 1, 1, dots)) return {};
    return words;
}

bool WriteArbWaveFile(const AnalogWaveRecord& w, ByteSink& sink) {
    std::vector<std::int16_t> words = BuildArbWords(w);
    if (words.empty()) return false;
    std::vector<char> bytes(std::min<std::size_t>(words.size(), 1 << 18) * 2);
    std::size_t at = 0;
    while (at < words.size()) {
        const std::size_t n = std::min(words.size() - at, bytes.size() / 2);
        for (std::size_t i = 0; i < n; ++i) {
            const auto u = static_cast<std::uint16_t>(words[at + i]);
            bytes[2 * i] = static_cast<char>(u & 0xFF);
            bytes[2 * i + 1] = static_cast<char>(u >> 8);
        }
        if (!sink.Write(bytes.data(), 2 * n)) return false;
        at += n;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Readers
// ---------------------------------------------------------------------------
namespace {

inline std::string_view Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A value that std::from_chars found outside the range of a double: too
// small reads as a zero of the number's sign (the nearest double to it),
// too large is no usable value.
bool OutOfRange(const char* first, const char* last, double& out) {
    const char* e = std::find_if(first, last, [](char c) { return c == 'e' || c == 'E'; });
    if (e + 1 < last && e[1] == '-') {
        out = first < last && *first == '-' ? -0.0 : 0.0;
        return true;
    }
    return false;
}

// The powers of ten a double holds exactly.
constexpr double ExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Eight digit characters at p as the number they write; false when one of
// them is no digit. (The characters are taken as one little-endian word.)
[[gnu::always_inline]] inline bool EightDigits(const char* p, std::uint64_t& value) {
    if constexpr (std::endian::native != std::endian::little) return false;
    std::uint64_t v = 0;
    std::memcpy(&v, p, 8);
    constexpr std::uint64_t High = 0xF0F0F0F0F0F0F0F0u;
    if (((v & High) | (((v + 0x0606060606060606u) & High) >> 4)) != 0x3333333333333333u) return false;
    v -= 0x3030303030303030u;
    v = v * 10 + (v >> 8);  // pairs of digits
    constexpr std::uint64_t Pairs = 0x000000FF000000FFu;
    v = ((v & Pairs) * (100 + (1000000ull << 32)) + ((v >> 16) & Pairs) * (1 + (10000ull << 32))) >> 32;
    value = v;
    return true;
}

// The digits from q on added to `digits`; the end of them.
[[gnu::always_inline]] inline const char* DigitRun(const char* q, const char* const last, std::uint64_t& digits) {
    for (std::uint64_t eight = 0; last - q >= 8 && EightDigits(q, eight); q += 8)
        digits = digits * 100000000u + eight;
    for (; q < last && IsDigit(*q); ++q) digits = digits * 10 + static_cast<std::uint64_t>(*q - '0');
    return q;
}

// The number that starts at p, before `last` (a sign, digits with "." as
// the decimal point, an optional E exponent), checked and converted where it
// stands in one scan: its end, or nullptr when no whole number starts at p
// or it has no usable value. A number whose digits make a whole number of at
// most 2^53 and whose power of ten lies within 10^-22..10^22 is that number
// times or divided by the power: both exact, so the one rounding gives the
// nearest double, as std::from_chars does. Any other number is read by
// std::from_chars from the same characters.
[[gnu::always_inline]] inline const char* ScanPointDecimal(const char* p, const char* const last, double& out) {
    const char* number = p;  // where std::from_chars starts: it takes no plus sign
    bool negative = false;
    if (p < last && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        number = negative ? p : p + 1;
        ++p;
    }
    // The digits without leading zeros make `digits` (in unsigned
    // arithmetic, of use when there are at most 19 of them).
    std::uint64_t digits = 0;
    const char* const whole = p;
    while (p < last && *p == '0') ++p;
    const char* lead = p;  // the first significant digit, if any
    p = DigitRun(p, last, digits);
    std::ptrdiff_t significant = p - lead, count = p - whole, fraction = 0;
    if (p < last && *p == '.') {
        const char* const part = ++p;
        if (significant == 0)
            while (p < last && *p == '0') ++p;
        lead = p;
        p = DigitRun(p, last, digits);
        significant += p - lead;
        fraction = p - part;
        count += fraction;
    }
    if (count == 0) return nullptr;
    int exponent = 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        ++p;
        bool down = false;
        if (p < last && (*p == '+' || *p == '-')) down = *p++ == '-';
        const char* const exponentDigits = p;
        for (; p < last && IsDigit(*p); ++p)
            if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
        if (p == exponentDigits) return nullptr;
        if (down) exponent = -exponent;
    }

    const std::ptrdiff_t tens = exponent - fraction;
    if (significant <= 19 && digits <= (std::uint64_t{1} << 53) && tens >= -22 && tens <= 22) {
        const auto v = static_cast<double>(digits);
        const double r = tens < 0 ? v / ExactTens[-tens] : v * ExactTens[tens];
        out = negative ? -r : r;
        return p;
    }
    double v = 0.0;
    const auto r = std::from_chars(number, p, v);
    if (r.ec == std::errc::result_out_of_range) return OutOfRange(number, p, out) ? p : nullptr;
    if (r.ec != std::errc() || r.ptr != p || !std::isfinite(v)) return nullptr;
    out = v;
    return p;
}

// A text that is one such number and nothing else.
inline bool ParsePointDecimal(std::string_view t, double& out) {
    if (t.empty()) return false;
    const char* const last = t.data() + t.size();
    return ScanPointDecimal(t.data(), last, out) == last;
}

constexpr std::size_t LongNumberText = 71;

// The general way, for a text with another separator or an unusually long
// one (trimmed already).
bool ParseDecimalCopied(std::string_view t, char separator, double& out) {
    char c[LongNumberText + 1];
    std::size_t n = 0, i = 0;
    if (t.size() >= LongNumberText) {
        // Unusually long: the general reader handles it.
        if (separator != DecimalSeparator) return false;
        auto v = TextToNumber(t);
        if (!v || t == "-" || t == "." || t == "-." || t == "," || t == "-,") return false;
        out = *v;
        return std::isfinite(out);
    }
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') c[n++] = '-';
        ++i;
    }
    int digits = 0;
    while (i < t.size() && IsDigit(t[i])) {
        c[n++] = t[i++];
        ++digits;
    }
    if (i < t.size() && t[i] == separator) {
        c[n++] = '.';
        ++i;
        while (i < t.size() && IsDigit(t[i])) {
            c[n++] = t[i++];
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        c[n++] = 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) c[n++] = t[i++];
        int expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) {
            c[n++] = t[i++];
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    if (i != t.size()) return false;
    // Another separator: the number is copied with "." for std::from_chars.
    auto r = std::from_chars(c, c + n, out);
    if (r.ec == std::errc::result_out_of_range) return OutOfRange(c, c + n, out);
    return r.ec == std::errc() && r.ptr == c + n && std::isfinite(out);
}

// A decimal number with `separator` as its decimal point and an optional E
// exponent, blanks around it allowed; nothing else may be on the text.
inline bool ParseDecimal(std::string_view text, char separator, double& out) {
    const std::string_view t = Trim(text);
    if (separator == '.' && t.size() < LongNumberText) return ParsePointDecimal(t, out);
    return ParseDecimalCopied(t, separator, out);
}

// A real value written in the user's locale.
inline bool ParseReal(std::string_view text, double& out) {
    return ParseDecimal(text, DecimalSeparator, out);
}

// A real rounded to the nearest whole number (halves to even) that must fit
// lo..hi.
inline bool RoundInto(double v, long long lo, long long hi, long long& out) {
    const double r = std::nearbyint(v);
    if (!(r >= static_cast<double>(lo) && r <= static_cast<double>(hi))) return false;
    out = static_cast<long long>(r);
    return true;
}

// A whole number: digits, or a decimal number with "." in every locale,
// rounded to the nearest (halves to even).
bool ParseWhole(std::string_view text, long long lo, long long hi, long long& out) {
    std::string_view t = Trim(text);
    // Fast path: plain digits with an optional sign.
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i < t.size() && t.size() - i <= 12) {
        long long v = 0;
        std::size_t j = i;
        while (j < t.size() && IsDigit(t[j])) v = v * 10 + (t[j++] - '0');
        if (j == t.size()) {
            if (negative) v = -v;
            if (v < lo || v > hi) return false;
            out = v;
            return true;
        }
    }
    double d = 0.0;
    if (!ParseDecimal(t, '.', d)) return false;
    return RoundInto(d, lo, hi, out);
}

}  // namespace

bool ReadLocaleNumber(std::string_view text, double& out) { return ParseReal(text, out); }

namespace {

template <class Int>
bool WholeInto(std::string_view text, Int& field) {
    long long v = 0;
    if (!ParseWhole(text, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), v))
        return false;
    field = static_cast<Int>(v);
    return true;
}

template <class Int>
bool RealIntoInteger(std::string_view text, Int& field) {
    double d = 0.0;
    long long v = 0;
    if (!ParseReal(text, d)) return false;
    if (!RoundInto(d, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), v))
        return false;
    field = static_cast<Int>(v);
    return true;
}

bool RealIntoSingle(std::string_view text, float& field) {
    double d = 0.0;
    if (!ParseReal(text, d)) return false;
    const auto f = static_cast<float>(d);
    if (!std::isfinite(f)) return false;
    field = f;
    return true;
}

SegmentRecord ZeroSegment() {
    SegmentRecord s;
    s.Kind = 0;
    return s;
}

// One segment block of 16 lines; false when a line is missing or holds no
// usable value, or the length is not above 0.
template <class Lines>
bool ReadSegment(Lines& in, SegmentRecord& s) {
    std::string_view line;
    std::int32_t kind = 0;
    if (!in.Next(line) || !WholeInto(line, kind)) return false;
    s.Kind = static_cast<std::int16_t>(kind == 1 ? SegmentFree : SegmentStandard);
    if (!in.Next(line) || !WholeInto(line, s.StartIndex)) return false;
    if (!in.Next(line) || !WholeInto(line, s.FirstIndex)) return false;
    if (!in.Next(line) || !WholeInto(line, s.EndIndex)) return false;
    if (!in.Next(line) || !WholeInto(line, s.WaveType)) return false;
    if (!in.Next(line) || !WholeInto(line, s.Length)) return false;
    if (s.Length <= 0) return false;
    return in.Next(line) && RealIntoSingle(line, s.Amplitude) &&        //
           in.Next(line) && RealIntoSingle(line, s.Offset) &&           //
           in.Next(line) && RealIntoInteger(line, s.Cycles) &&          //
           in.Next(line) && RealIntoSingle(line, s.Phase) &&            //
           in.Next(line) && RealIntoInteger(line, s.Duty) &&            //
           in.Next(line) && RealIntoInteger(line, s.PulseWidth) &&      //
           in.Next(line) && RealIntoInteger(line, s.PulseSlope) &&      //
           in.Next(line) && RealIntoInteger(line, s.Symmetry) &&        //
           in.Next(line) && RealIntoInteger(line, s.OverZero) &&        //
           in.Next(line) && RealIntoSingle(line, s.Damp);
}

// The segment table after the points; a damaged table is replaced by one
// free segment over the points.
template <class Lines>
void ReadSegmentTable(Lines& in, AnalogFileData& d) {
    bool sound = d.SegmentCount > 0 && d.SegmentCount <= d.DataDots;
    if (sound) {
        d.Segments.assign(static_cast<std::size_t>(d.SegmentCount) + 1, ZeroSegment());
        for (std::int32_t s = 0; s < d.SegmentCount && sound; ++s)
            sound = ReadSegment(in, d.Segments[static_cast<std::size_t>(s)]);
        sound = sound && SegmentTableIsSound(d.Segments, d.SegmentCount, d.DataDots);
    }
    if (!sound) {
        d.Segments = SingleFreeSegment(d.DataDots);
        d.SegmentCount = 1;
        d.SegmentsReset = true;
    }
}

AnalogReadResult Refuse(AnalogReadResult& r, int line) {
    r.Status = ReadStatus::Invalid;
    r.Line = line;
    r.Data = AnalogFileData{};
    return std::move(r);
}

AnalogReadResult CannotRead(AnalogReadResult& r, int error) {
    r.Status = ReadStatus::Unreadable;
    r.Error = platform::ReadErrorText(error, LanguageIndex == LanguageChinese);
    r.Data = AnalogFileData{};
    return std::move(r);
}

// The same refusals in place, for the steps of a reader: each gives false.
bool Refused(AnalogReadResult& r, int line) {
    Refuse(r, line);
    return false;
}

// Refuses at the line the reader is on, unless the file could not be read.
template <class Lines>
bool Refused(AnalogReadResult& r, const Lines& in) {
    if (in.IoError() != 0) {
        CannotRead(r, in.IoError());
        return false;
    }
    return Refused(r, in.LineNumber());
}

// Refuses a value that is well formed but outside an instrument limit.
bool RefusedLimit(AnalogReadResult& r, int line, ReadLimit limit, double value) {
    r.Limit = limit;
    r.LimitValue = value;
    return Refused(r, line);
}

// ---- Lines of the text kinds ----
// A line as long as LineReader's buffer, or longer, is refused as it is there.
constexpr std::size_t LongestLine = LineReader::BufferSize - 1;

// The line that starts at byte `at` of `data`: false when there is none or
// it is too long; otherwise the line without its end (LF or CR LF) and `at`
// moved past it. A last line needs no line end.
inline bool TakeLine(const char* data, std::size_t size, std::size_t& at, std::string_view& line) {
    if (at >= size) return false;
    const char* first = data + at;
    const void* end = std::memchr(first, '\n', size - at);
    const char* last = end ? static_cast<const char*>(end) : data + size;
    if (static_cast<std::size_t>(last - first) > LongestLine) return false;
    at = static_cast<std::size_t>(last - data) + (end ? 1 : 0);
    if (last > first && last[-1] == '\r') --last;
    line = std::string_view(first, static_cast<std::size_t>(last - first));
    return true;
}

// The lines of a file held in memory, given as LineReader gives them from
// the file.
class MemoryLines {
public:
    MemoryLines(const char* data, std::size_t size, std::size_t at, int lineNumber)
        : data_(data), size_(size), at_(at), line_(lineNumber) {}

    bool Next(std::string_view& line) {
        ++line_;
        if (stopped_) return false;
        stopped_ = !TakeLine(data_, size_, at_, line);
        return !stopped_;
    }
    int LineNumber() const { return line_; }
    int IoError() const { return 0; }
    std::size_t Position() const { return at_; }

private:
    const char* data_;
    std::size_t size_;
    std::size_t at_;
    int line_;
    bool stopped_ = false;
};

// A number line read in one scan from p: blanks, the number, blanks, the
// line end. The byte after the line end, or nullptr when the line takes the
// general way (TakeLine, then the number's text): anything else on it, a
// number text as long as LongNumberText, no line end, a line too long.
[[gnu::always_inline]] inline const char* NumberLine(const char* const line, const char* p, const char* const last, double& value) {
    while (p < last && (*p == ' ' || *p == '\t')) ++p;
    const char* const number = p;
    p = ScanPointDecimal(p, last, value);
    if (!p || static_cast<std::size_t>(p - number) >= LongNumberText) return nullptr;
    while (p < last && (*p == ' ' || *p == '\t')) ++p;
    if (p < last && *p == '\r') ++p;
    if (p >= last || *p != '\n' || static_cast<std::size_t>(p - line) > LongestLine) return nullptr;
    return p + 1;
}

// The first comma or line end from p on (`last` when there is none), eight
// bytes at a time where it can.
inline const char* CommaOrLineEnd(const char* p, const char* const last) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
        // Marks the bytes equal to c; of the marks only the lowest is sure,
        // and it is the one used.
        auto equal = [](std::uint64_t v, unsigned char c) {
            const std::uint64_t x = v ^ (Ones * c);
            return (x - Ones) & ~x & Highs;
        };
        for (; last - p >= 8; p += 8) {
            std::uint64_t v = 0;
            std::memcpy(&v, p, 8);
            if (const std::uint64_t m = equal(v, ',') | equal(v, '\n'))
                return p + std::countr_zero(m) / 8;
        }
    }
    while (p < last && *p != ',' && *p != '\n') ++p;
    return p;
}

// ---- The two text kinds ----
// Each names its header lines, reads them (false after refusing the file)
// and reads the value a point line gives.
struct TextKind {
    static constexpr int HeaderLines = 8;
    static constexpr int LinesPerPoint = 2;

    template <class Lines>
    static bool Header(Lines& in, AnalogReadResult& r) {
        AnalogFileData& d = r.Data;
        std::string_view line;
        if (!in.Next(line) || line != AnalogTextIdentity) return Refused(r, in);
        if (!in.Next(line) || !WholeInto(line, d.MaxDots)) return Refused(r, in);
        if (!IsMaxDotsInRange(d.MaxDots))
            return RefusedLimit(r, in.LineNumber(), ReadLimit::Points, d.MaxDots);
        if (!in.Next(line) || !WholeInto(line, d.DataDots) || d.DataDots <= 0 || d.DataDots > d.MaxDots)
            return Refused(r, in);
        if (!in.Next(line) || !ParseReal(line, d.Vpp)) return Refused(r, in);
        if (!IsVppInRange(d.Vpp)) return RefusedLimit(r, in.LineNumber(), ReadLimit::Amplitude, d.Vpp);
        if (!in.Next(line) || !ParseReal(line, d.Period)) return Refused(r, in);
        if (!IsPeriodInRange(d.Period))
            return RefusedLimit(r, in.LineNumber(), ReadLimit::Period, d.Period);
        std::int32_t quant = 0;
        if (!in.Next(line) || !WholeInto(line, quant)) return Refused(r, in);
        if (!IsQuantifyInRange(quant))
            return RefusedLimit(r, in.LineNumber(), ReadLimit::Quantization, quant);
        d.Quantization = static_cast<std::int16_t>(quant);
        // The last index follows from the points; the file's value is not needed.
        if (!in.Next(line) || !WholeInto(line, d.LastIndex)) return Refused(r, in);
        d.LastIndex = d.DataDots - 1;
        if (!in.Next(line) || !WholeInto(line, d.SegmentCount)) return Refused(r, in);
        return true;
    }

    explicit TextKind(const AnalogFileData&) {}

    // A point is two lines: its X, checked but not kept (a point stays at
    // its index whatever the line says, as it does in the other kinds), and
    // its level.
    bool Value(std::string_view line, double& level) const { return ParseReal(line, level); }
    // The same in one scan from the line's start, while "." is the separator
    // (see NumberLine).
    const char* Quick(const char* line, const char* last, double& level) const {
        return point ? NumberLine(line, line, last, level) : nullptr;
    }

    bool point = DecimalSeparator == '.';
};

struct CsvKind {
    static constexpr int HeaderLines = 4;
    static constexpr int LinesPerPoint = 1;

    template <class Lines>
    static bool Header(Lines& in, AnalogReadResult& r) {
        AnalogFileData& d = r.Data;
        std::string_view line;
        if (!in.Next(line) || line != AnalogCsvIdentity) return Refused(r, in);
        if (!in.Next(line)) return Refused(r, in);
        const int propertyLine = in.LineNumber();

        // The seven items of the property line, taken by position.
        std::string_view items[7];
        std::string_view rest = line;
        for (int k = 0; k < 6; ++k) {
            const std::size_t c = rest.find(':');
            if (c == std::string_view::npos) return Refused(r, propertyLine);
            const std::size_t q = rest.find('"', c);
            if (q != std::string_view::npos) {
                // A quoted item: its closing quote ends the value; the quote and
                // the comma after it are dropped.
                items[k] = rest.substr(c + 1, q - c - 1);
                rest.remove_prefix(std::min(q + 2, rest.size()));
            } else {
                const std::size_t e = rest.find(',');
                if (e == std::string_view::npos || e < c) return Refused(r, propertyLine);
                items[k] = rest.substr(c + 1, e - c - 1);
                rest.remove_prefix(e + 1);
            }
        }
        const std::size_t c = rest.find(':');
        if (c == std::string_view::npos) return Refused(r, propertyLine);
        items[6] = rest.substr(c + 1);

        std::int32_t quant = 0;
        if (!ParseReal(items[0], d.Vpp)) return Refused(r, propertyLine);
        if (!IsVppInRange(d.Vpp)) return RefusedLimit(r, propertyLine, ReadLimit::Amplitude, d.Vpp);
        if (!ParseReal(items[1], d.Period)) return Refused(r, propertyLine);
        if (!IsPeriodInRange(d.Period))
            return RefusedLimit(r, propertyLine, ReadLimit::Period, d.Period);
        if (!WholeInto(items[2], quant)) return Refused(r, propertyLine);
        if (!IsQuantifyInRange(quant))
            return RefusedLimit(r, propertyLine, ReadLimit::Quantization, quant);
        if (!WholeInto(items[3], d.DataDots) || d.DataDots <= 0 ||  //
            !WholeInto(items[4], d.MaxDots) || d.MaxDots <= 0)
            return Refused(r, propertyLine);
        // The same length limits as the text file's, so that a wave opened from
        // either kind can be saved as the other and opened again.
        if (!IsMaxDotsInRange(d.MaxDots))
            return RefusedLimit(r, propertyLine, ReadLimit::Points, d.MaxDots);
        if (d.DataDots > d.MaxDots ||  //
            !WholeInto(items[5], d.LastIndex) || !WholeInto(items[6], d.SegmentCount))
            return Refused(r, propertyLine);
        d.Quantization = static_cast<std::int16_t>(quant);
        d.LastIndex = d.DataDots - 1;

        // The empty line and the column heading.
        if (!in.Next(line) || !in.Next(line)) return Refused(r, in);
        return true;
    }

    explicit CsvKind(const AnalogFileData& d) : vpp(d.Vpp), point(DecimalSeparator == '.') {}

    // "X,volts", the volts perhaps in quotes; the level is 2 volts / Vpp.
    bool Value(std::string_view line, double& level) const {
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos) return false;
        std::string_view volts = line.substr(comma + 1);
        if (volts.find('"') != std::string_view::npos) {
            if (volts.size() < 2) return false;
            volts = volts.substr(1, volts.size() - 2);
        }
        double v = 0.0;
        if (!ParseReal(volts, v)) return false;
        level = 2 * v / vpp;
        return std::isfinite(level);
    }
    // The same in one scan from the line's start for volts without quotes,
    // while "." is the separator (see NumberLine).
    const char* Quick(const char* line, const char* last, double& level) const {
        if (!point) return nullptr;
        const char* p = CommaOrLineEnd(line, last);
        if (p >= last || *p != ',') return nullptr;
        double v = 0.0;
        p = NumberLine(line, p + 1, last, v);
        level = 2 * v / vpp;
        return p && std::isfinite(level) ? p : nullptr;
    }

    double vpp;
    bool point;
};

// A point line the general way: TakeLine, then the kind's Value.
template <class Kind>
[[gnu::noinline]] bool SlowPointLine(const Kind& kind, const char* data, std::size_t size, std::size_t& at,
                                     double& level) {
    std::string_view line;
    return TakeLine(data, size, at, line) && kind.Value(line, level);
}

// Reads point lines `from` .. `to` - 1 (counted from the first point line,
// from 0) starting at byte `at`, and gives put(point, level) for each point
// whose last line is among them. Returns the first of them that is missing,
// too long or holds no usable value, or `to`; `at` is then past the lines
// read.
template <class Kind, class Put>
std::int64_t ReadPointLines(const Kind& kind, const char* data, std::size_t size, std::size_t& at,
                            std::int64_t from, std::int64_t to, Put put, bool* held = nullptr) {
    for (std::int64_t k = from; k < to; ++k) {
        if (held && at >= size) {
            *held = false;  // the bytes ran out before line k
            return k;
        }
        double level = 0.0;
        const char* next = at < size ? kind.Quick(data + at, data + size, level) : nullptr;
        if (next)
            at = static_cast<std::size_t>(next - data);
        else if (!SlowPointLine(kind, data, size, at, level))
            return k;
        if (Kind::LinesPerPoint == 1 || k % Kind::LinesPerPoint == Kind::LinesPerPoint - 1)
            put(static_cast<std::int32_t>(k / Kind::LinesPerPoint), level);
    }
    return to;
}

// Room for `count` points, asked to lie on large pages where the system
// gives them (the filling then takes far fewer page faults).
void ReservePoints(std::vector<WavePoint>& points, std::size_t count) {
    points.reserve(count);
    constexpr std::uintptr_t Huge = std::uintptr_t{2} << 20;
    const auto first = reinterpret_cast<std::uintptr_t>(points.data());
    const std::uintptr_t last = first + count * sizeof(WavePoint);
    const std::uintptr_t from = (first + Huge - 1) / Huge * Huge, to = last / Huge * Huge;
    if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// A file of a text kind read as it comes through LineReader's buffer, its
// point lines parsed a held block at a time: for a file that takes one part,
// one too large to hold, and one that changed or failed while it was read
// whole.
template <class Kind>
AnalogReadResult StreamTextKind(const std::string& path) {
    AnalogReadResult r;
    LineReader in;
    if (!in.Open(path)) return CannotRead(r, in.Error());
    if (!Kind::Header(in, r)) return r;
    AnalogFileData& d = r.Data;
    const Kind kind(d);
    ReservePoints(d.Points, static_cast<std::size_t>(d.MaxDots) + 1);
    const std::int64_t firstLine = Kind::HeaderLines + 1;
    const std::int64_t lines = std::int64_t{d.DataDots} * Kind::LinesPerPoint;
    auto put = [&d](std::int32_t i, double y) { d.Points.push_back(WavePoint{static_cast<double>(i), y}); };
    for (std::int64_t k = 0; k < lines;) {
        const char *first = nullptr, *last = nullptr;
        if (!in.Block(first, last)) {
            if (in.IoError() != 0) return CannotRead(r, in.IoError());
            return Refuse(r, static_cast<int>(firstLine + k));
        }
        std::size_t at = 0;
        bool held = true;
        const std::int64_t stop =
            ReadPointLines(kind, first, static_cast<std::size_t>(last - first), at, k, lines, put, &held);
        if (stop < lines && held) return Refuse(r, static_cast<int>(firstLine + stop));
        in.Take(first + at, static_cast<int>(stop - k));
        k = stop;
    }
    d.Points.resize(static_cast<std::size_t>(d.MaxDots) + 1);
    ReadSegmentTable(in, d);
    if (in.IoError() != 0) return CannotRead(r, in.IoError());
    r.Status = ReadStatus::Ok;
    return r;
}

// Reads bytes [offset, offset + count) of the file; false when a read failed
// or the file ended before them.
bool ReadPart(int fd, char* to, std::size_t count, std::size_t offset) {
    while (count > 0) {
        const ssize_t got = ::pread(fd, to, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        count -= static_cast<std::size_t>(got);
        offset += static_cast<std::size_t>(got);
    }
    return true;
}

// The line ends (LF) among n bytes, counted in byte lanes the compiler
// vectorises.
std::size_t CountLineEnds(const char* p, std::size_t n) {
    std::size_t count = 0;
    while (n > 0) {
        const std::size_t m = std::min<std::size_t>(n, 255 * 16);  // no lane passes 255
        unsigned char lanes[16] = {};
        std::size_t i = 0;
        for (; i + 16 <= m; i += 16)
            for (int k = 0; k < 16; ++k) lanes[k] = static_cast<unsigned char>(lanes[k] + (p[i + k] == '\n'));
        for (int k = 0; k < 16; ++k) count += lanes[k];
        for (; i < m; ++i) count += p[i] == '\n' ? 1 : 0;
        p += m;
        n -= m;
    }
    return count;
}

// Runs body() on the calling thread and on up to team - 1 threads of their
// own, and waits for them. drop() is called once for each thread that could
// not be started, before the calling thread's body(). body must not throw.
template <class Body, class Drop>
void RunTeam(int team, const Body& body, const Drop& drop) {
    std::vector<std::thread> threads;
    int started = 1;
    try {
        threads.reserve(static_cast<std::size_t>(team - 1));
        for (; started < team; ++started) threads.emplace_back(std::cref(body));
    } catch (...) {
    }
    for (int k = started; k < team; ++k) drop();
    body();
    for (std::thread& t : threads) t.join();
}

// Pages of their own for a file's bytes, unfilled: they go back to the
// system when freed, so that no later allocation (such as the undo copy's
// room, reserved untouched) lands on pages the file was read into. get() is
// null when there was no room for them.
class FileBytes {
public:
    explicit FileBytes(std::size_t size) : size_(std::max<std::size_t>(size, 1) + Huge) {
        void* p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        map_ = static_cast<char*>(p);
        // Large pages where the system gives them: far fewer page faults.
        const auto at = reinterpret_cast<std::uintptr_t>(map_);
        data_ = map_ + ((Huge - at % Huge) % Huge);
        ::madvise(data_, (size_ - static_cast<std::size_t>(data_ - map_)) / Huge * Huge, MADV_HUGEPAGE);
    }
    ~FileBytes() {
        if (map_) ::munmap(map_, size_);
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    char* get() const { return data_; }

private:
    static constexpr std::size_t Huge = std::size_t{2} << 20;
    std::size_t size_;
    char* map_ = nullptr;
    char* data_ = nullptr;
};

TextReadSplit& SplitInUse() {
    static TextReadSplit split{
        static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)), std::size_t{1} << 20};
    return split;
}

// A regular file opened for reading (see platform::OpenRegularFileForReading),
// closed when it goes out of scope.
struct OpenedFile {
    int error = 0;
    int fd = -1;
    explicit OpenedFile(const std::string& path) : fd(platform::OpenRegularFileForReading(path, error)) {}
    ~OpenedFile() {
        if (fd >= 0) ::close(fd);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
};

// Files above this size are read line by line rather than held whole, as are
// files there is no room to hold.
constexpr std::size_t LargestHeldFile = std::size_t{256} << 20;

// A file of a text kind large enough for threads, read whole in parts: a
// team of threads takes the parts in turn, first reading each and counting
// its line ends, then parsing each part's point lines straight into the
// points. Whatever the parts, the points and the line a refusal names are
// those of reading the file line by line.
template <class Kind>
AnalogReadResult ReadTextKind(const std::string& path) {
    AnalogReadResult r;
    const OpenedFile file(path);
    if (file.fd < 0) return CannotRead(r, file.error);
    const int fd = file.fd;
    struct stat st {};
    const TextReadSplit split = SplitInUse();
    if (split.threads <= 0 || ::fstat(fd, &st) != 0 || st.st_size < 0 ||
        static_cast<std::size_t>(st.st_size) > LargestHeldFile)
        return StreamTextKind<Kind>(path);
    const auto size = static_cast<std::size_t>(st.st_size);
    const std::size_t least = std::max<std::size_t>(split.minimumBytes, 1);
    const auto team = static_cast<int>(std::clamp<std::size_t>(
        size / least, 1, static_cast<std::size_t>(std::max(split.threads, 1))));
    if (team == 1) return StreamTextKind<Kind>(path);
    const FileBytes data(size);
    if (!data.get()) return StreamTextKind<Kind>(path);  // no room to hold it: line by line
    const char* const bytes = data.get();

    // Part 0 is short, the header's, read first on the calling thread (so
    // that the room for the points is there before the team starts); the
    // rest is shared evenly among more parts than threads, so that a thread
    // held up by others' work on the machine leaves its share to the rest.
    constexpr int PartsPerThread = 4;
    const int parts = team * PartsPerThread + 1;
    std::vector<std::size_t> begin(static_cast<std::size_t>(parts) + 1, 0);
    begin[static_cast<std::size_t>(parts)] = size;
    const std::size_t head = std::min<std::size_t>(std::size_t{64} << 10, size / static_cast<std::size_t>(parts));
    const std::size_t rest = size - head, share = static_cast<std::size_t>(parts - 1);
    for (int k = 1; k < parts; ++k) {
        const auto w = static_cast<std::size_t>(k - 1);
        begin[static_cast<std::size_t>(k)] = head + rest / share * w + rest % share * w / share;
    }
    auto partBegin = [&](int k) { return begin[static_cast<std::size_t>(k)]; };

    // Reading a part and counting its line ends.
    std::vector<std::size_t> ends(static_cast<std::size_t>(parts), 0);
    std::vector<char> whole(static_cast<std::size_t>(parts), 0);
    // Part 0 is read on the calling thread into a buffer of its own, and only
    // copied to the file's pages by the team (which first touches them).
    const std::unique_ptr<char[]> headBytes(new char[std::max<std::size_t>(head, 1)]);
    auto readPart = [&](int k) {
        if (k == 0) {
            if (whole[0]) std::memcpy(data.get(), headBytes.get(), head);
            return;
        }
        const std::size_t from = partBegin(k), to = partBegin(k + 1);
        whole[static_cast<std::size_t>(k)] = ReadPart(fd, data.get() + from, to - from, from);
        if (whole[static_cast<std::size_t>(k)])
            ends[static_cast<std::size_t>(k)] = CountLineEnds(bytes + from, to - from);
    };

    // The header, read from part 0 when that holds all its lines, else once
    // the whole file is read. The room for the points is taken untouched.
    AnalogFileData& d = r.Data;
    bool headerRead = false, headerSound = false;
    std::size_t pointsAt = 0;  // the byte where the first point line starts
    auto readHeader = [&](const char* from, std::size_t count) {
        MemoryLines in(from, count, 0, 0);
        headerRead = true;
        headerSound = Kind::Header(in, r);
        pointsAt = in.Position();
        if (headerSound) ReservePoints(d.Points, static_cast<std::size_t>(d.MaxDots) + 1);
    };
    whole[0] = ReadPart(fd, headBytes.get(), head, 0);
    if (whole[0]) ends[0] = CountLineEnds(headBytes.get(), head);
    if (whole[0] && ends[0] >= static_cast<std::size_t>(Kind::HeaderLines)) {
        readHeader(headBytes.get(), head);
        if (!headerSound) return r;
    }

    // The pages of the points and then those of the file's copy are first
    // touched by the team, a slice each in turn (the system clears them in
    // parallel, a large page by one thread alone); the thread that finishes
    // the points' last slice sizes the points, which then only writes them.
    constexpr std::uintptr_t Slice = std::uintptr_t{2} << 20;
    // The slices of [first, first + count): whole large pages but the ends.
    struct Slices {
        char* first = nullptr;
        std::size_t count = 0;
        int Count() const {
            if (count == 0) return 0;
            const auto at = reinterpret_cast<std::uintptr_t>(first);
            return static_cast<int>((at + count - 1) / Slice - at / Slice + 1);
        }
        void Touch(int s) const {
            constexpr std::uintptr_t Page = 4096;
            const auto at = reinterpret_cast<std::uintptr_t>(first);
            const std::uintptr_t from = std::max(at, (at / Slice + static_cast<std::uintptr_t>(s)) * Slice);
            const std::uintptr_t to = std::min(at + count, (at / Slice + static_cast<std::uintptr_t>(s) + 1) * Slice);
            for (std::uintptr_t p = from; p < to; p = (p / Page + 1) * Page) *reinterpret_cast<volatile char*>(p) = 0;
        }
    };
    const Slices pointPages{reinterpret_cast<char*>(d.Points.data()),
                            headerRead ? (static_cast<std::size_t>(d.MaxDots) + 1) * sizeof(WavePoint) : 0};
    const Slices filePages{data.get(), size};
    const int pointSlices = pointPages.Count(), slices = pointSlices + filePages.Count();

    // The parsing of a part: part k holds the lines whose line end lies in
    // it (the last part also a last line without one), from line first[k] on.
    std::optional<Kind> kind;
    const std::int64_t firstLine = Kind::HeaderLines + 1;  // the first point line's number
    std::int64_t lines = 0;
    std::vector<std::int64_t> first(static_cast<std::size_t>(parts) + 1);
    std::vector<std::int64_t> refused(static_cast<std::size_t>(parts), -1);
    std::vector<std::size_t> after(static_cast<std::size_t>(parts), 0);
    auto parsePart = [&](int k) {
        const std::int64_t from = std::max(first[static_cast<std::size_t>(k)] - firstLine, std::int64_t{0});
        const std::int64_t to = std::min(first[static_cast<std::size_t>(k) + 1] - firstLine, lines);
        if (from >= to) return;
        std::size_t at = pointsAt;
        if (from > 0) {
            // The part's first line starts after the last line end before it.
            const void* end = ::memrchr(bytes, '\n', partBegin(k));
            at = end ? static_cast<std::size_t>(static_cast<const char*>(end) - bytes) + 1 : 0;
        }
        WavePoint* const points = d.Points.data();
        const std::int64_t stop = ReadPointLines(*kind, bytes, size, at, from, to, [points](std::int32_t i, double y) {
            points[i] = WavePoint{static_cast<double>(i), y};
        });
        if (stop < to) refused[static_cast<std::size_t>(k)] = stop;
        after[static_cast<std::size_t>(k)] = at;
    };

    std::mutex failing;
    std::exception_ptr failure;
    auto fail = [&] {
        const std::lock_guard<std::mutex> lock(failing);
        if (!failure) failure = std::current_exception();
    };
    bool changed = false, parse = false;
    // Between the two rounds, on one thread: the file checked, the header
    // read if it was not, the parts' first lines counted.
    auto between = [&]() noexcept {
        try {
            if (failure) return;
            // A file that failed, shrank or grew while it was read is read
            // again line by line, as it then is.
            char more = 0;
            if (std::find(whole.begin(), whole.end(), 0) != whole.end() || ::pread(fd, &more, 1, st.st_size) != 0) {
                changed = true;
                return;
            }
            if (!headerRead) {
                readHeader(bytes, size);
                if (headerSound) d.Points.resize(static_cast<std::size_t>(d.MaxDots) + 1);
            }
            if (!headerSound) return;
            kind.emplace(d);
            lines = std::int64_t{d.DataDots} * Kind::LinesPerPoint;
            first[0] = 1;
            for (int k = 0; k < parts; ++k)
                first[static_cast<std::size_t>(k) + 1] = first[static_cast<std::size_t>(k)] +
                                                         static_cast<std::int64_t>(ends[static_cast<std::size_t>(k)]);
            if (size > 0 && bytes[size - 1] != '\n') ++first[static_cast<std::size_t>(parts)];
            parse = true;
        } catch (...) {
            fail();
        }
    };
    std::barrier sync(team, between);
    std::atomic<int> nextSlice{0}, pointSlicesDone{0}, slicesDone{0}, nextRead{0}, nextParse{0};
    RunTeam(
        team,
        [&]() noexcept {
            try {
                for (int s; (s = nextSlice.fetch_add(1, std::memory_order_relaxed)) < slices;) {
                    if (s >= pointSlices) {
                        filePages.Touch(s - pointSlices);
                        slicesDone.fetch_add(1, std::memory_order_release);
                        continue;
                    }
                    pointPages.Touch(s);
                    const bool last = pointSlicesDone.fetch_add(1, std::memory_order_acq_rel) == pointSlices - 1;
                    slicesDone.fetch_add(1, std::memory_order_release);
                    if (last) d.Points.resize(static_cast<std::size_t>(d.MaxDots) + 1);
                }
                // No part is read into a page still being touched.
                while (slicesDone.load(std::memory_order_acquire) < slices) std::this_thread::yield();
                for (int k; (k = nextRead.fetch_add(1, std::memory_order_relaxed)) < parts;) readPart(k);
            } catch (...) {
                fail();
            }
            sync.arrive_and_wait();
            if (!parse) return;
            try {
                for (int k; (k = nextParse.fetch_add(1, std::memory_order_relaxed)) < parts;) parsePart(k);
            } catch (...) {
                fail();
            }
        },
        [&] { sync.arrive_and_drop(); });
    if (failure) std::rethrow_exception(failure);
    if (changed) {
        r = AnalogReadResult{};
        return StreamTextKind<Kind>(path);
    }
    if (!headerSound) return r;

    std::int64_t bad = -1;  // the first point line refused, from 0
    for (int k = 0; k < parts && bad < 0; ++k) bad = refused[static_cast<std::size_t>(k)];
    // A file that ends within the points is refused at its first missing line.
    const std::int64_t present = first[static_cast<std::size_t>(parts)] - firstLine;
    if (bad < 0 && present < lines) bad = present;
    if (bad >= 0) return Refuse(r, static_cast<int>(firstLine + bad));
    std::size_t segmentsAt = 0;  // the byte after the last point line
    for (int k = 0; k < parts; ++k)
        if (first[static_cast<std::size_t>(k) + 1] - firstLine >= lines &&
            first[static_cast<std::size_t>(k)] - firstLine < lines) {
            segmentsAt = after[static_cast<std::size_t>(k)];
            break;
        }

    MemoryLines in(bytes, size, segmentsAt, static_cast<int>(firstLine + lines - 1));
    ReadSegmentTable(in, d);
    r.Status = ReadStatus::Ok;
    return r;
}

}  // namespace

bool SegmentTableIsSound(const std::vector<SegmentRecord>& segs, std::int32_t count,
                         std::int32_t dataDots) {
    if (count < 1 || static_cast<std::size_t>(count) > segs.size()) return false;
    std::int64_t next = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const SegmentRecord& s = segs[static_cast<std::size_t>(i)];
        if (s.Length <= 0 || s.StartIndex != next || s.FirstIndex != s.StartIndex) return false;
        if (static_cast<std::int64_t>(s.EndIndex) != static_cast<std::int64_t>(s.StartIndex) + s.Length - 1)
            return false;
        if (s.WaveType < WaveSine || s.WaveType > WaveNone) return false;
        next = static_cast<std::int64_t>(s.EndIndex) + 1;
    }
    return next == dataDots;
}

std::vector<SegmentRecord> SingleFreeSegment(std::int32_t dataDots) {
    std::vector<SegmentRecord> segs(2, ZeroSegment());
    SegmentRecord& s = segs[0];
    s.Kind = SegmentFree;
    s.StartIndex = 0;
    s.FirstIndex = 0;
    s.EndIndex = dataDots - 1;
    s.Length = dataDots;
    return segs;
}

TextReadSplit TextReadSplitInUse() { return SplitInUse(); }
void SetTextReadSplit(const TextReadSplit& split) { SplitInUse() = split; }

AnalogReadResult ReadAnalogTextFile(const std::string& path) { return ReadTextKind<TextKind>(path); }
AnalogReadResult ReadAnalogCsvFile(const std::string& path) { return ReadTextKind<CsvKind>(path); }

namespace {
// A property default stored by the property dialog; a value that is no
// number or lies outside the instrument's range gives the default.
double PropertyDefault(const char* key, double fallback, bool (*inRange)(double)) {
    std::string text = platform::GetSetting("Quillon", "Quillon_Property", key, "");
    double v = 0.0;
    if (text.empty() || !ParseReal(text, v) || !inRange(v)) return fallback;
    return v;
}

bool QuantInRange(double v) {
    long long q = 0;
    return RoundInto(v, MinQuantBits, MaxQuantBits, q);
}
}  // namespace

AnalogReadResult ReadArbWaveFile(const std::string& path) {
    AnalogReadResult r;
    const OpenedFile file(path);
    if (file.fd < 0) return CannotRead(r, file.error);
    const int fd = file.fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return CannotRead(r, errno);

    // Words up to the first zero word, at most the instrument's maximum: only
    // that many bytes are read, whatever the file's size.
    const std::int32_t cap = MaxPoints > 0 ? MaxPoints : 1048576;
    const std::size_t wanted =
        std::min<std::size_t>(static_cast<std::size_t>(st.st_size), 2 * static_cast<std::size_t>(cap));
    std::vector<unsigned char> bytes(wanted);
    std::size_t have = 0;
    if (const int error = platform::ReadUpTo(fd, bytes.data(), wanted, have)) return CannotRead(r, error);
    // A last odd byte is the low byte of a word whose high byte is 0.
    std::vector<std::uint16_t> codes;
    codes.reserve((have + 1) / 2);
    for (std::size_t i = 0; i < have; i += 2) {
        const unsigned high = i + 1 < have ? bytes[i + 1] : 0u;
        const auto word = static_cast<std::uint16_t>(bytes[i] | (high << 8));
        if (word == 0) break;
        codes.push_back(word);
    }
    if (codes.empty()) return Refuse(r, 0);

    // A wave longer than the instrument takes is opened capped; the points
    // left out (up to the file's first zero word) are counted so that the
    // user can be told.
    std::int64_t dropped = 0;
    if (codes.size() == static_cast<std::size_t>(cap) && have == wanted) {
        std::vector<unsigned char> chunk(1 << 16);
        bool ended = false;
        int carry = -1;  // a low byte waiting for its high byte
        while (!ended) {
            const ssize_t got = ::read(fd, chunk.data(), chunk.size());
            if (got < 0) {
                if (errno == EINTR) continue;
                return CannotRead(r, errno);
            }
            if (got == 0) break;
            for (ssize_t i = 0; i < got && !ended; ++i) {
                if (carry < 0) {
                    carry = chunk[static_cast<std::size_t>(i)];
                    continue;
                }
                if ((carry | chunk[static_cast<std::size_t>(i)]) == 0)
                    ended = true;
                else
                    ++dropped;
                carry = -1;
            }
        }
        if (!ended && carry > 0) ++dropped;
    }

    AnalogFileData& d = r.Data;
    const auto dots = static_cast<std::int32_t>(codes.size());
    d.Vpp = PropertyDefault("Ampltude", 2.0, IsVppInRange);
    d.Period = PropertyDefault("Period", 0.00001, IsPeriodInRange);
    d.Quantization = static_cast<std::int16_t>(
        std::nearbyint(PropertyDefault("Quanit", 12.0, QuantInRange)));
    // The file holds the defined points only, not the wave's length: a wave
    // with fewer points than the shortest length the instrument takes keeps
    // them all within that shortest length.
    d.MaxDots = std::max(dots, MinPoints);
    d.DataDots = dots;
    d.LastIndex = dots - 1;
    d.SegmentCount = 1;
    d.Segments = SingleFreeSegment(dots);
    d.DroppedPoints = dropped;
    d.Points.assign(static_cast<std::size_t>(d.MaxDots) + 1, WavePoint{});
    for (std::int32_t i = 0; i < dots; ++i) {
        WavePoint& p = d.Points[static_cast<std::size_t>(i)];
        p.X = i;
        p.Y = static_cast<double>(codes[static_cast<std::size_t>(i)] & 0x3FFF) / 16383.0 * 2.0 - 1.0;
    }
    r.Status = ReadStatus::Ok;
    return r;
}

AnalogReadResult ReadAnalogFile(const std::string& path, AnalogFileKind kind) {
    switch (kind) {
        case AnalogFileKind::Text: return ReadAnalogTextFile(path);
        case AnalogFileKind::Csv: return ReadAnalogCsvFile(path);
        case AnalogFileKind::Arb: return ReadArbWaveFile(path);
        case AnalogFileKind::None: break;
    }
    AnalogReadResult r;
    r.Status = ReadStatus::Invalid;
    return r;
}

}  // namespace quillon::files
