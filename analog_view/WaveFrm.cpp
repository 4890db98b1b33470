#include "analog_view/WaveFrm.h"

#include "analog_view/DrawAnalogWave.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Ports.h"
#include "core/WaveBuffers.h"
#include "files/AnalogFileCommands.h"
#include "platform/CursorClipper.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace quillon::analog_view {
using namespace core;

namespace {
constexpr int Twips = layout::ChildTwipsPerPixel;

int ToPixels(int twips) { return static_cast<int>(std::lrint(twips / static_cast<double>(Twips))); }

QPointer<QMdiArea> windowArea;

// While the pointer is held in the plot by a plain mouse grab (no system
// confinement), the plot's events are clamped into it.
void ClampToConfinement(QWidget* plot, float& x, float& y) {
    platform::CCursor* clipper = platform::CursorClipper();
    if (!clipper) return;
    const QPointF p = clipper->Clamp(plot, QPointF(x, y));
    x = static_cast<float>(p.x());
    y = static_cast<float>(p.y());
}

// The four caption-button faces, 18 x 18, black on white.
QImage FaceImage(int face) {
    QImage img(18, 18, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    auto outline = [&](int x, int y, int w, int h) {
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

// The pictures of the caption strip's own buttons (16 x 16, on a grey face).
QIcon StripIcon(int face) {
    QImage img = FaceImage(face).copy(1, 1, 16, 16);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == qRgb(255, 255, 255)) img.setPixel(x, y, qRgb(212, 208, 200));
    return QIcon(QPixmap::fromImage(img));
}

class CaptionStrip : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (onDoubleClick) onDoubleClick();
    }
};
}  // namespace

// ---------------------------------------------------------------------------
// PictureBox

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent), surface_(std::make_unique<platform::Surface>(1, 1, 0)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

void PictureBox::SetBackColour(platform::Rgb colour) {
    back_ = colour;
    surface_->fill(colour);
    update();
}

platform::Surface& PictureBox::Image() {
    Sync();
    return *surface_;
}

void PictureBox::resizeEvent(QResizeEvent*) { Sync(); }

void PictureBox::Sync() {
    // The image follows the box's size at once, also while the box is
    // hidden (its resize event then comes only when it is shown).
    const int w = std::max(1, width()), h = std::max(1, height());
    if (surface_->width() == w && surface_->height() == h) return;
    auto fresh = std::make_unique<platform::Surface>(w, h, back_);
    fresh->copyFrom(*surface_, 0, 0, surface_->width(), surface_->height(), 0, 0);
    surface_ = std::move(fresh);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Image().image());
}

namespace {
int ButtonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return LeftButton;
    case Qt::RightButton: return RightButton;
    case Qt::MiddleButton: return MiddleButton;
    default: return NoButton;
    }
}
int ButtonsCode(Qt::MouseButtons held) {
    int code = NoButton;
    if (held & Qt::LeftButton) code |= LeftButton;
    if (held & Qt::RightButton) code |= RightButton;
    if (held & Qt::MiddleButton) code |= MiddleButton;
    return code;
}
}  // namespace

void PictureBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const QPointF p = event->position();
    if (onPress) onPress(ButtonCode(event->button()), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    const QPointF p = event->position();
    if (onMove) onMove(ButtonsCode(event->buttons()), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const QPointF p = event->position();
    if (onRelease) onRelease(ButtonCode(event->button()), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Not handed on as a press: the first click's press and release came
    // before it.
    event->accept();
    if (onDoubleClick) onDoubleClick();
}

// ---------------------------------------------------------------------------
// WaveFrm


WaveFrm::WaveFrm(QWidget* parent) : mdi::ChildWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose, true);
    QWidget* client = Client();
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, Qt::black);
    client->setPalette(pal);

    for (int i = 0; i < 4; ++i) ImageList1[i] = FaceImage(i + 1);

    auto* strip = new CaptionStrip(client);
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
    Titlelbl->move(0, 0);

    auto makeButton = [this](const char* name, int face) {
        auto* b = new QToolButton(CoTitlePic);
        b->setObjectName(name);
        b->setFixedSize(16, 16);
        b->setIcon(StripIcon(face));
        b->setIconSize(QSize(16, 16));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    ExtBtn = makeButton("ExtBtn", 1);
    MaxBtn = makeButton("MaxBtn", 4);
    MinBtn = makeButton("MinBtn", 3);
    connect(ExtBtn, &QToolButton::clicked, this, [this] { ExtBtn_Click(); });
    connect(MaxBtn, &QToolButton::clicked, this, [this] { MaxBtn_Click(); });
    connect(MinBtn, &QToolButton::clicked, this, [this] { MinBtn_Click(); });

    WaveBackPic = new PictureBox(client);
    WaveBackPic->setObjectName("WaveBackPic");
    WavePic = new PictureBox(WaveBackPic);
    WavePic->setObjectName("WavePic");
    CoTitlePic->raise();
    WaveBackPic->setMouseTracking(true);
    WavePic->setMouseTracking(true);
    WavePic->onPress = [this](int b, float x, float y) {
        analog_view::ClampToConfinement(WavePic, x, y);
        Activate();
        analog_view::WavePic_MouseDown(*this, b, x, y);
    };
    WavePic->onMove = [this](int b, float x, float y) {
        analog_view::ClampToConfinement(WavePic, x, y); analog_view::WavePic_MouseMove(*this, b, x, y); };
    WavePic->onRelease = [this](int b, float x, float y) {
        analog_view::ClampToConfinement(WavePic, x, y); analog_view::WavePic_MouseUp(*this, b, x, y); };
    WavePic->onDoubleClick = [this] { analog_view::WavePic_DblClick(*this); };
    WaveBackPic->onPress = [this](int b, float x, float y) {
        Activate();
        analog_view::WaveBackPic_MouseDown(*this, b, x, y);
    };
    WaveBackPic->onMove = [this](int b, float x, float y) { analog_view::WaveBackPic_MouseMove(*this, b, x, y); };
    WaveBackPic->onRelease = [this](int b, float x, float y) { analog_view::WaveBackPic_MouseUp(*this, b, x, y); };

    connect(&ucCaptionButton1, &mdi::ucCaptionButton::ButtonClick, this,
            [this](mdi::ChildWindow* w, int index) { ucCaptionButton1_ButtonClick(w, index); });

    // Form_Load: the program's child window procedure.
    mdi::SubclassChildWindow(this);
}

WaveFrm::~WaveFrm() {
    const int slot = Slot();
    if (slot >= 0) {
        if (AnalogViewTargetOf(slot) == this) SetAnalogViewTarget(slot, nullptr);
        if (AnalogWindowForms[slot] == this) AnalogWindowForms[slot] = nullptr;
    }
}

int WaveFrm::Slot() const {
    const int t = ChildWindow::Tag();
    return (t >= 0 && t < MaxAnalogWindows) ? t : -1;
}

// ---- Close ----

bool WaveFrm::Form_QueryUnload() {
    const int slot = Slot();
    // An open polyline ends first, so that what is saved or kept is whole.
    if (slot >= 0) EndOpenDrawing();
    if (slot < 0 || !AnalogWaves[slot].Modified) return true;
    const std::string& name = AnalogWaves[slot].WaveName;
    const std::string question = LanguageIndex == LanguageChinese
                                     ? "是否保存对 " + name + " 的更改？"
                                     : "Save changes to " + name + " ?";
    switch (platform::ShowMessage(question, "Quillon", platform::MsgButtons::YesNoCancel)) {
    case platform::MsgAnswer::Yes:
        // The window closes only when the wave was written; a cancelled
        // save dialog or a failed write keeps it open with its changes.
        return files::SaveAnalogWave(slot);
    case platform::MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

void WaveFrm::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    mdi::RestoreChildWindowProc(this);
    const int slot = Slot();
    if (slot < 0) return;
    AnalogSlotUsed[slot] = false;
    AnalogWindowCount = std::max(0, AnalogWindowCount - 1);
    ReleaseWaveBuffers(slot);
    if (AnalogViewTargetOf(slot) == this) SetAnalogViewTarget(slot, nullptr);
    if (AnalogWindowForms[slot] == this) AnalogWindowForms[slot] = nullptr;
    if (AnalogWindowCount == 0) {
        ShowAnalogStatusMessage(26);
        hooks::RefreshAnalogToolbar();
    }
}

void WaveFrm::closeEvent(QCloseEvent* event) {
    if (!unloaded_ && !Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    ChildWindow::closeEvent(event);
}

void WaveFrm::changeEvent(QEvent* event) {
    ChildWindow::changeEvent(event);
    // A window that stops being the active one lets the pointer go; the
    // polyline's next press confines it again.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) {
        const bool active = isActiveWindow() && (!mdiArea() || mdiArea()->activeSubWindow() == this);
        if (!active) {
            platform::CCursor* clipper = platform::CursorClipper();
            if (clipper && clipper->Confiner().ConfinedTo() == WavePic) FreePointer();
        }
    }
}

// ---- The drawing tools ----

analog_view::ViewGeometry WaveFrm::PlotGeometry() {
    const int slot = Slot();
    if (slot < 0) return {};
    const platform::Surface* pic = PlotPicture();
    return analog_view::GeometryOf(AnalogWaves[slot], pic ? pic->width() : 0, pic ? pic->height() : 0);
}

bool WaveFrm::EndOpenDrawing() {
    const int slot = Slot();
    if (slot < 0) return false;
    return analog_view::EndOpenDrawing(slot, PlotGeometry(), *this);
}

void WaveFrm::ConfinePointerToPlot() {
    if (platform::CCursor* clipper = platform::CursorClipper()) clipper->ClipTo(WavePic);
}

void WaveFrm::FreePointer() {
    if (platform::CCursor* clipper = platform::CursorClipper()) clipper->ClipTo(nullptr);
}

// ---- Caption buttons and the caption strip ----

void WaveFrm::SetCaptionButtonFace(int button, int face) {
    if (face < 1 || face > 4) return;
    ucCaptionButton1.SetCaption_ButtonBitmap(this, button, &ImageList1[face - 1]);
}

void WaveFrm::RestoreNormalFaces(int minimizeFace) {
    SetCaptionButtonFace(3, minimizeFace);
    SetCaptionButtonFace(2, 2);
}

void WaveFrm::ucCaptionButton1_ButtonClick(mdi::ChildWindow* window, int index) {
    auto* target = qobject_cast<WaveFrm*>(window);
    if (!target) return;
    switch (index) {
    case 1: {
        // Closed once the click has been handled, never inside it.
        QPointer<WaveFrm> self(target);
        QMetaObject::invokeMethod(
            target, [self] { if (self) self->close(); }, Qt::QueuedConnection);
        break;
    }
    case 2:
        ChildMaximized = true;
        target->ChildWindow::SetWindowState(Maximized);
        target->RedrawTitle(ChildMaximized);
        break;
    case 3:
        ChildMaximized = false;
        if (target->WindowState() == Minimized) {
            target->RestoreNormalFaces(3);
            target->ChildWindow::SetWindowState(Normal);
        } else {
            target->RestoreNormalFaces(4);
            target->ChildWindow::SetWindowState(Minimized);
        }
        target->RedrawTitle(ChildMaximized);
        break;
    default:
        break;
    }
}

void WaveFrm::ExtBtn_Click() {
    QPointer<WaveFrm> self(this);
    QMetaObject::invokeMethod(this, [self] { if (self) self->close(); }, Qt::QueuedConnection);
}

void WaveFrm::MaxBtn_Click() {
    ChildMaximized = false;
    RestoreNormalFaces(3);
    ChildWindow::SetWindowState(Normal);
    RedrawTitle(ChildMaximized);
}

void WaveFrm::CoTitlePic_DblClick() { MaxBtn_Click(); }

void WaveFrm::MinBtn_Click() {
    ChildMaximized = false;
    RestoreNormalFaces(4);
    ChildWindow::SetWindowState(Minimized);
    RedrawTitle(ChildMaximized);
}

void WaveFrm::PlaceStripButtons() {
    const int w = WindowWidth();
    for (auto b : {AnalogWindowView::ExtBtn, AnalogWindowView::MaxBtn, AnalogWindowView::MinBtn})
        PlaceStripButton(b, layout::StripButtonLeft(b, w), layout::StripButtonTop);
}

void WaveFrm::RedrawTitle(bool maximized) {
    CoTitlePic->setVisible(maximized);
    if (!maximized) return;
    SetStripHeight(layout::CaptionStripHeight);
    PlaceStripButtons();
}

void WaveFrm::ShowInOwnMaximizedStyle() {
    ChildWindow::SetWindowState(Maximized);
    SetStripVisible(true);
    SetStripHeight(layout::CaptionStripHeight);
    PlaceStripButtons();
    PlaceFramePicture(0, stripHeightTwips_, WindowWidth(), WindowHeight() - stripHeightTwips_);
}

// ---- Resize ----

void WaveFrm::resizeEvent(QResizeEvent* event) {
    AlignStrip();
    ChildWindow::resizeEvent(event);
}

void WaveFrm::AlignStrip() {
    CoTitlePic->setGeometry(0, 0, std::max(1, Client()->width()), ToPixels(stripHeightTwips_));
}

void WaveFrm::Form_Resize() {
    AlignStrip();
    const int slot = Slot();
    if (WindowState() == Minimized || !AnalogWindowReady || slot < 0) return;
    const int W = WindowWidth(), H = WindowHeight();
    if (ChildMaximized) {
        CoTitlePic->show();
        PlaceStripButtons();
        PlaceFramePicture(0, stripHeightTwips_, W, H - stripHeightTwips_);
    } else {
        CoTitlePic->hide();
        PlaceFramePicture(0, 0, W, H);
    }
    const int w = FrameScaleWidth() - PlotMarginLeft - PlotMarginRight;
    const int h = FrameScaleHeight() - PlotMarginTop - PlotMarginBottom;
    if (h > 0 && w > 0) {
        WavePic->resize(w, h);
    }
    WavePic->move(PlotMarginLeft, PlotMarginTop);

    // The limit lines follow the plot's new size; a stored size of 0 leaves
    // that pair where it is.
    AnalogWaveRecord& rec = AnalogWaves[slot];
    const int pw = PlotScaleWidth(), ph = PlotScaleHeight();
    if (rec.PlotWidth != 0) {
        rec.LimitX1 = static_cast<float>(rec.LimitX1 / static_cast<double>(rec.PlotWidth) * pw);
        rec.LimitX2 = static_cast<float>(rec.LimitX2 / static_cast<double>(rec.PlotWidth) * pw);
    }
    if (rec.PlotHeight != 0) {
        rec.LimitY1 = static_cast<float>(rec.LimitY1 / static_cast<double>(rec.PlotHeight) * ph);
        rec.LimitY2 = static_cast<float>(rec.LimitY2 / static_cast<double>(rec.PlotHeight) * ph);
    }
    rec.PlotWidth = pw;
    rec.PlotHeight = ph;
    ReleaseWaveBuffers(slot);
    CreateWaveBuffers(slot);
    analog_view::RedrawAnalogView(slot, true);
}

// ---- The layouts' view of the window ----

void WaveFrm::SetWindowState(int state) {
    ChildWindow::SetWindowState(state == 1 ? Minimized : state == 2 ? Maximized : Normal);
}

void WaveFrm::SetWindowSize(int widthTwips, int heightTwips) {
    int w = ToPixels(widthTwips), h = ToPixels(heightTwips);
    // A size larger than the area that holds the window is fitted into it,
    // so that no label or caption button is cut off; a size that fits is
    // kept as it is.
    if (mdiArea()) {
        const QRect area = AreaRect();
        if (area.width() > 0) w = std::min(w, area.width());
        if (area.height() > 0) h = std::min(h, area.height());
    }
    resize(std::max(minimumWidth(), w), std::max(minimumHeight(), h));
    RefreshFrame();
    AlignStrip();
}

int WaveFrm::WindowWidth() const { return width() * Twips; }
int WaveFrm::WindowHeight() const { return height() * Twips; }
std::string WaveFrm::Caption() const { return ChildWindow::Caption().toStdString(); }

void WaveFrm::SetTitleLabel(const std::string& text) {
    Titlelbl->setText(QString::fromStdString(text));
    Titlelbl->adjustSize();
}

void WaveFrm::SetStripVisible(bool visible) { CoTitlePic->setVisible(visible); }

void WaveFrm::SetStripHeight(int twips) {
    stripHeightTwips_ = twips;
    AlignStrip();
}

void WaveFrm::PlaceStripButton(StripButton button, double left, double top) {
    QToolButton* b = button == AnalogWindowView::ExtBtn   ? ExtBtn
                     : button == AnalogWindowView::MaxBtn ? MaxBtn
                                                          : MinBtn;
    b->move(static_cast<int>(std::lrint(left)), static_cast<int>(std::lrint(top)));
}

int WaveFrm::AddCaptionButton(int rightOffset, int face) {
    const mdi::CaptionBitmap bitmap = (face >= 1 && face <= 4) ? &ImageList1[face - 1] : nullptr;
    return ucCaptionButton1.Caption_AddButton(this, rightOffset, bitmap, qRgb(255, 255, 255));
}

void WaveFrm::RefreshCaption() { ucCaptionButton1.Caption_Refresh(this); }

void WaveFrm::SetPicturesBlack() {
    WaveBackPic->SetBackColour(0);
    WavePic->SetBackColour(0);
}

void WaveFrm::PlaceFramePicture(int left, int top, int width, int height) {
    WaveBackPic->setGeometry(ToPixels(left), ToPixels(top), std::max(1, ToPixels(width)),
                             std::max(1, ToPixels(height)));
}

int WaveFrm::FrameScaleWidth() const { return WaveBackPic->width(); }
int WaveFrm::FrameScaleHeight() const { return WaveBackPic->height(); }

void WaveFrm::PlacePlotPicture(double left, double top, double width, double height) {
    WavePic->setGeometry(static_cast<int>(std::lrint(left)), static_cast<int>(std::lrint(top)),
                         std::max(1, static_cast<int>(std::lrint(width))),
                         std::max(1, static_cast<int>(std::lrint(height))));
}

int WaveFrm::PlotScaleWidth() const { return WavePic->width(); }
int WaveFrm::PlotScaleHeight() const { return WavePic->height(); }

// ---- The drawing's view of the window ----

platform::Surface* WaveFrm::FramePicture() { return &WaveBackPic->Image(); }
platform::Surface* WaveFrm::PlotPicture() { return &WavePic->Image(); }

void WaveFrm::RequestRepaint() {
    WaveBackPic->update();
    WavePic->update();
}

// ---- The mouse handlers' view of the window ----

void WaveFrm::Activate() {
    QMdiArea* area = mdiArea();
    if (area && area->activeSubWindow() != this) area->setActiveSubWindow(this);
}

void WaveFrm::SetPlotPointer(analog_view::PlotPointer pointer) {
    switch (pointer) {
    case analog_view::PlotPointer::SizeWE: WavePic->setCursor(Qt::SizeHorCursor); break;
    case analog_view::PlotPointer::SizeNS: WavePic->setCursor(Qt::SizeVerCursor); break;
    default: WavePic->setCursor(Qt::ArrowCursor); break;
    }
}

void WaveFrm::SetFramePointer(analog_view::FramePointer pointer) {
    if (pointer == analog_view::FramePointer::Arrow) {
        WaveBackPic->setCursor(Qt::ArrowCursor);
        return;
    }
    // The hands are loaded from the resources each time they are set.
    const int id = pointer == analog_view::FramePointer::OpenHand ? analog_view::OpenHandIcon
                                                                  : analog_view::ClosedHandIcon;
    const QImage icon = platform::LoadIconResource(id);
    if (icon.isNull()) {
        WaveBackPic->setCursor(pointer == analog_view::FramePointer::OpenHand ? Qt::OpenHandCursor
                                                                              : Qt::ClosedHandCursor);
        return;
    }
    WaveBackPic->setCursor(QCursor(QPixmap::fromImage(icon), icon.text("hotX").toInt(),
                                   icon.text("hotY").toInt()));
}

void WaveFrm::RepaintPlot() { WavePic->update(); }

void WaveFrm::RepaintFrameNow() {
    WaveBackPic->repaint();
    WavePic->repaint();
}

void WaveFrm::PopupMenu(bool selectMenu, float x, float y) {
    const QPoint at(static_cast<int>(std::lrint(x)), static_cast<int>(std::lrint(y)));
    const QPoint screen = WavePic->mapToGlobal(at);
    hooks::PopAnalogContextMenu(selectMenu, screen.x(), screen.y());
}

void WaveFrm::ShowStandardWaveDialog() { hooks::ShowStandardWaveDialog(); }
void WaveFrm::ShowResizeDialog() { hooks::ShowResizeDialog(); }

// ---------------------------------------------------------------------------
// The windows of the slots

WaveFrm* AnalogWindow(int slot, bool create) {
    if (slot < 0 || slot >= MaxAnalogWindows) return nullptr;
    WaveFrm* frm = AnalogWindowForms[slot];
    if (frm || !create) return frm;
    frm = new WaveFrm();
    frm->ChildWindow::SetTag(slot);
    if (windowArea) {
        windowArea->addSubWindow(frm);
        frm->hide();
    }
    AnalogWindowForms[slot] = frm;
    SetAnalogViewTarget(slot, frm);
    return frm;
}

void EndOpenPolyline(int slot) {
    if (WaveFrm* frm = AnalogWindow(slot, false)) {
        frm->EndOpenDrawing();
        return;
    }
    // No window: nothing can be drawn any more.
    if (slot >= 0 && slot < AnalogSlotCount) {
        AnalogWaves[slot].LineInProgress = false;
        AnalogWaves[slot].Drawing = false;
    }
}

void InstallAnalogWindowHooks(QMdiArea* area) {
    windowArea = area;
    mdi::SetChildArea(area);
    InstallAnalogViewHooks();
    Hooks().CreateCursorClipper = [] {
        platform::SetCursorClipper(std::make_unique<platform::CCursor>(platform::MakePlatformConfiner()));
    };
    Hooks().EndOpenPolyline = [](int slot) { EndOpenPolyline(slot); };
    layout::SetAnalogWindowProvider(
        [](int slot, bool create) -> layout::AnalogWindowView* { return AnalogWindow(slot, create); });
    Hooks().CreateAnalogWindow = [](int slot, const std::string& caption) {
        WaveFrm* frm = AnalogWindow(slot, true);
        if (!frm) return;
        frm->ChildWindow::SetTag(slot);
        frm->SetCaption(QString::fromStdString(caption));
        frm->SetTitleLabel(caption);
    };
    Hooks().LayoutAnalogWindow = [](int slot, int previousSlot, bool maximized) {
        layout::LayoutAnalogWindow(slot, previousSlot, maximized);
    };
    Hooks().ShowAnalogWindow = [](int slot) {
        WaveFrm* frm = AnalogWindow(slot, false);
        if (!frm) return;
        QMdiArea* area = frm->mdiArea();
        if (area && !frm->isVisible() && !ChildMaximized) {
            // A new window in the normal style steps down and right from the
            // windows already open, as a cascade would place it; after eight
            // steps it starts again at the top left.
            int others = 0;
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub != frm && sub->isVisible()) ++others;
            const int offset = 24 * (others % 8);
            // The step never pushes the window out of the area.
            const QRect room = frm->AreaRect();
            frm->move(std::max(0, std::min(offset, room.width() - frm->width())),
                      std::max(0, std::min(offset, room.height() - frm->height())));
        }
        frm->show();
        if (QMdiArea* a = frm->mdiArea()) a->setActiveSubWindow(frm);
    };
    Hooks().SetLastActiveTag = [](int tag) { mdi::LastActiveTag = tag; };
    Hooks().SetPlotPointer = [](int slot, int pointer) {
        WaveFrm* frm = AnalogWindow(slot, false);
        if (!frm || !frm->WavePic) return;
        const QImage icon = pointer ? platform::LoadIconResource(pointer) : QImage();
        if (icon.isNull()) {
            frm->WavePic->unsetCursor();
            return;
        }
        frm->WavePic->setCursor(QCursor(QPixmap::fromImage(icon), icon.text("hotX").toInt(),
                                        icon.text("hotY").toInt()));
    };
    Hooks().SetAnalogWindowCaption = [](int slot, const std::string& caption) {
        WaveFrm* frm = AnalogWindow(slot, false);
        if (!frm) return;
        frm->SetCaption(QString::fromStdString(caption));
        frm->SetTitleLabel(caption);
        frm->ucCaptionButton1.Caption_Refresh(frm);
    };
}

}  // namespace quillon::analog_view
