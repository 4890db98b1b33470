#pragma once
// WaveFrm: the analog wave window, a child window of the main window bound
// to one analog slot by its tag. It holds the caption strip CoTitlePic (its
// buttons ExtBtn, MaxBtn, MinBtn and the caption label Titlelbl) used in the
// program's own maximized style, the frame picture WaveBackPic with the plot
// picture WavePic inside, the image list of the caption-button faces and the
// caption-button control of its title bar. It asks before closing a
// modified wave, frees its slot when it unloads and lays its pictures out
// anew on every change of size or state.
#include "analog_view/PlotMouse.h"
#include "analog_view/DrawGestures.h"
#include "analog_view/ViewTarget.h"
#include "layout/AnalogWindowLayout.h"
#include "platform/Surface.h"
#include "mdi/CaptionButton.h"
#include "mdi/ChildWindowProc.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMdiArea;
class QToolButton;

namespace quillon::analog_view {

// A picture box: a persistent image of the box's size in pixels, shown as it
// is; a new size keeps what fits of the image and fills the rest with the
// back colour.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    platform::Surface& Image();
    void SetBackColour(platform::Rgb colour);  // clears the image
    platform::Rgb BackColour() const { return back_; }

    // The mouse, handed on as the window's handlers take it: the button
    // (1 left, 2 right, 4 middle; for a move the buttons held) and the
    // position in the picture's pixels. A double click arrives only as a
    // double click, never as a second press.
    std::function<void(int button, float x, float y)> onPress, onMove, onRelease;
    std::function<void()> onDoubleClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Sync();
    std::unique_ptr<platform::Surface> surface_;
    platform::Rgb back_ = 0;
};

// Declared by the document code as the window object of a slot.
class WaveFrm : public mdi::ChildWindow,
                public mdi::ChildWindowQuery,
                public layout::AnalogWindowView,
                public analog_view::AnalogViewTarget,
                public analog_view::PlotWindowPort {
    Q_OBJECT
public:
    // Loads the window (Form_Load) for an analog slot; the creator sets the
    // tag, caption and layout.
    explicit WaveFrm(QWidget* parent = nullptr);
    ~WaveFrm() override;

    // ---- Controls ----
    QWidget* CoTitlePic = nullptr;
    QToolButton* ExtBtn = nullptr;
    QToolButton* MaxBtn = nullptr;
    QToolButton* MinBtn = nullptr;
    QLabel* Titlelbl = nullptr;
    analog_view::PictureBox* WaveBackPic = nullptr;
    analog_view::PictureBox* WavePic = nullptr;
    // Faces of the caption buttons: 1 close, 2 maximize, 3 minimize, 4
    // restore (index 0..3), 18 x 18 pixels, black on white.
    std::array<QImage, 4> ImageList1;
    mdi::ucCaptionButton ucCaptionButton1;

    // ---- Handlers ----
    // The close question: false when the window must stay open.
    bool Form_QueryUnload();
    void Form_Unload();
    void ucCaptionButton1_ButtonClick(mdi::ChildWindow* window, int index);
    void ExtBtn_Click();
    void MaxBtn_Click();
    void MinBtn_Click();
    void CoTitlePic_DblClick();
    // Shows or hides the caption strip and places its buttons.
    void RedrawTitle(bool maximized);
    // The resize handler (also run by every change of state).
    void Form_Resize();

    // The caption strip's height in twips.
    int StripHeightTwips() const { return stripHeightTwips_; }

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

    // ---- mdi::ChildWindowQuery (the main window's shutdown) ----
    bool QueryUnload() override { return Form_QueryUnload(); }
    void UnloadWindow() override {
        Form_Unload();
        close();
    }

    // ---- mdi::ChildWindow ----
    void ShowInOwnMaximizedStyle() override;
    void SetCaptionButtonFace(int button, int face) override;

    // ---- layout::AnalogWindowView ----
    void SetWindowState(int state) override;
    void SetWindowSize(int widthTwips, int heightTwips) override;
    int WindowWidth() const override;
    int WindowHeight() const override;
    std::string Caption() const override;
    void SetTitleLabel(const std::string& text) override;
    void SetStripVisible(bool visible) override;
    void SetStripHeight(int twips) override;
    void PlaceStripButton(StripButton button, double left, double top) override;
    int AddCaptionButton(int rightOffset, int face) override;
    void RefreshCaption() override;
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
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AlignStrip();
    void PlaceStripButtons();
    void RestoreNormalFaces(int minimizeFace);
    int Slot() const;
    // A press makes its window the active child before the handlers run.
    void Activate();

    int stripHeightTwips_ = layout::CaptionStripHeight;
    bool unloaded_ = false;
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
