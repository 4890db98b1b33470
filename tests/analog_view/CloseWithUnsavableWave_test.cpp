// The close question and Exit of the running program save through the real
// file commands: a wave whose levels cannot be written is refused with a
// message naming the point, and neither its window nor the program closes.
#include "analog_view/WaveFrm.h"

#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "files/AnalogFileCommands.h"
#include "files/AnalogFiles.h"
#include "platform/SafeWrite.h"
#include "platform/FileDialog.h"
#include "tests/shell/MainWindowFixture.h"

#include <QCoreApplication>

#include <cmath>
#include <optional>

using namespace quillon;
using namespace quillon::analog_view;
using namespace quillon::core;
using namespace quillon::files;

namespace {

using platform::MsgAnswer;

class CloseWithUnsavableWave : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        InitGlobals();
        Load();
        form->show();
        analog_view::InstallAnalogWindowHooks(form->MdiArea());
        InstallAnalogFileHooks();
        previousDialog_ = platform::SetFileDialogResponder([](const platform::FileDialogRequest& r) {
            ADD_FAILURE() << "no file dialog is wanted: " << r.title;
            return std::optional<platform::FileDialogResult>();
        });
    }
    void TearDown() override {
        platform::SetFileDialogResponder(previousDialog_);
        for (WaveFrm* w : AnalogWindowForms)
            if (w) w->setAttribute(Qt::WA_DeleteOnClose, false);
        form.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
    }

    // A new window whose wave holds an infinite level at point 5.
    WaveFrm* UnsavableWindow() {
        NewAnalogWave();
        const int slot = CurrentAnalogWave;
        AnalogWaveRecord& w = AnalogWaves[slot];
        w.MaxDots = w.DataDots = 16;
        w.LastIndex = 15;
        w.Points.assign(17, WavePoint{});
        for (int i = 0; i < 16; ++i) w.Points[i] = WavePoint{static_cast<double>(i), 0.25};
        w.Points[5].Y = HUGE_VAL;
        w.SegmentCount = 1;
        w.Segments = SingleFreeSegment(16);
        w.FilePath = TempFolder() + "/unsavable.txt";
        w.Modified = true;
        return AnalogWindowForms[slot];
    }

    platform::FileDialogResponder previousDialog_;
};

TEST_F(CloseWithUnsavableWave, CloseQuestionAndExitKeepTheWaveOpen) {
    WaveFrm* w = UnsavableWindow();
    ASSERT_NE(w, nullptr);
    const std::string refusal =
        "The level of point 5 is +infinity: the wave cannot be saved. Nothing was written.";

    // The window's close box: Yes to the question, then the refusal.
    messages->Expect(MsgAnswer::Yes);
    messages->Expect(MsgAnswer::Ok);
    w->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_EQ(messages->shown[0].text, "Save changes to Waveform 0 ?");
    EXPECT_EQ(messages->shown[1].text, refusal);
    EXPECT_TRUE(AnalogSlotUsed[0]);
    EXPECT_EQ(AnalogWindowForms[0], w);
    EXPECT_TRUE(AnalogWaves[0].Modified);

    // Exit: the same answer keeps the whole program open.
    messages->Expect(MsgAnswer::Yes);
    messages->Expect(MsgAnswer::Ok);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(messages->LastText(), refusal);
    EXPECT_TRUE(AnalogSlotUsed[0]);
    EXPECT_FALSE(platform::FileExists(AnalogWaves[0].FilePath));
}

}  // namespace
