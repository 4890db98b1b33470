// The wave math and window math dialogs: their lists, previews, Resume and
// OK, as models and offscreen forms.
#include "analog_ops/DialogCommands.h"
#include "analog_ops/MathBuffers.h"
#include "analog_ops/MathForms.h"
#include "analog_ops/PreviewPicture.h"
#include "analog_ops/StandardWaveModel.h"
#include "core/Undo.h"
#include "platform/AresButton.h"
#include "tests/analog_ops/EditFixture.h"
#include "tests/analog_ops/FormKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <vector>

using namespace quillon;
using namespace quillon::core;

using namespace analog_ops;

namespace {
// Drives the two math models directly, or through their forms, over waves opened by EditTest. A
// click recomputes the preview, and Ok writes it into the wave. The clipboard, the mode and the
// dialog hooks are globals, so the fixture puts them into a known state around each test.
class MathTest : public EditTest {
protected:
    // The instrument type is set before its limits are applied, and the language is fixed because
    // tests compare the English list entries.
    void SetUp() override {
        EditTest::SetUp();
        InstrumentType = InstrumentNornC;
        ApplyInstrumentLimits();
        LanguageIndex = LanguageEnglish;
        WaveMathMode = 0;
    }
    // The show hooks outlive a test, and some tests install lambdas that capture their locals by
    // reference. They are emptied here so that a later test cannot call into variables that are
    // gone.
    void TearDown() override {
        SetWaveMathDialogShow({});
        SetWindowMathDialogShow({});
        SetStandardWaveDialogShow({});
        ClipPoints.clear();
        ClipPointCount = 0;
        WaveMathMode = 0;
        EditTest::TearDown();
    }
    // The points and their count are separate globals and have to agree. An empty list makes the
    // clipboard empty, which also takes its entry out of the source list.
    static void Clip(const std::vector<double>& levels) {
        ClipPoints = levels;
        ClipPointCount = static_cast<std::int32_t>(levels.size());
    }
    // Returns a copy, so levels a test has kept do not change with the next click.
    static std::vector<double> ResultLevels() {
        return MathBuffers().result;
    }
};
}  // namespace

TEST_F(MathTest, ClipboardSourceCombinesByEachRule) {
    // The selected levels are 0.5, -0.5, 0.1, 0.3, -0.3. Points past a short clipboard meet an
    // operand of 0, so multiplying turns them into 0 while adding and subtracting leave them as
    // they are.
    struct Case {
        std::vector<double> clip;
        int rule;
        std::vector<double> expected;
    } cases[] = {
        {{0.5, 0.5, 0.5}, 3, {0.25, -0.25, 0.05, 0.0, 0.0}},          // short clipboard: the rest is 0
        {{0.5, 0.5, 0.5}, 1, {1.0, 0.0, 0.6, 0.3, -0.3}},             // sums held at 1
        {{0.5, 0.5, 0.5}, 2, {0.0, -1.0, -0.4, 0.3, -0.3}},
        {{0.1, 0.1, 0.1, 0.1, 0.1, 0.9, 0.9, 0.9}, 1, {0.6, -0.4, 0.2, 0.4, -0.2}},  // cut to 5
    };
    for (const Case& c : cases) {
        AnalogWaveRecord& w = Open(0, {0.9, 0.5, -0.5, 0.1, 0.3, -0.3, 0.7});
        Select(w, 1, 5);
        Clip(c.clip);
        WaveMathModel model;
        ASSERT_TRUE(model.Load());
        ASSERT_EQ(model.SourceItems(), (std::vector<std::string>{"Non", "ClipBoard", "Standard Wave"}));
        // The rule is remembered although no source exists yet. The preview stays the plain
        // selection until SourceClick supplies the operand and combines with that rule.
        model.RuleClick(c.rule);  // before the source: nothing yet
        EXPECT_EQ(ResultLevels(), (std::vector<double>{0.5, -0.5, 0.1, 0.3, -0.3}));
        model.SourceClick(1);
        EXPECT_TRUE(model.SourceShown());
        const std::vector<double> got = ResultLevels();
        ASSERT_EQ(got.size(), 5u);
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-12) << c.rule << " " << i;
        ASSERT_TRUE(model.Ok());
        // The preview starts at index 0 and the selection at point 1, hence the offset. The points
        // on either side, 0.9 and 0.7, must come through untouched.
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(w.Points[1 + i].Y, c.expected[i], 1e-12);
        EXPECT_EQ(w.Points[0].Y, 0.9);
        EXPECT_EQ(w.Points[6].Y, 0.7);
        EXPECT_TRUE(w.UndoAvailable);
        EXPECT_FALSE(w.HasSelection);
        EXPECT_EQ(WaveMathMode, 0);
    }
}

TEST_F(MathTest, ResumeThenOkStillCombinesAndUndoRestores) {
    const std::vector<double> levels = {0.1, 0.2, 0.3, 0.4};
    AnalogWaveRecord& w = Open(0, levels);
    w.Segments = {Free(0, 0), Standard(1, 2, WaveSine), Free(3, 3)};
    w.SegmentCount = 3;
    Select(w, 1, 2);
    Clip({0.5, 0.5});
    WaveMathModel model;
    ASSERT_TRUE(model.Load());
    model.SourceClick(1);
    model.RuleClick(1);
    EXPECT_NEAR(ResultLevels()[0], 0.7, 1e-12);
    // Resume puts the plain selection back into the preview and shows the source list again, but
    // the chosen source and rule survive it.
    model.Resume();
    EXPECT_FALSE(model.SourceShown());
    EXPECT_EQ(ResultLevels(), (std::vector<double>{0.2, 0.3}));
    // OK therefore still adds: 0.2 + 0.5 = 0.7 and 0.3 + 0.5 = 0.8, although the preview last
    // showed 0.2 and 0.3.
    ASSERT_TRUE(model.Ok());
    EXPECT_NEAR(w.Points[1].Y, 0.7, 1e-12);
    EXPECT_NEAR(w.Points[2].Y, 0.8, 1e-12);
    // Freeing 1..2 joins it with the free points 0 and 3, so three segments become one. Undo has
    // to bring all three back.
    ASSERT_EQ(w.SegmentCount, 1) << "the standard segment under the selection is free";
    UndoAnalogEdit();
    EXPECT_EQ(Levels(w), levels);
    EXPECT_EQ(w.SegmentCount, 3);
}

TEST_F(MathTest, NonSourceOrRuleOrAStaleSourceChangesNothing) {
    struct Case {
        const char* name;
        int source;  // list index
        int rule;
        bool makeStandard;
    } cases[] = {
        {"source Non", 0, 1, false},
        {"rule Non", 1, 0, false},
        {"standard wave never made", 1, 1, false},  // no clipboard: item 1 is the standard wave
    };
    for (const Case& c : cases) {
        const std::vector<double> levels = {0.1, 0.2, 0.3};
        AnalogWaveRecord& w = Open(0, levels);
        w.Segments = {Standard(0, 2, WaveSine)};
        Select(w, 0, 2);
        // An empty clipboard shifts the source list: index 1 then means the standard wave instead
        // of the clipboard.
        Clip(std::string(c.name) != "standard wave never made" ? std::vector<double>{0.5, 0.5, 0.5}
                                                                : std::vector<double>{});
        // An earlier opening's source of another length lies in the buffers.
        MathBuffers().source.assign(7, 0.5);
        WaveMathModel model;
        model.OpenStandardWave = [] {};  // left without OK
        ASSERT_TRUE(model.Load());
        model.SourceClick(c.source);
        model.RuleClick(c.rule);
        // OK succeeds with nothing to combine. It drops the selection and redraws once, but takes
        // no undo copy and leaves the segment table alone.
        ASSERT_TRUE(model.Ok());
        EXPECT_EQ(Levels(w), levels) << c.name;
        EXPECT_FALSE(w.UndoAvailable) << c.name;
        EXPECT_EQ(w.Segments[0].Kind, SegmentStandard) << c.name << ": no segment upkeep";
        EXPECT_FALSE(w.HasSelection) << c.name;
        EXPECT_EQ(redraws.size(), 1u) << c.name;
        // The count is checked per case, so the redraw of this one must not carry over.
        redraws.clear();
    }
}

TEST_F(MathTest, StandardWaveSourceMadeThroughItsDialog) {
    AnalogWaveRecord& w = Open(0, {0.1, 0.2, 0.3, 0.4, 0.5});
    Select(w, 1, 3);
    // Set by hand because this test opens the model without WaveMathCommand, which otherwise holds
    // the mode at -1 while the dialog is up.
    WaveMathMode = -1;
    WaveMathModel model;
    // Plays the nested dialog through the shared standard wave model. A DC wave with offset 0.5
    // gives the source the level 0.5 throughout, which keeps the expected results easy to work
    // out.
    model.OpenStandardWave = [] {
        StandardWaveModel& std = SharedStandardWaveModel();
        ASSERT_TRUE(std.Load());
        std.SelectType(WaveDC);
        std.SetText(StandardWaveModel::OffsetTxt, "0.5");
        std.Ok();
    };
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(model.SourceItems(), (std::vector<std::string>{"Non", "Standard Wave"}));
    model.RuleClick(3);
    model.SourceClick(1);
    ASSERT_TRUE(model.SourceShown());
    // The rule was chosen before the source and is applied as soon as the source is made: 0.2 *
    // 0.5 = 0.1.
    EXPECT_NEAR(ResultLevels()[0], 0.1, 1e-6);
    model.RuleClick(1);
    // The last selected level gives 0.4 + 0.5 = 0.9. Adding to the earlier product 0.2 would give
    // 0.7.
    EXPECT_NEAR(ResultLevels()[2], 0.9, 1e-6) << "the rule recomputes from the selection";
    ASSERT_TRUE(model.Ok());
    EXPECT_NEAR(w.Points[1].Y, 0.7, 1e-6);
    EXPECT_NEAR(w.Points[3].Y, 0.9, 1e-6);
    EXPECT_EQ(w.Points[4].Y, 0.5);
}

TEST_F(MathTest, WaveMathCommandNeedsASelectionAndClearsTheMode) {
    int shown = 0;
    // The mode must already be -1 when the dialog shows, and it has to return to 0 even when the
    // dialog is cancelled.
    SetWaveMathDialogShow([&](WaveMathModel& m) {
        ++shown;
        EXPECT_EQ(WaveMathMode, -1);
        m.Cancel();
    });
    AnalogWaveRecord& w = Open(0, {0.1, 0.2});
    WaveMathCommand();
    // Without a selection the command returns before it shows anything.
    EXPECT_EQ(shown, 0);
    Select(w, 0, 1);
    WaveMathCommand();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(WaveMathMode, 0);
    EXPECT_TRUE(w.HasSelection) << "Cancel keeps the selection";
}

TEST_F(MathTest, WindowMathListsOpenWindowsWithPointsAndCombinesUpToTheShorter) {
    // Slot 0 has ten points, slot 1 is open but empty, slot 2 holds points without being open, and
    // slot 3 is active with six. Slots 0 and 3 are the ones that qualify for the lists.
    AnalogWaveRecord& a = Open(0, std::vector<double>(10, 0.7));
    a.WaveName = "A";
    Open(1, {}).WaveName = "empty";
    AnalogWaveRecord& c = Open(3, std::vector<double>(6, 0.6));
    c.WaveName = "C";
    AnalogWaves[2].DataDots = 5;  // a closed window's record stays in its slot
    AnalogWaves[2].WaveName = "closed";
    ui->activeTag = 3;
    WindowMathModel model;
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(model.SourceItems(), (std::vector<std::string>{"A", "C"}));
    // List positions are not slot numbers. C sits in slot 3 but is source 1, and operand 2 because
    // of the leading Non.
    EXPECT_EQ(model.MathItems(), (std::vector<std::string>{"Non", "A", "C"}));
    // The source starts as the first listed window, A with its ten points, and not as the active
    // window C.
    ASSERT_EQ(model.Result().size(), 10u);
    model.OperateClick(1);  // no operand yet: nothing
    EXPECT_EQ(model.Result()[0], 0.7);
    model.MathClick(2);
    // 0.7 + 0.6 = 1.3 is held at 1.0. Points 6 to 9 have no partner in C and keep their level,
    // unlike wave math, where a missing operand counts as 0.
    EXPECT_EQ(model.Result()[0], 1.0);
    EXPECT_EQ(model.Result()[5], 1.0);
    EXPECT_EQ(model.Result()[6], 0.7) << "past the operand's points";
    // A new source is combined afresh, never over the previous result.
    model.SourceClick(1);
    ASSERT_EQ(model.Result().size(), 6u);
    // C is now both source and operand: 0.6 + 0.6 = 1.2 is held at 1.0, and subtracting gives 0.
    EXPECT_EQ(model.Result()[0], 1.0);
    model.OperateClick(2);
    EXPECT_EQ(model.Result()[0], 0.0) << "a window minus itself";
    // Here Resume also sets the operand and the rule back to Non, where wave math keeps its
    // choices. The source window stays C, as the 0.6 shows.
    model.Resume();
    EXPECT_EQ(model.MathIndex(), 0);
    EXPECT_EQ(model.Rule(), 0);
    EXPECT_EQ(model.Result()[0], 0.6);
    // Choosing the rule before the operand must work too: A times C is 0.7 * 0.6 = 0.42 over the
    // first six points.
    model.SourceClick(0);
    model.OperateClick(3);
    model.MathClick(2);
    ASSERT_TRUE(model.Ok());
    // The source window (not the active one) is written and redrawn.
    EXPECT_NEAR(a.Points[0].Y, 0.42, 1e-12);
    EXPECT_EQ(a.Points[9].Y, 0.7);
    EXPECT_TRUE(a.Modified);
    EXPECT_TRUE(a.UndoAvailable);
    EXPECT_EQ(a.SegmentCount, 1);
    EXPECT_EQ(redraws, std::vector<int>{0});
    EXPECT_FALSE(c.Modified);
    // Undo with the source window active brings it back.
    ui->activeTag = 0;
    // Undo acts on the active window, which was slot 3 until the tag was moved to the source's
    // slot.
    UndoAnalogEdit();
    EXPECT_EQ(a.Points[0].Y, 0.7);
}

TEST_F(MathTest, WindowMathWithNoRuleStillMarksAndCollapsesAndWithNoWindowDoesNothing) {
    AnalogWaveRecord& a = Open(0, {0.1, 0.2, 0.3});
    a.Segments = {Standard(0, 1, WaveSine), Free(2, 2)};
    a.SegmentCount = 2;
    Select(a, 0, 1);
    WindowMathModel model;
    ASSERT_TRUE(model.Load());
    // Unlike wave math, OK without a rule is still an edit here: the levels stay, but the wave is
    // marked modified, loses its selection and ends with one free segment.
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(Levels(a), (std::vector<double>{0.1, 0.2, 0.3}));
    EXPECT_TRUE(a.Modified);
    EXPECT_FALSE(a.HasSelection);
    EXPECT_EQ(a.SegmentCount, 1);
    EXPECT_EQ(a.Segments[0].Kind, SegmentFree);
    // No window with points: empty lists, OK changes nothing.
    Open(0, {});
    WindowMathModel none;
    ASSERT_TRUE(none.Load());
    EXPECT_TRUE(none.SourceItems().empty());
    EXPECT_EQ(none.MathItems(), std::vector<std::string>{"Non"});
    // Index 1 lies past the end of these lists, so both clicks must cope with an entry that does
    // not exist.
    none.OperateClick(1);
    none.MathClick(1);
    EXPECT_TRUE(none.Ok());
    // The one redraw comes from the first OK; the OK without a window adds none.
    EXPECT_TRUE(redraws.size() == 1u);
}

namespace {
// The control is named by its Qt object name, which is how the form is searched.
struct Caption {
    const char* control;
    const char* english;
    const char* chinese;
};
// Every control shows its text in the language.
void ExpectCaptions(QWidget& form, const std::vector<Caption>& captions, int language) {
    for (const Caption& c : captions) {
        // A caption belongs either to a button or to a label, so the name is looked up as both and
        // one of the two pointers is normally null. The assertion stops this helper before both
        // could be dereferenced as null; it does not stop the calling test.
        const auto* b = form.findChild<platform::AresButton*>(c.control);
        const auto* l = form.findChild<QLabel*>(c.control);
        ASSERT_TRUE(b || l) << c.control;
        EXPECT_EQ((b ? b->caption() : l->text()).toStdString(), language == LanguageEnglish ? c.english : c.chinese)
            << c.control;
    }
}
}  // namespace

TEST_F(MathTest, FormsShowTheirCaptionsPreviewsAndEnterTable) {
    AnalogWaveRecord& w = Open(0, Ramp(50));
    Select(w, 0, 49);
    Clip(std::vector<double>(50, 0.2));
    WaveMathModel waveModel;
    ASSERT_TRUE(waveModel.Load());
    {
        WaveMathFrm form(waveModel);
        form.show();
        // The same open form is switched from one language to the other, so its texts have to be
        // replaced in place.
        for (int language : {LanguageEnglish, LanguageChinese}) {
            form.ApplyWaveMathLanguage(language);
            ExpectCaptions(form,
                           {{"MathLab", "Waveform Math", "波形运算"},
                            {"Privewlab", "Privew", "预览"},
                            {"OkAresBtn", "Ok", "确定"},
                            {"ResumeAresBtn", "Resume", "恢复"},
                            {"CancelAresBtn", "Cancel", "取消"},
                            {"Operationlab", "Operation", "操作"}},
                           language);
        }
        // The source list and the source picture take turns: one is hidden while the other shows.
        EXPECT_TRUE(form.SourceCmb()->isVisible());
        EXPECT_FALSE(form.PicSource()->isVisible());
        // Enter on the source list makes the source again; it does not close.
        form.SourceCmb()->setCurrentIndex(1);
        Enter(form.SourceCmb());
        EXPECT_FALSE(form.Finished());
        EXPECT_TRUE(form.PicSource()->isVisible());
        EXPECT_FALSE(form.SourceCmb()->isVisible());
        // Enter on Resume runs Resume.
        Enter(form.ResumeAresBtn());
        EXPECT_FALSE(form.Finished());
        EXPECT_TRUE(form.SourceCmb()->isVisible());
        // Enter on the rule list runs OK.
        Enter(form.MathCmb());
        EXPECT_TRUE(form.Finished());
    }
    // Window math: Enter runs nothing.
    Open(0, Ramp(50));
    WindowMathModel windowModel;
    ASSERT_TRUE(windowModel.Load());
    WindowMathFrm form(windowModel);
    form.show();
    for (int language : {LanguageEnglish, LanguageChinese}) {
        form.ApplyWindowMathLanguage(language);
        ExpectCaptions(form,
                       {{"TitleLab", "Window Math", "窗口运算"},
                        {"Privewlab", "Preview", "预览"},
                        {"SourceLab", "Source Window", "源窗口"},
                        {"MathLab", "Math Window", "运算窗口"},
                        {"Operationlab", "Operation", "操作"},
                        {"OkAresBtn", "Ok", "确定"},
                        {"ResumeAresBtn", "Resume", "恢复"},
                        {"CancelAresBtn", "Cancel", "取消"}},
                       language);
    }
    // The loop ended in Chinese. Both forms have a label named Privewlab, but their English
    // captions differ.
    form.ApplyWindowMathLanguage(LanguageEnglish);
    EXPECT_EQ(form.findChild<QLabel*>("Privewlab")->text(), "Preview") << "not the standard wave's Privew";
    // Enter on the OK button must not close this form; a click does.
    Enter(form.OkAresBtn());
    Enter(form.SourceCmb());
    EXPECT_FALSE(form.Finished());
    form.OkAresBtn()->click();
    EXPECT_TRUE(form.Finished());
}

TEST_F(MathTest, MenuItemsOpenTheMathDialogs) {
    std::vector<std::string> shown;
    // The model is cancelled so that the command finds the dialog closed without a result.
    // Recording the names in order shows which item led where.
    SetWaveMathDialogShow([&](WaveMathModel& m) {
        shown.push_back("wave");
        m.Cancel();
    });
    SetWindowMathDialogShow([&](WindowMathModel&) { shown.push_back("window"); });
    AnalogWaveRecord& w = Open(0, Ramp(10));
    Select(w, 0, 3);
    // Two items lead to wave math and one to window math. An item missing from the table would run
    // nothing and leave the recorded list short.
    for (const char* item : {"MnuMath_WaveMath", "MnuSelect_Wavemath", "MnuMath_WinMath"})
        for (const MenuCommand& c : AnalogDialogMenuCommands())
            for (const char* i : c.items)
                if (std::string(i) == item) c.run();
    EXPECT_EQ(shown, (std::vector<std::string>{"wave", "wave", "window"}));
}

// Every dialog opened modally from its menu item or hook, as the program
// does, and confirmed with its OK button.
TEST_F(MathTest, EachModalDialogFromItsMenuItemAppliesOk) {
    InstallAnalogDialogHooks();
    // Runs the first command that lists the item and stops. The comma expression lets a call
    // without a result be followed by returning true.
    auto runItem = [](const char* item) {
        for (const MenuCommand& c : AnalogDialogMenuCommands())
            for (const char* i : c.items)
                if (std::string(i) == item) return c.run(), true;
        return false;
    };
    // Plays the user on the modal dialog once it shows: `prepare`, then OK.
    auto answer = [](std::function<void(QWidget*)> prepare) {
        // A modal dialog blocks its caller, so the answer is queued beforehand and runs inside the
        // dialog's own event loop.
        QTimer::singleShot(0, [prepare] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            prepare(dialog);
            // The preparation may have closed the dialog already, as Enter does in the Resize
            // case, and then there is nothing left to click.
            if (dialog->isVisible()) dialog->findChild<platform::AresButton*>("OkAresBtn")->click();
        });
    };
    auto choose = [](QWidget* dialog, const char* list, int index) {
        auto* combo = dialog->findChild<QComboBox*>(list);
        combo->setCurrentIndex(index);
        // A user's choice emits activated but setCurrentIndex does not, so it is emitted by hand.
        emit combo->activated(index);
    };
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void(QWidget*)> prepare;
    } cases[] = {
        {"Insert Standard Wave", [] { hooks::ShowStandardWaveDialog(); }, [](QWidget*) {}},
        {"Resize", [] { hooks::ShowResizeDialog(); }, [](QWidget* d) {
             // Enter in the field leaves it and runs OK.
             Retype(d->findChild<QLineEdit*>("ampltxt"), "50");
             Enter(d->findChild<QLineEdit*>("ampltxt"));
         }},
        {"LowPass", [&] { runItem("MnuMath_Filter_LowPass"); }, [](QWidget*) {}},
        {"Smoothing", [&] { runItem("MnuMath_Filter_Smooth"); }, [](QWidget*) {}},
        {"Wave Math", [&] { runItem("MnuMath_WaveMath"); },
         [&](QWidget* d) {
             // Rule 1 adds and source 1 is the clipboard, which holds 0.1 throughout, so the
             // selected levels rise by 0.1.
             choose(d, "MathCmb", 1);
             choose(d, "SourceCmb", 1);
         }},
        {"Window Math", [&] { runItem("MnuMath_WinMath"); },
         [&](QWidget* d) {
             // Operand 1 is the first listed window, which is the source itself, so adding doubles
             // the levels.
             choose(d, "OperateCmb", 1);
             choose(d, "MathCmb", 1);
         }},
    };
    for (const Case& c : cases) {
        AnalogWaveRecord& w = Open(0, Ramp(40, -0.4, 0.4), 200);
        // Inserting a standard wave is the one case that runs without a selection.
        if (std::string(c.name) != "Insert Standard Wave") Select(w, 5, 14);
        Clip(std::vector<double>(40, 0.1));
        const std::vector<double> before = Levels(w);
        // Has to come before the dialog opens, since open does not return until the dialog is
        // closed.
        answer(c.prepare);
        c.open();
        EXPECT_TRUE(w.UndoAvailable) << c.name;
        EXPECT_NE(Levels(w), before) << c.name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.name;
    }
}
