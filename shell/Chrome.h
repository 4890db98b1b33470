#pragma once
// Pieces of the main window's skin: pictures that keep what is drawn on
// them, the transparent caption labels that move the window, and the edge
// grips of its sizing frame.
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>

namespace quillon::shell {

// A picture box: shows its picture at its own size and keeps lines drawn on
// it (its persistent image). Children stand on it by pixel position.
class Picture : public QWidget {
public:
    explicit Picture(QWidget* parent, const QImage& picture = QImage(), const char* name = nullptr);
    void setPicture(const QImage& picture, bool sizeToPicture = true);
    // Tiles the picture horizontally instead of placing it once.
    void setStretch(bool on) { stretch_ = on; update(); }
    void drawPersistentLine(int x1, int y1, int x2, int y2, QRgb colour);
    QRgb persistentPixel(int x, int y) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QImage picture_;
    QImage overlay_;  // lines drawn on the picture, transparent elsewhere
    bool stretch_ = false;
};

// Starts moving a borderless window with the mouse, as pressing its title
// bar would. Returns false when the platform cannot move it itself.
bool DragFormByMouse(QWidget* form);

// A transparent label that acts as a caption: a press (any button) is
// reported with its place in twips; dragging moves the window (the platform
// moves it, or the label follows the mouse where the platform cannot); a
// double click is reported.
class CaptionLabel : public QWidget {
public:
    CaptionLabel(QWidget* parent, int index, const char* name);
    std::function<void(int index, int button, float xTwips, float yTwips)> onPress;
    std::function<void(int index)> onDoubleClick;
    // Whether the window may move now.
    std::function<bool()> canMove;

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    int index_;
    bool pressed_ = false;
    bool manualMove_ = false;
    QPoint pressGlobal_, windowStart_;
};

// Makes a border piece a sizing edge of its window: presses within a few
// pixels of the given outer edges start the platform's resize.
void MakeSizingEdge(QWidget* piece, Qt::Edges edges);

}  // namespace quillon::shell
