// The digital dialogs' caption tables: their radix items in radix order and
// the labels that differ between the dialogs.
#include "captions/DigitDialogCaptions.h"
#include "captions/MainWindowCaptions.h"
#include "core/Globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::captions;

namespace {

std::string Row(const CaptionTable& table, std::string_view control, int language) {
    for (const CaptionRow& row : table.rows)
        if (row.control == control && row.property != CaptionProperty::Item)
            return std::string(CaptionText(row, language));
    return "<none>";
}

// All four tables must give the same entries in the same order, so a position in the list stands
// for the same radix in each dialog.
TEST(DigitDialogCaptions, RadixListsHoldTheFourRadixesInRadixOrderInBothLanguages) {
    const std::vector<std::string> english = {"Binary", "Hexadecimal", "Octal", "Unsigned Decimal"};
    const std::vector<std::string> chinese = {"二进制", "十六进制", "八进制", "无符号十进制"};
    const struct {
        const CaptionTable& table;
        const char* list;
        // Whether the dialog starts with its first radix chosen; of the four tables here, just the
        // insert-node one does.
        bool selectsFirst;
    } cases[] = {{InsertNodeCaptionTable(), "DigitRadixCmb", true},
                 {ArbitraryValueCaptionTable(), "RadixCmb", false},
                 {CountingCaptionTable(), "RadixCmb", false},
                 {EvaluateCaptionTable(), "RadixCmb", false}};
    for (const auto& c : cases) {
        const std::string what(c.table.form);
        EXPECT_EQ(CaptionItems(c.table, c.list, LanguageEnglish), english) << what;
        EXPECT_EQ(CaptionItems(c.table, c.list, LanguageChinese), chinese) << what;
        // 2 and -1 lie just above and just below the two language indices; both must give an empty
        // list, not the texts of a neighbouring language.
        for (int other : {2, -1}) EXPECT_TRUE(CaptionItems(c.table, c.list, other).empty()) << what;
        EXPECT_EQ(SelectsFirstRadixItem(c.table), c.selectsFirst) << what;
    }
    // A table without radix items answers with an empty list, so asking for a control it does not
    // have is no error.
    EXPECT_TRUE(CaptionItems(DigitPropertyCaptionTable(), "RadixCmb", LanguageEnglish).empty());
}

// The same control name can carry different texts in different tables: CountIntervalLab reads
// 计数间隔位置值 in the counting table and 间隔位置值 in the evaluate table, so one cannot be replaced by the
// other.
TEST(DigitDialogCaptions, TextsThatDifferBetweenTheDialogs) {
    const struct {
        const CaptionTable& table;
        const char* control;
        const char* english;
        const char* chinese;
    } cases[] = {
        {CountingCaptionTable(), "CountIntervalLab", "Count Interval", "计数间隔位置值"},
        {EvaluateCaptionTable(), "CountIntervalLab", "Count Interval", "间隔位置值"},
        {ArbitraryValueCaptionTable(), "NUmLab", "Numric", "数值"},
        {InsertNodeCaptionTable(), "okatn", "Ok", "确定"},
        {DigitPropertyCaptionTable(), "DotAmplLab", "点数", "点数"},
        {DigitPropertyCaptionTable(), "CallipersLbl", "Callipers", "卡尺位置"},
        {EvaluateCaptionTable(), "lblName", "Name", "通道名称"},
        {DigitListHeaderTable(), "ValueLbl", "Value", "数值"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Row(c.table, c.control, LanguageEnglish), c.english) << c.control;
        EXPECT_EQ(Row(c.table, c.control, LanguageChinese), c.chinese) << c.control;
    }
    // The caption of the fourth field depends on the number passed: 4 gives the arbitrary value, 5
    // the interval, and 2 has no caption and gives an empty text.
    EXPECT_EQ(EvaluateFourthFieldCaption(4, LanguageEnglish), "Arbitrary Value");
    EXPECT_EQ(EvaluateFourthFieldCaption(4, LanguageChinese), "任意数值");
    EXPECT_EQ(EvaluateFourthFieldCaption(5, LanguageChinese), "间隔位置值");
    EXPECT_EQ(EvaluateFourthFieldCaption(2, LanguageEnglish), "");
}

}  // namespace
