// The real Qt message box and file dialog behind the seams, driven as a user
// would: every button of every button set the program uses gives its own
// answer back, closing a box gives the safe one, and the file dialog gives the
// typed path or nothing when cancelled.
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/QtDialogs.h"
#include "tests/support/DialogDriver.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>

using namespace quillon;

using namespace platform;

namespace {

QWidget* NoParent() { return nullptr; }

class QtDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousMessages = SetMessageResponder({});
        previousFiles = SetFileDialogResponder({});
        InstallQtDialogs(&NoParent);
    }
    void TearDown() override {
        SetMessageResponder(previousMessages);
        SetFileDialogResponder(previousFiles);
    }
    MessageResponder previousMessages;
    FileDialogResponder previousFiles;
};

struct ButtonCase {
    MsgButtons buttons;
    QMessageBox::StandardButton press;  // NoButton: closed with Escape
    MsgAnswer expected;
};

TEST_F(QtDialogsTest, EveryButtonOfEveryButtonSetGivesItsAnswer) {
    const ButtonCase cases[] = {
        {MsgButtons::Ok, QMessageBox::Ok, MsgAnswer::Ok},
        {MsgButtons::Ok, QMessageBox::NoButton, MsgAnswer::Ok},
        {MsgButtons::OkCancel, QMessageBox::Ok, MsgAnswer::Ok},
        {MsgButtons::OkCancel, QMessageBox::Cancel, MsgAnswer::Cancel},
        {MsgButtons::OkCancel, QMessageBox::NoButton, MsgAnswer::Cancel},
        {MsgButtons::YesNo, QMessageBox::Yes, MsgAnswer::Yes},
        {MsgButtons::YesNo, QMessageBox::No, MsgAnswer::No},
        {MsgButtons::YesNo, QMessageBox::NoButton, MsgAnswer::No},
        {MsgButtons::YesNoCancel, QMessageBox::Yes, MsgAnswer::Yes},
        {MsgButtons::YesNoCancel, QMessageBox::No, MsgAnswer::No},
        {MsgButtons::YesNoCancel, QMessageBox::Cancel, MsgAnswer::Cancel},
        {MsgButtons::YesNoCancel, QMessageBox::NoButton, MsgAnswer::Cancel},
    };
    const QMessageBox::StandardButtons shown[] = {
        QMessageBox::Ok, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Yes | QMessageBox::No,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel};
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons) * 100 + static_cast<int>(c.press));
        DialogDriver driver;
        if (c.press == QMessageBox::NoButton)
            driver.EscapeMessage();
        else
            driver.PressMessageButton(c.press);
        driver.Start();
        EXPECT_EQ(ShowMessage("The question", "Quillon", c.buttons, MsgIcon::Question), c.expected);
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(driver.Unexpected(), 0u);
        ASSERT_EQ(driver.seenTexts.size(), 1u);
        EXPECT_EQ(driver.seenTexts[0], "The question");
        EXPECT_EQ(driver.seenButtons[0], shown[static_cast<int>(c.buttons)]);
    }
}

TEST_F(QtDialogsTest, FileDialogGivesTheTypedPathAndNothingWhenCancelled) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string existing = folder + "/old.txt";
    std::ofstream(existing) << "1\n";

    FileDialogRequest open{false, "Open File", "Text (*.txt)|*.txt|CSV (*.csv)|*.csv", folder, "", 1};
    FileDialogRequest save{true, "Save File", "Text (*.txt)|*.txt|CSV (*.csv)|*.csv", folder, "", 2};
    struct Case {
        FileDialogRequest request;
        std::string typed;  // empty: cancelled
        std::optional<std::string> expected;
        int expectedFilter;
    } cases[] = {
        {open, existing, existing, 1},
        {open, "", std::nullopt, 0},
        {save, folder + "/new.csv", folder + "/new.csv", 2},
        // The program asks about an existing file itself: the dialog does not.
        {save, existing, existing, 2},
        {save, "", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.title + " " + c.typed);
        DialogDriver driver;
        if (c.typed.empty())
            driver.CancelFileDialog();
        else
            driver.TypePath(c.typed);
        driver.Start();
        const auto chosen = AskForFile(c.request);
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(driver.Unexpected(), 0u);
        ASSERT_EQ(driver.seenFileDialogs.size(), 1u);
        EXPECT_EQ(driver.seenFileDialogs[0], c.request.title);
        ASSERT_EQ(chosen.has_value(), c.expected.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->path, *c.expected);
            EXPECT_EQ(chosen->filterIndex, c.expectedFilter);
        }
    }
}

}  // namespace
