#include "files/AnalogFiles.h"

#include "core/Globals.h"
#include "core/NumberText.h"
#include "corvex/CorvexBinding.h"
#include "files/LineReader.h"
#include "platform/RegularFile.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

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

// A decimal number with `separator` as its decimal point and an optional E
// exponent, blanks around it allowed; nothing else may be on the text.
bool ParseDecimal(std::string_view text, char separator, double& out) {
    std::string_view t = Trim(text);
    char c[72];
    std::size_t n = 0, i = 0;
    if (t.size() >= sizeof c - 1) {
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
    auto r = std::from_chars(c, c + n, out);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small reads as zero; too large is no usable value.
        const char* e = std::find(c, c + n, 'e');
        if (e + 1 < c + n && e[1] == '-') {
            out = 0.0;
            return true;
        }
        return false;
    }
    return r.ec == std::errc() && r.ptr == c + n && std::isfinite(out);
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
bool ReadSegment(LineReader& in, SegmentRecord& s) {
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
void ReadSegmentTable(LineReader& in, AnalogFileData& d) {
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

// Refuses at the line the reader is on, unless the file could not be read.
AnalogReadResult Refuse(AnalogReadResult& r, const LineReader& in) {
    if (in.IoError() != 0) return CannotRead(r, in.IoError());
    return Refuse(r, in.LineNumber());
}

// Refuses a value that is well formed but outside an instrument limit.
AnalogReadResult RefuseLimit(AnalogReadResult& r, int line, ReadLimit limit, double value) {
    r.Limit = limit;
    r.LimitValue = value;
    return Refuse(r, line);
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

AnalogReadResult ReadAnalogTextFile(const std::string& path) {
    AnalogReadResult r;
    LineReader in;
    if (!in.Open(path)) return CannotRead(r, in.Error());
    AnalogFileData& d = r.Data;
    std::string_view line;

    if (!in.Next(line) || line != AnalogTextIdentity) return Refuse(r, in);
    if (!in.Next(line) || !WholeInto(line, d.MaxDots)) return Refuse(r, in);
    if (!IsMaxDotsInRange(d.MaxDots))
        return RefuseLimit(r, in.LineNumber(), ReadLimit::Points, d.MaxDots);
    if (!in.Next(line) || !WholeInto(line, d.DataDots) || d.DataDots <= 0 || d.DataDots > d.MaxDots)
        return Refuse(r, in);
    if (!in.Next(line) || !ParseReal(line, d.Vpp)) return Refuse(r, in);
    if (!IsVppInRange(d.Vpp)) return RefuseLimit(r, in.LineNumber(), ReadLimit::Amplitude, d.Vpp);
    if (!in.Next(line) || !ParseReal(line, d.Period)) return Refuse(r, in);
    if (!IsPeriodInRange(d.Period))
        return RefuseLimit(r, in.LineNumber(), ReadLimit::Period, d.Period);
    std::int32_t quant = 0;
    if (!in.Next(line) || !WholeInto(line, quant)) return Refuse(r, in);
    if (!IsQuantifyInRange(quant))
        return RefuseLimit(r, in.LineNumber(), ReadLimit::Quantization, quant);
    d.Quantization = static_cast<std::int16_t>(quant);
    // The last index follows from the points; the file's value is not needed.
    if (!in.Next(line) || !WholeInto(line, d.LastIndex)) return Refuse(r, in);
    d.LastIndex = d.DataDots - 1;
    if (!in.Next(line) || !WholeInto(line, d.SegmentCount)) return Refuse(r, in);

    d.Points.assign(static_cast<std::size_t>(d.MaxDots) + 1, WavePoint{});
    for (std::int32_t i = 0; i < d.DataDots; ++i) {
        WavePoint& p = d.Points[static_cast<std::size_t>(i)];
        // The writer writes each point's index as its X; a point stays at
        // its index whatever the line says, as it does in the other kinds.
        double x = 0.0;
        if (!in.Next(line) || !ParseReal(line, x)) return Refuse(r, in);
        p.X = i;
        if (!in.Next(line) || !ParseReal(line, p.Y)) return Refuse(r, in);
    }
    ReadSegmentTable(in, d);
    if (in.IoError() != 0) return CannotRead(r, in.IoError());
    r.Status = ReadStatus::Ok;
    return r;
}

AnalogReadResult ReadAnalogCsvFile(const std::string& path) {
    AnalogReadResult r;
    LineReader in;
    if (!in.Open(path)) return CannotRead(r, in.Error());
    AnalogFileData& d = r.Data;
    std::string_view line;

    if (!in.Next(line) || line != AnalogCsvIdentity) return Refuse(r, in);
    if (!in.Next(line)) return Refuse(r, in);
    const int propertyLine = in.LineNumber();

    // The seven items of the property line, taken by position.
    std::string_view items[7];
    std::string_view rest = line;
    for (int k = 0; k < 6; ++k) {
        const std::size_t c = rest.find(':');
        if (c == std::string_view::npos) return Refuse(r, propertyLine);
        const std::size_t q = rest.find('"', c);
        if (q != std::string_view::npos) {
            // A quoted item: its closing quote ends the value; the quote and
            // the comma after it are dropped.
            items[k] = rest.substr(c + 1, q - c - 1);
            rest.remove_prefix(std::min(q + 2, rest.size()));
        } else {
            const std::size_t e = rest.find(',');
            if (e == std::string_view::npos || e < c) return Refuse(r, propertyLine);
            items[k] = rest.substr(c + 1, e - c - 1);
            rest.remove_prefix(e + 1);
        }
    }
    const std::size_t c = rest.find(':');
    if (c == std::string_view::npos) return Refuse(r, propertyLine);
    items[6] = rest.substr(c + 1);

    std::int32_t quant = 0;
    if (!ParseReal(items[0], d.Vpp)) return Refuse(r, propertyLine);
    if (!IsVppInRange(d.Vpp)) return RefuseLimit(r, propertyLine, ReadLimit::Amplitude, d.Vpp);
    if (!ParseReal(items[1], d.Period)) return Refuse(r, propertyLine);
    if (!IsPeriodInRange(d.Period))
        return RefuseLimit(r, propertyLine, ReadLimit::Period, d.Period);
    if (!WholeInto(items[2], quant)) return Refuse(r, propertyLine);
    if (!IsQuantifyInRange(quant))
        return RefuseLimit(r, propertyLine, ReadLimit::Quantization, quant);
    if (!WholeInto(items[3], d.DataDots) || d.DataDots <= 0 ||  //
        !WholeInto(items[4], d.MaxDots) || d.MaxDots <= 0)
        return Refuse(r, propertyLine);
    // The same length limits as the text file's, so that a wave opened from
    // either kind can be saved as the other and opened again.
    if (!IsMaxDotsInRange(d.MaxDots))
        return RefuseLimit(r, propertyLine, ReadLimit::Points, d.MaxDots);
    if (d.DataDots > d.MaxDots ||  //
        !WholeInto(items[5], d.LastIndex) || !WholeInto(items[6], d.SegmentCount))
        return Refuse(r, propertyLine);
    d.Quantization = static_cast<std::int16_t>(quant);
    d.LastIndex = d.DataDots - 1;

    // The empty line and the column heading.
    if (!in.Next(line) || !in.Next(line)) return Refuse(r, in);

    d.Points.assign(static_cast<std::size_t>(d.MaxDots) + 1, WavePoint{});
    const double vpp = d.Vpp;
    for (std::int32_t i = 0; i < d.DataDots; ++i) {
        if (!in.Next(line)) return Refuse(r, in);
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos) return Refuse(r, in);
        std::string_view volts = line.substr(comma + 1);
        if (volts.find('"') != std::string_view::npos) {
            if (volts.size() < 2) return Refuse(r, in);
            volts = volts.substr(1, volts.size() - 2);
        }
        double v = 0.0;
        if (!ParseReal(volts, v)) return Refuse(r, in);
        WavePoint& p = d.Points[static_cast<std::size_t>(i)];
        p.X = i;
        p.Y = 2 * v / vpp;
        if (!std::isfinite(p.Y)) return Refuse(r, in);
    }
    ReadSegmentTable(in, d);
    if (in.IoError() != 0) return CannotRead(r, in.IoError());
    r.Status = ReadStatus::Ok;
    return r;
}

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
    int openError = 0;
    const int fd = platform::OpenRegularFileForReading(path, openError);
    if (fd < 0) return CannotRead(r, openError);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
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
