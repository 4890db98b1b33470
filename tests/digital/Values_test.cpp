// Values at the cursor, the value operations over the selection, and point
// edit and find.
#include <array>

#include "digital/CountDialog.h"
#include "digital/DigitSelection.h"
#include "digital/DigitValues.h"
#include "digital/EvaluateDialog.h"
#include "digital/SampleOps.h"
#include "tests/digital/DigitFixture.h"

using namespace quillon;

using namespace digital;

namespace {

class ValuesTest : public DigitTest {
public:
    // Other channel bits of every word, which no operation may touch.
    static constexpr DigitSampleWord Noise = 0b1010'0101'0000'0000;
    void BuildDoc(std::int32_t length = 12) {
        DocBuilder()
            .Dots(100)
            .Bus("B", {3, 2, 1, 0}).Length(length)
            .Expanded("M", {4, 5, 6})
            .Channel("C", 7)
            .Fill([](std::int32_t) { return Noise; })
            .Build();
    }
    // The value of bits (member 0 first) at a dot.
    int Value(std::initializer_list<int> bits, std::int32_t dot) {
        int v = 0;
        for (int b : bits) v = v * 2 + Level(b, dot);
        return v;
    }
    // The channels no member of the document uses keep the noise pattern.
    void ExpectNoiseKept() {
        for (std::size_t k = 0; k < Doc().Samples.size() - 1; ++k)
            EXPECT_EQ(Doc().Samples[k] & 0xFF00, k < 100 ? (Noise & 0xFF00) : 0) << k;
    }
};

TEST_F(ValuesTest, SetLevelsWriteExactWordsAndLengthenTheRows) {
    BuildDoc(12);
    SelectData(0, 10, 19);
    SetSelectionHigh(0);
    for (std::int32_t k = 0; k < 30; ++k) EXPECT_EQ(Value({3, 2, 1, 0}, k), k >= 10 && k <= 19 ? 15 : 0) << k;
    EXPECT_EQ(Doc().Rows[0].Length, 20);
    EXPECT_GE(Doc().SampleLength, 20);
    ExpectNoiseKept();
    ExpectSound();
    EXPECT_FALSE(Doc().HasSelection);
    EXPECT_FALSE(Doc().Rows[0].DataSelected);

    SelectData(0, 12, 13);
    SetSelectionLow(0);
    EXPECT_EQ(Value({3, 2, 1, 0}, 11), 15);
    EXPECT_EQ(Value({3, 2, 1, 0}, 12), 0);
    EXPECT_EQ(Value({3, 2, 1, 0}, 14), 15);
    ExpectNoiseKept();
}

TEST_F(ValuesTest, ClockStartsLowAndInvertTwiceRestores) {
    BuildDoc();
    SelectData(2, 5, 9);
    ClockSelection(0);
    for (std::int32_t k = 5; k <= 9; ++k) EXPECT_EQ(Level(7, k), (k - 5) % 2) << k;
    EXPECT_EQ(Level(7, 4), 0);
    const DigitWords words = Doc().Samples;
    SelectMemberData(1, 1, 0, 99);
    InvertSelection(0);
    for (std::int32_t k = 0; k < 100; ++k) EXPECT_EQ(Level(5, k), 1);
    SelectMemberData(1, 1, 0, 99);
    InvertSelection(0);
    EXPECT_EQ(Doc().Samples, words);
}

TEST_F(ValuesTest, ArbitraryValueSpreadsOverMembersMostSignificantFirst) {
    struct Case { std::initializer_list<int> bits; std::int32_t value; int expected; };
    // Row B is 4 bits; the extra bits of a value are dropped.
    for (Case c : {Case{{3, 2, 1, 0}, 6, 6}, {{3, 2, 1, 0}, 21, 5}, {{3, 2, 1, 0}, 15, 15}}) {
        BuildDoc(100);
        SelectData(0, 0, 9);
        SetSelectionArbitrary(0, c.value);
        for (std::int32_t k = 0; k < 10; ++k) EXPECT_EQ(Value(c.bits, k), c.expected) << c.value;
        EXPECT_EQ(Value(c.bits, 10), 0);
        ExpectNoiseKept();
    }
    // A selected member takes bit 0 of the value; its neighbours keep theirs.
    for (auto [value, level] : {std::pair{1, 1}, {6, 0}, {7, 1}}) {
        BuildDoc(100);
        for (std::int32_t k = 0; k < 100; ++k) Doc().Samples[k] |= 1 << 4 | 1 << 6;
        SelectMemberData(1, 1, 0, 49);
        SetSelectionArbitrary(0, value);
        EXPECT_EQ(Level(5, 0), level) << value;
        EXPECT_EQ(Level(5, 50), 0) << value;
        EXPECT_EQ(Level(4, 0) + Level(6, 0), 2) << value;
    }
}

TEST_F(ValuesTest, CountingHoldsWrapsToZeroAndLengthensTheRows) {
    BuildDoc(40);
    Doc().Rows[0].Width = 2;  // members bits 3 and 2 only
    Doc().ChannelMask &= ~0b11u;
    Doc().ChannelCount -= 2;
    SelectData(0, 0, 0);
    CountSelection(0, 0, 3, 1, 0, 9, 2);
    const int expected[] = {0, 0, 1, 1, 2, 2, 3, 3, 0, 0};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(Value({3, 2}, k), expected[k]) << k;
    ExpectSound();

    BuildDoc(40);
    SelectData(0, 0, 5);
    CountSelection(0, 5, 3, 1, 0, 99, 1);
    EXPECT_EQ(Value({3, 2, 1, 0}, 0), 0) << "a start above the maximum begins at 0";
    EXPECT_EQ(Value({3, 2, 1, 0}, 3), 3);
    EXPECT_EQ(Value({3, 2, 1, 0}, 4), 0);
    EXPECT_EQ(Doc().Rows[0].Length, 100) << "counting writes over the dialog's dots";
    ExpectSound();

    // A single member counts with the counter's lowest bit.
    BuildDoc();
    SelectMemberData(1, 2, 0, 0);
    CountSelection(0, 0, 255, 1, 0, 7, 1);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(Level(6, k), k % 2) << k;
    EXPECT_EQ(Level(4, 1), 0);
}

// The words a count leaves, dot by dot as the counter's rule reads: the
// counter starts at `start` (at 0 when that is above `maximum`), each value
// holds `hold` dots (for ever when 0), and then the next is the value plus
// the increment, or 0 when that lies above the maximum. Member j (member 0
// the most significant) shows bit Width-1-j of the value, as 32-bit two's
// complement; every other bit of a word keeps its level. A range past the
// words lengthens them with words of 0, and the spare word after them.
DigitWords ReferenceCount(DigitWords words, const std::vector<int>& bits,
                           std::int32_t first, std::int32_t last, std::int64_t start,
                           std::int64_t maximum, std::int64_t increment, std::int64_t hold) {
    if (words.size() < static_cast<std::size_t>(last) + 2) words.resize(static_cast<std::size_t>(last) + 2, 0);
    const int width = static_cast<int>(bits.size());
    std::int64_t value = start > maximum ? 0 : start;
    std::int64_t left = hold;
    for (std::int32_t k = first; k <= last; ++k) {
        auto word = static_cast<std::uint32_t>(words[static_cast<std::size_t>(k)]);
        for (int j = 0; j < width; ++j) {
            const std::uint32_t level = (static_cast<std::uint32_t>(value) >> (width - 1 - j)) & 1u;
            word = (word & ~(1u << bits[j])) | (level << bits[j]);
        }
        words[static_cast<std::size_t>(k)] = static_cast<DigitSampleWord>(word);
        if (hold != 0 && --left == 0) {
            value += increment;
            if (value > maximum) value = 0;
            left = hold;
        }
    }
    return words;
}

// Counts written in blocks of 512 words: the counter's maximum, its wrap to
// 0, the end of the range and the end of a held value on either side of
// every block edge, with the range starting on and beside an edge; buses of
// 9 and 10 contiguous channels from bit 0 and from bit 4, in either order
// (and one of two runs of channels), counting up and down in steps of 1 and more, each value held 1 dot or
// many; through Counting and through Evaluating's count, within the
// document and past its end. Every word of the document is compared, other
// channels included.
TEST_F(ValuesTest, CountingMatchesAWordByWordCounterAcrossTheBlockEdges) {
    const std::vector<int> low9 = {8, 7, 6, 5, 4, 3, 2, 1, 0};
    const std::vector<int> high9 = {12, 11, 10, 9, 8, 7, 6, 5, 4};
    const std::vector<int> high10 = {13, 12, 11, 10, 9, 8, 7, 6, 5, 4};
    const std::vector<int> reversed9 = {0, 1, 2, 3, 4, 5, 6, 7, 8};  // member 0 on bit 0
    const std::vector<int> twoRuns9 = {12, 11, 10, 9, 4, 3, 2, 1, 0};
    const struct {
        const char* what;
        const std::vector<int>& bits;
        std::int32_t start, increment, hold;
    } counters[] = {
        // Counting up by 1 (9 bits: maximum 511, 10 bits: 1023), the wrap
        // `maximum - start + 1` dots after the range's first.
        {"bits 8..0 from 0: maximum on dot 511, wrap on 512", low9, 0, 1, 1},
        {"bits 8..0 from 1: wrap on 511", low9, 1, 1, 1},
        {"bits 8..0 from 2: wrap on 510", low9, 2, 1, 1},
        {"bits 8..0 from 511: wrap on 1", low9, 511, 1, 1},
        {"bits 12..4 from 0", high9, 0, 1, 1},
        {"bits 12..4 from 1", high9, 1, 1, 1},
        {"bits 13..4 from 0: wrap on 1024", high10, 0, 1, 1},
        {"bits 13..4 from 511: wrap on 513", high10, 511, 1, 1},
        {"bits 13..4 from 512: wrap on 512", high10, 512, 1, 1},
        {"bits 13..4 from 513: wrap on 511", high10, 513, 1, 1},
        {"bits 0..8, member 0 lowest, from 0", reversed9, 0, 1, 1},
        {"bits 0..8, member 0 lowest, from 1", reversed9, 1, 1, 1},
        {"bits 12..9 and 4..0 from 0", twoRuns9, 0, 1, 1},
        // Larger steps, and counting down (below 0 the bits are the low
        // bits of the negative value).
        {"bits 8..0 by 3", low9, 0, 3, 1},
        {"bits 12..4 by 511", high9, 0, 511, 1},
        {"bits 8..0 down from 511", low9, 511, -1, 1},
        {"bits 12..4 down from 0", high9, 0, -1, 1},
        {"bits 13..4 down by 3 from 1023", high10, 1023, -3, 1},
        // Values held over several dots, the holds ending on block edges.
        {"bits 12..4, 2 dots a value", high9, 0, 1, 2},
        {"bits 12..4 from 5, 3 dots a value", high9, 5, 1, 3},
        {"bits 8..0, 511 dots a value", low9, 0, 1, 511},
        {"bits 8..0 from 510, 512 dots a value", low9, 510, 1, 512},
        {"bits 13..4 from 1022, 513 dots a value", high10, 1022, 1, 513},
        {"bits 0..8 from 3, 2 dots a value", reversed9, 3, 1, 2},
        {"bits 12..4 from 7, held for ever", high9, 7, 1, 0},
    };
    constexpr std::int32_t dots = 1800;  // the longest ranges run past the document's end
    const std::int32_t firsts[] = {0, 1, 511, 512, 513};
    // Lengths, and ranges ending on the document's last dot, one past it and two.
    const std::vector<std::int32_t> lengths = {1, 2, 511, 512, 513, 1023, 1024, 1025, 1536, 1537};
    const std::int32_t lastDots[] = {dots - 1, dots, dots + 1};
    // Every channel bit of every word set or not, apart from the rows' rule.
    auto noise = [](std::int32_t k) {
        return static_cast<DigitSampleWord>((static_cast<std::uint32_t>(k) * 2654435761u >> 9) & 0xFFFFu);
    };
    for (const auto& c : counters) {
        const auto maximum = static_cast<std::int32_t>((1u << c.bits.size()) - 1);
        for (const std::int32_t first : firsts) {
            std::vector<std::int32_t> spans = lengths;
            for (const std::int32_t lastDot : lastDots) spans.push_back(lastDot - first + 1);
            for (const std::int32_t length : spans) {
                SCOPED_TRACE(std::string(c.what) + ", dots " + std::to_string(first) + " + " +
                             std::to_string(length));
                const std::int32_t last = first + length - 1;
                // Counting over the selected bus, and Evaluating's count
                // (operation 5) on the bus.
                for (const bool evaluating : {false, true}) {
                    SCOPED_TRACE(evaluating ? "Evaluating" : "Counting");
                    DocBuilder().Dots(dots).Bus("B", c.bits).Fill(noise).Build();
                    const DigitWords expected = ReferenceCount(
                        Doc().Samples, c.bits, first, last, c.start, maximum, c.increment, c.hold);
                    if (evaluating) {
                        EvaluateRequest q;
                        q.operation = 5;
                        q.first = first;
                        q.last = last;
                        q.startValue = static_cast<std::uint32_t>(c.start);
                        q.maximum = static_cast<std::uint32_t>(maximum);
                        q.increment = static_cast<std::uint32_t>(c.increment);
                        q.hold = c.hold;
                        ASSERT_TRUE(ApplyEvaluateOperation(0, q));
                    } else {
                        SelectData(0, first, last);
                        CountSelection(0, c.start, maximum, c.increment, first, last, c.hold);
                    }
                    ASSERT_EQ(Doc().Samples.size(), expected.size());
                    for (std::size_t k = 0; k < expected.size(); ++k)
                        ASSERT_EQ(Doc().Samples[k], expected[k]) << "dot " << k;
                    EXPECT_EQ(Doc().Rows[0].Length, std::max(dots, last + 1));
                    EXPECT_EQ(Doc().SampleLength, std::max(dots, last + 1));
                }
            }
        }
    }
}

// The Counting dialog over a 9-bit bus on bits 4..12: its maximum is 511, so
// 1024 dots count 0..511 twice, the maximum on the last dot of each half.
TEST_F(ValuesTest, CountingDialogCountsANineBitBusThroughItsMaximum) {
    const std::vector<int> bits = {12, 11, 10, 9, 8, 7, 6, 5, 4};
    DocBuilder()
        .Dots(1100)
        .Bus("B", {12, 11, 10, 9, 8, 7, 6, 5, 4})
        .Fill([](std::int32_t k) { return (k * 7919) & 0xE00F; })
        .Build();
    const DigitWords expected = ReferenceCount(Doc().Samples, bits, 0, 1023, 0, 511, 1, 1);
    SelectData(0, 0, 1023);
    CountModel count;
    ASSERT_TRUE(count.Load());
    count.SelectRadix(RadixDecimal);
    for (const auto& [field, text] : {std::pair{CountStartValue, "0"}, {CountIncrement, "1"},
                                      {CountStartPos, "0"}, {CountEndPos, "1023"}, {CountInterval, "1"}})
        count.SetText(field, text);
    EXPECT_EQ(count.Limits.maximum, 511u);
    ASSERT_EQ(count.Ok(), DialogOutcome::Close);
    ASSERT_EQ(Doc().Samples.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) ASSERT_EQ(Doc().Samples[k], expected[k]) << "dot " << k;
    for (std::int32_t k : {0, 511, 512, 1023}) {
        int value = 0;
        for (int b : bits) value = value * 2 + Level(b, k);
        EXPECT_EQ(value, k % 512) << k;
    }
}

TEST_F(ValuesTest, MemberSelectionsOfACollapsedBusAreIgnoredAndTakeNoUndoStep) {
    BuildDoc();
    Doc().Rows[1].Expanded = false;
    RenumberLines(Doc());
    const DigitWords words = Doc().Samples;
    SelectMemberData(1, 0, 0, 99);
    Doc().Modified = false;
    SetSelectionHigh(0);
    EXPECT_EQ(Doc().Samples, words);
    EXPECT_FALSE(Doc().Modified);
    EXPECT_FALSE(Doc().CanUndo);
}

// The words past a row's Length hold set bits here: a row reads 0 from its
// Length on whatever the words hold, and its last dot reads its own word.
TEST_F(ValuesTest, ValuesAtTheCursorFollowRadixAndLength) {
    // B3..B0 = 0,1,0,1 before the last dot, 1,1,0,0 at dot 11 (Length - 1),
    // 1,1,1,1 in every word from the Length on.
    auto fill = [this] {
        for (std::size_t k = 0; k < Doc().Samples.size(); ++k)
            Doc().Samples[k] |= k < 11 ? 0b0101 : k == 11 ? 0b1100 : 0b1111;
    };
    struct Case { int radix; std::int32_t cursor; const char* text; std::array<int, 4> members; };
    const Case cases[] = {
        {RadixBinary, 3, "B0101", {0, 1, 0, 1}}, {RadixHex, 3, "H5", {0, 1, 0, 1}},
        {RadixOctal, 3, "O05", {0, 1, 0, 1}},   {RadixDecimal, 3, "U5", {0, 1, 0, 1}},
        {RadixBinary, 11, "B1100", {1, 1, 0, 0}}, {RadixHex, 11, "HC", {1, 1, 0, 0}},
        {RadixDecimal, 11, "U12", {1, 1, 0, 0}}, {RadixBinary, 12, "B0000", {0, 0, 0, 0}},
        {RadixHex, 12, "H0", {0, 0, 0, 0}},      {RadixDecimal, 99, "U0", {0, 0, 0, 0}},
        {RadixDecimal, 500, "U0", {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        BuildDoc(12);
        fill();
        ASSERT_GT(Doc().Samples.size(), 100u);
        Doc().Rows[0].Radix = c.radix;
        for (int j = 0; j < 4; ++j) Doc().Rows[0].MemberValues[j] = 7;
        Doc().CursorDot = c.cursor;
        ComputeValuesAtCursor(0);
        EXPECT_EQ(Doc().Rows[0].ValueText, c.text);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(Doc().Rows[0].MemberValues[j], c.members[j]) << j;
    }
    BuildDoc(0);
    fill();
    Doc().CursorDot = 0;
    ComputeValuesAtCursor(0);
    EXPECT_EQ(Doc().Rows[0].ValueText, "B0000") << "a row of length 0 reads 0";
}

TEST_F(ValuesTest, ValueColumnWritesOnlyTheShownLinesInOrder) {
    BuildDoc();
    for (std::int32_t k = 0; k < 100; ++k) Doc().Samples[k] |= 1 << 5 | 1 << 7;
    Doc().FirstVisibleLine = 3;  // from member M1 on
    Doc().LastVisibleLine = 5;
    RefreshChannelList(0, RefreshWhole, 0);
    ComputeValuesAtCursor(0);
    RefreshValueColumn(0);
    const DigitListModel& m = Doc().ListLines;
    ASSERT_EQ(m.LineCount, 3);
    EXPECT_EQ(m.LineText[1].FullText[2], "B1");  // M1 on bit 5
    EXPECT_EQ(m.LineText[2].FullText[2], "B0");  // M2
    EXPECT_EQ(m.LineText[3].FullText[2], "B1");  // C
}

TEST_F(ValuesTest, PointEditWritesOneWordAndScrollsThere) {
    BuildDoc(50);
    Doc().Rows[0].Length = 50;
    Doc().CursorX = 120.0;
    EXPECT_TRUE(EditPointValue(0, "B", 100, 9));
    EXPECT_EQ(Value({3, 2, 1, 0}, 100), 9);
    EXPECT_EQ(Doc().Rows[0].Length, 101);
    EXPECT_EQ(Doc().SampleLength, 101);
    for (std::int32_t k = 50; k < 100; ++k) EXPECT_EQ(Value({3, 2, 1, 0}, k), 0);
    EXPECT_EQ(Doc().FirstVisibleDot, 100);
    EXPECT_EQ(Doc().CursorDot, 102);
    ExpectSound();

    EXPECT_TRUE(EditPointValue(0, "M1", 3, 1));
    EXPECT_EQ(Level(5, 3), 1);
    EXPECT_EQ(Level(4, 3) + Level(6, 3), 0);
    // A value typed for a wider target is clamped to the width now named.
    EXPECT_TRUE(EditPointValue(0, "M2", 4, 9));
    EXPECT_EQ(Level(6, 4), 1);
    EXPECT_TRUE(EditPointValue(0, "B", 5, 40));
    EXPECT_EQ(Value({3, 2, 1, 0}, 5), 15);

    Doc().Modified = false;
    Doc().CanUndo = false;
    EXPECT_FALSE(EditPointValue(0, "nobody", 5, 1));
    EXPECT_FALSE(EditPointValue(0, "B", -1, 1));
    EXPECT_FALSE(Doc().Modified || Doc().CanUndo);
}

TEST_F(ValuesTest, NamesFindRowsBeforeTheirMembersInRowOrder) {
    DocBuilder().Bus("D", {0, 1}, 1).Channel("D1", 2).Build();
    NamedTarget t = FindRowByName(0, "D1");
    EXPECT_EQ(t.row, 0);
    EXPECT_TRUE(t.isMember);
    EXPECT_EQ(t.member, 0);
    DocBuilder().Channel("D1", 2).Bus("D", {0, 1}, 1).Build();
    t = FindRowByName(0, "D1");
    EXPECT_EQ(t.row, 0);
    EXPECT_FALSE(t.isMember);
    EXPECT_EQ(FindRowByName(0, "d1").row, -1) << "names compare case-sensitively";
    EXPECT_EQ(LargestValueFor(0, "D2"), 1);
    EXPECT_EQ(LargestValueFor(0, "D"), 3);
    EXPECT_FALSE(LargestValueFor(0, "X").has_value());
}

TEST_F(ValuesTest, FindReadsTheValueTextAndLeavesTheDocumentAlone) {
    DocBuilder().Dots(100).Bus("H", {0, 1, 2, 3, 4}).Radix(RadixHex).Length(20)
        .Channel("L", 5)  // 100 dots long: the words past H's Length exist
        .Fill([](std::int32_t k) -> DigitSampleWord { return k < 19 ? 0b11000 : k == 19 ? 0b00110 : 0b11111; })
        .Build();
    // Member 0 is bit 0: members read 0,0,0,1,1 -> 3.
    std::string text = "old";
    FindDotValue(0, "H", 1, text);
    EXPECT_EQ(text, "H03");
    FindDotValue(0, "H3", 1, text);
    EXPECT_EQ(text, "B1");
    // The last dot of the row reads its own word; its Length and beyond read
    // 0 though every word there has all five bits set.
    FindDotValue(0, "H", 19, text);
    EXPECT_EQ(text, "H0C");
    FindDotValue(0, "H1", 19, text);
    EXPECT_EQ(text, "B1");
    FindDotValue(0, "H", 20, text);
    EXPECT_EQ(text, "H00");
    FindDotValue(0, "H4", 20, text);
    EXPECT_EQ(text, "B0");
    FindDotValue(0, "H", 50, text);
    EXPECT_EQ(text, "H00");
    EXPECT_EQ(Doc().FirstVisibleDot, 50);
    text = "kept";
    FindDotValue(0, "none", 1, text);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(Doc().FirstVisibleDot, 50);
    EXPECT_FALSE(Doc().Modified || Doc().CanUndo);
}

TEST_F(ValuesTest, ModesStartWithNothingTypedAndListTheNames) {
    DocBuilder().Bus("D", {0, 1}, 4).Channel("EN", 2).Build();
    Doc().EditValue = 7;
    Doc().EditName = "EN";
    ToggleDigitPointEditMode();
    EXPECT_TRUE(Doc().PointEditMode);
    EXPECT_EQ(ui->face["EditPointAresBtn"], 125);
    EXPECT_EQ(Doc().EditDot, -1);
    EXPECT_FALSE(Doc().EditValue.has_value());
    EXPECT_EQ(Doc().EditName, "");
    EXPECT_TRUE(ui->visible["picDigitFind_Edit"]);
    ToggleDigitPointEditMode();
    EXPECT_EQ(ui->face["EditPointAresBtn"], 124);
    ToggleFindMode();
    EXPECT_TRUE(Doc().FindMode && !Doc().PointEditMode);
    EXPECT_EQ(ui->face["FindAresBtn"], 162);
    Doc().EditName = "  D5";
    FillChannelNameList();
    EXPECT_EQ(ui->listItems["cmbName"], (std::vector<std::string>{"D", "  D4", "  D5", "EN"}));
    EXPECT_EQ(ui->listIndex["cmbName"], 2);
    Doc().EditName = "nothing";
    FillChannelNameList();
    EXPECT_EQ(ui->listIndex["cmbName"], -1);
}

}  // namespace

namespace {

// Dots outside the sample array read 0 and are never written, whatever a
// broken document claims about its lengths.
TEST_F(ValuesTest, DotsOutsideTheSampleArrayReadZeroAndAreNotWritten) {
    BuildDoc(100);
    Doc().Samples.assign(11, 0x7F);  // ten words and the spare
    Doc().Rows[0].Length = 100;      // claims more than the array holds
    Doc().CursorDot = 50;
    ComputeValuesAtCursor(0);
    EXPECT_EQ(Doc().Rows[0].ValueText, "B0000");
    DigitWaveRecord& d = Doc();
    samples::SetLevel(d, 5, 20, 7, 1);
    for (std::int32_t k = 0; k < 11; ++k) EXPECT_EQ((d.Samples[k] >> 7) & 1, k >= 5 ? 1 : 0) << k;
    EXPECT_EQ(d.Samples.size(), 11u);
    samples::Invert(d, -3, 5, 0);
    samples::Clock(d, 11, 5, 0);
    samples::Count(d, 40, 5, 0, 3, 1, 1, {0});
    std::vector<DigitSampleWord> source(100, 0xFFFF);
    samples::CopyBits(source.data(), 100, d, 8, 50, {0}, {8});
    for (std::int32_t k = 0; k < 11; ++k) {
        EXPECT_EQ(d.Samples[k] & 1, 1) << "nothing before the array was inverted, dot " << k;
        EXPECT_EQ((d.Samples[k] >> 8) & 1, k >= 8 ? 1 : 0) << k;
    }
    EXPECT_EQ(samples::LevelAt(d, -1, 0), 0);
    EXPECT_EQ(samples::LevelAt(d, 11, 0), 0);
}

}  // namespace
