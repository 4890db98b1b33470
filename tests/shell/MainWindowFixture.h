#pragma once
// A main window loaded as at start-up (offscreen), with the services of the
// other subsystems left out unless a test installs them.
#include "core/Globals.h"
#include "layout/MainLayout.h"
#include "resources/Artwork.h"
#include "shell/MainForm.h"
#include "shell/ShellState.h"
#include "tests/support/TestEnvironment.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

using namespace quillon;

class MainWindowTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        resources::RegisterArtwork();
        shell::ResetShellState();
        layout::ResetLayoutState();
    }
    void TearDown() override {
        form.reset();
        shell::ResetShellState();
        layout::ResetLayoutState();
        QuillonTest::TearDown();
    }
    shell::MainForm& Load() {
        form = std::make_unique<shell::MainForm>();
        form->MDIForm_Load();
        return *form;
    }
    // A child window with a tag, made the active one.
    QMdiSubWindow* AddChild(int tag, QWidget* content = nullptr) {
        auto* sub = new QMdiSubWindow();
        sub->setWidget(content ? content : new QWidget());
        sub->setProperty("Tag", tag);
        form->MdiArea()->addSubWindow(sub);
        sub->show();
        form->MdiArea()->setActiveSubWindow(sub);
        return sub;
    }
    std::unique_ptr<shell::MainForm> form;
};
