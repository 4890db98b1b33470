// A wave window closed with its caption close button is destroyed once the
// events are processed, whatever was done in it before: nothing keeps the
// window, its pictures or its buffers alive after the close.
#include "mdi/CaptionedChildWindow.h"
#include "files/AnalogFiles.h"
#include "files/AnalogFileCommands.h"
#include "platform/FileDialog.h"
#include "shell/AnalogCommands.h"
#include "tests/app/WiredProgram.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <functional>
#include <vector>
#include <optional>
#include <string>

using namespace quillon;
using namespace quillon::core;

namespace {

class ClosedWindowGoneTest : public ShownProgramTest {
protected:
    // The user's actions, each one handled by the running event loop as the
    // program's own loop handles them, a moment apart; the loop then runs a
    // moment more.
    static void AsTheUser(const std::vector<std::function<void()>>& actions) {
        QEventLoop loop;
        std::size_t next = 0;
        std::function<void()> step = [&] {
            if (next == actions.size()) {
                QTimer::singleShot(80, &loop, &QEventLoop::quit);
                return;
            }
            actions[next++]();
            QTimer::singleShot(40, &loop, step);
        };
        QTimer::singleShot(0, &loop, step);
        loop.exec();
    }

    // Presses Enter on the modal dialog once it is shown.
    static void EnterOnNextModal() {
        QTimer::singleShot(10, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                EnterOnNextModal();
                return;
            }
            QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
            for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(target, &e);
            }
        });
    }

    // A wave of 2000 dots with room for 4096 opened from a text file, the
    // file dialog answered with it.
    mdi::ChildWindow* OpenFromFile() {
        AnalogWaveRecord w;
        w.MaxDots = 4096;
        w.DataDots = 2000;
        w.Vpp = 2.0;
        w.Period = 0.00001;
        w.Quantization = 12;
        w.LastIndex = w.DataDots - 1;
        w.Points.resize(static_cast<std::size_t>(w.MaxDots) + 1);
        for (int i = 0; i < w.DataDots; ++i)
            w.Points[static_cast<std::size_t>(i)] = {double(i), std::sin(i * 0.01) * 0.5};
        w.SegmentCount = 1;
        w.Segments = files::SingleFreeSegment(w.DataDots);
        const std::string path = TempFolder() + "/wave.txt";
        std::string reason;
        EXPECT_TRUE(files::WriteAnalogWaveFile(w, path, reason)) << reason;
        previousFiles_ = platform::SetFileDialogResponder([path](const platform::FileDialogRequest&) {
            return std::optional<platform::FileDialogResult>(platform::FileDialogResult{path, 1});
        });
        files::OpenAnalogWave();
        Settle();
        return mdi::ActiveChildWindow();
    }
    void TearDown() override {
        platform::SetFileDialogResponder(previousFiles_);
        ShownProgramTest::TearDown();
    }

private:
    platform::FileDialogResponder previousFiles_;
};

struct Edit {
    const char* name;
    std::function<void()> run;
};

TEST_F(ClosedWindowGoneTest, TheCaptionCloseButtonDestroysTheWindow) {
    const Edit edits[] = {
        {"no edit", [] {}},
        {"Save", [] { files::SaveAnalogWave(ActiveAnalogSlot()); }},
        {"side-bar Sine, OK, Save", [] {
             EnterOnNextModal();
             shell::Services().SideBarToolClick(0);
             files::SaveAnalogWave(ActiveAnalogSlot());
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        QPointer<mdi::ChildWindow> alive;
        AsTheUser({[&] { alive = OpenFromFile(); }, edit.run, [&] {
                       if (alive) ClickCaptionButton(alive, 1);
                   }});
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(form->findChildren<analog_view::WaveFrm*>().size(), 0);
    }
}

}  // namespace
