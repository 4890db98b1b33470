// Memory running out part way through a command that builds or refills a
// window, once its input is read: at each allocation step in turn, the step
// fails as the allocation would (std::bad_alloc), and the command must end
// in "Not enough memory." with nothing of it left behind (no window, no
// taken slot, the open wave untouched). The step after the last one lets
// the command finish, so every step of it is tried.
#include "analog_ops/PropertyDialog.h"
#include "analog_ops/PropertyModel.h"
#include "core/AnalogWindows.h"
#include "core/MemorySteps.h"
#include "digital/DigitRecords.h"
#include "digital_view/DigitWaveFrm.h"
#include "files/AnalogFileCommands.h"
#include "files/AnalogFiles.h"
#include "files/DigitalFileCommands.h"
#include "files/DigitalFiles.h"
#include "platform/FileDialog.h"
#include "platform/QtDialogs.h"
#include "platform/Settings.h"
#include "platform/SharedPictureStyle.h"
#include "shell/AnalogCommands.h"
#include "tests/app/WiredProgram.h"
#include "tests/support/DialogDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMdiArea>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// What a test sees of the program's windows and slots.
struct WindowState {
    int analogCount = 0, digitCount = 0, childWindows = 0;
    std::vector<bool> analogUsed, digitUsed;
    bool analogReady = false, digitReady = false;
    bool operator==(const WindowState& o) const {
        return analogCount == o.analogCount && digitCount == o.digitCount && childWindows == o.childWindows &&
               analogUsed == o.analogUsed && digitUsed == o.digitUsed && analogReady == o.analogReady &&
               digitReady == o.digitReady;
    }
};

std::string Describe(const WindowState& s) {
    std::string text = "analog " + std::to_string(s.analogCount) + " digital " + std::to_string(s.digitCount) +
                       " child windows " + std::to_string(s.childWindows) + " used";
    for (bool u : s.analogUsed) text += u ? " A" : " -";
    for (bool u : s.digitUsed) text += u ? " D" : " -";
    text += s.analogReady ? " ready" : " not ready";
    text += s.digitReady ? " ready" : " not ready";
    return text;
}

class OutOfMemoryTest : public ShownProgramTest {
protected:
    void SetUp() override {
        ShownProgramTest::SetUp();
        InstrumentType = InstrumentNornC;
        ApplyInstrumentLimits();
    }
    void TearDown() override {
        SetAllocationStepHandler({});
        platform::SetFileDialogResponder({});
        analog_ops::SetPropertyDialogShow({});
        ShownProgramTest::TearDown();
    }

    WindowState State() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowState s;
        s.analogCount = AnalogWindowCount;
        s.digitCount = digital::DigitWindowCount;
        s.childWindows = static_cast<int>(form->MdiArea()->subWindowList().size());
        for (int i = 0; i < MaxAnalogWindows; ++i) s.analogUsed.push_back(AnalogSlotUsed[static_cast<std::size_t>(i)]);
        for (int i = 0; i < digital::MaxDigitWindows; ++i)
            s.digitUsed.push_back(digital::DigitSlotUsed[static_cast<std::size_t>(i)]);
        s.analogReady = AnalogWindowReady;
        s.digitReady = digital::DigitWindowReady;
        return s;
    }

    void AnswerFileDialog(const std::string& path) {
        platform::SetFileDialogResponder([path](const platform::FileDialogRequest&) {
            return std::optional<platform::FileDialogResult>(platform::FileDialogResult{path, 1});
        });
    }

    // A one-channel pattern "CLK" of these levels, written as a pattern file
    // in the test's folder and answered to the next file dialog.
    void AnswerClockPattern(const std::vector<digital::DigitSampleWord>& words) {
        digital::DigitWaveRecord d;
        d.MaxDots = 8;
        d.Rate = 100000;
        d.Position = 1;
        d.RowCount = 1;
        d.ChannelCount = 1;
        d.SampleLength = static_cast<int>(words.size());
        d.ChannelMask = 1;
        d.Samples.assign(words.begin(), words.end());
        d.Samples.push_back(0);
        digital::DigitEntryRecord clock;
        clock.Name = "CLK";
        clock.Width = 1;
        clock.Length = static_cast<int>(words.size());
        d.Rows = {clock, digital::DigitEntryRecord{}};
        files::StringSink sink;
        ASSERT_TRUE(files::WriteDigitalPatternFile(d, sink));
        const std::string path = TempFolder() + "/clock.DPAT";
        std::ofstream(path, std::ios::binary) << sink.bytes;
        AnswerFileDialog(path);
    }

    std::string AnalogFile(int points) {
        AnalogWaveRecord w;
        w.MaxDots = w.DataDots = points;
        w.Vpp = 2.0;
        w.Period = 0.001;
        w.Quantization = 14;
        w.LastIndex = points - 1;
        w.Points.resize(static_cast<std::size_t>(points) + 1);
        for (int i = 0; i < points; ++i) w.Points[static_cast<std::size_t>(i)] = {double(i), std::sin(i * 0.01) * 0.5};
        w.SegmentCount = 1;
        w.Segments = files::SingleFreeSegment(points);
        const std::string path = TempFolder() + "/wave" + std::to_string(points) + ".txt";
        std::string reason;
        EXPECT_TRUE(files::WriteAnalogWaveFile(w, path, reason)) << reason;
        return path;
    }

    // Runs `command` once per allocation step, the step failing, until a run
    // passes its last step; returns the number of steps found. Each failed
    // run must tell `expected` and leave the windows as they were, and
    // `unchanged` must hold after it.
    int EveryStepFails(const std::function<void()>& command, const std::string& expected,
                       const std::function<void()>& unchanged = [] {}) {
        return EveryStepFails(command, [expected](const std::string&) { return expected; }, unchanged);
    }
    // The same, the message expected depending on the step that failed.
    int EveryStepFails(const std::function<void()>& command,
                       const std::function<std::string(const std::string& step)>& expected,
                       const std::function<void()>& unchanged = [] {}) {
        const WindowState before = State();
        for (int failing = 0;; ++failing) {
            SCOPED_TRACE("failing step " + std::to_string(failing));
            int steps = 0;
            std::string failed;
            SetAllocationStepHandler([&](const char* step) {
                if (steps++ == failing) {
                    failed = step;
                    throw std::bad_alloc();
                }
            });
            messages->shown.clear();
            messages->Expect(platform::MsgAnswer::Ok);
            command();
            SetAllocationStepHandler({});
            Settle();
            if (failed.empty()) {
                // Every step passed: the command finished.
                if (messages->Pending() > 0) {
                    messages.reset();  // gives the responder back before the next takes it
                    messages = std::make_unique<ScriptedMessages>();
                }
                return failing;
            }
            SCOPED_TRACE("at the step \"" + failed + "\"");
            EXPECT_EQ(messages->shown.size(), 1u);
            if (!messages->shown.empty()) {
                EXPECT_EQ(messages->shown[0].text, expected(failed));
            }
            const WindowState after = State();
            EXPECT_TRUE(after == before) << Describe(before) << "\nbecame\n" << Describe(after);
            unchanged();
            if (HasFailure()) return failing;
        }
    }
};

TEST_F(OutOfMemoryTest, OpenOfAnAnalogWaveEndsInTheMessageWithNoWindowLeft) {
    // A window open before, so that the new one has another to step from.
    AnswerFileDialog(AnalogFile(64));
    files::OpenAnalogWave();
    Settle();
    ASSERT_EQ(AnalogWindowCount, 1);

    AnswerFileDialog(AnalogFile(4096));
    const int steps = EveryStepFails([] { files::OpenAnalogWave(); }, "Not enough memory.");
    // The undo copy, the window and its two drawing buffers.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(AnalogWindowCount, 2);
    EXPECT_EQ(AnalogWaves[static_cast<std::size_t>(ActiveAnalogSlot())].DataDots, 4096);
}

TEST_F(OutOfMemoryTest, ChineseOpenSaysItInChinese) {
    LanguageIndex = LanguageChinese;
    AnswerFileDialog(AnalogFile(256));
    EXPECT_GT(EveryStepFails([] { files::OpenAnalogWave(); }, "内存不足。"), 0);
}

TEST_F(OutOfMemoryTest, NewAnalogWaveEndsInTheMessageWithNoWindowLeft) {
    NewAnalogWave();
    Settle();
    ASSERT_EQ(AnalogWindowCount, 1);
    const int steps = EveryStepFails([] { NewAnalogWave(); }, "Not enough memory.");
    // The window and its two drawing buffers.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(AnalogWindowCount, 2);
}

// The properties dialog as the user fills it: the Dot count typed, OK
// pressed; when OK stays in the dialog (memory ran out), the dialog is
// cancelled.
void TypeDotsAndPressOk(const std::string& dots) {
    analog_ops::SetPropertyDialogShow([dots](analog_ops::PropertyModel& m) {
        m.SetText(analog_ops::PropertyField::Points, dots);
        m.Ok();
    });
}

TEST_F(OutOfMemoryTest, NewWaveOfAMillionPointsThroughItsDialogEndsInTheMessage) {
    AnswerFileDialog(AnalogFile(64));
    files::OpenAnalogWave();
    Settle();
    const int current = CurrentAnalogWave;
    TypeDotsAndPressOk("1048576");
    const int steps = EveryStepFails([] { shell::NewAnalogWaveCommand(); }, "Not enough memory.", [&] {
        // The free slot holds nothing, and commands act on the wave they
        // acted on.
        EXPECT_TRUE(AnalogWaves[1].Points.empty());
        EXPECT_TRUE(AnalogWaves[1].BackupPoints.empty());
        EXPECT_EQ(CurrentAnalogWave, current);
    });
    // The points and the undo copy of the new length, then the window and
    // its two drawing buffers.
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(AnalogWindowCount, 2);
    EXPECT_EQ(AnalogWaves[static_cast<std::size_t>(ActiveAnalogSlot())].MaxDots, 1048576);
}

TEST_F(OutOfMemoryTest, PropertyChangeToAMillionPointsKeepsTheWaveWhole) {
    AnswerFileDialog(AnalogFile(4096));
    files::OpenAnalogWave();
    Settle();
    const int slot = ActiveAnalogSlot();
    ASSERT_GE(slot, 0);
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
    const AnalogWaveRecord before = w;
    TypeDotsAndPressOk("1048576");
    const int steps = EveryStepFails([] { shell::PropertyCommand(); }, "Not enough memory.", [&] {
        // The dialog's defaults are not stored either.
        EXPECT_EQ(platform::GetSetting("Quillon", "Quillon_Property", "MaxDots", "none"), "none");
        EXPECT_EQ(w.MaxDots, 4096);
        EXPECT_EQ(w.DataDots, 4096);
        EXPECT_EQ(w.Vpp, before.Vpp);
        EXPECT_EQ(w.Modified, before.Modified);
        EXPECT_EQ(w.ViewEnd, before.ViewEnd);
        EXPECT_EQ(w.SegmentCount, before.SegmentCount);
        EXPECT_EQ(w.BackupPoints.size(), before.BackupPoints.size());
        ASSERT_EQ(w.Points.size(), before.Points.size());
        int changed = 0;
        for (std::size_t i = 0; i < w.Points.size(); ++i)
            if (w.Points[i].Y != before.Points[i].Y) ++changed;
        EXPECT_EQ(changed, 0);
    });
    // The points and the undo copy of the new length.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(w.MaxDots, 1048576);
    EXPECT_EQ(w.DataDots, 4096);
    ASSERT_EQ(w.Points.size(), 1048576u);
    for (std::size_t i = 0; i < 4096; ++i) ASSERT_EQ(w.Points[i].Y, before.Points[i].Y) << i;
}

TEST_F(OutOfMemoryTest, ReadBackWindowEndsInTheMessageWithNoWindowLeft) {
    NewAnalogWave();
    Settle();
    ASSERT_EQ(AnalogWindowCount, 1);
    // What the read-back dialog leaves in the free slot: 2000 points read.
    const auto readBack = [] {
        AnalogWaveRecord& w = AnalogWaves[1];
        w.DataDots = 2000;
        w.Vpp = 2.0;
        w.Period = 0.001;
        w.WaveName = "DEMO1";
        w.Points.assign(2000, WavePoint{});
        for (int i = 0; i < 2000; ++i) w.Points[static_cast<std::size_t>(i)] = {double(i), 0.5};
        OpenLoadedAnalogWave(1);
    };
    const int steps = EveryStepFails(readBack, "Not enough memory.");
    // The undo copy, the window and its two drawing buffers.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(AnalogWindowCount, 2);
    EXPECT_EQ(AnalogWaves[1].DataDots, 2000);
}

TEST_F(OutOfMemoryTest, ImportKeepsTheOpenWaveWhole) {
    AnswerFileDialog(AnalogFile(64));
    files::OpenAnalogWave();
    Settle();
    const int slot = ActiveAnalogSlot();
    ASSERT_GE(slot, 0);
    const std::vector<WavePoint> points = AnalogWaves[static_cast<std::size_t>(slot)].Points;

    // A capture of 1000 samples on channel 1 at 1 MS/s.
    const std::int32_t count = 1000, scale = 1000000;
    const float rate = 1000000.0f;
    std::vector<std::uint8_t> bytes(272 + count, 0);
    std::memcpy(&bytes[28], &count, 4);
    std::memcpy(&bytes[36], &scale, 4);
    bytes[49] = 1;
    std::memcpy(&bytes[100], &rate, 4);
    for (int i = 0; i < count; ++i) bytes[static_cast<std::size_t>(272 + i)] = static_cast<std::uint8_t>(100 + i % 50);
    const std::string path = TempFolder() + "/capture.wfm";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    AnswerFileDialog(path);

    // Memory running out while the capture is read or parsed names the file;
    // at the undo copy, the file is read whole and the message is the bare one.
    const auto expected = [&path](const std::string& step) {
        return step == "undo copy" ? std::string("Not enough memory.")
                                   : "The file cannot be read: " + path + "\nNot enough memory.";
    };
    const bool modified = AnalogWaves[static_cast<std::size_t>(slot)].Modified;
    const int steps = EveryStepFails([] { ImportWaveFile(); }, expected, [&] {
        const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
        EXPECT_EQ(w.DataDots, 64);
        EXPECT_EQ(w.Modified, modified);
        ASSERT_EQ(w.Points.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(w.Points[i].Y, points[i].Y) << i;
    });
    // The file's bytes, the parser's buffer, its samples and levels, then
    // the undo copy.
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(AnalogWaves[static_cast<std::size_t>(slot)].DataDots, count);
}

TEST_F(OutOfMemoryTest, OpenOfADigitalPatternEndsInTheMessageWithNoWindowLeft) {
    AnswerClockPattern({1, 0, 1, 0});

    const int windows = digital::DigitWindowCount;
    const int steps = EveryStepFails([] { files::OpenDigitWave(); }, "Not enough memory.");
    // The window and its drawing buffer.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(digital::DigitWindowCount, windows + 1);
}

// An Open of a pattern that ran out of memory at its window's drawing
// buffer takes that window back; a second Open of the same file then shows
// the pattern in a real window of its own, the one the slot holds.
TEST_F(OutOfMemoryTest, APatternOpenedAgainAfterItsDrawingBufferFailedShowsInARealWindow) {
    // CLK over 8 dots: high, low, high, high, low, low, high, low.
    const std::vector<digital::DigitSampleWord> words = {1, 0, 1, 1, 0, 0, 1, 0};
    AnswerClockPattern(words);

    const WindowState before = State();
    std::string failed;
    SetAllocationStepHandler([&](const char* step) {
        if (std::string(step) == "drawing buffer" && failed.empty()) {
            failed = step;
            throw std::bad_alloc();
        }
    });
    messages->Expect(platform::MsgAnswer::Ok);
    files::OpenDigitWave();
    SetAllocationStepHandler({});
    Settle();
    ASSERT_EQ(failed, "drawing buffer");
    EXPECT_EQ(messages->LastText(), "Not enough memory.");
    const WindowState after = State();
    EXPECT_TRUE(after == before) << Describe(before) << "\nbecame\n" << Describe(after);

    files::OpenDigitWave();
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(digital::DigitWindowCount, 1);
    const int slot = digital::ActiveDigitSlot();
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(digital::DigitSlotUsed[static_cast<std::size_t>(slot)]);
    // One window in the child area: shown, active, and the slot's own.
    const auto subs = form->MdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 1);
    auto* shown = dynamic_cast<digital_view::DigitWaveFrm*>(subs[0]);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(mdi::ActiveChildWindow(), shown);
    EXPECT_EQ(digital_view::DigitWindowOf(slot, false), shown);
    EXPECT_EQ(shown->Slot(), slot);

    // The picture on screen: CLK on the first line, each dot 60 px wide,
    // its high level 11 px and its low level 26 px from the line's top.
    const QImage picture = shown->DigitWavePic->grab().toImage();
    ASSERT_GE(picture.width(), 8 * 60);
    for (int dot = 0; dot < 8; ++dot) {
        const int x = dot * 60 + 30;
        const bool high = words[static_cast<std::size_t>(dot)] != 0;
        EXPECT_EQ(picture.pixel(x, high ? 11 : 26) & 0xFFFFFFu, digital::DigitTraceColour) << "dot " << dot;
        EXPECT_NE(picture.pixel(x, high ? 26 : 11) & 0xFFFFFFu, digital::DigitTraceColour) << "dot " << dot;
    }
}


// The real Qt file dialogs, made while memory runs out inside Qt: the style
// under the program's own, which makes the icons the dialog needs (its
// buttons, its side bar and file list), fails at its icons in turn as a
// style whose memory ran out would. The command must tell "Not enough
// memory." once, leave no half-made dialog and change nothing; the run
// after the last step shows the dialog, which is cancelled.
class FileDialogOutOfMemoryTest : public OutOfMemoryTest {
protected:
    // A style whose every icon is an allocation step.
    class IconStepStyle : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
            AllocationStep("standard icon");
            return QProxyStyle::standardIcon(icon, option, widget);
        }
    };

    static QWidget* Owner() { return owner.data(); }

    // From here on the file dialogs are Qt's, the boxes still the test's,
    // and the program's own style is made anew (keeping no icon yet) over
    // a style that has each icon it makes as an allocation step.
    void UseRealFileDialogs() {
        owner = form.get();
        messages.reset();
        QApplication::setStyle(QStyleFactory::create("fusion"));
        platform::InstallSharedPictureStyle();
        platform::InstallQtDialogs(&Owner);
        auto* shared = qobject_cast<QProxyStyle*>(QApplication::style());
        ASSERT_NE(shared, nullptr);
        shared->setBaseStyle(new IconStepStyle(QStyleFactory::create("fusion")));
        messages = std::make_unique<ScriptedMessages>();
        realDialogs = true;
    }
    void TearDown() override {
        if (realDialogs) {
            // The program's own style as it is made.
            messages.reset();
            if (auto* shared = qobject_cast<QProxyStyle*>(QApplication::style())) shared->setBaseStyle(nullptr);
            platform::SetMessageResponder({});
        }
        OutOfMemoryTest::TearDown();
    }

    // Runs `command` with each of its icon steps failing in turn, then once
    // with its dialog cancelled; returns the number of steps.
    int EveryIconFails(const std::function<void()>& command, const std::function<void()>& unchanged) {
        std::unique_ptr<DialogDriver> driver;
        const int steps = EveryStepFails(
            [&] {
                driver = std::make_unique<DialogDriver>();
                driver->CancelFileDialog();
                driver->Start();
                command();
            },
            "Not enough memory.", [&] {
                unchanged();
                int dialogs = 0;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (qobject_cast<QFileDialog*>(w)) ++dialogs;
                EXPECT_EQ(dialogs, 0) << "a file dialog is left";
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            });
        // The last run showed the dialog, and it was cancelled.
        EXPECT_TRUE(driver && driver->Done());
        EXPECT_EQ(driver ? driver->Unexpected() : 1u, 0u);
        unchanged();
        return steps;
    }

    bool realDialogs = false;
    static inline QPointer<QWidget> owner;
};

TEST_F(FileDialogOutOfMemoryTest, OpenSaveAsAndImportTellItAndChangeNothing) {
    AnswerFileDialog(AnalogFile(64));
    files::OpenAnalogWave();
    Settle();
    const int slot = ActiveAnalogSlot();
    ASSERT_GE(slot, 0);
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
    const AnalogWaveRecord before = w;

    struct Case {
        const char* what;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"Open", [] { files::OpenAnalogWave(); }},
        {"Save As", [] { files::SaveAnalogWaveAs(); }},
        {"Import", [] { ImportWaveFile(); }},
        {"Open of a pattern", [] { files::OpenDigitWave(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseRealFileDialogs();
        const int steps = EveryIconFails(c.command, [&] {
            EXPECT_EQ(ActiveAnalogSlot(), slot);
            EXPECT_EQ(w.FilePath, before.FilePath);
            EXPECT_EQ(w.Modified, before.Modified);
            EXPECT_EQ(w.DataDots, before.DataDots);
            ASSERT_EQ(w.Points.size(), before.Points.size());
            for (std::size_t i = 0; i < w.Points.size(); ++i) EXPECT_EQ(w.Points[i].Y, before.Points[i].Y) << i;
        });
        EXPECT_GT(steps, 0);
    }
}

}  // namespace
