#include "platform/QtDialogs.h"

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PagePrint.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quillon::platform {

QString QtFilterFromPairs(const std::string& pairs) {
    QStringList parts = QString::fromStdString(pairs).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // Qt takes the patterns from the parentheses that end the filter: a
        // description that does not already end in the pair's own patterns
        // ("Text Files (.txt)") gets them added after it.
        if (description.endsWith("(" + patterns + ")"))
            filters << description;
        else
            filters << description + " (" + patterns + ")";
    }
    return filters.join(";;");
}

namespace {
QWidget* (*dialogParentProvider)() = nullptr;

// The application's style, which keeps no picture twice. Its standard icons
// are made once: a style makes a new icon each time a dialog asks for one
// (the file dialog's buttons and listing, a message box's sign), and each
// new icon's pictures go into the pixmap cache under keys of their own, to
// stay there until the cache is full: every dialog shown left its icons
// behind. A shared icon is drawn into the cache once, and found there the
// next time.
//
// The same holds for palettes: the style keys the pictures it keeps of a
// drawn control (a combo box's frame and arrow, a spin box) by the palette's
// cache key, which every palette set on a widget has of its own. A form made
// anew for each showing (its fields and lists coloured as the program
// colours them) thus left its pictures behind each time. Here every control
// is drawn with the one palette kept of its colours, so a form shown again
// finds its pictures in the cache.
class SharedPictureStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        WithKeptPalette(option, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        WithKeptPalette(option, [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
    }

    // A file list's header (a file system model's) holds its first title
    // clear of the file icons below with a blank picture, 16 by 1, that the
    // model makes anew each time the header is painted; it is drawn here
    // from one made once.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_Header || element == CE_HeaderLabel)
            if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option))
                if (header->section == 0 && !header->icon.isNull() &&
                    header->icon.cacheKey() != blank_.cacheKey() && ShowsFiles(widget) &&
                    header->icon.availableSizes() == QList<QSize>{BlankSize}) {
                    QStyleOptionHeader shared = *header;
                    shared.icon = blank_;
                    WithKeptPalette(&shared, [&] { QProxyStyle::drawControl(element, &shared, painter, widget); });
                    return;
                }
        WithKeptPalette(option, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        // Arrows point the way the text runs (the option's, else the
        // application's): the direction is part of the key.
        const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
        const std::pair<int, int> key{static_cast<int>(icon), static_cast<int>(direction)};
        auto found = icons_.find(key);
        if (found == icons_.end()) found = icons_.emplace(key, QProxyStyle::standardIcon(icon, option, widget)).first;
        return found->second;
    }

private:
    // Runs `draw` with the option's palette, for the call, the one kept of
    // its colours (the option is the caller's own, given back as it was).
    template <typename Draw>
    void WithKeptPalette(const QStyleOption* option, Draw draw) const {
        const QPalette* kept = option ? KeptPalette(option->palette) : nullptr;
        if (!kept || kept->cacheKey() == option->palette.cacheKey()) {
            draw();
            return;
        }
        // The colour group in use is the option's own (it is not part of
        // the cache key).
        QPalette shared = *kept;
        shared.setCurrentColorGroup(option->palette.currentColorGroup());
        auto* shown = const_cast<QStyleOption*>(option);
        QPalette own = std::exchange(shown->palette, std::move(shared));
        draw();
        shown->palette = std::move(own);
    }

    // The palette kept of `palette`'s colours: the first of those colours
    // drawn with, null when more than KeptPalettes kinds of colours were.
    // Which palette stands for which is remembered by cache key (a bounded
    // memo: it is started again when full), so a palette is compared by its
    // colours only the first time it is drawn with.
    const QPalette* KeptPalette(const QPalette& palette) const {
        const qint64 key = palette.cacheKey();
        if (const auto known = keptFor_.find(key); known != keptFor_.end())
            return known->second < 0 ? nullptr : &palettes_[static_cast<std::size_t>(known->second)];
        if (keptFor_.size() >= RememberedKeys) keptFor_.clear();
        palettes_.reserve(KeptPalettes);  // the pointers given out stay valid
        int index = -1;
        for (std::size_t i = 0; i < palettes_.size() && index < 0; ++i)
            if (palettes_[i] == palette) index = static_cast<int>(i);
        if (index < 0 && palettes_.size() < KeptPalettes) {
            palettes_.push_back(palette);
            index = static_cast<int>(palettes_.size()) - 1;
        }
        keptFor_.emplace(key, index);
        return index < 0 ? nullptr : &palettes_[static_cast<std::size_t>(index)];
    }

    static constexpr std::size_t KeptPalettes = 64;
    static constexpr std::size_t RememberedKeys = 256;
    mutable std::vector<QPalette> palettes_;
    mutable std::unordered_map<qint64, int> keptFor_;

    static bool ShowsFiles(const QWidget* widget) {
        const auto* header = qobject_cast<const QHeaderView*>(widget);
        return header && qobject_cast<const QFileSystemModel*>(header->model());
    }
    static constexpr QSize BlankSize{16, 1};
    static QIcon Blank() {
        QPixmap blank(BlankSize);
        blank.fill(Qt::transparent);
        return QIcon(blank);
    }
    const QIcon blank_ = Blank();
    mutable std::map<std::pair<int, int>, QIcon> icons_;
};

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

// Puts the style above in place once (the application owns it).
void ShareStylePictures() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (dynamic_cast<SharedPictureStyle*>(QApplication::style())) return;
    QApplication::setStyle(new SharedPictureStyle);
}
}  // namespace

QWidget* DialogParent() { return dialogParentProvider ? dialogParentProvider() : nullptr; }

void InstallQtDialogs(QWidget* (*parentProvider)()) {
    dialogParentProvider = parentProvider;
    ShareStylePictures();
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
        QStringList filters = dialog.nameFilters();
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.filterIndex - 1]);
        if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        FileDialogResult result;
        result.path = dialog.selectedFiles().first().toStdString();
        result.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        if (result.filterIndex < 1) result.filterIndex = 1;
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
