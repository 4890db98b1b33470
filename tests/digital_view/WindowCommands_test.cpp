// The digital window's close question and unload, the read-back document's
// window, the digital commands through the real main window's buttons and
// menus, and the print preview of a digital picture.
#include "tests/digital_view/DigitWindowFixture.h"
#include "tests/digital/DigitFixture.h"
#include "tests/support/PrintDialogs.h"

#include "digital/DigitRows.h"
#include "digital/DigitSelection.h"
#include "digital/DigitUndo.h"
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "platform/FileDialog.h"
#include "shell/DigitalCommands.h"
#include "digital/DigitPropertyDialog.h"
#include "digital_view/DigitPropertyFrm.h"
#include "tests/support/DialogDriver.h"
#include "shell/DigitalMenus.h"
#include "shell/ShellState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <fstream>
#include <iterator>

using namespace quillon;
using namespace quillon::digital_view;
using namespace quillon::core;

namespace {

using namespace digital;
using platform::MsgAnswer;

// Runs the digital commands through the main form's buttons, its menu items and the shell's
// services, then checks the windows and the records in DigitWaves. A test usually builds its
// document with WindowWithChannels, which leaves the new slot in CurrentDigitWave, then triggers a
// command and calls Settle where the effect needs the event loop. Answers to message boxes, file
// dialogs and print dialogs are queued or set before the action that asks for them. Property input
// goes through the real dialog, while other dialogs are replaced by counting hooks in
// DigitDialogs.
class WindowCommandsTest : public DigitWindowTest {
protected:
    void SetUp() override {
        DigitWindowTest::SetUp();
        shell::WireDigitalMenus(*form);
    }
    void TearDown() override {
        // The hooks set by the tests capture local counters by reference, so they must not outlive
        // the test.
        shell::DigitDialogs() = {};
        DigitWindowTest::TearDown();
    }
    // A window whose document has `channels` single channels on bits 0...
    DigitWaveFrm* WindowWithChannels(int channels, std::int32_t dots = 100) {
        DigitWaveFrm* w = NewWindow(dots);
        DocBuilder b(CurrentDigitWave);
        b.Dots(dots);
        for (int i = 0; i < channels; ++i) b.Channel("C" + std::to_string(i), i);
        // The title given by NewWindow is read before Build and written back to the built
        // document, so slot and window still agree on it.
        const std::string title = DigitWaves[CurrentDigitWave].Title;
        b.Build().Title = title;
        return w;
    }
    static std::vector<std::string> Names(int slot) {
        std::vector<std::string> out;
        // Counts to RowCount and not to the size of Rows, which may hold spare entries, as in the
        // read-back test with 17 entries for 16 rows.
        for (int i = 0; i < DigitWaves[slot].RowCount; ++i) out.push_back(DigitWaves[slot].Rows[i].Name);
        return out;
    }
    void Close(DigitWaveFrm* w) {
        // Without this Qt would delete the widget after the close, and the caller's pointer would
        // dangle.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->close();
        Settle();
    }
};

// Yes runs the document's real save: a document without a file asks for
// one, and the window closes only when the file was written.
TEST_F(WindowCommandsTest, CloseQuestionDecidesWhetherTheWindowCloses) {
    // Says what the save's file dialog returns. None stands for the cases in which no file dialog
    // may appear at all.
    enum class Pick { None, Cancel, MissingFolder, NewFile };
    struct Case {
        const char* what;
        bool modified;
        // Answers are used in order. The failed write needs two: Yes to the question, then Ok to
        // the error message.
        std::vector<MsgAnswer> answers;
        Pick pick;  // the answer of the save's file dialog
        bool closes;
    };
    const Case cases[] = {
        {"unmodified: no question", false, {}, Pick::None, true},
        {"No drops the changes", true, {MsgAnswer::No}, Pick::None, true},
        {"Cancel keeps the window", true, {MsgAnswer::Cancel}, Pick::None, false},
        {"Yes with the file dialog cancelled keeps the window", true, {MsgAnswer::Yes}, Pick::Cancel, false},
        {"Yes with a failed write keeps the window", true, {MsgAnswer::Yes, MsgAnswer::Ok}, Pick::MissingFolder,
         false},
        {"Yes with a written file closes", true, {MsgAnswer::Yes}, Pick::NewFile, true},
    };
    int fileDialogs = 0;
    std::string answer;
    // The responder refers to locals of this test, so the previous one has to be restored before
    // the test returns.
    auto previous = platform::SetFileDialogResponder(
        [&](const platform::FileDialogRequest& r) -> std::optional<platform::FileDialogResult> {
            ++fileDialogs;
            EXPECT_TRUE(r.save);
            // An answer without text is passed on as nullopt, which the save sees as a cancelled
            // dialog.
            if (answer.empty()) return std::nullopt;
            return platform::FileDialogResult{answer, 1};
        });
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DigitWaveFrm* w = WindowWithChannels(1);
        const int slot = CurrentDigitWave;
        DigitWaves[slot].Modified = c.modified;
        // The number grows with each case, so a file written by one case cannot satisfy the check
        // of another.
        const std::string file = TempFolder() + "/closed" + std::to_string(n++) + ".DPAT";
        answer = c.pick == Pick::NewFile         ? file
                 : c.pick == Pick::MissingFolder ? TempFolder() + "/no such folder/x.DPAT"
                                                 : "";
        fileDialogs = 0;
        messages->shown.clear();
        for (MsgAnswer a : c.answers) messages->Expect(a);
        // The widget has to survive its close, because the cases that keep the window use it again
        // at the end of the loop.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // QWidget::close returns false when the window refuses the close event, so the result
        // tells whether the question let it go.
        const bool closed = w->close();
        Settle();
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(DigitSlotUsed[slot], !c.closes);
        // A closed window's document gives back its words; one that stays keeps them.
        EXPECT_EQ(DigitWordBytes(DigitWaves[slot]) == 0, c.closes);
        EXPECT_EQ(fileDialogs, c.pick == Pick::None ? 0 : 1);
        // Fewer boxes than answers means a missing question, more means an extra one; the
        // unmodified case expects none.
        EXPECT_EQ(messages->shown.size(), c.answers.size());
        if (!c.answers.empty() && !messages->shown.empty()) {
            EXPECT_EQ(messages->shown[0].text, "Save changes to Digital Waveform " + std::to_string(slot) + " ?");
        }
        if (c.pick == Pick::MissingFolder) {
            // rfind with position 0 tests for a prefix. The text after the path is the reason for
            // the failure and is left open.
            EXPECT_EQ(messages->LastText().rfind("The file could not be saved: " + answer, 0), 0u);
        }
        std::ifstream written(file, std::ios::binary);
        EXPECT_EQ(written.is_open(), c.pick == Pick::NewFile);
        if (c.pick == Pick::NewFile) {
            const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
            EXPECT_NE(bytes.find("C0"), std::string::npos) << "the channel's name is in the file";
            // The record can still be read after the close: the slot is free, but its path and
            // flags keep their last values.
            EXPECT_EQ(DigitWaves[slot].FilePath, file);
            EXPECT_FALSE(DigitWaves[slot].Modified);
        }
        if (!c.closes) {
            EXPECT_TRUE(DigitWaves[slot].Modified);
            // Clearing the flag lets the clean-up close go through without a question, for which
            // no answer is queued.
            DigitWaves[slot].Modified = false;
            Close(w);
        }
    }
    platform::SetFileDialogResponder(previous);
}

// The digital New button: the real property dialog for a new document; Cancel opens nothing, OK opens the document with the typed
// length; at ten windows the limit is told and no dialog opens.
TEST_F(WindowCommandsTest, NewAsksForThePropertiesAndOpensTheDocumentOnOk) {
    shell::WireDigitalCommands(*form);
    DialogDriver driver;
    std::vector<bool> modifyModes;
    // Queues the treatment of one dialog. `ok` and `dots` are captured by value because the
    // handler runs later, when this call has long returned.
    auto answer = [&](bool ok, QString dots) {
        driver.Then<QDialog>([&modifyModes, ok, dots](QDialog* dialog) {
            auto* property = dynamic_cast<DigitPropertyFrm*>(dialog);
            if (!property) {
                ADD_FAILURE() << "not the property dialog: " << dialog->objectName().toStdString();
                // A wrong dialog is rejected after the failure is noted, so it does not stay open
                // and hold up the test.
                dialog->reject();
                return;
            }
            modifyModes.push_back(SharedDigitPropertyModel().ModifyMode());
            if (!ok) {
                property->findChild<platform::AresButton*>("CancelAresBtn")->click();
                return;
            }
            auto* box = property->findChild<QLineEdit*>("DotnumTxt");
            // Selecting the old text makes the first key replace it. The digits are sent as single
            // key presses so that the box handles them as typed input.
            box->selectAll();
            for (const QChar c : dots) {
                QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
                QApplication::sendEvent(box, &press);
            }
            property->findChild<platform::AresButton*>("OkAresBtn")->click();
        });
    };
    // The queue matches the order of the clicks below: the first dialog is cancelled, the second
    // is confirmed with 300 dots.
    answer(false, "");
    answer(true, "300");
    driver.Start();

    emit form->Button("NewDigitWaveAresBtn")->MouseClick(0);
    Settle();
    EXPECT_EQ(DigitWindowCount, 0) << "cancelled";
    EXPECT_FALSE(DigitSlotUsed[0]);
    // With false as its second argument the lookup gives null for a slot without a window.
    EXPECT_EQ(digital_view::DigitWindowOf(0, false), nullptr);

    emit form->Button("NewDigitWaveAresBtn")->MouseClick(0);
    Settle();
    EXPECT_EQ(modifyModes, (std::vector<bool>{false, false})) << "new-document mode";
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(DigitWindowCount, 1);
    EXPECT_TRUE(DigitSlotUsed[0]);
    EXPECT_EQ(DigitWaves[0].MaxDots, 300);
    DigitWaveFrm* w = digital_view::DigitWindowOf(0, false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Tag(), 10);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(EditorMode, 1);

    // The count alone is raised to the limit, since opening ten windows is not needed for the
    // refusal. It goes back to 1 at the end, to match the one window that is open.
    DigitWindowCount = MaxDigitWindows;
    messages->Expect(MsgAnswer::Ok);
    emit form->Button("NewDigitWaveAresBtn")->MouseClick(0);
    EXPECT_EQ(messages->LastText(), "Exceed maximum file numbers limit");
    EXPECT_EQ(driver.Unexpected(), 0u) << "no dialog at the limit";
    DigitWindowCount = 1;
}

TEST_F(WindowCommandsTest, ChineseQuestionAndTheLastWindowLeavesTheStartButtons) {
    DigitWaveFrm* w = WindowWithChannels(2);
    DigitWaves[0].Samples[3] = 7;
    BeginDigitEdit(0);  // an undo copy, and the pattern changed
    LanguageIndex = LanguageChinese;
    messages->Expect(MsgAnswer::No);
    // The window is the last one, so this close also has to bring the form's buttons back to their
    // start state, checked below.
    Close(w);
    EXPECT_EQ(messages->LastText(), "是否保存对 Digital Waveform 0 的更改？");
    EXPECT_EQ(DigitWindowCount, 0);
    // The last window closed: no document holds words or an undo copy.
    for (const DigitWaveRecord& d : DigitWaves) EXPECT_EQ(DigitWordBytes(d), 0u) << "slot " << &d - DigitWaves.data();
    EXPECT_EQ(DigitWaves[0].ListLines.LineCount, 0);
    EXPECT_EQ(DigitWaves[0].RowCount, 2) << "the rows stay until the slot is set up again";
    EXPECT_FALSE(form->Button("CutAresBtn")->isEnabled());
    EXPECT_TRUE(form->Button("NewDigitWaveAresBtn")->isEnabled());
}

TEST_F(WindowCommandsTest, ReadBackDocumentGetsAModifiedNormalWindow) {
    // Set beforehand so that the check for false below shows that opening the window resets it.
    ChildMaximized = true;
    const int slot = 0;
    DigitWaveRecord& d = DigitWaves[slot];
    d = DigitWaveRecord{};
    d.MaxDots = 50;
    d.Rate = 1000;
    d.Title = "STORED";
    d.RowCount = d.ChannelCount = 16;
    d.SampleLength = 50;
    // 65535 has bits 0 to 15 set, one for each of the 16 channels.
    d.ChannelMask = 65535;
    d.Samples.assign(51, 0);
    // All channels are low at even dots and high at odd ones, so the value at dot 1 reads B1.
    for (int i = 0; i < 50; ++i) d.Samples[i] = i & 1 ? 0xFFFF : 0;
    d.Rows.assign(17, DigitEntryRecord{});
    for (int r = 0; r < 16; ++r) {
        d.Rows[r].Width = 1;
        d.Rows[r].Name = "D" + std::to_string(r);
        d.Rows[r].FirstLine = r;
        d.Rows[r].Length = 50;
        d.Rows[r].MemberBits[0] = static_cast<std::uint8_t>(r);
    }
    // A stored position far from the expected cursor: the window comes up with its cursor at dot 1
    // and not at 30.
    d.Position = 30;
    digital_view::ShowUploadedDigitWave(slot);
    Settle();
    DigitWaveFrm* w = digital_view::DigitWindowOf(slot, false);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(ChildMaximized);
    EXPECT_EQ(w->Tag(), 10);
    // The document has no file, so the caption shows its title instead of a path.
    EXPECT_EQ(w->Caption().toStdString(), "STORED");
    EXPECT_TRUE(d.Modified);
    EXPECT_EQ(d.CursorDot, 1);
    EXPECT_DOUBLE_EQ(d.CursorX, 60.0);
    EXPECT_EQ(d.Rows[0].ValueText, "B1");
    EXPECT_TRUE(d.VScrollVisible) << "16 lines do not fit 10";
    // The bar takes 22 px on top of the 6 px that are left free without it, 28 px in all.
    EXPECT_EQ(w->DigitWavePic->width(), 515 - 28);
    // The list holds lines for the visible part, not for all 16 rows.
    EXPECT_EQ(d.ListLines.LineCount, d.VisibleLines);
    EXPECT_EQ(EditorMode, 1);
    EXPECT_EQ(DigitWindowCount, 1);
    // A read-back document asks before it closes.
    messages->Expect(MsgAnswer::No);
    Close(w);
    EXPECT_EQ(messages->shown.size(), 1u);
}

TEST_F(WindowCommandsTest, EveryTwinOfTheTableRunsTheSameCommand) {
    platform::MenuForm* menus = form->MenuForm();
    for (const shell::CommandWire& c : shell::DigitalCommandTable()) {
        for (const char* item : c.items) EXPECT_TRUE(menus->hasHandler(item)) << item;
        // A command may have menu items but no button, and then the pointer is null.
        if (c.button) {
            EXPECT_NE(form->Button(c.button), nullptr) << c.button;
        }
    }
    // Delete from each of its four places removes the selected channel.
    const char* deletes[] = {"MnuDigitEdit_Delete", "mnuDigitListPopMenu_Delete", "mnuDigitWavePicPopMenu_Delete"};
    for (const char* item : deletes) {
        // Each round opens another window while the earlier ones stay open, so the slot is read
        // afresh and not taken to be 0.
        WindowWithChannels(3);
        const int slot = CurrentDigitWave;
        SelectRowAtLine(slot, 2);
        // Selected data together with list-select mode marks the whole channel, the same state
        // that Select All leaves behind.
        SetDataSelected(slot, true);
        SetListSelectMode(slot, true);
        menus->trigger(item);
        Settle();
        EXPECT_EQ(Names(slot), (std::vector<std::string>{"C0", "C2"})) << item;
    }
    WindowWithChannels(3);
    SelectRowAtLine(CurrentDigitWave, 1);
    SetDataSelected(CurrentDigitWave, true);
    SetListSelectMode(CurrentDigitWave, true);
    shell::Services().DigitCommand("DeleteDigit");
    EXPECT_EQ(Names(CurrentDigitWave), (std::vector<std::string>{"C1", "C2"})) << "the shared Delete button";
}

TEST_F(WindowCommandsTest, SelectAllMakesAChannelSelectionThatCutRemoves) {
    WindowWithChannels(3, 40);
    // A row shorter than the document, to tell the two possible ends apart: the selection must run
    // to dot 39, not to dot 9.
    DigitWaves[0].Rows[1].Length = 10;
    form->MenuForm()->trigger("mnuDigitEdit_SelectAll");
    Settle();
    const DigitWaveRecord& d = DigitWaves[0];
    for (int r = 0; r < 3; ++r) {
        EXPECT_TRUE(d.Rows[r].ListSelected && d.Rows[r].DataSelected) << r;
        EXPECT_EQ(d.Rows[r].SelEnd, 39) << "the whole document, also for a shorter row";
    }
    EXPECT_TRUE(d.ListSelectMode);
    EXPECT_FALSE(d.WaveSelectMode);
    // Dots 0 to 39 are both included, which makes 40.
    EXPECT_EQ(form->Label("lblSelectDot")->text().toStdString(), "40");
    form->MenuForm()->trigger("MnuDigitEdit_Cut");
    Settle();
    // In list-select mode Cut takes the rows themselves out and does not merely change their dots.
    EXPECT_EQ(DigitWaves[0].RowCount, 0);
}

TEST_F(WindowCommandsTest, ZoomButtonsAndTheTimeBar) {
    DigitWaveFrm* w = WindowWithChannels(2, 1000);
    ASSERT_NE(w, nullptr);
    // At zoom 1 a dot is 60 px wide, so 150 px falls 30 px into dot 2. The cursor keeps this
    // column through the zooming, and that is why dot 2 is expected once the zoom is back at 1.
    DigitWaves[0].CursorX = 150;
    // Enabled first, so that the disabled state after the loop is the work of the zoom commands.
    form->Button("ZoomInAresBtn")->setEnabled(true);
    // Each click halves the zoom: 0.5, 0.25, then 0.125, the smallest step, where the button goes
    // off.
    for (int i = 0; i < 3; ++i) emit form->Button("ZoomInAresBtn")->MouseClick(0);
    EXPECT_EQ(DigitWaves[0].Zoom, 0.125);
    EXPECT_FALSE(form->Button("ZoomInAresBtn")->isEnabled());
    EXPECT_TRUE(form->Button("ZoomOutAresBtn")->isEnabled());
    form->MenuForm()->trigger("mnuDigitViewZoomDisable");
    EXPECT_EQ(DigitWaves[0].Zoom, 1.0);
    EXPECT_EQ(DigitWaves[0].CursorDot, 2);
    EXPECT_EQ(form->Label("lblTimeBar")->text().toStdString(), "2");
}

// Tools 9..12 write 0, 1, the inverse and a clock starting low over the
// selected dots of the selected row; the other dots and the other channel
// keep their levels. Tools 13 and 14 open the arbitrary-value and counting
// dialogs.
TEST_F(WindowCommandsTest, SideBarValueToolsActOnTheSelection) {
    auto before = [](std::int32_t k) { return k % 3 == 0 ? 1 : 0; };  // channel C0
    struct Case { int tool; std::function<int(std::int32_t)> inside; };
    const Case cases[] = {
        {9, [](std::int32_t) { return 0; }},
        {10, [](std::int32_t) { return 1; }},
        {11, [&](std::int32_t k) { return 1 - before(k); }},
        {12, [](std::int32_t k) { return (k - 2) % 2; }},
    };
    WindowWithChannels(2, 10);
    DigitWaveRecord& d = DigitWaves[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // Cleared for every case, so that the checks at its end show what this one tool has set.
        d.Modified = d.CanUndo = false;
        // Bit 0 is C0 with highs at dots 0, 3, 6 and 9. Bit 1 is C1, held high throughout, so a
        // tool that writes to the wrong channel shows up.
        for (std::int32_t k = 0; k < 10; ++k) d.Samples[k] = static_cast<DigitSampleWord>(before(k) | 0b10);
        d.Rows[0].DataSelected = true;
        d.Rows[0].SelStart = 2;
        // The end dot belongs to the selection, which therefore covers five dots. Tool 11 turns
        // their levels 0, 1, 0, 0, 1 into 1, 0, 1, 1, 0.
        d.Rows[0].SelEnd = 6;
        d.HasSelection = d.WaveSelectMode = true;
        shell::Services().DigitSideBarTool(c.tool, 0);
        for (std::int32_t k = 0; k < 10; ++k) {
            EXPECT_EQ(d.Samples[k] & 1, k >= 2 && k <= 6 ? c.inside(k) : before(k)) << k;
            EXPECT_EQ(d.Samples[k] & 0b10, 0b10) << k;
        }
        EXPECT_TRUE(d.CanUndo);
        EXPECT_TRUE(d.Modified);
    }
    int arbitrary = 0, counted = 0;
    // Counters take the place of the dialogs, so the test sees which one a tool asks for without
    // opening it.
    shell::DigitDialogs().arbitraryValue = [&] { ++arbitrary; };
    shell::DigitDialogs().counting = [&] { ++counted; };
    shell::Services().DigitSideBarTool(13, 0);
    EXPECT_EQ(arbitrary, 1);
    EXPECT_EQ(counted, 0);
    shell::Services().DigitSideBarTool(14, 0);
    EXPECT_EQ(counted, 1);
    // The words before the calls for slot 3. Tool 10 would set selected dots to 1 and tool 14
    // would raise the counter, so both kinds of effect are checked.
    const DigitWords words = DigitWaves[0].Samples;
    shell::Services().DigitSideBarTool(10, 3);  // not the active document
    shell::Services().DigitSideBarTool(14, 3);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(DigitWaves[0].Samples, words);
}

TEST_F(WindowCommandsTest, CommandsWithoutADocumentInUseDoNothing) {
    int opened = 0;
    shell::DigitDialogs().insertNode = [&] { ++opened; };
    // No document is open yet, so neither this click nor Select All may reach a dialog or a
    // record.
    emit form->Button("InsertNodeAresBtn")->MouseClick(0);
    form->MenuForm()->trigger("mnuDigitEdit_SelectAll");
    EXPECT_EQ(opened, 0);
    WindowWithChannels(1);
    emit form->Button("InsertNodeAresBtn")->MouseClick(0);
    EXPECT_EQ(opened, 1);
    // Both buttons insert a node; the flag tells a plain insert from a branch to a bus.
    EXPECT_FALSE(InsertNodeBusMode);
    emit form->Button("BranchToBusAresBtn")->MouseClick(0);
    EXPECT_TRUE(InsertNodeBusMode);
}

TEST_F(WindowCommandsTest, PreviewShowsTheBlackPictureAndTheWindowReturnsToColour) {
    platform::CreatePrintEngine();
    DigitWaveFrm* w = WindowWithChannels(2, 10);
    // Makes C0 high at dot 0. That dot is 60 px wide, so the pixel at x 30, y 11 tested below lies
    // on the trace in the middle of it.
    DigitWaves[0].Samples[0] = 1;
    ScriptedPrintDialogs dialogs;
    dialogs.Expect(platform::PrintDialogAnswer::Accepted);
    digital_view::PrintDigitWave(true);
    // Stops the test if no dialog was shown, because the next line reads the first entry.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const QImage& page = dialogs.shown[0].picture;
    EXPECT_EQ(page.pixel(0, 100), qRgb(0, 0, 0)) << "black frame";
    EXPECT_EQ(page.pixel(30, 11), qRgb(0, 0, 0)) << "black trace";
    EXPECT_FALSE(DigitWaves[0].PrintMode);
    // The same pixel in the window's own picture, which must have been drawn again after print
    // mode ended.
    EXPECT_EQ(w->DigitWavePic->Image().pixel(30, 11), DigitTraceColour) << "screen colours again";
}

}  // namespace
