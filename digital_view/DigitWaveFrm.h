#pragma once
// DigitWaveFrm: the digital wave window, a child window of the main window
// bound to one digital slot by its tag (10 + slot). On the left the channel
// list panel (its frame, the column header with the two captions and the
// separator, the list picture), on the right the wave panel (the drawn time
// ruler and scroll bars, the wave picture, the two page buttons); the caption
// strip and the caption buttons are the captioned window's
// (mdi/CaptionedChildWindow.h), with its image list ImageList2. The
// widgets are thin: the mouse goes to the controllers of DigitMouse.h, the
// pictures are drawn by DigitDrawing.h from the document.
#include "digital_view/DigitMouse.h"
#include "layout/DigitalWindowLayout.h"
#include "mdi/CaptionedChildWindow.h"
#include "mdi/PersistentPicture.h"
#include "platform/Surface.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QTimer;
class QToolButton;
class QMdiArea;

namespace quillon::digital_view {

// A picture: a persistent picture (white until its colour is set) with the
// mouse handed to callbacks in pixels of the picture (button and buttons
// held: 1 left, 2 right). An overlay rectangle (the rubber band) can be
// shown over the image without touching it.
class DigitPicture : public mdi::PersistentPicture {
    Q_OBJECT
public:
    explicit DigitPicture(QWidget* parent = nullptr);
    void SetBand(bool shown, float x1 = 0, float y1 = 0, float x2 = 0, float y2 = 0, platform::Rgb colour = 0);
    bool BandShown() const { return band_; }

    std::function<void(int button, Qt::KeyboardModifiers mods, float x, float y)> onPress, onRelease;
    std::function<void(int buttons, float x, float y)> onMove;
    std::function<void()> onDoubleClick;

protected:
    void PaintOverImage(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool band_ = false;
    float bx1_ = 0, by1_ = 0, bx2_ = 0, by2_ = 0;
    platform::Rgb bandColour_ = 0;
};

class DigitWaveFrm : public mdi::CaptionedChildWindow, public layout::DigitalWindowView {
    Q_OBJECT
public:
    explicit DigitWaveFrm(QWidget* parent = nullptr);
    ~DigitWaveFrm() override;

    // ---- Controls (the caption strip's are the captioned window's) ----
    QWidget* DispParaPic = nullptr;
    QWidget* TitlePic = nullptr;
    QLabel* NameLbl = nullptr;
    QLabel* ValueLbl = nullptr;
    QWidget* SeperateImage = nullptr;
    digital_view::DigitPicture* DispParaListView = nullptr;
    digital_view::DigitPicture* DigitBackWavePic = nullptr;
    digital_view::DigitPicture* DigitWavePic = nullptr;
    QToolButton* FrontPageAtn = nullptr;
    QToolButton* NextPageAtn = nullptr;
    QTimer* SpeedTimer = nullptr;
    std::array<QImage, 4>& ImageList2 = CaptionFaces;  // caption faces: close, maximize, minimize, restore

    // The document slot (tag - 10), or -1.
    int Slot() const;

    // ---- Handlers ----
    bool Form_QueryUnload() override;
    void Form_Unload() override;
    void Form_Resize();
    void PageButtonDown(int direction);  // 0 back, 1 forward
    void PageButtonUp();
    void SpeedTimer_Timer();
    // The column captions (name, value).
    void SetListHeaders(const std::string& name, const std::string& value);
    // The window's caption and the strip's label.
    void SetTitle(const std::string& title);

    // Redraws the pictures of the document (the window port's redraw).
    void RedrawPictures(bool frame, bool traces);
    void DrawList();
    // Pops the window's context menu: the channel list's (14) or the wave
    // picture's (15) at a point of a widget.
    void PopMenu(int position, QWidget* widget, float x, float y);

    // ---- mdi::ChildWindow ----
    void ShowInOwnMaximizedStyle() override;

    // ---- layout::DigitalWindowView ----
    void ApplyDigitColours() override;
    void ApplyGeometry(const layout::DigitWindowGeometry& geometry) override;
    void RebuildAndRedraw() override;

    // The mouse state of the window's pictures.
    digital_view::WaveMouseState waveMouse;
    digital_view::ListMouseState listMouse;
    digital_view::PanelMouseState panelMouse;
    int PageRepeatDirection = 0;
    int PageRepeatTicks = 0;

protected:
    void FormResize() override { Form_Resize(); }

private:
    // The steps of the construction, in their order.
    void SetUpForm();
    void BuildListPanel();
    void BuildWavePanel();
    void WireWavePictureMouse();
    void WireListMouse();
    void WirePanelMouse();

    void ApplyPointer(QWidget* widget, int pointer);
    void ShowBand();
    void RunEvaluate();
    void SeparatorMoved(int buttons, int x);

    int separatorTwips_ = 0;
    bool inResize_ = false;
};

// The window of a digital slot: made (hidden, in the child area) when the
// slot has none and `create` is set; null otherwise.
DigitWaveFrm* DigitWindowOf(int slot, bool create);
// A window that unloads gives its slot back: the slot makes a new one next.
void ForgetDigitWindow(const DigitWaveFrm* window);

// A new document after the property dialog's OK: slot, window, layout,
// view, tool set and drawing.
void NewDigitWave();
// The window of a document the read-back has just filled into `slot`.
void ShowUploadedDigitWave(int slot);

// The window of a document Open has just read into `slot` (slot taken):
// caption and strip label the path, laid out after `previous`, the view at
// the document's cursor position, the digital tool set shown. When memory
// runs out for the window or its buffer, the window is gone again (its slot
// given back) and std::bad_alloc goes on to the caller.
void ShowOpenedDigitWave(int slot, int previous, const std::string& path);
// The caption of a slot's window (its strip label keeps its text).
void SetDigitWindowCaption(int slot, const std::string& path);

// Print and preview of the active digital window's picture, drawn in black.
void PrintDigitWave(bool preview);

// What the window side needs from elsewhere, installed at start-up: the
// context menus of the menu form (position 14 list, 15 wave picture) popped
// at a screen point and the value dialog.
struct DigitWindowServices {
    std::function<void(int position, int screenX, int screenY)> popupMenu;
    std::function<void()> showEvaluateDialog;
};
DigitWindowServices& WindowServices();

// Binds the digital windows to the child area and installs the window port,
// the layout's window provider and the digital restore. Called once.
void InstallDigitalWindowHooks(QMdiArea* area);

}  // namespace quillon::digital_view
