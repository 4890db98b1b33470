// The child window procedure: what an activation does, the non-client
// double click, and the hooking of a window.
#include "mdi/ChildWindowProc.h"

#include "core/Globals.h"
#include "core/Ports.h"
#include "tests/mdi/ChildTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

namespace {

using mdi::ActivationAction;
using mdi::ChildMessage;
using mdi::ChildWindow;

// The cases use tags 0 to 4 for the analog kind and 10 to 19 for the digital kind. A change of
// kind switches, another tag of the same kind only refreshes, and an equal tag or an active tag of
// -1 does nothing.
TEST(ActivationTable, KindChangesSwitchAndSameKindRefreshes) {
    struct Case {
        int active, last;
        ActivationAction expected;
    } cases[] = {
        {12, 3, ActivationAction::SwitchToDigital}, {10, 0, ActivationAction::SwitchToDigital},
        {4, 15, ActivationAction::SwitchToAnalog},  {0, 10, ActivationAction::SwitchToAnalog},
        {4, 3, ActivationAction::RefreshAnalog},    {11, 19, ActivationAction::RefreshDigit},
        {4, 4, ActivationAction::None},             {13, 13, ActivationAction::None},
        {0, 0, ActivationAction::None},  // the first activation after start, slot 0
        {-1, 3, ActivationAction::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mdi::ActivationActionFor(c.active, c.last), c.expected) << c.active << " after " << c.last;
}

class ChildWindowProcTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        // This global outlives a test. Left alone, the last tag of one test would decide the first
        // action of the next.
        mdi::LastActiveTag = 0;
        children = std::make_unique<ChildArea>();
        Hooks().SwitchEditorMode = [this](int mode) { actions.push_back("switch " + std::to_string(mode)); };
        Hooks().RefreshAnalogToolbar = [this] { actions.push_back("analog toolbar"); };
        Hooks().UpdateDigitToolbar = [this] { actions.push_back("digital toolbar"); };
    }
    void TearDown() override {
        // The windows must go while the vectors still exist: children is declared first and so
        // would be destroyed last, and a window closed that late could make the recorder write
        // into a passedOn that is already gone.
        children.reset();
        QuillonTest::TearDown();
    }
    RecordingChild* AddHooked(int tag, QRect g) {
        RecordingChild* w = children->Add(tag, g);
        // The window's previous procedure records what is passed on.
        w->SetWindowProc([this](ChildWindow& win, ChildMessage& m) {
            passedOn.push_back(m.id);
            return win.DefWindowProc(m);
        });
        // Hooked after the recorder is set, so the recorder becomes the previous procedure and
        // sees just what the child window procedure hands down.
        mdi::SubclassChildWindow(w);
        return w;
    }
    void Activate(ChildWindow* w) { children->area.setActiveSubWindow(w); }

    std::unique_ptr<ChildArea> children;
    std::vector<std::string> actions;
    std::vector<int> passedOn;
};

TEST_F(ChildWindowProcTest, ActivationsSwitchToolSetsOnceAndHonourSuppression) {
    RecordingChild* a1 = AddHooked(1, QRect(0, 0, 200, 150));
    RecordingChild* a2 = AddHooked(2, QRect(210, 0, 200, 150));
    RecordingChild* d = AddHooked(13, QRect(420, 0, 200, 150));
    Activate(a1);
    // Showing and activating the windows may already have logged actions; the sequence checked
    // below starts from tag 1.
    actions.clear();
    EXPECT_EQ(mdi::LastActiveTag, 1);

    Activate(d);
    Activate(a1);
    Activate(a2);
    Activate(a2);  // already active: nothing
    // From tag 1: 13 changes the kind (switch 1), 1 changes it back (switch 0), 2 stays analog
    // (toolbar only), and 2 again adds nothing.
    EXPECT_EQ(actions, (std::vector<std::string>{"switch 1", "switch 0", "analog toolbar"}));
    EXPECT_EQ(mdi::LastActiveTag, 2);
    EXPECT_NE(std::find(passedOn.begin(), passedOn.end(), mdi::MsgMdiActivate), passedOn.end());

    actions.clear();
    SuppressActivate = true;
    Activate(d);
    EXPECT_TRUE(actions.empty());
    // A suppressed activation leaves the remembered tag alone too, so 13 is not recorded and 2
    // remains the tag to compare with.
    EXPECT_EQ(mdi::LastActiveTag, 2);
}

TEST_F(ChildWindowProcTest, DoubleClickOnFrameOrCaptionShowsOwnMaximizedStyle) {
    RecordingChild* w = AddHooked(0, QRect(20, 20, 300, 200));
    Activate(w);
    passedOn.clear();
    // In a window 200 high this is y = 198, within the bottom frame.
    DoubleClick(w, QPoint(150, w->height() - 2));  // the bottom frame
    EXPECT_TRUE(ChildMaximized);
    EXPECT_EQ(w->ownMaximized, 1);
    EXPECT_EQ(w->WindowState(), ChildWindow::Maximized);
    // Never passed on: the platform's own double click does not run.
    EXPECT_EQ(std::count(passedOn.begin(), passedOn.end(), mdi::MsgNcLeftDblClk), 0);

    // Both the window state and the global flag are put back, so the second double click has to
    // set the flag itself.
    w->SetWindowState(ChildWindow::Normal);
    ChildMaximized = false;
    DoubleClick(w, QPoint(100, 10));  // the caption bar
    EXPECT_TRUE(ChildMaximized);
    EXPECT_EQ(w->ownMaximized, 2);
}

TEST_F(ChildWindowProcTest, RestoringPutsThePreviousProcedureBack) {
    RecordingChild* w = AddHooked(0, QRect(20, 20, 300, 200));
    mdi::RestoreChildWindowProc(w);
    passedOn.clear();
    DoubleClick(w, QPoint(100, 10));
    // With the hook gone the recorder gets the message directly, exactly once, and ChildMaximized
    // stays false.
    EXPECT_EQ(passedOn, std::vector<int>{mdi::MsgNcLeftDblClk});
    EXPECT_FALSE(ChildMaximized);
}

TEST_F(ChildWindowProcTest, CaptionDragMovesAndFrameDragSizesTheWindow) {
    RecordingChild* w = AddHooked(0, QRect(20, 20, 300, 200));
    Press(w, QPoint(100, 10));
    MoveHeld(w, QPoint(130, 50));
    Release(w, QPoint(130, 50));
    // The pointer went 30 right and 40 down, so (20, 20) becomes (50, 60) with the size unchanged;
    // the release adds no further movement.
    EXPECT_EQ(w->geometry(), QRect(50, 60, 300, 200));
    Press(w, QPoint(299, 100));  // the right frame
    MoveHeld(w, QPoint(339, 100));
    Release(w, QPoint(339, 100));
    // x = 299 is the last column of a window 300 wide; dragging it to 339 adds 40 to the width and
    // leaves the top left corner in place.
    EXPECT_EQ(w->geometry(), QRect(50, 60, 340, 200));
}

}  // namespace
