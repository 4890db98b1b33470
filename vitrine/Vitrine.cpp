/*
 * Gives a top-level Qt window a shape cut from the image in its "Picture" property, and lets the
 * user drag it or open a window menu on it. ReadProperties has to run first: it loads the
 * settings, takes the parent as host, installs an event filter there and looks for a second
 * control. From then on ApplyRegion sets or clears the host's mask, and eventFilter starts drags
 * and feeds a running follow through FollowEvent. PopupSysMenu queues the chosen command for
 * RunCommand, which starts a follow for Move and Size. host_, disabled_ and follow_ steer these
 * paths.
 */
#include "vitrine/Vitrine.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWindow>

namespace quillon::vitrine {

namespace {

const char* const kPictureProperty = "Picture";

// The warning a second Vitrine on one host shows, line breaks included.
const QString kDuplicateText = QStringLiteral(
    "Only one Vitrine control is allowed or needed on a single form.\r\n\r\n"
    "All Vitrine functionality will be disabled for this form.");
const QString kDuplicateTitle = QStringLiteral("Multiple Vitrine Controls");

void ShowQtWarning(QWidget* host, const QString& text, const QString& title) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Warning, title, shown, QMessageBox::Ok, host);
    box.exec();
}

Vitrine::MessageHandler& CurrentMessageHandler() {
    static Vitrine::MessageHandler handler = ShowQtWarning;
    return handler;
}

// windowHandle() is null until the native window exists. False, for that or because the platform
// refuses, makes StartDrag move the window itself.
bool StartSystemMove(QWidget* host) {
    QWindow* window = host->windowHandle();
    return window && window->startSystemMove();
}

QAction* ExecMenu(QMenu& menu, const QPoint& topLeft) { return menu.exec(topLeft); }

// Images whose 32-bit pixels are not QRgb values are compared in ARGB32.
QImage AsRgb(const QImage& picture) {
    // These two hold plain QRgb values already. Palette indices or premultiplied channels would
    // not equal the mask colour's number, so other formats are converted first.
    if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32)
        return picture;
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// Colours in the bag are numbers laid out 0x00BBGGRR.
QColor ColorFromBagNumber(quint32 value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint64 BagNumberFromColor(const QColor& color) {
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

// toInt() fails for a missing key as well as for text that is no number, so both take the default.
// Numbers are kept without a range check.
int ReadAutoDrag(const QVariantMap& bag) {
    const QVariant v = bag.value(QStringLiteral("AutoDrag"));
    bool ok = false;
    const int value = v.toInt(&ok);
    return ok ? value : Vitrine::DefaultAutoDrag;
}

// Numbers are tried before words, so the text "0" is false and -1 is true. Words may differ in
// case and have spaces around them; unknown ones take the default.
bool ReadTransparent(const QVariantMap& bag) {
    const QVariant v = bag.value(QStringLiteral("Transparent"));
    if (!v.isValid()) return Vitrine::DefaultTransparent;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    bool ok = false;
    const qlonglong number = v.toLongLong(&ok);
    if (ok) return number != 0;
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    return Vitrine::DefaultTransparent;
}

QColor ReadMaskColor(const QVariantMap& bag) {
    const QVariant v = bag.value(QStringLiteral("MaskColor"));
    if (v.typeId() == QMetaType::QColor) {
        const QColor color = v.value<QColor>();
        if (color.isValid()) return color;
    } else if (v.isValid()) {
        bool ok = false;
        const qlonglong number = v.toLongLong(&ok);
        if (ok) return ColorFromBagNumber(quint32(number));
    }
    return QColor::fromRgb(Vitrine::DefaultMaskColor);
}

}  // namespace

Vitrine::Vitrine(QWidget* parent)
    : QWidget(parent), moveStarter_(StartSystemMove), menuRunner_(ExecMenu) {
    // The control works through its host's events and is never seen.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(32, 32);
    hide();
}

// A follow still running holds grabs and mouse tracking on the host, so it is ended, without
// moving the window back, before the filter goes.
Vitrine::~Vitrine() {
    if (host_) {
        if (follow_ != Follow::None) EndFollow(false);
        host_->removeEventFilter(this);
    }
}

void Vitrine::SetMaskColor(const QColor& color) {
    maskColor_ = color;
    emit MaskColorChanged(maskColor_);
}

// The host is reshaped before the signal goes out, so a listener sees the new mask.
void Vitrine::SetTransparent(bool transparent) {
    transparent_ = transparent;
    ApplyRegion();
    emit TransparentChanged(transparent_);
}

void Vitrine::SetAutoDrag(int autoDrag) {
    autoDrag_ = autoDrag;
    emit AutoDragChanged(autoDrag_);
}

void Vitrine::Refresh() { ApplyRegion(); }

// The fields are set directly, so no change signals are sent, and they keep the values read even
// when the control ends up disabled. Nothing here turns disabled_ off again.
void Vitrine::ReadProperties(const QVariantMap& bag) {
    autoDrag_ = ReadAutoDrag(bag);
    transparent_ = ReadTransparent(bag);
    maskColor_ = ReadMaskColor(bag);

    QWidget* parent = parentWidget();
    if (!parent || !parent->isWindow()) {
        // Only a top-level window can be shaped or dragged.
        disabled_ = true;
        return;
    }
    if (host_ != parent) {
        if (host_) host_->removeEventFilter(this);
        host_ = parent;
        host_->installEventFilter(this);
    }

    // findChildren searches all levels and counts this control as well, so more than one means
    // another Vitrine lies somewhere below the host, even inside a panel.
    if (!disabled_ && parent->findChildren<Vitrine*>().size() > 1) {
        disabled_ = true;
        // Both flags are up before the handler is called, because a message box runs an event loop
        // in which this method might be entered again.
        if (!warned_) {
            warned_ = true;
            if (CurrentMessageHandler()) CurrentMessageHandler()(parent, kDuplicateText, kDuplicateTitle);
        }
    }
    ApplyRegion();
}

QVariantMap Vitrine::WriteProperties() const {
    QVariantMap bag;
    bag.insert(QStringLiteral("AutoDrag"), autoDrag_);
    bag.insert(QStringLiteral("Transparent"), transparent_);
    bag.insert(QStringLiteral("MaskColor"), BagNumberFromColor(maskColor_));
    return bag;
}

QImage Vitrine::HostPicture() const {
    if (!host_) return {};
    return host_->property(kPictureProperty).value<QImage>();
}

QRegion Vitrine::RegionOf(const QImage& picture, const QColor& maskColor) {
    if (picture.isNull()) return {};
    // The bitmap's set pixels become the region: here those of any other colour.
    const QImage mask = AsRgb(picture).createMaskFromColor(maskColor.rgb(), Qt::MaskInColor);
    return QRegion(QBitmap::fromImage(mask));
}

QImage Vitrine::CutOut(const QImage& picture, const QColor& maskColor) {
    if (picture.isNull()) return {};
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb cut = maskColor.rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // The match is exact and includes alpha, which rgb() sets to 255; 0 is a fully
            // transparent pixel.
            if (line[x] == cut) line[x] = 0;
        }
    }
    return out;
}

QImage Vitrine::TransparentPicture() const { return CutOut(HostPicture(), maskColor_); }

// Leaves the host either shaped and sized to the picture or with no mask; disabled, not
// transparent, no picture and an empty region all end in clearMask().
void Vitrine::ApplyRegion() {
    if (!host_) return;
    if (!disabled_ && transparent_) {
        const QImage picture = HostPicture();
        if (!picture.isNull()) {
            const QRgb color = maskColor_.rgb();
            // Scanning the pixels is the slow part, and this runs on each activation. The
            // picture's cache key changes when its contents do, so key and colour together tell
            // whether the region still holds.
            if (!cacheValid_ || cachedPictureKey_ != picture.cacheKey() || cachedColor_ != color) {
                cachedRegion_ = RegionOf(picture, maskColor_);
                cachedPictureKey_ = picture.cacheKey();
                cachedColor_ = color;
                cacheValid_ = true;
            }
            if (!cachedRegion_.isEmpty()) {
                // The picture is drawn at the client origin, so the region in
                // client coordinates is the window's shape.
                host_->resize(picture.size());
                host_->setMask(cachedRegion_);
                return;
            }
        }
    }
    host_->clearMask();
}

// A running follow sees the event first and may swallow it. Otherwise false is returned, so the
// host still handles its own presses and activations.
bool Vitrine::eventFilter(QObject* watched, QEvent* event) {
    if (watched != host_) return false;
    if (follow_ != Follow::None && FollowEvent(event)) return true;
    switch (event->type()) {
    case QEvent::WindowActivate:
        ApplyRegion();
        break;
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        const bool drags =
            autoDrag_ == Always || (autoDrag_ == WhenTransparent && transparent_);
        if (press->button() == Qt::LeftButton && !disabled_ && drags && follow_ == Follow::None)
            StartDrag(press->position().toPoint(), press->globalPosition().toPoint(),
                      press->modifiers());
        break;
    }
    default:
        break;
    }
    return false;
}

void Vitrine::StartDrag(const QPoint& pressPos, const QPoint& pressGlobal,
                        Qt::KeyboardModifiers modifiers) {
    if (moveStarter_ && moveStarter_(host_)) {
        // The window manager now owns the button and the host never sees its
        // release: hand the host one at the press point.
        QPointer<QWidget> host = host_;
        // Queued because the press is still on its way to the host. Tied to this control, the call
        // is dropped if the control dies first, and the guarded pointer covers the loss of the
        // host.
        QMetaObject::invokeMethod(
            this,
            [host, pressPos, modifiers] {
                if (!host) return;
                QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pressPos),
                                    QPointF(host->mapToGlobal(pressPos)), Qt::LeftButton,
                                    Qt::NoButton, modifiers);
                QApplication::sendEvent(host, &release);
            },
            Qt::QueuedConnection);
        return;
    }
    BeginFollow(Follow::Drag, pressGlobal);
}

void Vitrine::PopupSysMenu(int flags, std::optional<int> x, std::optional<int> y) {
    if (disabled_ || !host_) return;
    QPoint at = (!x && !y) ? QCursor::pos() : host_->mapToGlobal(QPoint(x.value_or(0), y.value_or(0)));

    const Qt::WindowStates state = host_->windowState();
    const bool minimized = state & Qt::WindowMinimized;
    const bool maximized = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const bool resizable = host_->minimumSize() != host_->maximumSize();

    QMenu menu(host_);
    auto add = [&menu](const QString& text, Command command, bool enabled) {
        QAction* action = menu.addAction(text);
        action->setData(int(command));
        action->setEnabled(enabled);
    };
    add(QStringLiteral("&Restore"), Command::Restore, minimized || maximized);
    add(QStringLiteral("&Move"), Command::Move, !minimized && !maximized);
    add(QStringLiteral("&Size"), Command::Size, !minimized && !maximized && resizable);
    add(QStringLiteral("Mi&nimize"), Command::Minimize, !minimized);
    add(QStringLiteral("Ma&ximize"), Command::Maximize, !maximized && resizable);
    menu.addSeparator();
    add(QStringLiteral("&Close"), Command::Close, true);

    // The size is known only once all items are in. Right wins over centre and bottom over
    // vertical centre when both bits are set; centring a width of 101 shifts by 50.
    const QSize size = menu.sizeHint();
    if (flags & RightAlign)
        at.rx() -= size.width();
    else if (flags & CenterAlign)
        at.rx() -= size.width() / 2;
    if (flags & BottomAlign)
        at.ry() -= size.height();
    else if (flags & VCenterAlign)
        at.ry() -= size.height() / 2;

    QAction* chosen = menuRunner_ ? menuRunner_(menu, at) : nullptr;
    if (!chosen || !chosen->isEnabled() || !menu.actions().contains(chosen)) return;
    // Taken out as a value, since the menu and its actions are destroyed on return, before the
    // queued call runs.
    const auto command = Command(chosen->data().toInt());
    // Run the choice once the menu is gone, as the window manager's menu would.
    QMetaObject::invokeMethod(this, [this, command] { RunCommand(command); }, Qt::QueuedConnection);
}

void Vitrine::RunCommand(Command command) {
    if (!host_) return;
    switch (command) {
    case Command::Restore:
        host_->showNormal();
        break;
    case Command::Move:
        BeginFollow(Follow::Move, QCursor::pos());
        break;
    case Command::Size:
        BeginFollow(Follow::Size, QCursor::pos());
        break;
    case Command::Minimize:
        host_->showMinimized();
        break;
    case Command::Maximize:
        host_->showMaximized();
        break;
    case Command::Close:
        host_->close();
        break;
    case Command::None:
        break;
    }
}

// The window follows the mouse: for a drag until the left button is released;
// for the menu's Move and Size until a click or Enter, Escape puts it back.
void Vitrine::BeginFollow(Follow mode, const QPoint& cursor) {
    if (!host_) return;
    // Ended first so that the old grabs are released and mouse tracking is restored; otherwise the
    // tracking switched on by the old follow would be recorded as the host's own setting.
    if (follow_ != Follow::None) EndFollow(false);
    follow_ = mode;
    followCursor_ = cursor;
    followPos_ = host_->pos();
    followSize_ = host_->size();
    // A drag has the button held, which already directs moves to the host. Move and Size begin
    // with no button down, so they need tracking and explicit grabs.
    if (mode != Follow::Drag) {
        followHadTracking_ = host_->hasMouseTracking();
        host_->setMouseTracking(true);
        host_->grabMouse();
        host_->grabKeyboard();
    }
}

void Vitrine::EndFollow(bool cancel) {
    const Follow mode = follow_;
    // Reset before the host is touched, because releasing, moving or resizing can send it events
    // that come back through the filter.
    follow_ = Follow::None;
    if (!host_ || mode == Follow::None) return;
    if (mode != Follow::Drag) {
        host_->releaseKeyboard();
        host_->releaseMouse();
        host_->setMouseTracking(followHadTracking_);
    }
    if (cancel) {
        host_->move(followPos_);
        host_->resize(followSize_);
    }
}

// True swallows the event. A drag lets its moves and its release through to the host; Move and
// Size keep mouse moves, presses and keys to themselves.
bool Vitrine::FollowEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        if (follow_ == Follow::Drag && !(move->buttons() & Qt::LeftButton)) {
            EndFollow(false);  // the release went elsewhere
            return false;
        }
        // Measured from the start of the follow, so a skipped move does no harm: a 40 by 30 window
        // sized by (30, 20) becomes 70 by 50.
        const QPoint delta = move->globalPosition().toPoint() - followCursor_;
        if (follow_ == Follow::Size)
            host_->resize(followSize_.width() + delta.x(), followSize_.height() + delta.y());
        else
            host_->move(followPos_ + delta);
        return follow_ != Follow::Drag;
    }
    case QEvent::MouseButtonRelease:
        if (follow_ == Follow::Drag && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            EndFollow(false);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (follow_ == Follow::Drag) return false;
        EndFollow(false);
        return true;
    case QEvent::KeyPress: {
        if (follow_ == Follow::Drag) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape)
            EndFollow(true);
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            EndFollow(false);
        return true;
    }
    case QEvent::KeyRelease:
        return follow_ != Follow::Drag;
    // A hidden window must not keep the mouse and keyboard grabbed.
    case QEvent::Hide:
        EndFollow(false);
        return false;
    default:
        return false;
    }
}

void Vitrine::SetMoveStarter(MoveStarter starter) { moveStarter_ = std::move(starter); }

void Vitrine::SetMenuRunner(MenuRunner runner) { menuRunner_ = std::move(runner); }

// Returns the handler that was in force so that the caller can put it back. An empty one silences
// the warning, but duplicates are still disabled.
Vitrine::MessageHandler Vitrine::SetMessageHandler(MessageHandler handler) {
    MessageHandler previous = std::move(CurrentMessageHandler());
    CurrentMessageHandler() = std::move(handler);
    return previous;
}

}  // namespace quillon::vitrine
