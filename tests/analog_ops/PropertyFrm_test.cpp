// The Qt form of the properties dialog over its model, offscreen: captions,
// typing through the key filter, buttons, Enter, and the modal entry.
#include "tests/analog_ops/PropertyFixture.h"

#include "analog_ops/PropertyFrm.h"
#include "platform/AresButton.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/QtDialogs.h"
#include "tests/support/DialogDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace quillon;
using namespace quillon::analog_ops;
using namespace quillon::core;

namespace {

using analog_ops::PropertyFrm;

// sendEvent delivers the press before it returns and needs no keyboard focus, so a test can check
// the outcome on its next line. No release event follows.
void Key(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

void Type(QLineEdit* edit, const std::string& keys) {
    for (char c : keys) {
        // Qt's key codes for digits, the point and capital letters equal their character codes, so
        // 'x' gives Key_A + 23, which is Key_X. The event's text keeps the character as written,
        // in lower case.
        const int key = (c >= '0' && c <= '9') ? Qt::Key_0 + (c - '0')
                        : c == '.'             ? Qt::Key_Period
                                               : Qt::Key_A + (std::toupper(c) - 'A');
        Key(edit, key, QString(QChar(c)));
    }
}

void Enter(QWidget* target) { Key(target, Qt::Key_Return, "\r"); }

// The old text goes by a selection and one Backspace, so the change takes the same path as real
// typing, key filter included. The field is empty for a moment, and stays so when `keys` is empty.
void Retype(QLineEdit* edit, const std::string& keys) {
    edit->selectAll();
    Key(edit, Qt::Key_Backspace, "\b");
    Type(edit, keys);
}

using PropertyForm = PropertyTest;

TEST_F(PropertyForm, ShowsTheModelAndItsCaptionsInTheLanguage) {
    LanguageIndex = LanguageEnglish;
    ASSERT_TRUE(OpenNew());
    // The form reads the model when it is built, so the model must have been loaded first. The
    // show() below is needed as well: isVisible() is false for every child of a hidden form.
    PropertyFrm form(model);
    form.show();
    EXPECT_EQ(form.findChild<QLabel*>("PropertyTitleLab")->text(), "Property Setting");
    EXPECT_EQ(form.findChild<QLabel*>("DotAmplLab")->text(), "Dot Vpp");
    EXPECT_EQ(form.OptFreq()->text(), "Frequency");
    EXPECT_EQ(form.OkAresBtn()->caption(), "Ok");
    EXPECT_EQ(form.CancelAresBtn()->caption(), "Cancel");
    EXPECT_EQ(form.DotnumTxt()->text(), "4096");
    EXPECT_EQ(form.AmplTxt()->text(), "2.0000");
    EXPECT_EQ(form.QuantTxt()->text(), "12");
    EXPECT_EQ(form.Freqtxt()->text(), "100.000000000");
    EXPECT_EQ(form.FrequnitCmb()->currentText(), "KHz");
    EXPECT_EQ(form.PeriodunitCmb()->currentIndex(), -1);
    EXPECT_TRUE(form.OptFreq()->isChecked());
    EXPECT_TRUE(form.Freqtxt()->isVisible());
    EXPECT_FALSE(form.Periodtxt()->isVisible());
    EXPECT_FALSE(form.UnitVAresBtn()->isEnabled());
    EXPECT_TRUE(form.UnitmVAresBtn()->isEnabled());

    // The language is given as an argument and takes effect on the open form, although
    // LanguageIndex still says English.
    form.ApplyPropertyLanguage(LanguageChinese);
    EXPECT_EQ(form.findChild<QLabel*>("PropertyTitleLab")->text(), "属性设置");
    EXPECT_EQ(form.OptPer()->text(), "周期");
    EXPECT_EQ(form.OkAresBtn()->caption(), "确定");
    form.ApplyPropertyLanguage(2);  // no language: nothing changes
    EXPECT_EQ(form.CancelAresBtn()->caption(), "取消");
}

// Every caption stands by what it names, in both languages: the frame
// captions on the top edge of a frame around their controls, each entry's
// caption before its box with room to spare, nothing outside the form.
TEST_F(PropertyForm, CaptionsStandByTheControlsTheyNameInBothLanguages) {
    ASSERT_TRUE(OpenNew());
    PropertyFrm form(model);
    form.show();
    // geometry() is relative to the parent widget, so comparing these rectangles with each other
    // and with form.rect() holds only while the named widgets sit directly on the form. A missing
    // name is recorded as a failure and yields an empty rectangle, so the remaining checks still
    // run.
    auto at = [&form](const char* name) {
        QWidget* w = form.findChild<QWidget*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w ? w->geometry() : QRect();
    };
    // Measures the text in the label's own font against the label's width. A missing label counts
    // as not fitting.
    auto textFits = [&form](const char* name) {
        auto* label = form.findChild<QLabel*>(name);
        return label && label->fontMetrics().horizontalAdvance(label->text()) <= label->width();
    };
    struct Frame {
        const char* frame;
        const char* caption;
        std::vector<const char*> inside;
    };
    const Frame frames[] = {
        {"DotAmplFrame", "DotAmplLab",
         {"DotnumTxt", "DotNumUp", "DotNumDn", "AmplTxt", "UnitVAresBtn", "UnitmVAresBtn", "QuantTxt",
          "QuantUp", "QuantDn", "DotNumLab", "AmplLab", "QuantLab"}},
        {"FreqFrame", "FreqLab",
         {"OptFreq", "OptPer", "Freqtxt", "FrequnitCmb", "Periodtxt", "PeriodunitCmb"}},
    };
    const std::pair<const char*, const char*> entries[] = {
        {"DotNumLab", "DotnumTxt"}, {"AmplLab", "AmplTxt"}, {"QuantLab", "QuantTxt"}};

    // Both languages are applied to the same form, since a caption that fits in one may be too
    // wide in the other.
    for (int language : {LanguageEnglish, LanguageChinese}) {
        SCOPED_TRACE(language == LanguageEnglish ? "English" : "Chinese");
        form.ApplyPropertyLanguage(language);
        const QRect dialog = form.rect();
        for (const Frame& f : frames) {
            const QRect frame = at(f.frame), caption = at(f.caption);
            EXPECT_TRUE(dialog.contains(frame)) << f.frame;
            // The caption lies across the frame's top edge, at its left.
            EXPECT_EQ(caption.top(), frame.top()) << f.caption;
            EXPECT_LT(caption.left() - frame.left(), 20) << f.caption;
            EXPECT_TRUE(frame.contains(caption)) << f.caption;
            EXPECT_TRUE(textFits(f.caption)) << f.caption;
            // The area left for controls is one pixel inside the frame at the sides and bottom,
            // but starts just below the middle of the caption at the top. With a caption 16 pixels
            // high that is 9 pixels under the frame's top edge.
            for (const char* name : f.inside)
                EXPECT_TRUE(frame.adjusted(1, caption.height() / 2 + 1, -1, -1).contains(at(name)))
                    << name << " inside " << f.frame;
        }
        EXPECT_FALSE(at("DotAmplFrame").intersects(at("FreqFrame")));
        for (const char* button : {"OkAresBtn", "CancelAresBtn"})
            EXPECT_FALSE(at(button).intersects(at("FreqFrame"))) << button;
        for (const auto& [caption, box] : entries) {
            // QRect::right() is the last pixel inside, so a difference of 4 leaves three free
            // pixels: a caption ending at 59 and a box starting at 63. The check after it asks
            // that the two overlap in height, which makes them stand side by side.
            const QRect c = at(caption), b = at(box);
            EXPECT_TRUE(textFits(caption)) << caption;
            EXPECT_GE(b.left() - c.right(), 4) << caption << " touches " << box;
            EXPECT_TRUE(c.top() < b.bottom() && b.top() < c.bottom()) << caption << " beside " << box;
        }
        // The spin and unit buttons keep clear of the next caption.
        EXPECT_GE(at("QuantLab").left() - at("UnitVAresBtn").right(), 4);
    }
}

TEST_F(PropertyForm, TypedValuesPassTheKeyFilterAndOkAppliesThem) {
    ASSERT_TRUE(OpenNew());
    PropertyFrm form(model);
    form.show();
    Retype(form.DotnumTxt(), "2x0.00");  // letters and the separator are dropped
    EXPECT_EQ(form.DotnumTxt()->text(), "2000");
    // Keys that type no character keep their own work.
    form.DotnumTxt()->setCursorPosition(0);
    // Delete arrives with character 127 as its text, which is no digit. It must still reach the
    // edit, where it removes the 2 before the cursor; Home comes with no text at all and must move
    // the cursor as usual.
    Key(form.DotnumTxt(), Qt::Key_Delete, QString(QChar(127)));
    EXPECT_EQ(form.DotnumTxt()->text(), "000");
    Key(form.DotnumTxt(), Qt::Key_Home, "");
    Type(form.DotnumTxt(), "2");
    EXPECT_EQ(form.DotnumTxt()->text(), "2000");
    Retype(form.AmplTxt(), "25");
    EXPECT_EQ(form.AmplTxt()->text(), "20.0000");  // clamped while typing

    // The 20.0000 left by the clamp is now read as 20 mV. That is exactly the minimum of NornC, so
    // the text stays and the value becomes 0.02 V.
    form.UnitmVAresBtn()->click();
    EXPECT_TRUE(form.UnitVAresBtn()->isEnabled());
    EXPECT_FALSE(form.UnitmVAresBtn()->isEnabled());
    EXPECT_EQ(form.AmplTxt()->text(), "20.0000");
    EXPECT_DOUBLE_EQ(model.PropVpp, 0.02);

    // One click has to give one step: the press moves 12 to 13 and starts the timer, and the
    // release ends it before a tick can add another.
    form.findChild<platform::AresButton*>("QuantUp")->click();
    EXPECT_EQ(form.QuantTxt()->text(), "13");
    EXPECT_FALSE(form.Timer1()->isActive());  // the release stopped the repeat

    // Switching the entry shows the same wave the other way round: 100 KHz is a period of 0.00001
    // s, shown as 10.00 uS.
    form.OptPer()->click();
    EXPECT_TRUE(form.Periodtxt()->isVisible());
    EXPECT_FALSE(form.Freqtxt()->isVisible());
    EXPECT_EQ(form.Periodtxt()->text(), "10.00");
    EXPECT_EQ(form.PeriodunitCmb()->currentText(), "uS");

    // OK writes to slot 0, the first free one, and the stored period is the one held since
    // opening, as the switch of entry did not alter it.
    form.OkAresBtn()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(PropertyDialogOk);
    EXPECT_EQ(AnalogWaves[0].MaxDots, 2000);
    EXPECT_DOUBLE_EQ(AnalogWaves[0].Vpp, 0.02);
    EXPECT_EQ(AnalogWaves[0].Quantization, 13);
    EXPECT_DOUBLE_EQ(AnalogWaves[0].Period, 0.00001);
}

TEST_F(PropertyForm, EnterRunsOkAndCancelAppliesNothing) {
    ASSERT_TRUE(OpenNew());
    {
        PropertyFrm form(model);
        form.show();
        // Enter comes straight after the typing, with the field never left, so OK itself has to
        // raise 3 to the minimum of 8.
        Retype(form.DotnumTxt(), "3");
        Enter(form.DotnumTxt());
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(AnalogWaves[0].MaxDots, 8);
    }
    // The first part set the flag and filled the record. Both are cleared so that a Cancel which
    // applied anything would show.
    PropertyDialogOk = false;
    AnalogWaves[0] = AnalogWaveRecord{};
    ASSERT_TRUE(OpenNew());
    {
        PropertyFrm form(model);
        form.show();
        Retype(form.DotnumTxt(), "1234");
        Enter(form.CancelAresBtn());
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(PropertyDialogOk);
        EXPECT_EQ(AnalogWaves[0].MaxDots, 0);
    }
    // The field shows 8 and not 1234 because loading reads the stored defaults again and Cancel
    // stored none. Slot 0 is also still free: OK filled its record without marking it used.
    ASSERT_TRUE(OpenNew());
    {
        // Enter on a spin button runs OK, not a step: the stored 8 points
        // of the first opening are applied as they are.
        PropertyFrm form(model);
        form.show();
        EXPECT_EQ(form.DotnumTxt()->text(), "8");
        Enter(form.findChild<platform::AresButton*>("DotNumUp"));
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(AnalogWaves[0].MaxDots, 8);
    }
}

// Whichever window is active, the dialog belongs to the main window, and the
// desktop names it by the caption it draws, in the language shown.
TEST_F(PropertyForm, EntryShowsADialogOfTheMainWindowTitledByItsCaption) {
    QWidget mainWindow;
    mainWindow.show();
    // InstallQtDialogs takes a plain function pointer, and a lambda with captures does not convert
    // to one. The static variable carries the window to the provider instead.
    static QWidget* main = nullptr;
    main = &mainWindow;
    // Only the main-window provider is wanted here: the scripted boxes and
    // file dialogs of the test stay in place.
    auto installParent = [](QWidget* (*provider)()) {
        // InstallQtDialogs puts its own responders in place, so the current ones are taken out
        // first and set again afterwards.
        auto messagesBefore = platform::SetMessageResponder(nullptr);
        auto filesBefore = platform::SetFileDialogResponder(nullptr);
        platform::InstallQtDialogs(provider);
        platform::SetMessageResponder(messagesBefore);
        platform::SetFileDialogResponder(filesBefore);
    };
    installParent([]() -> QWidget* { return main; });
    QWidget other;  // another window has the focus
    other.show();
    other.activateWindow();
    for (auto [language, title] : {std::pair{LanguageEnglish, "Property Setting"},
                                   std::pair{LanguageChinese, "属性设置"}}) {
        LanguageIndex = language;
        bool seen = false;
        // The timer is set before RunPropertyDialog because that call blocks until the dialog
        // closes; the callback runs inside its event loop. `title` is copied by name since C++17
        // does not let a lambda capture a structured binding directly.
        QTimer::singleShot(0, [&, title = title] {
            auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            seen = true;
            EXPECT_EQ(form->objectName(), "PropertyFrm");
            EXPECT_EQ(form->parentWidget(), &mainWindow);
            EXPECT_TRUE(form->windowFlags() & Qt::Dialog);
            EXPECT_EQ(form->windowTitle().toStdString(), title);
            form->reject();
        });
        EXPECT_FALSE(RunPropertyDialog(false));
        // Without this flag the test could pass with the callback never having looked at a form.
        EXPECT_TRUE(seen);
    }
    // The provider is removed before mainWindow goes out of scope, so no later dialog can ask for
    // a window that is gone.
    installParent(nullptr);
    main = nullptr;
}

// Rework > Property... on a 64-point wave with the real message boxes, keys
// typed into the form: an emptied points field is refused and 8 points,
// answered No, go back to the dialog with the wave whole; OK answered Yes
// cuts the wave to 8 points.
TEST_F(PropertyForm, EmptyLengthIsRefusedAndACutIsAskedInRealMessageBoxes) {
    auto messagesBefore = platform::SetMessageResponder(nullptr);
    auto filesBefore = platform::SetFileDialogResponder(nullptr);
    platform::InstallQtDialogs(nullptr);
    LanguageIndex = LanguageEnglish;
    ASSERT_TRUE(OpenModify(0, Wave(64, 64, 4.0, 0.25)));
    {
        PropertyFrm form(model);
        form.show();
        // The answers are given in the order the boxes will appear: the refused empty field, the
        // first cut, the second cut. The driver must be started before the first Enter, because
        // each box blocks the test until it is answered.
        DialogDriver driver;
        driver.PressMessageButton(QMessageBox::Ok);
        driver.PressMessageButton(QMessageBox::No);
        driver.PressMessageButton(QMessageBox::Yes);
        driver.Start();
        Retype(form.DotnumTxt(), "");
        Enter(form.DotnumTxt());
        EXPECT_TRUE(form.isVisible());
        // After the refusal the field stays empty; the 64 points held are not written back.
        EXPECT_EQ(form.DotnumTxt()->text(), "");
        Retype(form.DotnumTxt(), "8");
        Enter(form.DotnumTxt());
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(AnalogWaves[0].MaxDots, 64);
        EXPECT_EQ(AnalogWaves[0].DataDots, 64);
        EXPECT_TRUE(redraws.empty());
        // The No is not remembered, so pressing OK again asks the same question again. Only the
        // Yes changes the record.
        form.OkAresBtn()->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(AnalogWaves[0].MaxDots, 8);
        EXPECT_EQ(AnalogWaves[0].DataDots, 8);
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(driver.Unexpected(), 0u);
        // All 64 points are defined and 8 remain, hence 64 - 8 = 56.
        const std::string cut = "Shortening the wave cuts its last 56 defined points, which cannot be undone. Continue?";
        EXPECT_EQ(driver.seenTexts,
                  (std::vector<std::string>{"You have input the empty value , Please input again!", cut, cut}));
        ASSERT_EQ(driver.seenButtons.size(), 3u);
        EXPECT_EQ(driver.seenButtons[1], QMessageBox::Yes | QMessageBox::No);
    }
    // The form and the driver are gone by now, and the scripted responders return before the
    // fixture is taken down.
    platform::SetMessageResponder(messagesBefore);
    platform::SetFileDialogResponder(filesBefore);
}

TEST_F(PropertyForm, EntryShowsTheFormModally) {
    // RunPropertyDialog builds the form itself and hands out no pointer, so the callback finds it
    // among the top-level windows by object name. Its click on OK is what ends the modal loop and
    // lets the call return true.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<QDialog*>(w); form && form->objectName() == "PropertyFrm") {
                auto* edit = form->findChild<QLineEdit*>("DotnumTxt");
                Retype(edit, "700");
                form->findChild<platform::AresButton*>("OkAresBtn")->click();
            }
    });
    EXPECT_TRUE(RunPropertyDialog(false));
    EXPECT_EQ(AnalogWaves[0].MaxDots, 700);
    EXPECT_FALSE(PropertyModifyMode);
}

}  // namespace
