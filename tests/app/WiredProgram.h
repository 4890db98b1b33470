#pragma once
// The program as its main starts it, for the tests of the whole: the main
// window, the start-up wiring and the window's load; and its orderly end.
#include "analog_view/WaveFrm.h"
#include "core/Globals.h"
#include "digital_view/DigitWaveFrm.h"
#include "mdi/CaptionedChildWindow.h"
#include "mdi/ChildWindowProc.h"
#include "app/Wiring.h"
#include "core/AnalogWindows.h"
#include "layout/MainLayout.h"
#include "resources/Artwork.h"
#include "shell/MainForm.h"
#include "shell/ShellState.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRect>

#include <memory>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

class WiredProgramTest : public QuillonTest {
protected:
    // Every name the real port is asked for during a test of the whole
    // program names a control of the main window.
    void SetUp() override {
        QuillonTest::SetUp();
        unknownBefore_ = shell::UnknownControlNames();
    }
    void TearDown() override {
        EXPECT_EQ(shell::UnknownControlNames(), unknownBefore_)
            << "the program asked the control port for a name that is no control";
        QuillonTest::TearDown();
    }

    // The main window built, wired and loaded as main does it;
    // `beforeWiring` runs on the built window before the wiring.
    template <typename F>
    void StartProgram(F beforeWiring) {
        resources::RegisterArtwork();
        shell::ResetShellState();
        layout::ResetLayoutState();
        form = std::make_unique<shell::MainForm>();
        beforeWiring();
        app::Wire(*form);
        form->MDIForm_Load();
    }
    void StartProgram() {
        StartProgram([] {});
    }

    // The main window and its wave windows gone, the shell's state reset.
    // The wave windows still open are unloaded first, as the main window's
    // close unloads them once every save question has been answered: a
    // window deleted with the main window alone would leave its slot taken
    // and counted for the next test.
    void StopProgram() {
        if (form) {
            for (QMdiSubWindow* sub : form->MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
                auto* q = dynamic_cast<mdi::ChildWindowQuery*>(sub);
                if (!q) q = dynamic_cast<mdi::ChildWindowQuery*>(sub->widget());
                if (q) q->UnloadWindow();
            }
        }
        for (analog_view::WaveFrm* w : AnalogWindowForms)
            if (w) w->setAttribute(Qt::WA_DeleteOnClose, false);
        form.reset();
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::ResetShellState();
        layout::ResetLayoutState();
    }

    // The program started in English, its main window shown at 1300 x 900.
    void StartShownProgram() {
        StartProgram();
        LanguageIndex = LanguageEnglish;
        form->resize(1300, 900);
        form->show();
        Settle();
    }

    // A new wave window of the given kind, made active and placed at `normal`
    // (nullptr when none opened).
    static mdi::ChildWindow* OpenPlaced(bool digital, QRect normal) {
        if (digital)
            digital_view::NewDigitWave();
        else
            NewAnalogWave();
        Settle();
        mdi::ChildWindow* w = mdi::ActiveChildWindow();
        if (!w) return nullptr;
        w->setGeometry(normal);
        Settle();
        return w;
    }

    // A left click as the user makes it, at `p` in `w`.
    static void LeftClick(QWidget* w, QPoint p) {
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(w, &e);
        }
    }

    static void Settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    std::unique_ptr<shell::MainForm> form;

private:
    std::vector<std::string> unknownBefore_;
};

// The program started in English and shown for each test; the maximized
// style of the child windows ends with it.
class ShownProgramTest : public WiredProgramTest {
protected:
    void SetUp() override {
        WiredProgramTest::SetUp();
        StartShownProgram();
    }
    void TearDown() override {
        ChildMaximized = false;
        StopProgram();
        WiredProgramTest::TearDown();
    }

    // A caption button of a wave window (1 close, 2 maximize, 3 minimize),
    // clicked where the user clicks it.
    static void ClickCaptionButton(mdi::ChildWindow* w, int button) {
        auto* captioned = qobject_cast<mdi::CaptionedChildWindow*>(w);
        ASSERT_NE(captioned, nullptr);
        LeftClick(w, captioned->ucCaptionButton1.Caption_ButtonRect(w, button).center());
        Settle();
    }
};
