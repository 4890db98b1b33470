// The analog and digital Load buttons of the wired program, before their
// read-back dialog opens: an active child shown maximized goes back to its
// own normal place and size in the normal style; a child that is not
// maximized stays as it is, whatever the global maximized flag says.
#include "analog_view/WaveFrm.h"
#include "app/Wiring.h"
#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "digital_view/DigitWaveFrm.h"
#include "layout/MainLayout.h"
#include "link/LinkCommands.h"
#include "link/LinkState.h"
#include "mdi/ChildWindowProc.h"
#include "platform/AresButton.h"
#include "resources/Artwork.h"
#include "shell/MainForm.h"
#include "shell/ShellState.h"
#include "tests/app/WiredProgram.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <memory>
#include <optional>
#include <string>

using namespace quillon;
using namespace quillon::digital_view;
using namespace quillon::analog_view;
using namespace quillon::core;

namespace {

// What the read-back dialog found when it opened.
struct AtDialog {
    QRect geometry;
    int state = -1;
    bool childMaximized = true;
    bool stripVisible = true;
};

class ReadBackWindowStateTest : public WiredProgramTest {
protected:
    void SetUp() override {
        WiredProgramTest::SetUp();
        StartShownProgram();
        link::LinkConnected = true;
        link::ModelFamily = 2;
        link::Family2OldFirmware = false;
    }
    void TearDown() override {
        link::LinkConnected = false;
        StopProgram();
        link::Dialogs() = link::LinkDialogs{};
        WiredProgramTest::TearDown();
    }


    // The read-back dialog, cancelled; it notes the window as it opens.
    void CancelledDialog(mdi::ChildWindow* w, QWidget* strip) {
        auto note = [this, w, strip] {
            seen = AtDialog{w->geometry(), w->WindowState(), ChildMaximized, strip->isVisible()};
        };
        link::Dialogs().UploadAnalog = note;
        link::Dialogs().UploadDigit = note;
    }

    std::optional<AtDialog> seen;
};

struct Row {
    const char* name;
    bool digital;
    bool maximize;  // through the window's maximize caption button
    bool flag;      // ChildMaximized as the Load finds it
};

TEST_F(ReadBackWindowStateTest, LoadTakesOnlyAMaximizedActiveChildBackToItsOwnPlace) {
    const Row rows[] = {
        {"analog, maximized", false, true, true},
        {"analog, normal under a stale flag", false, false, true},
        {"digital, maximized", true, true, true},
        {"digital, normal under a stale flag", true, false, true},
    };
    const QRect normal(23, 17, 520, 330);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mdi::ChildWindow* w = OpenPlaced(row.digital, normal);
        ASSERT_NE(w, nullptr);
        QWidget* strip = row.digital ? static_cast<QWidget*>(static_cast<DigitWaveFrm*>(w)->CoTitlePic)
                                     : static_cast<QWidget*>(static_cast<WaveFrm*>(w)->CoTitlePic);
        ASSERT_EQ(w->geometry(), normal);
        if (row.maximize) {
            const QPoint maxButton = row.digital
                                         ? static_cast<DigitWaveFrm*>(w)->ucCaptionButton1.Caption_ButtonRect(w, 2).center()
                                         : static_cast<WaveFrm*>(w)->ucCaptionButton1.Caption_ButtonRect(w, 2).center();
            LeftClick(w, maxButton);
            Settle();
            ASSERT_EQ(w->WindowState(), mdi::ChildWindow::Maximized);
            ASSERT_NE(w->geometry(), normal);
            ASSERT_TRUE(strip->isVisible());
        }
        ChildMaximized = row.flag;
        EditorMode = row.digital ? 1 : 0;
        seen.reset();
        CancelledDialog(w, strip);

        platform::AresButton* load = form->Button(row.digital ? "LoadDigitAresBtn" : "LoadAresBtn");
        ASSERT_NE(load, nullptr);
        load->click();
        Settle();

        ASSERT_TRUE(seen.has_value());
        // Before the dialog: the window at its own normal place, not maximized.
        EXPECT_EQ(seen->geometry, normal);
        EXPECT_EQ(seen->state, mdi::ChildWindow::Normal);
        EXPECT_FALSE(seen->stripVisible);
        // The flag is cleared only with the style the window left.
        EXPECT_EQ(seen->childMaximized, !row.maximize);
        // Cancelled: nothing more changes.
        EXPECT_EQ(w->geometry(), normal);
        EXPECT_EQ(w->WindowState(), mdi::ChildWindow::Normal);
        EXPECT_TRUE(link::LoadCancelled);
        ChildMaximized = false;
    }
}

}  // namespace
