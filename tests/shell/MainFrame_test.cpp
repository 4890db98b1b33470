#include "shell/MainFrame.h"

#include "core/Globals.h"
#include "tests/shell/FakeMainWindow.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::core;

namespace {

using platform::MsgAnswer;

class MainFrameTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        layout::ResetLayoutState();
        window.Place(1650, 1260, 12075, 9000);
        LanguageIndex = LanguageEnglish;
    }
    void TearDown() override {
        layout::ResetLayoutState();
        QuillonTest::TearDown();
    }
    FakeMainWindow window;
};

TEST_F(MainFrameTest, MaxButtonMaximizesUpToTheLargestSupportedScreenAndRestores) {
    // Exactly 1280 x 1024 pixels passes; the maximize takes the screen's
    // available area (here less a 40-pixel panel).
    window.Screen(1280, 1024, 40);
    shell::MaxAbtn_MouseClick(window);
    EXPECT_TRUE(layout::MainMaximized);
    EXPECT_EQ(window.Rect(), std::make_tuple(0, 0, 19200, 984 * 15));
    EXPECT_EQ(window.maxImages, std::make_tuple(3, 3, 4));
    EXPECT_EQ(std::make_tuple(layout::MainRestoreLeft, layout::MainRestoreTop, layout::MainRestoreWidth,
                              layout::MainRestoreHeight),
              std::make_tuple(1650, 1260, 12075, 9000));

    shell::MaxAbtn_MouseClick(window);
    EXPECT_FALSE(layout::MainMaximized);
    EXPECT_EQ(window.Rect(), std::make_tuple(1650, 1260, 12075, 9000));
    EXPECT_EQ(window.maxImages, std::make_tuple(1, 1, 2));
}

TEST_F(MainFrameTest, MaxButtonOnALargerScreenWarnsAndChangesNothing) {
    struct Case {
        int w, h, language;
        const char* text;
    } cases[] = {
        {1920, 1080, LanguageEnglish, "Software support for the largest screen resolution is 1280 × 1024"},
        {1281, 1024, LanguageEnglish, "Software support for the largest screen resolution is 1280 × 1024"},
        {1280, 1025, LanguageChinese, "软件支持屏幕最大分辨率1280×1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        window.Screen(c.w, c.h);
        LanguageIndex = c.language;
        window.maxImages = {0, 0, 0};
        messages->Expect(MsgAnswer::Ok);
        shell::MaxAbtn_MouseClick(window);
        ASSERT_FALSE(messages->shown.empty());
        EXPECT_EQ(messages->shown.back().text, c.text);
        EXPECT_EQ(messages->shown.back().icon, platform::MsgIcon::Warning);
        EXPECT_EQ(messages->shown.back().buttons, platform::MsgButtons::Ok);
        EXPECT_FALSE(layout::MainMaximized);
        EXPECT_EQ(window.Rect(), std::make_tuple(1650, 1260, 12075, 9000));
        EXPECT_EQ(window.maxImages, std::make_tuple(0, 0, 0)) << "the Max button keeps its faces";
    }
}

TEST_F(MainFrameTest, CaptionDoubleClickMaximizesAnyScreenAndTheResizeKeepsTheLimits) {
    window.Screen(1920, 1080);
    shell::CaptionPressX = 12000;  // right of both toolbar rows
    shell::CaptionPressY = 300;
    shell::dragflaglbl_DblClick(window, 1);
    EXPECT_TRUE(layout::MainMaximized);
    shell::MDIForm_Resize(window);
    EXPECT_EQ(window.Rect(), std::make_tuple(0, 0, 19200, 15360));
    EXPECT_TRUE(messages->shown.empty());
    shell::dragflaglbl_DblClick(window, 1);
    EXPECT_FALSE(layout::MainMaximized);
    EXPECT_EQ(window.Rect(), std::make_tuple(1650, 1260, 12075, 9000));
}

TEST_F(MainFrameTest, CaptionDoubleClickOnAToolbarBandChangesNothing) {
    struct Case {
        int mode;
        float x, y;
        bool ignored;
    } cases[] = {
        // Analog: row 2 band, then row 1 band, then their edges.
        {0, 6314, 960, true},  {0, 6315, 960, false}, {0, 100, 1275, true}, {0, 100, 1276, false},
        {0, 9869, 720, true},  {0, 9870, 720, false}, {0, 100, 870, true},  {0, 100, 871, false},
        {0, 100, 719, false},  {0, 100, 959, false},  {0, 100, 300, false},
        // Digital: rows end earlier.
        {1, 9299, 720, true},  {1, 9300, 720, false}, {1, 3809, 1000, true}, {1, 3810, 1000, false},
        {1, 6000, 1000, false}, {1, 100, 870, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.x << "," << c.y);
        EXPECT_EQ(shell::CaptionDoubleClickIgnored(c.mode, c.x, c.y), c.ignored);
        EditorMode = c.mode;
        layout::MainMaximized = false;
        shell::dragflaglbl_MouseDown(window, 0, 1, c.x, c.y);
        shell::dragflaglbl_DblClick(window, 0);
        EXPECT_EQ(layout::MainMaximized, !c.ignored);
    }
}

TEST_F(MainFrameTest, CaptionPressMovesOnlyAWindowThatIsNotMaximized) {
    shell::dragflaglbl_MouseDown(window, 2, 2, 45, 60);
    EXPECT_EQ(window.moveStarts, 1);
    EXPECT_EQ(shell::CaptionPressX, 45);
    EXPECT_EQ(shell::CaptionPressY, 60);
    layout::MainMaximized = true;
    shell::dragflaglbl_MouseDown(window, 0, 1, 90, 15);
    EXPECT_EQ(window.moveStarts, 1);
    EXPECT_EQ(shell::CaptionPressX, 90);
}

TEST_F(MainFrameTest, ResizeSnapsTheWindowBackIntoItsLimits) {
    struct Case {
        int w, h, expectW, expectH;
    } cases[] = {
        {11000, 8000, 12000, 9000}, {12000, 9000, 12000, 9000}, {20000, 16000, 19200, 15360},
        {19200, 15360, 19200, 15360}, {15000, 8999, 15000, 9000}, {19201, 12000, 19200, 12000},
    };
    for (const Case& c : cases) {
        window.Place(300, 300, c.w, c.h);
        shell::MDIForm_Resize(window);
        EXPECT_EQ(window.WindowWidth(), c.expectW) << c.w;
        EXPECT_EQ(window.WindowHeight(), c.expectH) << c.h;
    }
}

TEST_F(MainFrameTest, PlatformMaximizeBecomesTheProgramsOwnAndKeepsTheLastRestoreRectangle) {
    window.Screen(1280, 1024, 30);
    layout::MainRestoreLeft = 105;
    layout::MainRestoreTop = 195;
    layout::MainRestoreWidth = 12000;
    layout::MainRestoreHeight = 9000;
    window.Place(4000, 3000, 12075, 9000);  // moved since
    window.platformMaximized = true;
    shell::MDIForm_Resize(window);
    EXPECT_FALSE(window.platformMaximized);
    EXPECT_TRUE(layout::MainMaximized);
    EXPECT_EQ(window.maxImages, std::make_tuple(3, 3, 4));
    EXPECT_EQ(window.Rect(), std::make_tuple(0, 0, 19200, 994 * 15));
    shell::MaxAbtn_MouseClick(window);
    EXPECT_EQ(window.Rect(), std::make_tuple(105, 195, 12000, 9000));
}

TEST_F(MainFrameTest, NothingChangesWhileMinimized) {
    window.Place(0, 0, 5000, 5000);
    window.minimized = true;
    shell::MDIForm_Resize(window);
    EXPECT_EQ(window.Rect(), std::make_tuple(0, 0, 5000, 5000));
    shell::MinimizeAbtn_MouseClick(window);
    EXPECT_TRUE(window.minimized);
}

}  // namespace
