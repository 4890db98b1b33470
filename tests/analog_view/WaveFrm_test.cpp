// The analog wave window in a child area: its first layout in both styles,
// the restore of the child active before, the close question (and the
// memory a closed window's wave gives back), the resize
// with its limit lines, and the caption buttons and strip.
#include "analog_view/WaveFrm.h"

#include "analog_view/DrawAnalogWave.h"
#include "core/AnalogWave.h"
#include "core/AnalogWindows.h"
#include "core/EditModes.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "core/Undo.h"
#include "layout/AnalogWindowLayout.h"
#include "layout/ChildRestore.h"
#include "platform/FileDialog.h"
#include "resources/Artwork.h"
#include "tests/analog_view/AreaFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::resources;
using namespace quillon::analog_view;
using namespace quillon::core;

namespace {

// Sends a left press and release straight to the widget at p, in its own coordinates. sendEvent
// returns once the handlers have run and no event loop turns in between, so a deletion put off by
// the click is still pending when this returns.
void Click(QWidget* w, QPoint p) {
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
}

// Sends the double click event alone, without the press and release that come before it from a
// real mouse, so a handler must act on this event by itself.
void DoubleClick(QWidget* w, QPoint p) {
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Ten points to save in a window's wave.
void OpenWindowPoints(AnalogWaveRecord& w) {
    // The vector is only ever grown here, so a wave that already has room for more points keeps
    // it. The points run from {0, 0.0} to {9, 0.9}, and LastIndex is DataDots - 1.
    if (w.Points.size() < 10) w.Points.resize(10);
    for (int i = 0; i < 10; ++i) w.Points[i] = {double(i), 0.1 * i};
    w.DataDots = 10;
    w.LastIndex = 9;
}

// Two steps in this order: processEvents runs what was queued, which may itself post a
// deleteLater, and the second call then delivers those deletions by name. processEvents alone does
// not deliver a DeferredDelete posted outside a running event loop.
void FinishDeferred() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Records toolbar refreshes and the slots asked to redraw in place of doing the work. The hooks
// are set after the base SetUp so that these are the ones in force, and they hold this, so they
// must not be called once the test object is gone.
class WaveFrmTest : public AnalogAreaTest {
protected:
    void SetUp() override {
        AnalogAreaTest::SetUp();
        Hooks().RefreshAnalogToolbar = [this] { ++toolbarRefreshes; };
        Hooks().RedrawAnalogWave = [this](int slot, bool&) { redraws.push_back(slot); };
    }
    // Relies on NewAnalogWave making the new slot the current one. The result is null when that
    // slot has no window.
    WaveFrm* NewWindow() {
        NewAnalogWave();
        return AnalogWindowForms[CurrentAnalogWave];
    }
    // The rectangle is in the window's coordinates, as Click expects. Buttons count from 1: close,
    // maximize, then minimize or restore.
    static QPoint ButtonCentre(WaveFrm* w, int i) {
        return w->ucCaptionButton1.Caption_ButtonRect(w, i).center();
    }
    // Finds the face by the address of the bitmap, not by its pixels: 1 close, 2 maximize, 3
    // minimize, 4 restore, and 0 when it is none of the window's own images.
    static int FaceOf(WaveFrm* w, int button) {
        mdi::CaptionBitmap b = w->ucCaptionButton1.Caption_ButtonBitmap(w, button);
        for (int i = 0; i < 4; ++i)
            if (b == &w->ImageList1[i]) return i + 1;
        return 0;
    }

    int toolbarRefreshes = 0;
    std::vector<int> redraws;
};

// Window sizes are in twips, 15 to a pixel: 10500 by 6000 is 700 by 400 pixels. The plot is what
// the margins leave: 700 - 36 - 74 = 590 wide and 400 - 32 - 60 = 308 high.
TEST_F(WaveFrmTest, NewWindowTakesTheNormalLayout) {
    WaveFrm* w = NewWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Tag(), 0);
    EXPECT_EQ(w->Caption(), "Waveform 0");
    EXPECT_EQ(w->Titlelbl->text(), "Waveform 0");
    EXPECT_EQ(w->WindowWidth(), 10500);
    EXPECT_EQ(w->WindowHeight(), 6000);
    EXPECT_FALSE(w->CoTitlePic->isVisible());
    EXPECT_EQ(w->WaveBackPic->geometry(), QRect(0, 0, 700, 400));
    EXPECT_EQ(w->WavePic->geometry(), QRect(36, 32, 590, 308));
    EXPECT_EQ(AnalogWaves[0].PlotWidth, 590);
    EXPECT_EQ(AnalogWaves[0].PlotHeight, 308);
    // Three caption buttons with the close, maximize and minimize faces.
    EXPECT_EQ(w->ucCaptionButton1.Caption_ButtonCount(w), 3);
    EXPECT_EQ(FaceOf(w, 1), 1);
    EXPECT_EQ(FaceOf(w, 2), 2);
    EXPECT_EQ(FaceOf(w, 3), 3);
    // The drawing buffers have the pictures' sizes.
    ASSERT_TRUE(AnalogWaves[0].GridBuffer);
    EXPECT_EQ(AnalogWaves[0].GridBuffer->width(), 590);
    EXPECT_FALSE(AnalogWaves[0].HThumbBuffer);  // none while the view is not zoomed
    EXPECT_FALSE(AnalogWaves[0].VThumbBuffer);
    // Four fifths of the plot width: 0.8 * 590 = 472. The first limit line starts at one fifth,
    // 118.
    EXPECT_FLOAT_EQ(AnalogWaves[0].LimitX2, 472.0f);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(mdi::ActiveChildWindow(), w);
}

TEST_F(WaveFrmTest, NewWindowsStepDownFromTheOpenOnes) {
    WaveFrm* first = NewWindow();
    WaveFrm* second = NewWindow();
    WaveFrm* third = NewWindow();
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->pos(), QPoint(0, 0));
    EXPECT_EQ(second->pos(), QPoint(24, 24));
    EXPECT_EQ(third->pos(), QPoint(48, 48));
}

// With ChildMaximized set, a new window opens in the maximized style, and the window that was
// active before it must return to its normal layout, both on screen and in its wave record.
TEST_F(WaveFrmTest, MaximizedStyleRestoresThePreviousChildFirst) {
    WaveFrm* first = NewWindow();
    // Set by hand because the style is entered by a direct call here, not through the caption
    // button, which sets the flag itself.
    ChildMaximized = true;
    first->ShowInOwnMaximizedStyle();
    WaveFrm* second = NewWindow();
    ASSERT_EQ(second->Tag(), 1);
    EXPECT_EQ(second->WindowState(), mdi::ChildWindow::Maximized);
    EXPECT_TRUE(second->CoTitlePic->isVisible());
    EXPECT_EQ(second->CoTitlePic->height(), 20);
    // 1200 pixels wide: 18000 twips.
    EXPECT_EQ(second->ExtBtn->pos(), QPoint(1174, 2));
    // The strip buttons are 16 pixels apart, counted from the right: 1200 - 26 = 1174, then 1158
    // and 1142.
    EXPECT_EQ(second->MaxBtn->pos(), QPoint(1158, 2));
    EXPECT_EQ(second->MinBtn->pos(), QPoint(1142, 2));
    // A window created in this style has its back picture from the top, 800 high. One maximized by
    // its caption button has it at 20, 780 high.
    EXPECT_EQ(second->WaveBackPic->geometry(), QRect(0, 0, 1200, 800));
    EXPECT_EQ(AnalogWaves[1].PlotWidth, 1200 - 36 - 74);
    // The window active before is back in the normal style and size.
    EXPECT_EQ(first->WindowState(), mdi::ChildWindow::Normal);
    EXPECT_FALSE(first->CoTitlePic->isVisible());
    EXPECT_EQ(first->WindowWidth(), 10500);
    EXPECT_EQ(AnalogWaves[0].PlotWidth, 590);
    EXPECT_EQ(AnalogWaves[0].PlotHeight, 308);
    EXPECT_EQ(first->ucCaptionButton1.Caption_ButtonCount(first), 3);
}

// Slot 4 has no window, so the restore must return without touching a form or asking for a redraw,
// whichever second argument it gets.
TEST_F(WaveFrmTest, RestoreLeavesSlotsWithoutWindowAlone) {
    layout::RestoreChildLayout(4, 0);
    layout::RestoreChildLayout(4, 1);
    EXPECT_EQ(AnalogWindowForms[4], nullptr);
    EXPECT_TRUE(redraws.empty());
}

// Runs every outcome of closing a window: whether a box appears, whether a save is tried, and
// whether the window goes. Each case opens its own window and must leave none open for the next.
TEST_F(WaveFrmTest, CloseQuestionDecisions) {
    struct Case {
        const char* what;
        bool modified;
        bool answer;  // a box is shown
        platform::MsgAnswer reply;
        int saveResult;  // the file dialog of the save: 0 cancelled, 1 a file chosen
        // The expected result of close(), and with it whether the slot is freed, the window
        // destroyed and the wave's memory given back.
        bool closes;
    } cases[] = {
        {"unmodified", false, false, platform::MsgAnswer::Ok, 1, true},
        {"no", true, true, platform::MsgAnswer::No, 1, true},
        {"cancel", true, true, platform::MsgAnswer::Cancel, 1, false},
        {"yes, saved", true, true, platform::MsgAnswer::Yes, 1, true},
        {"yes, save cancelled", true, true, platform::MsgAnswer::Yes, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveFrm* w = NewWindow();
        // Copied now because w may be destroyed before the later checks, which go by the slot
        // alone.
        const int slot = w->Tag();
        OpenWindowPoints(AnalogWaves[slot]);
        SaveUndoSnapshot(AnalogWaves[slot]);  // an edit's undo copy
        AnalogWaves[slot].Modified = c.modified;
        // The save of the untitled wave asks for its file: answered with a
        // file of the temporary folder, or cancelled.
        int saves = 0;
        // The index of the case, 0 to 4, is in the file name, so a file saved by one case cannot
        // satisfy the existence check of another.
        const std::string file = TempFolder() + "/closing" + std::to_string(&c - cases) + ".txt";
        const platform::FileDialogResponder previous = platform::SetFileDialogResponder(
            [&](const platform::FileDialogRequest& r) -> std::optional<platform::FileDialogResult> {
                ++saves;
                EXPECT_TRUE(r.save);
                if (c.saveResult != 1) return std::nullopt;
                return platform::FileDialogResult{file, 1};
            });
        if (c.answer) messages->Expect(c.reply);
        const std::size_t boxes = messages->shown.size();
        // Becomes null when the window is destroyed, so it can be asked after w itself may no
        // longer be used.
        QPointer<WaveFrm> alive(w);
        EXPECT_EQ(w->close(), c.closes);
        FinishDeferred();
        EXPECT_EQ(messages->shown.size(), boxes + (c.answer ? 1 : 0));
        if (c.answer) {
            EXPECT_EQ(messages->LastText(), "Save changes to Waveform " + std::to_string(slot) + " ?");
        }
        // The responder refers to saves, file and c of this pass of the loop, so it has to be
        // replaced before they go out of scope.
        platform::SetFileDialogResponder(previous);
        // The unmodified case carries the reply Ok, which is never asked for, so it counts as no
        // save here.
        EXPECT_EQ(saves, c.reply == platform::MsgAnswer::Yes ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(file), c.reply == platform::MsgAnswer::Yes && c.saveResult == 1);
        EXPECT_EQ(AnalogSlotUsed[slot], !c.closes);
        EXPECT_EQ(alive.isNull(), c.closes);
        // A closed window's wave gives back the memory of its points and its
        // undo copy; a window that stays keeps both.
        const AnalogWaveRecord& kept = AnalogWaves[slot];
        // Capacity is checked, not size, since emptying a vector leaves its memory allocated.
        EXPECT_EQ(kept.Points.capacity() == 0 && kept.BackupPoints.capacity() == 0, c.closes);
        EXPECT_EQ(kept.DataDots, c.closes ? 0 : 10);
        if (!c.closes) {
            EXPECT_TRUE(AnalogWaves[slot].Modified);
            // Without this the second close would ask the question again, with no reply prepared
            // for it.
            AnalogWaves[slot].Modified = false;
            w->close();
            FinishDeferred();
        }
        EXPECT_EQ(AnalogWindowCount, 0);
    }
    // The last window closed: the idle message and the reduced toolbar.
    EXPECT_EQ(ui->caption["lblIdleMessage"], "Please create a new analog waveform file");
    EXPECT_GT(toolbarRefreshes, 0);
}

TEST_F(WaveFrmTest, ChineseQuestion) {
    WaveFrm* w = NewWindow();
    AnalogWaves[0].Modified = true;
    // Changed after the window was made, so the question has to take its language at the moment of
    // closing. The wave's name inside it stays as it is.
    LanguageIndex = LanguageChinese;
    messages->Expect(platform::MsgAnswer::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(messages->LastText(), "是否保存对 Waveform 0 的更改？");
    EXPECT_EQ(messages->shown.back().buttons, platform::MsgButtons::YesNoCancel);
}

TEST_F(WaveFrmTest, ResizeRescalesLimitLinesAndRebuildsBuffers) {
    WaveFrm* w = NewWindow();
    AnalogWaveRecord& rec = AnalogWaves[0];
    ASSERT_FLOAT_EQ(rec.LimitX1, 118.0f);
    // Copied because rec is a reference and would show the value after the resize.
    const float y2 = rec.LimitY2;
    // Each full redraw of the window draws a new grid.
    const unsigned long long grids = analog_view::ScratchOf(0).gridGeneration;
    // The margins take 110 by 92 pixels, so the plot becomes 890 by 308. Only the width changes:
    // LimitX1 goes from 118 to 118 / 590 * 890 = 178 and LimitY2 stays.
    w->resize(1000, 400);
    EXPECT_EQ(w->WavePic->geometry(), QRect(36, 32, 890, 308));
    EXPECT_FLOAT_EQ(rec.LimitX1, 118.0f / 590.0f * 890.0f);
    EXPECT_FLOAT_EQ(rec.LimitY2, y2);
    EXPECT_EQ(rec.PlotWidth, 890);
    EXPECT_EQ(rec.GridBuffer->width(), 890);
    EXPECT_EQ(analog_view::ScratchOf(0).gridGeneration, grids + 1) << "one full redraw";

    // Too small for the margins: the plot keeps its size, still at (36, 32).
    w->resize(100, 80);
    // 100 - 110 and 80 - 92 are both negative, so neither the plot size nor the limit lines may
    // follow this resize.
    EXPECT_EQ(w->WavePic->geometry(), QRect(36, 32, 890, 308));
    EXPECT_FLOAT_EQ(rec.LimitX1, 118.0f / 590.0f * 890.0f);

    // While the window is being built the resize does nothing.
    AnalogWindowReady = false;
    const unsigned long long before = analog_view::ScratchOf(0).gridGeneration;
    w->resize(600, 300);
    EXPECT_EQ(analog_view::ScratchOf(0).gridGeneration, before);
    // A layout at 600 by 300 would have made the plot 490 wide.
    EXPECT_EQ(rec.PlotWidth, 890);
}

TEST_F(WaveFrmTest, CaptionButtonsMaximizeMinimizeRestoreAndStripButtons) {
    WaveFrm* w = NewWindow();
    Click(w, ButtonCentre(w, 2));
    EXPECT_TRUE(ChildMaximized);
    EXPECT_EQ(w->WindowState(), mdi::ChildWindow::Maximized);
    EXPECT_TRUE(w->CoTitlePic->isVisible());
    EXPECT_EQ(w->WaveBackPic->geometry(), QRect(0, 20, 1200, 780));
    // The strip takes 20 of the 800 pixels, and the margins take 92 of the 780 left, which gives a
    // plot height of 688.
    EXPECT_EQ(AnalogWaves[0].PlotHeight, 780 - 32 - 60);

    // In the maximized style this strip button restores the window.
    w->MaxBtn->click();
    EXPECT_FALSE(ChildMaximized);
    EXPECT_EQ(w->WindowState(), mdi::ChildWindow::Normal);
    EXPECT_FALSE(w->CoTitlePic->isVisible());
    EXPECT_EQ(w->WaveBackPic->geometry(), QRect(0, 0, 700, 400));
    EXPECT_EQ(AnalogWaves[0].PlotWidth, 590);
    EXPECT_EQ(AnalogWaves[0].PlotHeight, 308);

    // Button 3 works both ways: it minimizes a normal window and restores a minimized one, and its
    // face changes between 3 and 4 to match.
    Click(w, ButtonCentre(w, 3));
    EXPECT_EQ(w->WindowState(), mdi::ChildWindow::Minimized);
    EXPECT_EQ(FaceOf(w, 3), 4);
    EXPECT_EQ(FaceOf(w, 2), 2);
    Click(w, ButtonCentre(w, 3));
    EXPECT_EQ(w->WindowState(), mdi::ChildWindow::Normal);
    EXPECT_EQ(FaceOf(w, 3), 3);

    // The strip's minimize button, from the maximized style.
    Click(w, ButtonCentre(w, 2));
    w->MinBtn->click();
    // Minimizing from the strip also leaves the maximized style, so the flag must be cleared along
    // with the change of state.
    EXPECT_FALSE(ChildMaximized);
    EXPECT_EQ(w->WindowState(), mdi::ChildWindow::Minimized);
    EXPECT_EQ(FaceOf(w, 3), 4);

    // A number other than 1 to 3 changes nothing.
    w->ucCaptionButton1_ButtonClick(w, 7);
    EXPECT_EQ(w->WindowState(), mdi::ChildWindow::Minimized);
}

TEST_F(WaveFrmTest, DoubleClickOnTheFrameAndOnTheStrip) {
    WaveFrm* w = NewWindow();
    DoubleClick(w, QPoint(2, 200));  // the left frame
    EXPECT_TRUE(ChildMaximized);
    EXPECT_EQ(w->WindowState(), mdi::ChildWindow::Maximized);
    EXPECT_EQ(w->ExtBtn->pos(), QPoint(1174, 2));
    EXPECT_EQ(w->WaveBackPic->geometry().top(), 20);
    // Sent to the strip itself, at a height inside its 20 pixels, and it undoes what the double
    // click on the frame did.
    DoubleClick(w->CoTitlePic, QPoint(300, 10));
    EXPECT_FALSE(ChildMaximized);
    EXPECT_EQ(w->WindowState(), mdi::ChildWindow::Normal);
    EXPECT_EQ(FaceOf(w, 3), 3);
}

TEST_F(WaveFrmTest, CloseButtonClosesAfterTheClick) {
    WaveFrm* w = NewWindow();
    QPointer<WaveFrm> alive(w);
    Click(w, ButtonCentre(w, 1));
    // Deleting the window while its mouse handler is still running would return into a destroyed
    // object, so the close waits for the events handled by FinishDeferred.
    EXPECT_FALSE(alive.isNull());  // not inside its own click
    FinishDeferred();
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(AnalogSlotUsed[0]);
    EXPECT_EQ(AnalogWindowCount, 0);
    EXPECT_EQ(AnalogWindowForms[0], nullptr);
}

}  // namespace

TEST_F(WaveFrmTest, DrawingModesGiveThePlotTheirPointers) {
    RegisterArtwork();
    WaveFrm* w = NewWindow();
    ASSERT_NE(w, nullptr);
    ui->activeTag = 0;
    EXPECT_EQ(w->WavePic->cursor().shape(), Qt::ArrowCursor);
    ToggleLineDrawMode();
    // An assertion that stops the test, because the pixmap and hot spot read next have meaning
    // only for a bitmap cursor.
    ASSERT_EQ(w->WavePic->cursor().shape(), Qt::BitmapCursor);
    const QImage line = w->WavePic->cursor().pixmap().toImage();
    EXPECT_EQ(w->WavePic->cursor().hotSpot(), QPoint(8, 8));
    // Hand drawing is switched on while line drawing is still on and takes over the pointer.
    // Switching it off gives the arrow, not the line pointer again.
    ToggleHandDrawMode();
    ASSERT_EQ(w->WavePic->cursor().shape(), Qt::BitmapCursor);
    EXPECT_NE(w->WavePic->cursor().pixmap().toImage(), line) << "a pointer of its own";
    EXPECT_EQ(w->WavePic->cursor().hotSpot(), QPoint(1, 31));
    ToggleHandDrawMode();
    EXPECT_EQ(w->WavePic->cursor().shape(), Qt::ArrowCursor) << "the default pointer again";
}
