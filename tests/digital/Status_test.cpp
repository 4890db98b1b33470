// The digital status bar and the digital toolbar and menu states.
#include "digital/DigitStatus.h"
#include "digital/DigitView.h"
#include "tests/digital/DigitFixture.h"

using namespace quillon;
using namespace quillon::core;

using namespace digital;

namespace {

// Sets document and window state directly, calls the refresh functions and compares what they
// wrote to the recorded ui. The status bar tests check which panel is shown and the texts in it;
// the later tests check the enabled states of toolbar buttons and menu items. Each test builds its
// document first and changes fields afterwards, because the refresh functions read the fields as
// they stand at the call. Where a test must tell a fresh write from an old one, it empties the
// record before the call.
class StatusTest : public DigitTest {
public:
    // The one digital panel shown.
    std::string ShownPanel() {
        std::string shown;
        // Panels shown together are joined with a plus in this order, so a match with a single
        // name also proves the other two hidden.
        for (const char* p : {"picDigitDispTimeBar", "picSelect", "picDigitFind_Edit"})
            if (ui->visible[p]) shown += shown.empty() ? p : std::string("+") + p;
        return shown;
    }
    void BuildDoc() {
        // Captions are compared in English, so the language is set before anything is refreshed.
        // At a rate of 1000 one dot lasts 1 ms, which makes dot numbers and times easy to compare.
        LanguageIndex = LanguageEnglish;
        DocBuilder().Dots(1000).Rate(1000).Channel("A", 0).Channel("B", 1).Build();
    }
};

TEST_F(StatusTest, PanelsFollowTheirPriority) {
    struct Case { bool edit, find, selection, dragging; const char* panel; const char* message; };
    // Edit wins over find and find over selection, while dragging the cursor overrides all three:
    // the last case sets every flag and still expects the time bar.
    const Case cases[] = {
        {true, true, true, false, "picDigitFind_Edit", "Edit appointed value manually"},
        {false, true, true, false, "picDigitFind_Edit", "Find appointed value manually"},
        {false, false, true, false, "picSelect", "Select waveform data"},
        {false, false, false, false, "picDigitDispTimeBar", "Idle work mode"},
        {true, true, true, true, "picDigitDispTimeBar", "Idle work mode"},
    };
    for (const Case& c : cases) {
        // A new document for each case keeps the flags of the case before from leaking in.
        BuildDoc();
        Doc().PointEditMode = c.edit;
        Doc().FindMode = c.find;
        Doc().HasSelection = c.selection;
        Doc().DraggingCursor = c.dragging;
        RefreshDigitStatusBar();
        EXPECT_EQ(ShownPanel(), c.panel);
        // Each panel has its own message label, so the text is looked up in the one belonging to
        // the expected panel.
        const std::string label = std::string(c.panel) == "picSelect" ? "lblSelectDataMessage"
                                  : std::string(c.panel) == "picDigitFind_Edit" ? "lblFind_Edit_Message"
                                                                                : "lblDigitIdleMessage";
        EXPECT_EQ(ui->caption[label], c.message);
    }
}

TEST_F(StatusTest, TimeBarShowsDotsOrTimes) {
    BuildDoc();
    Doc().CursorDot = 500;
    Doc().PointerDot = 250;
    RefreshDigitStatusBar();
    EXPECT_EQ(ui->caption["lblTimeBar"], "500");
    EXPECT_EQ(ui->caption["lblPointers"], "250");
    // The interval is the pointer minus the cursor, 250 - 500 = -250, so a pointer left of the
    // cursor gives a negative value.
    EXPECT_EQ(ui->caption["lblInterval"], "-250");
    // No refresh is called here: the toggle itself must tick the menu item, rewrite the captions
    // and ask for a redraw.
    ToggleShowTime();
    EXPECT_TRUE(ui->checked["mnuDigitView_ShowTime"]);
    EXPECT_EQ(ui->caption["lblTimeBar"], "500.000000ms");
    EXPECT_EQ(ui->caption["lblPointers"], "250.000000ms");
    EXPECT_EQ(ui->caption["lblInterval"], "-250.000000ms");
    EXPECT_TRUE(window->redraws.back().frame && window->redraws.back().traces);
    // ShowTime is still on, so the zero rate alone brings the dot numbers back.
    Doc().Rate = 0;  // no time without a rate
    RefreshDigitStatusBar();
    EXPECT_EQ(ui->caption["lblTimeBar"], "500");
}

TEST_F(StatusTest, SelectionPanelCountsDotsAndShowsTimesForItsEnds) {
    BuildDoc();
    Doc().HasSelection = true;
    Doc().SelStartDot = 10;
    Doc().SelEndDot = 19;
    RefreshDigitStatusBar();
    EXPECT_EQ(ui->caption["lblStart"], "10");
    EXPECT_EQ(ui->caption["lblEnd"], "19");
    // Both ends count: 19 - 10 + 1 = 10. The count stays in dots when the ends turn into times.
    EXPECT_EQ(ui->caption["lblSelectDot"], "10");
    Doc().ShowTime = true;
    RefreshDigitStatusBar();
    EXPECT_EQ(ui->caption["lblStart"], "10.000000ms");
    EXPECT_EQ(ui->caption["lblEnd"], "19.000000ms");
    EXPECT_EQ(ui->caption["lblSelectDot"], "10");
}

TEST_F(StatusTest, FindAndEditPanelsEmptyWhatIsNotTypedAndLockTheValueInFind) {
    BuildDoc();
    Doc().PointEditMode = true;
    // A dot of -1 and an empty value mean nothing typed yet, and the boxes must lose their old
    // text rather than show -1 or 0.
    Doc().EditDot = -1;
    Doc().EditValue.reset();
    Doc().EditName = "A";
    ui->text["txtDigitX"] = ui->text["txtDigitY"] = "old";
    RefreshDigitStatusBar();
    EXPECT_EQ(ui->text["txtDigitX"], "");
    EXPECT_EQ(ui->text["txtDigitY"], "");
    EXPECT_EQ(ui->text["txtName"], "A");
    EXPECT_FALSE(ui->locked["txtDigitY"]);
    // A typed 30 is a value like any other.
    Doc().EditValue = 30;
    ui->text["txtDigitY"] = "30";
    RefreshDigitStatusBar();
    EXPECT_EQ(ui->text["txtDigitY"], "30");
    // Point editing has to go off first, since it takes priority over find and would leave the
    // value box unlocked.
    Doc().PointEditMode = false;
    Doc().FindMode = true;
    Doc().FoundValueText = "B1";
    RefreshDigitStatusBar();
    EXPECT_TRUE(ui->locked["txtDigitY"]);
    EXPECT_EQ(ui->text["txtDigitY"], "B1");
}

TEST_F(StatusTest, WithoutADigitalDocumentTheBarAsksForANewFileWhileTheDigitalToolsShow) {
    BuildDoc();
    // With no active document two panels show at once, and old captions such as the 7 set next
    // must be emptied.
    ui->activeTag = -1;
    ui->caption["lblTimeBar"] = "7";
    RefreshDigitStatusBar();
    EXPECT_EQ(ShownPanel(), "picDigitDispTimeBar+picSelect");
    EXPECT_EQ(ui->caption["lblDigitIdleMessage"], "Create a new file");
    EXPECT_EQ(ui->caption["lblTimeBar"], "");
    // With the analog tools shown (an analog window active) nothing changes.
    EditorMode = 0;
    ui->activeTag = 2;
    // Emptied after the refresh above, so that an entry found below can come from the two calls
    // that follow alone.
    ui->log.clear();
    RefreshDigitStatusBar();
    ToggleShowTime();
    EXPECT_TRUE(ui->log.empty());
}

TEST_F(StatusTest, ToolbarFollowsTheActiveDocument) {
    // Rows are the number of channels built. Saving, expanding and undoing need at least one,
    // sorting needs two, and inserting and ZoomNotAresBtn work with none.
    struct Case { const char* what; int rows; const char* button; int expected; };
    const Case cases[] = {
        {"rows", 2, "SaveAresBtn", 1}, {"no rows", 0, "SaveAresBtn", 0},
        {"rows", 2, "InsertNodeAresBtn", 1}, {"no rows", 0, "InsertNodeAresBtn", 1},
        {"rows", 2, "SortAresBtn", 1}, {"one row", 1, "SortAresBtn", 0},
        {"rows", 2, "ExpandAllAresBtn", 1}, {"no rows", 0, "CloseAllAresBtn", 0},
        {"rows", 2, "ZoomNotAresBtn", 1}, {"no rows", 0, "ZoomNotAresBtn", 1},
        {"no rows", 0, "UndoAresBtn", 0}, {"rows", 2, "UndoAresBtn", 1},
        {"rows", 2, "ExpandsuitAresBtn", 1}, {"rows", 2, "ZoomUndoAresBtn", 0},
    };
    for (const Case& c : cases) {
        DocBuilder b;
        b.Dots(1000);
        for (int i = 0; i < c.rows; ++i) b.Channel("R" + std::to_string(i), i);
        b.Build();
        // Set for every case, so the disabled undo button of the empty document comes from its
        // missing rows and not from a missing undo step.
        Doc().CanUndo = true;
        UpdateDigitToolbar();
        EXPECT_EQ(ui->State(c.button), c.expected) << c.what << " " << c.button;
    }
    EXPECT_EQ(ui->face["ExpandsuitAresBtn"], 201);
}

TEST_F(StatusTest, ZoomButtonsAndTheInsertLimitAtSixteenChannels) {
    DocBuilder b;
    b.Dots(1000);
    for (int i = 0; i < 16; ++i) b.Channel("C" + std::to_string(i), i);
    b.Build();
    // Set after Build, so that the values tested are these. Dot 999 is the last of 1000, so the
    // whole pattern is in view at the smallest zoom and both zoom buttons go off.
    Doc().Zoom = SmallestZoom;
    Doc().LastVisibleDot = 999;
    UpdateDigitToolbar();
    EXPECT_EQ(ui->State("ZoomInAresBtn"), 0);
    EXPECT_EQ(ui->State("ZoomOutAresBtn"), 0);
    // Sixteen channels is the limit: the same button is on with none or two in the test above.
    EXPECT_EQ(ui->State("InsertNodeAresBtn"), 0);
    UpdateDigitViewMenu();
    UpdateDigitDrawMenu();
    EXPECT_EQ(ui->State("mnuDigitViewZoomIn"), 0);
    EXPECT_EQ(ui->State("mnuDigitViewZoomOut"), 0);
    EXPECT_EQ(ui->State("mnuDigitDrawInsertNode"), 0);
    Doc().Zoom = 1.0;
    // One dot is now out of view and the zoom is above the smallest, so both buttons come back.
    Doc().LastVisibleDot = 998;
    UpdateDigitToolbar();
    EXPECT_EQ(ui->State("ZoomInAresBtn"), 1);
    EXPECT_EQ(ui->State("ZoomOutAresBtn"), 1);
}

TEST_F(StatusTest, WithoutDigitalWindowsEverythingButTheNewOpenAndHelpButtonsIsOff) {
    BuildDoc();
    DigitWindowCount = 0;
    // BuildDoc may have left states behind; after clearing, each state read below was written by
    // the updates that follow.
    ui->enabled.clear();
    UpdateDigitToolbar();
    for (const char* on : {"NewAnaWaveAresBtn", "OpenAresBtn", "NewDigitWaveAresBtn", "OpenDigitAresBtn", "HelpAresBtn"})
        EXPECT_EQ(ui->State(on), 1) << on;
    for (const char* off : {"UndoAresBtn", "PasteAresBtn", "SaveAresBtn", "CutAresBtn", "InsertNodeAresBtn",
                            "ZoomNotAresBtn", "ExpandsuitAresBtn", "BranchToBusAresBtn"})
        EXPECT_EQ(ui->State(off), 0) << off;
    UpdateDigitEditMenu();
    UpdateDigitViewMenu();
    UpdateDigitChangeMenu();
    EXPECT_EQ(ui->State("mnuDigitEdit_SelectAll"), 0);
    EXPECT_EQ(ui->State("mnuDigitView_ShowTime"), 0);
    EXPECT_EQ(ui->State("mnuDigitChange_Property"), 0);
    // An analog child active with digital windows open: the five stay on,
    // the rest untouched.
    DigitWindowCount = 1;
    ui->activeTag = 3;
    ui->enabled.clear();
    UpdateDigitToolbar();
    EXPECT_EQ(ui->State("HelpAresBtn"), 1);
    // State gives -1 for a control not written since the clear, which tells untouched apart from
    // disabled (0).
    EXPECT_EQ(ui->State("SaveAresBtn"), -1);
    UpdateDigitEditMenu();
    UpdateListPopupMenu();
    UpdateWavePopupMenu();
    EXPECT_EQ(ui->State("MnuDigitEdit_Undo"), -1);
    EXPECT_EQ(ui->State("mnuDigitListPopMenu_Undo"), -1);
}

TEST_F(StatusTest, PopupsEnableByTheirOwnFlags) {
    BuildDoc();
    // The two flags are set against each other so that each popup shows which one it follows: Cut
    // is on in the list popup and off in the wave popup.
    Doc().ListSelectMode = true;
    Doc().HasSelection = false;
    DataClipAvailable = true;
    // Lines are 30 pixels high, so 45 falls in the second of the two lines, while 75 further down
    // falls in a third that does not exist.
    Doc().PopupY = 45.0f;
    UpdateListPopupMenu();
    UpdateWavePopupMenu();
    EXPECT_EQ(ui->State("mnuDigitListPopMenu_Cut"), 1) << "the list popup follows the list mode";
    EXPECT_EQ(ui->State("mnuDigitListPopMenu_Value"), 1);
    EXPECT_EQ(ui->State("mnuDigitWavePicPopMenu_Cut"), 0) << "the wave popup follows the selection";
    EXPECT_EQ(ui->State("mnuDigitWavePicPopMenu_Paste"), 1);
    EXPECT_EQ(ui->State("mnuDigitWavePicPopMenu_SelectEntire"), 1);
    Doc().PopupY = 75.0f;  // below the two lines
    UpdateWavePopupMenu();
    EXPECT_EQ(ui->State("mnuDigitWavePicPopMenu_SelectEntire"), 0);
    DocBuilder().Dots(10).Build();
    UpdateWavePopupMenu();
    EXPECT_EQ(ui->State("mnuDigitWavePicPopMenu_Paste"), 0) << "no rows to paste into";
    // Set without ToggleShowTime, so the tick has to come from the menu update reading the
    // document.
    Doc().ShowTime = true;
    UpdateDigitViewMenu();
    EXPECT_TRUE(ui->checked["mnuDigitView_ShowTime"]);
}

}  // namespace
