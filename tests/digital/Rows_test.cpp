// Row structure: lengths, expanding and collapsing, sorting, assembling,
// splitting and moving dragged rows.
#include "digital/DigitRows.h"
#include "digital/DigitSelection.h"
#include "tests/digital/DigitFixture.h"

using namespace quillon;

using namespace digital;

namespace {

// Collects where each row starts, so a test can compare the whole chain of lines at once. A row
// starts where the one before it ends: one line further, plus the member lines of an expanded bus.
std::vector<int> FirstLines(int slot = 0) {
    std::vector<int> out;
    for (int i = 0; i < DigitWaves[slot].RowCount; ++i) out.push_back(DigitWaves[slot].Rows[i].FirstLine);
    return out;
}

using RowsTest = DigitTest;

// A row with selected members takes the furthest selected dot plus one as its length: 80 gives 81
// for P, and the larger of 20 and 11 gives 21 for Q. SampleLength follows the longest row, and the
// array holds one entry more.
TEST_F(RowsTest, LengthsFollowSelectionsAndNeverShrinkForOneRow) {
    DocBuilder().Dots(200).Expanded("P", {0, 1}).Length(50).Expanded("Q", {2, 3}).Length(10).Build();
    SelectMemberData(0, 1, 0, 80);
    SelectMemberData(1, 0, 0, 20);
    SelectMemberData(1, 1, 0, 11);
    UpdateWaveLength(0);
    EXPECT_EQ(Doc().Rows[0].Length, 81);
    EXPECT_EQ(Doc().Rows[1].Length, 21);
    EXPECT_EQ(Doc().SampleLength, 81);
    EXPECT_EQ(Doc().Samples.size(), 82u);
    // Without a selection the array follows the longest row, also shorter.
    ClearRowSelection(0);
    // With nothing selected the row lengths stay as they are, 30 and 21, so the array shrinks to
    // the longer one plus its extra entry, 31.
    Doc().Rows[0].Length = 30;
    UpdateWaveLength(0);
    EXPECT_EQ(Doc().SampleLength, 30);
    EXPECT_EQ(Doc().Samples.size(), 31u);
    // The last argument is a dot index, not a length. Dot 5 already lies within 21 dots and
    // changes nothing, while dot 40 needs 41 and also pulls SampleLength up from 30.
    EnsureRowLength(0, 1, 5);
    EXPECT_EQ(Doc().Rows[1].Length, 21);
    EnsureRowLength(0, 1, 40);
    EXPECT_EQ(Doc().Rows[1].Length, 41);
    EXPECT_EQ(Doc().SampleLength, 41);
    ExpectSound();
}

TEST_F(RowsTest, ExpandingAndCollapsingRenumberAndMoveTheWindow) {
    // A list line is 30 pixels high, so 150 pixels show five.
    window->pictureHeight = 150;  // five lines
    DocBuilder().Channel("A", 0).Bus("W", {1, 2, 3, 4}).Channel("C", 5).Build();
    EXPECT_EQ(FirstLines(), (std::vector<int>{0, 1, 2}));
    ExpandBusRow(0, 1);
    EXPECT_EQ(FirstLines(), (std::vector<int>{0, 1, 6}));
    EXPECT_TRUE(Doc().VScrollVisible) << "seven lines in five";
    EXPECT_EQ(Doc().ListLines.LineCount, 5);
    Doc().FirstVisibleLine = 2;
    Doc().LastVisibleLine = 6;
    CollapseBusRow(0, 1);
    EXPECT_EQ(FirstLines(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(Doc().VScrollVisible);
    EXPECT_EQ(Doc().FirstVisibleLine, 0);
    EXPECT_FALSE(Doc().Modified || Doc().CanUndo) << "a view change takes no undo";
    ExpectSound();

    window->pictureHeight = 210;  // seven lines: everything fits
    // Setting the picture height alone does not renew the number of visible lines; they are
    // computed again before the bus is expanded.
    ComputeVisibleLines(0);
    ExpandBusRow(0, 1);
    EXPECT_FALSE(Doc().VScrollVisible);
    EXPECT_EQ(Doc().ListLines.LineCount, 7);
}

TEST_F(RowsTest, CollapsingMovesTheWindowUpByTheBusWidth) {
    struct Case { int first; int expected; };
    // The window moves up by the three member lines but not above the top: 2 - 3 stops at 0, and 5
    // - 3 gives 2. Five lines remain for a window of two, so the bar stays.
    for (Case c : {Case{2, 0}, {5, 2}}) {
        window->pictureHeight = 60;  // two lines
        DocBuilder().Expanded("B", {0, 1, 2}).Channel("C", 3).Channel("D", 4).Channel("E", 5)
            .Channel("F", 6).Build();
        Doc().FirstVisibleLine = c.first;
        Doc().LastVisibleLine = c.first + 1;
        CollapseBusRow(0, 0);
        EXPECT_EQ(Doc().FirstVisibleLine, c.expected) << c.first;
        EXPECT_EQ(Doc().LastVisibleLine, c.expected + 1);
        EXPECT_TRUE(Doc().VScrollVisible);
    }
    // A collapse that would leave the window below the last line keeps the
    // last lines in view.
    window->pictureHeight = 60;
    DocBuilder().Channel("A", 0).Expanded("B", {1, 2, 3, 4, 5, 6, 7, 8}).Channel("C", 9).Build();
    Doc().FirstVisibleLine = 9;
    Doc().LastVisibleLine = 10;
    Doc().VisibleLines = 2;
    CollapseBusRow(0, 1);  // 3 lines left; the window would start at line 1 after moving 8 up
    EXPECT_EQ(Doc().FirstVisibleLine, 1);
    DocBuilder().Channel("A", 0).Expanded("B", {1, 2, 3}).Channel("C", 9).Channel("D", 10).Build();
    Doc().VisibleLines = 1;
    ApplyVerticalBarRule(0);
    Doc().FirstVisibleLine = 6;
    Doc().LastVisibleLine = 6;
    CloseAllBuses(0);
    EXPECT_EQ(Doc().FirstVisibleLine, 3) << "four lines, one shown: the window ends on the last";
}

TEST_F(RowsTest, ExpandAllAndCloseAllClearTheSelectionAndFitTheBar) {
    window->pictureHeight = 150;
    DocBuilder().Bus("B", {0, 1, 2}).Channel("C", 3).Build();
    SelectList(0);
    Doc().Rows[0].DataSelected = true;
    // Selections are cleared along with the change of view, both the list and the data flag.
    ExpandAllBuses(0);
    EXPECT_EQ(DocumentLineCount(Doc()), 5);
    EXPECT_FALSE(Doc().VScrollVisible) << "five lines fit five";
    EXPECT_FALSE(Doc().Rows[0].ListSelected || Doc().Rows[0].DataSelected || Doc().HasSelection);
    EXPECT_TRUE(Doc().Rows[0].Expanded);
    // The call covers the whole document, but a channel has no member lines to show and stays
    // unexpanded.
    EXPECT_FALSE(Doc().Rows[1].Expanded);
    CloseAllBuses(0);
    EXPECT_EQ(FirstLines(), (std::vector<int>{0, 1}));
    ExpectSound();
}

// The result is 1 only when the first name sorts strictly after the second. Equal names give 0
// just as smaller ones do, which matters to a sort that acts on 0. By character code, digits come
// before capitals, then the underscore, then small letters.
TEST_F(RowsTest, CompareNamesOrdersByCodeWithPrefixesFirst) {
    struct Case { const char* a; const char* b; int r; };
    for (Case c : {Case{"b", "a", 1}, {"a", "b", 0}, {"D0", "D", 1}, {"D", "D0", 0}, {"x", "x", 0},
                   {"", "", 0}, {"_", "Z", 1}, {"a", "_", 1}, {"A", "9", 1}, {"", "a", 0}})
        EXPECT_EQ(CompareNames(c.a, c.b), c.r) << c.a << " vs " << c.b;
}

TEST_F(RowsTest, SortIsTheExchangeSortWithItsTreatmentOfEqualNames) {
    struct Case { std::vector<std::string> names; int direction; std::vector<std::string> sorted; std::vector<int> origin; };
    // Direction 1 sorts upwards, 0 downwards. Equal names show how the exchanges run. For B, B, A
    // upwards the first B swaps with A, giving origins 2, 1, 0. For K, A, K downwards the equal K
    // at the end is swapped to the front, leaving K, A, K with origins 2, 1, 0; then A and the
    // last K swap, giving 2, 0, 1.
    const Case cases[] = {
        {{"b", "A", "a", "B", "_x", "D0", "D", "9"}, 1, {"9", "A", "B", "D", "D0", "_x", "a", "b"}, {}},
        {{"b", "A", "a", "B", "_x", "D0", "D", "9"}, 0, {"b", "a", "_x", "D0", "D", "B", "A", "9"}, {}},
        {{"B", "B", "A"}, 1, {"A", "B", "B"}, {2, 1, 0}},
        {{"K", "A", "K"}, 0, {"K", "K", "A"}, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        DocBuilder b;
        for (std::size_t i = 0; i < c.names.size(); ++i) b.Channel(c.names[i], static_cast<int>(i));
        b.Build();
        Doc().Rows[1].ListSelected = true;  // a selection travels with its row
        const std::string selectedName = Doc().Rows[1].Name;
        // Names can repeat, so the row is known by its bit, which equals its position before the
        // sort.
        const int selectedBit = Doc().Rows[1].MemberBits[0];
        SortChannels(0, c.direction);
        EXPECT_EQ(Names(), c.sorted);
        // The origin list is empty where all names differ, as the order of names alone then
        // settles the result.
        for (std::size_t i = 0; i < c.origin.size(); ++i)
            EXPECT_EQ(Doc().Rows[i].MemberBits[0], c.origin[i]) << "row " << i;
        for (int i = 0; i < Doc().RowCount; ++i)
            if (Doc().Rows[i].ListSelected) {
                EXPECT_EQ(Doc().Rows[i].MemberBits[0], selectedBit) << selectedName;
            }
        EXPECT_TRUE(Doc().CanUndo);
        ExpectSound();
    }
}

// Picking a single member of D brings in the whole bus, so X gets bits 0, 1, 2, 3 and 5, and only
// EN, which was not picked, remains beside it.
TEST_F(RowsTest, AssembleCollectsThePickedRowsMembersInListOrder) {
    DocBuilder().Channel("CLK", 0).Expanded("D", {1, 2, 3}).Channel("EN", 4).Channel("RST", 5)
        .Words({0b000101}).Build();  // CLK 1, D members 0,1,0, EN 0, RST 0 at dot 0
    Doc().Samples[0] = 0b000101;
    SelectList(0);
    SelectMemberList(1, 1);
    SelectList(3);
    // Assembling only regroups bits between rows, so the set of bits in use must come out
    // unchanged.
    const std::uint32_t mask = Doc().ChannelMask;
    AssembleBus(0, "X", RadixDecimal, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"X", "EN"}));
    const DigitEntryRecord& x = Doc().Rows[0];
    EXPECT_TRUE(x.IsBus && !x.Expanded);
    EXPECT_EQ(x.Width, 5);
    EXPECT_EQ((std::vector<int>{x.MemberBits[0], x.MemberBits[1], x.MemberBits[2], x.MemberBits[3], x.MemberBits[4]}),
              (std::vector<int>{0, 1, 2, 3, 5}));
    // The first member is the highest digit: 10100 is 16 + 4 = 20. Read from the other end it
    // would be 5.
    EXPECT_EQ(x.ValueText, "U20") << "1,0,1,0,0 at the cursor";
    EXPECT_EQ(FirstLines(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Doc().ChannelMask, mask);
    EXPECT_FALSE(Doc().HasSelection);
    ExpectSound();
}

TEST_F(RowsTest, AssemblyThatLeavesTheWindowBelowTheLastLineKeepsTheLastLinesInView) {
    window->pictureHeight = 60;  // two lines
    DocBuilder b;
    for (int k = 0; k < 8; ++k) b.Channel("C" + std::to_string(k), k);
    b.Build();
    Doc().FirstVisibleLine = 5;
    Doc().LastVisibleLine = 6;
    for (int k = 0; k < 6; ++k) SelectList(k);
    AssembleBus(0, "X", RadixBinary, 0);
    EXPECT_EQ(DocumentLineCount(Doc()), 3);
    EXPECT_TRUE(Doc().VScrollVisible);
    EXPECT_EQ(Doc().FirstVisibleLine, 1);
    EXPECT_EQ(Doc().LastVisibleLine, 2);
    ExpectSound();
}

TEST_F(RowsTest, AssembleTakesTheFirstPickedPlaceAndTheLongestLength) {
    DocBuilder().Channel("A", 0).Length(10).Channel("B", 1).Channel("C", 2).Length(90).Build();
    SelectList(0);
    SelectList(2);
    // The bus takes the place of A, the first picked row, so the unpicked B now follows it. Its
    // length is the larger of 10 and 90, so no recorded dots of C are cut off, and the last
    // argument becomes StartNumber.
    AssembleBus(0, "A", RadixBinary, 3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Doc().Rows[0].Length, 90);
    EXPECT_EQ(Doc().Rows[0].StartNumber, 3);
    // One picked row (two members of one bus) changes nothing but takes undo.
    DocBuilder().Expanded("D", {0, 1, 2}).Channel("E", 3).Build();
    SelectMemberList(0, 0);
    SelectMemberList(0, 2);
    // Cleared so that a true value afterwards can only come from AssembleBus.
    Doc().Modified = false;
    AssembleBus(0, "Y", RadixBinary, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"D", "E"}));
    EXPECT_TRUE(Doc().Modified && Doc().CanUndo);
    EXPECT_FALSE(Doc().Rows[0].MemberListSelected[0]);
}

// Each channel is named after the bus plus StartNumber plus the member's position, so D with start
// 4 gives D4, D5 and D6. Bits are handed out in member order. Radix and length are inherited, but
// StartNumber goes back to 0.
TEST_F(RowsTest, SplitMakesOneChannelPerMemberInThePlaceOfTheBus) {
    DocBuilder().Bus("D", {1, 2, 3}, 4).Radix(RadixHex).Length(70).Channel("Z", 0).Build();
    SelectList(0);
    SplitBus(0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"D4", "D5", "D6", "Z"}));
    for (int i = 0; i < 3; ++i) {
        const DigitEntryRecord& r = Doc().Rows[i];
        EXPECT_EQ(r.MemberBits[0], i + 1);
        EXPECT_EQ(r.Width, 1);
        EXPECT_FALSE(r.IsBus);
        EXPECT_EQ(r.Radix, RadixHex);
        EXPECT_EQ(r.Length, 70);
        EXPECT_EQ(r.StartNumber, 0);
    }
    EXPECT_EQ(Doc().Rows[3].FirstLine, 3);
    ExpectSound();
    // A channel stays itself; an expanded bus with one selected member line
    // splits whole; an unpicked expanded bus stays expanded.
    DocBuilder().Channel("C", 0).Expanded("E", {1, 2}).Expanded("F", {3, 4}).Build();
    SelectList(0);
    SelectMemberList(1, 1);
    SplitBus(0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "E0", "E1", "F"}));
    EXPECT_TRUE(Doc().Rows[3].IsExpandedBus());
    ExpectSound();
}

// The collapsed bus needs one of the two lines in view; its three channels need three, so the
// split has to bring up the bar.
TEST_F(RowsTest, SplittingCanMakeTheListNeedTheBar) {
    window->pictureHeight = 60;
    DocBuilder().Bus("W", {0, 1, 2}).Build();
    EXPECT_FALSE(Doc().VScrollVisible);
    SelectList(0);
    SplitBus(0);
    EXPECT_TRUE(Doc().VScrollVisible);
}

// Moving down puts the dragged rows after the target row, moving up puts them before it, and they
// keep their own order. With B and D dropped on C, down gives ACBDE and up gives ABDCE.
TEST_F(RowsTest, DraggedRowsLandBeforeOrAfterTheTarget) {
    struct Case { std::vector<int> dragged; int dropRow; bool down; const char* order; };
    const Case cases[] = {
        {{1}, 2, true, "ACBD"}, {{1}, 2, false, "ABCD"},
        {{1, 3}, 4, true, "ACEBD"}, {{1, 3}, 0, false, "BDACE"}, {{1, 3}, 2, false, "ABDCE"},
        {{1, 3}, 2, true, "ACBDE"}, {{0}, 3, false, "BCAD"},
        {{}, 2, true, "ABCD"},
        {{1}, 1, true, "ABCD"},   // dropped on a dragged row: kept
        {{1}, 9, true, "ABCD"},   // on no row: kept
    };
    for (const Case& c : cases) {
        const std::string letters = std::string(c.order).size() == 5 ? "ABCDE" : "ABCD";
        DocBuilder b;
        for (std::size_t i = 0; i < letters.size(); ++i) b.Channel(std::string(1, letters[i]), static_cast<int>(i));
        b.Build();
        for (int r : c.dragged) SelectList(r);
        // A marker value that shows whether the selected range travels with its row.
        if (!c.dragged.empty()) Doc().Rows[c.dragged[0]].SelEnd = 42;
        // Gives the target row a data selection, which the move must drop if that row was not
        // dragged. Row 9 does not exist, so the index falls back to 0 to stay inside Rows.
        Doc().Rows[c.dropRow < 5 ? c.dropRow : 0].DataSelected = c.dropRow != 1;
        // DropLine counts from 1, and each channel takes one line, so row n is line n + 1.
        Doc().DropLine = c.dropRow + 1;
        Doc().DragMovingDown = c.down;
        Doc().Modified = false;
        MoveDraggedRows(0);
        std::string order;
        for (const std::string& n : Names()) order += n;
        EXPECT_EQ(order, c.order) << c.dropRow << (c.down ? " down" : " up");
        // This holds for drops that keep the order too: they still mark the document as modified
        // and take undo.
        EXPECT_TRUE(Doc().Modified && Doc().CanUndo);
        ExpectSound();
        if (order == letters) continue;
        for (int i = 0; i < Doc().RowCount; ++i) {
            const DigitEntryRecord& r = Doc().Rows[i];
            // Row i was built with bit i, so the bit tells where a row stood before the move.
            const int from = r.MemberBits[0];
            const bool wasDragged = std::find(c.dragged.begin(), c.dragged.end(), from) != c.dragged.end();
            EXPECT_EQ(r.ListSelected, wasDragged) << r.Name;
            if (!wasDragged) {
                EXPECT_FALSE(r.DataSelected) << r.Name;
            }
            if (wasDragged && from == c.dragged[0]) {
                EXPECT_EQ(r.SelEnd, 42);
            }
        }
    }
}

TEST_F(RowsTest, ABusMovesWholeWithItsMembersAndLinesFollowTheChain) {
    DocBuilder().Expanded("B", {0, 1, 2, 3}).Channel("X", 4).Bus("C", {5, 6, 7}).Channel("Y", 8).Build();
    SelectMemberList(0, 2);
    Doc().DropLine = 6;  // X's line
    Doc().DragMovingDown = true;
    MoveDraggedRows(0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"X", "B", "C", "Y"}));
    EXPECT_EQ(FirstLines(), (std::vector<int>{0, 1, 6, 7}));
    EXPECT_TRUE(Doc().Rows[1].MemberListSelected[2]);
    ExpectSound();
}

}  // namespace
