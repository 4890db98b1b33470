// The data and channel clipboards: capture, the column mappings of Paste,
// Repaste around used channel bits, and the deletion of data and channels.
#include "digital/DigitClipboard.h"
#include "digital/DigitRows.h"
#include "digital/DigitSelection.h"
#include "digital/DigitUndo.h"
#include "tests/digital/DigitFixture.h"

using namespace quillon;
using namespace quillon::core;

using namespace digital;

namespace {

// Shared steps for the clipboard tests. Document 0 is the usual source; tests that paste elsewhere
// build document 1 and direct the command there through the active tag.
class ClipboardTest : public DigitTest {
public:
    // Channel A on bit 0 (level = dot bit 0), channel B on bit 1 (level =
    // dot bit 1), so the levels at a dot identify the dot.
    void BuildAB() {
        // Word k holds k & 3, so dot 102 reads A = 0 and B = 1, and a copied word shows which dot
        // it came from, up to a multiple of four.
        DocBuilder().Dots(1000).Channel("A", 0).Channel("B", 1)
            .Fill([](std::int32_t k) { return k & 3; }).Build();
    }
    void CopyRange(std::int32_t from, std::int32_t to) {
        SelectData(0, from, to);
        SelectData(1, from, to);
        CopyDigit();
    }
    // Paste with a right click on list line `line` at dot `dot` (zoom 1).
    void PasteAt(int line, std::int32_t dot, int slot = 0) {
        // The paste reads its target from the popup position stored in the document, so both
        // coordinates must be set before the call. Lines count from 1, and subtracting 15 puts the
        // click inside the line, above its lower edge.
        DigitWaveRecord& d = DigitWaves[slot];
        d.PopupY = static_cast<float>(LineHeight * line - 15);
        // Taking off FirstVisibleDot keeps the target dot the same wherever the view is scrolled.
        d.PopupX = static_cast<float>((dot - d.FirstVisibleDot) * DotPixels + 30);
        ui->activeTag = DigitTagBase + slot;
        PasteDigitData();
    }
};

TEST_F(ClipboardTest, CopyTakesColumnsFromTheLowestRowUpAndWholeWords) {
    BuildAB();
    CopyRange(100, 149);
    EXPECT_TRUE(DataClipAvailable);
    EXPECT_EQ(DataClipboard.DataClipLength, 50);
    EXPECT_EQ(DataClipboard.DataClipBitCount, 2);
    EXPECT_EQ(DataClipboard.DataClipBits[0], 1) << "B, the lower row, is column 0";
    EXPECT_EQ(DataClipboard.DataClipBits[1], 0);
    // The buffer holds one word more than the 50 dots copied; DataClipLength is the count to rely
    // on, not the vector's size.
    ASSERT_EQ(DataClipboard.DataClipSamples.size(), 51u);
    for (int k = 0; k < 50; ++k) EXPECT_EQ(DataClipboard.DataClipSamples[k], (100 + k) & 3);
    EXPECT_FALSE(Doc().Modified) << "Copy is no edit";
    EXPECT_FALSE(ChannelClipAvailable);
    // Copy still lengthens a selected row that is shorter than its selection,
    // without an undo copy.
    Doc().Rows[0].Length = 120;
    SelectData(0, 100, 149);
    CopyDigit();
    // The selection ends at dot 149, so the row of 120 grows to 150, the last selected dot plus
    // one.
    EXPECT_EQ(Doc().Rows[0].Length, 150);
    EXPECT_FALSE(Doc().Modified || Doc().CanUndo);
    ExpectSound();
}

TEST_F(ClipboardTest, PasteAlignsColumnsAtTheLeastSignificantMember) {
    struct Case { const char* target; std::vector<int> expected; };  // per member, source column or -1
    // Targets: two-member bus T2 (bits 4, 5), channel T1 (bit 6), eight-member
    // bus T8 (bits 7..14), and member 3 of the expanded bus E (bits 2, 3, 15, ...).
    BuildAB();
    CopyRange(100, 149);
    DocBuilder(1).Dots(1000).Bus("T2", {4, 5}).Channel("T1", 6).Bus("T8", {7, 8, 9, 10, 11, 12, 13, 14})
        .Expanded("E", {2, 3, 15, 0}).Channel("F", 1).Build();
    // Bits 7..14 start high so that the paste must also write zeros: word 100 has both source
    // levels low and has to clear bits 14 and 13 at dot 10.
    for (std::int32_t k = 0; k < 1000; ++k) DigitWaves[1].Samples[k] = 0x7F80;  // T8 all high
    PasteAt(1, 10, 1);   // T2: member 1 <- B, member 0 <- A
    PasteAt(2, 10, 1);   // T1 <- B
    PasteAt(3, 10, 1);   // T8: members 7, 6 <- B, A; the rest stay high
    PasteAt(8, 10, 1);   // E member 3 (bit 0) <- B
    const DigitWaveRecord& d = DigitWaves[1];
    for (std::int32_t i = 0; i < 50; ++i) {
        // Column 0 is B, the lower source row, and goes to the target's highest member; A goes to
        // the one below it. A single-channel target has room for B alone.
        const int a = (100 + i) & 1, b = ((100 + i) >> 1) & 1;
        const DigitSampleWord w = d.Samples[10 + i];
        EXPECT_EQ((w >> 5) & 1, b) << i;
        EXPECT_EQ((w >> 4) & 1, a) << i;
        EXPECT_EQ((w >> 6) & 1, b) << i;
        EXPECT_EQ((w >> 14) & 1, b) << i;
        EXPECT_EQ((w >> 13) & 1, a) << i;
        EXPECT_EQ((w >> 7) & 0x3F, 0x3F) << i;
        EXPECT_EQ(w & 1, b) << i;
        EXPECT_EQ((w >> 1) & 1, 0) << "F is no target";
    }
    // Dots 9 and 60 lie just outside the pasted 10..59. The mask 0x7F leaves out T8, whose bits
    // were high from the start.
    EXPECT_EQ(d.Samples[9] & 0x7F, 0);
    EXPECT_EQ(d.Samples[60] & 0x7F, 0);
    ExpectSound(1);
}

TEST_F(ClipboardTest, PasteGrowsTheTargetRowAndBelowTheLastLineChangesNothing) {
    BuildAB();
    CopyRange(0, 49);
    DocBuilder(1).Dots(1000).Channel("T", 3).Length(1000).Build();
    const DigitWords before = DigitWaves[1].Samples;
    PasteAt(1, 990, 1);
    // Fifty dots pasted at 990 end at 1039, so the row needs a length of 1040.
    EXPECT_EQ(DigitWaves[1].Rows[0].Length, 1040);
    EXPECT_GE(DigitWaves[1].SampleLength, 1040);
    EXPECT_EQ((DigitWaves[1].Samples[1039] >> 3) & 1, (49 >> 1) & 1);
    ExpectSound(1);
    const DigitWords words = DigitWaves[1].Samples;
    // Cleared after the first paste so that a change made by the second one would show.
    DigitWaves[1].Modified = false;
    PasteAt(5, 0, 1);
    EXPECT_EQ(DigitWaves[1].Samples, words);
    EXPECT_FALSE(DigitWaves[1].Modified);
    // The undo step is still the first paste's.
    UndoDigitEdit();
    // One undo goes back to before the first paste. Had the click below the last line taken its
    // own undo copy, the length would still be 1040.
    EXPECT_EQ(DigitWaves[1].Rows[0].Length, 1000);
    // The first 1000 words are compared, since the paste needed room beyond them.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 1000, DigitWaves[1].Samples.begin()));
}

TEST_F(ClipboardTest, CopyWithoutSelectedRowsHoldsOneDotAndNoColumns) {
    BuildAB();
    Doc().WaveSelectMode = true;
    CopyDigit();
    EXPECT_EQ(DataClipboard.DataClipLength, 1);
    EXPECT_EQ(DataClipboard.DataClipBitCount, 0);
    const DigitWords words = Doc().Samples;
    Doc().Rows[0].Length = 10;
    // The row length was set directly, so the document's own length has to be brought in line
    // before the paste.
    RecomputeWaveLength(0);
    PasteAt(1, 500);
    // The clipboard is one dot long, so pasting at 500 lengthens the row to 501 although there is
    // no column to write.
    EXPECT_EQ(Doc().Rows[0].Length, 501);
    EXPECT_EQ(Doc().Samples[3], words[3]);
}

TEST_F(ClipboardTest, DeleteClearsTheSelectedBitsOverTheRange) {
    BuildAB();
    // Bits 4..7 belong to no row and must survive the deletion; bits 16 and 17 lie above the
    // channels and must not.
    for (std::int32_t k = 0; k < 1000; ++k) Doc().Samples[k] |= 0xF0 | 0x30000;
    SelectData(0, 10, 20);
    DeleteDigit();
    for (std::int32_t k = 0; k < 30; ++k) {
        // The range is inclusive at both ends: dots 10 and 20 read 0, dots 9 and 21 keep their
        // levels.
        EXPECT_EQ(Level(0, k), k >= 10 && k <= 20 ? 0 : (k & 1)) << k;
        EXPECT_EQ(Level(1, k), (k >> 1) & 1);
        EXPECT_EQ(Doc().Samples[k] & 0xF0, 0xF0);
    }
    EXPECT_EQ(Doc().Samples[15] >> 16, 0) << "the 16-bit mask clears the bits above the channels";
    EXPECT_EQ(Doc().Rows[0].Length, 1000);
    EXPECT_FALSE(Doc().HasSelection);
    // A shorter row is lengthened to its selection first, and so keeps that
    // length; a row whose own selection was shorter than the range that
    // applies (the first row's) is cut at the range's first dot.
    DocBuilder().Dots(1000).Channel("A", 0).Length(15).Channel("B", 1).Length(12).Build();
    SelectData(0, 10, 20);
    SelectData(1, 0, 3);
    DeleteDigit();
    // A, 15 long, is first lengthened to 21 for its selection 10..20. B, 12 long, already covers
    // its own 0..3, but the range applied is 10..20, which reaches past its end, so it is cut to
    // 10.
    EXPECT_EQ(Doc().Rows[0].Length, 21);
    EXPECT_EQ(Doc().Rows[1].Length, 10);
    ExpectSound();
}

TEST_F(ClipboardTest, CutKeepsTheLevelsFromBeforeAndNoModeDoesNothing) {
    BuildAB();
    // A alone over 5..12: the clipboard holds the words as they were, A reads
    // 0 over the range and nowhere else, B is untouched.
    SelectData(0, 5, 12);
    // Cut must copy before it clears; in the other order the clipboard would hold zeros for A over
    // 5..12.
    CutDigit();
    EXPECT_TRUE(DataClipAvailable);
    EXPECT_EQ(DataClipboard.DataClipLength, 8);
    EXPECT_EQ(DataClipboard.DataClipBitCount, 1);
    EXPECT_EQ(DataClipboard.DataClipBits[0], 0);
    // Eight dots plus the one extra word. The words are whole, so B's bit is in them too, although
    // A is the single column listed.
    ASSERT_EQ(DataClipboard.DataClipSamples.size(), 9u);
    for (int j = 0; j < 8; ++j) EXPECT_EQ(DataClipboard.DataClipSamples[j], (5 + j) & 3) << j;
    for (std::int32_t k = 0; k < 40; ++k) {
        EXPECT_EQ(Level(0, k), k >= 5 && k <= 12 ? 0 : k & 1) << k;
        EXPECT_EQ(Level(1, k), (k >> 1) & 1) << k;
    }
    EXPECT_EQ(Doc().Rows[0].Length, 1000);
    EXPECT_FALSE(Doc().HasSelection);
    EXPECT_TRUE(Doc().CanUndo);
    // Both rows over 20..23: two columns, the lower row first, both cleared.
    SelectData(0, 20, 23);
    SelectData(1, 20, 23);
    CutDigit();
    EXPECT_EQ(DataClipboard.DataClipBitCount, 2);
    EXPECT_EQ(DataClipboard.DataClipBits[0], 1);
    EXPECT_EQ(DataClipboard.DataClipBits[1], 0);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(DataClipboard.DataClipSamples[j], (20 + j) & 3) << j;
    for (std::int32_t k = 16; k < 28; ++k) {
        const bool cut = k >= 20 && k <= 23;
        EXPECT_EQ(Level(0, k), cut ? 0 : k & 1) << k;
        EXPECT_EQ(Level(1, k), cut ? 0 : (k >> 1) & 1) << k;
    }
    // The cut above cleared the selection, so neither data nor list lines are selected now. Both
    // flags are reset so that a stray copy would turn one on again.
    const DigitWords words = Doc().Samples;
    DataClipAvailable = ChannelClipAvailable = false;
    Doc().Modified = false;
    CutDigit();
    CopyDigit();
    DeleteDigit();
    EXPECT_EQ(Doc().Samples, words);
    EXPECT_FALSE(DataClipAvailable || ChannelClipAvailable || Doc().Modified);
}

TEST_F(ClipboardTest, RepastePutsMembersOnTheLowestFreeBits) {
    DocBuilder().Dots(100).Bus("BUS", {9, 10, 11, 12}).Length(80)
        .Fill([](std::int32_t k) { return (k % 16) << 9; }).Build();
    // Selecting in the list, not in the waves, makes the copy fill the channel clipboard.
    SelectList(0);
    CopyDigit();
    EXPECT_TRUE(ChannelClipAvailable);
    EXPECT_TRUE(ui->IsEnabled("PasteAresBtn"));
    // The clip takes the row's length of 80, not the 100 dots of the document.
    EXPECT_EQ(ChannelClipboard.ChannelClipLength, 80);

    DocBuilder(1).Dots(100).Channel("A", 0).Channel("B", 1).Channel("C", 5).Build();
    ui->activeTag = 11;
    RepasteChannels();
    const DigitWaveRecord& d = DigitWaves[1];
    ASSERT_EQ(d.RowCount, 4);
    const DigitEntryRecord& r = d.Rows[3];
    EXPECT_EQ(r.Name, "BUS");
    // Bits 0, 1 and 5 are taken, so the four members get 2, 3, 4 and then 6. The bus need not stay
    // contiguous.
    EXPECT_EQ((std::vector<int>{r.MemberBits[0], r.MemberBits[1], r.MemberBits[2], r.MemberBits[3]}),
              (std::vector<int>{2, 3, 4, 6}));
    EXPECT_EQ(r.Length, 80);
    EXPECT_FALSE(r.ListSelected);
    EXPECT_EQ(d.ChannelCount, 7);
    for (std::int32_t k = 0; k < 80; ++k) {
        const int v = (k % 16);
        // The levels move with the members: member 0 from bit 9 to bit 2, member 3 from bit 12 to
        // bit 6.
        EXPECT_EQ((d.Samples[k] >> 2) & 1, (v >> 0) & 1) << k;
        EXPECT_EQ((d.Samples[k] >> 6) & 1, (v >> 3) & 1) << k;
    }
    ExpectSound(1);
}

TEST_F(ClipboardTest, RepasteOfASelectedMemberBecomesAChannelNamedAfterIt) {
    DocBuilder().Dots(100).Expanded("D", {0, 1, 2, 3}).Radix(RadixHex).Length(60).Build();
    SelectMemberList(0, 3);
    CopyDigit();
    RepasteChannels();
    ASSERT_EQ(Doc().RowCount, 2);
    // The name is the bus name followed by the member's index. Radix and length come from the bus,
    // and bit 4 is the lowest one free beside D's 0..3.
    EXPECT_EQ(Doc().Rows[1].Name, "D3");
    EXPECT_FALSE(Doc().Rows[1].IsBus);
    EXPECT_EQ(Doc().Rows[1].Radix, RadixHex);
    EXPECT_EQ(Doc().Rows[1].Length, 60);
    EXPECT_EQ(Doc().Rows[1].MemberBits[0], 4);
    ExpectSound();
}

TEST_F(ClipboardTest, RepasteThatWouldPassSixteenChannelsIsRefused) {
    LanguageIndex = LanguageEnglish;
    // With the four members of X, 12 used channels come to exactly 16 and are accepted; 14 would
    // come to 18.
    for (int used : {12, 14}) {
        DocBuilder().Dots(100).Bus("X", {0, 1, 2, 3}).Build();
        SelectList(0);
        CopyDigit();
        DocBuilder b(1);
        b.Dots(100);
        for (int k = 0; k < used; ++k) b.Channel("C" + std::to_string(k), k);
        b.Build();
        ui->activeTag = 11;
        // The answer is queued for the refused case alone, since the accepted one shows no
        // message.
        if (used == 14) messages->Expect(platform::MsgAnswer::Ok);
        RepasteChannels();
        if (used == 14) {
            EXPECT_EQ(messages->LastText(), "The channels is overflow!");
            EXPECT_EQ(DigitWaves[1].RowCount, 14);
            EXPECT_FALSE(DigitWaves[1].CanUndo) << "the refused edit takes no undo step";
            EXPECT_FALSE(DigitWaves[1].Modified);
        } else {
            EXPECT_EQ(DigitWaves[1].ChannelCount, 16);
        }
        ExpectSound(1);
    }
    // A document whose count and mask disagree finds no free bit: refused too.
    DocBuilder().Dots(100).Channel("X", 0).Build();
    SelectList(0);
    CopyDigit();
    // The count says one channel, so one more would pass the limit of 16, but the full mask leaves
    // no bit to give it. The refusal has to come from the search for a bit.
    DigitWaves[0].ChannelMask = 0xFFFF;
    LanguageIndex = LanguageChinese;
    messages->Expect(platform::MsgAnswer::Ok);
    RepasteChannels();
    EXPECT_EQ(messages->LastText(), "通道总数将溢出!");
    EXPECT_EQ(Doc().RowCount, 1);
}

TEST_F(ClipboardTest, DeletingAMemberLineRemovesItsWholeBusAndFreesItsBits) {
    window->pictureHeight = 90;  // three lines
    DocBuilder().Dots(100).Channel("A", 0).Expanded("D", {1, 2, 3}).Channel("Z", 4)
        .Fill([](std::int32_t) { return 0x1F; }).Build();
    ASSERT_TRUE(Doc().VScrollVisible);
    // Scrolled to the bottom: A, D, its three members and Z make six lines, of which the picture
    // holds three.
    Doc().FirstVisibleLine = 3;
    Doc().LastVisibleLine = 5;
    SelectMemberList(1, 1);
    DeleteDigit();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Z"}));
    EXPECT_EQ(Doc().ChannelMask, 0b10001u);
    // Removing D clears bits 1..3 of each word, so 0x1F becomes 0x11. Z keeps bit 4: deletion
    // frees bits but does not move the remaining channels down.
    EXPECT_EQ(Doc().Samples[50], 0b10001);
    EXPECT_FALSE(Doc().VScrollVisible) << "two lines fit three";
    EXPECT_EQ(Doc().FirstVisibleLine, 0);
    ExpectSound();
    // Everything deleted.
    SelectList(0);
    SelectList(1);
    DeleteDigit();
    // None of the three can be negative, so a sum of 0 means each is 0.
    EXPECT_EQ(Doc().RowCount + Doc().ChannelCount + Doc().SampleLength, 0);
    EXPECT_EQ(Doc().Samples[50], 0);
    ExpectSound();
    EXPECT_FALSE(ui->IsEnabled("SaveAresBtn", true));
}

TEST_F(ClipboardTest, CuttingAMemberLineClipsOnlyThatMember) {
    DocBuilder().Dots(100).Expanded("D", {1, 2, 3}).Channel("Z", 4).Build();
    // Copy and delete treat a member line differently: the clip takes member 2 alone, while the
    // deletion removes the whole bus.
    SelectMemberList(0, 2);
    CutDigit();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Z"}));
    RepasteChannels();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Z", "D2"}));
    // Bit 0 was free from the start, so D2 lands there and not on its old bit 3.
    EXPECT_EQ(Doc().Rows[1].MemberBits[0], 0);
    ExpectSound();
}

TEST_F(ClipboardTest, RepasteShowsTheBarWhenTheListOutgrowsThePicture) {
    // Room for two lines: the first repaste makes two rows and fits, the second makes three and
    // needs the bar.
    window->pictureHeight = 60;
    window->panelWidth = 606;
    DocBuilder().Dots(10).Channel("A", 0).Build();
    SelectList(0);
    CopyDigit();
    RepasteChannels();
    EXPECT_FALSE(Doc().VScrollVisible);
    // A repaste does not use up the clipboard, so the same clip can be added again.
    RepasteChannels();
    EXPECT_TRUE(Doc().VScrollVisible);
    // The bar takes its room from the picture, so the width has to be set again when the bar
    // appears.
    EXPECT_EQ(window->pictureWidth, 606 - 28);
}

}  // namespace
