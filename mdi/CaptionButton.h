#pragma once
// The caption-button control: bitmap push buttons in the title bar of child
// windows. It hooks each window at its first button, paints the buttons after
// the window's own frame painting (which is kept off them), tracks presses and
// reports a click with ButtonClick. One instance serves any number of windows
// and buttons; positions are window coordinates.
#include "mdi/ChildWindowProc.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRgb>

#include <vector>

namespace quillon::mdi {

// A button face: the picture of an image list, which the caller keeps alive
// (the control never copies or frees it). Null: an empty button.
using CaptionBitmap = const QImage*;

class ucCaptionButton : public QObject {
    Q_OBJECT
public:
    explicit ucCaptionButton(QObject* parent = nullptr);
    ~ucCaptionButton() override;  // unhooks every window still hooked

    // Appends a button to the window's list and returns its number (from 1);
    // the window is enrolled and hooked at its first button. No repaint.
    int Caption_AddButton(ChildWindow* window, int rightOffset = 0, CaptionBitmap bitmap = nullptr,
                          QRgb maskColor = qRgb(255, 0, 255), bool enabled = true);
    // Removes the window's last button and returns the number left; the
    // window is unhooked with its last button. No repaint.
    int Caption_RemoveButton(ChildWindow* window);
    // Sets the caption through the window's procedure; true when it answered.
    bool Caption_SetText(ChildWindow* window, const QString& text);
    // Recomputes and repaints the window's frame, buttons included.
    void Caption_Refresh(ChildWindow* window);

    int Caption_ButtonCount(ChildWindow* window) const;
    bool Caption_ButtonEnabled(ChildWindow* window, int index) const;
    void SetCaption_ButtonEnabled(ChildWindow* window, int index, bool enabled);
    CaptionBitmap Caption_ButtonBitmap(ChildWindow* window, int index) const;
    void SetCaption_ButtonBitmap(ChildWindow* window, int index, CaptionBitmap bitmap);
    QRgb Caption_ButtonMaskColor(ChildWindow* window, int index) const;
    void SetCaption_ButtonMaskColor(ChildWindow* window, int index, QRgb color);

    // ---- Geometry and state (window coordinates) ----
    // Width kept free at the right end of the caption for the window's own
    // caption buttons and its frame.
    static int ReservedWidth(const ChildWindow& window);
    // Button i's rectangle; empty for a window or number that does not exist.
    QRect Caption_ButtonRect(ChildWindow* window, int index) const;
    // The button is drawn sunken.
    bool ButtonPressed(ChildWindow* window, int index) const;
    // The number of the button on which the last press began (0: none).
    int PressedIndex(ChildWindow* window) const;
    // The window's hook is in place.
    bool IsHooked(ChildWindow* window) const;

    // Paints one button face as the window shows it: the push-button frame,
    // and the picture with its mask colour transparent (embossed grey when
    // disabled), moved one pixel right and down while pressed.
    static QImage RenderButton(const QSize& size, CaptionBitmap bitmap, QRgb maskColor, bool enabled,
                               bool pressed);

signals:
    // A press that began on button `index` was released over it.
    void ButtonClick(mdi::ChildWindow* window, int index);

private:
    struct Button {
        int rightOffset = 0;
        CaptionBitmap bitmap = nullptr;
        QRgb maskColor = qRgb(255, 0, 255);
        bool enabled = true;
        bool pressed = false;
    };
    struct Entry {
        QPointer<ChildWindow> window;
        const ChildWindow* key = nullptr;
        std::vector<Button> buttons;
        bool pressing = false;
        int pressedIndex = 0;
        ChildWndProc savedProc;  // the procedure the hook replaced
        bool hooked = false;
    };

    Entry* Find(const ChildWindow* window);
    const Entry* Find(const ChildWindow* window) const;
    Button* ButtonOf(ChildWindow* window, int index);
    const Button* ButtonOf(ChildWindow* window, int index) const;
    void Hook(Entry& entry);
    void Unhook(Entry& entry);
    void Drop(std::size_t entryIndex);
    long Dispatch(ChildWindow& window, ChildMessage& message);
    // The control's handler: before (true) or after the window's procedure.
    void Proc(bool before, bool& handled, ChildWindow& window, ChildMessage& message);
    void PaintButtons(ChildWindow& window, QPainter& painter);
    int ButtonAt(const Entry& entry, const ChildWindow& window, const QPoint& p, int inflateY) const;

    std::vector<Entry> entries_;
};

}  // namespace quillon::mdi
