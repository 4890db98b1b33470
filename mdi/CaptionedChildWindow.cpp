/*
 * Gives a child window two sets of close, maximize or restore, and minimize controls: title-bar
 * buttons run by ucCaptionButton1, and a coloured strip with tool buttons in the client area for
 * the maximized state. The constructor builds the faces and the hidden strip; Form_Load connects
 * the title-bar clicks, which do nothing before it has run. Both sets lead to CloseLater and
 * LeaveOwnMaximizedStyle, which keep the flag, faces, window state and strip in step. A close is
 * queued, and Form_QueryUnload can refuse it. The layout methods take sizes in twips and convert
 * them to pixels.
 */
#include "mdi/CaptionedChildWindow.h"

#include "core/Globals.h"
#include "platform/MessageBox.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace quillon::mdi {
using namespace core;

namespace {
constexpr int Twips = layout::ChildTwipsPerPixel;
using layout::TwipsToPixels;

// QWidget has no double-click signal, so the strip calls a function instead. The base handler is
// not called, which leaves the event accepted and keeps it from the parent widget.
class CaptionStrip : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (onDoubleClick) onDoubleClick();
    }
};

// The four caption-button faces, 18 x 18 pixels, black on white: 1 close,
// 2 maximize, 3 minimize, 4 restore.
QImage CaptionFaceImage(int face) {
    QImage img(18, 18, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    auto outline = [&](int x, int y, int w, int h) {
        // A one-pixel pen makes drawRect cover one pixel more than the size given, hence w - 1 and
        // h - 1. The white fill lets the second outline of the restore face hide part of the
        // first.
        p.setBrush(Qt::white);
        p.setPen(Qt::black);
        p.drawRect(x, y, w - 1, h - 1);
        p.fillRect(x, y, w, 2, Qt::black);  // the thick top edge
    };
    switch (face) {
    case 1:  // close: a cross
        for (int i = 0; i < 8; ++i) {
            p.fillRect(5 + i, 5 + i, 2, 1, Qt::black);
            p.fillRect(11 - i, 5 + i, 2, 1, Qt::black);
        }
        break;
    case 2:  // maximize: a window outline with a thick top edge
        outline(4, 4, 10, 9);
        break;
    case 3:  // minimize: a short thick bar
        p.fillRect(5, 11, 6, 2, Qt::black);
        break;
    default:  // restore: two overlapping window outlines
        outline(6, 3, 8, 7);
        outline(4, 6, 8, 7);
        break;
    }
    return img;
}

// The picture of a strip button: the face's inner 16 x 16 pixels on the grey
// of a button face.
QIcon StripButtonIcon(int face) {
    // Cropping one pixel from each side fits the 18-pixel face to the 16-pixel tool button. White
    // then becomes the button grey, as the image has no transparency.
    QImage img = CaptionFaceImage(face).copy(1, 1, 16, 16);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == qRgb(255, 255, 255)) img.setPixel(x, y, qRgb(212, 208, 200));
    return QIcon(QPixmap::fromImage(img));
}
}  // namespace

// ---------------------------------------------------------------------------
// Construction and load

CaptionedChildWindow::CaptionedChildWindow(const CaptionStripStyle& style, QWidget* parent)
    : ChildWindow(parent), style_(style) {
    setAttribute(Qt::WA_DeleteOnClose, true);
    // Face n sits at index n - 1. The caption buttons keep pointers to these images, so the array
    // must outlast them and stay in place.
    for (int i = 0; i < 4; ++i) CaptionFaces[i] = CaptionFaceImage(i + 1);

    auto* strip = new CaptionStrip(Client());
    strip->onDoubleClick = [this] { CoTitlePic_DblClick(); };
    CoTitlePic = strip;
    CoTitlePic->setObjectName("CoTitlePic");
    CoTitlePic->setAutoFillBackground(true);
    QPalette sp = CoTitlePic->palette();
    sp.setColor(QPalette::Window, QColor(10, 36, 106));  // the active caption's colour
    CoTitlePic->setPalette(sp);
    CoTitlePic->hide();

    Titlelbl = new QLabel(CoTitlePic);
    Titlelbl->setObjectName("Titlelbl");
    QPalette lp = Titlelbl->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    Titlelbl->setPalette(lp);
    Titlelbl->move(style_.titlePosition);

    auto makeButton = [this](const char* name, int face) {
        auto* b = new QToolButton(CoTitlePic);
        b->setObjectName(name);
        b->setFixedSize(16, 16);
        b->setIcon(StripButtonIcon(face));
        b->setIconSize(QSize(16, 16));
        b->setFocusPolicy(Qt::NoFocus);
        if (style_.flatButtons) b->setAutoRaise(true);
        return b;
    };
    ExtBtn = makeButton("ExtBtn", 1);
    // The strip is shown for a maximized window, so this button carries the restore face, 4, and
    // not 2.
    MaxBtn = makeButton("MaxBtn", 4);
    MinBtn = makeButton("MinBtn", 3);
    connect(ExtBtn, &QToolButton::clicked, this, [this] { ExtBtn_Click(); });
    connect(MaxBtn, &QToolButton::clicked, this, [this] { MaxBtn_Click(); });
    connect(MinBtn, &QToolButton::clicked, this, [this] { MinBtn_Click(); });
}

CaptionedChildWindow::~CaptionedChildWindow() = default;

void CaptionedChildWindow::Form_Load() {
    CoTitlePic->raise();
    // To be run once per window: a second connection would handle each click twice.
    connect(&ucCaptionButton1, &ucCaptionButton::ButtonClick, this,
            [this](ChildWindow* w, int index) { ucCaptionButton1_ButtonClick(w, index); });
    SubclassChildWindow(this);
}

// ---------------------------------------------------------------------------
// Close

bool CaptionedChildWindow::AskToSaveChanges(const std::string& name, const std::function<bool()>& save) {
    const std::string question = LanguageIndex == LanguageChinese ? "是否保存对 " + name + " 的更改？"
                                                                  : "Save changes to " + name + " ?";
    // True means that the close may go on. After Yes the result of save decides, so a failed save
    // keeps the window open, as do Cancel and any other answer.
    switch (platform::ShowMessage(question, "Quillon", platform::MsgButtons::YesNoCancel, platform::MsgIcon::None)) {
    case platform::MsgAnswer::Yes:
        return save();
    case platform::MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

// True for the first call only. From then on closeEvent skips Form_QueryUnload and goes straight
// to Form_Unload.
bool CaptionedChildWindow::BeginUnload() {
    if (unloaded_) return false;
    unloaded_ = true;
    return true;
}

void CaptionedChildWindow::closeEvent(QCloseEvent* event) {
    if (!unloaded_ && !Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    ChildWindow::closeEvent(event);
}

void CaptionedChildWindow::CloseLater() {
    // Closed once the click has been handled, never inside it.
    QPointer<CaptionedChildWindow> self(this);
    // A title-bar click arrives while Dispatch is still handling the mouse release and will use
    // the window again, so the close waits for the event loop.
    QMetaObject::invokeMethod(this, [self] { if (self) self->close(); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------
// Caption buttons and the caption strip

void CaptionedChildWindow::SetCaptionButtonFace(int button, int face) {
    if (face < 1 || face > 4) return;
    ucCaptionButton1.SetCaption_ButtonBitmap(this, button, &CaptionFaces[face - 1]);
}

void CaptionedChildWindow::RestoreNormalFaces(int minimizeFace) {
    SetCaptionButtonFace(3, minimizeFace);
    SetCaptionButtonFace(2, 2);
}

// The face passed for button 3 tells what it will do next: 3 when the window becomes normal, 4
// when it is minimized and the button restores it. The base SetWindowState is named because this
// class's own version takes layout numbers, not a State.
void CaptionedChildWindow::LeaveOwnMaximizedStyle(int minimizeFace, State state) {
    ChildMaximized = false;
    RestoreNormalFaces(minimizeFace);
    ChildWindow::SetWindowState(state);
    RedrawTitle(false);
}

void CaptionedChildWindow::ucCaptionButton1_ButtonClick(ChildWindow* window, int index) {
    auto* target = qobject_cast<CaptionedChildWindow*>(window);
    if (!target) return;
    switch (index) {
    case 1:
        target->CloseLater();
        break;
    case 2:
        ChildMaximized = true;
        target->ChildWindow::SetWindowState(Maximized);
        target->RedrawTitle(true);
        break;
    case 3:
        // A minimized window comes back; any other is minimized.
        if (target->WindowState() == Minimized)
            target->LeaveOwnMaximizedStyle(3, Normal);
        else
            target->LeaveOwnMaximizedStyle(4, Minimized);
        break;
    default:
        break;
    }
}

void CaptionedChildWindow::ExtBtn_Click() { CloseLater(); }

void CaptionedChildWindow::MaxBtn_Click() { LeaveOwnMaximizedStyle(3, Normal); }

void CaptionedChildWindow::MinBtn_Click() { LeaveOwnMaximizedStyle(4, Minimized); }

// Both styles end in the normal state, but with refreshOnStripDoubleClick set the frame is
// refreshed before the state changes.
void CaptionedChildWindow::CoTitlePic_DblClick() {
    if (!style_.refreshOnStripDoubleClick) {
        MaxBtn_Click();
        return;
    }
    ChildMaximized = false;
    RestoreNormalFaces(3);
    RefreshCaption();
    ChildWindow::SetWindowState(Normal);
    RedrawTitle(false);
}

void CaptionedChildWindow::PlaceStripButtons() { layout::PlaceStripButtons(*this); }

void CaptionedChildWindow::RedrawTitle(bool maximized) {
    CoTitlePic->setVisible(maximized);
    if (!maximized) return;
    SetStripHeight(layout::CaptionStripHeight);
    PlaceStripButtons();
}

// Unlike RedrawTitle, this follows ChildMaximized and leaves the strip height as it was.
void CaptionedChildWindow::FitStripToStyle() {
    if (ChildMaximized) {
        CoTitlePic->show();
        PlaceStripButtons();
    } else {
        CoTitlePic->hide();
    }
}

void CaptionedChildWindow::SetTitleText(const std::string& text) {
    Titlelbl->setText(QString::fromStdString(text));
    Titlelbl->adjustSize();
}

void CaptionedChildWindow::resizeEvent(QResizeEvent* event) {
    AlignStrip();
    ChildWindow::resizeEvent(event);
}

void CaptionedChildWindow::AlignStrip() {
    CoTitlePic->setGeometry(0, 0, std::max(1, Client()->width()), TwipsToPixels(stripHeightTwips_));
}

// ---------------------------------------------------------------------------
// The layouts' view of the window

void CaptionedChildWindow::SetWindowState(int state) {
    // Layout numbers: 1 is minimized, 2 maximized, and any other value normal.
    ChildWindow::SetWindowState(state == 1 ? Minimized : state == 2 ? Maximized : Normal);
}

void CaptionedChildWindow::SetWindowSize(int widthTwips, int heightTwips) {
    int w = TwipsToPixels(widthTwips), h = TwipsToPixels(heightTwips);
    if (mdiArea()) {
        const QRect area = AreaRect();
        if (area.width() > 0) w = std::min(w, area.width());
        if (area.height() > 0) h = std::min(h, area.height());
    }
    // The minimum is applied after the area limit and so wins: a request of 900 in an area of 800
    // gives 800, but 850 if that is the minimum width.
    resize(std::max(minimumWidth(), w), std::max(minimumHeight(), h));
    RefreshFrame();
    // Needed because a resize to the same size sends no resize event to align the strip.
    AlignStrip();
}

int CaptionedChildWindow::WindowWidth() const { return width() * Twips; }
int CaptionedChildWindow::WindowHeight() const { return height() * Twips; }

void CaptionedChildWindow::SetStripVisible(bool visible) { CoTitlePic->setVisible(visible); }

void CaptionedChildWindow::SetStripHeight(int twips) {
    stripHeightTwips_ = twips;
    AlignStrip();
}

void CaptionedChildWindow::PlaceStripButton(int k, double left, double top) {
    QToolButton* b = k == 1 ? ExtBtn : k == 2 ? MaxBtn : MinBtn;
    b->move(static_cast<int>(std::lrint(left)), static_cast<int>(std::lrint(top)));
}

// The click handler expects close, maximize and minimize as numbers 1, 2 and 3, so they must be
// added in that order. White is the mask colour, which leaves only the black ink of the faces. An
// unknown face gives an empty button.
int CaptionedChildWindow::AddCaptionButton(int rightOffset, int face) {
    const CaptionBitmap bitmap = (face >= 1 && face <= 4) ? &CaptionFaces[face - 1] : nullptr;
    return ucCaptionButton1.Caption_AddButton(this, rightOffset, bitmap, qRgb(255, 255, 255));
}

void CaptionedChildWindow::RefreshCaption() { ucCaptionButton1.Caption_Refresh(this); }

// ---------------------------------------------------------------------------
// Showing

void CaptionedChildWindow::EnterChildArea(int tag, QMdiArea* area) {
    ChildWindow::SetTag(tag);
    if (area) {
        area->addSubWindow(this);
        // Kept hidden until ShowInChildArea, which places only windows that are not yet visible.
        hide();
    }
}

void CaptionedChildWindow::ShowInChildArea() {
    QMdiArea* area = mdiArea();
    if (area && !isVisible() && !ChildMaximized) {
        int others = 0;
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub != this && sub->isVisible()) ++others;
        // New windows step down and right by 24 pixels and start over after eight: 3 visible
        // others give 72, 8 give 0. The move below limits this to the room left, and to 0 for a
        // window larger than the area.
        const int offset = 24 * (others % 8);
        const QRect room = AreaRect();
        move(std::max(0, std::min(offset, room.width() - width())),
             std::max(0, std::min(offset, room.height() - height())));
    }
    show();
    if (area) area->setActiveSubWindow(this);
}

}  // namespace quillon::mdi
