// The Windows menu: where the arrangements put the windows, and the restore
// from the program's own maximized style that comes first.
#include "shell/WindowsMenu.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "tests/mdi/ChildTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QMenu>

#include <vector>

using namespace quillon;
using namespace quillon::core;

namespace {

using mdi::ChildWindow;

// Each window is 23 pixels further right and down than the one before. Three windows need two
// steps, so 46 pixels come off each side of the area: 900 x 600 leaves 854 x 554.
TEST(WindowsMenuGeometry, CascadeStepsByCaptionAndFrame) {
    const auto r = shell::CascadeGeometry(3, QRect(0, 0, 900, 600));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], QRect(0, 0, 854, 554));
    EXPECT_EQ(r[1], QRect(23, 23, 854, 554));
    EXPECT_EQ(r[2], QRect(46, 46, 854, 554));
    // Many windows in a small area: at least two thirds of it, starting over
    // at the top-left corner before a window would leave the area.
    const auto many = shell::CascadeGeometry(10, QRect(0, 0, 300, 240));
    EXPECT_EQ(many[0].size(), QSize(200, 160));
    for (const QRect& g : many) EXPECT_TRUE(QRect(0, 0, 300, 240).contains(g));
    // The fourth window starts at 69 and ends at 69 + 160 = 229, within the height of 240. The
    // fifth would end at 92 + 160 = 252, so it goes back to the corner.
    EXPECT_EQ(many[4].topLeft(), QPoint(0, 0));
    EXPECT_TRUE(shell::CascadeGeometry(0, QRect(0, 0, 300, 240)).empty());
}

// The last argument chooses the direction: true stacks windows of full width, false sets them side
// by side at full height.
TEST(WindowsMenuGeometry, TilesHorizontallyAndVertically) {
    const QRect area(0, 0, 900, 600);
    const auto h3 = shell::TileGeometry(3, area, true);
    EXPECT_EQ(h3, (std::vector<QRect>{QRect(0, 0, 900, 200), QRect(0, 200, 900, 200), QRect(0, 400, 900, 200)}));
    const auto v2 = shell::TileGeometry(2, area, false);
    EXPECT_EQ(v2, (std::vector<QRect>{QRect(0, 0, 450, 600), QRect(450, 0, 450, 600)}));
    // Five windows horizontally: two columns, the later one taking three.
    const auto h5 = shell::TileGeometry(5, area, true);
    EXPECT_EQ(h5, (std::vector<QRect>{QRect(0, 0, 450, 300), QRect(0, 300, 450, 300), QRect(450, 0, 450, 200),
                                      QRect(450, 200, 450, 200), QRect(450, 400, 450, 200)}));
    // Vertically the same in rows.
    const auto v5 = shell::TileGeometry(5, area, false);
    EXPECT_EQ(v5[0], QRect(0, 0, 450, 300));
    // The second row holds three windows, each 900 / 3 = 300 wide, so the last one starts at 600.
    EXPECT_EQ(v5[4], QRect(600, 300, 300, 300));
}

// Three icons of 160 pixels fit into a width of 500. The first row stands at 600 - 27 = 573, and
// the fourth icon begins a new row above it.
TEST(WindowsMenuGeometry, IconsAlongTheBottomEdge) {
    const auto r = shell::IconGeometry(7, QRect(0, 0, 500, 600));
    EXPECT_EQ(r[0], QRect(0, 573, 160, 27));
    EXPECT_EQ(r[2], QRect(320, 573, 160, 27));
    EXPECT_EQ(r[3], QRect(0, 546, 160, 27));
}

class WindowsMenuTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        children = std::make_unique<ChildArea>();
    }
    void TearDown() override {
        // The windows go before the base class tears down, the reverse of the order in SetUp.
        children.reset();
        QuillonTest::TearDown();
    }
    std::unique_ptr<ChildArea> children;
};

TEST_F(WindowsMenuTest, CascadeRestoresOwnMaximizedWindowsFirst) {
    // Slots 1 and 2 open and shown in the own maximized style (slot 0 closed).
    RecordingChild* w1 = children->Add(1);
    RecordingChild* w2 = children->Add(2);
    // The slots are marked as used by hand, to match the windows just added.
    AnalogSlotUsed[1] = AnalogSlotUsed[2] = true;
    AnalogWindowCount = 2;
    ChildMaximized = true;
    w1->SetWindowState(ChildWindow::Maximized);
    w2->SetWindowState(ChildWindow::Maximized);

    shell::Mnuwin_Cascade_Click();
    EXPECT_FALSE(ChildMaximized);
    for (RecordingChild* w : {w1, w2}) {
        EXPECT_EQ(w->WindowState(), ChildWindow::Normal);
        // Exactly one entry for each window: the restore sets the faces once.
        EXPECT_EQ(w->faces, (std::vector<std::pair<int, int>>{{3, 3}}));
    }
    // The expected places come from the geometry function tested above, so this checks the area
    // used and that windows are placed in slot order.
    const auto places = shell::CascadeGeometry(2, children->area.viewport()->rect());
    EXPECT_EQ(w1->geometry(), places[0]);
    EXPECT_EQ(w2->geometry(), places[1]);
}

TEST_F(WindowsMenuTest, TilingKeepsTheIconsRowAndArrangeIconsKeepsTheStyle) {
    RecordingChild* w0 = children->Add(0);
    RecordingChild* w1 = children->Add(1);
    RecordingChild* icon = children->Add(2);
    AnalogSlotUsed[0] = AnalogSlotUsed[1] = AnalogSlotUsed[2] = true;
    icon->SetWindowState(ChildWindow::Minimized);
    // Moved away from the bottom edge, so that arranging has something to do.
    icon->move(400, 100);
    ChildMaximized = true;
    shell::Mnuwin_Arrayicons_Click();
    EXPECT_TRUE(ChildMaximized);
    const QRect area = children->area.viewport()->rect();
    // Only the minimized window is counted, so it gets the first icon place although it is in the
    // last slot.
    EXPECT_EQ(icon->geometry(), shell::IconGeometry(1, area)[0]);

    ChildMaximized = false;
    shell::Mnuwin_Vertical_Click();
    QRect above = area;
    // The tiles leave out the 27 pixels of the icon row, and the minimized window is not among the
    // two that are tiled.
    above.setBottom(area.bottom() - 27);
    const auto tiles = shell::TileGeometry(2, above, false);
    EXPECT_EQ(w0->geometry(), tiles[0]);
    EXPECT_EQ(w1->geometry(), tiles[1]);
    EXPECT_EQ(icon->WindowState(), ChildWindow::Minimized);
}

// With no window open there is nothing to restore, so the command must leave the flag alone.
TEST_F(WindowsMenuTest, NoWindowLeavesTheStyleSet) {
    ChildMaximized = true;
    shell::Mnuwin_Horizon_Click();
    EXPECT_TRUE(ChildMaximized);
}

TEST_F(WindowsMenuTest, WindowListNamesEveryChildAndActivatesTheChosenOne) {
    RecordingChild* a = children->Add(0);
    // Tag 14 leaves a gap after 0, yet the entries are numbered by their place in the list, as &1
    // and &2.
    RecordingChild* d = children->Add(14);
    a->SetCaption("Waveform 0");
    d->SetCaption("Pattern");
    // Makes the second window active, so the check mark must be on "Pattern" and choosing the
    // first entry is a real change.
    children->area.setActiveSubWindow(d);
    QMenu menu;
    shell::AppendWindowList(&menu);
    QStringList texts;
    QAction* first = nullptr;
    for (QAction* act : menu.actions()) {
        if (act->isSeparator()) continue;
        texts << act->text();
        if (!first) first = act;
        EXPECT_EQ(act->isChecked(), act->text().endsWith("Pattern"));
    }
    EXPECT_EQ(texts, (QStringList{"&1 Waveform 0", "&2 Pattern"}));
    first->trigger();
    EXPECT_EQ(mdi::ActiveChildWindow(), a);
}

}  // namespace
