#pragma once
// The program as its main starts it, for the tests of the whole: the main
// window, the start-up wiring and the window's load; and its orderly end.
#include "analog_view/WaveFrm.h"
#include "app/Wiring.h"
#include "core/AnalogWindows.h"
#include "layout/MainLayout.h"
#include "resources/Artwork.h"
#include "shell/MainForm.h"
#include "shell/ShellState.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>

#include <memory>

class WiredProgramTest : public QuillonTest {
protected:
    // The main window built, wired and loaded as main does it;
    // `beforeWiring` runs on the built window before the wiring.
    template <typename F>
    void StartProgram(F beforeWiring) {
        RegisterArtwork();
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
    void StopProgram() {
        for (WaveFrm* w : AnalogWindowForms)
            if (w) w->setAttribute(Qt::WA_DeleteOnClose, false);
        form.reset();
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::ResetShellState();
        layout::ResetLayoutState();
    }

    static void Settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    std::unique_ptr<shell::MainForm> form;
};
