// The program's dialogs are dialogs of the main window to the desktop: the
// main window is their parent (so the window manager keeps them above it
// and lists no separate program), and their window title is the caption
// they draw.
#include "tests/shell/MainWindowFixture.h"

#include "platform/DrawnMenu.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <string>

using namespace quillon;
using namespace quillon::core;

namespace {

using DialogWindowsTest = MainWindowTest;

TEST_F(DialogWindowsTest, AboutBoxIsADialogOfTheMainWindowTitledByItsCaption) {
    struct Case {
        int language;
        const char* title;
    };
    for (const Case& c : {Case{LanguageEnglish, "About Quillon"}, Case{LanguageChinese, "关于Quillon"}}) {
        Load();  // starts in English
        LanguageIndex = c.language;
        form->show();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->objectName(), "AboutFrm");
            EXPECT_EQ(box->parentWidget(), form.get());
            EXPECT_TRUE(box->windowFlags() & Qt::Dialog);
            EXPECT_EQ(box->windowTitle().toStdString(), c.title);
            EXPECT_EQ(box->findChild<QLabel*>("AboutLbl")->text(), box->windowTitle());
            box->reject();
        });
        form->MenuForm()->trigger("MnuHelp_About");
        EXPECT_TRUE(seen);
        form.reset();
    }
}

}  // namespace
