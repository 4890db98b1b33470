// What the program keeps from one user's round of work to the next: in one
// running program (started offscreen as main starts it, its event loop
// running), cycles of File > Open > Analog Waveform (a .txt wave, its path
// typed into the program's file dialog), an edit (Math > Window > Hamming,
// which takes the undo copy), File > Save (to the wave's own file), each menu
// popped and its item picked as a user does, and a close of the window (the
// deferred deletes run by the event loop). The file dialog is answered at
// once (user 0), or as a user answers it (user 1): shown a moment and
// painted with its listing, the name typed key by key, Enter pressed. The
// resident memory (from /proc/self/statm) is read after each cycle, once
// the allocator has returned what it holds free (QUILLON_UNTRIMMED=1 reads
// it as it is). Arguments: the number of cycles, the wave's points and the
// way of answering. Counters, in MB: StartMB before the first cycle,
// After50MB after the first 50 (the one-time costs of a first window, its
// dialog, fonts and artwork are paid by then), EndMB after the last,
// GrowthPer100MB, the resident growth from the 50th cycle to the last per
// 100 cycles (what a cycle keeps), and HeldGrowthPer100MB, the same of the
// bytes held allocated (what is kept, as opposed to memory the allocator
// could not give back). Settings go to a temporary folder.
//
//   build/bin/open_cycle_bench                                  # all
//   build/bin/open_cycle_bench --benchmark_filter=user:1        # as a user answers
//   QT_QPA_PLATFORM=xcb xvfb-run -a build/bin/open_cycle_bench  # on an X server
#include "analog_view/WaveFrm.h"
#include "bench/support/BenchProgram.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "platform/MessageBox.h"
#include "platform/QtDialogs.h"
#include "platform/SideBar.h"
#include "shell/MainForm.h"
#include "tests/support/DialogDriver.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QThread>
#include <QTimer>

#include <malloc.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::bench;
using namespace quillon::core;

namespace {

constexpr int SettledCycles = 50;

// The bytes the program holds allocated, in MB (mallinfo2).
double InUseMB() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1048576.0;
}

struct Program : BenchProgram {
    Program() : BenchProgram("open_cycle_bench") {
        form->resize(1300, 900);
        InstrumentType = InstrumentNornC;
        ApplyInstrumentLimits();
        // The program's own file dialog (answered below as a user would), and
        // any message taken down and answered OK: none is expected.
        dialogOwner = form;
        platform::InstallQtDialogs([] { return dialogOwner; });
        platform::SetMessageResponder([this](const platform::MessageRequest& m) {
            messages.push_back(m.text);
            return platform::MsgAnswer::Ok;
        });
    }

    // The file of a wave of `points` points, written the first time it is
    // asked for.
    std::string WaveFile(int points) {
        const std::string path = PathOf(points);
        if (!std::filesystem::exists(path)) WriteWave(points, points);
        return path;
    }
    // Writes that file with only its first `defined` points defined.
    void WriteWave(int points, int defined) {
        WriteWaveFile(PathOf(points), points, [](int i) { return std::sin(i * 0.01) * 0.8; }, defined);
    }
    std::string PathOf(int points) const { return folder + "/wave" + std::to_string(points) + ".txt"; }

    std::vector<std::string> messages;
    static inline QWidget* dialogOwner = nullptr;
};

// Pops the menu of the menu bar's button `button` as a click on it does and,
// once the menu is up, picks `item` as a user's click would: the menu closes
// and the item's command runs from the event loop.
void PickMenuItem(shell::MainForm& form, int button, const std::string& item) {
    QAction* action = form.MenuForm()->item(item);
    if (!action) return;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        poll.stop();
        menu->close();
        action->trigger();
    });
    poll.start();
    form.MnuBtnAresBtn_MouseClick(button);
}

constexpr int FileMenu = 0, MathMenu = 5;

// Runs the event loop for `ms` milliseconds.
void RunEventsFor(int ms) {
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec();
}

// Acts on the file dialog as a user does: the dialog is painted with its
// folder's listing (waited for, as the eye waits), the path is typed into
// its name field key by key (the completer following), and Enter pressed.
void TypePathAsAUser(QFileDialog* dialog, const std::string& path) {
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!edit) {
        dialog->reject();
        return;
    }
    RunEventsFor(50);
    dialog->grab();
    edit->setFocus();
    // Typed as a user types it: the name alone when the dialog shows its folder.
    QString typed = QString::fromStdString(path);
    const QFileInfo file(typed);
    if (QFileInfo(dialog->directory().absolutePath()) == QFileInfo(file.absolutePath())) typed = file.fileName();
    for (const QChar c : typed) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
        QApplication::processEvents();
    }
    dialog->grab();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
}

// Runs the steps one at a time from the event loop, as a user's clicks come:
// the next runs once the loop is back at its own level (no menu or dialog of
// the last step up) and has handled what the last one posted.
void RunInEventLoop(const std::vector<std::function<void()>>& steps) {
    QEventLoop loop;
    const int level = QThread::currentThread()->loopLevel() + 1;
    std::size_t next = 0;
    std::function<void()> advance = [&] {
        if (QThread::currentThread()->loopLevel() == level) {
            if (next == steps.size()) {
                loop.quit();
                return;
            }
            steps[next++]();
        }
        QMetaObject::invokeMethod(&loop, advance, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&loop, advance, Qt::QueuedConnection);
    loop.exec();
}

void BM_OpenEditSaveClose(benchmark::State& state) {
    static Program program;
    const int cycles = static_cast<int>(state.range(0));
    const std::string path = program.WaveFile(static_cast<int>(state.range(1)));
    const bool asAUser = state.range(2) != 0;
    const bool sideBarSine = state.range(3) != 0;
    std::vector<double> resident, inUse;
    bool failed = false;
    for (auto _ : state) {
        resident.assign(1, ResidentMB());
        inUse.assign(1, InUseMB());
        for (int c = 0; c < cycles && !failed; ++c) {
            int slot = -1;
            // The side bar's Sine adds its points to the wave's defined half
            // and Save keeps them: the file starts each cycle as it was.
            if (sideBarSine) program.WriteWave(static_cast<int>(state.range(1)), static_cast<int>(state.range(1)) / 2);
            // The Open dialog, once up, gets the file's path typed into it
            // and its Open button pressed.
            DialogDriver driver;
            if (asAUser)
                driver.Then<QFileDialog>([&](QFileDialog* d) { TypePathAsAUser(d, path); });
            else
                driver.TypePath(path);
            // The side bar's Sine shows the standard wave dialog: painted (as
            // the eye waits for it), then OK'd with Enter in its first field.
            if (sideBarSine)
                driver.Then<QDialog>([](QDialog* d) {
                    RunEventsFor(50);
                    d->grab();
                    QWidget* field = d->focusWidget();
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(field ? field : d, &enter);
                });
            driver.Start();
            shell::MainForm& form = *program.form;
            RunInEventLoop({
                [&] { PickMenuItem(form, FileMenu, "MnuFile_Open_Analog"); },
                [&] {
                    slot = AnalogSlotOf(path);
                    if (slot < 0) return;
                    if (!sideBarSine)
                        PickMenuItem(form, MathMenu, "MnuMath_Win_Hamming");
                    else if (auto* bar = form.findChild<platform::SideBar*>())
                        emit bar->ToolClick(0);
                },
                [&] {
                    if (slot >= 0) PickMenuItem(form, FileMenu, "MnuFile_Save");
                },
                [&] {
                    if (slot >= 0)
                        if (analog_view::WaveFrm* w = AnalogWindowForms[static_cast<std::size_t>(slot)]) w->close();
                },
                [] {},
            });
            const bool saved = slot >= 0 && !AnalogWaves[static_cast<std::size_t>(slot)].Modified;
            if (slot < 0 || !saved || AnalogSlotOf(path) >= 0 || !program.messages.empty() ||
                !driver.Done()) {
                failed = true;
                state.SkipWithError(program.messages.empty() ? "the wave did not open and close"
                                                             : program.messages.front().c_str());
                break;
            }
            resident.push_back(ResidentMB());
            inUse.push_back(InUseMB());
        }
    }
    if (failed || static_cast<int>(resident.size()) <= SettledCycles + 1) return;
    const double settled = resident[SettledCycles];
    state.counters["StartMB"] = resident.front();
    state.counters["After50MB"] = settled;
    state.counters["EndMB"] = resident.back();
    state.counters["GrowthPer100MB"] =
        (resident.back() - settled) * 100.0 / static_cast<double>(resident.size() - 1 - SettledCycles);
    state.counters["HeldGrowthPer100MB"] =
        (inUse.back() - inUse[SettledCycles]) * 100.0 / static_cast<double>(inUse.size() - 1 - SettledCycles);
}
BENCHMARK(BM_OpenEditSaveClose)
    ->ArgNames({"cycles", "points", "user", "sine"})
    ->Args({300, 16384, 0, 0})
    ->Args({300, 16384, 1, 0})
    ->Args({300, 16384, 1, 1})
    ->Args({1000, 16384, 0, 0})
    ->Args({300, 1048576, 0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
