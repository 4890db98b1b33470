#pragma once
// Vitrine: a control that shapes its top-level host window to the host's picture.
//
// Place one Vitrine as a direct child of a top-level widget whose QImage property
// "Picture" holds the window's artwork, then call ReadProperties() once (an empty
// map gives the defaults). From then on the host is cut to the picture's pixels
// that differ from MaskColor, its client area is sized to the picture, a left press
// on the host drags the window (see AutoDrag) and PopupSysMenu() pops a window menu.
// The control itself stays hidden; it does its work through the host's events.
//
// Shaping and the platforms:
// - On X11, QWidget::setMask() shapes both the look and the input of the window
//   (XShape): the masked-out pixels are neither drawn nor clickable.
// - On Wayland, setMask() sets only the input region. A visible shape needs a
//   frameless host with Qt::WA_TranslucentBackground that paints the picture with
//   the masked pixels transparent; TransparentPicture() gives that picture.
//   Wayland also ignores a window's own positioning, and startSystemMove() works
//   there only from a press, so dragging by AutoDrag works but the window
//   following the mouse (the drag where the system move is refused, and the
//   window menu's Move and Size) does not.
//
// Only one Vitrine may sit on a host: every Vitrine that finds another on its host
// when it reads its properties shows a warning once and disables itself for good
// (no shape, no drag, no menu). A Vitrine whose parent is not a top-level window
// disables itself without a word.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

#if defined(VITRINE_BUILD)
#define VITRINE_EXPORT Q_DECL_EXPORT
#else
#define VITRINE_EXPORT Q_DECL_IMPORT
#endif

class QAction;
class QMenu;

namespace quillon::vitrine {

// When a left press on the host drags it.
enum AutoDragConstants : int {
    Never = 0,            // never
    Always = 1,           // always
    WhenTransparent = 2,  // only while Transparent is true
};

// Alignment of the window menu to its point (the other bits of the flags are
// ignored): horizontal left / centre / right, vertical top / centre / bottom.
enum PopupAlignment : int {
    LeftAlign = 0x0000,
    CenterAlign = 0x0004,
    RightAlign = 0x0008,
    TopAlign = 0x0000,
    VCenterAlign = 0x0010,
    BottomAlign = 0x0020,
};

class VITRINE_EXPORT Vitrine : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor MaskColor READ MaskColor WRITE SetMaskColor NOTIFY MaskColorChanged)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent NOTIFY TransparentChanged)
    Q_PROPERTY(int AutoDrag READ AutoDrag WRITE SetAutoDrag NOTIFY AutoDragChanged)

public:
    // Starts the platform's interactive move of the host; false when refused.
    using MoveStarter = std::function<bool(QWidget* host)>;
    // Shows the window menu with its top-left corner at the global point and
    // returns the chosen action, or nullptr when the menu was dismissed.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& topLeft)>;
    // Shows the warning about a second Vitrine on the same host.
    using MessageHandler =
        std::function<void(QWidget* host, const QString& text, const QString& title)>;

    static constexpr QRgb DefaultMaskColor = 0xFFC0C0C0;
    static constexpr bool DefaultTransparent = true;
    static constexpr int DefaultAutoDrag = WhenTransparent;

    explicit Vitrine(QWidget* parent = nullptr);
    ~Vitrine() override;

    // Mask colour: stored only; it shows at the next Refresh, activation of the
    // host or setting of Transparent.
    QColor MaskColor() const { return maskColor_; }
    void SetMaskColor(const QColor& color);

    // Whether the host is shaped; setting it shapes or unshapes the host at once.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

    // A value of AutoDragConstants; other values are kept and never drag.
    int AutoDrag() const { return autoDrag_; }
    void SetAutoDrag(int autoDrag);

    // Shapes the host again from its current picture and MaskColor.
    void Refresh();

    // Pops the window menu at (x, y) in host pixels (a missing one of the two
    // counts as 0), or at the mouse cursor when both are missing. The chosen
    // command runs once the menu has closed; a dismissed menu does nothing.
    void PopupSysMenu(int flags = 0, std::optional<int> x = std::nullopt,
                      std::optional<int> y = std::nullopt);

    // Property bag: keys "AutoDrag", "Transparent" and "MaskColor" (the colour as
    // the number 0x00BBGGRR). Reading hooks the host, checks for a second Vitrine
    // and shapes the host; missing or unreadable keys take the defaults.
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    // True once the control has switched itself off (second Vitrine, or a parent
    // that is not a top-level window).
    bool Disabled() const { return disabled_; }
    // The host being shaped, or nullptr before ReadProperties or when disabled
    // for want of a top-level parent.
    QWidget* Host() const { return host_.data(); }

    // The host's picture with the MaskColor pixels made transparent (null without
    // a host or a picture), for hosts that paint their own translucent shape.
    QImage TransparentPicture() const;

    // The pixels of picture that differ from maskColor.
    static QRegion RegionOf(const QImage& picture, const QColor& maskColor);
    // picture with the pixels equal to maskColor made fully transparent.
    static QImage CutOut(const QImage& picture, const QColor& maskColor);

    // Seams: the default starter calls QWindow::startSystemMove(), the default
    // runner QMenu::exec(), the default handler shows a Qt warning box.
    void SetMoveStarter(MoveStarter starter);
    void SetMenuRunner(MenuRunner runner);
    static MessageHandler SetMessageHandler(MessageHandler handler);  // returns the previous

signals:
    void MaskColorChanged(const QColor& color);
    void TransparentChanged(bool transparent);
    void AutoDragChanged(int autoDrag);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Follow { None, Drag, Move, Size };
    enum class Command { None, Restore, Move, Size, Minimize, Maximize, Close };

    void ApplyRegion();
    QImage HostPicture() const;
    void StartDrag(const QPoint& pressPos, const QPoint& pressGlobal,
                   Qt::KeyboardModifiers modifiers);
    void RunCommand(Command command);
    void BeginFollow(Follow mode, const QPoint& cursor);
    void EndFollow(bool cancel);
    bool FollowEvent(QEvent* event);

    QColor maskColor_ = QColor::fromRgb(DefaultMaskColor);
    bool transparent_ = DefaultTransparent;
    int autoDrag_ = DefaultAutoDrag;
    bool disabled_ = false;
    bool warned_ = false;
    QPointer<QWidget> host_;

    // The region of the last picture and colour scanned.
    qint64 cachedPictureKey_ = 0;
    QRgb cachedColor_ = 0;
    bool cacheValid_ = false;
    QRegion cachedRegion_;

    MoveStarter moveStarter_;
    MenuRunner menuRunner_;

    // The window following the mouse: a drag the platform refused, or the
    // menu's Move and Size.
    Follow follow_ = Follow::None;
    QPoint followCursor_;
    QPoint followPos_;
    QSize followSize_;
    bool followHadTracking_ = false;
};

}  // namespace quillon::vitrine
