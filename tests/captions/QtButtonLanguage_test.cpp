// The standard buttons of the real Qt message box follow the language the
// user switches to, and back; without Qt's Chinese catalogue they stay in
// English and nothing is said.
#include "captions/Language.h"
#include "core/Globals.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"
#include "platform/QtDialogs.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QTranslator>

#include <map>
#include <ostream>
#include <string>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::captions;

// Failures show the button texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// The function that supplies a parent for the boxes; here they open without one.
QWidget* NoParent() { return nullptr; }

// The texts of a Yes/No/Cancel box's buttons, as the user sees them.
using ButtonTexts = std::map<QMessageBox::StandardButton, QString>;

// Sends messages to the real Qt box and reads its buttons, where the other tests answer messages
// by script.
class QtButtonLanguageTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        // An empty responder takes the scripted one out of the way, so that ShowMessage reaches
        // the Qt dialog. The old one is kept to be put back.
        previous = platform::SetMessageResponder({});
        platform::InstallQtDialogs(&NoParent);
    }
    void TearDown() override {
        // The Qt language, the translations folder and the responder outlive a single test, so
        // they are reset here, before the base tear-down.
        platform::UseQtLanguage(false);
        platform::SetQtTranslationsFolder("");
        platform::SetMessageResponder(previous);
        QuillonTest::TearDown();
    }

    // ShowMessage does not return until the box is answered, so the reading step is queued with
    // the driver first. Once the box is up, the step copies the button texts and clicks Cancel,
    // which closes the box and gives the Cancel checked below.
    ButtonTexts AskAndRead() {
        ButtonTexts texts;
        DialogDriver driver;
        driver.Then<QMessageBox>([&texts](QMessageBox* box) {
            for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                if (QAbstractButton* button = box->button(b)) texts[b] = button->text();
            box->button(QMessageBox::Cancel)->click();
        });
        driver.Start();
        EXPECT_EQ(platform::ShowMessage("Save?", "Quillon", platform::MsgButtons::YesNoCancel),
                  platform::MsgAnswer::Cancel);
        // Confirms that the step really ran.
        EXPECT_TRUE(driver.Done());
        return texts;
    }

    platform::MessageResponder previous;
};

// What Qt's own catalogue gives for a button's English text.
ButtonTexts Expected(QTranslator* catalogue) {
    // A null catalogue, or one without an entry for the text, gives back the English source. The &
    // in the source marks the shortcut key and is part of the compared text.
    auto text = [catalogue](const char* english) {
        const QString t = catalogue ? catalogue->translate("QPlatformTheme", english) : QString();
        return t.isEmpty() ? QString::fromLatin1(english) : t;
    };
    return {{QMessageBox::Yes, text("&Yes")}, {QMessageBox::No, text("&No")},
            {QMessageBox::Cancel, text("Cancel")}};
}

TEST_F(QtButtonLanguageTest, StandardButtonsFollowTheLanguageBothWays) {
    QTranslator chinese;
    ASSERT_TRUE(chinese.load("qtbase_zh_CN", QString::fromStdString(platform::QtTranslationsFolder())))
        << "Qt's Chinese catalogue (qt6-translations-l10n) is not installed";
    const ButtonTexts english = Expected(nullptr);
    const ButtonTexts inChinese = Expected(&chinese);
    // If a Chinese text equalled the English one, the checks below could not notice a switch that
    // did nothing.
    for (const auto& [button, text] : inChinese) EXPECT_NE(text, english.at(button));

    EXPECT_EQ(AskAndRead(), english);
    SwitchLanguage(LanguageChinese);
    EXPECT_EQ(AskAndRead(), inChinese);
    SwitchLanguage(LanguageEnglish);
    EXPECT_EQ(AskAndRead(), english);
    // The second switch to Chinese shows that going back to English does not stop the catalogue
    // from being used again.
    SwitchLanguage(LanguageChinese);
    EXPECT_EQ(AskAndRead(), inChinese);
}

TEST_F(QtButtonLanguageTest, WithoutTheCatalogueTheButtonsStayEnglishQuietly) {
    // This folder is never created. It is set before the switch, so the switch already has no
    // catalogue to find; the language index still changes, and just the buttons stay English.
    platform::SetQtTranslationsFolder(TempFolder() + "/no-such-folder");
    SwitchLanguage(LanguageChinese);
    EXPECT_EQ(LanguageIndex, LanguageChinese);
    EXPECT_EQ(AskAndRead(), Expected(nullptr));
}

}  // namespace
