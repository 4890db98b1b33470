/*
 * Checks that the about box shows its project version only after a right press followed by a
 * double click. The press rule is first tested alone on VersionReveal, then through the form's own
 * mouse handlers, in English and in Chinese.
 */
#include "shell/AboutFrm.h"

#include "core/Globals.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::core;

namespace {

TEST(AboutReveal, OnlyARightPressArmsTheDoubleClick) {
    struct Case {
        std::vector<int> presses;  // buttons pressed before the double click
        bool revealed;
    } cases[] = {
        {{}, false}, {{1}, false}, {{2}, true}, {{2, 1}, false}, {{1, 2}, true}, {{4}, false}, {{2, 4}, false},
    };
    // The last press before the double click decides: 1 then 2 reveals, while 2 then 1, 2 then 4,
    // or no press at all does not.
    for (const Case& c : cases) {
        shell::VersionReveal reveal;
        for (int b : c.presses) reveal.Press(b);
        EXPECT_EQ(reveal.DoubleClick(), c.revealed);
    }
}

class AboutBoxTest : public ::testing::Test {
protected:
    // LanguageIndex is global, so it is put back for the tests that follow.
    void TearDown() override { LanguageIndex = 0; }
};

TEST_F(AboutBoxTest, LeftDoubleClickNeverRevealsAndEachShowingStartsHidden) {
    LanguageIndex = LanguageEnglish;
    {
        shell::AboutFrm about;
        EXPECT_EQ(about.TitleLbl()->text(), QString("About Quillon"));
        EXPECT_EQ(about.InfoLbl()->text(), QString("Version：00.01.04"));
        EXPECT_TRUE(about.ProjectVersionLbl()->isHidden());
        // A left double click: its first press disarms.
        about.InfoLbl_MouseDown(1);
        about.InfoLbl_DblClick();
        EXPECT_TRUE(about.ProjectVersionLbl()->isHidden());
        about.InfoLbl_MouseDown(2);
        about.InfoLbl_DblClick();
        EXPECT_FALSE(about.ProjectVersionLbl()->isHidden());
        EXPECT_EQ(about.ProjectVersionLbl()->text(), QString("Project Version：00.01.04.00.02"));
        // It stays until the box is closed.
        about.InfoLbl_MouseDown(1);
        EXPECT_FALSE(about.ProjectVersionLbl()->isHidden());
    }
    LanguageIndex = LanguageChinese;
    // A second box, built after the language changed, has Chinese texts and does not inherit the
    // revealed state of the first.
    shell::AboutFrm again;
    EXPECT_TRUE(again.ProjectVersionLbl()->isHidden());
    EXPECT_EQ(again.TitleLbl()->text(), QString("关于Quillon"));
    EXPECT_EQ(again.InfoLbl()->text(), QString("版本：00.01.04"));
    EXPECT_EQ(again.ProjectVersionLbl()->text(), QString("工程版本号：00.01.04.00.02"));
}

}  // namespace
