// The print commands of the File menu and the toolbar: which tool set's print
// runs, for which window, and the printer set-up.
#include "core/Globals.h"
#include "core/Ports.h"
#include "platform/PagePrint.h"
#include "shell/AnalogCommands.h"
#include "tests/support/PrintDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QPrinter>

#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::shell;
using namespace quillon::core;

namespace {

class PrintCommandsTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        Hooks().PrintAnalogWave = [this](bool preview) {
            calls.push_back(std::string("analog ") + (preview ? "preview" : "print"));
        };
        Hooks().PrintDigitWave = [this](bool preview) {
            calls.push_back(std::string("digital ") + (preview ? "preview" : "print"));
        };
        Hooks().RedrawAnalogWave = [this](int slot, bool& full) {
            calls.push_back("redraw " + std::to_string(slot) + (full ? " full" : " partial"));
        };
    }
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(PrintCommandsTest, EachToolSetPrintsItsOwnActiveWindow) {
    struct Case {
        int mode, tag;
        std::vector<std::string> view, print;  // after Print View, after Print
    } cases[] = {
        {0, 3, {"analog preview", "redraw 3 full"}, {"analog print", "redraw 3 full"}},
        {1, 12, {"digital preview"}, {"digital print"}},
        {0, -1, {}, {}},  // no window
        {1, -1, {}, {}},
        {0, 12, {}, {}},  // a window of the other kind
        {1, 3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", tag " + std::to_string(c.tag));
        EditorMode = c.mode;
        ui->activeTag = c.tag;
        calls.clear();
        PrintViewCommand();
        EXPECT_EQ(calls, c.view);
        calls.clear();
        PrintCommand();
        EXPECT_EQ(calls, c.print);
    }
}

TEST_F(PrintCommandsTest, PrinterSetupCancelledChangesNothingAndSaysNothing) {
    platform::CreatePrintEngine();
    const std::string chosen = TempFolder() + "/chosen.pdf";
    platform::PrintEngineToPdf(chosen);
    ScriptedPrintDialogs dialogs;
    dialogs.Expect(platform::PrintDialogAnswer::Cancelled);
    PrinterSetupCommand();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::PrintDialogKind::Setup);
    EXPECT_EQ(dialogs.shown[0].title, "Printer Setup");
    EXPECT_EQ(platform::PrintEngine()->outputFileName().toStdString(), chosen);
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_TRUE(calls.empty());
}
