#include "platform/QtDialogs.h"

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PagePrint.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace quillon::platform {

QString QtFilterFromPairs(const std::string& pairs) {
    QStringList parts = QString::fromStdString(pairs).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // Qt takes the patterns from the parentheses that end the filter,
        // and shows what comes before them: the description as it stands.
        filters << description + " (" + patterns + ")";
    }
    return filters.join(";;");
}

namespace {
QWidget* (*dialogParentProvider)() = nullptr;

// The standard icons a file dialog asks the application's style for as it is
// made and shown (its tool buttons and buttons, its side bar and file
// list). Asked for here first, where memory running out for one of them can
// be caught: the style keeps every icon, so the dialog's own requests then
// make none. (A std::bad_alloc that comes up through the dialog's making
// cannot be caught safely: Qt's widget libraries are built without
// exception handling, and the half-made dialog would stay known to Qt.)
void HaveFileDialogIcons() {
    static constexpr QStyle::StandardPixmap icons[] = {
        QStyle::SP_ArrowBack, QStyle::SP_ArrowForward, QStyle::SP_FileDialogToParent,
        QStyle::SP_FileDialogNewFolder, QStyle::SP_FileDialogListView, QStyle::SP_FileDialogDetailedView,
        QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton, QStyle::SP_DialogCancelButton,
        QStyle::SP_DialogOkButton, QStyle::SP_ComputerIcon, QStyle::SP_DesktopIcon, QStyle::SP_TrashIcon,
        QStyle::SP_DriveFDIcon, QStyle::SP_DriveHDIcon, QStyle::SP_DriveCDIcon, QStyle::SP_DriveDVDIcon,
        QStyle::SP_DriveNetIcon, QStyle::SP_DirHomeIcon, QStyle::SP_DirIcon, QStyle::SP_DirOpenIcon,
        QStyle::SP_DirClosedIcon, QStyle::SP_DirLinkIcon, QStyle::SP_DirLinkOpenIcon, QStyle::SP_FileIcon,
        QStyle::SP_FileLinkIcon};
    for (QStyle::StandardPixmap icon : icons) QApplication::style()->standardIcon(icon);
}

// The 1-based place of the filter a file dialog names as chosen among
// `filters` (QtFilterFromPairs's): by its whole text, or by the description
// the dialog shows of it; the first when it names none of them.
int ChosenFilter(const QStringList& filters, const QString& chosen) {
    const auto named = std::find_if(filters.begin(), filters.end(), [&chosen](const QString& filter) {
        return filter == chosen || filter.left(filter.lastIndexOf(" (")).simplified() == chosen;
    });
    return named == filters.end() ? 1 : static_cast<int>(named - filters.begin()) + 1;
}
}  // namespace

QWidget* DialogParent() { return dialogParentProvider ? dialogParentProvider() : nullptr; }

void InstallQtDialogs(QWidget* (*parentProvider)()) {
    dialogParentProvider = parentProvider;
    SetMessageResponder([parentProvider](const MessageRequest& request) {
        QMessageBox box(parentProvider ? parentProvider() : nullptr);
        box.setWindowTitle(QString::fromStdString(request.title));
        box.setText(QString::fromStdString(request.text));
        switch (request.icon) {
            case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
            case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
            case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
            case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
            case MsgIcon::None: break;
        }
        switch (request.buttons) {
            case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
            case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
            case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
            case MsgButtons::YesNoCancel:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                break;
        }
        switch (box.exec()) {
            case QMessageBox::Ok: return MsgAnswer::Ok;
            case QMessageBox::Yes: return MsgAnswer::Yes;
            case QMessageBox::No: return MsgAnswer::No;
            case QMessageBox::Cancel: return MsgAnswer::Cancel;
            default:
                // Closing the box without a button: the safe answer.
                if (request.buttons == MsgButtons::YesNo) return MsgAnswer::No;
                if (request.buttons == MsgButtons::Ok) return MsgAnswer::Ok;
                return MsgAnswer::Cancel;
        }
    });
    SetFileDialogResponder([parentProvider](const FileDialogRequest& request)
                               -> std::optional<FileDialogResult> {
        HaveFileDialogIcons();  // memory running out: AskForFile tells it
        QFileDialog dialog(parentProvider ? parentProvider() : nullptr,
                           QString::fromStdString(request.title),
                           QString::fromStdString(request.initialFolder),
                           QtFilterFromPairs(request.filter));
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);  // callers ask themselves
        // Each filter shows its description alone (once, not again with the
        // patterns Qt is given).
        dialog.setOption(QFileDialog::HideNameFilterDetails, true);
        if (request.patternsMatchCase) dialog.setFilter(dialog.filter() | QDir::CaseSensitive);
        QStringList filters = dialog.nameFilters();
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.filterIndex - 1]);
        if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        FileDialogResult result;
        result.path = dialog.selectedFiles().first().toStdString();
        result.filterIndex = ChosenFilter(filters, dialog.selectedNameFilter());
        return result;
    });
    SetPrintDialogResponder([parentProvider](const PrintDialogRequest& request) {
        QWidget* parent = parentProvider ? parentProvider() : nullptr;
        if (!request.printer) return PrintDialogAnswer::Cancelled;
        if (request.kind == PrintDialogKind::Preview) {
            QPrintPreviewDialog dialog(request.printer, parent);
            // Tall enough to show the page at a readable size.
            if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
                const QRect area = screen->availableGeometry();
                const int height = area.height() * 9 / 10;
                dialog.resize(std::min(area.width(), height * 17 / 20), height);
            }
            QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                             [&request](QPrinter* printer) {
                                 if (request.paintPage) request.paintPage(printer);
                             });
            return dialog.exec() == QDialog::Accepted ? PrintDialogAnswer::Accepted
                                                      : PrintDialogAnswer::Cancelled;
        }
        QPrintDialog dialog(request.printer, parent);
        dialog.setWindowTitle(QString::fromStdString(request.title));
        // Only a choice is made here: the accept button does not print.
        if (!request.printsAfter)
            if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
                if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                    ok->setText(QCoreApplication::translate("QPlatformTheme", "OK"));  // in the language
        return dialog.exec() == QDialog::Accepted ? PrintDialogAnswer::Accepted
                                                  : PrintDialogAnswer::Cancelled;
    });
}

}  // namespace quillon::platform
