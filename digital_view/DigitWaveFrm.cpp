#include "digital_view/DigitWaveFrm.h"

#include "captions/CaptionTable.h"
#include "captions/MainWindowCaptions.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Ports.h"
#include "digital/DigitListModel.h"
#include "digital/DigitRecords.h"
#include "digital/DigitStatus.h"
#include "digital/DigitValues.h"
#include "digital/DigitView.h"
#include "digital/DigitWindowPort.h"
#include "digital_view/DigitDrawing.h"
#include "digital_view/DigitViewOps.h"
#include "layout/AnalogWindowLayout.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace quillon::digital_view {
using namespace digital;
using namespace core;

namespace {
constexpr int Twips = layout::ChildTwipsPerPixel;
int ToPixels(int twips) { return static_cast<int>(std::nearbyint(twips / static_cast<double>(Twips))); }


QColor Colour(platform::Rgb c) { return QColor::fromRgb(c); }

int ButtonOf(Qt::MouseButton b) { return b == Qt::LeftButton ? LeftButton : b == Qt::RightButton ? RightButton : 4; }
int ButtonsOf(Qt::MouseButtons b) {
    int r = 0;
    if (b & Qt::LeftButton) r |= LeftButton;
    if (b & Qt::RightButton) r |= RightButton;
    if (b & ~(Qt::LeftButton | Qt::RightButton)) r |= 4;
    return r;
}

// The four caption-button faces, 18 x 18, black on white.
QImage FaceImage(int face) {
    QImage img(18, 18, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    auto outline = [&](int x, int y, int w, int h) {
        p.setBrush(Qt::white);
        p.setPen(Qt::black);
        p.drawRect(x, y, w - 1, h - 1);
        p.fillRect(x, y, w, 2, Qt::black);
    };
    switch (face) {
    case 1:
        for (int i = 0; i < 8; ++i) {
            p.fillRect(5 + i, 5 + i, 2, 1, Qt::black);
            p.fillRect(11 - i, 5 + i, 2, 1, Qt::black);
        }
        break;
    case 2: outline(4, 4, 10, 9); break;
    case 3: p.fillRect(5, 11, 6, 2, Qt::black); break;
    default:
        outline(6, 3, 8, 7);
        outline(4, 6, 8, 7);
        break;
    }
    return img;
}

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

// The list panel with its three-line frame.
class ListPanel : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(int button, float x, float y)> onPress;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Colour(DigitPanelBackColour));
        const int w = width(), h = height();
        p.setPen(QColor(127, 157, 185));
        p.drawRect(0, 0, w - 1, h - 1);
        p.setPen(Qt::white);
        p.drawRect(1, 1, w - 3, h - 3);
        p.setPen(QColor(222, 222, 222));
        p.drawRect(2, 2, w - 5, h - 5);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (onPress) onPress(ButtonOf(e->button()), static_cast<float>(e->position().x()),
                             static_cast<float>(e->position().y()));
    }
};

// The column header: a soft gradient with a line at its foot.
class Header : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(250, 250, 247));
        g.setColorAt(1, QColor(222, 220, 210));
        p.fillRect(rect(), g);
        p.setPen(QColor(199, 197, 178));
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
};

// The column separator: its drags resize the two columns.
class Separator : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(int buttons, int x)> onMove;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(199, 197, 178));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (onMove) onMove(ButtonsOf(e->buttons()), static_cast<int>(e->position().x()));
    }
};
}  // namespace

// ---------------------------------------------------------------------------
// DigitPicture

DigitPicture::DigitPicture(QWidget* parent)
    : QWidget(parent), surface_(std::make_unique<platform::Surface>(1, 1, 0xFFFFFF)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

platform::Surface& DigitPicture::Image() {
    Sync();
    return *surface_;
}

void DigitPicture::SetBackColour(platform::Rgb colour) {
    back_ = colour;
    surface_->fill(colour);
    update();
}

void DigitPicture::SetBand(bool shown, float x1, float y1, float x2, float y2, platform::Rgb colour) {
    band_ = shown;
    bx1_ = x1;
    by1_ = y1;
    bx2_ = x2;
    by2_ = y2;
    bandColour_ = colour;
    update();
}

void DigitPicture::Sync() {
    const int w = std::max(1, width()), h = std::max(1, height());
    if (surface_->width() == w && surface_->height() == h) return;
    auto fresh = std::make_unique<platform::Surface>(w, h, back_);
    fresh->copyFrom(*surface_, 0, 0, surface_->width(), surface_->height(), 0, 0);
    surface_ = std::move(fresh);
}

void DigitPicture::resizeEvent(QResizeEvent*) { Sync(); }

void DigitPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Image().image());
    if (band_) {
        // The rubber band over the cached picture: a dashed two-pixel frame.
        QPen pen(Colour(bandColour_), 2, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(QPointF(bx1_, by1_), QPointF(bx2_, by2_)).normalized());
    }
}

void DigitPicture::mousePressEvent(QMouseEvent* e) {
    if (onPress) onPress(ButtonOf(e->button()), e->modifiers(), static_cast<float>(e->position().x()),
                         static_cast<float>(e->position().y()));
}
void DigitPicture::mouseMoveEvent(QMouseEvent* e) {
    if (onMove) onMove(ButtonsOf(e->buttons()), static_cast<float>(e->position().x()),
                       static_cast<float>(e->position().y()));
}
void DigitPicture::mouseReleaseEvent(QMouseEvent* e) {
    if (onRelease) onRelease(ButtonOf(e->button()), e->modifiers(), static_cast<float>(e->position().x()),
                             static_cast<float>(e->position().y()));
}
void DigitPicture::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && onDoubleClick) onDoubleClick();
}

DigitWindowServices& WindowServices() {
    static DigitWindowServices services;
    return services;
}

// ---------------------------------------------------------------------------
// DigitWaveFrm


DigitWaveFrm::DigitWaveFrm(QWidget* parent) : mdi::ChildWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose, true);
    setMinimumSize(layout::DigitMinWidth / Twips, layout::DigitMinHeight / Twips);
    QWidget* client = Client();
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, QColor(202, 201, 201));
    client->setPalette(pal);
    for (int i = 0; i < 4; ++i) ImageList2[i] = digital_view::FaceImage(i + 1);

    auto* strip = new digital_view::CaptionStrip(client);
    strip->onDoubleClick = [this] { CoTitlePic_DblClick(); };
    CoTitlePic = strip;
    CoTitlePic->setObjectName("CoTitlePic");
    CoTitlePic->setAutoFillBackground(true);
    QPalette sp = CoTitlePic->palette();
    sp.setColor(QPalette::Window, QColor(10, 36, 106));
    CoTitlePic->setPalette(sp);
    CoTitlePic->hide();
    Titlelbl = new QLabel(CoTitlePic);
    Titlelbl->setObjectName("Titlelbl");
    QPalette lp = Titlelbl->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    Titlelbl->setPalette(lp);
    Titlelbl->move(2, 2);
    auto makeButton = [](QWidget* parent, const char* name, QIcon icon, QSize size) {
        auto* b = new QToolButton(parent);
        b->setObjectName(name);
        b->setFixedSize(size);
        b->setIcon(icon);
        b->setIconSize(size);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        return b;
    };
    ExtBtn = makeButton(CoTitlePic, "ExtBtn", StripIcon(1), QSize(16, 16));
    MaxBtn = makeButton(CoTitlePic, "MaxBtn", StripIcon(4), QSize(16, 16));
    MinBtn = makeButton(CoTitlePic, "MinBtn", StripIcon(3), QSize(16, 16));
    connect(ExtBtn, &QToolButton::clicked, this, [this] { ExtBtn_Click(); });
    connect(MaxBtn, &QToolButton::clicked, this, [this] { MaxBtn_Click(); });
    connect(MinBtn, &QToolButton::clicked, this, [this] { MinBtn_Click(); });

    auto* panel = new digital_view::ListPanel(client);
    panel->setObjectName("DispParaPic");
    DispParaPic = panel;
    panel->onPress = [this](int button, float x, float y) {
        const int slot = Slot();
        if (slot < 0 || button != digital_view::RightButton) return;
        UpdateListPopupMenu();
        Ui().SetEnabled("mnuDigitListPopMenu_SelectEntire", false);
        PopMenu(14, DispParaPic, x, y);
    };
    TitlePic = new digital_view::Header(DispParaPic);
    TitlePic->setObjectName("TitlePic");
    NameLbl = new QLabel(QStringLiteral("名称"), TitlePic);
    NameLbl->setObjectName("NameLbl");
    ValueLbl = new QLabel(QStringLiteral("数值 "), TitlePic);
    ValueLbl->setObjectName("ValueLbl");
    for (QLabel* l : {NameLbl, ValueLbl}) {
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto* sep = new digital_view::Separator(TitlePic);
    sep->setObjectName("SeperateImage");
    sep->setCursor(Qt::SizeHorCursor);
    sep->onMove = [this](int buttons, int x) { SeparatorMoved(buttons, x); };
    SeperateImage = sep;

    DispParaListView = new DigitPicture(DispParaPic);
    DispParaListView->setObjectName("DispParaListView");
    DispParaListView->SetBackColour(platform::MakeRgb(202, 208, 232));
    DigitBackWavePic = new DigitPicture(client);
    DigitBackWavePic->setObjectName("DigitBackWavePic");
    DigitWavePic = new DigitPicture(DigitBackWavePic);
    DigitWavePic->setObjectName("DigitWavePic");
    DigitWavePic->SetBackColour(platform::MakeRgb(227, 233, 233));
    FrontPageAtn = makeButton(DigitBackWavePic, "FrontPageAtn", QIcon(), QSize(19, 17));
    NextPageAtn = makeButton(DigitBackWavePic, "NextPageAtn", QIcon(), QSize(19, 17));
    FrontPageAtn->setArrowType(Qt::LeftArrow);
    NextPageAtn->setArrowType(Qt::RightArrow);
    FrontPageAtn->setAutoRaise(false);
    NextPageAtn->setAutoRaise(false);
    connect(FrontPageAtn, &QToolButton::pressed, this, [this] { PageButtonDown(0); });
    connect(NextPageAtn, &QToolButton::pressed, this, [this] { PageButtonDown(1); });
    connect(FrontPageAtn, &QToolButton::released, this, [this] { PageButtonUp(); });
    connect(NextPageAtn, &QToolButton::released, this, [this] { PageButtonUp(); });
    SpeedTimer = new QTimer(this);
    connect(SpeedTimer, &QTimer::timeout, this, [this] { SpeedTimer_Timer(); });
    CoTitlePic->raise();

    // ---- The mouse of the pictures ----
    using namespace digital_view;
    DigitWavePic->onPress = [this](int button, Qt::KeyboardModifiers, float x, float y) {
        const int slot = Slot();
        if (slot < 0) return;
        const MouseEffect e = WavePress(slot, waveMouse, button, x, y, DigitWavePic->width(), DigitWavePic->height());
        ShowBand();
        if (e.popup) PopMenu(15, DigitWavePic, x, y);
    };
    DigitWavePic->onMove = [this](int buttons, float x, float y) {
        const int slot = Slot();
        if (slot < 0) return;
        const MouseEffect e = WaveMove(slot, waveMouse, buttons, x, y, DigitWavePic->width(), DigitWavePic->height());
        ApplyPointer(DigitWavePic, e.pointer);
        ShowBand();
    };
    DigitWavePic->onRelease = [this](int button, Qt::KeyboardModifiers, float x, float y) {
        const int slot = Slot();
        if (slot < 0) return;
        WaveRelease(slot, waveMouse, button, x, y, DigitWavePic->width(), DigitWavePic->height());
        ShowBand();
    };
    DigitWavePic->onDoubleClick = [this] {
        const int slot = Slot();
        if (slot < 0) return;
        if (WaveDoubleClick(slot, waveMouse).evaluate) RunEvaluate();
    };
    DispParaListView->onPress = [this](int button, Qt::KeyboardModifiers mods, float x, float y) {
        const int slot = Slot();
        if (slot < 0) return;
        const bool ctrlOnly = (mods & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
        const MouseEffect e = ListPress(slot, listMouse, button, ctrlOnly, x, y);
        ApplyPointer(DispParaListView, e.pointer);
        if (e.popup) PopMenu(14, DispParaListView, x, y);
    };
    DispParaListView->onMove = [this](int buttons, float x, float y) {
        const int slot = Slot();
        if (slot < 0) return;
        ApplyPointer(DispParaListView, ListMove(slot, listMouse, buttons, x, y).pointer);
    };
    DispParaListView->onRelease = [this](int button, Qt::KeyboardModifiers, float x, float y) {
        const int slot = Slot();
        if (slot < 0) return;
        ApplyPointer(DispParaListView, ListRelease(slot, listMouse, button, x, y).pointer);
    };
    DispParaListView->onDoubleClick = [this] {
        const int slot = Slot();
        if (slot < 0) return;
        if (ListDoubleClick(slot, listMouse).evaluate) RunEvaluate();
        RefreshDigitStatusBar();
    };
    DigitBackWavePic->onPress = [this](int button, Qt::KeyboardModifiers, float x, float y) {
        const int slot = Slot();
        if (slot < 0) return;
        ApplyPointer(DigitBackWavePic, PanelPress(slot, panelMouse, button, x, y).pointer);
    };
    DigitBackWavePic->onMove = [this](int buttons, float x, float y) {
        const int slot = Slot();
        if (slot < 0) return;
        ApplyPointer(DigitBackWavePic, PanelMove(slot, panelMouse, buttons, x, y, DigitBackWavePic->width(),
                                                 DigitBackWavePic->height())
                                           .pointer);
    };
    DigitBackWavePic->onRelease = [this](int button, Qt::KeyboardModifiers, float x, float y) {
        const int slot = Slot();
        if (slot < 0) return;
        ApplyPointer(DigitBackWavePic,
                     PanelRelease(slot, panelMouse, button, x, y, DigitBackWavePic->width()).pointer);
    };

    connect(&ucCaptionButton1, &mdi::ucCaptionButton::ButtonClick, this,
            [this](mdi::ChildWindow* w, int index) { ucCaptionButton1_ButtonClick(w, index); });
    mdi::SubclassChildWindow(this);
}

DigitWaveFrm::~DigitWaveFrm() = default;

int DigitWaveFrm::Slot() const {
    const int slot = DigitSlotOfTag(ChildWindow::Tag());
    return slot >= 0 && slot < MaxDigitWindows ? slot : -1;
}

// ---- Close ----

bool DigitWaveFrm::Form_QueryUnload() {
    const int slot = Slot();
    if (slot < 0 || !DigitWaves[slot].Modified) return true;
    const std::string& title = DigitWaves[slot].Title;
    const std::string question = LanguageIndex != LanguageChinese ? "Save changes to " + title + " ?"
                                                                  : "是否保存对 " + title + " 的更改？";
    switch (platform::ShowMessage(question, "Quillon", platform::MsgButtons::YesNoCancel, platform::MsgIcon::None)) {
    case platform::MsgAnswer::Yes: {
        // The window closes only when the document was written; a cancelled
        // or failed save keeps it open with its changes.
        return hooks::SaveDigitWave(slot);
    }
    case platform::MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

void DigitWaveFrm::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    SpeedTimer->stop();
    mdi::RestoreChildWindowProc(this);
    digital_view::ForgetDigitWindow(this);
    const int slot = Slot();
    if (slot < 0) return;
    DigitSlotUsed[slot] = false;
    DigitWindowCount = std::max(0, DigitWindowCount - 1);
    ReleaseDigitBuffers(slot);
    DigitWaveRecord& d = DigitWaves[slot];
    for (int n = d.ListLines.LineCount; n > 0; --n) DeleteDigitListLine(slot, d.ListLines.LineCount);
    if (d.SampleLength > 0)
        std::fill(d.Samples.begin(),
                  d.Samples.begin() + std::min<std::size_t>(d.Samples.size(), static_cast<std::size_t>(d.SampleLength) + 1),
                  0);
    if (DigitWindowCount == 0) {
        UpdateDigitToolbar();
        ShowDigitalStatusMessage(50);
    }
}

void DigitWaveFrm::closeEvent(QCloseEvent* event) {
    if (!unloaded_ && !Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    ChildWindow::closeEvent(event);
}

// ---- Caption buttons and strip ----

void DigitWaveFrm::SetCaptionButtonFace(int button, int face) {
    if (face < 1 || face > 4) return;
    ucCaptionButton1.SetCaption_ButtonBitmap(this, button, &ImageList2[face - 1]);
}

void DigitWaveFrm::RestoreNormalFaces(int minimizeFace) {
    SetCaptionButtonFace(3, minimizeFace);
    SetCaptionButtonFace(2, 2);
}

void DigitWaveFrm::ucCaptionButton1_ButtonClick(mdi::ChildWindow* window, int index) {
    auto* target = qobject_cast<DigitWaveFrm*>(window);
    if (!target) return;
    switch (index) {
    case 1: {
        QPointer<DigitWaveFrm> self(target);
        QMetaObject::invokeMethod(target, [self] { if (self) self->close(); }, Qt::QueuedConnection);
        break;
    }
    case 2:
        ChildMaximized = true;
        target->ChildWindow::SetWindowState(Maximized);
        target->RedrawTitle(true);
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
        target->RedrawTitle(false);
        break;
    default:
        break;
    }
}

void DigitWaveFrm::ExtBtn_Click() {
    QPointer<DigitWaveFrm> self(this);
    QMetaObject::invokeMethod(this, [self] { if (self) self->close(); }, Qt::QueuedConnection);
}

void DigitWaveFrm::MaxBtn_Click() {
    ChildMaximized = false;
    RestoreNormalFaces(3);
    ChildWindow::SetWindowState(Normal);
    RedrawTitle(false);
}

void DigitWaveFrm::CoTitlePic_DblClick() {
    ChildMaximized = false;
    RestoreNormalFaces(3);
    RefreshCaption();
    ChildWindow::SetWindowState(Normal);
    RedrawTitle(false);
}

void DigitWaveFrm::MinBtn_Click() {
    ChildMaximized = false;
    RestoreNormalFaces(4);
    ChildWindow::SetWindowState(Minimized);
    RedrawTitle(false);
}

void DigitWaveFrm::PlaceStripButtons() {
    const int w = WindowWidth();
    for (int k = 1; k <= 3; ++k) PlaceStripButton(k, layout::DigitStripButtonLeft(k, w), layout::StripButtonTop);
}

void DigitWaveFrm::RedrawTitle(bool maximized) {
    CoTitlePic->setVisible(maximized);
    if (!maximized) return;
    SetStripHeight(layout::CaptionStripHeight);
    PlaceStripButtons();
}

void DigitWaveFrm::ShowInOwnMaximizedStyle() {
    ChildWindow::SetWindowState(Maximized);
    RedrawTitle(true);
    Form_Resize();
}

void DigitWaveFrm::SetTitle(const std::string& title) {
    SetCaption(QString::fromStdString(title));
    Titlelbl->setText(QString::fromStdString(title));
    Titlelbl->adjustSize();
}

void DigitWaveFrm::SetListHeaders(const std::string& name, const std::string& value) {
    NameLbl->setText(QString::fromStdString(name));
    ValueLbl->setText(QString::fromStdString(value));
}

// ---- Resize ----

void DigitWaveFrm::resizeEvent(QResizeEvent* event) {
    AlignStrip();
    ChildWindow::resizeEvent(event);
}

void DigitWaveFrm::AlignStrip() {
    CoTitlePic->setGeometry(0, 0, std::max(1, Client()->width()), ToPixels(stripHeightTwips_));
}

void DigitWaveFrm::Form_Resize() {
    AlignStrip();
    const int slot = Slot();
    if (WindowState() == Minimized || !DigitWindowReady || slot < 0 || inResize_) return;
    inResize_ = true;
    if (ChildMaximized) {
        CoTitlePic->show();
        PlaceStripButtons();
    } else {
        CoTitlePic->hide();
    }
    ApplyGeometry(layout::DigitGeometryFor(WindowWidth(), WindowHeight(), ChildMaximized, stripHeightTwips_,
                                           DigitWaves[slot].VScrollVisible));
    digital_view::RefitDigitView(slot);
    inResize_ = false;
}

void DigitWaveFrm::RebuildAndRedraw() {
    const int slot = Slot();
    if (slot < 0) return;
    ApplyGeometry(layout::DigitGeometryFor(WindowWidth(), WindowHeight(), false, stripHeightTwips_,
                                           DigitWaves[slot].VScrollVisible));
    ReleaseDigitBuffers(slot);
    CreateDigitBuffers(slot);
    RedrawPictures(true, true);
}

// ---- The layout's view ----

void DigitWaveFrm::SetWindowState(int state) {
    ChildWindow::SetWindowState(state == 1 ? Minimized : state == 2 ? Maximized : Normal);
}

void DigitWaveFrm::SetWindowSize(int widthTwips, int heightTwips) {
    int w = ToPixels(widthTwips), h = ToPixels(heightTwips);
    if (mdiArea()) {
        const QRect area = AreaRect();
        if (area.width() > 0) w = std::min(w, area.width());
        if (area.height() > 0) h = std::min(h, area.height());
    }
    resize(std::max(minimumWidth(), w), std::max(minimumHeight(), h));
    RefreshFrame();
    AlignStrip();
}

int DigitWaveFrm::WindowWidth() const { return width() * Twips; }
int DigitWaveFrm::WindowHeight() const { return height() * Twips; }
void DigitWaveFrm::SetStripVisible(bool visible) { CoTitlePic->setVisible(visible); }

void DigitWaveFrm::SetStripHeight(int twips) {
    stripHeightTwips_ = twips;
    AlignStrip();
}

void DigitWaveFrm::PlaceStripButton(int k, double left, double top) {
    QToolButton* b = k == 1 ? ExtBtn : k == 2 ? MaxBtn : MinBtn;
    b->move(static_cast<int>(std::lrint(left)), static_cast<int>(std::lrint(top)));
}

int DigitWaveFrm::AddCaptionButton(int rightOffset, int face) {
    const mdi::CaptionBitmap bitmap = (face >= 1 && face <= 4) ? &ImageList2[face - 1] : nullptr;
    return ucCaptionButton1.Caption_AddButton(this, rightOffset, bitmap, qRgb(255, 255, 255));
}

void DigitWaveFrm::RefreshCaption() { ucCaptionButton1.Caption_Refresh(this); }

void DigitWaveFrm::ApplyDigitColours() {
    DispParaListView->SetBackColour(DigitListBackColour);
    DigitBackWavePic->SetBackColour(DigitWaveBackColour);
    DigitWavePic->SetBackColour(DigitWaveBackColour);
    QPalette p = NameLbl->palette();
    p.setColor(QPalette::WindowText, digital_view::Colour(DigitListForeColour));
    NameLbl->setPalette(p);
    ValueLbl->setPalette(p);
    DispParaPic->update();
}

void DigitWaveFrm::ApplyGeometry(const layout::DigitWindowGeometry& g) {
    auto place = [](QWidget* w, const layout::PixelBox& b) { w->setGeometry(b.x, b.y, std::max(1, b.w), std::max(1, b.h)); };
    place(DispParaPic, g.listPanel);
    place(TitlePic, g.header);
    if (separatorTwips_ == 0) {
        place(SeperateImage, g.separator);
        place(NameLbl, g.nameCaption);
        place(ValueLbl, g.valueCaption);
        separatorTwips_ = g.separator.x * Twips;
    }
    // The list keeps the height the list refresh gave it.
    DispParaListView->setGeometry(g.listPicture.x, g.listPicture.y, std::max(1, g.listPicture.w),
                                  std::max(1, DispParaListView->height()));
    place(DigitBackWavePic, g.wavePanel);
    place(DigitWavePic, g.wavePicture);
    place(FrontPageAtn, g.frontPage);
    place(NextPageAtn, g.nextPage);
}

// ---- Drawing ----

void DigitWaveFrm::RedrawPictures(bool frame, bool traces) {
    const int slot = Slot();
    if (slot < 0) return;
    digital_view::RedrawDigitPictures(DigitWaves[slot], DigitWavePic->Image(), DigitWavePic->BackColour(),
                                      &DigitBackWavePic->Image(), DigitBackWavePic->BackColour(), frame, traces);
    DigitWavePic->update();
    if (frame) DigitBackWavePic->update();
}

void DigitWaveFrm::DrawList() {
    const int slot = Slot();
    if (slot < 0) return;
    digital_view::DrawDigitListPicture(slot, DispParaListView->Image());
    DispParaListView->update();
}

void DigitWaveFrm::ShowBand() {
    const bool print = Slot() >= 0 && DigitWaves[Slot()].PrintMode;
    if (waveMouse.BandShown())
        DigitWavePic->SetBand(true, waveMouse.shownX1, waveMouse.shownY1, waveMouse.shownX2, waveMouse.shownY2,
                              print ? 0 : platform::MakeRgb(200, 50, 255));
    else if (DigitWavePic->BandShown())
        DigitWavePic->SetBand(false);
}

void DigitWaveFrm::ApplyPointer(QWidget* widget, int pointer) {
    using namespace digital_view;
    switch (pointer) {
    case PointerUnchanged: return;
    case PointerSizeWE: widget->setCursor(Qt::SizeHorCursor); return;
    case PointerNoDrop: widget->setCursor(Qt::ForbiddenCursor); return;
    case PointerBusy: widget->setCursor(Qt::BusyCursor); return;
    case PointerOverThumb:
    case PointerHoldThumb: {
        const QImage icon = platform::LoadIconResource(pointer);
        if (icon.isNull())
            widget->setCursor(pointer == PointerOverThumb ? Qt::OpenHandCursor : Qt::ClosedHandCursor);
        else
            widget->setCursor(QCursor(QPixmap::fromImage(icon), icon.text("hotX").toInt(), icon.text("hotY").toInt()));
        return;
    }
    default: widget->unsetCursor(); return;
    }
}

void DigitWaveFrm::PopMenu(int position, QWidget* widget, float x, float y) {
    const QPoint at = widget->mapToGlobal(QPoint(static_cast<int>(std::lrint(x)), static_cast<int>(std::lrint(y))));
    if (auto& pop = digital_view::WindowServices().popupMenu) pop(position, at.x(), at.y());
}

void DigitWaveFrm::RunEvaluate() {
    if (auto& show = digital_view::WindowServices().showEvaluateDialog) show();
}

void DigitWaveFrm::SeparatorMoved(int buttons, int x) {
    const int slot = Slot();
    if (slot < 0 || !(buttons & digital_view::LeftButton)) return;
    const int W = TitlePic->width();
    const int left = digital_view::DragColumnSeparator(slot, SeperateImage->x() * Twips + x * Twips, W);
    separatorTwips_ = left;
    SeperateImage->move(ToPixels(left), SeperateImage->y());
    NameLbl->resize(std::max(1, ToPixels(left - 15)), NameLbl->height());
    ValueLbl->setGeometry(ToPixels(left + 45), ValueLbl->y(), std::max(1, ToPixels(W * Twips - left + 15)),
                          ValueLbl->height());
}

// ---- Page buttons ----

void DigitWaveFrm::PageButtonDown(int direction) {
    const int slot = Slot();
    if (slot < 0) return;
    if (direction == 0)
        digital_view::PrevDigitPage(slot);
    else
        digital_view::NextDigitPage(slot);
    PageRepeatDirection = direction;
    PageRepeatTicks = 0;
    SpeedTimer->start(200);
}

void DigitWaveFrm::PageButtonUp() { SpeedTimer->stop(); }

void DigitWaveFrm::SpeedTimer_Timer() {
    const int slot = Slot();
    if (slot < 0) return;
    PageRepeatTicks = std::min(PageRepeatTicks + 1, 1000);
    if (PageRepeatDirection == 0)
        digital_view::PrevDigitPage(slot);
    else
        digital_view::NextDigitPage(slot);
    const int interval = digital_view::PageRepeatInterval(PageRepeatTicks);
    if (SpeedTimer->interval() != interval) SpeedTimer->setInterval(interval);
}

}  // namespace quillon::digital_view
