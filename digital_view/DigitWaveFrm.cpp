/*
 * Passes the mouse, timer and resize events of one digital window to the document of its slot, and
 * shows the result. The constructor builds the child widgets and gives the pictures callbacks that
 * look the slot up again at each event and do nothing when it is -1. The mouse controllers receive
 * each event with a mouse state kept in the window, so a drag continues from one event to the
 * next; their answer picks the pointer, the menu or the value dialog. Documents are drawn into the
 * pictures' images, with the rubber band painted over them. On a resize the widgets are placed
 * first and the view is refitted to them afterwards.
 */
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
#include "files/DigitalFileCommands.h"
#include "layout/AnalogWindowLayout.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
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
using layout::TwipsToPixels;

QColor Colour(platform::Rgb c) { return QColor::fromRgb(c); }

// A single button as the controllers' number: a button that is neither left nor right, such as the
// middle one, gives 4.
int ButtonOf(Qt::MouseButton b) { return b == Qt::LeftButton ? LeftButton : b == Qt::RightButton ? RightButton : 4; }
// The held buttons as a sum of bits: left and right together give 3, and several further buttons
// still add just one 4. Test the result with & and not with ==, as SeparatorMoved does.
int ButtonsOf(Qt::MouseButtons b) {
    int r = 0;
    if (b & Qt::LeftButton) r |= LeftButton;
    if (b & Qt::RightButton) r |= RightButton;
    if (b & ~(Qt::LeftButton | Qt::RightButton)) r |= 4;
    return r;
}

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
        // A one-pixel pen draws the right and bottom edges at x + width and y + height, hence the
        // -1. Each ring lies one pixel further in: in a panel 100 px wide they span columns 0 to
        // 99, 1 to 98 and 2 to 97.
        p.drawRect(0, 0, w - 1, h - 1);
        p.setPen(Qt::white);
        p.drawRect(1, 1, w - 3, h - 3);
        p.setPen(QColor(222, 222, 222));
        p.drawRect(2, 2, w - 5, h - 5);
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Calling an empty std::function throws, so an event without a handler is dropped here.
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
    // x counts from the separator's own left edge, not the header's. Without mouse tracking Qt
    // sends moves only while a button is held.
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

DigitPicture::DigitPicture(QWidget* parent) : mdi::PersistentPicture(0xFFFFFF, parent) { setMouseTracking(true); }

// Stores the corners in the order given and asks for a repaint; the cached image stays as it is.
// Hiding with the default arguments also resets the corners and the colour to 0.
void DigitPicture::SetBand(bool shown, float x1, float y1, float x2, float y2, platform::Rgb colour) {
    band_ = shown;
    bx1_ = x1;
    by1_ = y1;
    bx2_ = x2;
    by2_ = y2;
    bandColour_ = colour;
    update();
}

void DigitPicture::PaintOverImage(QPainter& p) {
    if (band_) {
        // The rubber band over the cached picture: a dashed two-pixel frame.
        QPen pen(Colour(bandColour_), 2, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A drag may run up or to the left, so the corners are put in order first: from (80, 60)
        // to (20, 10) the frame starts at (20, 10) and is 60 by 50.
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
// Qt sends the second press of a double click here instead of to mousePressEvent, so onPress runs
// once for the pair while onRelease runs for both releases.
void DigitPicture::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && onDoubleClick) onDoubleClick();
}

// One set of services shared by the digital windows, made at the first call. The functions start
// empty and are filled through the returned reference, so callers test them before use.
DigitWindowServices& WindowServices() {
    static DigitWindowServices services;
    return services;
}

// ---------------------------------------------------------------------------
// DigitWaveFrm

namespace {
// The title label stands a little in from the strip's corner; the strip
// buttons raise under the pointer; a double click on the strip repaints the
// caption buttons.
const mdi::CaptionStripStyle DigitStripStyle{QPoint(2, 2), true, true};
}  // namespace

// The order matters: the wiring steps dereference pictures that the build steps create, and
// Form_Load runs once the widgets and their callbacks exist.
DigitWaveFrm::DigitWaveFrm(QWidget* parent) : mdi::CaptionedChildWindow(DigitStripStyle, parent) {
    SetUpForm();
    BuildListPanel();
    BuildWavePanel();
    WireWavePictureMouse();
    WireListMouse();
    WirePanelMouse();
    Form_Load();
}

// The form: its smallest size and its grey background.
void DigitWaveFrm::SetUpForm() {
    // The layout constants are in twips, Qt wants pixels.
    setMinimumSize(layout::DigitMinWidth / Twips, layout::DigitMinHeight / Twips);
    QWidget* client = Client();
    // Without this flag a plain child widget does not fill itself with its palette's window
    // colour.
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, QColor(202, 201, 201));
    client->setPalette(pal);
}

// The channel-list panel on the left: its frame (a right click pops the
// list's menu), the column header with the two captions and the separator,
// and the list picture.
void DigitWaveFrm::BuildListPanel() {
    auto* panel = new digital_view::ListPanel(Client());
    panel->setObjectName("DispParaPic");
    DispParaPic = panel;
    panel->onPress = [this](int button, float x, float y) {
        const int slot = Slot();
        if (slot < 0 || button != digital_view::RightButton) return;
        UpdateListPopupMenu();
        // Disabled after the menu update, so that the update cannot switch the entry on again
        // before this popup.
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
        // The captions let the mouse through to the header beneath them.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Made after the two captions, so it is stacked above them and can still be grabbed where they
    // overlap.
    auto* sep = new digital_view::Separator(TitlePic);
    sep->setObjectName("SeperateImage");
    sep->setCursor(Qt::SizeHorCursor);
    sep->onMove = [this](int buttons, int x) { SeparatorMoved(buttons, x); };
    SeperateImage = sep;

    DispParaListView = new DigitPicture(DispParaPic);
    DispParaListView->setObjectName("DispParaListView");
    DispParaListView->SetBackColour(platform::MakeRgb(202, 208, 232));
}

// The wave panel on the right: the wave picture inside it, the two page
// buttons and the timer of their auto-repeat.
void DigitWaveFrm::BuildWavePanel() {
    DigitBackWavePic = new DigitPicture(Client());
    DigitBackWavePic->setObjectName("DigitBackWavePic");
    DigitWavePic = new DigitPicture(DigitBackWavePic);
    DigitWavePic->setObjectName("DigitWavePic");
    DigitWavePic->SetBackColour(platform::MakeRgb(227, 233, 233));
    // Both buttons are children of the wave panel created after the wave picture, so they lie
    // above it. They take no focus, so a click leaves the keyboard focus where it was.
    auto makePageButton = [this](const char* name, Qt::ArrowType arrow) {
        auto* b = new QToolButton(DigitBackWavePic);
        b->setObjectName(name);
        b->setFixedSize(19, 17);
        b->setIconSize(QSize(19, 17));
        b->setFocusPolicy(Qt::NoFocus);
        b->setArrowType(arrow);
        return b;
    };
    FrontPageAtn = makePageButton("FrontPageAtn", Qt::LeftArrow);
    NextPageAtn = makePageButton("NextPageAtn", Qt::RightArrow);
    // Connected to pressed and released, not clicked: the page turns as the button goes down, and
    // the repeat lasts until it comes up.
    connect(FrontPageAtn, &QToolButton::pressed, this, [this] { PageButtonDown(0); });
    connect(NextPageAtn, &QToolButton::pressed, this, [this] { PageButtonDown(1); });
    connect(FrontPageAtn, &QToolButton::released, this, [this] { PageButtonUp(); });
    connect(NextPageAtn, &QToolButton::released, this, [this] { PageButtonUp(); });
    // A repeating timer: it fires until PageButtonUp or Form_Unload stops it.
    SpeedTimer = new QTimer(this);
    connect(SpeedTimer, &QTimer::timeout, this, [this] { SpeedTimer_Timer(); });
}

// The wave picture: the cursor, the rubber band, the wave menu and the
// double click that assigns values.
void DigitWaveFrm::WireWavePictureMouse() {
    using namespace digital_view;
    DigitWavePic->onPress = [this](int button, Qt::KeyboardModifiers, float x, float y) {
        const int slot = Slot();
        if (slot < 0) return;
        // The picture's size is read afresh at each event, so a resize between two events of one
        // drag is taken into account.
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
        // The controller only says whether values should be assigned; opening the dialog is left
        // to the window.
        if (WaveDoubleClick(slot, waveMouse).evaluate) RunEvaluate();
    };
}

// The channel list: selection, drags of rows, the list menu and the double
// click that assigns values.
void DigitWaveFrm::WireListMouse() {
    using namespace digital_view;
    DispParaListView->onPress = [this](int button, Qt::KeyboardModifiers mods, float x, float y) {
        const int slot = Slot();
        if (slot < 0) return;
        // True for Ctrl alone: Ctrl with Shift or Alt fails the comparison, while modifiers
        // outside the mask, such as the keypad flag, are ignored.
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
        // Runs after the dialog call, and also when no dialog was asked for.
        RefreshDigitStatusBar();
    };
}

// The wave panel: the drawn scroll bars and the time ruler.
void DigitWaveFrm::WirePanelMouse() {
    using namespace digital_view;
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
}

DigitWaveFrm::~DigitWaveFrm() = default;

// The slot from the window's tag, so tag 13 is slot 3. A tag outside the digital range gives -1,
// and a result of 0 or more can index DigitWaves directly.
int DigitWaveFrm::Slot() const {
    const int slot = DigitSlotOfTag(ChildWindow::Tag());
    return slot >= 0 && slot < MaxDigitWindows ? slot : -1;
}

// ---- Close ----

bool DigitWaveFrm::Form_QueryUnload() {
    // True lets the window close. An unmodified document closes without a question; otherwise the
    // answer comes from AskToSaveChanges, which gets the save as a callback holding the slot by
    // value.
    const int slot = Slot();
    if (slot < 0 || !DigitWaves[slot].Modified) return true;
    return AskToSaveChanges(DigitWaves[slot].Title, [slot] { return files::SaveDigitWave(slot); });
}

// Nothing is released when BeginUnload refuses. The timer stops before the document's data goes,
// so no page repeat can reach a slot that is being emptied.
void DigitWaveFrm::Form_Unload() {
    if (!BeginUnload()) return;
    SpeedTimer->stop();
    mdi::RestoreChildWindowProc(this);
    // Done before the buffers and lines are released: from here on the window port finds no window
    // for the slot, and its redraw requests do nothing.
    digital_view::ForgetDigitWindow(this);
    const int slot = Slot();
    if (slot < 0) return;
    DigitSlotUsed[slot] = false;
    DigitWindowCount = std::max(0, DigitWindowCount - 1);
    ReleaseDigitBuffers(slot);
    DigitWaveRecord& d = DigitWaves[slot];
    // Takes the last line each time, so three lines go in the order 3, 2, 1. n only limits the
    // rounds to the count at the start, so the loop ends even if a deletion leaves LineCount
    // unchanged.
    for (int n = d.ListLines.LineCount; n > 0; --n) DeleteDigitListLine(slot, d.ListLines.LineCount);
    ReleaseDigitWords(slot);
    // With the last digital window gone, the toolbar and the status message are brought up to date
    // here.
    if (DigitWindowCount == 0) {
        UpdateDigitToolbar();
        ShowDigitalStatusMessage(50);
    }
}

// ---- The own maximized style and the captions ----

void DigitWaveFrm::ShowInOwnMaximizedStyle() {
    // The state is set first, because the geometry depends on it. Form_Resize is then called
    // directly instead of waiting for a resize event.
    ChildWindow::SetWindowState(Maximized);
    RedrawTitle(true);
    Form_Resize();
}

void DigitWaveFrm::SetTitle(const std::string& title) {
    SetCaption(QString::fromStdString(title));
    SetTitleText(title);
}

void DigitWaveFrm::SetListHeaders(const std::string& name, const std::string& value) {
    NameLbl->setText(QString::fromStdString(name));
    ValueLbl->setText(QString::fromStdString(value));
}

// ---- Resize ----

void DigitWaveFrm::Form_Resize() {
    // The strip is aligned before the checks below, so it follows the window even while minimized
    // or still being set up.
    AlignStrip();
    const int slot = Slot();
    // DigitWindowReady is false while a window is being created, which keeps the layout's own
    // resizes from refitting an unfinished document. inResize_ stops a resize caused by the
    // placing or the refit from starting a second one inside the first.
    if (WindowState() == Minimized || !DigitWindowReady || slot < 0 || inResize_) return;
    inResize_ = true;
    FitStripToStyle();
    ApplyGeometry(layout::DigitGeometryFor(WindowWidth(), WindowHeight(), ChildMaximized, StripHeight(),
                                           DigitWaves[slot].VScrollVisible));
    // Comes after the geometry because the refit works from the new size of the wave picture.
    digital_view::RefitDigitView(slot);
    inResize_ = false;
}

void DigitWaveFrm::RebuildAndRedraw() {
    const int slot = Slot();
    if (slot < 0) return;
    // Uses the geometry of the normal style, whatever ChildMaximized says. The buffers are
    // released and made again only after the picture has its new size.
    ApplyGeometry(layout::DigitGeometryFor(WindowWidth(), WindowHeight(), false, StripHeight(),
                                           DigitWaves[slot].VScrollVisible));
    ReleaseDigitBuffers(slot);
    CreateDigitBuffers(slot);
    RedrawPictures(true, true);
}

// ---- The layout's view ----

void DigitWaveFrm::ApplyDigitColours() {
    DispParaListView->SetBackColour(DigitListBackColour);
    DigitBackWavePic->SetBackColour(DigitWaveBackColour);
    DigitWavePic->SetBackColour(DigitWaveBackColour);
    // Both captions share the palette taken from the name label.
    QPalette p = NameLbl->palette();
    p.setColor(QPalette::WindowText, digital_view::Colour(DigitListForeColour));
    NameLbl->setPalette(p);
    ValueLbl->setPalette(p);
    // The panel reads its back colour at each paint, so a repaint is enough; the pictures keep a
    // colour of their own and had to be given it above.
    DispParaPic->update();
}

void DigitWaveFrm::ApplyGeometry(const layout::DigitWindowGeometry& g) {
    // A box of zero or negative size from the layout still becomes one pixel each way.
    auto place = [](QWidget* w, const layout::PixelBox& b) { w->setGeometry(b.x, b.y, std::max(1, b.w), std::max(1, b.h)); };
    place(DispParaPic, g.listPanel);
    place(TitlePic, g.header);
    // Zero means that the columns have not been placed yet. Later calls leave the separator and
    // captions alone, so a dragged column width survives a resize.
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
    // Draws into the images only; the update calls after it queue the repaint that brings them to
    // the screen.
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

// Brings the picture's overlay in line with the mouse state. When neither shows a band nothing
// happens, so plain mouse moves cause no repaint here. Without a slot the print colour is not
// chosen.
void DigitWaveFrm::ShowBand() {
    const bool print = Slot() >= 0 && DigitWaves[Slot()].PrintMode;
    if (waveMouse.BandShown())
        DigitWavePic->SetBand(true, waveMouse.shownX1, waveMouse.shownY1, waveMouse.shownX2, waveMouse.shownY2,
                              print ? 0 : platform::MakeRgb(200, 50, 255));
    else if (DigitWavePic->BandShown())
        DigitWavePic->SetBand(false);
}

// PointerUnchanged keeps the present cursor, while an unlisted value removes the widget's own
// cursor so that it takes its parent's again.
void DigitWaveFrm::ApplyPointer(QWidget* widget, int pointer) {
    using namespace digital_view;
    switch (pointer) {
    case PointerUnchanged: return;
    case PointerSizeWE: widget->setCursor(Qt::SizeHorCursor); return;
    case PointerNoDrop: widget->setCursor(Qt::ForbiddenCursor); return;
    case PointerBusy: widget->setCursor(Qt::BusyCursor); return;
    case PointerOverThumb:
    case PointerHoldThumb: {
        // The pointer value doubles as the icon's resource number. The hot spot comes from the
        // image's text entries, where a missing one reads as 0; if the icon cannot be loaded, Qt's
        // open or closed hand stands in.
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
    // Rounds to the nearest pixel, 10.6 to 11, and converts to screen coordinates, which the menu
    // service expects.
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
    // The pointer's place in the header is the separator's position plus x: at 60 px with x = 5
    // that is 65 px, in twips. What the call returns, not the pointer, decides where the separator
    // goes.
    const int left = digital_view::DragColumnSeparator(slot, SeperateImage->x() * Twips + x * Twips, W);
    // A nonzero value here also tells ApplyGeometry to keep these columns.
    separatorTwips_ = left;
    SeperateImage->move(TwipsToPixels(left), SeperateImage->y());
    NameLbl->resize(std::max(1, TwipsToPixels(left - 15)), NameLbl->height());
    // left is added to the start and taken from the width, so the right edge of the value caption
    // stays put, within rounding, as the separator moves.
    ValueLbl->setGeometry(TwipsToPixels(left + 45), ValueLbl->y(), std::max(1, TwipsToPixels(W * Twips - left + 15)),
                          ValueLbl->height());
}

// ---- Page buttons ----

void DigitWaveFrm::PageButtonDown(int direction) {
    // The first page turns at once and the timer handles the repeats. Clearing the tick count
    // makes each new press start at the slow 200 ms step, however fast the last one ended.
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
    // The cap keeps a long hold from counting without limit.
    PageRepeatTicks = std::min(PageRepeatTicks + 1, 1000);
    if (PageRepeatDirection == 0)
        digital_view::PrevDigitPage(slot);
    else
        digital_view::NextDigitPage(slot);
    const int interval = digital_view::PageRepeatInterval(PageRepeatTicks);
    // Setting the interval of a running QTimer restarts its wait, so it is set only when the
    // schedule moves to another step.
    if (SpeedTimer->interval() != interval) SpeedTimer->setInterval(interval);
}

}  // namespace quillon::digital_view
