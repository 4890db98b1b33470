// Print and print preview of an analog wave, alone and through the File
// commands: the picture handed to the page, the PDF written, the failures and
// the window given back in screen colours.
#include "analog_view/PrintWave.h"

#include "core/Ports.h"
#include "platform/PagePrint.h"
#include "shell/AnalogCommands.h"
#include "tests/analog_view/ViewFixture.h"
#include "tests/support/PrintDialogs.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <filesystem>

using namespace quillon;
using namespace quillon::shell;
using namespace quillon::core;

using namespace analog_view;
using platform::PrintDialogAnswer;
using platform::PrintDialogKind;

namespace {

// The window of slot 0 (a 710 x 492 frame, a 600 x 400 plot) active, showing
// a step wave of 601 points, drawn once on screen; the shared printer has
// nothing chosen to print to.
class PrintWaveTest : public ViewTest {
protected:
    // The base fixture goes first because it resets the globals that every later step fills in.
    void SetUp() override {
        ViewTest::SetUp();
        InstallAnalogViewHooks();
        target = std::make_unique<MemoryViewTarget>(710, 492);
        SetAnalogViewTarget(0, target.get());
        OpenWindow(0, 601, 601);
        // Index 299 is the last point at 0.5 and index 300 the first at -0.5. The full view spans
        // indices 0 to 600 over 600 columns, so index i stands in column i.
        FillWave(rec(), 601, [](std::int32_t i) { return i < 300 ? 0.5 : -0.5; });
        CreateWaveBuffers(0);
        // The redraw takes the flag by reference and may set it, so a literal cannot be passed.
        bool full = true;
        RedrawAnalogWave(0, full);
        platform::CreatePrintEngine();
        platform::PrintEngine()->setOutputFormat(QPrinter::PdfFormat);
        platform::PrintEngine()->setOutputFileName(QString());
    }
    // Runs in reverse of the set-up: slot 0 holds a raw pointer to the target, so it is cleared
    // before the target is destroyed, and the base fixture goes last.
    void TearDown() override {
        ReleaseWaveBuffers(0);
        SetAnalogViewTarget(0, nullptr);
        target.reset();
        ViewTest::TearDown();
    }
    AnalogWaveRecord& rec() { return AnalogWaves[0]; }
    std::string Pdf(const std::string& name) const { return TempFolder() + "/" + name; }

    // Both pictures of the window as they are now.
    std::pair<QImage, QImage> Window() {
        // Deep copies, so a later redraw into the same surfaces cannot change a picture kept for
        // comparison.
        return {target->FramePicture()->image().copy(), target->PlotPicture()->image().copy()};
    }
    std::pair<QImage, QImage> ScreenRedraw() {
        bool full = true;
        RedrawAnalogWave(0, full);
        return Window();
    }
    // The frame picture of a redraw in print colours of the view as it is.
    QImage PrintRedraw() {
        // Overwrites the window's frame with the print picture and leaves it there; clearing the
        // flag repaints nothing. Call it only after the checks on what a command left in the
        // window.
        rec().Printing = true;
        bool full = true;
        RedrawAnalogWave(0, full);
        rec().Printing = false;
        return target->FramePicture()->image().copy();
    }
    void ExpectOnePrintError() {
        // The size is asserted first because the lines below index the list. A failure here leaves
        // only this helper, and the calling test carries on.
        ASSERT_EQ(messages->shown.size(), 1u);
        EXPECT_EQ(messages->shown[0].text, " Print Error!");
        EXPECT_EQ(messages->shown[0].buttons, platform::MsgButtons::Ok);
        EXPECT_EQ(messages->shown[0].icon, platform::MsgIcon::None);
    }

    std::unique_ptr<MemoryViewTarget> target;
};

bool OnlyBlackAndWhite(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // The alpha byte is masked off, so opaque black 0xFF000000 counts as 0.
            const QRgb p = img.pixel(x, y) & 0xFFFFFF;
            if (p != 0 && p != 0xFFFFFF) return false;
        }
    return true;
}

}  // namespace

TEST_F(PrintWaveTest, PrintWritesTheWindowPictureOnOneLetterPage) {
    // With an output file chosen beforehand the print needs no set-up dialog, so none is scripted.
    platform::PrintEngineToPdf(Pdf("wave.pdf"));
    ScriptedPrintDialogs dialogs;
    PrintWave();
    EXPECT_FALSE(rec().Printing);
    const PdfContents pdf = ReadPdf(Pdf("wave.pdf"));
    ASSERT_TRUE(pdf.read);
    // US Letter in PDF points: 8.5 x 72 = 612 by 11 x 72 = 792.
    EXPECT_EQ(pdf.mediaBoxes, std::vector<std::string>{"0 0 612 792"});
    ASSERT_EQ(pdf.images.size(), 1u);
    EXPECT_EQ(pdf.images[0].width, 710);
    EXPECT_EQ(pdf.images[0].height, 492);
    EXPECT_EQ(pdf.images[0].pixels, PrintRedraw());
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(PrintWaveTest, APreviewOfAZoomedWaveShowsThePrintRedrawOfItsView) {
    // A zoomed view with scroll thumbs, a selection band, a limit line and
    // expand to suit (which printing must not apply).
    rec().ViewStart = 150;
    // Indices 150 to 450 span 300 over 600 columns, so each index takes two columns.
    rec().ViewEnd = 450;
    rec().ViewTop = 0.8;
    rec().ViewBottom = -0.8;
    rec().XZoomed = rec().YZoomed = true;
    rec().HasSelection = true;
    rec().SelStart = 200;
    rec().SelEnd = 260;
    rec().XLimitOn = true;
    rec().LimitX1 = 100.0f;
    rec().LimitX2 = 500.0f;
    ScreenRedraw();
    // Set only after the screen redraw, which would otherwise refit the view to 0 to 600 and lose
    // the zoom.
    rec().ExpandToSuit = true;

    ScriptedPrintDialogs dialogs;
    bool printingWhileShown = false;
    // The flag is sampled inside the callback, while the preview is open, because it is down again
    // once the command returns.
    dialogs.Expect(PrintDialogAnswer::Cancelled, [&](const platform::PrintDialogRequest&) {
        printingWhileShown = rec().Printing;
    });
    PrintPreviewWave();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, PrintDialogKind::Preview);
    EXPECT_TRUE(printingWhileShown);
    EXPECT_FALSE(rec().Printing);
    // Had expand to suit been applied, the view would now be 0 to 600.
    EXPECT_EQ(rec().ViewStart, 150);
    EXPECT_EQ(rec().ViewEnd, 450);

    const QImage handed = dialogs.shown[0].picture;
    ASSERT_EQ(handed.size(), QSize(710, 492));
    EXPECT_TRUE(OnlyBlackAndWhite(handed)) << "no band, no thumbs, no screen colours";
    // Cleared so that the reference picture is certain to be drawn from the zoomed view.
    rec().ExpandToSuit = false;
    EXPECT_EQ(handed, PrintRedraw());
    // The plot of the view sits inside the frame at the margins: the step at
    // index 300 in column 300 of 600, the 0.5 level in row 75 of 400.
    EXPECT_EQ(handed.pixel(36 + 300, 32 + 200) & 0xFFFFFF, 0u);
    // Column 150 is index 150 + 150 / 2 = 225, on the 0.5 run. Its row is (0.8 - 0.5) x 399 / 1.6
    // = 74.8, rounded to 75; the white pixel below shows the line is one pixel thick.
    EXPECT_EQ(handed.pixel(36 + 150, 32 + 75) & 0xFFFFFF, 0u);
    EXPECT_EQ(handed.pixel(36 + 150, 32 + 76) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(PrintWaveTest, AfterTheCommandsTheWindowShowsItsScreenPictureAgain) {
    rec().HasSelection = true;
    rec().SelStart = 100;
    rec().SelEnd = 200;
    // Taken after the selection is set, so the reference includes the band that print pictures
    // leave out.
    const auto screen = ScreenRedraw();
    ScriptedPrintDialogs dialogs;

    dialogs.Expect(PrintDialogAnswer::Cancelled);
    PrintViewCommand();
    EXPECT_FALSE(rec().Printing);
    // The pictures are read without a redraw here, so the command itself must have put the screen
    // colours back.
    EXPECT_EQ(Window(), screen) << "after the preview";

    platform::PrintEngineToPdf(Pdf("wave.pdf"));
    PrintCommand();
    EXPECT_FALSE(rec().Printing);
    EXPECT_EQ(Window(), screen) << "after the print";
    EXPECT_TRUE(std::filesystem::exists(Pdf("wave.pdf")));
    // The one dialog counted is the earlier preview.
    EXPECT_EQ(dialogs.shown.size(), 1u) << "File > Print asks nothing once a file is chosen";
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(PrintWaveTest, AFailedPageShowsPrintErrorOnceAndGivesTheWindowBack) {
    const auto screen = ScreenRedraw();
    struct Case {
        const char* name;
        void (*command)();
        std::function<void(ScriptedPrintDialogs&, const std::string& folder)> prepare;
    } cases[] = {
        {"unwritable file", PrintCommand,
         [](ScriptedPrintDialogs&, const std::string& folder) {
             // The folder "missing" is never created, so the file cannot be opened for writing.
             platform::PrintEngineToPdf(folder + "/missing/wave.pdf");
         }},
        {"no printer after the set-up", PrintCommand,
         [](ScriptedPrintDialogs& d, const std::string&) {
             // Accepting the set-up without choosing an output still leaves nothing to print to.
             d.Expect(PrintDialogAnswer::Accepted);
         }},
        {"preview printed to an unwritable file", PrintViewCommand,
         [](ScriptedPrintDialogs& d, const std::string& folder) {
             d.ExpectPreviewPrintedTo(folder + "/missing/wave.pdf");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a file chosen, while the second relies on none being chosen so
        // that the set-up is asked; each case therefore starts by creating the engine again.
        platform::CreatePrintEngine();
        platform::PrintEngine()->setOutputFormat(QPrinter::PdfFormat);
        ScriptedPrintDialogs dialogs;
        c.prepare(dialogs, TempFolder());
        // Messages of the case before would break the count of exactly one.
        messages->shown.clear();
        messages->Expect(platform::MsgAnswer::Ok);
        c.command();
        ExpectOnePrintError();
        EXPECT_FALSE(rec().Printing);
        EXPECT_EQ(Window(), screen);
    }
}

TEST_F(PrintWaveTest, ACancelledPrinterChoicePrintsNothingAndSaysNothing) {
    ScriptedPrintDialogs dialogs;
    // No output is chosen, so printing asks for the set-up first. Cancelling is the user's choice
    // and not a failure, unlike an accepted set-up without a printer, so no message is due.
    dialogs.Expect(PrintDialogAnswer::Cancelled);
    PrintWave();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, PrintDialogKind::Setup);
    EXPECT_FALSE(rec().Printing);
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(PrintWaveTest, WithoutAnActiveAnalogWindowNothingHappens) {
    // A usable file is chosen on purpose: a print that wrongly went ahead would leave it behind
    // for the check below.
    platform::PrintEngineToPdf(Pdf("wave.pdf"));
    ScriptedPrintDialogs dialogs;  // any dialog fails the test
    const auto before = Window();
    for (int tag : {-1, 12}) {
        ui->activeTag = tag;
        PrintWave();
        PrintPreviewWave();
    }
    EXPECT_FALSE(std::filesystem::exists(Pdf("wave.pdf")));
    EXPECT_EQ(Window(), before);
    EXPECT_TRUE(messages->shown.empty());
}
