/*
 * Holds the shared state of the digital editor and the helpers that keep it consistent.
 * InitDigitDefaults gives the globals their working values, and ResetDigitDocuments takes them and
 * the records back to zero. Window tags are turned into slots, and slots index DigitWaves and
 * DigitSlotUsed. After rows change, RenumberLines must run before DocumentLineCount or
 * ValidateDigitDocument, since both rely on the stored FirstLine values.
 */
#include "digital/DigitRecords.h"

#include "core/Ports.h"
#include "digital/DigitWindowPort.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace quillon::digital {
using namespace core;

std::array<DigitWaveRecord, DigitSlotCount> DigitWaves;
std::array<bool, DigitSlotCount> DigitSlotUsed{};
int DigitWindowCount = 0;
int CurrentDigitWave = 0;
bool DigitWindowReady = false;

// Both bounds are 0 until InitDigitDefaults runs; ClampRate would turn every rate into 0 before
// that.
std::int32_t MaxDigitRate = 0;
double MinDigitRate = 0.0;
int EvaluateOperation = 0;
bool InsertNodeBusMode = false, InsertNodePropertyMode = false;
bool ChannelClipAvailable = false, DataClipAvailable = false;
int EvaluateRow = 0;
bool EvaluateIsMember = false;
int EvaluateMember = 0;

// A colour added here also belongs in InitDigitColors and in the list at the end of
// ResetDigitDocuments, or it stays 0 or outlives a reset.
Rgb DigitListBackColour = 0, DigitListForeColour = 0, DigitListSelColour = 0,
    DigitListSelTextColour = 0, DigitListGridColour = 0, DigitExpandBoxColour = 0,
    DigitExpandSignColour = 0, DigitExpandBoxSelColour = 0, DigitExpandSignSelColour = 0,
    DigitPanelBackColour = 0, DigitPanelForeColour = 0, DigitRulerBackColour = 0,
    DigitRulerBorderColour = 0, DigitRulerTickColour = 0, DigitRulerTextColour = 0,
    DigitRulerBandColour = 0, DigitWaveBackColour = 0, DigitTraceColour = 0,
    DigitRowGridColour = 0, DigitSelectionColour = 0, DigitCaliperColour = 0,
    DigitHScrollBorderColour = 0, DigitHScrollFaceColour = 0, DigitHThumbColour = 0,
    DigitVThumbColour = 0, DigitVScrollBorderColour = 0, DigitVScrollFaceColour = 0,
    DigitListDragColour = 0;

// Marks at or beyond Width are ignored, so leftovers of a once wider bus do not count. The second
// bound keeps a wrong Width from reading past the array.
bool DigitEntryRecord::AnyMemberListSelected() const {
    for (int j = 0; j < Width && j < MemberSlots; ++j)
        if (MemberListSelected[j]) return true;
    return false;
}

bool DigitEntryRecord::AnyMemberDataSelected() const {
    for (int j = 0; j < Width && j < MemberSlots; ++j)
        if (MemberDataSelected[j]) return true;
    return false;
}

// Name "D" with StartNumber 4 gives "D6" for member 2.
std::string DigitEntryRecord::MemberName(int j) const {
    return Name + std::to_string(StartNumber + j);
}

void InitDigitColors() {
    using platform::MakeRgb;
    DigitPanelBackColour = MakeRgb(202, 208, 232);
    DigitPanelForeColour = MakeRgb(0, 0, 0);
    // The list copies the panel's colours, so the panel's must be assigned before these two lines.
    DigitListBackColour = DigitPanelBackColour;
    DigitListForeColour = DigitPanelForeColour;
    DigitListSelColour = MakeRgb(49, 106, 197);
    DigitListSelTextColour = MakeRgb(255, 255, 255);
    DigitListGridColour = MakeRgb(236, 233, 216);
    DigitExpandBoxColour = MakeRgb(128, 128, 128);
    DigitExpandSignColour = MakeRgb(0, 0, 0);
    DigitExpandBoxSelColour = MakeRgb(255, 255, 255);
    DigitExpandSignSelColour = MakeRgb(220, 220, 220);
    DigitRulerBackColour = MakeRgb(220, 218, 192);
    DigitRulerBorderColour = MakeRgb(192, 192, 192);
    DigitRulerTickColour = MakeRgb(80, 80, 80);
    DigitRulerTextColour = MakeRgb(0, 0, 0);
    DigitRulerBandColour = MakeRgb(220, 218, 192);
    DigitWaveBackColour = MakeRgb(255, 255, 255);
    DigitTraceColour = MakeRgb(100, 100, 255);
    DigitRowGridColour = MakeRgb(224, 224, 224);
    DigitSelectionColour = MakeRgb(220, 220, 220);
    DigitCaliperColour = MakeRgb(255, 0, 0);
    DigitHScrollBorderColour = MakeRgb(127, 157, 185);
    DigitHScrollFaceColour = MakeRgb(220, 220, 222);
    DigitHThumbColour = MakeRgb(128, 0, 255);
    DigitVThumbColour = MakeRgb(0, 128, 255);
    DigitVScrollBorderColour = MakeRgb(127, 157, 185);
    DigitVScrollFaceColour = MakeRgb(220, 220, 222);
    DigitListDragColour = MakeRgb(255, 170, 170);
}

void InitDigitDefaults() {
    InitDigitColors();
    InsertNodeBusMode = false;
    InsertNodePropertyMode = false;
    Ui().SetChecked("mnuDigitView_ShowTime", false);
    // The bounds in bits per second: 1 bps to 2 Mbps.
    MaxDigitRate = 2000000;
    MinDigitRate = 1.0;
    ChannelClipAvailable = false;
    DataClipAvailable = false;
    EvaluateOperation = 0;
}

void HideDigitPanels() {
    Ui().SetVisible("picDigitDispTimeBar", false);
    Ui().SetVisible("picDigitFind_Edit", false);
}

void ResizeWords(DigitWords& words, std::size_t n) {
    // Storage of the right size is kept, and the resize then only appends zeros, since the size
    // cannot exceed the capacity.
    if (words.capacity() == n) {
        words.resize(n, 0);
        return;
    }
    // A plain resize would keep spare room when shrinking and may reserve extra when growing, so
    // the words move to a new vector reserved at n. With 100 words in room for 128 and n = 101,
    // 100 are copied and one 0 is added. Old and new storage exist together until the function
    // ends, and pointers into the old words become invalid.
    DigitWords fresh;
    fresh.reserve(n);
    fresh.assign(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(std::min(n, words.size())));
    fresh.resize(n, 0);
    words.swap(fresh);
}

std::size_t DigitWordBytes(const DigitWaveRecord& doc) {
    // Counts capacity, not size, because reserved room takes memory too. Room for 1000 words in
    // both arrays gives 2000 * 4 = 8000 bytes.
    return (doc.Samples.capacity() + doc.UndoSamples.capacity()) * sizeof(DigitSampleWord);
}

void ReleaseDigitWords(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    // Swapping with an empty temporary frees the storage when the temporary dies; clear() would
    // keep the capacity. Because SampleLength stays, ValidateDigitDocument reports the document
    // until its words are made again. The slot must be 0..10, as it is not checked here.
    DigitWords().swap(d.Samples);
    DigitWords().swap(d.UndoSamples);
    std::vector<DigitEntryRecord>().swap(d.UndoRows);
}

// Assigning a fresh record also destroys the old one's trace surface. The rate bounds and colours
// go to 0, so InitDigitDefaults has to run again before the editor is used.
void ResetDigitDocuments() {
    for (DigitWaveRecord& d : DigitWaves) d = DigitWaveRecord{};
    DigitSlotUsed.fill(false);
    DigitWindowCount = 0;
    CurrentDigitWave = 0;
    DigitWindowReady = false;
    MaxDigitRate = 0;
    MinDigitRate = 0.0;
    EvaluateOperation = 0;
    InsertNodeBusMode = InsertNodePropertyMode = false;
    ChannelClipAvailable = DataClipAvailable = false;
    EvaluateRow = 0;
    EvaluateIsMember = false;
    EvaluateMember = 0;
    for (Rgb* c : {&DigitListBackColour, &DigitListForeColour, &DigitListSelColour,
                   &DigitListSelTextColour, &DigitListGridColour, &DigitExpandBoxColour,
                   &DigitExpandSignColour, &DigitExpandBoxSelColour, &DigitExpandSignSelColour,
                   &DigitPanelBackColour, &DigitPanelForeColour, &DigitRulerBackColour,
                   &DigitRulerBorderColour, &DigitRulerTickColour, &DigitRulerTextColour,
                   &DigitRulerBandColour, &DigitWaveBackColour, &DigitTraceColour,
                   &DigitRowGridColour, &DigitSelectionColour, &DigitCaliperColour,
                   &DigitHScrollBorderColour, &DigitHScrollFaceColour, &DigitHThumbColour,
                   &DigitVThumbColour, &DigitVScrollBorderColour, &DigitVScrollFaceColour,
                   &DigitListDragColour})
        *c = 0;
}

int DigitSlotOfTag(int tag) {
    // Tag 13 is slot 3. Tag 9 gives -1 and so does tag 20, since slot 10 is not a window's slot.
    int slot = tag - DigitTagBase;
    return slot >= 0 && slot < MaxDigitWindows ? slot : -1;
}

int ActiveDigitSlot() { return DigitSlotOfTag(Ui().ActiveChildTag()); }

int TakeActiveDigitSlot() {
    int slot = ActiveDigitSlot();
    if (slot >= 0) CurrentDigitWave = slot;
    return slot;
}

// Measured against the array size, not the window count, so slot 10 passes here although
// DigitSlotOfTag refuses it.
bool ValidDigitSlot(int slot) { return slot >= 0 && slot < DigitSlotCount; }

// Does not reserve the slot: until its flag is set, the next call returns the same one.
std::optional<int> FindFreeDigitSlot() {
    for (int s = 0; s < MaxDigitWindows; ++s)
        if (!DigitSlotUsed[s]) return s;
    return std::nullopt;
}

std::int32_t MakeWhole(double value) {
    if (std::isnan(value)) return 0;
    // The floor leaves a rest in [0, 1) for negative numbers too. -2.5 gives r = -3 and rest 0.5;
    // -3 is odd, so r becomes -2. 2.5 gives r = 2, which is even and stays.
    double r = std::floor(value);
    double rest = value - r;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // Held to the range before the cast, because casting a double that does not fit is undefined.
    // Infinities end here as well, at the matching limit.
    if (r < lo) return std::numeric_limits<std::int32_t>::min();
    if (r > hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

int DocumentLineCount(const DigitWaveRecord& doc) {
    if (doc.RowCount <= 0) return 0;
    // Trusts the stored FirstLine of the last row, so the rows must be numbered first. The count
    // is one past the last line because lines start at 0.
    const DigitEntryRecord& last = doc.Rows[doc.RowCount - 1];
    return last.FirstLine + last.Span();
}

void RenumberLines(DigitWaveRecord& doc) {
    int line = 0;
    for (int i = 0; i < doc.RowCount; ++i) {
        doc.Rows[i].FirstLine = line;
        line += doc.Rows[i].Span();
    }
}

std::optional<std::string> ValidateDigitDocument(const DigitWaveRecord& doc) {
    // Joins its arguments into one sentence and returns it as the function's own result type, so a
    // check can return it directly.
    auto fault = [](auto&&... parts) {
        std::ostringstream s;
        (s << ... << parts);
        return std::optional<std::string>(s.str());
    };
    if (doc.RowCount < 0 || doc.RowCount > MaxRows)
        return fault("row count ", doc.RowCount, " is not 0..16");
    // Must pass before the loop, which indexes Rows up to RowCount.
    if (static_cast<std::size_t>(doc.RowCount) > doc.Rows.size())
        return fault("row count ", doc.RowCount, " exceeds the ", doc.Rows.size(), " rows held");
    std::uint32_t used = 0;
    int channels = 0;
    int line = 0;
    for (int i = 0; i < doc.RowCount; ++i) {
        const DigitEntryRecord& r = doc.Rows[i];
        // The width is checked before the member loop, which uses it to index the member arrays.
        if (r.Width < 1 || r.Width > MaxChannels)
            return fault("row ", i, " has width ", r.Width, ", not 1..16");
        if (r.Radix < RadixBinary || r.Radix > RadixDecimal)
            return fault("row ", i, " has radix ", r.Radix, ", not 0..3");
        for (int j = 0; j < r.Width; ++j) {
            // The range test comes before the shifts, which need a bit below 32. Members on bits 0
            // and 3 leave used at 1 + 8 = 9, the value ChannelMask must then have.
            int bit = r.MemberBits[j];
            if (bit >= MaxChannels)
                return fault("row ", i, " member ", j, " is on channel bit ", bit, ", not 0..15");
            if (used & (1u << bit))
                return fault("channel bit ", bit, " is used twice (row ", i, " member ", j, ")");
            used |= 1u << bit;
        }
        channels += r.Width;
        if (r.FirstLine != line)
            return fault("row ", i, " stands on line ", r.FirstLine, ", the chain gives ", line);
        line += r.Span();
        if (r.Length < 0) return fault("row ", i, " has a negative length ", r.Length);
        if (r.Length > doc.SampleLength)
            return fault("row ", i, " is ", r.Length, " dots long, beyond the sample length ",
                         doc.SampleLength);
    }
    // Eight expanded buses of two members reach the limit exactly: 8 * 3 = 24 lines.
    if (line > MaxListLines) return fault("the list has ", line, " lines, more than 24");
    if (doc.ChannelMask != used)
        return fault("channel mask ", doc.ChannelMask, " differs from the members' bits ", used);
    if (doc.ChannelCount != channels)
        return fault("channel count ", doc.ChannelCount, " differs from the ", channels,
                     " members");
    // Tested before the cast below, which would turn a negative length into a huge size.
    if (doc.SampleLength < 0) return fault("negative sample length ", doc.SampleLength);
    // One word more than the length is required, as index SampleLength itself must exist; even an
    // empty pattern needs one word.
    if (doc.Samples.size() <= static_cast<std::size_t>(doc.SampleLength))
        return fault("the sample array holds ", doc.Samples.size(),
                     " words, not more than the sample length ", doc.SampleLength);
    return std::nullopt;
}

}  // namespace quillon::digital
