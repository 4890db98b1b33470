/*
 * Turns a pattern document into lines of text and back, one item to a line in a fixed order: seven
 * header values, the samples, then each row's settings and member bits. Counts read earlier tell
 * the reader how many lines follow, so WriteDigitalPatternFile and ReadItems must change together.
 * PatternWriter gathers the lines in a buffer, while PatternReader checks each item against its
 * range and stops at the first fault. ReadDigitalPatternFile turns the outcome into a status and
 * hands back an empty document unless every check passed.
 */
#include "files/DigitalFiles.h"

#include "core/Globals.h"
#include "files/LineReader.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

namespace quillon::files {
using namespace core;

using namespace digital;

// ---------------------------------------------------------------------------
// Writer
// ---------------------------------------------------------------------------
namespace {

// Lines gathered in one buffer and handed to the sink in large pieces.
class PatternWriter {
public:
    // The buffer starts at 262144 bytes (1 << 18) and grows only for a single item that is larger.
    explicit PatternWriter(ByteSink& sink) : sink_(sink) { buffer_.resize(1 << 18); }

    // A number: a blank before it when it is not negative, one after it.
    void Integer(long long v) {
        // 32 bytes cover the longest line: a leading blank, up to 24 characters of number, a
        // trailing blank and the two line end characters make 28.
        char* p = Room(32);
        // The blank stands where a minus sign would be: 5 becomes " 5 " and -5 becomes "-5 ".
        if (v >= 0) *p++ = ' ';
        p = std::to_chars(p, p + 24, v).ptr;
        *p++ = ' ';
        End(p);
    }
    void Real(double v) {
        const std::string text = GeneralText(v);
        // The 4 extra bytes are the two blanks and the line end that End adds.
        char* p = Room(text.size() + 4);
        if (!(v < 0)) *p++ = ' ';
        std::memcpy(p, text.data(), text.size());
        p += text.size();
        *p++ = ' ';
        End(p);
    }
    void Flag(bool on) { Integer(on ? 1 : 0); }
    void Text(const std::string& text) {
        // The name goes out without blanks around it, as the reader does not trim names; the 2
        // extra bytes are for the line end.
        char* p = Room(text.size() + 2);
        std::memcpy(p, text.data(), text.size());
        End(p + text.size());
    }
    // Must be called after the last item: there is no flush on destruction, so lines still in the
    // buffer would be lost. Its result covers all earlier writes too.
    bool Finish() {
        Flush();
        return ok_;
    }

private:
    // Returns the place for the next line with at least size bytes free. The pointer holds only
    // until the next call, which may flush or reallocate; growing comes after the flush, so no
    // gathered lines need to be kept.
    char* Room(std::size_t size) {
        if (used_ + size > buffer_.size()) {
            Flush();
            if (size + 2 > buffer_.size()) buffer_.resize(size + 2);
        }
        return buffer_.data() + used_;
    }
    // Writes the line end into room the caller has asked for, then counts the whole line as used.
    void End(char* p) {
        *p++ = '\r';
        *p++ = '\n';
        used_ = static_cast<std::size_t>(p - buffer_.data());
    }
    void Flush() {
        // After one failed write the sink is not called again. The buffer is still emptied, so
        // later items can be added without growing it, and Finish reports the failure.
        if (used_ > 0 && ok_) ok_ = sink_.Write(buffer_.data(), used_);
        used_ = 0;
    }

    ByteSink& sink_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

}  // namespace

// Each name takes one line of the file, so a break inside it would shift every item after it.
bool PatternNameBreaksLine(const std::string& name) {
    return name.find_first_of("\r\n") != std::string::npos;
}

bool IsPatternName(std::string_view name) {
    if (name.empty() || name.size() > MaxPatternNameLength) return false;
    // Compared by explicit ranges, so the locale has no say and the bytes of non-ASCII characters
    // are refused. The length limit counts bytes.
    for (const char c : name) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                             (c >= 'a' && c <= 'z') || c == '_';
        if (!allowed) return false;
    }
    return true;
}

bool WriteDigitalPatternFile(const DigitWaveRecord& doc, ByteSink& sink) {
    PatternWriter out(sink);
    out.Integer(doc.MaxDots);
    out.Real(doc.Rate);
    out.Integer(doc.Position);
    out.Integer(doc.RowCount);
    out.Integer(doc.ChannelCount);
    out.Integer(doc.SampleLength);
    // The 32-bit mask is written as a signed number, so 0xFFFFFFFF appears as -1; the reader
    // converts it back to the same bits.
    out.Integer(static_cast<std::int32_t>(doc.ChannelMask));
    const std::size_t samples =
        std::min(static_cast<std::size_t>(std::max<std::int32_t>(doc.SampleLength, 0)), doc.Samples.size());
    for (std::size_t i = 0; i < samples; ++i) out.Integer(doc.Samples[i]);
    // A negative RowCount counts as 0, and the spare entry that a read document has after its rows
    // is not written.
    const std::size_t rows =
        std::min(static_cast<std::size_t>(std::max(doc.RowCount, 0)), doc.Rows.size());
    for (std::size_t r = 0; r < rows; ++r) {
        const DigitEntryRecord& row = doc.Rows[r];
        // A row takes eight lines and one more for each member, so a row of width 4 takes 12.
        out.Integer(row.Radix);
        out.Flag(row.IsBus);
        out.Integer(row.Width);
        out.Flag(row.Expanded);
        out.Text(row.Name);
        out.Integer(row.StartNumber);
        out.Integer(row.FirstLine);
        out.Integer(row.Length);
        const int members = std::clamp(row.Width, 0, MemberSlots);
        for (int j = 0; j < members; ++j) out.Integer(row.MemberBits[static_cast<std::size_t>(j)]);
    }
    return out.Finish();
}

// ---------------------------------------------------------------------------
// Reader
// ---------------------------------------------------------------------------
namespace {

// Returns a view into the same text, empty when it holds only blanks and tabs. It removes the
// blanks that PatternWriter puts around numbers.
std::string_view Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// Reads the items of a file in order; the first fault stops it and keeps
// the line it was found on.
class PatternReader {
public:
    explicit PatternReader(LineReader& lines) : lines_(lines) {}

    bool Failed() const { return failed_; }
    int FaultLine() const { return faultLine_; }
    const std::string& FaultReason() const { return reason_; }
    bool ReadError() const { return readError_; }

    // A whole number (optional sign, digits) within lo..hi.
    bool Whole(long long lo, long long hi, long long& out) {
        std::string_view line;
        if (!Next(line)) return false;
        std::string_view t = Trim(line);
        // std::from_chars does not accept a leading plus sign, so it is taken off first.
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        long long v = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        // The end pointer must reach the end of the text, so "12x" and "1 2" are refused instead
        // of being read as 12 and 1. A number too large for long long fails through the error
        // code.
        if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || v < lo || v > hi)
            return Fail();
        out = v;
        return true;
    }
    template <class Int>
    bool Field(Int& field, long long lo, long long hi) {
        // The cast below does not check anything, so callers must pass bounds that fit the field's
        // type. The field keeps its value when the item is refused.
        long long v = 0;
        if (!Whole(lo, hi, v)) return false;
        field = static_cast<Int>(v);
        return true;
    }
    // A flag: any whole number of its 16-bit field; set when not 0.
    bool Flag(bool& field) {
        long long v = 0;
        if (!Whole(std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max(), v))
            return false;
        field = v != 0;
        return true;
    }
    // A real in the user's locale within lo..hi.
    bool Real(double lo, double hi, double& out) {
        std::string_view line;
        if (!Next(line)) return false;
        double v = 0.0;
        // The line is passed untrimmed because ReadLocaleNumber accepts blanks around the number.
        if (!ReadLocaleNumber(line, v) || !std::isfinite(v) || v < lo || v > hi) return Fail();
        out = v;
        return true;
    }
    // A row name (IsPatternName).
    bool Name(std::string& out) {
        std::string_view line;
        if (!Next(line)) return false;
        // The line is tested as it stands, so a blank before or after the name refuses it.
        if (!IsPatternName(line)) {
            const bool chinese = LanguageIndex == LanguageChinese;
            const std::string limit = std::to_string(MaxPatternNameLength);
            return Refuse(chinese ? "行名称只能由字母、数字和“_”组成，长度为 1 至 " + limit + " 个字符。"
                                  : "A row name must be 1 to " + limit +
                                        " characters long and hold only letters, digits and \"_\".");
        }
        out.assign(line);
        return true;
    }
    // Refuses the item read last, saying why.
    bool Refuse(std::string reason) {
        // Fail comes first so that the line number is recorded; the reason then goes with the item
        // just read.
        Fail();
        reason_ = std::move(reason);
        return false;
    }

private:
    bool Next(std::string_view& line) {
        if (failed_) return false;
        if (lines_.Next(line)) return true;
        // Tells a failing disk from a file that simply ends too early: the first is reported as
        // unreadable, the second as invalid.
        readError_ = lines_.IoError() != 0;
        return Fail();
    }
    bool Fail() {
        // Only the first fault sets the line. Next refuses to read on after it, so the number
        // stays with the item that caused it.
        if (!failed_) faultLine_ = lines_.LineNumber();
        failed_ = true;
        return false;
    }

    LineReader& lines_;
    bool failed_ = false;
    bool readError_ = false;
    int faultLine_ = 0;
    std::string reason_;
};

// Kept as long long, the type in which Whole compares, so the limits pass through Field without
// conversion.
constexpr long long I16Min = std::numeric_limits<std::int16_t>::min();
constexpr long long I16Max = std::numeric_limits<std::int16_t>::max();
constexpr long long I32Min = std::numeric_limits<std::int32_t>::min();
constexpr long long I32Max = std::numeric_limits<std::int32_t>::max();

// Reads every item into `doc`; false at the first fault.
bool ReadItems(PatternReader& in, DigitWaveRecord& doc) {
    if (!in.Field(doc.MaxDots, 1, MaxPatternDots)) return false;
    if (!in.Real(MinPatternRate, MaxPatternRate, doc.Rate)) return false;
    // MaxDots has been read and checked by now, so it can serve as the upper limit here.
    if (!in.Field(doc.Position, 0, doc.MaxDots)) return false;
    if (!in.Field(doc.RowCount, 0, MaxRows)) return false;
    if (!in.Field(doc.ChannelCount, 0, 255)) return false;
    if (!in.Field(doc.SampleLength, 0, MaxPatternSamples)) return false;
    std::int32_t mask = 0;
    if (!in.Field(mask, I32Min, I32Max)) return false;
    doc.ChannelMask = static_cast<std::uint32_t>(mask);

    // Sized only after the counts have passed their limits, so a damaged count cannot ask for an
    // unbounded amount of memory. Both arrays get one spare entry at the end: 3 samples give 4
    // entries, the last one 0.
    doc.Samples.assign(static_cast<std::size_t>(doc.SampleLength) + 1, 0);
    doc.Rows.assign(static_cast<std::size_t>(doc.RowCount) + 1, DigitEntryRecord{});
    for (std::int32_t i = 0; i < doc.SampleLength; ++i)
        if (!in.Field(doc.Samples[static_cast<std::size_t>(i)], I32Min, I32Max)) return false;
    for (int r = 0; r < doc.RowCount; ++r) {
        DigitEntryRecord& row = doc.Rows[static_cast<std::size_t>(r)];
        if (!in.Field(row.Radix, RadixBinary, RadixDecimal)) return false;
        if (!in.Flag(row.IsBus)) return false;
        // The member lines that follow are counted by the width, so it is
        // held to the members a row can have before any is read.
        if (!in.Field(row.Width, 1, MaxChannels)) return false;
        // A bus has two members or more, a single channel one: a row whose
        // flag says otherwise would hide channels from the list.
        if (row.IsBus != (row.Width > 1)) {
            const bool chinese = LanguageIndex == LanguageChinese;
            return in.Refuse(chinese ? "总线的宽度至少为 2，单个通道的宽度为 1，与上一行的总线标志不符。"
                                     : "The width does not match the bus flag on the line before: a "
                                       "bus is 2 or more channels wide, a single channel 1.");
        }
        if (!in.Flag(row.Expanded)) return false;
        if (!in.Name(row.Name)) return false;
        if (!in.Field(row.StartNumber, 0, MaxPatternStartNumber)) return false;
        if (!in.Field(row.FirstLine, I16Min, I16Max)) return false;
        if (!in.Field(row.Length, 0, MaxPatternSamples)) return false;
        // Width was held to 1..MaxChannels above, which bounds both the lines read here and the
        // index.
        for (int j = 0; j < row.Width; ++j)
            if (!in.Field(row.MemberBits[static_cast<std::size_t>(j)], 0, 255)) return false;
    }
    return true;
}

}  // namespace

DigitalReadResult ReadDigitalPatternFile(const std::string& path) {
    DigitalReadResult result;
    LineReader lines;
    if (!lines.Open(path)) {
        result.Status = ReadStatus::Unreadable;
        result.Error = platform::ReadErrorText(lines.Error(), LanguageIndex == LanguageChinese);
        return result;
    }
    PatternReader in(lines);
    // A fault can leave the document half filled, so it is replaced by an empty one before
    // returning. Running out of memory is not caught here but passes to the caller.
    if (!ReadItems(in, result.Doc)) {
        if (in.ReadError()) {
            result.Status = ReadStatus::Unreadable;
            result.Error = platform::ReadErrorText(lines.IoError(), LanguageIndex == LanguageChinese);
        } else {
            result.Status = ReadStatus::Invalid;
            result.Line = in.FaultLine();
            result.Error = in.FaultReason();
        }
        result.Doc = DigitWaveRecord{};
        return result;
    }
    // Checks the finished document as a whole, after each item has passed its own range. No single
    // line is at fault then, so Line stays 0 and only the reason is given.
    if (auto fault = ValidateDigitDocument(result.Doc)) {
        result.Status = ReadStatus::Invalid;
        result.Error = *fault;
        result.Doc = DigitWaveRecord{};
        return result;
    }
    result.Status = ReadStatus::Ok;
    return result;
}

}  // namespace quillon::files
