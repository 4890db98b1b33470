// The caption strip and the caption buttons of both kinds of wave window in
// the wired program: the same clicks give the same state, faces and strip,
// and each kind keeps what is its own (the label's place, flat strip
// buttons).
#include "mdi/CaptionedChildWindow.h"
#include "tests/app/WiredProgram.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

using namespace quillon;
using namespace quillon::core;

namespace {

class CaptionStripTest : public ShownProgramTest {
protected:
    // The face (1 close, 2 maximize, 3 minimize, 4 restore) caption button
    // `button` shows, 0 when it is none of the window's faces.
    static int FaceOf(mdi::CaptionedChildWindow* w, int button) {
        const mdi::CaptionBitmap bitmap = w->ucCaptionButton1.Caption_ButtonBitmap(w, button);
        for (int face = 1; face <= 4; ++face)
            if (bitmap == &w->CaptionFaces[face - 1]) return face;
        return 0;
    }
    // Out of the own maximized style in `state`: the strip hidden, button 3
    // with the restore face while minimized, else the minimize face, and
    // button 2 with the maximize face.
    static void ExpectOutOfTheStyle(mdi::CaptionedChildWindow* w, mdi::ChildWindow::State state) {
        EXPECT_FALSE(ChildMaximized);
        EXPECT_EQ(w->WindowState(), state);
        EXPECT_FALSE(w->CoTitlePic->isVisible());
        EXPECT_EQ(FaceOf(w, 3), state == mdi::ChildWindow::Minimized ? 4 : 3);
        EXPECT_EQ(FaceOf(w, 2), 2);
    }
    static void DoubleClick(QWidget* w, QPoint p) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
        Settle();
    }
};

struct Kind {
    const char* name;
    bool digital;
    QPoint titlePosition;
    bool flatStripButtons;
};

const Kind kinds[] = {
    {"analog", false, QPoint(0, 0), false},
    {"digital", true, QPoint(2, 2), true},
};

TEST_F(CaptionStripTest, BothKindsMaximizeMinimizeAndRestoreAlike) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto* w = qobject_cast<mdi::CaptionedChildWindow*>(OpenPlaced(kind.digital, QRect(20, 20, 600, 400)));
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->CoTitlePic->isVisible());
        EXPECT_EQ(FaceOf(w, 1), 1);
        EXPECT_EQ(FaceOf(w, 2), 2);
        EXPECT_EQ(FaceOf(w, 3), 3);

        // Maximize: the strip across the window, 300 twips (20 px) high, the
        // three buttons 16 px apart at the right, 10 px in from the edge.
        ClickCaptionButton(w, 2);
        EXPECT_TRUE(ChildMaximized);
        EXPECT_EQ(w->WindowState(), mdi::ChildWindow::Maximized);
        EXPECT_TRUE(w->CoTitlePic->isVisible());
        EXPECT_EQ(w->CoTitlePic->height(), 20);
        const int width = w->width();
        EXPECT_EQ(w->ExtBtn->pos(), QPoint(width - 26, 2));
        EXPECT_EQ(w->MaxBtn->pos(), QPoint(width - 42, 2));
        EXPECT_EQ(w->MinBtn->pos(), QPoint(width - 58, 2));
        EXPECT_EQ(w->Titlelbl->pos(), kind.titlePosition);
        for (QToolButton* b : {w->ExtBtn, w->MaxBtn, w->MinBtn}) EXPECT_EQ(b->autoRaise(), kind.flatStripButtons);

        // The strip's minimize: out of the style, minimized, button 3 shows
        // the restore face.
        w->MinBtn->click();
        Settle();
        ExpectOutOfTheStyle(w, mdi::ChildWindow::Minimized);

        // Caption button 3 restores a minimized window and minimizes a
        // normal one, its face following.
        ClickCaptionButton(w, 3);
        ExpectOutOfTheStyle(w, mdi::ChildWindow::Normal);
        ClickCaptionButton(w, 3);
        ExpectOutOfTheStyle(w, mdi::ChildWindow::Minimized);
        w->ucCaptionButton1_ButtonClick(w, 3);
        ExpectOutOfTheStyle(w, mdi::ChildWindow::Normal);

        // Maximized again, the strip's restore and a double click on the
        // strip both bring the normal style back with the normal faces.
        for (bool byDoubleClick : {false, true}) {
            SCOPED_TRACE(byDoubleClick ? "double click on the strip" : "strip restore button");
            ClickCaptionButton(w, 2);
            ASSERT_TRUE(w->CoTitlePic->isVisible());
            if (byDoubleClick)
                DoubleClick(w->CoTitlePic, QPoint(200, 8));
            else
                w->MaxBtn->click();
            Settle();
            ExpectOutOfTheStyle(w, mdi::ChildWindow::Normal);
        }

        // An index the window does not have changes nothing; caption button
        // 1 closes the unmodified window once the click is over.
        w->ucCaptionButton1_ButtonClick(w, 7);
        EXPECT_EQ(w->WindowState(), mdi::ChildWindow::Normal);
        QPointer<mdi::CaptionedChildWindow> alive(w);
        ClickCaptionButton(w, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
    }
}

TEST_F(CaptionStripTest, NewWindowsOfBothKindsStepDownAndRightFromTheOpenOnes) {
    // Each new normal window 24 px further down and right than the one
    // before, whatever kind they are.
    const bool order[] = {false, true, false, true};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        if (order[i])
            digital_view::NewDigitWave();
        else
            NewAnalogWave();
        Settle();
        mdi::ChildWindow* w = mdi::ActiveChildWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->pos(), QPoint(24 * i, 24 * i));
        EXPECT_TRUE(w->isVisible());
    }
}

}  // namespace
