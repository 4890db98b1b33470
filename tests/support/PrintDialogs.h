#pragma once
// Print tests: answers the preview and printer set-up dialogs from a script
// (an answer and what the user did in the dialog) and records every dialog;
// reads back what a PDF file holds.
#include "platform/PagePrint.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>

#include <deque>
#include <functional>
#include <string>
#include <vector>

using namespace quillon;

class ScriptedPrintDialogs {
public:
    using Action = std::function<void(const platform::PrintDialogRequest&)>;

    struct Seen {
        platform::PrintDialogKind kind;
        std::string title;
        QImage picture;
        // The page as the printer was set up when the dialog opened.
        QPageLayout layout;
        bool fullPage = false;
    };

    ScriptedPrintDialogs() {
        previous_ = platform::SetPrintDialogResponder([this](const platform::PrintDialogRequest& r) {
            Seen seen{r.kind, r.title, r.picture, {}, false};
            if (r.printer) {
                seen.layout = r.printer->pageLayout();
                seen.fullPage = r.printer->fullPage();
            }
            shown.push_back(seen);
            if (script_.empty()) {
                ADD_FAILURE() << "unexpected print dialog \"" << r.title << "\"";
                return platform::PrintDialogAnswer::Cancelled;
            }
            Step step = script_.front();
            script_.pop_front();
            if (step.action) step.action(r);
            return step.answer;
        });
    }
    ~ScriptedPrintDialogs() {
        platform::SetPrintDialogResponder(previous_);
        EXPECT_TRUE(script_.empty()) << "scripted print dialogs left unused";
    }

    // The next dialog runs `action` (what the user does in it) and answers.
    void Expect(platform::PrintDialogAnswer answer, Action action = {}) {
        script_.push_back({answer, std::move(action)});
    }

    // A preview whose print button is pressed with the printer pointed at a
    // PDF file.
    void ExpectPreviewPrintedTo(const std::string& pdfPath) {
        Expect(platform::PrintDialogAnswer::Accepted, [pdfPath](const platform::PrintDialogRequest& r) {
            r.printer->setOutputFormat(QPrinter::PdfFormat);
            r.printer->setOutputFileName(QString::fromStdString(pdfPath));
            r.paintPage(r.printer);
        });
    }

    std::vector<Seen> shown;

private:
    struct Step {
        platform::PrintDialogAnswer answer;
        Action action;
    };
    std::deque<Step> script_;
    platform::PrintDialogResponder previous_;
};

// What a PDF file written by the printer holds: its page boxes and images.
struct PdfContents {
    bool read = false;
    std::vector<std::string> mediaBoxes;  // "x0 y0 x1 y1" in points, one per page
    struct Image {
        int width = 0, height = 0;
        QImage pixels;  // decoded when the image is 8-bit RGB and Flate-packed
    };
    std::vector<Image> images;
};

inline PdfContents ReadPdf(const std::string& path) {
    PdfContents pdf;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return pdf;
    const QByteArray data = file.readAll();
    pdf.read = data.startsWith("%PDF");
    const QString text = QString::fromLatin1(data);
    static const QRegularExpression box(
        R"(/MediaBox\s*\[\s*([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s*\])");
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        std::string b;
        for (int i = 1; i <= 4; ++i)
            b += (i > 1 ? " " : "") + QString::number(m.captured(i).toDouble()).toStdString();
        pdf.mediaBoxes.push_back(b);
    }
    static const QRegularExpression image(R"(<<([^>]*/Subtype\s*/Image[^>]*)>>\s*stream\r?\n)");
    for (auto it = image.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString dict = m.captured(1);
        PdfContents::Image img;
        static const QRegularExpression w(R"(/Width\s+(\d+))"), h(R"(/Height\s+(\d+))");
        img.width = w.match(dict).captured(1).toInt();
        img.height = h.match(dict).captured(1).toInt();
        if (dict.contains("/FlateDecode") && dict.contains("/DeviceRGB") &&
            dict.contains("/BitsPerComponent 8")) {
            const qsizetype start = m.capturedEnd(0);
            const qsizetype end = data.indexOf("endstream", start);
            const qsizetype size = qsizetype(img.width) * img.height * 3;
            QByteArray packed;
            for (int shift = 24; shift >= 0; shift -= 8) packed.append(char((size >> shift) & 0xFF));
            packed.append(data.mid(start, end - start));
            const QByteArray raw = qUncompress(packed);
            if (raw.size() == size) {
                img.pixels = QImage(img.width, img.height, QImage::Format_RGB32);
                const auto* p = reinterpret_cast<const unsigned char*>(raw.constData());
                for (int y = 0; y < img.height; ++y)
                    for (int x = 0; x < img.width; ++x, p += 3)
                        img.pixels.setPixel(x, y, qRgb(p[0], p[1], p[2]));
            }
        }
        pdf.images.push_back(img);
    }
    return pdf;
}
