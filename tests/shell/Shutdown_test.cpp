/*
 * Closes a loaded main window that holds two fake wave windows and checks what becomes of them.
 * The test queues the message-box answers first and then calls close(), which asks the windows one
 * after the other. One refusal keeps the program running; if both agree, the windows and the menu
 * form are unloaded. The fakes write to a shared log, so its order shows saving before unloading.
 */
#include "tests/shell/MainWindowFixture.h"

#include "mdi/ChildWindowProc.h"
#include "platform/MessageBox.h"

#include <QCloseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillon;

namespace {

using platform::MsgAnswer;

// A wave window's close behaviour: asks when modified; Yes saves.
class FakeWaveWindow : public QWidget, public mdi::ChildWindowQuery {
public:
    FakeWaveWindow(std::string name, bool modified, std::vector<std::string>* log)
        : name_(std::move(name)), modified_(modified), log_(log) {}
    // False vetoes the whole close. Yes also clears the modified flag, so a later query passes
    // without asking.
    bool QueryUnload() override {
        if (!modified_) return true;
        switch (platform::ShowMessage("Save changes to " + name_ + " ?", "Quillon", platform::MsgButtons::YesNoCancel)) {
            case MsgAnswer::Yes: log_->push_back("saved " + name_); modified_ = false; return true;
            case MsgAnswer::No: return true;
            default: return false;
        }
    }
    void UnloadWindow() override {
        log_->push_back("unloaded " + name_);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->deleteLater();
    }

private:
    std::string name_;
    bool modified_;
    std::vector<std::string>* log_;
};

using ShutdownTest = MainWindowTest;

TEST_F(ShutdownTest, CancelOnTheSecondModifiedWindowKeepsEverythingOpen) {
    std::vector<std::string> log;
    Load();
    AddChild(0, new FakeWaveWindow("Waveform0", true, &log));
    AddChild(1, new FakeWaveWindow("Waveform1", true, &log));
    QPointer<platform::MenuForm> menus = form->MenuForm();
    messages->Expect(MsgAnswer::Yes);
    messages->Expect(MsgAnswer::Cancel);
    EXPECT_FALSE(form->close());
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_EQ(messages->shown[0].text, "Save changes to Waveform0 ?");
    EXPECT_EQ(messages->shown[1].text, "Save changes to Waveform1 ?");
    // Window 0 is saved before window 1 is asked, and the Cancel does not undo that save; no
    // unload entry may follow.
    EXPECT_EQ(log, std::vector<std::string>{"saved Waveform0"});
    EXPECT_EQ(form->MdiArea()->subWindowList().size(), 2);
    EXPECT_FALSE(menus.isNull()) << "the menu form stays with the running program";
}

TEST_F(ShutdownTest, WindowsThatMayCloseAreUnloadedWithTheMenuForm) {
    struct Case {
        bool modified0, modified1;
        std::vector<MsgAnswer> answers;
        std::vector<std::string> log;
    } cases[] = {
        {false, false, {}, {"unloaded A", "unloaded B"}},
        {true, true, {MsgAnswer::No, MsgAnswer::Yes}, {"saved B", "unloaded A", "unloaded B"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        Load();
        AddChild(0, new FakeWaveWindow("A", c.modified0, &log));
        AddChild(1, new FakeWaveWindow("B", c.modified1, &log));
        QPointer<platform::MenuForm> menus = form->MenuForm();
        for (MsgAnswer a : c.answers) messages->Expect(a);
        EXPECT_TRUE(form->close());
        EXPECT_EQ(log, c.log);
        // The main form still exists here, so it was the close that destroyed the menu form.
        EXPECT_TRUE(menus.isNull());
        // Load() builds the new form before it drops the old one; without the reset two would
        // exist at once.
        form.reset();
    }
}

}  // namespace
