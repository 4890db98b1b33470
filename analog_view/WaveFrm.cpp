/*
 * Runs the window of an analog slot: two nested pictures turn Qt mouse events into callbacks,
 * which go to the plot and frame handlers with the window itself as their port. AnalogWindow
 * creates windows on demand and enters them in both AnalogWindowForms and the view target table;
 * unloading and destruction take them out again. Wave data stays in the shared AnalogWaves
 * records, where a resize also rescales the limit lines before the redraw.
 * InstallAnalogWindowHooks has to run before the first window is created, since it stores the area
 * that new windows enter.
 */
#include "analog_view/WaveFrm.h"

#include "analog_view/DrawAnalogWave.h"
#include "core/AnalogWave.h"
#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/MemorySteps.h"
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
#include <QMdiArea>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quillon::analog_view {
using namespace core;

namespace {
using layout::TwipsToPixels;

// Set by InstallAnalogWindowHooks and read when a window is created. The QPointer becomes null by
// itself if the area is destroyed first.
QPointer<QMdiArea> windowArea;

// While the pointer is held in the plot by a plain mouse grab (no system
// confinement), the plot's events are clamped into it.
void ClampToConfinement(QWidget* plot, float& x, float& y) {
    // Without a clipper the coordinates pass through unchanged.
    platform::CCursor* clipper = platform::CursorClipper();
    if (!clipper) return;
    const QPointF p = clipper->Clamp(plot, QPointF(x, y));
    x = static_cast<float>(p.x());
    y = static_cast<float>(p.y());
}

}  // namespace

// ---------------------------------------------------------------------------
// PictureBox

PictureBox::PictureBox(QWidget* parent) : mdi::PersistentPicture(0, parent) { setFocusPolicy(Qt::ClickFocus); }

namespace {
// The codes are bit values, so a single button here and the held set from ButtonsCode share one
// numbering. Other buttons, such as the side buttons, give NoButton.
int ButtonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return LeftButton;
    case Qt::RightButton: return RightButton;
    case Qt::MiddleButton: return MiddleButton;
    default: return NoButton;
    }
}
// Left and right held together give 1 | 2 = 3.
int ButtonsCode(Qt::MouseButtons held) {
    int code = NoButton;
    if (held & Qt::LeftButton) code |= LeftButton;
    if (held & Qt::RightButton) code |= RightButton;
    if (held & Qt::MiddleButton) code |= MiddleButton;
    return code;
}
}  // namespace

// Accepting the event keeps Qt from passing it on to the parent widget, so a press on the plot
// does not also count as a press on the frame picture around it. The position is relative to this
// picture.
void PictureBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const QPointF p = event->position();
    if (onPress) onPress(ButtonCode(event->button()), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

// Qt reports no single button for a move, so the held set is passed; it is 0 while the pointer
// merely hovers.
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

// The second click's release still follows this event and arrives through onRelease.
void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Not handed on as a press: the first click's press and release came
    // before it.
    event->accept();
    if (onDoubleClick) onDoubleClick();
}

// ---------------------------------------------------------------------------
// WaveFrm

WaveFrm::WaveFrm(QWidget* parent) : mdi::CaptionedChildWindow(mdi::CaptionStripStyle{QPoint(0, 0)}, parent) {
    QWidget* client = Client();
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, Qt::black);
    client->setPalette(pal);

    WaveBackPic = new PictureBox(client);
    WaveBackPic->setObjectName("WaveBackPic");
    // The plot is a child of the frame picture, so its position counts from the frame's corner and
    // Qt deletes it together with the frame.
    WavePic = new PictureBox(WaveBackPic);
    WavePic->setObjectName("WavePic");
    // Without tracking, Qt sends moves only while a button is held, and the handlers would miss
    // plain hovering.
    WaveBackPic->setMouseTracking(true);
    WavePic->setMouseTracking(true);
    // The clamp comes first, so the handler works with the confined point. It changes only this
    // callback's own copies of x and y.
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
    // Frame coordinates are not clamped, because the confinement applies to the plot alone.
    WaveBackPic->onPress = [this](int b, float x, float y) {
        Activate();
        analog_view::WaveBackPic_MouseDown(*this, b, x, y);
    };
    WaveBackPic->onMove = [this](int b, float x, float y) { analog_view::WaveBackPic_MouseMove(*this, b, x, y); };
    WaveBackPic->onRelease = [this](int b, float x, float y) { analog_view::WaveBackPic_MouseUp(*this, b, x, y); };

    Form_Load();
}

// The window discarder deletes directly and relies on this clean-up. Each entry is cleared only
// while it still names this window, so another window already registered in the slot keeps its
// place. The slot's used flag and the window count are left to Form_Unload.
WaveFrm::~WaveFrm() {
    const int slot = Slot();
    if (slot >= 0) {
        if (AnalogViewTargetOf(slot) == this) SetAnalogViewTarget(slot, nullptr);
        if (AnalogWindowForms[slot] == this) AnalogWindowForms[slot] = nullptr;
    }
}

// The slot is the window's tag, checked against the array range; -1 tells callers to leave the
// slot arrays alone.
int WaveFrm::Slot() const {
    const int t = ChildWindow::Tag();
    return (t >= 0 && t < MaxAnalogWindows) ? t : -1;
}

// ---- Close ----

bool WaveFrm::Form_QueryUnload() {
    const int slot = Slot();
    // An open polyline ends first, so that what is saved or kept is whole.
    if (slot >= 0) EndOpenDrawing();
    // True lets the close go ahead. A window without a slot has no record to save, and an
    // unmodified wave needs no question.
    if (slot < 0 || !AnalogWaves[slot].Modified) return true;
    // The save callback captures the slot by value, so it does not depend on the window.
    return AskToSaveChanges(AnalogWaves[slot].WaveName, [slot] { return files::SaveAnalogWave(slot); });
}

void WaveFrm::Form_Unload() {
    // When BeginUnload returns false nothing below runs, so the count is not lowered and the slot
    // is not released.
    if (!BeginUnload()) return;
    mdi::RestoreChildWindowProc(this);
    const int slot = Slot();
    if (slot < 0) return;
    AnalogSlotUsed[slot] = false;
    // The floor of 0 keeps the count from going negative, which the test for 0 below would miss.
    AnalogWindowCount = std::max(0, AnalogWindowCount - 1);
    ReleaseWaveBuffers(slot);
    ReleaseClosedWave(slot);
    if (AnalogViewTargetOf(slot) == this) SetAnalogViewTarget(slot, nullptr);
    if (AnalogWindowForms[slot] == this) AnalogWindowForms[slot] = nullptr;
    // Only the last analog window to close gets here; closing one of two leaves the count at 1.
    if (AnalogWindowCount == 0) {
        ShowAnalogStatusMessage(26);
        hooks::RefreshAnalogToolbar();
    }
}

void WaveFrm::changeEvent(QEvent* event) {
    ChildWindow::changeEvent(event);
    // A window that stops being the active one lets the pointer go; the
    // polyline's next press confines it again.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) {
        // Both tests are needed: isActiveWindow speaks for the top-level window, which can be
        // active while another child of the area is the current one. Outside an area the first
        // test decides alone.
        const bool active = isActiveWindow() && (!mdiArea() || mdiArea()->activeSubWindow() == this);
        if (!active) {
            platform::CCursor* clipper = platform::CursorClipper();
            // Only a confinement to this window's own plot is lifted, so one held by another
            // window's plot survives this event.
            if (clipper && clipper->Confiner().ConfinedTo() == WavePic) FreePointer();
        }
    }
}

// ---- The drawing tools ----

analog_view::ViewGeometry WaveFrm::PlotGeometry() {
    const int slot = Slot();
    // The default geometry has zero size and zero spans, so Drawable() is false for it.
    if (slot < 0) return {};
    const platform::Surface* pic = PlotPicture();
    return analog_view::GeometryOf(AnalogWaves[slot], pic ? pic->width() : 0, pic ? pic->height() : 0);
}

bool WaveFrm::EndOpenDrawing() {
    const int slot = Slot();
    if (slot < 0) return false;
    // The qualifier is needed, because the plain name would find this member instead of the
    // drawing function.
    return analog_view::EndOpenDrawing(slot, PlotGeometry(), *this);
}

void WaveFrm::ConfinePointerToPlot() {
    if (platform::CCursor* clipper = platform::CursorClipper()) clipper->ClipTo(WavePic);
}

void WaveFrm::FreePointer() {
    // Clipping to null lifts the confinement.
    if (platform::CCursor* clipper = platform::CursorClipper()) clipper->ClipTo(nullptr);
}

// ---- The own maximized style ----

void WaveFrm::ShowInOwnMaximizedStyle() {
    ChildWindow::SetWindowState(Maximized);
    RedrawTitle(true);
    // The strip's height is added to the top and taken off the height, so the bottom edge stays
    // put: a window 6000 high with a strip of 300 gives a picture from 300 that is 5700 high.
    PlaceFramePicture(0, StripHeight(), WindowWidth(), WindowHeight() - StripHeight());
}

// ---- Resize ----

void WaveFrm::Form_Resize() {
    // The strip is aligned even when the early return below skips the rest.
    AlignStrip();
    const int slot = Slot();
    // Resizes before AnalogWindowReady is set leave the limit lines and the stored plot size
    // untouched.
    if (WindowState() == Minimized || !AnalogWindowReady || slot < 0) return;
    const int W = WindowWidth(), H = WindowHeight();
    FitStripToStyle();
    // In the own maximized style the frame picture starts below the strip.
    const int top = ChildMaximized ? StripHeight() : 0;
    PlaceFramePicture(0, top, W, H - top);
    // Read after the frame picture has been placed, so the plot is fitted to the new frame. If the
    // margins use up the whole frame, the plot keeps its former size and is only moved.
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
    // A line at 100 in a plot 400 wide moves to 100 / 400 * 600 = 150 when the width becomes 600.
    if (rec.PlotWidth != 0) {
        rec.LimitX1 = static_cast<float>(rec.LimitX1 / static_cast<double>(rec.PlotWidth) * pw);
        rec.LimitX2 = static_cast<float>(rec.LimitX2 / static_cast<double>(rec.PlotWidth) * pw);
    }
    if (rec.PlotHeight != 0) {
        rec.LimitY1 = static_cast<float>(rec.LimitY1 / static_cast<double>(rec.PlotHeight) * ph);
        rec.LimitY2 = static_cast<float>(rec.LimitY2 / static_cast<double>(rec.PlotHeight) * ph);
    }
    // Stored only after the rescaling, which divides by the old size. Stored earlier, the ratio
    // would be 1 and the lines would not move. The next resize starts from these values.
    rec.PlotWidth = pw;
    rec.PlotHeight = ph;
    // The slot's old buffers go before new ones are created, and the redraw comes after both.
    ReleaseWaveBuffers(slot);
    CreateWaveBuffers(slot);
    analog_view::RedrawAnalogView(slot, true);
}

// ---- The layouts' view of the window ----

std::string WaveFrm::Caption() const { return ChildWindow::Caption().toStdString(); }

void WaveFrm::SetPicturesBlack() {
    WaveBackPic->SetBackColour(0);
    WavePic->SetBackColour(0);
}

// Position and size come in twips and are converted to pixels here; a size that converts to less
// than one pixel becomes 1.
void WaveFrm::PlaceFramePicture(int left, int top, int width, int height) {
    WaveBackPic->setGeometry(TwipsToPixels(left), TwipsToPixels(top), std::max(1, TwipsToPixels(width)),
                             std::max(1, TwipsToPixels(height)));
}

int WaveFrm::FrameScaleWidth() const { return WaveBackPic->width(); }
int WaveFrm::FrameScaleHeight() const { return WaveBackPic->height(); }

// Unlike the frame picture, the plot is placed in pixels. Fractions go to the nearest pixel, so a
// width of 10.6 becomes 11, and a width or height below 1 becomes 1.
void WaveFrm::PlacePlotPicture(double left, double top, double width, double height) {
    WavePic->setGeometry(static_cast<int>(std::lrint(left)), static_cast<int>(std::lrint(top)),
                         std::max(1, static_cast<int>(std::lrint(width))),
                         std::max(1, static_cast<int>(std::lrint(height))));
}

int WaveFrm::PlotScaleWidth() const { return WavePic->width(); }
int WaveFrm::PlotScaleHeight() const { return WavePic->height(); }

// ---- The drawing's view of the window ----

platform::Surface* WaveFrm::FramePicture() { return &WaveBackPic->Image(); }
// Points at the surface inside the picture widget, so it must not be used after the widget is
// gone.
platform::Surface* WaveFrm::PlotPicture() { return &WavePic->Image(); }

// update() only schedules painting, so several requests made before the event loop runs again are
// merged.
void WaveFrm::RequestRepaint() {
    WaveBackPic->update();
    WavePic->update();
}

// ---- The mouse handlers' view of the window ----

void WaveFrm::Activate() {
    QMdiArea* area = mdiArea();
    // An already active window is left alone, and one outside an area has nothing to be activated
    // in.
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
    // If the icon cannot be loaded, Qt's own hand of the same kind stands in.
    if (icon.isNull()) {
        WaveBackPic->setCursor(pointer == analog_view::FramePointer::OpenHand ? Qt::OpenHandCursor
                                                                              : Qt::ClosedHandCursor);
        return;
    }
    // The hot spot travels as text entries of the image. A missing entry reads as 0, which puts
    // the hot spot at the left or top edge.
    WaveBackPic->setCursor(QCursor(QPixmap::fromImage(icon), icon.text("hotX").toInt(),
                                   icon.text("hotY").toInt()));
}

void WaveFrm::RepaintPlot() { WavePic->update(); }

// repaint() paints before it returns, unlike update(), so the picture keeps up during a drag. The
// frame goes first and the plot that lies on it second.
void WaveFrm::RepaintFrameNow() {
    WaveBackPic->repaint();
    WavePic->repaint();
}

void WaveFrm::PopupMenu(bool selectMenu, float x, float y) {
    // Rounded to whole pixels in the plot's own coordinates, which mapToGlobal then turns into a
    // screen position wherever the window lies.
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
    // With create false this is a plain lookup that may return null. An existing window is
    // returned either way, so a slot does not get a second one.
    if (frm || !create) return frm;
    AllocationStep("analog window");
    // The unique_ptr owns the window until it has entered the area, so an exception there deletes
    // it. The slot's entries are filled only after the release and never name a half-made window.
    auto made = std::make_unique<WaveFrm>();
    made->EnterChildArea(slot, windowArea);
    frm = made.release();
    AnalogWindowForms[slot] = frm;
    SetAnalogViewTarget(slot, frm);
    return frm;
}

void EndOpenPolyline(int slot) {
    // An existing window ends its own polyline, because that takes its plot geometry and pointer
    // confinement. Without a window, clearing the record's two flags is enough.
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
    // The clipper is made when this hook is called, not at installation; code that uses
    // CursorClipper() therefore tests for null.
    Hooks().CreateCursorClipper = [] {
        platform::SetCursorClipper(std::make_unique<platform::CCursor>(platform::MakePlatformConfiner()));
    };
    Hooks().EndOpenPolyline = [](int slot) { EndOpenPolyline(slot); };
    layout::SetAnalogWindowProvider(
        [](int slot, bool create) -> layout::AnalogWindowView* { return AnalogWindow(slot, create); });
    Hooks().CreateAnalogWindow = [](int slot, const std::string& caption) {
        WaveFrm* frm = AnalogWindow(slot, true);
        if (!frm) return;
        // Slot() is read from the tag, so the window finds its record through this value.
        frm->ChildWindow::SetTag(slot);
        frm->SetCaption(QString::fromStdString(caption));
        frm->SetTitleLabel(caption);
    };
    Hooks().LayoutAnalogWindow = [](int slot, int previousSlot, bool maximized) {
        layout::LayoutAnalogWindow(slot, previousSlot, maximized);
    };
    Hooks().ShowAnalogWindow = [](int slot) {
        // Shows an existing window only; an empty slot is ignored.
        if (WaveFrm* frm = AnalogWindow(slot, false)) frm->ShowInChildArea();
    };
    Hooks().SetLastActiveTag = [](int tag) { mdi::LastActiveTag = tag; };
    SetAnalogWindowDiscarder([](int slot) {
        // For an empty slot this is null, and deleting null does nothing.
        WaveFrm* frm = AnalogWindow(slot, false);
        delete frm;  // its destructor takes it out of the slot
    });
    Hooks().SetPlotPointer = [](int slot, int pointer) {
        WaveFrm* frm = AnalogWindow(slot, false);
        if (!frm || !frm->WavePic) return;
        // Pointer 0 asks for no icon. That case and a failed load both end in unsetCursor, after
        // which the plot shows the cursor of the frame picture around it.
        const QImage icon = pointer ? platform::LoadIconResource(pointer) : QImage();
        if (icon.isNull()) {
            frm->WavePic->unsetCursor();
            return;
        }
        frm->WavePic->setCursor(QCursor(QPixmap::fromImage(icon), icon.text("hotX").toInt(),
                                        icon.text("hotY").toInt()));
    };
    Hooks().SetAnalogWindowCaption = [](int slot, const std::string& caption) {
        // A caption change does not create a window, unlike the CreateAnalogWindow hook.
        WaveFrm* frm = AnalogWindow(slot, false);
        if (!frm) return;
        frm->SetCaption(QString::fromStdString(caption));
        frm->SetTitleLabel(caption);
        // Refreshed last, once the caption and the title label both hold the new text.
        frm->ucCaptionButton1.Caption_Refresh(frm);
    };
}

}  // namespace quillon::analog_view
