// The print service: page composition, print and preview on the shared
// printer, the printer set-up, and the real Qt dialogs behind the seam.
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PagePrint.h"
#include "platform/QtDialogs.h"
#include "tests/support/PrintDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdlib.h>

using namespace quillon;

using namespace platform;

namespace {

constexpr QRgb PageColour = 0xFFC8C8C8;  // the page before anything is drawn

// A picture of `w` x `h` pixels: white, a black frame, black one-pixel
// columns every `step` pixels, a red pixel top-left and a blue one
// bottom-right (to see where the corners land).
QImage TestPicture(int w, int h, int step) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int x = 0; x < w; x += step)
        for (int y = 0; y < h; ++y) img.setPixel(x, y, qRgb(0, 0, 0));
    for (int x = 0; x < w; ++x) {
        img.setPixel(x, 0, qRgb(0, 0, 0));
        img.setPixel(x, h - 1, qRgb(0, 0, 0));
    }
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(w - 1, h - 1, qRgb(0, 0, 255));
    return img;
}

// A letter page at 100 dots an inch with the picture composed on it.
QImage ComposedAt100Dpi(const QImage& picture) {
    QImage page(850, 1100, QImage::Format_RGB32);
    page.fill(PageColour);
    QPainter painter(&page);
    ComposePage(painter, QRectF(0, 0, 850, 1100), picture);
    painter.end();
    return page;
}

// The box of the pixels that differ from the page colour.
QRect DrawnBox(const QImage& page) {
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != PageColour) box |= QRect(x, y, 1, 1);
    return box;
}

class PagePrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillon-print-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        CreatePrintEngine();
        // Nothing chosen to print to, whatever printers this machine has.
        PrintEngine()->setOutputFormat(QPrinter::PdfFormat);
        PrintEngine()->setOutputFileName(QString());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Pdf(const std::string& name) const { return folder + "/" + name; }

    std::string folder;
    QImage picture = TestPicture(120, 80, 7);
};

}  // namespace

TEST(ComposePage, ThePictureFillsItsBoxAtTheGivenPlaceWithItsAspectKept) {
    struct Case {
        int w, h;
        QRect expected;  // at 100 dots an inch: the box is (110, 200) 650 x 520
        bool enlarged;   // every source pixel shows, the corner pixels too
    } cases[] = {
        {130, 52, QRect(110, 200, 650, 260), true},    // wide: fills the width, five times
        {40, 80, QRect(110, 200, 260, 520), true},     // tall: fills the height, 6.5 times
        {65, 52, QRect(110, 200, 650, 520), true},     // the box's own aspect
        {1300, 520, QRect(110, 200, 650, 260), false},  // larger than the box: shrunk
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const QImage source = TestPicture(c.w, c.h, 5);
        const QImage page = ComposedAt100Dpi(source);
        EXPECT_EQ(DrawnBox(page), c.expected) << "nothing outside the fitted picture";
        if (c.enlarged) {
            EXPECT_EQ(page.pixel(c.expected.topLeft()), qRgb(255, 0, 0));
            EXPECT_EQ(page.pixel(c.expected.bottomRight()), qRgb(0, 0, 255));
        }
        // Pixels are copied, never blended.
        for (int y = c.expected.top(); y <= c.expected.bottom(); ++y)
            for (int x = c.expected.left(); x <= c.expected.right(); ++x) {
                const QRgb p = page.pixel(x, y) & 0xFFFFFF;
                ASSERT_TRUE(p == 0xFFFFFF || p == 0 || p == 0xFF0000 || p == 0x0000FF)
                    << std::hex << p << " at " << std::dec << x << "," << y;
            }
    }
}

TEST(ComposePage, EnlargedOnePixelLinesStaySolid) {
    // Five times: every source pixel becomes exactly a 5 x 5 block.
    const QImage source = TestPicture(130, 52, 3);
    const QImage page = ComposedAt100Dpi(source);
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 650; ++x)
            ASSERT_EQ(page.pixel(110 + x, 200 + y), source.pixel(x / 5, y / 5)) << x << "," << y;

    // 6.5 times: each one-pixel column becomes six or seven solid columns.
    const QImage tall = TestPicture(40, 80, 3);
    const QImage tallPage = ComposedAt100Dpi(tall);
    for (int sx = 3; sx < 39; sx += 3) {
        int solid = 0;
        for (int x = 110; x < 370; ++x) {
            bool all = true;
            for (int y = 201; y < 719 && all; ++y) all = tallPage.pixel(x, y) == qRgb(0, 0, 0);
            if (all && static_cast<int>((x - 110) / 6.5) == sx) ++solid;
        }
        EXPECT_GE(solid, 6) << "column " << sx;
    }
}

TEST(ComposePage, APreviewShrunkOnScreenKeepsEveryLineVisible) {
    // A picture of a wide window, recorded by a preview and shown at half
    // the size of a 100 dots-an-inch page: four picture pixels a screen pixel.
    const QImage source = TestPicture(1300, 400, 10);
    QPicture recorded;
    QPainter recorder(&recorded);
    ComposePage(recorder, QRectF(0, 0, 850, 1100), source);
    recorder.end();
    QImage screen(425, 550, QImage::Format_RGB32);
    screen.fill(Qt::white);
    QPainter shown(&screen);
    shown.scale(0.5, 0.5);
    shown.drawPicture(0, 0, recorded);
    shown.end();
    // The picture is shrunk to 650 x 200 at (110, 200) on the page, so to
    // 325 x 100 at (55, 100) on the screen: picture column 10k lands at
    // screen x = 55 + 2.5k. Each of the 130 columns darkens the screen row
    // through it within a pixel of its own place (copied or merely smoothed
    // pixels keep only some of them); nothing left or right of the picture
    // is darkened.
    for (int k = 0; k < 130; ++k) {
        const double at = 55 + 2.5 * k;
        const int x = static_cast<int>(at);
        int darkest = 255;
        for (int d = -1; d <= 1; ++d) darkest = std::min(darkest, qGray(screen.pixel(x + d, 150)));
        EXPECT_LT(darkest, 250) << "column " << 10 * k << " near screen x " << at;
    }
    for (int x = 0; x < 54; ++x) EXPECT_EQ(qGray(screen.pixel(x, 150)), 255) << x;
    for (int x = 381; x < screen.width(); ++x) EXPECT_EQ(qGray(screen.pixel(x, 150)), 255) << x;
    // The frame's top and bottom lines at screen rows 100 and 199.
    EXPECT_LT(qGray(screen.pixel(200, 100)), 200);
    EXPECT_LT(qGray(screen.pixel(200, 199)), 200);
    EXPECT_EQ(qGray(screen.pixel(200, 97)), 255);
    EXPECT_EQ(qGray(screen.pixel(200, 202)), 255);
}

TEST(ComposePage, NoPictureDrawsNothing) {
    EXPECT_TRUE(DrawnBox(ComposedAt100Dpi(QImage())).isNull());
}

TEST_F(PagePrintTest, PrintWritesOneLetterPageWithThePictureToTheChosenFile) {
    ScriptedPrintDialogs dialogs;
    PrintEngineToPdf(Pdf("page.pdf"));
    EXPECT_EQ(PrintPicture(picture, PrintAction::Print), PrintOutcome::Done);
    EXPECT_TRUE(dialogs.shown.empty()) << "a chosen file needs no dialog";
    const PdfContents pdf = ReadPdf(Pdf("page.pdf"));
    ASSERT_TRUE(pdf.read);
    EXPECT_EQ(pdf.mediaBoxes, std::vector<std::string>{"0 0 612 792"});
    ASSERT_EQ(pdf.images.size(), 1u);
    EXPECT_EQ(pdf.images[0].width, 120);
    EXPECT_EQ(pdf.images[0].height, 80);
    ASSERT_FALSE(pdf.images[0].pixels.isNull()) << "kept lossless";
    EXPECT_EQ(pdf.images[0].pixels, picture);

    // The page is letter, portrait and full whatever the printer held before.
    PrintEngine()->setPageSize(QPageSize(QPageSize::A3));
    PrintEngine()->setPageOrientation(QPageLayout::Landscape);
    PrintEngineToPdf(Pdf("again.pdf"));
    EXPECT_EQ(PrintPicture(picture, PrintAction::Print), PrintOutcome::Done);
    EXPECT_EQ(ReadPdf(Pdf("again.pdf")).mediaBoxes, std::vector<std::string>{"0 0 612 792"});
}

TEST_F(PagePrintTest, PrintWithNothingChosenAsksForAPrinterFirst) {
    struct Case {
        const char* name;
        PrintDialogAnswer answer;
        bool choosesFile;
        PrintOutcome outcome;
    } cases[] = {
        {"cancelled", PrintDialogAnswer::Cancelled, false, PrintOutcome::Cancelled},
        {"file chosen", PrintDialogAnswer::Accepted, true, PrintOutcome::Done},
        {"accepted, nothing chosen", PrintDialogAnswer::Accepted, false, PrintOutcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreatePrintEngine();
        PrintEngine()->setOutputFormat(QPrinter::PdfFormat);
        const std::string path = Pdf(std::string(c.name) + ".pdf");
        ScriptedPrintDialogs dialogs;
        dialogs.Expect(c.answer, [&](const PrintDialogRequest& r) {
            if (c.choosesFile) r.printer->setOutputFileName(QString::fromStdString(path));
        });
        EXPECT_EQ(PrintPicture(picture, PrintAction::Print), c.outcome);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, PrintDialogKind::Setup);
        EXPECT_EQ(dialogs.shown[0].title, "Printer Setup");
        EXPECT_EQ(std::filesystem::exists(path), c.choosesFile);
    }
}

TEST_F(PagePrintTest, APageThatCannotBeWrittenFails) {
    ScriptedPrintDialogs dialogs;
    std::filesystem::create_directory(Pdf("a folder.pdf"));
    for (const std::string& path : {Pdf("missing/folder/page.pdf"), Pdf("a folder.pdf")}) {
        SCOPED_TRACE(path);
        PrintEngineToPdf(path);
        EXPECT_EQ(PrintPicture(picture, PrintAction::Print), PrintOutcome::Failed);
    }
    PrintEngineToPdf(Pdf("page.pdf"));
    EXPECT_EQ(PrintPicture(QImage(), PrintAction::Print), PrintOutcome::Failed) << "no picture";
    EXPECT_EQ(PrintPicture(QImage(), PrintAction::Preview), PrintOutcome::Failed);
    EXPECT_FALSE(std::filesystem::exists(Pdf("page.pdf")));
}

TEST_F(PagePrintTest, ThePreviewShowsTheSamePageAndPrintsItFromItsOwnButton) {
    ScriptedPrintDialogs dialogs;
    PrintEngineToPdf(Pdf("direct.pdf"));
    ASSERT_EQ(PrintPicture(picture, PrintAction::Print), PrintOutcome::Done);

    // Closed without printing: nothing is written, not even to a chosen file.
    PrintEngineToPdf(Pdf("closed.pdf"));
    dialogs.Expect(PrintDialogAnswer::Cancelled);
    EXPECT_EQ(PrintPicture(picture, PrintAction::Preview), PrintOutcome::Done);
    EXPECT_FALSE(std::filesystem::exists(Pdf("closed.pdf")));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, PrintDialogKind::Preview);
    EXPECT_EQ(dialogs.shown[0].picture, picture);
    EXPECT_EQ(dialogs.shown[0].layout.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(dialogs.shown[0].layout.orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(dialogs.shown[0].fullPage);

    // Its print button: the same page as a direct print.
    dialogs.ExpectPreviewPrintedTo(Pdf("from preview.pdf"));
    EXPECT_EQ(PrintPicture(picture, PrintAction::Preview), PrintOutcome::Done);
    const PdfContents direct = ReadPdf(Pdf("direct.pdf"));
    const PdfContents previewed = ReadPdf(Pdf("from preview.pdf"));
    EXPECT_EQ(previewed.mediaBoxes, direct.mediaBoxes);
    ASSERT_EQ(previewed.images.size(), 1u);
    EXPECT_EQ(previewed.images[0].pixels, direct.images[0].pixels);

    // A print from the preview that cannot be written fails the preview.
    dialogs.ExpectPreviewPrintedTo(Pdf("missing/page.pdf"));
    EXPECT_EQ(PrintPicture(picture, PrintAction::Preview), PrintOutcome::Failed);
}

TEST_F(PagePrintTest, PrinterSetupKeepsItsChoiceForLaterPrints) {
    ScriptedPrintDialogs dialogs;
    PrintEngineToPdf(Pdf("first.pdf"));
    // Cancelled: the printer stays as it was.
    dialogs.Expect(PrintDialogAnswer::Cancelled);
    PrinterSetup();
    EXPECT_EQ(PrintEngine()->outputFileName().toStdString(), Pdf("first.pdf"));
    // Accepted with another file: later prints go there without a dialog.
    dialogs.Expect(PrintDialogAnswer::Accepted, [&](const PrintDialogRequest& r) {
        r.printer->setOutputFileName(QString::fromStdString(Pdf("chosen.pdf")));
    });
    PrinterSetup();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].kind, PrintDialogKind::Setup);
    EXPECT_EQ(dialogs.shown[1].title, "Printer Setup");
    EXPECT_EQ(PrintPicture(picture, PrintAction::Print), PrintOutcome::Done);
    EXPECT_TRUE(std::filesystem::exists(Pdf("chosen.pdf")));
    EXPECT_FALSE(std::filesystem::exists(Pdf("first.pdf")));
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

// ---- The real Qt dialogs, offscreen, closed by a timer ----

namespace {

// Runs `act` on the modal dialog of type T once it is shown.
template <typename T>
void WhenShown(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    int tries = 0;
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries]() mutable {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        } else if (++tries > 500) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the dialog never showed";
        }
    });
    timer->start();
}

class RealPrintDialogsTest : public PagePrintTest {
protected:
    void SetUp() override {
        PagePrintTest::SetUp();
        InstallQtDialogs(nullptr);
    }
    void TearDown() override {
        SetPrintDialogResponder({});
        SetMessageResponder({});
        SetFileDialogResponder({});
        PagePrintTest::TearDown();
    }
};

}  // namespace

TEST_F(RealPrintDialogsTest, PreviewDialogShowsTheOnePageAndCloses) {
    PrintEngineToPdf(Pdf("never.pdf"));
    int pages = -1;
    QString title;
    WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
        title = dialog->windowTitle();
        if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) pages = view->pageCount();
        dialog->reject();
    });
    EXPECT_EQ(PrintPicture(picture, PrintAction::Preview), PrintOutcome::Done);
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(title.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(Pdf("never.pdf"))) << "a preview never prints by itself";
}

TEST_F(RealPrintDialogsTest, PrinterSetupDialogCancelledOrAccepted) {
    PrintEngineToPdf(Pdf("kept.pdf"));
    QString title, accept;
    WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
        title = dialog->windowTitle();
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
            accept = buttons->button(QDialogButtonBox::Ok)->text();
        dialog->reject();
    });
    PrinterSetup();
    EXPECT_EQ(title, "Printer Setup");
    EXPECT_EQ(accept, "OK") << "the set-up alone prints nothing";
    EXPECT_EQ(PrintEngine()->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(PrintEngine()->outputFileName().toStdString(), Pdf("kept.pdf"));

    // Accepted: the dialog's choice (here the file it was opened with) stays
    // and the next print goes there.
    WhenShown<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
    PrinterSetup();
    EXPECT_EQ(PrintEngine()->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(PrintEngine()->outputFileName().toStdString(), Pdf("kept.pdf"));
    EXPECT_EQ(PrintPicture(picture, PrintAction::Print), PrintOutcome::Done);
    EXPECT_TRUE(std::filesystem::exists(Pdf("kept.pdf")));
}

TEST_F(RealPrintDialogsTest, PrintWithNothingChosenOpensThePrinterDialog) {
    QString title, accept;
    WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
        title = dialog->windowTitle();
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
            accept = buttons->button(QDialogButtonBox::Ok)->text();
        dialog->reject();
    });
    EXPECT_EQ(PrintPicture(picture, PrintAction::Print), PrintOutcome::Cancelled);
    EXPECT_EQ(title, "Printer Setup");
    EXPECT_NE(accept.remove('&'), "OK") << "here accepting prints";
}
