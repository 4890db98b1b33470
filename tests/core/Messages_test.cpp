/*
 * Checks how a message number becomes text in the current language and on which status label that
 * text appears. The global LanguageIndex selects the resource, MessageText delivers its text, and
 * the two Show functions put the same text on a label of the analog or digital view, which the
 * test interface records in its caption map. Numbers without a text or a label must pass quietly.
 */
#include "core/Globals.h"
#include "core/Messages.h"
#include "tests/support/TestEnvironment.h"

using namespace quillon;
using namespace quillon::core;

class MessagesTest : public QuillonTest {};

// The language is switched in mid-test with no reload, so it must be read at each lookup. Number
// 26 maps to 326 in English and 126 in Chinese. Blanks at either end belong to the texts and must
// not be trimmed.
TEST_F(MessagesTest, IdsAndTextsFollowTheLanguage) {
    LanguageIndex = LanguageEnglish;
    EXPECT_EQ(MessageResId(26), 326);
    EXPECT_EQ(MessageText(26), "Please create a new analog waveform file");
    EXPECT_EQ(MessageText(13), "Enter the start and end point of zoom ") << "keeps its final blank";
    EXPECT_EQ(MessageText(50), "Create a new file");
    LanguageIndex = LanguageChinese;
    EXPECT_EQ(MessageResId(26), 126);
    EXPECT_EQ(MessageText(26), "请新建模拟波形文件");
    EXPECT_EQ(MessageText(20), "    通讯失败!") << "keeps its four leading blanks";
    EXPECT_EQ(MessageText(16), "波形名称首字母必须是\"A\"-\"Z\"，或者\"_\"");
}

// The gaps depend on the language: number 1 is empty in English but has a text in Chinese. Zero,
// negative and too large numbers give empty text as well.
TEST_F(MessagesTest, NumbersWithoutTextGiveEmptyText) {
    LanguageIndex = LanguageEnglish;
    for (int n : {1, 2, 3, 28, 49, 0, 52, -5}) EXPECT_EQ(MessageText(n), "") << n;
    LanguageIndex = LanguageChinese;
    EXPECT_FALSE(MessageText(1).empty());
    EXPECT_EQ(MessageText(30), "");
}

TEST_F(MessagesTest, StatusLabelsByNumber) {
    LanguageIndex = LanguageEnglish;
    struct Case { int n; const char* analog; const char* digital; };
    // An empty name means that this view shows nothing for the number; 25 reaches neither view.
    const Case cases[] = {
        {4, "lblEditDotMessage", "lblFind_Edit_Message"},
        {5, "lbLineDrawEnterMessage", ""},
        {6, "lblIdleMessage", ""}, {7, "lblIdleMessage", ""},
        {8, "lblSelectDataMessage", "lblSelectDataMessage"},
        {9, "lblIdleMessage", "lblDigitIdleMessage"},
        {10, "lblIdleMessage", ""},
        {11, "lblZoomHMessage", ""}, {12, "lblZoomVMessage", ""},
        {13, "lblZoomHVMessage", ""}, {14, "lblZoomCenterMessage", ""},
        {26, "lblIdleMessage", ""}, {50, "", "lblDigitIdleMessage"},
        {51, "", "lblFind_Edit_Message"}, {25, "", ""},
    };
    for (const Case& c : cases) {
        ui->caption.clear();
        ShowAnalogStatusMessage(c.n);
        if (*c.analog) {
            // The size is checked before the lookup, because [] on a map would add a missing name.
            ASSERT_EQ(ui->caption.size(), 1u) << c.n;
            EXPECT_EQ(ui->caption[c.analog], MessageText(c.n)) << c.n;
        } else {
            EXPECT_TRUE(ui->caption.empty()) << c.n;
        }
        ui->caption.clear();
        ShowDigitalStatusMessage(c.n);
        if (*c.digital) {
            ASSERT_EQ(ui->caption.size(), 1u) << c.n;
            EXPECT_EQ(ui->caption[c.digital], MessageText(c.n)) << c.n;
        } else {
            EXPECT_TRUE(ui->caption.empty()) << c.n;
        }
    }
}
