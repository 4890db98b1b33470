// The standard wave form offscreen: captions, the type list laying out the
// fields, the preview drawn, Enter on its controls, and the hook that opens
// it from the command layer.
#include "analog_ops/DialogCommands.h"
#include "analog_ops/PreviewPicture.h"
#include "analog_ops/StandardWaveFrm.h"
#include "platform/AresButton.h"
#include "tests/analog_ops/EditFixture.h"
#include "tests/analog_ops/FormKeys.h"

#include <QComboBox>
#include <QLabel>

using namespace quillon;
using namespace quillon::core;

using namespace analog_ops;
using M = StandardWaveModel;

namespace {
// Runs the real form over a model that the test owns: the model is loaded first, the form is built
// on it, and signals or key presses then stand for the user. The form keeps using the model, so
// the model has to outlive it. The hook test takes another path, in which the command layer
// supplies the model and a function set by the test replaces the window.
class StandardWaveForm : public StandardWaveEditTest {
protected:
    void TearDown() override {
        // Takes back the function a test has set; it captures locals of that test by reference and
        // must not be called once they are gone.
        SetStandardWaveDialogShow({});
        StandardWaveEditTest::TearDown();
    }
    StandardWaveModel model;
};

std::string Text(QWidget& form, const char* name) {
    if (auto* b = form.findChild<platform::AresButton*>(name)) return b->caption().toStdString();
    if (auto* l = form.findChild<QLabel*>(name)) return l->text().toStdString();
    return "<none>";
}
}  // namespace

TEST_F(StandardWaveForm, CaptionsInBothLanguagesAndTheParameterLabelsByType) {
    Open(0, {}, 1000);
    for (int language : {LanguageEnglish, LanguageChinese}) {
        // Set before Load and before the form is built; each language gets a form of its own.
        LanguageIndex = language;
        ASSERT_TRUE(model.Load());
        StandardWaveFrm form(model);
        const struct {
            const char* control;
            const char* english;
            const char* chinese;
        } captions[] = {
            {"StandardWaveLab", "Standard Waveform", "标准波形设置"}, {"WaveTypeLab", "Type", "波形"},
            {"Paratitlelab", "Parameter", "参数"},                    {"Privewlab", "Privew", "预览"},
            {"dotnumLab", "#Dot", "点数"},                            {"AmplLab", "Ampl", "幅度"},
            {"OffSetLab", "Offset", "偏移"},                          {"CyclesLab", "#Cycle", "周期"},
            {"PhaseLab", "Phase", "相位"},                            {"OkAresBtn", "Ok", "确定"},
            {"CancelAresBtn", "Cancel", "取消"},
        };
        for (const auto& c : captions)
            EXPECT_EQ(Text(form, c.control), language == LanguageEnglish ? c.english : c.chinese) << c.control;
        form.WaveTypeCmb()->setCurrentIndex(WavePulse);
        // Qt sends activated only for a choice by the user, not for setCurrentIndex, so the signal
        // is emitted by hand.
        emit form.WaveTypeCmb()->activated(WavePulse);
        EXPECT_EQ(Text(form, "Para1Lab"), language == LanguageEnglish ? "PWidth" : "脉宽");
        EXPECT_EQ(Text(form, "Para2Lab"), language == LanguageEnglish ? "Slope" : "边沿");
    }
}

TEST_F(StandardWaveForm, TheTypeListLaysOutTheFieldsAndThePreviewIsDrawn) {
    Open(0, {}, 1000);
    ASSERT_TRUE(model.Load());
    StandardWaveFrm form(model);
    // isVisible is true only when the parents are shown too, so the checks on the parameter fields
    // below need this.
    form.show();
    EXPECT_EQ(form.WaveTypeCmb()->count(), 10);
    EXPECT_EQ(form.WaveTypeCmb()->itemText(0), "Sine");
    EXPECT_EQ(form.WaveTypeCmb()->itemText(9), "None");
    // The preview holds the curve's colour somewhere.
    auto curvePixels = [&] {
        const QImage& img = form.PicPreview()->Surface().image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) == (CurveColour & 0xFFFFFF)) ++n;
        return n;
    };
    EXPECT_GT(curvePixels(), 0);
    // The list's current index is not changed here, so the form has to take the type from the
    // signal's argument.
    emit form.WaveTypeCmb()->activated(WaveNoise);
    EXPECT_FALSE(form.findChild<QLineEdit*>("Cyclestxt")->isEnabled());
    EXPECT_TRUE(form.findChild<QLineEdit*>("ampltxt")->isEnabled());
    emit form.WaveTypeCmb()->activated(WaveNone);
    EXPECT_FALSE(form.findChild<QLineEdit*>("DotnumTxt")->isEnabled());
    EXPECT_FALSE(form.UnitButton(1)->isEnabled());
    emit form.WaveTypeCmb()->activated(WaveSquare);
    // Parameter fields a type does not use are hidden, while the common fields above are only
    // disabled.
    EXPECT_TRUE(form.findChild<QLineEdit*>("para1txt")->isVisible());
    EXPECT_FALSE(form.findChild<QLineEdit*>("para2txt")->isVisible());
    EXPECT_TRUE(form.findChild<QLabel*>("Persentlbl(0)")->isVisible());
}

TEST_F(StandardWaveForm, EnterRunsOkFromFieldsSpinsUnitsAndTheFormButNotFromCancel) {
    struct Case {
        const char* control;
        bool applied;
    } cases[] = {{"OkAresBtn", true},  {"CancelAresBtn", false}, {"CyclesUp", true}, {"UnitmVAresBtn", true},
                 {"DotnumTxt", true},  {"phasetxt", true},       {"WaveTypeCmb", true}, {"StandardWaveFrm", true}};
    for (const Case& c : cases) {
        AnalogWaveRecord& w = Open(0, {}, 1000);
        ASSERT_TRUE(model.Load());
        StandardWaveFrm form(model);
        form.show();
        // findChild searches below the form and never returns the form itself, so that case is
        // picked by name.
        QWidget* target = std::string(c.control) == "StandardWaveFrm" ? &form : form.findChild<QWidget*>(c.control);
        ASSERT_NE(target, nullptr) << c.control;
        Enter(target);
        EXPECT_TRUE(form.Finished()) << c.control;
        // The wave starts empty, so any points in it show that OK ran. Cancel closes the form as
        // well, which is why Finished alone would not tell them apart.
        EXPECT_EQ(w.DataDots > 0, c.applied) << c.control;
    }
}

TEST_F(StandardWaveForm, TheHookOpensTheDialogOnTheActiveWave) {
    InstallAnalogDialogHooks();
    std::vector<int> types;
    // Replaces the window: it receives the model already loaded, plays the user and presses OK.
    SetStandardWaveDialogShow([&](M& m) {
        types.push_back(m.WaveType());
        m.SetText(M::DotnumTxt, "64");
        m.Ok();
    });
    AnalogWaveRecord& w = Open(0, {}, 1000);
    StandardWaveType = WaveRamp;
    hooks::ShowStandardWaveDialog();
    EXPECT_EQ(types, std::vector<int>{WaveRamp});
    EXPECT_EQ(w.DataDots, 64);
    EXPECT_EQ(w.Segments.back().WaveType, WaveRamp);
    EXPECT_EQ(StandardWaveType, WaveRamp) << "kept for the next opening";
    // A full wave without a selection does not open it.
    Open(0, std::vector<double>(10, 0.0), 10);
    hooks::ShowStandardWaveDialog();
    EXPECT_EQ(types.size(), 1u);
}
