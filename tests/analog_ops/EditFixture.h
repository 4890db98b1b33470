#pragma once
// A program state for the analog editing commands and dialogs: one open,
// active analog window whose wave holds given levels, with the redraws and
// plot size the window side would give.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "tests/support/RedrawRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <memory>
#include <vector>

using namespace quillon;
using namespace quillon::core;

class EditTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        Hooks().RedrawAnalogWave = [this](int slot, bool& full) {
            redraws.push_back(slot);
            fullRedraws.push_back(full);
        };
        Hooks().AnalogPlotSize = [this](int, int& w, int& h) {
            w = plotWidth;
            h = plotHeight;
        };
        recorder = std::make_unique<RedrawRecorder>(redraws, fullRedraws, plotWidth, plotHeight);
    }
    void TearDown() override {
        recorder.reset();
        QuillonTest::TearDown();
    }

    // Opens `slot` active with the levels defined, `maxDots` long, Vpp 2 V,
    // one free segment over the levels and the full level view.
    AnalogWaveRecord& Open(int slot, const std::vector<double>& levels, int maxDots = 0) {
        if (maxDots == 0) maxDots = static_cast<int>(levels.size()) + 100;
        AnalogWaveRecord& w = AnalogWaves[slot];
        w = AnalogWaveRecord{};
        w.MaxDots = maxDots;
        w.DataDots = static_cast<int>(levels.size());
        w.LastIndex = w.DataDots > 0 ? w.DataDots - 1 : 0;
        w.Vpp = 2.0;
        w.Period = 0.001;
        w.ViewStart = 0;
        w.ViewEnd = maxDots - 1;
        w.ViewTop = 1.0;
        w.ViewBottom = -1.0;
        w.Points.assign(maxDots, WavePoint{});
        w.BackupPoints.assign(maxDots, WavePoint{});
        for (int i = 0; i < maxDots; ++i) w.Points[i].X = i;
        for (int i = 0; i < w.DataDots; ++i) w.Points[i].Y = levels[i];
        if (w.DataDots > 0) w.Segments = {Free(0, w.DataDots - 1)};
        w.SegmentCount = static_cast<int>(w.Segments.size());
        if (!AnalogSlotUsed[slot]) ++AnalogWindowCount;
        AnalogSlotUsed[slot] = true;
        ui->activeTag = slot;
        return w;
    }
    static void Select(AnalogWaveRecord& w, int start, int end) {
        w.HasSelection = true;
        w.SelStart = start;
        w.SelEnd = end;
        w.SelLength = end - start + 1;
    }
    static SegmentRecord Free(int first, int end) {
        SegmentRecord s;
        s.Kind = SegmentFree;
        s.StartIndex = s.FirstIndex = first;
        s.EndIndex = end;
        s.Length = end - first + 1;
        return s;
    }
    static SegmentRecord Standard(int first, int end, int type) {
        SegmentRecord s = Free(first, end);
        s.Kind = SegmentStandard;
        s.WaveType = static_cast<std::int16_t>(type);
        s.Cycles = 1;
        return s;
    }
    static std::vector<double> Levels(const AnalogWaveRecord& w) {
        std::vector<double> v;
        for (int i = 0; i < w.DataDots; ++i) v.push_back(w.Points[i].Y);
        return v;
    }
    static std::vector<double> Ramp(int n, double from = -0.9, double to = 0.9) {
        std::vector<double> v(n);
        for (int i = 0; i < n; ++i) v[i] = n == 1 ? from : from + (to - from) * i / (n - 1);
        return v;
    }

    std::vector<int> redraws;
    std::vector<bool> fullRedraws;
    int plotWidth = 400, plotHeight = 200;
    // The redraws the commands run themselves, on the windows' plots.
    std::unique_ptr<RedrawRecorder> recorder;
};

// The editing state of the standard-wave dialog's tests: the third family's
// limits, a sine chosen, neither segment edit nor wave math under way.
class StandardWaveEditTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        InstrumentType = InstrumentNornC;
        ApplyInstrumentLimits();
        StandardWaveType = 0;
        EditSegmentMode = false;
        WaveMathMode = 0;
    }
    void TearDown() override {
        WaveMathMode = 0;
        EditTest::TearDown();
    }
};
