#pragma once
// The child windows of the main window and the program's child window
// procedure.
//
// A child window is a QMdiSubWindow without Qt's own frame: it draws its own
// frame and title bar (the non-client area) and routes the mouse and paint
// events of that area, its caption changes and its activation through a
// replaceable window procedure, so that the program's child window procedure
// and the caption-button control can hook it, each passing on what it does
// not handle. The window keeps its own state (normal, minimized, maximized);
// maximized, it fills the child area and shows no frame or title bar.
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>

#include <functional>

class QMdiArea;
class QPainter;

namespace quillon::mdi {

// Message numbers of a child window (the classic numbers).
enum ChildMessageId : int {
    MsgSetText = 0x0C,
    MsgCancelMode = 0x1F,
    MsgNcPaint = 0x85,
    MsgNcActivate = 0x86,
    MsgNcLeftDown = 0xA1,
    MsgNcLeftDblClk = 0xA3,
    MsgNcRightDown = 0xA4,
    MsgMouseMove = 0x200,
    MsgLeftUp = 0x202,
    MsgRightUp = 0x205,
    MsgMdiActivate = 0x222,
};

// Where a point of the window lies.
enum HitCode : int {
    HitNowhere = 0,
    HitClient = 1,
    HitCaption = 2,
    HitLeft = 10,
    HitRight = 11,
    HitTop = 12,
    HitTopLeft = 13,
    HitTopRight = 14,
    HitBottom = 15,
    HitBottomLeft = 16,
    HitBottomRight = 17,
};

// Button flags of MsgMouseMove's wParam.
constexpr int MoveLeftButton = 0x1;
constexpr int MoveRightButton = 0x2;

struct ChildMessage {
    int id = 0;
    // The hit code of a non-client mouse message; the button flags of a move.
    int wParam = 0;
    QPoint pos;        // window coordinates (from the window's top-left corner)
    QPoint globalPos;  // screen coordinates
    // MsgNcPaint: the painter of the window and the part of the window that
    // the window's own frame painting may cover.
    QPainter* painter = nullptr;
    QRegion* region = nullptr;
    QString text;  // MsgSetText
};

class ChildWindow;
using ChildWndProc = std::function<long(ChildWindow&, ChildMessage&)>;

class ChildWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    enum State { Normal = 0, Minimized = 1, Maximized = 2 };

    // Non-client metrics in pixels: a sizing frame, the caption bar below it
    // and the system caption button size the caption buttons are made from.
    static constexpr int FrameThickness = 4;
    static constexpr int CaptionHeight = 19;
    static constexpr int CaptionButtonWidth = 18;   // the system caption button
    static constexpr int CaptionButtonHeight = 18;
    static constexpr int IconWidth = 160;           // a minimized window

    explicit ChildWindow(QWidget* parent = nullptr);
    ~ChildWindow() override;

    // The tag: a wave window's slot (analog 0..9, digital 10 + slot); -1 none.
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // Window style as the caption-button control sees it: a sizing frame,
    // minimize and maximize boxes, no system menu.
    bool HasThickFrame() const { return true; }
    bool HasSysMenu() const { return false; }
    bool HasMinMaxBox() const { return true; }
    bool IsToolWindow() const { return false; }
    bool HasContextHelp() const { return false; }

    // ---- The window procedure ----
    ChildWndProc WindowProc() const { return proc_; }
    // Installs a procedure and returns the one it replaces.
    ChildWndProc SetWindowProc(ChildWndProc proc);
    // Sends a message through the current procedure.
    long Send(ChildMessage& message);
    // The window's own handling of a message.
    long DefWindowProc(ChildMessage& message);

    // ---- State, caption, geometry ----
    State WindowState() const { return state_; }
    // Changes the state; the window then runs its resize handling once.
    void SetWindowState(State state);
    QString Caption() const { return caption_; }
    // Sets the caption through the window's procedure (MsgSetText).
    void SetCaption(const QString& caption);
    bool IsActiveChild() const;
    // The client area in window coordinates.
    QRect ClientRect() const;
    int HitTest(const QPoint& windowPos) const;
    // Recomputes and repaints the frame.
    void RefreshFrame();
    // The widget of the client area.
    QWidget* Client() const { return client_; }
    // The geometry the window returns to from the minimized or maximized state.
    QRect NormalGeometry() const { return normalGeometry_; }
    // The part of the child area the window lives in, in its parent's
    // coordinates.
    QRect AreaRect() const;

    // ---- What the child window procedure and the Windows menu ask ----
    // The program's own maximized style (the caption strip inside the
    // window); ChildMaximized is already set.
    virtual void ShowInOwnMaximizedStyle() {}
    // The face of a caption button (1 close, 2 maximize, 3 minimize) from the
    // window's image list (1 close, 2 maximize, 3 minimize, 4 restore).
    virtual void SetCaptionButtonFace(int button, int face) {
        (void)button;
        (void)face;
    }

protected:
    // After every change of size or state (the window's resize handler).
    virtual void FormResize() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceClient();
    void PaintFrame(QPainter& painter);
    // Follows the size of the area the window lives in: a maximized window
    // fills it again, a minimized one stays at its bottom edge.
    void WatchArea();
    void FollowArea();

    int tag_ = -1;
    ChildWndProc proc_;
    State state_ = Normal;
    QString caption_;
    QWidget* client_ = nullptr;
    QRect normalGeometry_;
    bool inStateChange_ = false;
    enum class Drag { None, Move, Resize } drag_ = Drag::None;
    int dragEdges_ = 0;
    QPoint dragStart_;
    QRect dragGeometry_;
    QPointer<QWidget> watchedArea_;
};

// What a child window answers when the main window closes: whether it may
// close (it asks to save a modified document; Yes saves, No discards,
// Cancel refuses), and then its unload, which must not ask again.
class ChildWindowQuery {
public:
    virtual ~ChildWindowQuery() = default;
    virtual bool QueryUnload() = 0;
    virtual void UnloadWindow() = 0;
};

// ---- The child area of the main window ----
// The main window hands over its MDI area once at start-up.
void SetChildArea(QMdiArea* area);
QMdiArea* ChildArea();
// The active child window, or null.
ChildWindow* ActiveChildWindow();
// The tag of the active child, or -1 when no child window is open.
int ActiveChildTag();
// Takes the active child out of the maximized style when it is shown
// maximized: ChildMaximized cleared, the normal caption-button faces, the
// normal state at the window's own normal place and size (the caption strip
// goes with the style). Returns false, changing nothing (ChildMaximized
// included), when no child is open or the active one is not maximized.
bool RestoreMaximizedActiveChild();

// ---- The program's child window procedure ----
// The tag of the child whose activation was last acted on (0 after start).
extern int LastActiveTag;

// Installs ChildWindowProc on the window and returns the procedure replaced.
ChildWndProc SubclassChildWindow(ChildWindow* window);
// Puts back the procedure that SubclassChildWindow replaced.
void RestoreChildWindowProc(ChildWindow* window);
// The procedure: a left double click anywhere in the non-client area shows
// the active child in the program's own maximized style; an activation
// switches the tool set or refreshes the toolbar; everything else goes to
// `previous`.
long ChildWindowProc(ChildWindow& window, ChildMessage& message, const ChildWndProc& previous);

// What an activation does, from the active child's tag and LastActiveTag.
enum class ActivationAction { None, SwitchToAnalog, SwitchToDigital, RefreshAnalog, RefreshDigit };
ActivationAction ActivationActionFor(int activeTag, int lastActiveTag);

}  // namespace quillon::mdi
