// Creation of analog windows (new wave, read-back) and the oscilloscope
// import, with the window side played by recording hooks.
#include "core/AnalogWindows.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "core/Undo.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

namespace {

// Runs the creation, read-back and import of analog waves against hooks that stand in for the
// window side. SetUp installs hooks that append a short string to `calls`, so a test can compare
// the whole sequence of window operations in order, and two hooks also sample or change globals as
// they run. The tests drive NewAnalogWave, OpenLoadedAnalogWave or ImportWaveFile and then check
// the record in AnalogWaves, the slot flags and that log. ui->activeTag decides which window an
// edit or import works on, so it must name the right slot before such a call.
class AnalogWindowsTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        InitGlobals();
        Hooks().CreateAnalogWindow = [this](int slot, const std::string& caption) {
            calls.push_back("create " + std::to_string(slot) + " " + caption);
            // Both flags are sampled at the moment the window is created. A check after the call
            // could not see them, since they are back at rest by then.
            suppressDuringBuild.push_back(SuppressActivate);
            readyDuringBuild.push_back(AnalogWindowReady);
        };
        Hooks().LayoutAnalogWindow = [this](int slot, int previous, bool maximized) {
            // Gives, for example, "layout 0 -1 normal": slot, previous child, window state.
            calls.push_back("layout " + std::to_string(slot) + " " + std::to_string(previous) + " " +
                            (maximized ? "max" : "normal"));
        };
        Hooks().CreateWaveBuffers = [this](int slot) { calls.push_back("buffers " + std::to_string(slot)); };
        Hooks().ReleaseWaveBuffers = [this](int slot) { calls.push_back("release " + std::to_string(slot)); };
        // Showing a window makes it the active child.
        Hooks().ShowAnalogWindow = [this](int slot) {
            calls.push_back("show " + std::to_string(slot));
            ui->activeTag = slot;
        };
        Hooks().AnalogPlotSize = [](int, int& w, int& h) {
            // A fixed size makes the default limit lines predictable: 140 and 560 are one fifth
            // and four fifths of 700, and 60 is one eighth of 480.
            w = 700;
            h = 480;
        };
        Hooks().SetLastActiveTag = [this](int tag) { lastActiveTag = tag; };
        Hooks().SwitchEditorMode = [this](int mode) {
            calls.push_back("switch " + std::to_string(mode));
            // The hook has to change the mode itself, because the test for a digital window reads
            // EditorMode after the call.
            EditorMode = mode;
        };
        Hooks().RefreshAnalogToolbar = [this] { calls.push_back("toolbar"); };
        Hooks().RedrawAnalogWave = [this](int slot, bool& full) {
            calls.push_back(std::string("redraw ") + std::to_string(slot) + (full ? " full" : ""));
        };
    }

    // A window's undo copy as it starts: no point in it, its room for the
    // wave's `entries` reserved (untouched until the first edit).
    static void ExpectReservedUndoCopy(const AnalogWaveRecord& w, std::size_t entries) {
        EXPECT_TRUE(w.BackupPoints.empty());
        // Capacity is checked apart from emptiness: an empty vector alone would also pass if
        // nothing had been reserved.
        EXPECT_GE(w.BackupPoints.capacity(), entries);
    }

    // The first edit of the active window, as an editing command makes it,
    // then Undo and Resume: the copy goes into the reserved room, Undo gives
    // back the points as they were before the edit, bit for bit, and Resume
    // the edited ones.
    void ExpectFirstEditUndoes(int slot) {
        // BeginPointEdit, UndoAnalogEdit and ResumeAnalogEdit take no slot, so the window under
        // test must be the active one. A failed ASSERT leaves just this helper; the calling test
        // goes on.
        ASSERT_EQ(ActiveAnalogSlot(), slot);
        AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
        const std::vector<WavePoint> before = w.Points;
        const std::int32_t dots = w.DataDots;
        // The address of the reserved storage. A reallocation while the copy is filled would give
        // another address.
        const WavePoint* room = w.BackupPoints.data();
        BeginPointEdit();
        EXPECT_EQ(w.BackupPoints.data(), room);  // filled in place, no new allocation
        EXPECT_TRUE(w.UndoAvailable);
        w.Points[1].Y = 0.625;
        // The edit changes a level and also shortens the wave by one, so Undo has to restore the
        // counts as well as the points. With 300 dots the edit leaves 299 and last index 298, and
        // Undo must return 300 and 299. The vector itself keeps its size.
        w.DataDots = dots - 1;
        w.LastIndex = dots - 2;
        UndoAnalogEdit();
        ASSERT_EQ(w.DataDots, dots);
        EXPECT_EQ(w.LastIndex, dots - 1);
        ASSERT_EQ(w.Points.size(), before.size());
        // Bytes are compared instead of values, so even a change that == would accept, such as 0.0
        // turning into -0.0, fails here.
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(std::memcmp(&w.Points[i], &before[i], sizeof(WavePoint)), 0) << i;
        }
        EXPECT_FALSE(w.UndoAvailable);
        EXPECT_TRUE(w.ResumeAvailable);
        ResumeAnalogEdit();
        // Resume brings back the shortened count together with the changed level.
        EXPECT_EQ(w.DataDots, dots - 1);
        EXPECT_EQ(w.Points[1].Y, 0.625);
    }

    // Opens `n` new windows as the New command does (the active child is the
    // last one made).
    void NewWindows(int n) {
        for (int i = 0; i < n; ++i) {
            NewAnalogWave();
            ui->activeTag = CurrentAnalogWave;
        }
    }

    // Frees the slot flag and the count and nothing else: the record, CurrentAnalogWave and
    // ui->activeTag keep their values, so a test must choose the next active window itself.
    void CloseSlot(int slot) {
        AnalogSlotUsed[slot] = false;
        --AnalogWindowCount;
    }

    // Grows over the whole test. A test that wants to see just its last step clears it first or
    // counts from the end.
    std::vector<std::string> calls;
    std::vector<bool> suppressDuringBuild, readyDuringBuild;
    // Starts at a value that is no slot, so a hook that was not called cannot pass for slot 0.
    int lastActiveTag = -100;
};

TEST_F(AnalogWindowsTest, FirstNewWaveTakesSlotZeroAndIsBuiltInOrder) {
    NewAnalogWave();
    EXPECT_EQ(CurrentAnalogWave, 0);
    const AnalogWaveRecord& w = AnalogWaves[0];
    EXPECT_EQ(w.WaveName, "Waveform 0");
    EXPECT_TRUE(AnalogSlotUsed[0]);
    EXPECT_EQ(AnalogWindowCount, 1);
    // With no window open before, the previous child is passed as -1. The order matters: the
    // window exists before it is laid out and gets its buffers, and the redraw comes last, once it
    // is shown.
    EXPECT_EQ(calls, (std::vector<std::string>{"create 0 Waveform 0", "layout 0 -1 normal", "buffers 0",
                                                "show 0", "toolbar", "redraw 0 full"}));
    // Built with activations ignored and the resize handler idle; both back
    // at rest afterwards.
    EXPECT_EQ(suppressDuringBuild, std::vector<bool>{true});
    EXPECT_EQ(readyDuringBuild, std::vector<bool>{false});
    EXPECT_FALSE(SuppressActivate);
    EXPECT_TRUE(AnalogWindowReady);
    EXPECT_EQ(lastActiveTag, 0);
    // Default limit lines of a 700 x 480 plot.
    EXPECT_FLOAT_EQ(w.LimitX1, 140.0f);
    EXPECT_FLOAT_EQ(w.LimitX2, 560.0f);
    EXPECT_FLOAT_EQ(w.LimitY1, 60.0f);
    EXPECT_FLOAT_EQ(w.LimitY2, 419.0f);
    EXPECT_FALSE(w.Modified);
    EXPECT_TRUE(w.ShowGrid);
}

TEST_F(AnalogWindowsTest, FreedSlotIsReusedAndEleventhWindowRefused) {
    NewWindows(2);
    // Slot 0 is free while slot 1 stays open, so a new wave has to fill the gap instead of taking
    // slot 2.
    CloseSlot(0);
    ui->activeTag = 1;
    NewAnalogWave();
    EXPECT_EQ(CurrentAnalogWave, 0);
    EXPECT_EQ(AnalogWaves[0].WaveName, "Waveform 0");
    // A new wave logs six calls here (create, layout, buffers, show, toolbar, redraw), so the
    // fifth from the end is the layout of the newest window.
    EXPECT_EQ(calls[calls.size() - 5], "layout 0 1 normal");  // the previous child: slot 1

    // Slots 0 and 1 are in use, so eight more fill 2 to 9 and bring the count to its limit of ten.
    NewWindows(8);
    EXPECT_EQ(AnalogWindowCount, 10);
    EXPECT_EQ(AnalogWaves[9].WaveName, "Waveform 9");
    calls.clear();
    // A marker: the last window made left 9 here, so finding 4 afterwards proves that the refused
    // call did not touch the current wave.
    CurrentAnalogWave = 4;
    // The answer is queued before the call, because the message is shown and answered inside
    // NewAnalogWave.
    messages->Expect(platform::MsgAnswer::Ok);
    NewAnalogWave();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "Exceed maximum file numbers limit");
    EXPECT_EQ(messages->shown[0].icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(AnalogWindowCount, 10);
    EXPECT_EQ(CurrentAnalogWave, 4);
}

TEST_F(AnalogWindowsTest, NewWaveFromDigitalWindowSwitchesToolSetAndPassesDigitalSlot) {
    EditorMode = 1;
    ui->activeTag = 13;  // digital slot 3
    ChildMaximized = true;
    NewAnalogWave();
    // The second call logged is the layout. Tag 13 reaches it as digital slot 3, with the offset
    // of 10 taken off, and the maximized state is passed on.
    EXPECT_EQ(calls[1], "layout 0 3 max");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "switch 0"), calls.end());
    // The mode switch takes the place of the separate toolbar refresh, which the other tests see
    // when the editor is already in analog mode.
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "toolbar"), calls.end());
    EXPECT_EQ(EditorMode, 0);
}

TEST_F(AnalogWindowsTest, ReadBackWaveGetsOneSegmentDefaultsAndNormalStyle) {
    ChildMaximized = true;
    AnalogWaveRecord& w = AnalogWaves[2];
    w.DataDots = 100;
    // One entry more than DataDots. This spare entry is why the undo copy is expected to reserve
    // 101 and not 100.
    w.Points.assign(101, WavePoint{});
    for (int i = 0; i < 100; ++i) w.Points[i] = WavePoint{double(i), std::sin(i * 0.1)};
    w.WaveName = "STORED_1";
    w.LimitX1 = 3.0f;  // left over from the slot's previous document
    // Only the points, their count and the name are given; everything checked below is filled in
    // by the call. For 100 dots the last index, the segment end and the view end are 99, while the
    // segment length is 100.
    ASSERT_TRUE(OpenLoadedAnalogWave(2));
    EXPECT_EQ(w.MaxDots, 100);
    EXPECT_EQ(w.Quantization, 12);
    EXPECT_EQ(w.LastIndex, 99);
    ASSERT_EQ(w.SegmentCount, 1);
    EXPECT_EQ(w.Segments[0].Kind, SegmentFree);
    EXPECT_EQ(w.Segments[0].EndIndex, 99);
    EXPECT_EQ(w.Segments[0].Length, 100);
    EXPECT_EQ(w.ViewEnd, 99);
    // Unlike a new wave, a wave read back starts as modified.
    EXPECT_TRUE(w.Modified);
    EXPECT_FALSE(ChildMaximized);
    EXPECT_EQ(w.WaveName, "STORED_1");
    ExpectReservedUndoCopy(w, 101);
    EXPECT_FLOAT_EQ(w.LimitX1, 140.0f);  // the defaults of a new wave
    EXPECT_FLOAT_EQ(w.LimitY2, 419.0f);
    EXPECT_TRUE(AnalogSlotUsed[2]);
    EXPECT_EQ(AnalogWindowCount, 1);
    EXPECT_EQ(lastActiveTag, 2);
    // Compared with a new wave there is one more step: the slot's old buffers are released before
    // new ones are made.
    EXPECT_EQ(calls, (std::vector<std::string>{"create 2 STORED_1", "layout 2 -1 normal", "release 2",
                                                "buffers 2", "show 2", "toolbar", "redraw 2 full"}));
    for (int i = 0; i <= 6; ++i) {
        EXPECT_FALSE(ui->IsEnabled(Indexed("VAresBtn", i), true));
        EXPECT_TRUE(ui->IsEnabled(Indexed("mVAresBtn", i)));
    }
}

// A read-back window's undo copy starts as the reserved room of its points,
// also where the slot held a larger copy before; its first edit can be
// undone.
TEST_F(AnalogWindowsTest, ReadBackWindowReservesItsUndoCopyAndUndoesTheFirstEdit) {
    AnalogWaveRecord& w = AnalogWaves[2];
    w.BackupPoints.assign(5000, WavePoint{1.0, 1.0});  // left over from the slot's previous document
    w.DataDots = 300;
    w.Points.assign(301, WavePoint{});
    for (int i = 0; i < 300; ++i) w.Points[i] = WavePoint{double(i), std::cos(i * 0.03) * 0.9};
    ASSERT_TRUE(OpenLoadedAnalogWave(2));
    ExpectReservedUndoCopy(w, 301);
    // Clearing a vector keeps its capacity, so a capacity below 5000 shows that the old storage
    // was really replaced.
    EXPECT_LT(w.BackupPoints.capacity(), 5000u);  // the old copy is given back
    // Slot 2 is active by now because the show hook set ui->activeTag while the window was opened.
    ExpectFirstEditUndoes(2);
}

// Both refusals come before any window work: no hook is called, the slot stays free and the count
// stays 0. The second case claims 50 dots but holds 10 points, so trusting DataDots would read
// past the end of the vector.
TEST_F(AnalogWindowsTest, ReadBackWithoutPointsIsRefused) {
    AnalogWaves[1].DataDots = 0;
    EXPECT_FALSE(OpenLoadedAnalogWave(1));
    AnalogWaves[1].DataDots = 50;  // fewer points than it claims
    AnalogWaves[1].Points.assign(10, WavePoint{});
    EXPECT_FALSE(OpenLoadedAnalogWave(1));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(AnalogSlotUsed[1]);
    EXPECT_EQ(AnalogWindowCount, 0);
}

// Starts each test with one open window in slot 5, set up by hand so that `calls` is still empty.
// The wave has 8 dots in 9 points, and its name, resolution and limit line have values that an
// import must either keep or replace.
class ImportTest : public AnalogWindowsTest {
protected:
    void SetUp() override {
        AnalogWindowsTest::SetUp();
        ui->activeTag = 5;
        AnalogSlotUsed[5] = true;
        AnalogWindowCount = 1;
        AnalogWaveRecord& w = AnalogWaves[5];
        w.MaxDots = w.DataDots = 8;
        w.Points.assign(9, WavePoint{0.0, 0.25});
        w.WaveName = "keep";
        w.Quantization = 14;
        w.Vpp = 2.0;
        w.Period = 1e-3;
        w.LimitX1 = 17.0f;
        before = w;
    }
    void ScopeGives(std::vector<double> levels, double period, double vpp, bool ok = true) {
        // The lambda captures by value, so the hook stays valid after the arguments are gone. With
        // ok false it returns before writing any output, as a cancelled import does.
        Hooks().ImportScopeWaveFile = [=](std::vector<double>& l, double& p, double& v) {
            if (!ok) return false;
            l = levels;
            p = period;
            v = vpp;
            return true;
        };
    }
    AnalogWaveRecord before;
};

TEST_F(ImportTest, TraceReplacesWaveInPlaceAndMarksItModified) {
    ScopeGives({0.5, -1.0, 1.0, 0.0, 0.25}, 5e-6, 3.2);
    ImportWaveFile();
    const AnalogWaveRecord& w = AnalogWaves[5];
    // Five levels become points 0 to 4 with X equal to the index, and MaxDots shrinks from 8 to 5
    // with the wave. The levels are stored as given, not scaled by the Vpp of 3.2.
    EXPECT_EQ(w.DataDots, 5);
    EXPECT_EQ(w.MaxDots, 5);
    EXPECT_DOUBLE_EQ(w.Points[1].Y, -1.0);
    EXPECT_DOUBLE_EQ(w.Points[4].X, 4.0);
    EXPECT_DOUBLE_EQ(w.Vpp, 3.2);
    EXPECT_DOUBLE_EQ(w.Period, 5e-6);
    EXPECT_EQ(w.SegmentCount, 1);
    EXPECT_EQ(w.Segments[0].EndIndex, 4);
    EXPECT_EQ(w.LastIndex, 4);
    EXPECT_EQ(w.ViewStart, 0);
    EXPECT_EQ(w.ViewEnd, 4);
    ExpectReservedUndoCopy(w, 6);
    EXPECT_TRUE(w.Modified);
    EXPECT_EQ(w.WaveName, "keep");
    EXPECT_EQ(w.Quantization, 14);
    EXPECT_FLOAT_EQ(w.LimitX1, 17.0f);
    // The window is kept: it is not created, laid out or given buffers again, only refreshed.
    EXPECT_EQ(calls, (std::vector<std::string>{"toolbar", "redraw 5 full"}));
}

TEST_F(ImportTest, ImportedTraceReservesItsUndoCopyAndUndoesTheFirstEdit) {
    // Nine entries are far too few for the new wave, so the import has to reserve 2001 instead of
    // keeping the old room.
    AnalogWaves[5].BackupPoints.assign(9, WavePoint{2.0, 0.5});  // the copy of the wave replaced
    std::vector<double> levels(2000);
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = std::sin(double(i) * 0.01) * 0.7 + 0.1;
    ScopeGives(levels, 1e-6, 2.0);
    ImportWaveFile();
    ASSERT_EQ(AnalogWaves[5].DataDots, 2000);
    ExpectReservedUndoCopy(AnalogWaves[5], 2001);
    ExpectFirstEditUndoes(5);
}

TEST_F(ImportTest, UnusableTracesLeaveTheWaveAsItWas) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::vector<double> levels;
        double period, vpp;
        // `ok` is what the hook returns, `message` whether the user is told. Only the cancelled
        // import ends without a message.
        bool ok, message;
    } cases[] = {
        {"cancelled", {0.5}, 1e-3, 1.0, false, false},
        {"no points", {}, 1e-3, 1.0, true, true},
        {"all zero", {0.0, 0.0, 0.0}, 1e-3, 0.0, true, true},
        {"all zero, nan levels", {std::nan(""), std::nan("")}, 1e-3, 0.0, true, true},
        {"zero sample rate", {0.5, -0.5}, inf, 1.0, true, true},
    };
    // The cases share one wave without a reset. That works because each must leave it untouched,
    // and a case that changed it would show up in its own checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopeGives(c.levels, c.period, c.vpp, c.ok);
        if (c.message) messages->Expect(platform::MsgAnswer::Ok);
        ImportWaveFile();
        const AnalogWaveRecord& w = AnalogWaves[5];
        EXPECT_EQ(w.DataDots, 8);
        EXPECT_EQ(w.MaxDots, 8);
        EXPECT_EQ(w.Points.size(), 9u);
        EXPECT_DOUBLE_EQ(w.Vpp, 2.0);
        EXPECT_FALSE(w.Modified);
        EXPECT_TRUE(calls.empty());
    }
}

}  // namespace
