/*
 * Supplies the bilingual wording of one dialog as a constant row list wrapped in a single
 * CaptionTable, which is built on the first call and handed out by reference from then on.
 */
#include "captions/PropertyCaptions.h"

namespace quillon::captions {

namespace {
// Each row gives the control name, the property to set, then the English and the Chinese text.
constexpr CaptionRow kPropertyRows[] = {
    {"PropertyTitleLab", CaptionProperty::Caption, "Property Setting", "属性设置"},
    {"DotAmplLab", CaptionProperty::Caption, "Dot Vpp", "点数 峰峰值"},
    {"DotNumLab", CaptionProperty::Caption, "Dot", "点数"},
    {"AmplLab", CaptionProperty::Caption, "Vpp", "峰峰值"},
    {"QuantLab", CaptionProperty::Caption, "Quantify", "量化"},
    {"OptFreq", CaptionProperty::Caption, "Frequency", "频率"},
    {"OptPer", CaptionProperty::Caption, "Period", "周期"},
    {"FreqLab", CaptionProperty::Caption, "Freq/Period", "频率/周期"},
    {"OkAresBtn", CaptionProperty::Text, "Ok", "确定"},
    {"CancelAresBtn", CaptionProperty::Text, "Cancel", "取消"},
};
}  // namespace

const CaptionTable& PropertyCaptionTable() {
    static const CaptionTable table{"Property dialog", "PropertyFrm", kPropertyRows};
    return table;
}

}  // namespace quillon::captions
