// The forms of the resize, smoothing and low-pass dialogs offscreen:
// captions in both languages, typing through the key filters, Enter on
// fields and buttons, the low-pass wait, and the menu items that open them.
#include "analog_ops/DialogCommands.h"
#include "analog_ops/EditDialogForms.h"
#include "platform/AresButton.h"
#include "tests/analog_ops/EditFixture.h"
#include "tests/analog_ops/FormKeys.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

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

TEST_F(DialogForms, EnterOnButtonsAndSpinsFollowsTheDialogConventions) {
    struct Case {
        const char* control;
        bool applied;  // OK ran (the wave was smoothed)
    } cases[] = {{"OkAresBtn", true}, {"CancelAresBtn", false}, {"DotNumUp", true}, {"DotNumDn", true}};
    for (const Case& c : cases) {
        AnalogWaveRecord& w = Open(0, std::vector<double>(30, 1.0));
        SmoothModel model;
        ASSERT_TRUE(model.Load());
        SmoothSetFrm form(model);
        form.show();
        auto* button = form.findChild<platform::AresButton*>(c.control);
        ASSERT_NE(button, nullptr) << c.control;
        Enter(button);
        EXPECT_TRUE(form.Finished()) << c.control;
        EXPECT_EQ(w.UndoAvailable, c.applied) << c.control;
        EXPECT_EQ(w.Points[0].Y < 1.0, c.applied) << c.control;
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

TEST_F(DialogForms, LowPassShowsItsWaitNoteThenFiltersOnceAndCloses) {
    std::vector<double> levels(500);
    for (int i = 0; i < 500; ++i) levels[i] = (i % 2) ? 0.5 : -0.5;
    AnalogWaveRecord& w = Open(0, levels);
    LowPassModel model;
    ASSERT_TRUE(model.Load());
    LowPassSetFrm form(model);
    form.show();
    EXPECT_FALSE(form.MessageLab()->isVisible());
    form.RunOk();
    EXPECT_TRUE(form.MessageLab()->isVisible());
    EXPECT_FALSE(form.Finished());
    EXPECT_EQ(Levels(w), levels) << "the filter waits for its timer";
    EXPECT_TRUE(w.UndoAvailable);
    EXPECT_TRUE(form.Timer2()->isSingleShot());
    EXPECT_EQ(form.Timer2()->interval(), 50);
    WaitFor([&] { return form.Finished(); }, 2000);
    EXPECT_TRUE(form.Finished());
    EXPECT_NE(Levels(w), levels);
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
