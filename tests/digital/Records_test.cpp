// Digital records: start-up defaults, tags and slots, the rounding rule and
// the document validation.
#include "digital/DigitRecords.h"
#include "tests/digital/DigitFixture.h"

#include <functional>

using namespace quillon;

using namespace digital;

// The flags, the operation and the menu tick are first given other values, so the checks prove
// that InitDigitDefaults resets them and does not merely find them right.
TEST_F(DigitTest, StartUpDefaultsSetColoursModesAndEmptyClipboards) {
    ResetDigitDocuments();
    ChannelClipAvailable = DataClipAvailable = true;
    InsertNodeBusMode = InsertNodePropertyMode = true;
    EvaluateOperation = 3;
    ui->checked["mnuDigitView_ShowTime"] = true;
    InitDigitDefaults();
    EXPECT_FALSE(ChannelClipAvailable);
    EXPECT_FALSE(DataClipAvailable);
    EXPECT_FALSE(InsertNodeBusMode);
    EXPECT_FALSE(InsertNodePropertyMode);
    EXPECT_EQ(EvaluateOperation, 0);
    EXPECT_EQ(MaxDigitRate, 2000000);
    EXPECT_EQ(MinDigitRate, 1.0);
    EXPECT_FALSE(ui->checked["mnuDigitView_ShowTime"]);
    EXPECT_EQ(DigitListBackColour, platform::MakeRgb(202, 208, 232));
    EXPECT_EQ(DigitListBackColour, DigitPanelBackColour);
    EXPECT_EQ(DigitListForeColour, DigitPanelForeColour);
    EXPECT_EQ(DigitTraceColour, platform::MakeRgb(100, 100, 255));
    EXPECT_EQ(DigitListDragColour, platform::MakeRgb(255, 170, 170));
    EXPECT_EQ(DigitCaliperColour, platform::MakeRgb(255, 0, 0));
}

// picSelect is made visible as a control: it must stay when the other two go.
TEST_F(DigitTest, HideDigitPanelsHidesTheTimeBarAndTheFindPanelOnly) {
    for (const char* panel : {"picDigitDispTimeBar", "picDigitFind_Edit", "picSelect"}) ui->visible[panel] = true;
    HideDigitPanels();
    EXPECT_FALSE(ui->visible["picDigitDispTimeBar"]);
    EXPECT_FALSE(ui->visible["picDigitFind_Edit"]);
    EXPECT_TRUE(ui->visible["picSelect"]);
}

// A tag from 10 to 19 gives slot tag - 10, so 14 gives 4. Any other tag tried here gives -1.
TEST_F(DigitTest, TagsMapToSlotsAndFreeSlotsAreFoundInOrder) {
    EXPECT_EQ(DigitSlotOfTag(10), 0);
    EXPECT_EQ(DigitSlotOfTag(19), 9);
    EXPECT_EQ(DigitSlotOfTag(9), -1);
    EXPECT_EQ(DigitSlotOfTag(-1), -1);
    EXPECT_EQ(DigitSlotOfTag(20), -1);
    // Tag 3 has no slot, so the call fails and must leave CurrentDigitWave at 5.
    ui->activeTag = 3;
    CurrentDigitWave = 5;
    EXPECT_EQ(TakeActiveDigitSlot(), -1);
    EXPECT_EQ(CurrentDigitWave, 5);
    ui->activeTag = 14;
    EXPECT_EQ(TakeActiveDigitSlot(), 4);
    EXPECT_EQ(CurrentDigitWave, 4);
    DigitSlotUsed[0] = DigitSlotUsed[1] = true;
    EXPECT_EQ(FindFreeDigitSlot(), 2);
    // When every slot is taken the result is an empty optional, so callers have to test it before
    // using it as an index.
    for (int s = 0; s < MaxDigitWindows; ++s) DigitSlotUsed[s] = true;
    EXPECT_FALSE(FindFreeDigitSlot().has_value());
}

// A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Values outside the 32-bit
// range stop at its nearest end instead of wrapping.
TEST(DigitMakeWhole, HalvesGoToEven) {
    struct Case { double in; std::int32_t out; };
    // The first element has to spell out Case, because the list's type is deduced from it; the
    // bare braces after it then convert.
    for (Case c : {Case{2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                   {16.6667, 17}, {2.4999, 2}, {7.0, 7}, {1e12, 2147483647}, {-1e12, -2147483647 - 1}})
        EXPECT_EQ(MakeWhole(c.in), c.out) << c.in;
}

TEST_F(DigitTest, BuiltDocumentIsSound) {
    DocBuilder().Channel("CLK", 0).Expanded("D", {1, 2, 3}, 4).Channel("EN", 5).Build();
    ExpectSound();
    EXPECT_EQ(Doc().Rows[2].FirstLine, 5);
    EXPECT_EQ(DocumentLineCount(Doc()), 6);
}

// Each case damages one part of a sound document, and the fault text must contain the words for
// that part.
TEST_F(DigitTest, ValidationNamesTheFirstBrokenInvariant) {
    struct Case {
        const char* what;
        std::function<void(DigitWaveRecord&)> breakIt;
        const char* expected;
    };
    const Case cases[] = {
        {"too many rows", [](DigitWaveRecord& d) { d.RowCount = 17; }, "row count 17"},
        {"rows not held", [](DigitWaveRecord& d) { d.Rows.resize(2); d.RowCount = 3; }, "exceeds"},
        {"width 0", [](DigitWaveRecord& d) { d.Rows[0].Width = 0; }, "width 0"},
        {"width 17", [](DigitWaveRecord& d) { d.Rows[1].Width = 17; }, "width 17"},
        {"radix", [](DigitWaveRecord& d) { d.Rows[0].Radix = 4; }, "radix 4"},
        {"bit 16", [](DigitWaveRecord& d) { d.Rows[0].MemberBits[0] = 16; }, "bit 16"},
        {"bit twice", [](DigitWaveRecord& d) { d.Rows[2].MemberBits[0] = 1; }, "used twice"},
        {"chain", [](DigitWaveRecord& d) { d.Rows[2].FirstLine = 2; }, "chain gives 5"},
        {"mask", [](DigitWaveRecord& d) { d.ChannelMask |= 1u << 9; }, "channel mask"},
        {"count", [](DigitWaveRecord& d) { d.ChannelCount = 4; }, "channel count 4"},
        {"length", [](DigitWaveRecord& d) { d.Rows[1].Length = d.SampleLength + 1; }, "beyond"},
        {"negative length", [](DigitWaveRecord& d) { d.Rows[1].Length = -1; }, "negative"},
        {"short samples", [](DigitWaveRecord& d) { d.Samples.resize(d.SampleLength); }, "sample array"},
    };
    for (const Case& c : cases) {
        // The document is built anew for each case, so damage from one case cannot cause the fault
        // seen in the next.
        DocBuilder().Channel("CLK", 0).Expanded("D", {1, 2, 3}, 4).Channel("EN", 5).Build();
        c.breakIt(Doc());
        auto fault = ValidateDigitDocument(Doc());
        // This has to be an ASSERT: the next check dereferences fault.
        ASSERT_TRUE(fault.has_value()) << c.what;
        EXPECT_NE(fault->find(c.expected), std::string::npos) << c.what << ": " << *fault;
    }
}

// Eight expanded buses of two members use all 16 bits and take 8 * 3 = 24 lines, the most a
// document may have.
TEST_F(DigitTest, ValidationRefusesMoreThanTwentyFourLines) {
    DocBuilder full;
    for (int k = 0; k < 8; ++k) full.Expanded("B" + std::to_string(k), {2 * k, 2 * k + 1});
    full.Build();
    ExpectSound();
    EXPECT_EQ(DocumentLineCount(Doc()), 24);
    // Nine expanded buses need a one-member bus, which no edit makes.
    DocBuilder over;
    // Seven buses give 21 lines and the two one-member buses 2 each, 25 in all. Each bit is still
    // used once and nine rows are within the row limit, so only the line count is at fault.
    for (int k = 0; k < 7; ++k) over.Expanded("B" + std::to_string(k), {2 * k, 2 * k + 1});
    over.Expanded("X", {14}).Expanded("Y", {15});
    over.Build();
    auto fault = ValidateDigitDocument(Doc());
    ASSERT_TRUE(fault.has_value());
    EXPECT_NE(fault->find("25 lines"), std::string::npos) << *fault;
}
