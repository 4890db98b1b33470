#pragma once
// The picture button that carries every button of the program: four face
// pictures (normal, hover, pressed and a spare that keeps the normal face
// while the focus face shows), a caption with its colour, enabled and
// visible state, a tooltip, and click, press, release, move and key events.
// Elements of a button array carry their index (-1 for a lone button) and
// pass it with every event.
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace quillon::platform {

class AresButton : public QWidget {
    Q_OBJECT
public:
    explicit AresButton(QWidget* parent = nullptr, int index = -1);

    int index() const { return index_; }

    // Faces; a null image leaves that face empty (the normal face stands in).
    void setPictureNormal(const QImage& image);
    void setPictureHover(const QImage& image);
    void setPictureDown(const QImage& image);
    void setPictureSpare(const QImage& image);
    const QImage& pictureNormal() const { return normal_; }
    const QImage& pictureHover() const { return hover_; }
    const QImage& pictureDown() const { return down_; }
    const QImage& pictureSpare() const { return spare_; }

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setCaptionColour(const QColor& colour);
    QColor captionColour() const { return captionColour_; }

    // The focus look of the dialogs: on focus the normal face is kept in the
    // spare picture and the hover face shown; on losing the focus it returns.
    void setFocusLook(bool on) { focusLook_ = on; }

    // Which face is drawn now: 0 normal, 1 hover, 2 pressed.
    int shownFace() const;
    // Simulates a complete click (press and release inside), as Enter does.
    void click();
    // Something is connected to the click (or to the press or release that
    // the button's owner handles in its place).
    bool hasClickHandler() const;

signals:
    void MouseClick(int index);
    void MouseDown(int index, int button, int shift, int x, int y);
    void MouseUp(int index, int button, int shift, int x, int y);
    void MouseMove(int index, int button, int shift, int x, int y);
    // The typed character; a handler may change it (0 drops it).
    void KeyPress(int index, int& keyAscii);
    void GotFocus(int index);
    void LostFocus(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const QImage& faceToDraw() const;

    int index_;
    QImage normal_, hover_, down_, spare_;
    QString caption_;
    QColor captionColour_{0, 0, 0};
    bool hovering_ = false;
    bool pressed_ = false;
    bool focusLook_ = false;
    mutable QImage disabledCache_;
    mutable qint64 disabledKey_ = 0;
};

// Mouse buttons and shift keys as the events pass them: 1 left, 2 right,
// 4 middle; shift 1, ctrl 2, alt 4.
int MouseButtonCode(Qt::MouseButtons buttons);
int ShiftCode(Qt::KeyboardModifiers modifiers);

}  // namespace quillon::platform
