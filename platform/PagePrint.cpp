#include "platform/PagePrint.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace quillon::platform {
namespace {

std::unique_ptr<QPrinter>& Printer() {
    static std::unique_ptr<QPrinter> printer;
    return printer;
}
// CreatePrintEngine was called: the printer is made when first asked for.
bool printerWanted = false;

// The printer talks to the platform's print support, which goes away with
// the application object: the printer goes first.
void DropPrinter() {
    Printer().reset();
    printerWanted = false;
}

PrintDialogResponder& Responder() {
    static PrintDialogResponder responder;
    return responder;
}

void SetUpLetterPage(QPrinter& printer) {
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
}

// One page with the picture on `printer`; false when the painter could not
// start or the printer ended in error.
bool PaintPage(QPrinter* printer, const QImage& picture) {
    if (!printer) return false;
    QPainter painter;
    if (!painter.begin(printer)) return false;
    ComposePage(painter, printer->pageLayout().fullRectPixels(printer->resolution()), picture);
    const bool ended = painter.end();
    return ended && printer->printerState() != QPrinter::Error;
}

// Nothing to print to: no printer is installed (the printer fell back to PDF
// output) and no file was chosen.
bool NothingChosen(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
}

}  // namespace

void CreatePrintEngine() {
    Printer().reset();
    printerWanted = true;
}

QPrinter* PrintEngine() {
    if (!Printer() && printerWanted) {
        static bool dropRegistered = false;
        if (!dropRegistered && QCoreApplication::instance()) {
            qAddPostRoutine(DropPrinter);
            dropRegistered = true;
        }
        Printer() = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return Printer().get();
}

void PrintEngineToPdf(const std::string& path) {
    QPrinter* printer = PrintEngine();
    if (!printer) return;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
}

void ComposePage(QPainter& painter, const QRectF& page, const QImage& picture) {
    if (picture.isNull() || page.width() <= 0 || page.height() <= 0) return;
    const double perInchX = page.width() / PageWidthInches;
    const double perInchY = page.height() / PageHeightInches;
    const QRectF box(page.left() + PictureLeftInches * perInchX,
                     page.top() + PictureTopInches * perInchY, PictureWidthInches * perInchX,
                     PictureHeightInches * perInchY);
    const double scale = std::min(box.width() / picture.width(), box.height() / picture.height());
    const QRectF target(box.topLeft(), QSizeF(picture.width() * scale, picture.height() * scale));
    // On paper and in files the pixels are copied, so that one-pixel lines
    // stay solid. A preview records the page and shows it shrunk on screen,
    // where copied pixels would drop most lines: there the picture is first
    // averaged down to screen size (a line turns grey, it does not vanish)
    // and then smoothed.
    const QPaintEngine* engine = painter.paintEngine();
    const bool previewPage = engine && engine->type() == QPaintEngine::Picture;
    QImage shown = picture;
    if (previewPage) {
        const QSize onScreen(std::max(1, static_cast<int>(target.width() / perInchX * 96.0)),
                             std::max(1, static_cast<int>(target.height() / perInchY * 96.0)));
        if (onScreen.width() < picture.width())
            shown = picture.scaled(onScreen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, previewPage);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A printer's PDF stream would otherwise hold the picture as a JPEG,
    // blurring the one-pixel lines.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.drawImage(target, shown);
    painter.restore();
}

PrintOutcome PrintPicture(const QImage& picture, PrintAction action) {
    QPrinter* printer = PrintEngine();
    if (!printer || picture.isNull()) return PrintOutcome::Failed;

    if (action == PrintAction::Print) {
        if (NothingChosen(*printer)) {
            PrintDialogRequest setup;
            setup.kind = PrintDialogKind::Setup;
            setup.title = "Printer Setup";
            setup.printsAfter = true;
            setup.printer = printer;
            if (ShowPrintDialog(setup) != PrintDialogAnswer::Accepted)
                return PrintOutcome::Cancelled;
        }
        SetUpLetterPage(*printer);
        return PaintPage(printer, picture) ? PrintOutcome::Done : PrintOutcome::Failed;
    }

    SetUpLetterPage(*printer);
    bool failed = false;
    PrintDialogRequest preview;
    preview.kind = PrintDialogKind::Preview;
    preview.printer = printer;
    preview.picture = picture;
    preview.paintPage = [&failed, &picture](QPrinter* target) {
        if (!PaintPage(target, picture)) failed = true;
    };
    ShowPrintDialog(preview);
    return failed ? PrintOutcome::Failed : PrintOutcome::Done;
}

void PrinterSetup() {
    QPrinter* printer = PrintEngine();
    if (!printer) return;
    PrintDialogRequest setup;
    setup.kind = PrintDialogKind::Setup;
    setup.title = "Printer Setup";
    setup.printer = printer;
    ShowPrintDialog(setup);
}

PrintDialogAnswer ShowPrintDialog(const PrintDialogRequest& request) {
    if (Responder()) return Responder()(request);
    std::fprintf(stderr, "%s dialog has no responder; cancelled\n",
                 request.kind == PrintDialogKind::Preview ? "print preview" : "printer set-up");
    return PrintDialogAnswer::Cancelled;
}

PrintDialogResponder SetPrintDialogResponder(PrintDialogResponder responder) {
    return std::exchange(Responder(), std::move(responder));
}

}  // namespace quillon::platform
