// The digital dialogs as models: insert node or bus, evaluating, counting,
// properties, arbitrary value, and the find and point-edit panel.
#include "digital/ArbitraryValueDialog.h"
#include "digital/CountDialog.h"
#include "digital/DigitPropertyDialog.h"
#include "digital/DigitValues.h"
#include "digital/EvaluateDialog.h"
#include "digital/FindEditPanel.h"
#include "core/Messages.h"
#include "digital/InsertNodeDialog.h"
#include "platform/Settings.h"
#include "tests/digital/DigitFixture.h"
#include "tests/support/FileWrites.h"
#include "tests/support/IniFile.h"

#include <filesystem>
#include <functional>

#include <vector>

using namespace quillon;
using namespace quillon::core;

namespace {

using namespace digital;
using platform::MsgAnswer;

// Each test builds a document with DocBuilder, sets the globals a dialog reads, calls the model's
// Load, types through SetText and confirms with Ok. It then checks the shared document Doc(), the
// stored settings and the text of the last message box. The order matters: targets, modes and
// stored settings have to be in place before Load, and the answer to a message box has to be
// queued with messages->Expect before the call that shows it.
class DigitDialogsTest : public DigitTest {
protected:
    void SetUp() override {
        // The base fixture sets up first. The language comes after it because the expected message
        // texts in most tests are the English ones.
        DigitTest::SetUp();
        LanguageIndex = LanguageEnglish;
    }
    // Everything a refused OK must leave alone.
    struct Snapshot {
        std::vector<std::string> names;
        // Widths and bits hold one entry per row in row order, so a changed row order shows up as
        // a difference too.
        std::vector<int> widths;
        std::vector<std::array<std::uint8_t, MemberSlots>> bits;
        std::uint32_t mask;
        int channels;
        DigitWords samples;
        bool modified, canUndo;
        // The defaulted comparison covers every member, so a field added here is compared without
        // further code, but Take has to fill it.
        bool operator==(const Snapshot&) const = default;
    };
    // Copies the document state by value, so a later Take() == before compares against the state
    // at the moment of the first call.
    Snapshot Take() {
        const DigitWaveRecord& d = Doc();
        // This initialiser is positional and has to follow the member order of Snapshot. Widths
        // and bits start empty and are filled by the loop below.
        Snapshot s{Names(), {}, {}, d.ChannelMask, d.ChannelCount, d.Samples, d.Modified, d.CanUndo};
        // The loop stops at RowCount rather than at the size of Rows, which may hold more entries
        // than the document uses.
        for (int i = 0; i < d.RowCount; ++i) {
            s.widths.push_back(d.Rows[i].Width);
            s.bits.push_back(d.Rows[i].MemberBits);
        }
        return s;
    }
    // Only the first Width slots of MemberBits belong to the row. The order is kept, most
    // significant member first, and the bytes become ints so that they compare with plain lists.
    static std::vector<int> Bits(const DigitEntryRecord& r) {
        return std::vector<int>(r.MemberBits.begin(), r.MemberBits.begin() + r.Width);
    }
    InsertNodeModel node;
};

// ---- Insert node or bus ----

TEST_F(DigitDialogsTest, InsertTakesTheLowestFreeBitsAroundHoles) {
    // Bits 0 and 2 are taken, which leaves a hole at bit 1.
    DocBuilder().Channel("A", 0).Channel("C", 2).Build();
    ASSERT_TRUE(node.Load());
    node.SetText(NodeName, "D");
    node.SetText(NodeWidth, "3");
    node.SelectRadix(RadixHex);
    EXPECT_EQ(node.Ok(), DialogOutcome::Close);
    const DigitEntryRecord& r = Doc().Rows[2];
    // Three members need three bits: the hole at 1 is filled first, then 3 and 4 follow above the
    // taken bit 2.
    EXPECT_EQ(Bits(r), (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(r.IsBus);
    EXPECT_EQ(r.ValueText, "H0");
    EXPECT_EQ(r.FirstLine, 2);
    // Two channels plus three new members make 5, and together they fill bits 0 to 4 without a
    // gap.
    EXPECT_EQ(Doc().ChannelCount, 5);
    EXPECT_EQ(Doc().ChannelMask, 0b11111u);
    EXPECT_TRUE(Doc().CanUndo);
    EXPECT_TRUE(Doc().Modified);
    ExpectSound();
}

TEST_F(DigitDialogsTest, ShrinkingABusFreesItsLastMembersBitsInTheMaskAndEveryWord) {
    // Every bit of every word starts as 1, so a freed bit that was not cleared would be seen at
    // any dot.
    DocBuilder().Bus("B", {3, 5, 6, 7}).Channel("X", 0).Fill([](int) { return 0xFFFF; }).Build();
    // In property mode the dialog works on the row selected in the list, so the selection and the
    // mode flag are set before Load.
    Doc().Rows[0].ListSelected = true;
    InsertNodePropertyMode = true;
    ASSERT_TRUE(node.Load());
    EXPECT_EQ(node.Text(NodeWidth), "4");
    node.SetText(NodeWidth, "2");
    EXPECT_EQ(node.Ok(), DialogOutcome::Close);
    // Unload ends property mode by clearing the global flag, which is why the flag is set again
    // before the next Load below.
    node.Unload();
    EXPECT_FALSE(InsertNodePropertyMode);
    EXPECT_EQ(Bits(Doc().Rows[0]), (std::vector<int>{3, 5}));
    EXPECT_EQ(Doc().ChannelCount, 3);
    // Bit 0 is channel X, and bits 3 and 5 are the two members that stay.
    EXPECT_EQ(Doc().ChannelMask, (1u << 0) | (1u << 3) | (1u << 5));
    // 0xC0 covers bits 6 and 7, the two members dropped when the width went from 4 to 2.
    for (std::int32_t k = 0; k < Doc().SampleLength; ++k) ASSERT_EQ(Doc().Samples[k] & 0xC0, 0) << k;
    EXPECT_EQ(Level(3, 10), 1) << "the members that stay keep their data";
    ExpectSound();

    // Growing it again takes the lowest free bit, as its least significant member.
    Doc().Rows[0].ListSelected = true;
    InsertNodePropertyMode = true;
    ASSERT_TRUE(node.Load());
    node.SetText(NodeWidth, "3");
    node.Ok();
    // Bits 0, 3 and 5 are in use, so the lowest free one is 1. It goes to the end of the list, not
    // into numeric order, because the list runs from the most significant member down.
    EXPECT_EQ(Bits(Doc().Rows[0]), (std::vector<int>{3, 5, 1}));
    ExpectSound();
}

TEST_F(DigitDialogsTest, PropertiesRenumberTheLinesBelowACollapsedBus) {
    DocBuilder().Expanded("B", {0, 1, 2}).Channel("X", 3).Build();
    EXPECT_EQ(Doc().Rows[1].FirstLine, 4);
    Doc().Rows[0].MemberListSelected[1] = true;  // a member line picks its whole bus
    InsertNodePropertyMode = true;
    ASSERT_TRUE(node.Load());
    EXPECT_EQ(node.Ok(), DialogOutcome::Close);
    EXPECT_FALSE(Doc().Rows[0].Expanded);
    EXPECT_EQ(Doc().Rows[1].FirstLine, 1);
    ExpectSound();
}

TEST_F(DigitDialogsTest, RefusalsNameTheirNumbersAndLeaveTheDocumentAsItWas) {
    // The free counts follow from 16 bits with 11 in use. An insert can have 16 - 11 = 5, while
    // properties of B can also reuse its own 3 bits, which gives 8.
    const struct {
        const char* what;
        bool properties;
        const char* name;
        const char* width;
        const char* text;
    } cases[] = {
        {"empty name", false, "", "1", "You have input the empty value , Please input again!"},
        {"taken name", false, "A", "1", "You have input the same name , Please input again!"},
        {"insert overflow", false, "N", "6",
         "The number of channel overflow,can input number is 5, Please input again!"},
        {"properties overflow", true, "B", "16",
         "The number of channel overflow,can input number is 8, Please input again!"},
        {"properties: taken name of another row", true, "A", "4",
         "You have input the same name , Please input again!"},
    };
    for (const auto& c : cases) {
        // 11 channels in use: A (8 bits) and B (3 bits, picked).
        DocBuilder().Bus("A", {0, 1, 2, 3, 4, 5, 6, 7}).Bus("B", {8, 9, 10}).Fill([](int d) { return d; }).Build();
        // B is selected in every case, but it only matters in the property cases, where it is the
        // row being edited.
        Doc().Rows[1].ListSelected = true;
        InsertNodePropertyMode = c.properties;
        // Taken after the selection is set, so the comparison sees only what the dialog itself
        // changes.
        const Snapshot before = Take();
        ASSERT_TRUE(node.Load()) << c.what;
        node.SetText(NodeName, c.name);
        node.SetText(NodeWidth, c.width);
        // The same refusal is answered both ways: Ok returns to the dialog and Cancel closes it.
        // Neither may touch the document, and the second round also shows that the first left the
        // model usable.
        for (MsgAnswer answer : {MsgAnswer::Ok, MsgAnswer::Cancel}) {
            messages->Expect(answer);
            EXPECT_EQ(node.Ok(), answer == MsgAnswer::Ok ? DialogOutcome::Stay : DialogOutcome::Close) << c.what;
            EXPECT_EQ(messages->LastText(), c.text) << c.what;
            EXPECT_TRUE(Take() == before) << c.what;
        }
        node.Unload();
    }
}

TEST_F(DigitDialogsTest, AnInsertThatFindsNoFreeBitIsRefusedAndSharesNone) {
    // The count says two channels, but every bit is taken in the mask.
    DocBuilder().Bus("A", {0, 1}).Build();
    // The count of 2 alone would leave room for 14 more, so only a search of the mask can find
    // that no bit is free. The snapshot is taken after this change and therefore includes the full
    // mask.
    Doc().ChannelMask = 0xFFFF;
    const Snapshot before = Take();
    ASSERT_TRUE(node.Load());
    node.SetText(NodeName, "N");
    messages->Expect(MsgAnswer::Cancel);
    EXPECT_EQ(node.Ok(), DialogOutcome::Close);
    // The number in the message comes from the mask as well: 0, not the 14 that the count would
    // suggest.
    EXPECT_EQ(messages->LastText(), "The number of channel overflow,can input number is 0, Please input again!");
    EXPECT_TRUE(Take() == before);
}

TEST_F(DigitDialogsTest, FieldsFilterPastedNamesAndClampWidthAndStart) {
    DocBuilder().Channel("A", 0).Build();
    ASSERT_TRUE(node.Load());
    node.SetText(NodeName, "ab c\nd-_9");
    // The space, the line break and the hyphen are dropped, while letters, digits and the
    // underscore stay in their order.
    EXPECT_EQ(node.Text(NodeName), "abcd_9");
    const struct {
        // Width is held to 1..16 and the start number to at most 100 as they are typed. The
        // twenty-digit text is larger than a 64-bit integer can hold and still has to end at 16.
        // An empty text is left alone so that the user can clear the field and type anew.
        int field;
        const char* typed;
        const char* shown;
    } cases[] = {{NodeWidth, "0", "1"},   {NodeWidth, "20", "16"}, {NodeWidth, "99999999999999999999", "16"},
                 {NodeWidth, "", ""},     {NodeStart, "101", "100"}, {NodeStart, "7", "7"}};
    for (const auto& c : cases) {
        node.SetText(c.field, c.typed);
        EXPECT_EQ(node.Text(c.field), c.shown) << c.typed;
    }
    // Leaving the field is the point where an empty width is replaced, since SetText accepts it.
    node.LeaveWidth();
    EXPECT_EQ(node.Text(NodeWidth), "1") << "an empty width left becomes 1";
    EXPECT_FALSE(node.CharAllowed(NodeName, U'\n'));
    EXPECT_FALSE(node.KeyAllowed(NodeWidth, 'a'));
}

TEST_F(DigitDialogsTest, RadixOfSeveralRowsMarksTheDocumentWithoutUndo) {
    DocBuilder().Channel("A", 0).Bus("B", {1, 2}).Build();
    // Two selected rows switch the dialog to its multi-row form, where the name is disabled and
    // shown empty.
    Doc().Rows[0].ListSelected = Doc().Rows[1].ListSelected = true;
    InsertNodePropertyMode = true;
    ASSERT_TRUE(node.Load());
    EXPECT_TRUE(node.MultiRowProperty());
    EXPECT_FALSE(node.FieldEnabled(NodeName));
    EXPECT_EQ(node.Text(NodeName), "");
    node.SelectRadix(RadixOctal);
    EXPECT_EQ(node.Ok(), DialogOutcome::Close);
    EXPECT_EQ(Doc().Rows[0].Radix, RadixOctal);
    EXPECT_EQ(Doc().Rows[1].Radix, RadixOctal);
    // A radix change over several rows counts as a modification but takes no undo copy, so the two
    // flags differ here.
    EXPECT_TRUE(Doc().Modified);
    EXPECT_FALSE(Doc().CanUndo);
}

TEST_F(DigitDialogsTest, PropertiesOfADocumentWithoutRowsChangeNothing) {
    DocBuilder().Build();
    InsertNodePropertyMode = true;
    // Load succeeds even though there is no row to show, and the name stays empty.
    ASSERT_TRUE(node.Load());
    EXPECT_EQ(node.Text(NodeName), "");
    EXPECT_EQ(node.Ok(), DialogOutcome::Close);
    EXPECT_EQ(Doc().RowCount, 0);
    EXPECT_FALSE(Doc().Modified);
}

// ---- Evaluating ----

class EvaluateTest : public DigitDialogsTest {
protected:
    // One model serves all loads of a test, so each Load has to replace what the previous one left
    // behind.
    EvaluateModel eval;
    // Row 0: a 3-bit bus on bits 4, 1, 2; row 1: a channel on bit 0.
    void Build(bool expanded = false) {
        DocBuilder b;
        if (expanded)
            b.Expanded("D", {4, 1, 2});
        else
            b.Bus("D", {4, 1, 2});
        // Bit 4 is the most significant member of D although bits 1 and 2 come after it, so a
        // mix-up of list order and bit order changes the values read back.
        b.Channel("C", 0).Dots(20).Length(10).Build();
    }
    // Reads the row's value at each dot of from..to, both ends included, by shifting in one member
    // at a time. For D, levels 1, 0, 1 on bits 4, 1, 2 run through 1 and 2 to 5.
    std::vector<int> Values(int row, std::int32_t from, std::int32_t to) {
        std::vector<int> out;
        const DigitEntryRecord& r = Doc().Rows[row];
        for (std::int32_t k = from; k <= to; ++k) {
            int v = 0;
            for (int j = 0; j < r.Width; ++j) v = v * 2 + Level(r.MemberBits[j], k);
            out.push_back(v);
        }
        return out;
    }
    // Sets the three globals that name the dialog's target. Load reads them, so this has to come
    // first; index counts only when member is true.
    void Target(int row, bool member = false, int index = 0) {
        EvaluateRow = row;
        EvaluateIsMember = member;
        EvaluateMember = index;
    }
};

TEST_F(EvaluateTest, EveryOperationWritesItsWordsOnABusAndOnAMember) {
    // Operation 5 counts from the start value and holds each value for the interval. On the bus, 2
    // with increment 1 and interval 2 gives 2, 2, 3, 3 up to 5, 5. On a member only one bit is
    // left, so 0, 0, 1, 1 wraps to 0, 0 again.
    const struct {
        int operation;
        bool member;
        const char* arb;
        std::vector<int> expected;  // values of the target over dots 2..9
    } cases[] = {
        {1, false, "1", {7, 7, 7, 7, 7, 7, 7, 7}},
        {0, false, "1", {0, 0, 0, 0, 0, 0, 0, 0}},
        {2, false, "1", {7, 7, 7, 7, 7, 7, 7, 7}},
        {3, false, "1", {0, 7, 0, 7, 0, 7, 0, 7}},
        {4, false, "6", {6, 6, 6, 6, 6, 6, 6, 6}},
        {5, false, "1", {2, 2, 3, 3, 4, 4, 5, 5}},
        {5, true, "1", {0, 0, 1, 1, 0, 0, 1, 1}},
        {1, true, "1", {1, 1, 1, 1, 1, 1, 1, 1}},
        {3, true, "1", {0, 1, 0, 1, 0, 1, 0, 1}},
        {4, true, "1", {1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        Build(c.member);
        // Member 2 of D is bit 2, which is why the member cases read Level(2, k) below.
        Target(0, c.member, 2);
        EvaluateOperation = 0;
        ASSERT_TRUE(eval.Load());
        // The dialog is loaded under operation 0 and switched afterwards, so the switch inside an
        // open dialog is covered as well.
        eval.ChooseOperation(c.operation);
        // The bus opens in binary, where digits such as 6 are no valid value, so decimal is chosen
        // before the values are typed.
        eval.SelectRadix(RadixDecimal);
        eval.SetText(EvalStartPos, "2");
        eval.SetText(EvalEndPos, "9");
        // The same field holds the arbitrary value under operation 4 and the count interval under
        // 5, so it is filled only after the operation has been chosen.
        if (c.operation == 4) eval.SetText(EvalFourth, c.arb);
        if (c.operation == 5) {
            eval.SetText(EvalStartValue, c.member ? "0" : "2");
            eval.SetText(EvalIncrement, "1");
            eval.SetText(EvalFourth, "2");
        }
        EXPECT_EQ(eval.Ok(), DialogOutcome::Close);
        const std::string what = "operation " + std::to_string(c.operation) + (c.member ? " member" : "");
        if (c.member) {
            std::vector<int> levels;
            for (int k = 2; k <= 9; ++k) levels.push_back(Level(2, k));
            EXPECT_EQ(levels, c.expected) << what;
            // Bit 4 is the bus's first member, and writing to member 2 may not disturb it.
            EXPECT_EQ(Level(4, 5), 0) << what << ": the other members keep their words";
        } else {
            EXPECT_EQ(Values(0, 2, 9), c.expected) << what;
        }
        EXPECT_EQ(Values(0, 0, 1), (std::vector<int>{0, 0})) << what << ": dots outside the range";
        EXPECT_TRUE(Doc().CanUndo) << what;
        // The row is 20 dots long afterwards: a range that ends at dot 9 does not cut it there.
        EXPECT_EQ(Doc().Rows[0].Length, std::max(10, 20)) << what;
        ExpectSound();
    }
}

TEST_F(EvaluateTest, ARangeBeyondTheRowLengthensItAndAnEmptyRangeWritesNothing) {
    DocBuilder().Channel("C", 0).Dots(40).Length(5).Build();
    // The samples are cut down to the row's 5 dots with one word more, so writing up to dot 12 has
    // to enlarge the sample store too, not just the row length.
    Doc().SampleLength = 5;
    Doc().Samples.assign(6, 0);
    Target(0);
    EvaluateOperation = 1;
    ASSERT_TRUE(eval.Load());
    eval.SetText(EvalStartPos, "3");
    eval.SetText(EvalEndPos, "12");
    eval.Ok();
    // Positions are counted from 0, so a range that ends at dot 12 needs 13 dots.
    EXPECT_EQ(Doc().Rows[0].Length, 13);
    EXPECT_EQ(Level(0, 12), 1);
    EXPECT_EQ(Level(0, 2), 0);
    ExpectSound();
    // A start typed beyond the end covers no dot.
    ASSERT_TRUE(eval.Load());
    eval.ChooseOperation(0);
    eval.SetText(EvalEndPos, "12");
    eval.SetText(EvalStartPos, "30");
    eval.Ok();
    // Dot 12 was set to 1 by the first run. Operation 0 writes zeros, so the 1 shows that the
    // reversed range 30 to 12 wrote nothing there.
    EXPECT_EQ(Level(0, 12), 1);
    ExpectSound();
}

TEST_F(EvaluateTest, RetargetingClampsTheStoredValues) {
    DocBuilder().Bus("W", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}).Build();
    // RowCount is not changed, so the added entries are no rows of the document and may not appear
    // in the name list.
    Doc().Rows.resize(3);
    Target(0);
    EvaluateOperation = 5;
    // 200 fits a 16-bit bus and is loaded unchanged. It becomes too large only when the target
    // changes to a single bit.
    platform::SaveSetting("Quillon", "Quillon_EvaluateValue", "StartValue", "200");
    platform::SaveSetting("Quillon", "Quillon_EvaluateValue", "DataType", "9");
    ASSERT_TRUE(eval.Load());
    EXPECT_EQ(eval.Radix(), RadixBinary) << "a stored radix outside the list";
    EXPECT_EQ(eval.StartValue, 200u);
    // Member 0 of the bus: one bit.
    const auto& names = eval.NameItems();
    // The list holds the bus and its 16 members. Members follow their bus, indented by two blanks,
    // so entry 1 is member 0.
    ASSERT_EQ(names.size(), 17u);
    EXPECT_EQ(names[1], "  W0");
    eval.ChooseName(1);
    EXPECT_TRUE(EvaluateIsMember);
    // The value is held to the maximum, not masked: the lowest bit of 200 is 0, but the result has
    // to be 1.
    EXPECT_EQ(eval.StartValue, 1u);
    EXPECT_EQ(eval.Text(EvalStartValue), "1");
}

TEST_F(EvaluateTest, ATargetOutsideTheDocumentOpensNothing) {
    Build();
    // The document has rows 0 and 1. The cases are a row past the end, a negative row, and member
    // 3 of a row that is a single channel.
    for (auto [row, member, index] : {std::tuple{5, false, 0}, std::tuple{-1, false, 0}, std::tuple{1, true, 3}}) {
        Target(row, member, index);
        EXPECT_FALSE(eval.Load()) << row << " " << index;
    }
}

TEST_F(EvaluateTest, TheThumbSnapsToTheNearestStop) {
    Build();
    Target(0);
    ASSERT_TRUE(eval.Load());
    // The stops are 1530, 2700 and 3870, 1170 apart, so the midpoints are 2115 and 3285. A release
    // exactly on a midpoint goes to the upper stop, and one unit further goes to the lower.
    for (auto [release, stop, scroll] : {std::tuple{2115, 1530, 0}, std::tuple{2116, 2700, 1},
                                         std::tuple{3285, 2700, 1}, std::tuple{3286, 3870, 2}}) {
        eval.ThumbTop = 1530;
        // ThumbRelease takes an offset from the thumb's top. With the top at 1530, a release at
        // 2115 is passed as 585.
        eval.ThumbRelease(release - 1530);
        EXPECT_EQ(eval.ThumbTop, stop) << release;
        EXPECT_EQ(eval.ButtonScroll, scroll) << release;
    }
    // Track clicks: at or above the thumb's top one step up, below it one
    // step down, within 0..2; outside the track nothing.
    eval.ThumbTop = 2700;
    eval.ButtonScroll = 1;
    eval.TrackClick(1, 1450, 2000);
    EXPECT_EQ(eval.ButtonScroll, 0);
    EXPECT_EQ(eval.ThumbTop, 1530);
    // Scroll goes from 0 to 1 to 2, and the third click is held at 2.
    for (int i = 0; i < 3; ++i) eval.TrackClick(1, 1450, 4470);
    EXPECT_EQ(eval.ButtonScroll, 2);
    // Both clicks lie above the thumb and would scroll up if they counted: the first is beside the
    // track and the second uses another mouse button.
    eval.TrackClick(1, 1600, 1600);
    eval.TrackClick(2, 1450, 1600);
    EXPECT_EQ(eval.ButtonScroll, 2);
    // With the scroll at 2, button 1 is hidden, while buttons 2 and 5 have their tops at 1640 and
    // 3770.
    EXPECT_FALSE(eval.ButtonShown(1));
    EXPECT_EQ(eval.ButtonTop(2), 1640);
    EXPECT_EQ(eval.ButtonTop(5), 3770);
}

// ---- Counting and arbitrary value ----

TEST_F(DigitDialogsTest, CountingWidthAndRangeFollowRowOrder) {
    // The width takes the last selection met in row order: 1 when the member comes after the bus,
    // 8 when the bus comes after the member. The range is 2..3 in both orders, because the search
    // for it ends at the selected bus.
    const struct {
        bool busFirst;
        int width;
        std::int32_t start, end;
    } cases[] = {{true, 1, 2, 3}, {false, 8, 2, 3}};
    for (const auto& c : cases) {
        DocBuilder b;
        if (c.busFirst)
            b.Bus("B", {0, 1, 2, 3, 4, 5, 6, 7}).Expanded("E", {8, 9});
        else
            b.Expanded("E", {8, 9}).Bus("B", {0, 1, 2, 3, 4, 5, 6, 7});
        b.Build();
        // The two rows change places with busFirst, so they are looked up by role rather than by a
        // fixed index.
        DigitEntryRecord& bus = Doc().Rows[c.busFirst ? 0 : 1];
        DigitEntryRecord& expanded = Doc().Rows[c.busFirst ? 1 : 0];
        bus.DataSelected = true;
        bus.SelStart = 2;
        bus.SelEnd = 3;
        expanded.MemberDataSelected[1] = true;
        // The member's range 5..9 differs from the bus's 2..3, so the text of the position fields
        // tells which selection was used.
        expanded.MemberSelStart[1] = 5;
        expanded.MemberSelEnd[1] = 9;
        EXPECT_EQ(CountingWidth(0), c.width) << c.busFirst;
        CountModel count;
        ASSERT_TRUE(count.Load());
        // The first data-selected row ends the search; a member above it is replaced.
        EXPECT_EQ(count.Text(CountStartPos), std::to_string(c.start));
        EXPECT_EQ(count.Text(CountEndPos), std::to_string(c.end));
        // The arbitrary value's width: any selected member makes it 1.
        EXPECT_EQ(ArbitraryValueWidth(0), 1) << c.busFirst;
    }
}

TEST_F(DigitDialogsTest, CountingWithNothingSelectedTakesNoUndoStep) {
    DocBuilder().Channel("A", 0).Build();
    CountModel count;
    ASSERT_TRUE(count.Load());
    // OK still closes the dialog when there is nothing to write to.
    EXPECT_EQ(count.Ok(), DialogOutcome::Close);
    EXPECT_FALSE(Doc().CanUndo);
    EXPECT_FALSE(Doc().Modified);
}

TEST_F(DigitDialogsTest, ArbitraryValueHeldToTheWidestSelectedBus) {
    DocBuilder().Bus("A", {0, 1, 2, 3}).Bus("B", {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}).Build();
    Doc().Rows[0].DataSelected = Doc().Rows[1].DataSelected = true;
    Doc().Rows[0].SelEnd = Doc().Rows[1].SelEnd = 3;
    ArbitraryValueModel arb;
    ASSERT_TRUE(arb.Load());
    // A has 4 bits and B has 12, and the wider one decides: 2^12 - 1 = 4095.
    EXPECT_EQ(arb.Limits.maximum, 4095u);
    EXPECT_EQ(arb.Text(), "");
    arb.SelectRadix(RadixDecimal);
    // The field is empty after Load, and choosing a radix turns the empty text into 0.
    EXPECT_EQ(arb.Text(), "0");
    arb.SetText("99999");
    EXPECT_EQ(arb.Text(), "4095");
    arb.SelectRadix(RadixHex);
    EXPECT_EQ(arb.Text(), "FFF");
    arb.SetText("");
    messages->Expect(MsgAnswer::Cancel);
    // Cancel at the message closes the dialog before anything is written, so neither an undo copy
    // nor a stored radix exists.
    EXPECT_EQ(arb.Ok(), DialogOutcome::Close);
    EXPECT_FALSE(Doc().CanUndo) << "cancelled at the empty-value message";
    EXPECT_EQ(platform::GetSetting("Quillon", "Quillon_ArbitraryValue", "DataType", "none"), "none");
    arb.SetText("5");
    EXPECT_EQ(arb.Ok(), DialogOutcome::Close);
    EXPECT_EQ(platform::GetSetting("Quillon", "Quillon_ArbitraryValue", "DataType", "none"), "1");
    // Bit 15 is B's last and so least significant member. 5 is 101 in binary, which puts a 1
    // there, and dot 2 lies within the selection that ends at 3.
    EXPECT_EQ(Level(15, 2), 1);  // bit 0 of 5 on B's last member
}

// ---- Properties ----

TEST_F(DigitDialogsTest, RateTextsFollowTheLocaleSeparator) {
    const struct {
        double rate;
        const char* dot;
        const char* comma;
        int unit;
    } cases[] = {{999.5, "999.5", "999,5", UnitBps},
                 {1000, "1.0000", "1,0000", UnitKbps},
                 {12345, "12.345", "12,345", UnitKbps},
                 {250000, "250.00", "250,00", UnitKbps},
                 {1000000, "1.0000", "1,0000", UnitMbps}};
    for (const auto& c : cases) {
        // ShowRate has to read the separator at each call, because it is switched between two
        // calls for the same rate.
        DecimalSeparator = '.';
        EXPECT_EQ(ShowRate(c.rate).text, c.dot);
        EXPECT_EQ(ShowRate(c.rate).unit, c.unit);
        DecimalSeparator = ',';
        EXPECT_EQ(ShowRate(c.rate).text, c.comma);
    }
    // The separator is a global, so it is put back for the tests that run afterwards and compare
    // rate texts with a point.
    DecimalSeparator = '.';
}

TEST_F(DigitDialogsTest, PropertyFieldsClampAndSwitchUnits) {
    // The stored 1048576 is above this limit, so the dialog has to open with 4096.
    MaxPoints = 4096;
    platform::SaveSetting("Quillon", "Quillon_DigitProperty", "MaxDots", "1048576");
    DigitPropertyModel p;
    ASSERT_TRUE(p.Load(false));
    EXPECT_EQ(p.Text(PropDots), "4096");
    EXPECT_EQ(p.Text(PropRate), "100.00");
    EXPECT_EQ(p.Unit(), UnitKbps);
    p.SetText(PropDots, "5");
    EXPECT_EQ(p.Text(PropDots), "5") << "below 8 while typing";
    // The upper limit holds during typing, but the lower one waits until the field is left.
    // Otherwise the first digit of a number such as 50 would be replaced at once.
    p.Leave(PropDots);
    EXPECT_EQ(p.Text(PropDots), "8");
    p.SetText(PropRate, "0");
    // A rate of 0 is raised to 1 bit per second at once, and the unit follows from Kbps to bps.
    EXPECT_EQ(p.Text(PropRate), "1.0");
    EXPECT_EQ(p.Unit(), UnitBps);
    p.SetText(PropRate, "1500");
    // 1500 bps is converted to 1.5000 Kbps only on leaving the field, so the unit does not change
    // under the user's typing.
    p.Leave(PropRate);
    EXPECT_EQ(p.Text(PropRate), "1.5000");
    EXPECT_EQ(p.Unit(), UnitKbps);
    p.SetText(PropRate, "10.000");
    // Changing the unit keeps the number and not the rate: 10.000 Kbps turns into 10 Mbps, which
    // is then held to the limit of 2 Mbps.
    p.SelectUnit(UnitMbps);
    EXPECT_EQ(p.Text(PropRate), "2.0000");
    EXPECT_EQ(p.RateValue, 2000000.0);
    p.SetText(PropRate, "");
    p.Leave(PropRate);
    EXPECT_EQ(p.Text(PropRate), "1.0");
    // The dot count has been 8 since the field was left above, so a position of 9 stops there.
    p.SetText(PropPosition, "9");
    EXPECT_EQ(p.Text(PropPosition), "8") << "the position stops at the dot count";
}

// The step of tick t of a held spin button: 100 for ticks 1..10, 500 for
// 11..20, 1000 for 21..30, 2000 for 31..40, 5000 for 41..50, then 10000.
std::int64_t StepOfTick(int t) {
    const std::int64_t steps[] = {100, 500, 1000, 2000, 5000};
    // Subtracting 1 keeps tick 10 in the first group: 9 / 10 is 0, and tick 11 gives 1. The test
    // for t > 50 also keeps the index inside the five entries; t starts at 1.
    return t > 50 ? 10000 : steps[(t - 1) / 10];
}

TEST_F(DigitDialogsTest, SpinRepeatAcceleratesUpToTheLimit) {
    MaxPoints = 524288;
    DigitPropertyModel p;
    ASSERT_TRUE(p.Load(false));
    p.SetText(PropDots, "1024");
    // The first argument names the spin button: 0 and 1 raise and lower the dots, 2 and 3 the
    // position. The second is the mouse button, where 1 is the left one.
    p.SpinPress(0, 2);
    EXPECT_FALSE(p.TimerEnabled) << "only the left button spins";
    EXPECT_EQ(p.Text(PropDots), "1024");
    // The press itself makes one step of 100 before the timer ticks for the first time.
    p.SpinPress(0, 1);
    EXPECT_EQ(p.Text(PropDots), "1124");
    std::int64_t expected = 1124;
    // After 50 ticks the value is 1124 + 86000 = 87124. Steps of 10000 then reach 524288 at tick
    // 94, and the remaining ticks show that it stays there.
    for (int tick = 1; tick <= 120; ++tick) {
        p.TimerTick();
        expected = std::min<std::int64_t>(expected + StepOfTick(tick), 524288);
        ASSERT_EQ(p.Text(PropDots), std::to_string(expected)) << tick;
    }
    EXPECT_EQ(p.Text(PropDots), "524288");
    EXPECT_EQ(p.DotsValue, 524288);
    // The sum of the first 50 steps: 10 x (100 + 500 + 1000 + 2000 + 5000).
    std::int64_t fifty = 0;
    for (int t = 1; t <= 50; ++t) fifty += StepOfTick(t);
    EXPECT_EQ(fifty, 86000);
    p.SpinRelease();
    EXPECT_FALSE(p.TimerEnabled);
    // Calls the timer directly although it is off, as a tick that arrives late would.
    p.TimerTick();
    EXPECT_EQ(p.Text(PropDots), "524288") << "no tick after the release";

    // Down from 100000 the same steps, stopping at 8; the first tick after a
    // new press is again tick 1.
    p.SetText(PropDots, "100000");
    p.SpinPress(1, 1);
    expected = 99900;
    EXPECT_EQ(p.Text(PropDots), "99900");
    // 99900 - 86000 leaves 13900 after tick 50, tick 51 gives 3900 and tick 52 stops at 8. Had the
    // step count carried on from the first hold, tick 1 would already differ.
    for (int tick = 1; tick <= 60; ++tick) {
        p.TimerTick();
        expected = std::max<std::int64_t>(expected - StepOfTick(tick), 8);
        ASSERT_EQ(p.Text(PropDots), std::to_string(expected)) << tick;
    }
    EXPECT_EQ(p.Text(PropDots), "8");
    p.SpinRelease();

    // The position rises no higher than the dot count and falls no lower
    // than 0.
    p.SetText(PropDots, "3000");
    p.Leave(PropDots);
    p.SetText(PropPosition, "50");
    p.SpinPress(2, 1);
    EXPECT_EQ(p.Text(PropPosition), "150");
    expected = 150;
    // Ten steps of 100 lead from 150 to 1150, three of 500 to 2650, and tick 14 would pass 3000
    // and is held there.
    for (int tick = 1; tick <= 15; ++tick) {
        p.TimerTick();
        expected = std::min<std::int64_t>(expected + StepOfTick(tick), 3000);
        ASSERT_EQ(p.Text(PropPosition), std::to_string(expected)) << tick;
    }
    p.SpinRelease();
    p.SpinPress(3, 1);
    expected = 2900;
    EXPECT_EQ(p.Text(PropPosition), "2900");
    // From 2900, ten steps of 100 give 1900 and three of 500 give 400. Tick 14 would go below 0
    // and stops at it.
    for (int tick = 1; tick <= 15; ++tick) {
        p.TimerTick();
        expected = std::max<std::int64_t>(expected - StepOfTick(tick), 0);
        ASSERT_EQ(p.Text(PropPosition), std::to_string(expected)) << tick;
    }
    EXPECT_EQ(p.PositionValue, 0);
    p.SpinRelease();
}

TEST_F(DigitDialogsTest, OkHoldsEveryValueToItsBoundsAlsoUntouched) {
    MaxPoints = 4096;
    // Both stored values lie below their minimum, and no field is touched before OK, so the limits
    // have to be applied by OK itself.
    for (const char* key : {"MaxDots", "Rate"}) platform::SaveSetting("Quillon", "Quillon_DigitProperty", key, "0");
    platform::SaveSetting("Quillon", "Quillon_DigitProperty", "Position", "50");
    DigitPropertyModel p;
    ASSERT_TRUE(p.Load(false));
    EXPECT_EQ(p.Text(PropRate), "0.0") << "a stored rate is shown as it is";
    p.Ok();
    EXPECT_TRUE(PropertyDialogOk);
    EXPECT_EQ(Doc().MaxDots, 8);
    EXPECT_EQ(Doc().Rate, 1.0);
    // The position ends at 0, not at the 8 dots to which the count is raised.
    EXPECT_EQ(Doc().Position, 0);
    EXPECT_EQ(platform::GetSetting("Quillon", "Quillon_DigitProperty", "MaxDots"), "8");
}

TEST_F(DigitDialogsTest, ChangeModeEmptiesTheDocumentAndMarksIt) {
    DocBuilder().Bus("B", {0, 1}).Fill([](int) { return 3; }).Build();
    DigitPropertyModel p;
    ASSERT_TRUE(p.Load(true));
    p.SetText(PropDots, "64");
    // The document holds a row, so OK asks before it empties the pattern, and the answer has to be
    // waiting.
    messages->Expect(MsgAnswer::Yes);
    EXPECT_TRUE(p.Ok());
    EXPECT_EQ(Doc().RowCount, 0);
    EXPECT_EQ(Doc().ChannelCount, 0);
    EXPECT_EQ(Doc().MaxDots, 64);
    EXPECT_TRUE(Doc().Modified);
    // Change mode works on the active window, so Load has to fail when there is none.
    ui->activeTag = -1;
    EXPECT_FALSE(p.Load(true)) << "no active digital window";
}

// Emptying a pattern keeps no undo copy: OK in change mode asks first,
// naming the rows and dots it discards; No goes back to the dialog with the
// document, its undo copy, the record and the settings as they were.
TEST_F(DigitDialogsTest, ChangeModeAsksBeforeItDiscardsRowsAndData) {
    MaxPoints = 4096;
    DocBuilder().Bus("B", {0, 1}).Fill([](int d) { return d % 4; }).Build();
    // An edit that Undo can take back: a second row, 100 dots long.
    ASSERT_TRUE(node.Load());
    node.SetText(NodeName, "N");
    ASSERT_EQ(node.Ok(), DialogOutcome::Close);
    node.Unload();
    ASSERT_EQ(Doc().RowCount, 2);
    ASSERT_TRUE(Doc().CanUndo);
    // Cleared before the snapshot, because the insert has set it. A refused OK that marked the
    // document would otherwise go unnoticed.
    Doc().Modified = false;
    // 2000 differs from the document's 100 dots and from the 64 typed below, so the check can tell
    // whether either was stored.
    platform::SaveSetting("Quillon", "Quillon_DigitProperty", "MaxDots", "2000");
    const Snapshot before = Take();
    const auto setting = [](const char* key) {
        // The default marks a key that does not exist, so a key written during a refusal is
        // noticed.
        return platform::GetSetting("Quillon", "Quillon_DigitProperty", key, "<none>");
    };
    const std::string rateSetting = setting("Rate");

    DigitPropertyModel p;
    ASSERT_TRUE(p.Load(true));
    p.SetText(PropDots, "64");
    const struct {
        int language;
        bool byEnter;
        const char* question;
    } refusals[] = {
        {LanguageEnglish, false,
         "The new properties empty the pattern: its 2 rows and 100 dots of data will be discarded, which cannot be "
         "undone. Continue?"},
        {LanguageEnglish, true,
         "The new properties empty the pattern: its 2 rows and 100 dots of data will be discarded, which cannot be "
         "undone. Continue?"},
        {LanguageChinese, false, "新的属性将清空该数字波形：其 2 行及 100 个点的数据将被删除，且不能撤销。是否继续？"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.question);
        // The dialog is already open, so the question has to take its language when it is asked,
        // not when the dialog was loaded.
        LanguageIndex = c.language;
        messages->shown.clear();
        messages->Expect(MsgAnswer::No);
        EXPECT_FALSE(c.byEnter ? p.EnterInField(PropDots) : p.Ok());
        ASSERT_EQ(messages->shown.size(), 1u);
        EXPECT_EQ(messages->shown[0].text, c.question);
        EXPECT_EQ(messages->shown[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_FALSE(p.Applied());
        EXPECT_FALSE(PropertyDialogOk);
        EXPECT_TRUE(Take() == before) << "the document";
        EXPECT_EQ(Doc().MaxDots, 100);
        EXPECT_EQ(Doc().Rate, 1000.0);
        EXPECT_EQ(setting("MaxDots"), "2000");
        EXPECT_EQ(setting("Rate"), rateSetting);
        EXPECT_EQ(p.Text(PropDots), "64") << "the dialog keeps what was typed";
        // The same model goes through all refusals without a new Load, so the typed 64 has to
        // survive each of them.
        EXPECT_EQ(p.DotsValue, 64);
    }
    LanguageIndex = LanguageEnglish;

    // Yes: the document emptied with the new length, the settings written.
    messages->Expect(MsgAnswer::Yes);
    EXPECT_TRUE(p.Ok());
    EXPECT_TRUE(p.Applied());
    EXPECT_EQ(Doc().RowCount, 0);
    EXPECT_EQ(Doc().ChannelCount, 0);
    EXPECT_EQ(Doc().SampleLength, 0);
    EXPECT_EQ(Doc().MaxDots, 64);
    // The undo copy that the insert made above is gone as well, so Undo cannot bring back the
    // discarded rows.
    EXPECT_FALSE(Doc().CanUndo);
    EXPECT_TRUE(Doc().Modified);
    EXPECT_EQ(setting("MaxDots"), "64");

    // An empty pattern loses nothing: no question (a box would fail the test).
    const std::size_t asked = messages->shown.size();
    ASSERT_TRUE(p.Load(true));
    p.SetText(PropDots, "128");
    EXPECT_TRUE(p.Ok());
    EXPECT_EQ(Doc().MaxDots, 128);
    EXPECT_EQ(messages->shown.size(), asked) << "no question";
}

// The question names one row and one dot as such, and rows that hold no
// data only as rows.
TEST_F(DigitDialogsTest, TheDiscardQuestionNamesWhatThePatternHolds) {
    const struct {
        std::function<void()> build;
        const char* english;
        const char* chinese;
    } cases[] = {
        {[] { DocBuilder().Channel("C", 0).Length(1).Build(); }, "its 1 row and 1 dot of data will be discarded",
         "其 1 行及 1 个点的数据将被删除"},
        {[] { DocBuilder().Channel("C", 0).Length(0).Bus("B", {1, 2}).Length(0).Channel("D", 3).Length(0).Build(); },
         "its 3 rows will be discarded", "其 3 行将被删除"},
        {[] { DocBuilder().Channel("C", 0).Length(0).Build(); }, "its 1 row will be discarded", "其 1 行将被删除"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        // One build serves both languages, because the answer No leaves the document as it is.
        c.build();
        for (const int language : {LanguageEnglish, LanguageChinese}) {
            LanguageIndex = language;
            DigitPropertyModel p;
            ASSERT_TRUE(p.Load(true));
            messages->Expect(MsgAnswer::No);
            EXPECT_FALSE(p.Ok());
            const std::string expected = language == LanguageEnglish ? c.english : c.chinese;
            // Only the part with the counts is searched for; the full wording is compared in the
            // test above.
            EXPECT_NE(messages->LastText().find(expected), std::string::npos) << messages->LastText();
        }
    }
    LanguageIndex = LanguageEnglish;
}

// ---- Find and point-edit panel ----

TEST_F(DigitDialogsTest, PanelClampsTheDotAndTheValueToTheTarget) {
    DocBuilder().Dots(4096).Channel("C", 0).Bus("E", {1, 2, 3, 4, 5, 6, 7, 8}).Bus("F", {9, 10, 11, 12, 13}).Build();
    ToggleDigitPointEditMode();
    FindEditDotChanged("5000");
    // With 4096 dots the last position is 4095, and the box is corrected together with the
    // document's edit dot.
    EXPECT_EQ(ui->text["txtDigitX"], "4095");
    EXPECT_EQ(Doc().EditDot, 4095);
    const struct {
        const char* name;
        const char* typed;
        std::int32_t value;
        const char* shown;
    } cases[] = {{"E", "300", 255, "255"}, {"C", "7", 1, "1"}, {"F", "30", 30, nullptr}};
    for (const auto& c : cases) {
        FindEditNamePicked(c.name);
        // With the entry removed, its presence afterwards shows that the panel wrote the box
        // itself.
        ui->text.erase("txtDigitY");
        FindEditValueChanged(c.typed);
        ASSERT_TRUE(Doc().EditValue.has_value()) << c.name;
        EXPECT_EQ(*Doc().EditValue, c.value) << c.name;
        EXPECT_EQ(ui->text.count("txtDigitY") ? ui->text["txtDigitY"] : std::string("<as typed>"),
                  c.shown ? c.shown : "<as typed>")
            << c.name;
    }
    // A member picked after 9 was typed on a bus holds the value to one bit.
    FindEditNamePicked("E");
    FindEditValueChanged("9");
    FindEditNamePicked("  E0");
    // The list entry carries two leading blanks, and the name box shows it without them.
    EXPECT_EQ(ui->text["txtName"], "E0");
    // 9 was valid for the 8-bit bus, but picking the member applies the new limit to the value
    // already typed.
    EXPECT_EQ(*Doc().EditValue, 1);
    EXPECT_EQ(ui->text["txtDigitY"], "1");
    FindEditOk();
    EXPECT_EQ(Level(1, 4095), 1);
}

TEST_F(DigitDialogsTest, PanelOkNeedsItsBoxes) {
    DocBuilder().Channel("C", 0).Build();
    ToggleDigitPointEditMode();
    FindEditNamePicked("C");
    FindEditDotChanged("3");
    // Name and dot are given but the value is not, so point-edit mode has to show its message.
    messages->Expect(MsgAnswer::Ok);
    FindEditOk();
    EXPECT_EQ(messages->LastText(), "Please input value all!");
    EXPECT_FALSE(Doc().CanUndo);
    // Find mode needs no value.
    ToggleDigitPointEditMode();
    ToggleFindMode();
    FindEditNamePicked("C");
    FindEditDotChanged("3");
    FindEditOk();
    // Find mode fills the value box itself: channel C is 0 at dot 3, shown with the binary prefix
    // B.
    EXPECT_EQ(ui->text["txtDigitY"], "B0");
}

}  // namespace

namespace {

// Each dialog's OK writes Quillon.ini once, with every value it keeps.
TEST_F(EvaluateTest, EachDialogOkWritesTheSettingsFileOnce) {
    const std::string folder = platform::SettingsFolder();
    // The folder has to exist before a FileWriteCounter is set on it.
    std::filesystem::create_directories(folder);
    // Reads the file anew at each call, so every check sees what the OK before it stored.
    auto stored = [](const char* section) { return IniSection(platform::SettingsFolder() + "/Quillon.ini", section); };
    Build();
    Target(0);
    EvaluateOperation = 1;
    ASSERT_TRUE(eval.Load());
    eval.SetText(EvalStartPos, "2");
    {
        // The counter is created just before Ok and ends with the block, so it counts the writes
        // of this one call only.
        FileWriteCounter writes(folder, "Quillon.ini");
        eval.Ok();
        EXPECT_EQ(writes.Take(), 1) << "evaluate";
    }
    // Seven keys: the radix, the start value, the increment, both positions, the count interval
    // and the arbitrary value. The counting section below has no arbitrary value and holds six.
    EXPECT_EQ(stored("Quillon_EvaluateValue").size(), 7u);
    EXPECT_EQ(stored("Quillon_EvaluateValue").at("StartPos"), "2");

    CountModel count;
    ASSERT_TRUE(count.Load());
    {
        FileWriteCounter writes(folder, "Quillon.ini");
        // The settings are written although the test has selected no data to count over.
        count.Ok();
        EXPECT_EQ(writes.Take(), 1) << "counting";
    }
    EXPECT_EQ(stored("Quillon_CountingValue").size(), 6u);

    DigitPropertyModel property;
    ASSERT_TRUE(property.Load(false));
    property.SetText(PropDots, "1024");
    {
        FileWriteCounter writes(folder, "Quillon.ini");
        property.Ok();
        EXPECT_EQ(writes.Take(), 1) << "properties";
    }
    // The three keys are MaxDots, Rate and Position; those not edited are written too.
    EXPECT_EQ(stored("Quillon_DigitProperty").size(), 3u);
    EXPECT_EQ(stored("Quillon_DigitProperty").at("MaxDots"), "1024");
}

}  // namespace
