/*
 * Holds the caption rows of the analog editing dialogs as compile-time arrays and hands each set
 * out as a CaptionTable. A dialog passes its table to ApplyCaptionTable, which picks the language
 * column and sets the texts control by control. No row here gives a condition, so all of them
 * apply in every editor mode. No control is named twice within a table, so the row order does not
 * change the result.
 */
#include "captions/AnalogDialogCaptions.h"

namespace quillon::captions {

namespace {
using P = CaptionProperty;

// Text and Caption rows both end in the same SetCaption call; the property only records what kind
// of control is meant.
constexpr CaptionRow kStandardWaveRows[] = {
    {"StandardWaveLab", P::Caption, "Standard Waveform", "标准波形设置"},
    {"WaveTypeLab", P::Caption, "Type", "波形"},
    {"Paratitlelab", P::Caption, "Parameter", "参数"},
    {"Privewlab", P::Caption, "Privew", "预览"},
    {"dotnumLab", P::Caption, "#Dot", "点数"},
    {"AmplLab", P::Caption, "Ampl", "幅度"},
    {"OffSetLab", P::Caption, "Offset", "偏移"},
    {"CyclesLab", P::Caption, "#Cycle", "周期"},
    {"PhaseLab", P::Caption, "Phase", "相位"},
    {"OkAresBtn", P::Text, "Ok", "确定"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
};

// Control names repeat between dialogs with other texts: DotNumLab reads "Reset Dot" here and
// "#Dot" in the smoothing rows. A row is therefore right only for the dialog its table names.
constexpr CaptionRow kResizeRows[] = {
    {"WaveResizeLab", P::Caption, "Resize Wave", "调整波形大小"},
    {"DotNumLab", P::Caption, "Reset Dot", "调整点数"},
    {"amplLab", P::Caption, "Reset Ampl", "调整幅度"},
    {"OkAresBtn", P::Text, "Ok", "确定"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
};

constexpr CaptionRow kLowPassRows[] = {
    {"CutOffLab", P::Caption, "CutOff Setting", "截止频率设置"},
    {"FreqLab", P::Caption, "Cutoff", "截止倍数"},
    {"MessageLab", P::Caption, "Waiting...", "处理中..."},
    {"OkAresBtn", P::Text, "Ok", "确定"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
};

constexpr CaptionRow kSmoothRows[] = {
    {"SmoothDotLab", P::Caption, "Smoothing Set", "平滑点数设置"},
    {"DotNumLab", P::Caption, "#Dot", "点数"},
    {"OkAresBtn", P::Text, "Ok", "确定"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
};

constexpr CaptionRow kWaveMathRows[] = {
    {"MathLab", P::Caption, "Waveform Math", "波形运算"},
    {"Privewlab", P::Caption, "Privew", "预览"},
    {"OkAresBtn", P::Text, "Ok", "确定"},
    {"ResumeAresBtn", P::Text, "Resume", "恢复"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
    {"Operationlab", P::Caption, "Operation", "操作"},
};

// MathLab is "Math Window" here but "Waveform Math" in the wave math rows, so the two tables
// cannot be merged by control name.
constexpr CaptionRow kWindowMathRows[] = {
    {"TitleLab", P::Caption, "Window Math", "窗口运算"},
    {"Privewlab", P::Caption, "Preview", "预览"},
    {"SourceLab", P::Caption, "Source Window", "源窗口"},
    {"MathLab", P::Caption, "Math Window", "运算窗口"},
    {"Operationlab", P::Caption, "Operation", "操作"},
    {"OkAresBtn", P::Text, "Ok", "确定"},
    {"ResumeAresBtn", P::Text, "Resume", "恢复"},
    {"CancelAresBtn", P::Text, "Cancel", "取消"},
};
}  // namespace

// Each table is built on the first call and lives until the program ends, so callers may keep the
// reference. Its span points into the constexpr array above without copying it; a row added there
// is picked up with no count to update.
const CaptionTable& StandardWaveCaptionTable() {
    static const CaptionTable table{"Standard wave dialog", "StandardWaveFrm", kStandardWaveRows};
    return table;
}
const CaptionTable& ResizeCaptionTable() {
    static const CaptionTable table{"Resize dialog", "ResizeWaveFrm", kResizeRows};
    return table;
}
const CaptionTable& LowPassCaptionTable() {
    static const CaptionTable table{"Low-pass dialog", "LowPassSetFrm", kLowPassRows};
    return table;
}
const CaptionTable& SmoothCaptionTable() {
    static const CaptionTable table{"Smoothing dialog", "SmoothSetFrm", kSmoothRows};
    return table;
}
const CaptionTable& WaveMathCaptionTable() {
    static const CaptionTable table{"Wave math dialog", "WaveMathFrm", kWaveMathRows};
    return table;
}
const CaptionTable& WindowMathCaptionTable() {
    static const CaptionTable table{"Window math dialog", "WindowMathFrm", kWindowMathRows};
    return table;
}

}  // namespace quillon::captions
