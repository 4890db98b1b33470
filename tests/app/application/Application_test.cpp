// The program's application object as the last line of defence: a
// std::bad_alloc that an event's handling lets out, in the main event loop
// or in a dialog's own, is told in "Not enough memory." (in the program's
// language) and the program goes on: later events are still delivered, the
// loop still ends as it is asked to, the dialog still answers.
#include "app/Application.h"
#include "core/Globals.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace quillon;

namespace {

// Runs out of memory in its handling of every event it is sent.
class Starved : public QObject {
protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::bad_alloc();
        return QObject::event(e);
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::SetMessageResponder([this](const platform::MessageRequest& r) {
            shown.push_back(r.text);
            return platform::MsgAnswer::Ok;
        });
    }
    void TearDown() override {
        platform::SetMessageResponder(previous_);
        core::LanguageIndex = core::LanguageEnglish;
    }

    std::vector<std::string> shown;

private:
    platform::MessageResponder previous_;
};

TEST_F(ApplicationTest, ABadAllocFromAnEventIsToldAndTheLoopGoesOn) {
    ASSERT_NE(dynamic_cast<app::Application*>(QCoreApplication::instance()), nullptr);
    struct Case {
        int language;
        const char* text;
    };
    for (const Case& c : {Case{core::LanguageEnglish, "Not enough memory."}, Case{core::LanguageChinese, "内存不足。"}}) {
        SCOPED_TRACE(c.text);
        core::LanguageIndex = c.language;
        shown.clear();
        Starved starved;
        // Two events that run out, one after the other, then one that ends
        // the loop: each is delivered in turn.
        QCoreApplication::postEvent(&starved, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&starved, new QEvent(QEvent::User));
        bool after = false;
        QTimer::singleShot(0, [&] {
            after = true;
            QCoreApplication::exit(7);
        });
        EXPECT_EQ(QCoreApplication::exec(), 7);
        EXPECT_TRUE(after);
        EXPECT_EQ(shown, (std::vector<std::string>{c.text, c.text}));
    }
}

TEST_F(ApplicationTest, ABadAllocInADialogIsToldAndTheDialogGoesOn) {
    core::LanguageIndex = core::LanguageEnglish;
    QDialog dialog;
    Starved starved;
    bool accepted = false;
    // While the dialog is up: a command of it runs out, then it is accepted.
    QTimer::singleShot(0, &dialog, [&] {
        QCoreApplication::postEvent(&starved, new QEvent(QEvent::User));
        QTimer::singleShot(0, &dialog, [&] {
            accepted = dialog.isVisible();
            dialog.accept();
        });
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(shown, std::vector<std::string>{"Not enough memory."});
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app::Application application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
