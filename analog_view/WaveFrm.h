#pragma once
// WaveFrm: the analog wave window, a captioned child window of the main
// window (mdi/CaptionedChildWindow.h: the caption strip, the caption buttons
// and their image list ImageList1) bound to one analog slot by its tag. It
// holds the frame picture WaveBackPic with the plot picture WavePic inside.
// It asks before closing a modified wave, frees its slot when it unloads and
// lays its pictures out anew on every change of size or state.
#include "analog_view/PlotMouse.h"
#include "analog_view/DrawGestures.h"
#include "analog_view/ViewTarget.h"
#include "layout/AnalogWindowLayout.h"
#include "platform/Surface.h"
#include "mdi/CaptionedChildWindow.h"
#include "mdi/PersistentPicture.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QMdiArea;

namespace quillon::analog_view {

// A picture box: a persistent picture (black until its colour is set) that
// takes focus on a click.
class PictureBox : public mdi::PersistentPicture {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The mouse, handed on as the window's handlers take it: the button
    // (1 left, 2 right, 4 middle; for a move the buttons held) and the
    // position in the picture's pixels. A double click arrives only as a
    // double click, never as a second press.
    std::function<void(int button, float x, float y)> onPress, onMove, onRelease;
    std::function<void()> onDoubleClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// Declared by the document code as the window object of a slot.
class WaveFrm : public mdi::CaptionedChildWindow,
                public layout::AnalogWindowView,
                public analog_view::AnalogViewTarget,
                public analog_view::PlotWindowPort {
    Q_OBJECT
public:
    // Loads the window (Form_Load) for an analog slot; the creator sets the
    // tag, caption and layout.
    explicit WaveFrm(QWidget* parent = nullptr);
    ~WaveFrm() override;

    // ---- Controls (the caption strip's are the captioned window's) ----
    analog_view::PictureBox* WaveBackPic = nullptr;
    analog_view::PictureBox* WavePic = nullptr;
    // Faces of the caption buttons: 1 close, 2 maximize, 3 minimize, 4
    // restore (index 0..3), 18 x 18 pixels, black on white.
    std::array<QImage, 4>& ImageList1 = CaptionFaces;

    // ---- Handlers ----
    bool Form_QueryUnload() override;
    void Form_Unload() override;
    // The resize handler (also run by every change of state).
    void Form_Resize();

    // From a left press in select mode on the plot until the next release.
    bool SelectButtonDown_ = false;

    // ---- analog_view::PlotWindowPort (the mouse handlers' view) ----
    int Tag() const override { return ChildWindow::Tag(); }
    platform::Surface* PlotSurface() override { return PlotPicture(); }
    platform::Surface* FrameSurface() override { return FramePicture(); }
    void SetPlotPointer(analog_view::PlotPointer pointer) override;
    void SetFramePointer(analog_view::FramePointer pointer) override;
    void RepaintPlot() override;
    void RepaintFrameNow() override;
    void PopupMenu(bool selectMenu, float x, float y) override;
    void ShowStandardWaveDialog() override;
    void ShowResizeDialog() override;
    bool& SelectButtonDown() override { return SelectButtonDown_; }

    // ---- mdi::ChildWindow ----
    void ShowInOwnMaximizedStyle() override;

    // ---- layout::AnalogWindowView ----
    std::string Caption() const override;
    void SetTitleLabel(const std::string& text) override { SetTitleText(text); }
    void SetPicturesBlack() override;
    void PlaceFramePicture(int left, int top, int width, int height) override;
    int FrameScaleWidth() const override;
    int FrameScaleHeight() const override;
    void PlacePlotPicture(double left, double top, double width, double height) override;
    int PlotScaleWidth() const override;
    int PlotScaleHeight() const override;

    // ---- The drawing tools ----
    // The view of the window's document on its plot picture.
    analog_view::ViewGeometry PlotGeometry();
    // Ends an open stroke or polyline as its release would.
    bool EndOpenDrawing();
    // analog_view::PointerConfinement: CursorClipper on the plot picture.
    void ConfinePointerToPlot() override;
    void FreePointer() override;

    // ---- AnalogViewTarget ----
    platform::Surface* FramePicture() override;
    platform::Surface* PlotPicture() override;
    void RequestRepaint() override;

protected:
    void FormResize() override { Form_Resize(); }
    void changeEvent(QEvent* event) override;

private:
    int Slot() const;
    // A press makes its window the active child before the handlers run.
    void Activate();
};

// The analog window of a slot: made (hidden, in the child area) when the slot
// has none and `create` is set; null otherwise.
WaveFrm* AnalogWindow(int slot, bool create);

// Binds the analog windows to the main window's child area and installs the
// window side of the document code: the window-creation hooks, the layout's
// window provider, the drawing hooks (InstallAnalogViewHooks) and the child
// area of the child window procedure. Called once at start-up.
void InstallAnalogWindowHooks(QMdiArea* area);

// Ends the slot's open polyline (and an open freehand stroke) as their
// releases would, so that the table holds the drawn points; without a window
// the slot's drawing is simply off. Run before line drawing goes off by any
// path and before a window closes.
void EndOpenPolyline(int slot);

}  // namespace quillon::analog_view
