// The typed-value boxes: key filter, change rules with their clamps and
// nested rewrites, leaving a level box, Enter, pasted edits and the unit
// buttons, on the active analog wave.
#include "core/Globals.h"
#include "shell/TypedEntry.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/RedrawRecorder.h"

#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

using shell::TypedEntry;

namespace {
// Fixture with one open analog wave in window 0 and a set of boxes of its own. The callbacks log
// what the boxes report, so a test can check three things side by side: the text a box shows, the
// field stored in the wave and the order of the writes.
class TypedEntryTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        shell::Boxes().Clear();
        // The separator is a global that one of these tests changes to a comma, so each test
        // starts from a known value.
        DecimalSeparator = '.';
        wave = &OpenWindow(0, 50, 100);
        // A 2 V amplitude puts the level limits at +1 V and -1 V, or +1000 and -1000 mV, which the
        // expected clamps below rely on.
        wave->Vpp = 2.0;
        // Each entry reads "box=text" in the order of the writes, rewrites by a rule included.
        box.onText = [this](const std::string& b, const std::string& t) {
            writes.push_back(b + "=" + t);
        };
        box.onCaretToEnd = [this](const std::string& b) { caretMoves.push_back(b); };
    }
    TypedEntry box;
    // Points at the record OpenWindow returned; the fixture does not own it.
    AnalogWaveRecord* wave = nullptr;
    std::vector<std::string> writes, caretMoves;
};
}  // namespace

// Each case puts a text into a box and asks about one key code at a caret position. Index boxes
// take digits only, while level boxes also take one leading minus, one separator and at most seven
// characters.
TEST_F(TypedEntryTest, KeyFilterOfIndexAndLevelBoxes) {
    wave->Vpp = 1e8;  // no level typed here is clamped
    struct Case {
        const char* box;
        const char* present;
        int caret;
        int code;
        bool passes;
    };
    const Case cases[] = {
        {"ZoomHX1", "", 0, '7', true},
        {"txtLineX1", "12", 2, '-', false},
        {"txtValueX", "12", 2, '.', false},
        {"ZoomCenterX", "", 0, 'a', false},
        {"ZoomHX1", "123456789012", 12, '3', true},  // no length limit
        {"ZoomHX1", "1", 1, 22, false},              // a control character
        {"ZoomHX1", "1", 1, 8, true},
        {"ZoomHX1", "1", 1, 13, true},
        {"txtLineY1", "", 0, '-', true},
        {"txtLineY1", "5", 0, '-', true},
        {"txtLineY1", "5", 1, '-', false},           // only at the very start
        {"txtLineY1", "-5", 0, '-', false},          // only one
        {"txtValueY", "1.5", 3, '.', false},         // a second separator
        {"txtValueY", "15", 1, '.', true},
        {"ZoomVY1", "1234567", 7, '8', false},       // an eighth character
        {"ZoomVY1", "1234567", 7, 8, true},          // Backspace and Enter always pass
        {"ZoomVY1", "1234567", 7, 13, true},
        {"ZoomY2", "1", 1, 'e', false},
        {"ZoomY2", "1", 1, ',', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " '" + c.present + "' " + std::to_string(c.code));
        // Boxes recur in the table, so the text of the case before must not remain.
        box.Clear();
        box.SetText(c.box, c.present);
        EXPECT_EQ(box.KeyAllowed(c.box, c.code, c.caret), c.passes);
    }
    // With a comma locale the comma is the separator and the point is refused.
    DecimalSeparator = ',';
    box.Clear();
    EXPECT_TRUE(box.KeyAllowed("txtValueY", ',', 0));
    EXPECT_FALSE(box.KeyAllowed("txtValueY", '.', 0));
    box.SetText("txtValueY", "0,5");
    EXPECT_FALSE(box.KeyAllowed("txtValueY", ',', 3));
    // The comma is also used when the text is read: "0,5" is stored as 0.5.
    EXPECT_DOUBLE_EQ(*wave->EditY, 0.5);
    DecimalSeparator = '.';
}

// The wave's indices run from 0 to 99. The centre box stays one point inside at both ends, so it
// is held to 1 .. 98 and turns an empty text into 1.
TEST_F(TypedEntryTest, IndexBoxesClampToTheActiveWave) {
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
    };
    // Leading zeros depend on the box: the zoom box leaves "05" as typed, the line box rewrites
    // "007" to "7".
    const Case cases[] = {
        {"ZoomHX1", "150", "99"},   {"ZoomX2", "99", "99"},  {"ZoomHX2", "05", "05"},
        {"ZoomHX1", "", ""},        {"ZoomCenterX", "150", "98"}, {"ZoomCenterX", "0", "1"},
        {"ZoomCenterX", "", "1"},   {"txtLineX1", "150", "99"},   {"txtLineX2", "007", "7"},
        {"txtValueX", "98", "98"},
        {"ZoomHX2", "123456789012345678901234567890", "99"},  // never converted to an int
        {"txtValueX", "123456789012345678901234567890", "99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        box.Clear();
        // Writing "5" first makes the typed text a real change. Without it the empty text would
        // equal what the cleared box holds, and no rule would run to turn it into "1".
        box.SetText(c.box, "5");
        box.SetText(c.box, c.typed);
        EXPECT_EQ(box.Text(c.box), c.shown);
    }
    // These fields were set by cases further up and survived the later calls of Clear, which
    // empties boxes but not the wave. EditX holds the result of its last case, the 30-digit text.
    EXPECT_EQ(wave->LineX1, 99);
    EXPECT_EQ(wave->LineX2, 7);
    EXPECT_EQ(wave->EditX, 99);

    // Emptying a stored box keeps its field.
    box.SetText("txtLineX1", "");
    EXPECT_EQ(wave->LineX1, 99);
}

TEST_F(TypedEntryTest, RewritesRunTheRuleNestedAndUnchangedWritesRunNothing) {
    box.SetText("txtLineX1", "150");
    // Typed "150", then the rule's rewrite to "99" (whose nested run finds it in range).
    EXPECT_EQ(writes, (std::vector<std::string>{"txtLineX1=150", "txtLineX1=99"}));
    EXPECT_EQ(wave->LineX1, 99);
    writes.clear();
    // A marker set behind the box's back: had the rule run again for "99", it would have put 99
    // back here.
    wave->LineX1 = 3;
    box.SetText("txtLineX1", "99");  // the text it holds: no change, no rule
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(wave->LineX1, 3);
}

TEST_F(TypedEntryTest, LevelBoxesClampToHalfTheAmplitude) {
    struct Case {
        const char* box;
        int unitPair;
        bool millivolts;
        const char* typed;
        const char* shown;
        double stored;
    };
    // With 2 V the limit is 1 in volts and 1000 in millivolts. The field holds the number in the
    // unit of its box, so "1500" in millivolts is stored as 1000.0, not as 1.0.
    const Case cases[] = {
        {"txtValueY", 2, false, "1.5", "1", 1.0},
        {"txtValueY", 2, false, "-1", "-1", -1.0},
        {"txtLineY1", 0, false, "-3", "-1", -1.0},
        {"ZoomVY1", 3, true, "1500", "1000", 1000.0},
        {"ZoomY2", 6, true, "-999", "-999", -999.0},
        {"txtLineY2", 1, false, "-", "-", 0.0},  // partial texts store 0
        {"txtLineY2", 1, false, ".", ".", 0.0},
        {"txtLineY1", 0, false, "5-5", "0", 0.0},  // a minus inside: the text becomes 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        box.Clear();
        // The unit must be chosen before the text is written, because the rule reads and clamps
        // the number in the unit then in force.
        if (c.millivolts) box.UnitClick(c.unitPair, true);
        box.SetText(c.box, c.typed);
        EXPECT_EQ(box.Text(c.box), c.shown);
        // The order is that of the unit pairs, so unitPair picks the field belonging to the box.
        std::optional<double>* field[] = {&wave->LineY1,  &wave->LineY2,  &wave->EditY,
                                          &wave->ZoomVY1, &wave->ZoomVY2, &wave->ZoomY1,
                                          &wave->ZoomY2};
        // Stops the test here if the field is empty, since the next line dereferences it.
        ASSERT_TRUE(field[c.unitPair]->has_value());
        EXPECT_DOUBLE_EQ(**field[c.unitPair], c.stored);
        // The unit is kept in the wave, so it is switched back for later cases. This comes after
        // the checks because a unit click reads the number anew and can change text and field.
        if (c.millivolts) box.UnitClick(c.unitPair, false);
    }
    // The line and point level boxes move the caret to the end on every change.
    EXPECT_NE(std::count(caretMoves.begin(), caretMoves.end(), "txtLineY1"), 0);
    // One case did write to ZoomVY1, so a count of zero means its writes moved no caret.
    EXPECT_EQ(std::count(caretMoves.begin(), caretMoves.end(), "ZoomVY1"), 0);
}

// Leaving rounds to four decimals in volts and one in millivolts.
TEST_F(TypedEntryTest, LeavingALevelBoxFormatsItOrKeepsItEmpty) {
    box.SetText("txtValueY", "0.12346");
    box.Leave("txtValueY");
    EXPECT_EQ(box.Text("txtValueY"), "0.1235");
    // The rounded number is stored too, so field and text agree: 0.12346 becomes 0.1235 in both.
    EXPECT_DOUBLE_EQ(*wave->EditY, 0.1235);

    box.SetText("txtValueY", "-");
    box.Leave("txtValueY");
    EXPECT_EQ(box.Text("txtValueY"), "0.0000");
    EXPECT_DOUBLE_EQ(*wave->EditY, 0.0);

    box.SetText("txtValueY", "");  // emptied while its field holds a value
    box.Leave("txtValueY");
    EXPECT_EQ(box.Text("txtValueY"), "0.0000");

    // Empty text alone does not decide the outcome: with a value in the field the box above became
    // "0.0000", with an empty field both stay empty.
    wave->EditY.reset();  // the mode was switched on: the field is empty
    box.SetText("txtValueY", "");
    box.Leave("txtValueY");
    EXPECT_EQ(box.Text("txtValueY"), "");
    EXPECT_FALSE(wave->EditY);

    // Pair 5 is ZoomY1; in millivolts 12.34 is cut to one decimal.
    box.UnitClick(5, true);
    box.SetText("ZoomY1", "12.34");
    box.Leave("ZoomY1");
    EXPECT_EQ(box.Text("ZoomY1"), "12.3");
    EXPECT_DOUBLE_EQ(*wave->ZoomY1, 12.3);
}

TEST_F(TypedEntryTest, EnterStoresThenRunsTheZoomOk) {
    // The redraws of the document code and of the commands themselves.
    std::vector<int> redraws;
    std::vector<bool> full;
    const int width = 500, height = 400;
    RedrawRecorder recorder(redraws, full, width, height);
    // Writes to the same list as the recorder, so the counts below cover redraws by either way.
    Hooks().RedrawAnalogWave = [&](int slot, bool) { redraws.push_back(slot); };
    // The mode stays on for the whole test, also when Enter comes from ZoomVY1, which is not a
    // region box.
    wave->ZoomRegionMode = true;
    box.SetText("ZoomY1", "0.12346");
    box.Enter("ZoomY1");
    EXPECT_EQ(box.Text("ZoomY1"), "0.12346") << "the region boxes store unformatted";
    EXPECT_DOUBLE_EQ(*wave->ZoomY1, 0.12346);
    EXPECT_EQ(redraws.size(), 1u) << "the zoom OK ran";

    // Unlike the region box above, this one is formatted on Enter. The count goes on from the
    // first Enter, so 2 means one more redraw.
    box.SetText("ZoomVY1", "0.12346");
    box.Enter("ZoomVY1");
    EXPECT_EQ(box.Text("ZoomVY1"), "0.1235");
    EXPECT_DOUBLE_EQ(*wave->ZoomVY1, 0.1235);
    EXPECT_EQ(redraws.size(), 2u) << "any zoom box runs the OK of the wave's zoom mode";
}

// EditAllowed compares the text before with the whole text after an edit, as for a paste. One
// refused character refuses all of it: "12" to "12a4" fails although the 4 alone would pass.
TEST_F(TypedEntryTest, EditsThatTheKeyFilterRefusesAreRefusedWhole) {
    // With the usual 2 V the starting texts "1.5" and "5" would be clamped to 1, and the cases
    // would start from another text.
    wave->Vpp = 1e8;
    struct Case {
        const char* box;
        const char* before;
        const char* after;
        bool allowed;
    };
    const Case cases[] = {
        {"ZoomHX1", "12", "1234", true},
        {"ZoomHX1", "12", "12a4", false},
        {"ZoomHX1", "", "-5", false},
        {"txtLineY1", "1.5", "1.5.2", false},
        {"txtLineY1", "", "-0.25", true},
        {"txtLineY1", "5", "5-5", false},
        {"txtLineY1", "1.5", "1", true},          // deleting always passes
        {"txtLineY1", "1.5", ".", false},         // typed over a selection holding the separator
        {"txtLineY1", "", "12345678", false},     // the eighth character
        {"ZoomHX2", "", "98765432109876543210", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.before + " -> " + c.after);
        box.Clear();
        box.SetText(c.box, c.before);
        EXPECT_EQ(box.EditAllowed(c.box, box.Text(c.box), c.after), c.allowed);
    }
}

// A unit click keeps the digits and reads them in the new unit, then clamps and formats. "500.0"
// typed in millivolts is read as 500 V, limited to 1 V and shown as "1.0000".
TEST_F(TypedEntryTest, UnitButtonsReadTheNumberInTheNewUnit) {
    struct Case {
        int pair;
        bool fromMillivolts;
        const char* text;
        const char* shown;
        double stored;
    };
    const Case cases[] = {
        {2, false, "0.5000", "0.5", 0.5},      // 0.5 V becomes 0.5 mV, not 500
        {0, true, "500.0", "1.0000", 1.0},     // 500 V is beyond +1 V
        {0, true, "-500.0", "-1.0000", -1.0},
        {3, false, "0.1234", "0.1", 0.1},
    };
    // Indexed by unit pair, as is the field list below.
    const char* boxes[] = {"txtLineY1", "txtLineY2", "txtValueY", "ZoomVY1"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box.Clear();
        box.UnitClick(c.pair, c.fromMillivolts);
        box.SetText(boxes[c.pair], c.text);
        box.UnitClick(c.pair, !c.fromMillivolts);
        EXPECT_EQ(box.Text(boxes[c.pair]), c.shown);
        std::optional<double>* field[] = {&wave->LineY1, &wave->LineY2, &wave->EditY,
                                          &wave->ZoomVY1};
        EXPECT_DOUBLE_EQ(**field[c.pair], c.stored);
        // The button of the unit in force is disabled and the other one enabled, so VAresBtn can
        // be pressed only while the box is in millivolts.
        const bool mv = !c.fromMillivolts;
        EXPECT_EQ(ui->IsEnabled(Indexed("VAresBtn", c.pair)), mv);
        EXPECT_EQ(ui->IsEnabled(Indexed("mVAresBtn", c.pair)), !mv);
    }
    EXPECT_EQ(wave->ZoomVY1Unit, 1000);

    // An empty box stays empty; only the unit changes.
    box.Clear();
    // Set directly in the record, so that the field has a value while the box is empty. The click
    // then neither converts nor clamps the 30.0.
    wave->LineY1 = 30.0;
    wave->LineY1Unit = 1000;
    box.UnitClick(0, false);
    EXPECT_EQ(box.Text("txtLineY1"), "");
    EXPECT_EQ(wave->LineY1Unit, 1);
    EXPECT_DOUBLE_EQ(*wave->LineY1, 30.0);
}

TEST_F(TypedEntryTest, NothingIsStoredWithoutAnActiveAnalogWindow) {
    // Tag 12 does not lead to an analog wave, so the rule has neither limits to clamp to nor a
    // record to store in.
    ui->activeTag = 12;
    box.SetText("txtLineX1", "150");
    EXPECT_EQ(box.Text("txtLineX1"), "150") << "the text stays as typed, unclamped";
    EXPECT_FALSE(wave->LineX1);
}

// Runs without the fixture and so sets the separator itself. The second argument is the unit: 1
// gives four decimals, 1000 gives one. Texts without a number count as zero, and a negative value
// that rounds to zero loses its sign.
TEST(FormatVoltageText, VoltsAndMillivolts) {
    DecimalSeparator = '.';
    EXPECT_EQ(shell::FormatVoltageText("0.5", 1), "0.5000");
    EXPECT_EQ(shell::FormatVoltageText("12.34", 1000), "12.3");
    EXPECT_EQ(shell::FormatVoltageText("", 1), "0.0000");
    EXPECT_EQ(shell::FormatVoltageText("-", 1000), "0.0");
    EXPECT_EQ(shell::FormatVoltageText("-0.00004", 1), "0.0000");
}
