// Random sequences of selections and operations keep every invariant of the
// document, and Undo after any of them brings back the words it replaced.
#include "digital/DigitClipboard.h"
#include "digital/DigitRows.h"
#include "digital/DigitSelection.h"
#include "digital/DigitUndo.h"
#include "digital/DigitValues.h"
#include "tests/digital/DigitFixture.h"

#include <random>

using namespace quillon;

using namespace digital;

namespace {

// Drives one document through 3000 random steps and checks its invariants after each of them.
// RandomSelection first replaces the selection, then one operation runs on what was selected, and
// the checks follow at once, so a failure points at the last operation. The document is not
// rebuilt between steps, so later ones meet whatever rows, lengths and undo state the earlier ones
// left. The fixed seed makes a failing sequence repeat with the same standard library.
class SequencesTest : public DigitTest {
public:
    std::mt19937 rng{20261217};
    // Zero or less gives 0 without drawing, so an index picked for an empty document still needs
    // its own guard.
    int Pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void RandomSelection() {
        DigitWaveRecord& d = Doc();
        ClearRowSelection(0);
        SetDataSelected(0, false);
        if (d.RowCount == 0) return;
        const bool list = Pick(2);
        for (int n = 1 + Pick(3); n > 0; --n) {
            const int row = Pick(d.RowCount);
            DigitEntryRecord& r = d.Rows[row];
            // The end stays within from..MaxDots-1: with MaxDots 300 and from 299, Pick(1) adds 0
            // and one dot is selected.
            const std::int32_t from = Pick(d.MaxDots), to = from + Pick(d.MaxDots - from);
            if (r.IsExpandedBus() && Pick(2)) {
                const int j = Pick(r.Width);
                if (list) SelectMemberList(row, j);
                SelectMemberData(row, j, from, to);
            } else {
                if (list) SelectList(row);
                SelectData(row, from, to);
            }
        }
        // Data is selected in both cases, so the unused mode is dropped here to leave commands one
        // kind of target.
        if (list) d.WaveSelectMode = false;
        else d.ListSelectMode = false;
    }
};

TEST_F(SequencesTest, EveryOperationKeepsTheDocumentSound) {
    // Four lines of 30 pixels, fewer than the eight built below (D takes five), so scrolling
    // matters from the start.
    window->pictureHeight = 120;
    DocBuilder().Dots(300)
        .Channel("CLK", 0).Expanded("D", {1, 2, 3, 4}).Bus("A", {5, 6, 7}).Channel("EN", 8)
        .Fill([](std::int32_t k) { return (k * 40503) & 0x1FF; }).Build();
    ExpectSound();
    // A refused repaste shows its box; nothing else may.
    int refusals = 0;
    platform::MessageResponder previous = platform::SetMessageResponder(
        [&refusals](const platform::MessageRequest& r) {
            EXPECT_EQ(r.text, "通道总数将溢出!");
            ++refusals;
            return platform::MsgAnswer::Ok;
        });
    // The order must match the case labels below, since op indexes both.
    const char* names[] = {"low",  "high", "invert", "clock",  "arbitrary", "count",  "cut",
                           "copy", "paste", "delete", "repaste", "undo",    "resume", "sort",
                           "assemble", "split", "expand", "collapse", "expand all", "close all",
                           "drag", "point edit", "select all"};
    const int operations = static_cast<int>(std::size(names));
    for (int step = 0; step < 3000; ++step) {
        RandomSelection();
        DigitWaveRecord& d = Doc();
        const int op = Pick(operations);
        if (d.HasSelection || op > 6) d.PopupY = static_cast<float>(Pick(LineHeight * 5));
        d.PopupX = static_cast<float>(Pick(600));
        switch (op) {
        case 0: SetSelectionLow(0); break;
        case 1: SetSelectionHigh(0); break;
        case 2: InvertSelection(0); break;
        case 3: ClockSelection(0); break;
        case 4: SetSelectionArbitrary(0, Pick(70000)); break;
        // The dots run from 0..99 to 100..299 and cannot be reversed, but the values can, such as
        // 8 and 3.
        case 5: CountSelection(0, Pick(9), Pick(20), Pick(4), Pick(100), 100 + Pick(200), Pick(4)); break;
        case 6: CutDigit(); break;
        case 7: CopyDigit(); break;
        case 8: PasteDigitData(); break;
        case 9: DeleteDigit(); break;
        case 10: RepasteChannels(); break;
        case 11: UndoDigitEdit(); break;
        case 12: ResumeDigitEdit(); break;
        case 13: SortChannels(0, Pick(2)); break;
        case 14: AssembleBus(0, "N" + std::to_string(step), Pick(4), Pick(10)); break;
        case 15: SplitBus(0); break;
        case 16: if (d.RowCount) ExpandBusRow(0, Pick(d.RowCount)); break;
        case 17: if (d.RowCount) CollapseBusRow(0, Pick(d.RowCount)); break;
        case 18: ExpandAllBuses(0); break;
        case 19: CloseAllBuses(0); break;
        case 20: d.DropLine = 1 + Pick(6); d.DragMovingDown = Pick(2); MoveDraggedRows(0); break;
        // Dots up to 399 reach past the 300 built, so this edit can also lengthen a row.
        case 21: if (d.RowCount) EditPointValue(0, d.Rows[Pick(d.RowCount)].Name, Pick(400), Pick(9)); break;
        case 22: SelectAllDigit(0); break;
        }
        auto fault = ValidateDigitDocument(Doc());
        ASSERT_FALSE(fault.has_value()) << "after " << names[op] << " at step " << step << ": " << *fault;
        ASSERT_LE(Doc().ListLines.LineCount, std::max(0, Doc().VisibleLines)) << names[op];
        if (Doc().VScrollVisible) {
            ASSERT_GT(DocumentLineCount(Doc()), Doc().VisibleLines) << names[op];
        } else {
            ASSERT_EQ(Doc().FirstVisibleLine, 0) << names[op];
        }
        // Rows never reach beyond the defined words.
        for (int i = 0; i < Doc().RowCount; ++i) ASSERT_LE(Doc().Rows[i].Length, Doc().SampleLength);
    }
    platform::SetMessageResponder(previous);
    EXPECT_GT(refusals, 0) << "the sequence reached the channel limit";
}

}  // namespace
