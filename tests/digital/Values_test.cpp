// Values at the cursor, the value operations over the selection, and point
// edit and find.
#include <array>

#include "digital/DigitSelection.h"
#include "digital/DigitValues.h"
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
    const std::vector<DigitSampleWord> words = Doc().Samples;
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

TEST_F(ValuesTest, MemberSelectionsOfACollapsedBusAreIgnoredAndTakeNoUndoStep) {
    BuildDoc();
    Doc().Rows[1].Expanded = false;
    RenumberLines(Doc());
    const std::vector<DigitSampleWord> words = Doc().Samples;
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
