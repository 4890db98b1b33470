// The forms of the resize, smoothing and low-pass dialogs offscreen:
// captions in both languages, typing through the key filters, Enter on
// fields and buttons, the low-pass wait, and the menu items that open them.
#include "analog_ops/DialogCommands.h"
#include "analog_ops/EditDialogForms.h"
#include "platform/AresButton.h"
#include "platform/Settings.h"
#include "tests/analog_ops/EditFixture.h"
#include "tests/analog_ops/FormKeys.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

using namespace analog_ops;

namespace {
class DialogForms : public EditTest {
protected:
    void TearDown() override {
        SetResizeDialogShow({});
        SetSmoothDialogShow({});
        SetLowPassDialogShow({});
        EditTest::TearDown();
    }
};

std::string Label(QWidget& form, const char* name) {
    auto* label = form.findChild<QLabel*>(name);
    return label ? label->text().toStdString() : "<none>";
}

struct Caption {
    const char* control;
    const char* english;
    const char* chinese;
};

std::string Shown(QWidget& form, const char* name) {
    if (auto* b = form.findChild<platform::AresButton*>(name)) return b->caption().toStdString();
    if (auto* l = form.findChild<QLabel*>(name)) return l->text().toStdString();
    return "<no control>";
}

// The form shows every caption in both languages; any other language leaves
// the captions as they are.
template <class Form>
void CheckCaptions(Form& form, const std::vector<Caption>& captions, void (Form::*apply)(int)) {
    for (int language : {LanguageEnglish, LanguageChinese}) {
        (form.*apply)(language);
        for (const Caption& c : captions)
            EXPECT_EQ(Shown(form, c.control), language == LanguageEnglish ? c.english : c.chinese)
                << c.control << " in language " << language;
    }
    (form.*apply)(2);
    for (const Caption& c : captions) EXPECT_EQ(Shown(form, c.control), c.chinese) << c.control;
    (form.*apply)(LanguageEnglish);
}
}  // namespace

TEST_F(DialogForms, CaptionsOfEveryRowInBothLanguages) {
    AnalogWaveRecord& w = Open(0, Ramp(40));
    Select(w, 0, 9);
    ResizeModel resize;
    ASSERT_TRUE(resize.Load());
    ResizeWaveFrm resizeForm(resize);
    CheckCaptions(resizeForm,
                  {{"WaveResizeLab", "Resize Wave", "调整波形大小"},
                   {"DotNumLab", "Reset Dot", "调整点数"},
                   {"amplLab", "Reset Ampl", "调整幅度"},
                   {"OkAresBtn", "Ok", "确定"},
                   {"CancelAresBtn", "Cancel", "取消"},
                   {"Label2", "%", "%"}},
                  &ResizeWaveFrm::ApplyResizeLanguage);
    SmoothModel smooth;
    ASSERT_TRUE(smooth.Load());
    SmoothSetFrm smoothForm(smooth);
    CheckCaptions(smoothForm,
                  {{"SmoothDotLab", "Smoothing Set", "平滑点数设置"},
                   {"DotNumLab", "#Dot", "点数"},
                   {"OkAresBtn", "Ok", "确定"},
                   {"CancelAresBtn", "Cancel", "取消"}},
                  &SmoothSetFrm::ApplySmoothLanguage);
    LowPassModel lowPass;
    ASSERT_TRUE(lowPass.Load());
    LowPassSetFrm lowPassForm(lowPass);
    CheckCaptions(lowPassForm,
                  {{"CutOffLab", "CutOff Setting", "截止频率设置"},
                   {"FreqLab", "Cutoff", "截止倍数"},
                   {"MessageLab", "Waiting...", "处理中..."},
                   {"OkAresBtn", "Ok", "确定"},
                   {"CancelAresBtn", "Cancel", "取消"}},
                  &LowPassSetFrm::ApplyLowPassLanguage);
}

TEST_F(DialogForms, OpensInTheLanguageInForceWithTheModelsTexts) {
    LanguageIndex = LanguageEnglish;
    AnalogWaveRecord& w = Open(0, Ramp(40));
    Select(w, 5, 14);
    ResizeModel model;
    ASSERT_TRUE(model.Load());
    ResizeWaveFrm form(model);
    EXPECT_EQ(Label(form, "WaveResizeLab"), "Resize Wave");
    EXPECT_EQ(form.windowTitle(), "Resize Wave");
    EXPECT_EQ(form.Field(ResizeModel::DotTxt)->text(), "10");
    EXPECT_EQ(form.Field(ResizeModel::AmplTxt)->text(), "100");
}

TEST_F(DialogForms, KeyFilterTypingLimitsAndEnterInAFieldRunsOk) {
    AnalogWaveRecord& w = Open(0, Ramp(40), 60);
    Select(w, 5, 14);
    ResizeModel model;
    ASSERT_TRUE(model.Load());
    ResizeWaveFrm form(model);
    form.show();
    QLineEdit* dots = form.Field(ResizeModel::DotTxt);
    Retype(dots, "2a.5-");  // only the digits pass
    EXPECT_EQ(dots->text(), "25");
    Retype(dots, "99");  // above the room of 30
    EXPECT_EQ(dots->text(), "30");
    Retype(dots, "20");
    Enter(dots);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(w.DataDots, 50);
    EXPECT_TRUE(w.UndoAvailable);
}

// Moving average over a whole wave with an odd window w: each level becomes
// the sum of the levels within w / 2 of it, the points past either end
// counting as 0, divided by w.
namespace {
std::vector<double> MovingAverage(const std::vector<double>& levels, int w) {
    const int h = (w - 1) / 2, n = static_cast<int>(levels.size());
    std::vector<double> out(levels.size());
    for (int i = 0; i < n; ++i) {
        double sum = 0;
        for (int k = std::max(i - h, 0); k <= std::min(i + h, n - 1); ++k) sum += levels[k];
        out[i] = sum / w;
    }
    return out;
}
}  // namespace

// Enter on OK and on either spin button runs OK with the count the field
// shows (no step); Enter on Cancel closes with nothing changed or saved.
TEST_F(DialogForms, EnterOnButtonsAndSpinsFollowsTheDialogConventions) {
    struct Case {
        const char* control;
        bool applied;  // OK ran (the wave was smoothed)
    } cases[] = {{"OkAresBtn", true}, {"CancelAresBtn", false}, {"DotNumUp", true}, {"DotNumDn", true}};
    std::vector<double> levels(30);
    for (int i = 0; i < 30; ++i) levels[i] = i % 4 == 1 ? 1.0 : i % 4 == 2 ? -0.5 : 0.25;
    const std::vector<double> smoothed = MovingAverage(levels, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        platform::SaveSetting("Quillon", "Quillon_Smooth", "SmoothDot", "05");
        AnalogWaveRecord& w = Open(0, levels);
        SmoothModel model;
        ASSERT_TRUE(model.Load());
        SmoothSetFrm form(model);
        form.show();
        EXPECT_EQ(form.Field(SmoothModel::SmoothDotTxt)->text(), "5");
        auto* button = form.findChild<platform::AresButton*>(c.control);
        ASSERT_NE(button, nullptr);
        Enter(button);
        EXPECT_TRUE(form.Finished());
        EXPECT_EQ(w.UndoAvailable, c.applied);
        const std::vector<double> now = Levels(w);
        ASSERT_EQ(now.size(), levels.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_NEAR(now[i], c.applied ? smoothed[i] : levels[i], 1e-12) << i;
        EXPECT_EQ(platform::GetSetting("Quillon", "Quillon_Smooth", "SmoothDot", ""), c.applied ? "5" : "05");
    }
}

TEST_F(DialogForms, ASpinPressStartsTheRepeatAndAnyReleaseStopsIt) {
    Open(0, std::vector<double>(200, 1.0));
    SmoothModel model;
    ASSERT_TRUE(model.Load());
    SmoothSetFrm form(model);
    form.show();
    auto* up = form.findChild<platform::AresButton*>("DotNumUp");
    Mouse(up, QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_FALSE(form.Timer1()->isActive()) << "a right press does not step";
    EXPECT_EQ(form.Field(SmoothModel::SmoothDotTxt)->text(), "3");
    Mouse(up, QEvent::MouseButtonRelease, Qt::RightButton);
    Mouse(up, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(form.Field(SmoothModel::SmoothDotTxt)->text(), "5");
    EXPECT_TRUE(form.Timer1()->isActive());
    EXPECT_EQ(form.Timer1()->interval(), 150);
    Mouse(up, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_FALSE(form.Timer1()->isActive());
}

// 500 points, the sum of a slow sine (period 50 points, 0.02 cycles a point)
// and a fast one (period 8, 0.125 cycles a point), cut by the multiple 100
// over an FFT length of 2048: at 100 / 2048 = 0.049 cycles a point. Away
// from the ends (more than the 203 taps) the slow sine stays and the fast
// one is gone. The whole wave is filtered whatever is selected, the points
// past it keep their levels, and the table becomes one free segment.
TEST_F(DialogForms, LowPassShowsItsWaitNoteThenFiltersOnceAndCloses) {
    auto slow = [](int i) { return 0.4 * std::sin(2 * M_PI * i / 50); };
    auto fast = [](int i) { return 0.4 * std::sin(2 * M_PI * i / 8); };
    std::vector<double> levels(500);
    for (int i = 0; i < 500; ++i) levels[i] = slow(i) + fast(i);
    platform::SaveSetting("Quillon", "Quillon_LowPass", "CutFreq", "100");
    AnalogWaveRecord& w = Open(0, levels, 600);
    for (int i = 500; i < 600; ++i) w.Points[i].Y = 0.75;
    w.Segments = {Free(0, 99), Standard(100, 499, WaveSine)};
    w.SegmentCount = 2;
    Select(w, 10, 20);
    LowPassModel model;
    ASSERT_TRUE(model.Load());
    LowPassSetFrm form(model);
    form.show();
    EXPECT_EQ(form.Field(LowPassModel::CutOffTxt)->text(), "100");
    EXPECT_FALSE(form.MessageLab()->isVisible());
    form.RunOk();
    EXPECT_TRUE(form.MessageLab()->isVisible());
    EXPECT_FALSE(form.Finished());
    EXPECT_EQ(Levels(w), levels) << "the filter waits for its timer";
    EXPECT_TRUE(w.UndoAvailable);
    EXPECT_TRUE(form.Timer2()->isSingleShot());
    EXPECT_EQ(form.Timer2()->interval(), 50);
    // Ends once the form has finished; the bound only stops a form that never does.
    WaitFor([&] { return form.Finished(); }, 60000);
    EXPECT_TRUE(form.Finished());
    double worst = 0;
    for (int i = 110; i < 390; ++i) worst = std::max(worst, std::abs(w.Points[i].Y - slow(i)));
    EXPECT_LT(worst, 0.02);
    for (int i = 500; i < 600; ++i) EXPECT_EQ(w.Points[i].Y, 0.75) << i;
    EXPECT_FALSE(w.HasSelection);
    ASSERT_EQ(w.SegmentCount, 1);
    EXPECT_EQ(w.Segments[0].Kind, SegmentFree);
    EXPECT_EQ(w.Segments[0].StartIndex, 0);
    EXPECT_EQ(w.Segments[0].EndIndex, 499);
    EXPECT_EQ(redraws.size(), 1u);
}

TEST_F(DialogForms, MenuItemsOpenTheirDialogsAndOkApplies) {
    std::vector<std::string> shown;
    SetSmoothDialogShow([&](SmoothModel& m) {
        shown.push_back("smooth");
        m.Ok();
    });
    SetLowPassDialogShow([&](LowPassModel& m) {
        shown.push_back("lowpass");
        m.Ok();
        m.RunFilter();
    });
    SetResizeDialogShow([&](ResizeModel& m) {
        shown.push_back("resize");
        m.NewDotNum = 20;
        m.Ok();
    });
    InstallAnalogDialogHooks();
    auto run = [](const char* item) {
        for (const MenuCommand& c : AnalogDialogMenuCommands())
            if (std::find_if(c.items.begin(), c.items.end(), [&](const char* i) { return std::string(i) == item; }) !=
                c.items.end())
                return c.run(), true;
        return false;
    };
    struct Case {
        const char* item;
        const char* dialog;
    } cases[] = {
        {"MnuMath_Filter_Smooth", "smooth"},
        {"Mnuselect_Smooth", "smooth"},
        {"MnuMath_Filter_LowPass", "lowpass"},
    };
    for (const Case& c : cases) {
        AnalogWaveRecord& w = Open(0, Ramp(40));
        shown.clear();
        ASSERT_TRUE(run(c.item)) << c.item;
        ASSERT_EQ(shown, std::vector<std::string>{c.dialog}) << c.item;
        EXPECT_TRUE(w.UndoAvailable) << c.item;
    }
    AnalogWaveRecord& w = Open(0, Ramp(40));
    Select(w, 0, 9);
    shown.clear();
    hooks::ShowResizeDialog();
    EXPECT_EQ(shown, std::vector<std::string>{"resize"});
    EXPECT_EQ(w.DataDots, 50);
}
