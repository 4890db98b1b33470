// The Window menu's list of the wired program: a child minimized through its
// caption button and then chosen from the list comes back, at its normal
// place, or maximized when another child was shown maximized; analog and
// digital windows alike, whether or not the chosen one was the active child.
#include "analog_view/WaveFrm.h"
#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "digital_view/DigitWaveFrm.h"
#include "mdi/ChildWindowProc.h"
#include "shell/WindowsMenu.h"
#include "tests/app/WiredProgram.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>

using namespace quillon;
using namespace quillon::digital_view;
using namespace quillon::analog_view;
using namespace quillon::core;

namespace {

// Each test gets a program of its own, but the rows or passes inside one test share it, so they
// close their windows before the next begins.
class WindowListTest : public WiredProgramTest {
protected:
    void SetUp() override {
        WiredProgramTest::SetUp();
        StartShownProgram();
    }
    void TearDown() override {
        // A failed ASSERT leaves a test body early, past any reset of its own, so the flag is
        // cleared here as well, before the program is stopped.
        ChildMaximized = false;
        StopProgram();
        WiredProgramTest::TearDown();
    }

    // A caption button of the window (2 maximize, 3 minimize), clicked.
    static void CaptionButton(mdi::ChildWindow* w, int button) {
        QRect r;
        // The cast picks the kind. Whatever is not a WaveFrm is taken for a DigitWaveFrm
        // unchecked, so `w` must be one of these two and not null.
        if (auto* a = qobject_cast<WaveFrm*>(w))
            r = a->ucCaptionButton1.Caption_ButtonRect(w, button);
        else
            r = static_cast<DigitWaveFrm*>(w)->ucCaptionButton1.Caption_ButtonRect(w, button);
        LeftClick(w, r.center());
        Settle();
    }
    // The entry of the window in the Window list, picked.
    static void Choose(mdi::ChildWindow* w) {
        QMenu menu;
        // The list is built afresh on each call, so it shows the windows as they are at that
        // moment.
        shell::AppendWindowList(&menu);
        bool found = false;
        for (QAction* a : menu.actions())
            if (!a->isSeparator() && a->text().endsWith(w->Caption())) {
                a->trigger();
                found = true;
                break;
            }
        EXPECT_TRUE(found) << w->Caption().toStdString();
        Settle();
    }
    // In the viewport's coordinates, the same ones a child window's geometry uses, so the two
    // compare directly.
    QRect Area() const { return form->MdiArea()->viewport()->rect(); }
};

TEST_F(WindowListTest, AMinimizedWindowChosenFromTheListIsRestored) {
    struct Row {
        const char* name;
        bool digital;
        bool chosenWasActive;  // minimized while active, nothing else activated since
    };
    const Row rows[] = {
        {"analog, another window active", false, false},
        {"analog, itself still active", false, true},
        {"digital, another window active", true, false},
        {"digital, itself still active", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QRect normal(30, 20, 560, 340);
        // The other window is of the opposite kind and opened first, which leaves `chosen` the
        // active one: in the first row a digital window, then an analog one.
        mdi::ChildWindow* other = OpenPlaced(!row.digital, QRect(300, 200, 500, 300));
        mdi::ChildWindow* chosen = OpenPlaced(row.digital, normal);
        ASSERT_NE(other, nullptr);
        ASSERT_NE(chosen, nullptr);
        CaptionButton(chosen, 3);
        ASSERT_EQ(chosen->WindowState(), mdi::ChildWindow::Minimized);
        if (!row.chosenWasActive) {
            form->MdiArea()->setActiveSubWindow(other);
            Settle();
        }

        Choose(chosen);
        EXPECT_EQ(mdi::ActiveChildWindow(), chosen);
        EXPECT_EQ(chosen->WindowState(), mdi::ChildWindow::Normal);
        // The exact rectangle from before the minimizing, 560 x 340 at (30, 20), must return.
        EXPECT_EQ(chosen->geometry(), normal);
        EXPECT_TRUE(chosen->Client()->isVisible());
        EXPECT_FALSE(ChildMaximized);
        other->close();
        chosen->close();
        Settle();
    }
}

TEST_F(WindowListTest, AMinimizedWindowChosenWhileAnotherIsMaximizedComesBackMaximized) {
    for (bool digital : {false, true}) {
        SCOPED_TRACE(digital ? "digital" : "analog");
        mdi::ChildWindow* chosen = OpenPlaced(digital, QRect(30, 20, 560, 340));
        CaptionButton(chosen, 3);
        ASSERT_EQ(chosen->WindowState(), mdi::ChildWindow::Minimized);
        // Opened after `chosen` was minimized, so that this window is the active, maximized one
        // when the list is used.
        mdi::ChildWindow* maximized = OpenPlaced(!digital, QRect(300, 200, 500, 300));
        CaptionButton(maximized, 2);
        ASSERT_EQ(maximized->WindowState(), mdi::ChildWindow::Maximized);
        ASSERT_TRUE(ChildMaximized);

        Choose(chosen);
        EXPECT_EQ(mdi::ActiveChildWindow(), chosen);
        EXPECT_EQ(chosen->WindowState(), mdi::ChildWindow::Maximized);
        EXPECT_EQ(chosen->geometry(), Area());
        // The maximized state moves over: the former holder drops to normal while the shared flag
        // stays set.
        EXPECT_EQ(maximized->WindowState(), mdi::ChildWindow::Normal);
        EXPECT_TRUE(ChildMaximized);
        // Still true from the checks above; cleared so that the digital pass opens its windows
        // unmaximized, like the analog pass.
        ChildMaximized = false;
        maximized->close();
        chosen->close();
        Settle();
    }
}

}  // namespace
