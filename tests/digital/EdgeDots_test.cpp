// The last dot of a row and the first one past it: the values read there
// (Find and the value column at the cursor) with words past the row that
// are not zero, a point edit on the first dot past the row, a paste that
// ends one dot past the row, and a delete that ends on the row's last dot.
#include "digital/DigitClipboard.h"
#include "digital/DigitRows.h"
#include "digital/DigitValues.h"
#include "tests/digital/DigitFixture.h"

using namespace quillon;

using namespace digital;

namespace {

class EdgeDotsTest : public DigitTest {
public:
    // A 4-member bus "H" (member 0 on bit 3, the most significant) of
    // `length` dots in a 100-dot document, hexadecimal; every word of the
    // array holds 0xA on the bus bits, also the words past the row.
    DigitWaveRecord& BusOf(std::int32_t length) {
        DigitWaveRecord& d = DocBuilder().Dots(100).Bus("H", {3, 2, 1, 0}).Radix(RadixHex).Length(length)
                                 .Channel("C", 4).Length(100).Build();
        for (DigitSampleWord& w : d.Samples) w = 0xA;
        return d;
    }
    void PasteAt(int line, std::int32_t dot) {
        DigitWaveRecord& d = Doc();
        d.PopupY = static_cast<float>(LineHeight * line - 15);
        d.PopupX = static_cast<float>((dot - d.FirstVisibleDot) * DotPixels + 30);
        ui->activeTag = DigitTagBase;
        PasteDigitData();
    }
};

}  // namespace

// Copy lengthens a selected row to the end of its selection plus one: also
// a row that ends on the selection's last dot or one short of it.
TEST_F(EdgeDotsTest, CopyLengthensARowToItsSelectionsEnd) {
    struct Case {
        std::int32_t length;
        std::int32_t expected;
    };
    // Selection 10..29: the row reaches at least dot 29.
    const Case cases[] = {{28, 30}, {29, 30}, {30, 30}, {31, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        DigitWaveRecord& d = DocBuilder().Dots(100).Channel("A", 0).Length(c.length).Channel("B", 1).Length(100).Build();
        SelectData(0, 10, 29);
        CopyDigit();
        EXPECT_EQ(d.Rows[0].Length, c.expected);
        EXPECT_EQ(DataClipboard.DataClipLength, 20);
        ExpectSound();
    }
}

// Closing every bus keeps a line in view: a window whose first line is the
// line count or beyond moves up until it ends on the last line.
TEST_F(EdgeDotsTest, CloseAllKeepsTheLastLinesInView) {
    struct Case {
        int first;
        int expected;
    };
    // Four lines after the close, one shown.
    const Case cases[] = {{2, 2}, {3, 3}, {4, 3}, {5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        DigitWaveRecord& d = DocBuilder().Channel("A", 0).Expanded("B", {1, 2, 3}).Channel("C", 9).Channel("D", 10).Build();
        d.VisibleLines = 1;
        ApplyVerticalBarRule(0);
        d.FirstVisibleLine = c.first;
        d.LastVisibleLine = c.first;
        CloseAllBuses(0);
        EXPECT_EQ(d.FirstVisibleLine, c.expected);
        EXPECT_EQ(d.LastVisibleLine, c.expected);
    }
}

// A row reads its levels on dots 0..Length-1 and 0 from Length on, whatever
// the words there hold.
TEST_F(EdgeDotsTest, ValuesReadZeroFromTheRowsLengthOn) {
    struct Case {
        std::int32_t dot;
        const char* row;     // "H" (bus, hex) or "H1" (member 1, bit 2: 0)
        const char* found;   // what Find shows
    };
    const Case cases[] = {
        {0, "H", "HA"}, {19, "H", "HA"}, {20, "H", "H0"}, {21, "H", "H0"},
        {19, "H0", "B1"}, {20, "H0", "B0"}, {19, "H1", "B0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " at dot " + std::to_string(c.dot));
        DigitWaveRecord& d = BusOf(20);
        ASSERT_GT(d.Samples.size(), 21u);
        std::string text = "unset";
        FindDotValue(0, c.row, c.dot, text);
        EXPECT_EQ(text, c.found);
        if (std::string(c.row) == "H") {
            d.CursorDot = c.dot;
            ComputeValuesAtCursor(0);
            EXPECT_EQ(d.Rows[0].ValueText, c.found);
            const int level = std::string(c.found) == "HA" ? 1 : 0;
            EXPECT_EQ(d.Rows[0].MemberValues[0], level);  // bit 3 of 0xA
            EXPECT_EQ(d.Rows[0].MemberValues[2], level);  // bit 1
        }
    }
}

// A point edit on a dot at or past the row's end makes the row reach that
// dot; one inside the row keeps its length.
TEST_F(EdgeDotsTest, PointEditOnTheFirstDotPastTheRowLengthensIt) {
    struct Case {
        std::int32_t dot;
        std::int32_t length;  // the row's length afterwards
    };
    const Case cases[] = {{18, 20}, {19, 20}, {20, 21}, {21, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dot);
        DigitWaveRecord& d = BusOf(20);
        ASSERT_TRUE(EditPointValue(0, "H", c.dot, 5));
        EXPECT_EQ(d.Rows[0].Length, c.length);
        std::string text;
        FindDotValue(0, "H", c.dot, text);
        EXPECT_EQ(text, "H5");
        ExpectSound();
    }
}

// Delete clears the selected channels on every dot first..last, the last
// included, and no dot beyond.
TEST_F(EdgeDotsTest, DeleteClearsEveryDotOfTheRangeUpToTheLast) {
    const std::pair<std::int32_t, std::int32_t> ranges[] = {{10, 10}, {10, 11}, {10, 20}, {0, 99}, {98, 99}};
    for (auto [first, last] : ranges) {
        SCOPED_TRACE(std::to_string(first) + ".." + std::to_string(last));
        DigitWaveRecord& d = DocBuilder().Dots(100).Channel("A", 0).Channel("B", 1)
                                 .Fill([](std::int32_t) { return 3; }).Build();
        SelectData(0, first, last);
        DeleteDigit();
        for (std::int32_t k = 0; k < 100; ++k) {
            EXPECT_EQ(Level(0, k), k >= first && k <= last ? 0 : 1) << "A at dot " << k;
            EXPECT_EQ(Level(1, k), 1) << "B at dot " << k;
        }
        EXPECT_EQ(d.Rows[0].Length, 100);
    }
}

// A paste makes its row reach the last pasted dot: also when the row ends
// just one dot short of it.
TEST_F(EdgeDotsTest, PasteLengthensARowThatEndsOneDotShort) {
    struct Case {
        std::int32_t rowLength;
        std::int32_t dot;        // where the 10-dot clipboard goes
        std::int32_t expected;   // the row's length afterwards
    };
    const Case cases[] = {{50, 41, 51}, {50, 40, 50}, {50, 39, 50}, {50, 50, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rowLength) + " dots, paste at " + std::to_string(c.dot));
        DocBuilder().Dots(100).Channel("S", 0).Length(100).Channel("T", 1).Length(c.rowLength)
            .Fill([](std::int32_t k) { return k >= 80 ? 1 : 0; }).Build();
        SelectData(0, 80, 89);  // ten high dots of S
        CopyDigit();
        PasteAt(2, c.dot);  // T's line
        const DigitWaveRecord& d = Doc();
        EXPECT_EQ(d.Rows[1].Length, c.expected);
        EXPECT_GE(d.SampleLength, c.dot + 10);
        for (std::int32_t k = c.dot; k < c.dot + 10; ++k) EXPECT_EQ(Level(1, k), 1) << k;
        std::string text;
        FindDotValue(0, "T", c.dot + 9, text);
        EXPECT_EQ(text, "B1");
        ExpectSound();
    }
}
