// The caption-button control: enrolment and hooking, button places, the
// press, move and release of a click, and the faces it draws.
#include "mdi/CaptionButton.h"

#include "tests/mdi/ChildTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

using namespace quillon;

namespace {

using mdi::ChildMessage;
using mdi::ChildWindow;
using mdi::ucCaptionButton;

QImage Face() {
    QImage img(18, 18, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 6; y < 12; ++y)
        for (int x = 6; x < 12; ++x) img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

class CaptionButtonTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        children = std::make_unique<ChildArea>();
        w = children->Add(0);
        // What reaches the window's own procedure under the control's hook.
        w->SetWindowProc([this](ChildWindow& win, ChildMessage& m) {
            seen.push_back(m.id);
            return win.DefWindowProc(m);
        });
        connect();
    }
    void TearDown() override {
        children.reset();
        QuillonTest::TearDown();
    }
    void connect() {
        QObject::connect(&control, &ucCaptionButton::ButtonClick,
                         [this](ChildWindow* win, int i) { clicks.emplace_back(win, i); });
    }
    // The three buttons of a wave window.
    void AddThree() {
        control.Caption_AddButton(w, -33, &face, qRgb(255, 255, 255));
        control.Caption_AddButton(w, 1, &face, qRgb(255, 255, 255));
        control.Caption_AddButton(w, 1, &face, qRgb(255, 255, 255));
    }
    QPoint Centre(int i) { return control.Caption_ButtonRect(w, i).center(); }

    std::unique_ptr<ChildArea> children;
    RecordingChild* w = nullptr;
    QImage face = Face();
    ucCaptionButton control;
    std::vector<int> seen;
    std::vector<std::pair<ChildWindow*, int>> clicks;
};

TEST_F(CaptionButtonTest, ButtonsAreNumberedAndTheWindowHookedOnce) {
    EXPECT_EQ(control.Caption_AddButton(w, -33, &face), 1);
    EXPECT_TRUE(control.IsHooked(w));
    EXPECT_EQ(control.Caption_AddButton(w, 1, &face), 2);
    EXPECT_EQ(control.Caption_ButtonCount(w), 2);
    EXPECT_EQ(control.Caption_ButtonMaskColor(w, 1), qRgb(255, 0, 255));  // the default mask
    EXPECT_TRUE(control.Caption_ButtonEnabled(w, 2));

    // Out of range: reads give nothing, writes change nothing.
    EXPECT_EQ(control.Caption_ButtonBitmap(w, 5), nullptr);
    control.SetCaption_ButtonBitmap(w, 5, &face);
    EXPECT_EQ(control.Caption_ButtonCount(w), 2);
    EXPECT_EQ(control.Caption_RemoveButton(nullptr), 0);

    // A second window; removing the first one's last button unhooks only it.
    RecordingChild* other = children->Add(1, QRect(320, 10, 300, 200));
    control.Caption_AddButton(other, 0, &face);
    EXPECT_EQ(control.Caption_RemoveButton(w), 1);
    EXPECT_EQ(control.Caption_RemoveButton(w), 0);
    EXPECT_FALSE(control.IsHooked(w));
    EXPECT_TRUE(control.IsHooked(other));
    EXPECT_EQ(control.Caption_ButtonCount(other), 1);

    // The window's own procedure is back in place: a caption text goes on.
    seen.clear();
    EXPECT_TRUE(control.Caption_SetText(w, "after"));
    EXPECT_EQ(w->Caption(), "after");
    EXPECT_EQ(seen, std::vector<int>{mdi::MsgSetText});
}

TEST_F(CaptionButtonTest, ButtonsStandFromTheRightByTheirOffsets) {
    AddThree();
    // A sizing frame of 4 with minimize and maximize boxes reserves 38
    // pixels; buttons are 16 x 14, two pixels below the frame.
    EXPECT_EQ(ucCaptionButton::ReservedWidth(*w), 38);
    EXPECT_EQ(control.Caption_ButtonRect(w, 1), QRect(300 - 21, 6, 16, 14));
    EXPECT_EQ(control.Caption_ButtonRect(w, 2), QRect(300 - 38, 6, 16, 14));
    EXPECT_EQ(control.Caption_ButtonRect(w, 3), QRect(300 - 55, 6, 16, 14));
    EXPECT_TRUE(control.Caption_ButtonRect(w, 4).isEmpty());
}

TEST_F(CaptionButtonTest, PressMoveAndReleaseMakeOneClick) {
    AddThree();
    const QPoint c = Centre(2);
    Press(w, c);
    EXPECT_TRUE(control.ButtonPressed(w, 2));
    EXPECT_EQ(control.PressedIndex(w), 2);
    MoveHeld(w, c + QPoint(40, 40));  // off the button: it pops up
    EXPECT_FALSE(control.ButtonPressed(w, 2));
    MoveHeld(w, c);  // back: it sinks again
    EXPECT_TRUE(control.ButtonPressed(w, 2));
    Release(w, c);
    EXPECT_FALSE(control.ButtonPressed(w, 2));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(static_cast<ChildWindow*>(w), 2));
    // The press never reached the window's own caption handling (no move).
    EXPECT_EQ(std::count(seen.begin(), seen.end(), mdi::MsgNcLeftDown), 0);

    // Released off the button: no click, the button stays raised.
    Press(w, Centre(1));
    Release(w, Centre(1) + QPoint(0, 30));
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(control.ButtonPressed(w, 1));
}

TEST_F(CaptionButtonTest, PressesJustAboveCountButReleasesUseTheExactRectangle) {
    AddThree();
    const QRect r = control.Caption_ButtonRect(w, 1);
    Press(w, QPoint(r.center().x(), r.top() - 2));
    EXPECT_TRUE(control.ButtonPressed(w, 1));
    EXPECT_EQ(control.PressedIndex(w), 1);
    Release(w, QPoint(r.center().x(), r.top() - 2));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(CaptionButtonTest, DisabledButtonAndSwallowedMessages) {
    AddThree();
    control.SetCaption_ButtonEnabled(w, 3, false);
    Press(w, Centre(3));
    EXPECT_FALSE(control.ButtonPressed(w, 3));
    Release(w, Centre(3));
    EXPECT_TRUE(clicks.empty());

    // A double click or a right press over a button never reaches the
    // window; elsewhere on the caption it does.
    seen.clear();
    DoubleClick(w, Centre(1));
    Press(w, Centre(1), Qt::RightButton);
    EXPECT_TRUE(seen.empty());
    DoubleClick(w, QPoint(60, 12));
    EXPECT_EQ(seen, std::vector<int>{mdi::MsgNcLeftDblClk});
}

TEST_F(CaptionButtonTest, CancelModeEndsThePress) {
    AddThree();
    Press(w, Centre(1));
    ChildMessage cancel;
    cancel.id = mdi::MsgCancelMode;
    w->Send(cancel);
    EXPECT_FALSE(control.ButtonPressed(w, 1));
    Release(w, Centre(1));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(CaptionButtonTest, FacesShowTheMaskedPicturePressedAndDisabled) {
    const QSize size(16, 14);
    const QImage up = ucCaptionButton::RenderButton(size, &face, qRgb(255, 255, 255), true, false);
    const QImage down = ucCaptionButton::RenderButton(size, &face, qRgb(255, 255, 255), true, true);
    const QImage off = ucCaptionButton::RenderButton(size, &face, qRgb(255, 255, 255), false, false);
    // The picture is centred: (16 - 18) / 2 = -1, (14 - 18) / 2 = -2; its
    // white is transparent, so the button's face colour shows.
    EXPECT_EQ(up.pixel(5, 4), qRgb(0, 0, 0));
    EXPECT_EQ(up.pixel(4, 4), qRgb(212, 208, 200));
    EXPECT_EQ(up.pixel(10, 9), qRgb(0, 0, 0));
    // Raised frame: light top-left, dark bottom-right; pressed the other way
    // and the picture one pixel right and down.
    EXPECT_EQ(up.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(down.pixel(0, 0), qRgb(64, 64, 64));
    EXPECT_EQ(down.pixel(5, 4), qRgb(212, 208, 200));
    EXPECT_EQ(down.pixel(6, 5), qRgb(0, 0, 0));
    // Disabled: the ink embossed in grey over white, no black.
    EXPECT_EQ(off.pixel(5, 4), qRgb(128, 128, 128));
    EXPECT_EQ(off.pixel(11, 10), qRgb(255, 255, 255));
    for (int y = 2; y < 12; ++y)
        for (int x = 2; x < 14; ++x) EXPECT_NE(off.pixel(x, y), qRgb(0, 0, 0));
    // A button without a picture is an empty push button.
    const QImage empty = ucCaptionButton::RenderButton(size, nullptr, 0, true, false);
    EXPECT_EQ(empty.pixel(8, 7), qRgb(212, 208, 200));
}

TEST_F(CaptionButtonTest, TheFramePaintingLeavesTheButtonsVisible) {
    AddThree();
    control.Caption_Refresh(w);
    const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect r = control.Caption_ButtonRect(w, 1);
    // The face's ink at the button's place, inside the caption bar.
    EXPECT_EQ(shot.pixel(r.left() + 5, r.top() + 4) & 0xFFFFFF, 0u);
    EXPECT_EQ(shot.pixel(r.left(), r.top()) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
