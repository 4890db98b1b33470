// One-level undo: every edit can be undone and resumed back to exactly the
// documents before and after it.
#include "digital/DigitClipboard.h"
#include "digital/DigitRows.h"
#include "digital/DigitSelection.h"
#include "digital/DigitUndo.h"
#include "digital/DigitValues.h"
#include "tests/digital/DigitFixture.h"

#include <functional>

using namespace quillon;

using namespace digital;

namespace {

// Everything undo restores, compared as a whole (the values at the cursor
// are computed afresh after an exchange and follow the cursor instead).
struct Snapshot {
    struct Row {
        int radix, width, start, firstLine;
        bool isBus, expanded;
        std::string name;
        std::int32_t length;
        std::vector<int> bits;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    int channels = 0;
    std::uint32_t mask = 0;
    std::vector<DigitSampleWord> words;
    bool bar = false;
    int first = 0, last = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(int slot = 0) {
    const DigitWaveRecord& d = DigitWaves[slot];
    Snapshot s;
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[i];
        Snapshot::Row row{r.Radix, r.Width, r.StartNumber, r.FirstLine, r.IsBus, r.Expanded,
                          r.Name, r.Length, {}};
        for (int j = 0; j < r.Width; ++j) row.bits.push_back(r.MemberBits[j]);
        s.rows.push_back(row);
    }
    s.channels = d.ChannelCount;
    s.mask = d.ChannelMask;
    s.words.assign(d.Samples.begin(), d.Samples.begin() + d.SampleLength);
    s.bar = d.VScrollVisible;
    s.first = d.FirstVisibleLine;
    s.last = d.LastVisibleLine;
    return s;
}

class UndoTest : public DigitTest {
public:
    void BuildDoc() {
        window->pictureHeight = 150;  // five lines
        DocBuilder()
            .Dots(64)
            .Channel("CLK", 0).Length(40)
            .Expanded("D", {1, 2, 3}, 0)
            .Bus("A", {4, 5, 6, 7}).Radix(RadixHex).Length(20)
            .Channel("EN", 8)
            .Fill([](std::int32_t k) { return (k * 2654435761u) >> 16 & 0x1FF; })
            .Build();
    }
};

TEST_F(UndoTest, EveryEditUndoesAndResumesToFullSnapshots) {
    struct Case {
        const char* edit;
        std::function<void(UndoTest&)> run;
    };
    const Case cases[] = {
        {"set 1 past the lengths", [](UndoTest& t) { t.SelectData(0, 30, 60); SetSelectionHigh(0); }},
        {"invert", [](UndoTest& t) { t.SelectData(1, 0, 63); InvertSelection(0); }},
        {"count", [](UndoTest& t) { t.SelectData(2, 0, 5); CountSelection(0, 0, 15, 1, 10, 63, 1); }},
        {"point edit", [](UndoTest&) { EditPointValue(0, "A", 50, 9); }},
        {"delete data", [](UndoTest& t) { t.SelectData(0, 10, 50); DeleteSelectedData(0); }},
        {"paste within a row's length", [](UndoTest& t) {
             t.SelectData(3, 0, 9);
             CopyData(0);
             ClearDigitSelection(0);
             DataClipAvailable = true;
             t.Doc().PopupX = 20 * 60 + 30;  // dot 20 of CLK, whose 40 dots stay
             t.Doc().PopupY = 5;
             PasteDigitData();
         }},
        {"delete channels", [](UndoTest& t) { t.SelectList(1); t.SelectList(3); DeleteSelectedChannels(0); }},
        {"sort", [](UndoTest&) { SortChannels(0, 0); }},
        {"assemble", [](UndoTest& t) { t.SelectList(0); t.SelectList(3); AssembleBus(0, "X", 1, 0); }},
        {"split", [](UndoTest& t) { t.SelectList(2); SplitBus(0); }},
        {"drag", [](UndoTest& t) { t.SelectList(0); t.Doc().DropLine = 5; t.Doc().DragMovingDown = true; MoveDraggedRows(0); }},
    };
    for (const Case& c : cases) {
        BuildDoc();
        const Snapshot before = Take();
        c.run(*this);
        ExpectSound();
        const Snapshot after = Take();
        EXPECT_NE(before, after) << c.edit << " changed nothing";
        EXPECT_TRUE(Doc().Modified) << c.edit;
        EXPECT_TRUE(Doc().CanUndo && !Doc().CanResume) << c.edit;
        UndoDigitEdit();
        ExpectSound();
        EXPECT_EQ(Take(), before) << c.edit << " undone";
        EXPECT_TRUE(!Doc().CanUndo && Doc().CanResume) << c.edit;
        ResumeDigitEdit();
        ExpectSound();
        EXPECT_EQ(Take(), after) << c.edit << " resumed";
        UndoDigitEdit();
        EXPECT_EQ(Take(), before) << c.edit << " undone again";
    }
}

// A command that leaves the document as it was takes no undo step: the
// step of the edit before stays (Undo still takes the document back before
// that edit), and the changed flag and the two buttons keep their states.
TEST_F(UndoTest, CommandsThatChangeNothingKeepThePreviousStep) {
    struct Case {
        const char* command;
        std::function<void(UndoTest&)> prepare;  // the words before any edit
        std::function<void(UndoTest&)> run;
    };
    auto none = [](UndoTest&) {};
    const Case cases[] = {
        {"set 1 with nothing selected", none, [](UndoTest& t) { t.Doc().HasSelection = true; SetSelectionHigh(0); }},
        {"set 1 where every bit is 1",
         [](UndoTest& t) { for (std::int32_t k = 10; k <= 20; ++k) t.Doc().Samples[k] |= 1; },
         [](UndoTest& t) { t.SelectData(0, 10, 20); SetSelectionHigh(0); }},
        {"set 0 where every bit of a member is 0",
         [](UndoTest& t) { for (std::int32_t k = 0; k < 64; ++k) t.Doc().Samples[k] &= ~(1 << 2); },
         [](UndoTest& t) { t.SelectMemberData(1, 1, 3, 9); SetSelectionLow(0); }},
        {"arbitrary with nothing selected", none, [](UndoTest&) { SetSelectionArbitrary(0, 5); }},
        {"count with nothing selected", none, [](UndoTest&) { CountSelection(0, 0, 7, 1, 0, 9, 1); }},
        {"delete data with nothing selected", none,
         [](UndoTest& t) { t.Doc().WaveSelectMode = true; DeleteDigit(); }},
        {"cut data with nothing selected", none, [](UndoTest& t) { t.Doc().WaveSelectMode = true; CutDigit(); }},
        {"delete channels with nothing picked", none,
         [](UndoTest& t) { t.Doc().ListSelectMode = true; DeleteDigit(); }},
        {"paste below the last line", none, [](UndoTest& t) {
             DataClipAvailable = true;
             t.Doc().PopupY = 30.0f * 8 + 5;
             PasteDigitData();
         }},
        {"repaste of no channels", none, [](UndoTest&) { ChannelClipAvailable = true; RepasteChannels(); }},
    };
    // The edits before change each part of the document the undo copy
    // holds: the words, the rows and channels with their mask and the
    // scroll bar and its lines (lines deleted), and the length (a count
    // past the last dot).
    struct Before {
        const char* edit;
        std::function<void(UndoTest&)> run;
        bool scrolled = false;  // the list shows lines 2..6 before the edit
    };
    const Before befores[] = {
        {"set 1 on line 3", [](UndoTest& t) { t.SelectData(3, 0, 9); SetSelectionHigh(0); }},
        {"delete channels", [](UndoTest& t) { t.SelectList(1); t.SelectList(3); DeleteSelectedChannels(0); }},
        {"delete data", [](UndoTest& t) { t.SelectData(0, 10, 50); DeleteSelectedData(0); }},
        {"delete channels scrolled down",
         [](UndoTest& t) { t.SelectList(1); t.SelectList(2); DeleteSelectedChannels(0); }, true},
        {"count past the end", [](UndoTest& t) { t.SelectData(2, 0, 5); CountSelection(0, 0, 15, 1, 10, 80, 1); }},
    };
    for (const Before& b : befores) {
        for (const Case& c : cases) {
            // The commands that set levels on chosen lines need the lines as built.
            const bool needsLines = std::string(c.command).find(" where ") != std::string::npos;
            if (needsLines && std::string(b.edit) != "set 1 on line 3") continue;
            BuildDoc();
            c.prepare(*this);
            if (b.scrolled) {
                Doc().FirstVisibleLine = 2;
                Doc().LastVisibleLine = 6;
            }
            const Snapshot before = Take();
            b.run(*this);
            const Snapshot edited = Take();
            ASSERT_NE(edited, before) << b.edit;
            // Every other command follows a save: the changed flag stays as it was either way.
            const bool saved = (&c - cases) % 2 == 0;
            if (saved) Doc().Modified = false;
            if (Doc().HasSelection) ClearDigitSelection(0);
            c.run(*this);
            EXPECT_TRUE(Take() == edited) << c.command << " after " << b.edit;
            EXPECT_EQ(Doc().Modified, !saved) << c.command << " after " << b.edit;
            EXPECT_TRUE(Doc().CanUndo && ui->IsEnabled("UndoAresBtn")) << c.command << " after " << b.edit;
            EXPECT_FALSE(Doc().CanResume || ui->IsEnabled("ResumeAresBtn", true)) << c.command;
            UndoDigitEdit();
            EXPECT_TRUE(Take() == before) << c.command << ": undo takes back " << b.edit;
            ResumeDigitEdit();
            EXPECT_TRUE(Take() == edited) << c.command << ": resume brings back " << b.edit;
        }
    }
    // After an undo, a command that changes nothing leaves Resume offered.
    BuildDoc();
    SelectData(3, 0, 9);
    SetSelectionHigh(0);
    const Snapshot edited = Take();
    UndoDigitEdit();
    Doc().HasSelection = true;
    SetSelectionLow(0);
    EXPECT_TRUE(Doc().CanResume && !Doc().CanUndo);
    ResumeDigitEdit();
    EXPECT_TRUE(Take() == edited);
}

// A command that leaves every word as it was but changes a row's length is
// a change: the pattern is marked changed, and Undo brings the old length
// back (Resume the new one). Both commands lengthen the row to the end of
// its selection.
TEST_F(UndoTest, ACommandThatChangesOnlyARowsLengthIsAChange) {
    struct Case {
        const char* command;
        std::uint32_t low;     // the row's bits, made low in every word first
        int row;               // the row whose length changes
        std::int32_t length;   // its length after the command
        std::function<void(UndoTest&)> run;
    };
    const Case cases[] = {
        {"set 0 past the end of a shorter row whose bits are low", 0xF0, 2, 41,
         [](UndoTest& t) { t.SelectData(2, 10, 40); SetSelectionLow(0); }},
        {"delete of low data past a row's end", 0x1, 0, 51,
         [](UndoTest& t) { t.SelectData(0, 30, 50); DeleteSelectedData(0); }},
    };
    for (const Case& c : cases) {
        BuildDoc();
        for (DigitSampleWord& w : Doc().Samples) w &= ~static_cast<DigitSampleWord>(c.low);
        Doc().Modified = false;  // as after a save
        const Snapshot before = Take();
        Snapshot expected = before;
        expected.rows[static_cast<std::size_t>(c.row)].length = c.length;
        c.run(*this);
        const Snapshot after = Take();
        EXPECT_EQ(after, expected) << c.command;
        EXPECT_TRUE(Doc().Modified) << c.command;
        EXPECT_TRUE(Doc().CanUndo && ui->IsEnabled("UndoAresBtn")) << c.command;
        UndoDigitEdit();
        EXPECT_EQ(Take(), before) << c.command << " undone";
        ResumeDigitEdit();
        EXPECT_EQ(Take(), expected) << c.command << " resumed";
    }
}

// A command that changes a single word, the first or the last it writes, is
// a change (the other words it writes already hold their levels).
TEST_F(UndoTest, AChangeOfOnlyTheFirstOrLastWordWrittenIsAChange) {
    struct Case {
        const char* command;
        std::int32_t lowDot;  // the only dot where CLK is low before
    };
    const Case cases[] = {{"set 1 changing only the first dot", 10}, {"set 1 changing only the last dot", 20}};
    for (const Case& c : cases) {
        BuildDoc();
        for (std::int32_t k = 10; k <= 20; ++k) Doc().Samples[k] |= 1;
        Doc().Samples[c.lowDot] &= ~1;
        Doc().Modified = false;
        const Snapshot before = Take();
        Snapshot expected = before;
        expected.words[static_cast<std::size_t>(c.lowDot)] |= 1;
        SelectData(0, 10, 20);
        SetSelectionHigh(0);
        EXPECT_EQ(Take(), expected) << c.command;
        EXPECT_TRUE(Doc().Modified && Doc().CanUndo) << c.command;
        UndoDigitEdit();
        EXPECT_EQ(Take(), before) << c.command << " undone";
    }
}

// Through a run of commands that change the pattern or not, and that
// lengthen and shorten it, Undo always takes back exactly the last change
// (nothing of an earlier, longer copy left past its end) and Resume brings
// it again.
TEST_F(UndoTest, RunsOfCommandsUndoTheLastChange) {
    struct Step {
        const char* command;
        bool changes;
        std::function<void(UndoTest&)> run;
    };
    const Step steps[] = {
        {"count past the end", true,
         [](UndoTest& t) { t.SelectData(2, 0, 0); CountSelection(0, 0, 15, 1, 10, 90, 1); }},
        {"set 1 with nothing selected", false, [](UndoTest& t) { t.Doc().HasSelection = true; SetSelectionHigh(0); }},
        {"invert", true, [](UndoTest& t) { t.SelectData(1, 0, 63); InvertSelection(0); }},
        {"count with nothing selected", false, [](UndoTest&) { CountSelection(0, 0, 7, 1, 0, 9, 1); }},
        {"delete data at the end", true, [](UndoTest& t) { t.SelectData(2, 5, 90); DeleteSelectedData(0); }},
        {"delete channels", true, [](UndoTest& t) { t.SelectList(1); t.SelectList(2); DeleteSelectedChannels(0); }},
        {"paste below the last line", false, [](UndoTest& t) {
             DataClipAvailable = true;
             t.Doc().PopupY = 30.0f * 8 + 5;
             PasteDigitData();
         }},
        {"set 1 past the lengths", true, [](UndoTest& t) { t.SelectData(0, 30, 120); SetSelectionHigh(0); }},
        {"repaste of no channels", false, [](UndoTest&) { ChannelClipAvailable = true; RepasteChannels(); }},
        {"delete data", true, [](UndoTest& t) { t.SelectData(0, 0, 9); DeleteSelectedData(0); }},
    };
    BuildDoc();
    Snapshot beforeChange = Take();
    for (const Step& s : steps) {
        if (Doc().HasSelection) ClearDigitSelection(0);
        const Snapshot was = Take();
        s.run(*this);
        ExpectSound();
        const Snapshot now = Take();
        EXPECT_EQ(now != was, s.changes) << s.command;
        if (s.changes) beforeChange = was;
        EXPECT_TRUE(Doc().CanUndo && !Doc().CanResume) << s.command;
        UndoDigitEdit();
        ExpectSound();
        EXPECT_EQ(Take(), beforeChange) << s.command << ": undo takes back the last change";
        // The copy ends with a 0 past its last word, whatever its storage held.
        EXPECT_EQ(Doc().Samples[static_cast<std::size_t>(Doc().SampleLength)], 0) << s.command;
        ResumeDigitEdit();
        ExpectSound();
        EXPECT_EQ(Take(), now) << s.command << ": resume brings it again";
    }
}

// Between commands a document holds its words and one copy of them, and
// nothing more but a fixed part: through data commands that change the
// pattern or not, commands that shorten it, lengthen it a dot at a time or
// by a paste past its end, and Undo and Resume.
TEST_F(UndoTest, ADocumentHoldsItsWordsAndOneCopyOfThem) {
    constexpr std::int32_t Dots = 4096;
    constexpr std::size_t FixedPart = 64;  // bytes
    DocBuilder()
        .Dots(Dots)
        .Channel("CLK", 0)
        .Bus("A", {1, 2, 3, 4})
        .Channel("EN", 5).Length(1000)
        .Fill([](std::int32_t k) { return (k * 2654435761u) >> 16 & 0x3F; })
        .Build();
    struct Step {
        const char* command;
        std::function<void(UndoTest&)> run;
    };
    const Step steps[] = {
        {"count", [](UndoTest& t) { t.SelectData(1, 0, Dots - 1); CountSelection(0, 0, 15, 1, 0, Dots - 1, 1); }},
        {"set 1", [](UndoTest& t) { t.SelectData(0, 0, Dots - 1); SetSelectionHigh(0); }},
        {"set 1 again, no change", [](UndoTest& t) { t.SelectData(0, 0, Dots - 1); SetSelectionHigh(0); }},
        {"undo", [](UndoTest&) { UndoDigitEdit(); }},
        {"resume", [](UndoTest&) { ResumeDigitEdit(); }},
        {"delete data", [](UndoTest& t) { t.SelectData(0, 0, Dots - 1); DeleteSelectedData(0); }},
        {"delete the longer channels", [](UndoTest& t) {
             t.SelectList(0);
             t.SelectList(1);
             DeleteSelectedChannels(0);
         }},
        {"set 0 on the shorter pattern", [](UndoTest& t) { t.SelectData(0, 0, 99); SetSelectionLow(0); }},
        {"invert", [](UndoTest& t) { t.SelectData(0, 0, 99); InvertSelection(0); }},
        {"point edit a dot past the end", [](UndoTest&) { EditPointValue(0, "EN", 1000, 1); }},
        {"point edits a dot past the end each", [](UndoTest&) {
             for (std::int32_t dot = 1001; dot < 1008; ++dot) EditPointValue(0, "EN", dot, 1);
         }},
        {"paste past the end", [](UndoTest& t) {
             t.SelectData(0, 0, 99);
             CopyData(0);
             DataClipAvailable = true;
             DigitWaveRecord& d = t.Doc();
             d.PopupX = static_cast<float>((1500 - d.FirstVisibleDot) * DotPixels + 30);
             d.PopupY = 5.0f;  // the first line
             PasteDigitData();
         }},
        {"invert after the paste", [](UndoTest& t) { t.SelectData(0, 0, 9); InvertSelection(0); }},
        {"undo", [](UndoTest&) { UndoDigitEdit(); }},
        {"invert after the undo", [](UndoTest& t) { t.SelectData(0, 0, 9); InvertSelection(0); }},
    };
    for (const Step& s : steps) {
        if (Doc().HasSelection) ClearDigitSelection(0);
        s.run(*this);
        ExpectSound();
        const DigitWaveRecord& d = Doc();
        const auto words = static_cast<std::size_t>(std::max(d.SampleLength, d.UndoSampleLength)) + 1;
        // What is counted holds at least the words there are ...
        EXPECT_GE(DigitWordBytes(d), (d.Samples.size() + d.UndoSamples.size()) * sizeof(DigitSampleWord))
            << s.command;
        // ... and no more than the document's and its copy's.
        EXPECT_LE(DigitWordBytes(d), 2 * words * sizeof(DigitSampleWord) + FixedPart)
            << s.command << ": " << d.SampleLength << " and " << d.UndoSampleLength << " dots";
    }
    EXPECT_EQ(Doc().SampleLength, 1600) << "the paste is kept";
}

TEST_F(UndoTest, RepeatedUndoOrResumeDoesNothing) {
    BuildDoc();
    SelectData(0, 0, 9);
    SetSelectionLow(0);
    UndoDigitEdit();
    const Snapshot undone = Take();
    window->ClearRecord();
    UndoDigitEdit();
    EXPECT_EQ(Take(), undone);
    EXPECT_TRUE(window->redraws.empty());
    ResumeDigitEdit();
    const Snapshot resumed = Take();
    window->ClearRecord();
    ResumeDigitEdit();
    EXPECT_EQ(Take(), resumed);
    EXPECT_TRUE(window->redraws.empty());
}

TEST_F(UndoTest, ButtonsFollowWithTheirFaces) {
    BuildDoc();
    ui->face.clear();
    BeginDigitEdit(0);
    EXPECT_TRUE(ui->IsEnabled("UndoAresBtn"));
    EXPECT_FALSE(ui->IsEnabled("ResumeAresBtn", true));
    EXPECT_EQ(ui->face["UndoAresBtn"], 111);
    EXPECT_EQ(ui->face.count("ResumeAresBtn"), 0u) << "a disabled button keeps its face";
    UndoDigitEdit();
    EXPECT_FALSE(ui->IsEnabled("UndoAresBtn", true));
    EXPECT_EQ(ui->face["ResumeAresBtn"], 113);
}

TEST_F(UndoTest, UndoClearsTheSelectionAndResumeKeepsIt) {
    BuildDoc();
    SelectData(0, 0, 3);
    SetSelectionHigh(0);
    SelectData(3, 0, 3);
    UndoDigitEdit();
    EXPECT_FALSE(Doc().HasSelection);
    EXPECT_FALSE(Doc().Rows[3].DataSelected);
    SelectData(3, 0, 99);
    ResumeDigitEdit();
    EXPECT_TRUE(Doc().HasSelection);
    EXPECT_TRUE(Doc().Rows[3].DataSelected);
    EXPECT_EQ(Doc().Rows[3].Length, 100) << "the kept selection lengthens its row";
    ExpectSound();
}

TEST_F(UndoTest, UndoBringsBackTheBarAndItsLinesAndRecomputesTheCursorValues) {
    BuildDoc();  // 7 lines in a window of 5: the bar is shown
    ASSERT_TRUE(Doc().VScrollVisible);
    Doc().FirstVisibleLine = 2;
    Doc().LastVisibleLine = 6;
    Doc().CursorDot = 5;
    ComputeValuesAtCursor(0);
    const std::string was = Doc().Rows[0].ValueText;
    SelectList(1);
    SelectList(2);
    DeleteSelectedChannels(0);  // 2 lines left
    EXPECT_FALSE(Doc().VScrollVisible);
    EXPECT_EQ(Doc().FirstVisibleLine, 0);
    Doc().Rows[0].ValueText = "stale";
    UndoDigitEdit();
    EXPECT_TRUE(Doc().VScrollVisible);
    EXPECT_EQ(Doc().FirstVisibleLine, 2);
    EXPECT_EQ(Doc().LastVisibleLine, 6);
    EXPECT_EQ(Doc().Rows[0].ValueText, was);
    // A window that grew since the edit: the restored window is clamped so
    // that it ends with the last line, or goes when all lines fit.
    ResumeDigitEdit();
    Doc().VisibleLines = 6;
    UndoDigitEdit();
    EXPECT_TRUE(Doc().VScrollVisible);
    EXPECT_EQ(Doc().FirstVisibleLine, 1);
    EXPECT_EQ(Doc().LastVisibleLine, 6);
    ResumeDigitEdit();
    window->pictureHeight = 300;
    ComputeVisibleLines(0);
    Doc().VisibleLines = 10;
    UndoDigitEdit();
    EXPECT_FALSE(Doc().VScrollVisible) << "seven lines fit ten";
    EXPECT_EQ(Doc().FirstVisibleLine, 0);
    EXPECT_EQ(Doc().LastVisibleLine, 9);
}

}  // namespace
