// The channel list's line model: lines built from the rows for the visible
// window, the fitting of cell texts and the partial rebuilds.
#include "digital/DigitListModel.h"
#include "tests/digital/DigitFixture.h"

#include <ostream>

using namespace quillon;

using namespace digital;

namespace {

// Kind 1 is the head of a bus, 2 a member with more members after it, 3 the last member and 4 a
// single channel. The stream operator lets a failed comparison print readable lines.
struct Line {
    int kind;
    std::string name;
    std::string value;
    bool operator==(const Line&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Line& l) {
        return o << l.kind << " '" << l.name << "' " << l.value;
    }
};

// Model lines count from 1. The loop goes by LineCount because the arrays can be longer, and it
// takes the full texts, so column widths don't affect the result.
std::vector<Line> Lines(int slot = 0) {
    std::vector<Line> out;
    const DigitListModel& m = DigitWaves[slot].ListLines;
    for (int k = 1; k <= m.LineCount; ++k)
        out.push_back({m.LineKind[k], m.LineText[k].FullText[1], m.LineText[k].FullText[2]});
    return out;
}

class ListModelTest : public DigitTest {
protected:
    void BuildRows() {
        // The word sets bits 0, 2 and 4 at dot 0: CLK reads 1, D on bits 1, 2, 3 reads 010, and EN
        // on bit 5 reads 0. Member names count from the start number 4, giving D4 to D6.
        DocBuilder().Channel("CLK", 0).Expanded("D", {1, 2, 3}, 4).Channel("EN", 5).Words({0b010101}).Build();
    }
};

TEST_F(ListModelTest, WholeRebuildListsTheWindowsLines) {
    BuildRows();
    const std::vector<Line> all = {{4, "CLK", "B1"}, {1, "D", "B010"}, {2, "   D4", "B0"},
                                   {2, "   D5", "B1"}, {3, "   D6", "B0"}, {4, "EN", "B0"}};
    EXPECT_EQ(Lines(), all);
    // The height is 30 per line plus 0.6, here 6 * 30 + 0.6.
    EXPECT_FLOAT_EQ(static_cast<float>(window->listHeight), 180.6f);
    Doc().FirstVisibleLine = 3;
    Doc().LastVisibleLine = 5;
    RefreshChannelList(0, RefreshWhole, 0);
    EXPECT_EQ(Lines(), (std::vector<Line>{all[3], all[4], all[5]}));
}

TEST_F(ListModelTest, EmptyDocumentAndOtherModes) {
    DocBuilder().Build();
    EXPECT_EQ(Doc().ListLines.LineCount, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(window->listHeight), 0.6f);
    window->ClearRecord();
    RefreshChannelList(0, RefreshFitWindow, 0);
    EXPECT_EQ(window->log, (std::vector<std::string>{"list"})) << "mode 6 only draws";
    BuildRows();
    for (int mode : {2, 3, 7, 200}) {
        // Building the rows logs a refresh too, so the record is emptied before each mode.
        window->ClearRecord();
        RefreshChannelList(0, mode, 0);
        EXPECT_EQ(window->log, (std::vector<std::string>{"list"})) << mode;
        EXPECT_EQ(Doc().ListLines.LineCount, 6);
    }
}

TEST_F(ListModelTest, AppendingAndRebuildingFromARowKeepTheLinesAbove) {
    BuildRows();
    Doc().Rows[1].Expanded = false;
    // Changing Expanded shifts the rows below, so the lines are renumbered before the list is
    // refreshed.
    RenumberLines(Doc());
    RefreshChannelList(0, RefreshWhole, 0);
    ASSERT_EQ(Doc().ListLines.LineCount, 3);
    Doc().ListLines.LineText[1].FullText[1] = "kept";
    Doc().Rows[1].Expanded = true;
    RenumberLines(Doc());
    RefreshChannelList(0, RefreshFromRowExpanded, 1);
    ASSERT_EQ(Doc().ListLines.LineCount, 6);
    EXPECT_EQ(Doc().ListLines.LineText[1].FullText[1], "kept");
    EXPECT_EQ(Lines()[4], (Line{3, "   D6", "B0"}));

    // A row below the window changes nothing.
    Doc().LastVisibleLine = 2;
    window->ClearRecord();
    RefreshChannelList(0, RefreshFromRowCollapsed, 2);
    EXPECT_TRUE(window->log.empty());

    // A bus whose head lies above the window rebuilds the whole list.
    Doc().FirstVisibleLine = 2;
    Doc().LastVisibleLine = 4;
    RefreshChannelList(0, RefreshFromRowExpanded, 1);
    EXPECT_EQ(Lines(), (std::vector<Line>{{2, "   D4", "B0"}, {2, "   D5", "B1"}, {3, "   D6", "B0"}}));

    Doc().FirstVisibleLine = 0;
    Doc().LastVisibleLine = 9;
    RefreshChannelList(0, RefreshWhole, 0);
    DigitEntryRecord added;
    added.Name = "NEW";
    added.Width = 1;
    added.MemberBits[0] = 6;
    added.ValueText = "B0";
    added.FirstLine = 6;
    Doc().Rows[3] = added;
    Doc().RowCount = 4;
    RefreshChannelList(0, RefreshAppendRow, 3);
    EXPECT_EQ(Lines().back(), (Line{4, "NEW", "B0"}));
    EXPECT_EQ(Doc().ListLines.LineCount, 7);
}

TEST_F(ListModelTest, FittingAWindowTrimsOrRebuilds) {
    BuildRows();
    // Only VisibleLines changes, and the fit follows it: four lines keep CLK, D, D4 and D5, while
    // ten have room for all six.
    Doc().VisibleLines = 4;
    RefreshChannelList(0, RefreshFitWindow, 0);
    EXPECT_EQ(Doc().ListLines.LineCount, 4);
    EXPECT_EQ(Lines()[3].name, "   D5");
    EXPECT_FLOAT_EQ(static_cast<float>(window->listHeight), 120.6f);
    Doc().VisibleLines = 10;
    RefreshChannelList(0, RefreshFitWindow, 0);
    EXPECT_EQ(Doc().ListLines.LineCount, 6);
    // A window that starts beyond the last line leaves the model empty.
    Doc().FirstVisibleLine = 8;
    Doc().LastVisibleLine = 17;
    // A written height is at least 0.6, so a remaining -1 proves that none was set.
    window->listHeight = -1;
    RefreshChannelList(0, RefreshFitWindow, 0);
    EXPECT_EQ(Doc().ListLines.LineCount, 0);
    EXPECT_EQ(window->listHeight, -1) << "the height stays as it was";
}

TEST_F(ListModelTest, CellTextsAreShortenedWithDotsToFitTheirColumn) {
    BuildRows();
    window->charWidth = 10;
    struct Case { int column, width; std::string text, shown; };
    // At 10 px per character the room is the width less 20 in column 1 and less 17 in column 2. A
    // width of 119 leaves 99 px, enough for six letters and three dots; below 30 px of room the
    // dots themselves are cut.
    const Case cases[] = {
        {1, 120, "ABCDEFGHIJ", "ABCDEFGHIJ"},   // 100 px in a room of 100
        {1, 119, "ABCDEFGHIJ", "ABCDEF..."},
        {1, 50, "ABCDEFGHIJ", "..."},
        {1, 49, "ABCDEFGHIJ", ".."},
        {1, 30, "ABCDEFGHIJ", "."},
        {1, 29, "ABCDEFGHIJ", ""},
        {1, 5, "", ""},
        {2, 67, "H1234", "H1234"},            // 50 px in a room of 50
        {2, 66, "H1234", "H..."},
    };
    for (const Case& c : cases) {
        // The width is stored first because the text is fitted during the call.
        Doc().ListColumnWidths[c.column] = c.width;
        SetDigitListText(0, 1, c.column, c.text);
        EXPECT_EQ(Doc().ListLines.LineText[1].ShownText[c.column], c.shown) << c.width << " " << c.text;
        EXPECT_EQ(Doc().ListLines.LineText[1].FullText[c.column], c.text);
    }
}

// A very long name is fitted with a number of measurements that grows with
// the logarithm of its length, to the same text: the longest beginning that
// fits with "..." after it.
TEST_F(ListModelTest, LongTextsAreFittedWithFewMeasurements) {
    BuildRows();
    window->charWidth = 10;
    Doc().ListColumnWidths[1] = 120;  // room for 10 characters
    for (const std::size_t length : {11u, 1000u, 100000u}) {
        SCOPED_TRACE(length);
        // Counts this call alone; cutting one character at a time would need nearly 100,000
        // measurements for the longest text.
        window->measures = 0;
        SetDigitListText(0, 1, 1, std::string(length, 'W'));
        EXPECT_EQ(Doc().ListLines.LineText[1].ShownText[1], "WWWWWWW...");
        EXPECT_LE(window->measures, 2 + 20) << "log2(100000) is below 17";
    }
}

TEST_F(ListModelTest, DeletingALineMovesTheLaterLinesUp) {
    BuildRows();
    Doc().ListLines.LineSelected[6] = true;
    DeleteDigitListLine(0, 2);
    EXPECT_EQ(Doc().ListLines.LineCount, 5);
    EXPECT_EQ(Lines()[1].name, "   D4");
    EXPECT_TRUE(Doc().ListLines.LineSelected[5]);
    const std::size_t size = Doc().ListLines.LineText.size();
    DeleteDigitListLine(0, 5);
    EXPECT_EQ(Doc().ListLines.LineCount, 4);
    EXPECT_EQ(Doc().ListLines.LineText.size(), size) << "the arrays never shrink";
    // A line number beyond LineCount is ignored.
    DeleteDigitListLine(0, 9);  // no such line
    EXPECT_EQ(Doc().ListLines.LineCount, 4);
}

}  // namespace
