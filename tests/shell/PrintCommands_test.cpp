// The print commands of the File menu and the toolbar: which tool set's print
// runs, for which window, and the printer set-up.
#include "analog_view/DrawAnalogWave.h"
#include "analog_view/ViewTarget.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "core/WaveBuffers.h"
#include "platform/PagePrint.h"
#include "shell/AnalogCommands.h"
#include "tests/digital_view/DigitWindowFixture.h"
#include "tests/support/PrintDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QPrinter>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::shell;
using namespace quillon::core;

namespace {

// The real main window with the analog window of slot 3 (its pictures in
// memory, a 300 x 200 frame) and the digital window of slot 0 open; the
// printer prints into a PDF file.
class PrintCommandsTest : public DigitWindowTest {
protected:
    void SetUp() override {
        DigitWindowTest::SetUp();
        analog_view::InstallAnalogViewHooks();
        analog = std::make_unique<analog_view::MemoryViewTarget>(300, 200);
        analog_view::SetAnalogViewTarget(3, analog.get());
        OpenWindow(3, 50, 50);
        CreateWaveBuffers(3);
        digitWindow = NewWindow(100);
        platform::CreatePrintEngine();
    }
    void TearDown() override {
        ReleaseWaveBuffers(3);
        analog_view::SetAnalogViewTarget(3, nullptr);
        analog.reset();
        DigitWindowTest::TearDown();
    }
    // What one command did: the dialogs it showed, the pictures it printed
    // into the file (width x height), the analog window's screen redraws and
    // the grids they drew.
    struct Outcome {
        std::vector<platform::PrintDialogKind> dialogs;
        std::vector<std::string> dialogPictures, printed;
        int analogRepaints = 0;
        unsigned long long analogGrids = 0;
    };
    static std::string Size(int width, int height) {
        return std::to_string(width) + " x " + std::to_string(height);
    }
    // `preview` answers one preview dialog (Cancel) when it shows.
    Outcome Run(void (*command)(), bool preview) {
        const std::string pdf = TempFolder() + "/print" + std::to_string(++runs) + ".pdf";
        platform::PrintEngineToPdf(pdf);
        ScriptedPrintDialogs dialogs;
        if (preview) dialogs.Expect(platform::PrintDialogAnswer::Cancelled);
        const int repaints = analog->Repaints();
        const unsigned long long grids = analog_view::ScratchOf(3).gridGeneration;
        command();
        Outcome o;
        for (const auto& d : dialogs.shown) {
            o.dialogs.push_back(d.kind);
            o.dialogPictures.push_back(Size(d.picture.width(), d.picture.height()));
        }
        if (std::filesystem::exists(pdf))
            for (const auto& image : ReadPdf(pdf).images) o.printed.push_back(Size(image.width, image.height));
        o.analogRepaints = analog->Repaints() - repaints;
        o.analogGrids = analog_view::ScratchOf(3).gridGeneration - grids;
        return o;
    }

    std::unique_ptr<analog_view::MemoryViewTarget> analog;
    digital_view::DigitWaveFrm* digitWindow = nullptr;
    int runs = 0;
};

}  // namespace

TEST_F(PrintCommandsTest, EachToolSetPrintsItsOwnActiveWindow) {
    ASSERT_NE(digitWindow, nullptr);
    const QImage& digitPicture = digitWindow->DigitWavePic->Image().image();
    const std::string analogSize = Size(300, 200), digitSize = Size(digitPicture.width(), digitPicture.height());
    using Kind = platform::PrintDialogKind;
    struct Case {
        int mode, tag;
        bool analogWindow, digitWindow;  // which window prints
    } cases[] = {
        {0, 3, true, false},
        {1, 10, false, true},
        {0, -1, false, false},  // no window
        {1, -1, false, false},
        {0, 10, false, false},  // a window of the other kind
        {1, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", tag " + std::to_string(c.tag));
        EditorMode = c.mode;
        const bool anyWindow = c.analogWindow || c.digitWindow;
        const std::string size = c.analogWindow ? analogSize : digitSize;
        // The fixture's port plays the active child window.
        SetUi(ui.get());
        ui->activeTag = c.tag;

        // Print View: the preview of the window's picture; an analog window
        // is redrawn in full on screen afterwards.
        const Outcome view = Run(PrintViewCommand, anyWindow);
        EXPECT_EQ(view.dialogs, anyWindow ? std::vector<Kind>{Kind::Preview} : std::vector<Kind>{});
        EXPECT_EQ(view.dialogPictures, anyWindow ? std::vector<std::string>{size} : std::vector<std::string>{});
        EXPECT_EQ(view.analogRepaints, c.analogWindow ? 1 : 0);
        EXPECT_EQ(view.analogGrids, c.analogWindow ? 2u : 0u) << "the print redraw and the full screen redraw";

        // Print: straight into the file, no dialog, the same redraw.
        const Outcome print = Run(PrintCommand, false);
        EXPECT_EQ(print.dialogs, std::vector<Kind>{});
        EXPECT_EQ(print.printed, anyWindow ? std::vector<std::string>{size} : std::vector<std::string>{});
        EXPECT_EQ(print.analogRepaints, c.analogWindow ? 1 : 0);
        EXPECT_EQ(print.analogGrids, c.analogWindow ? 2u : 0u);
    }
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(PrintCommandsTest, PrinterSetupCancelledChangesNothingAndSaysNothing) {
    const std::string chosen = TempFolder() + "/chosen.pdf";
    platform::PrintEngineToPdf(chosen);
    ScriptedPrintDialogs dialogs;
    dialogs.Expect(platform::PrintDialogAnswer::Cancelled);
    const int repaints = analog->Repaints();
    PrinterSetupCommand();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::PrintDialogKind::Setup);
    EXPECT_EQ(dialogs.shown[0].title, "Printer Setup");
    EXPECT_EQ(platform::PrintEngine()->outputFileName().toStdString(), chosen);
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(analog->Repaints(), repaints);
    EXPECT_FALSE(std::filesystem::exists(chosen));
}
