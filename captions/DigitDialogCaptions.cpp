/*
 * Holds the caption rows of the digital editor's dialogs, including the entries of their radix
 * lists. A dialog needs two steps: ApplyCaptionTable sets labels and buttons but skips Item rows,
 * so the list entries have to be fetched with CaptionItems and appended by the dialog.
 * EvaluateFourthFieldCaption supplies a label that changes with the operation, and
 * SelectsFirstRadixItem tells how the filled list gets its selection.
 */
#include "captions/DigitDialogCaptions.h"

#include "core/Globals.h"

namespace quillon::captions {
using namespace core;

namespace {

using P = CaptionProperty;

// Expands to four rows without a trailing comma, which the place of use adds. Reordering them
// would change what every stored radix index means: index 1 has to stay hexadecimal and index 2
// octal.
#define QUILLON_RADIX_ITEMS(list)                           \
    {list, P::Item, "Binary", "二进制"},                    \
        {list, P::Item, "Hexadecimal", "十六进制"},         \
        {list, P::Item, "Octal", "八进制"},                 \
        {list, P::Item, "Unsigned Decimal", "无符号十进制"}

// The list is named DigitRadixCmb here and RadixCmb in the other tables; asking this table for
// RadixCmb gives no items.
constexpr CaptionRow kInsertNodeRows[] = {
    {"InsertNodeTitlelab", P::Caption, "Insert Node or Bus", "插入数字波形"},
    {"NameLab", P::Caption, "Name", "名称"},
    {"RadixLab", P::Caption, "Radix", "进制"},
    {"BusLab", P::Caption, "Bus", "总线数"},
    {"StartLab", P::Caption, "Start", "起始序号"},
    {"okatn", P::Text, "Ok", "确定"},
    {"CancelAtn", P::Text, "Cancel", "取消"},
    QUILLON_RADIX_ITEMS("DigitRadixCmb"),
};

constexpr CaptionRow kArbitraryValueRows[] = {
    {"ArbitraryTitlelab", P::Caption, "Arbitrary Value", "任意值"},
    {"RadixLab", P::Caption, "Radix", "进制"},
    {"NUmLab", P::Caption, "Numric", "数值"},
    {"okatn", P::Text, "Ok", "确定"},
    {"CancelAtn", P::Text, "Cancel", "取消"},
    QUILLON_RADIX_ITEMS("RadixCmb"),
};

constexpr CaptionRow kCountingRows[] = {
    {"CountTitlelab", P::Caption, "Counting", "计数器操作"},
    {"RadixLab", P::Caption, "Radix", "进制"},
    {"StartValueLab", P::Caption, "Start Value", "起始数值"},
    {"IncrementValueLab", P::Caption, "Increment Value", "增量数值"},
    {"StartPosLab", P::Caption, "Start Position", "起始位置"},
    {"EndPosLab", P::Caption, "End Position", "终止位置"},
    {"CountIntervalLab", P::Caption, "Count Interval", "计数间隔位置值"},
    {"CouningLab", P::Caption, "Counting", "计数"},
    {"PosLab", P::Caption, "Position", "位置"},
    {"OkAresBtn", P::Text, "Ok", "确定"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
    QUILLON_RADIX_ITEMS("RadixCmb"),
};

// DotAmplLab keeps its design caption "点数" in English; the Chinese column
// gives it the same text.
constexpr CaptionRow kDigitPropertyRows[] = {
    {"PropertyTitleLab", P::Caption, "Property Setting", "属性设置"},
    {"DotNumLab", P::Caption, "Dot", "点数"},
    {"FreqLab", P::Caption, "Rate", "速率"},
    {"OkAresBtn", P::Text, "Ok", "确定"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
    {"CallipersLbl", P::Caption, "Callipers", "卡尺位置"},
    {"PosionLbl", P::Caption, "Position", "位置"},
    {"DotAmplLab", P::Caption, "点数", "点数"},
};

// The CountIntervalLab row carries the same two texts that EvaluateFourthFieldCaption returns for
// operation 5, so a change to one belongs in the other too. The Chinese text differs from that of
// the same control in the counting rows.
constexpr CaptionRow kEvaluateRows[] = {
    {"EvaluateTitlelab", P::Caption, "Evaluating", "赋值操作"},
    {"lblName", P::Caption, "Name", "通道名称"},
    {"RadixLab", P::Caption, "Radix", "进制"},
    {"StartValueLab", P::Caption, "Start Value", "起始数值"},
    {"IncrementValueLab", P::Caption, "Increment Value", "增量数值"},
    {"StartPosLab", P::Caption, "Start Position", "起始位置"},
    {"EndPosLab", P::Caption, "End Position", "终止位置"},
    {"CountIntervalLab", P::Caption, "Count Interval", "间隔位置值"},
    {"OkAresBtn", P::Text, "Ok", "确定"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
    QUILLON_RADIX_ITEMS("RadixCmb"),
};

#undef QUILLON_RADIX_ITEMS

}  // namespace

// The table is one static object whose address also serves as its identity in
// SelectsFirstRadixItem, so callers should pass the reference on and not a copy.
const CaptionTable& InsertNodeCaptionTable() {
    static const CaptionTable t{"Insert node dialog", "InsertNodeFrm", kInsertNodeRows};
    return t;
}
const CaptionTable& ArbitraryValueCaptionTable() {
    static const CaptionTable t{"Arbitrary value dialog", "ArbitraryValueFrm", kArbitraryValueRows};
    return t;
}
const CaptionTable& CountingCaptionTable() {
    static const CaptionTable t{"Counting dialog", "CountFrm", kCountingRows};
    return t;
}
const CaptionTable& DigitPropertyCaptionTable() {
    static const CaptionTable t{"Digital property dialog", "DigitPropertyFrm", kDigitPropertyRows};
    return t;
}
const CaptionTable& EvaluateCaptionTable() {
    static const CaptionTable t{"Evaluating dialog", "EvaluateFrm", kEvaluateRows};
    return t;
}

std::vector<std::string> CaptionItems(const CaptionTable& table, const std::string& control,
                                      int language) {
    std::vector<std::string> items;
    // Stops an unknown language from producing four blank entries; the list comes back empty
    // instead.
    if (language != LanguageEnglish && language != LanguageChinese) return items;
    // The control name must match exactly, including case. For the counting table, "RadixCmb" and
    // English this gives Binary, Hexadecimal, Octal, Unsigned Decimal. The condition in `when` is
    // not looked at.
    for (const CaptionRow& row : table.rows)
        if (row.property == CaptionProperty::Item && row.control == control)
            items.emplace_back(CaptionText(row, language));
    return items;
}

// Operation 4 in English gives "Arbitrary Value" and operation 5 "Count Interval". An empty result
// means that there is no text for this case, so a caller has to tell it apart from a caption to
// set.
std::string EvaluateFourthFieldCaption(int operation, int language) {
    if (language != LanguageEnglish && language != LanguageChinese) return {};
    const bool english = language == LanguageEnglish;
    if (operation == 4) return english ? "Arbitrary Value" : "任意数值";
    if (operation == 5) return english ? "Count Interval" : "间隔位置值";
    return {};
}

// Compares addresses, not contents: a copy of the insert table would answer false.
bool SelectsFirstRadixItem(const CaptionTable& table) { return &table == &InsertNodeCaptionTable(); }

}  // namespace quillon::captions
