#pragma once
// Printing one picture on one letter page: the program's shared printer, the
// page composition, print and print preview, and the printer set-up. The
// preview and set-up dialogs sit behind a seam like the message boxes: the
// program installs Qt's dialogs (InstallQtDialogs), tests install a
// responder that records each dialog and answers it.
#include <QImage>
#include <QRectF>

#include <functional>
#include <string>

class QPainter;
class QPrinter;

namespace quillon::platform {

// ---- The shared printer ----

// Sets up the program's one printer, replacing any earlier one. The printer
// itself (which loads the print support and asks the print system for its
// printers) is made when it is first asked for, so that nothing reaches the
// print system before the user prints. It lives until the application
// object goes away; every print, preview and set-up uses it, so a printer or
// PDF file chosen in the set-up stays for later prints.
void CreatePrintEngine();
// The shared printer, made at the first call after CreatePrintEngine; null
// before CreatePrintEngine.
QPrinter* PrintEngine();
// Points the shared printer at a PDF file (made when missing), as a choice
// of "Print to File" in the set-up dialog does.
void PrintEngineToPdf(const std::string& path);

// ---- The page ----

// The box the picture is fitted into, in inches from the page's top-left
// corner, on a letter page of 8.5 x 11 inches.
inline constexpr double PictureLeftInches = 1.1;
inline constexpr double PictureTopInches = 2.0;
inline constexpr double PictureWidthInches = 6.5;
inline constexpr double PictureHeightInches = 5.2;
inline constexpr double PageWidthInches = 8.5;
inline constexpr double PageHeightInches = 11.0;

// Draws `picture` on a letter page whose full paper is `page` (device units):
// fitted into the picture box with its aspect kept, its top-left corner at
// the box's, scaled pixel by pixel without smoothing so that one-pixel lines
// stay solid. Only on a recorded page (a QPicture, as a preview shows it
// shrunk on screen) is it averaged down to screen size and smoothed, so that
// shrunk lines stay visible.
// Nothing else is drawn; a null picture draws nothing.
void ComposePage(QPainter& painter, const QRectF& page, const QImage& picture);

// ---- Print and preview ----

enum class PrintAction { Preview, Print };
enum class PrintOutcome {
    Done,       // previewed, or the page went to the printer or file
    Cancelled,  // the user cancelled the printer choice that printing needed
    Failed      // no printer, no picture, the painter refused, the printer
                // ended in error or the file could not be written
};

// Puts `picture` on one letter page (portrait, full page) of the shared
// printer. Preview shows the page in a modal preview dialog (whose own print
// button prints the same page); Print sends it straight to the printer. When
// nothing is chosen to print to (no printer installed and no file chosen),
// Print first opens the set-up dialog; a cancel there prints nothing.
PrintOutcome PrintPicture(const QImage& picture, PrintAction action);

// The printer set-up dialog on the shared printer, titled "Printer Setup".
// Its choice stays in the printer; a cancel or any failure is swallowed.
void PrinterSetup();

// ---- The dialog seam ----

enum class PrintDialogKind { Preview, Setup };
enum class PrintDialogAnswer { Accepted, Cancelled };

struct PrintDialogRequest {
    PrintDialogKind kind = PrintDialogKind::Setup;
    std::string title;             // the set-up dialog's title
    bool printsAfter = false;      // set-up: the page is printed when it is accepted
    QPrinter* printer = nullptr;   // the shared printer, page already set up
    // Preview only: the picture on the page, and what the preview runs for
    // every page it shows or prints (the preview's own printer or, from its
    // print button, the shared one).
    QImage picture;
    std::function<void(QPrinter*)> paintPage;
};

using PrintDialogResponder = std::function<PrintDialogAnswer(const PrintDialogRequest&)>;

// Shows a print dialog. Without a responder it is written to standard error
// and answered with a cancel.
PrintDialogAnswer ShowPrintDialog(const PrintDialogRequest& request);

// Replaces the responder; returns the previous one.
PrintDialogResponder SetPrintDialogResponder(PrintDialogResponder responder);

}  // namespace quillon::platform
