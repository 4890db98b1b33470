#pragma once
// A clean program state for the properties dialog: an instrument type with
// its limits, the model of one dialog, and helpers to build analog records.
#include "analog_ops/PropertyDialog.h"
#include "analog_ops/PropertyModel.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "platform/Settings.h"
#include "tests/support/RedrawRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <memory>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

using analog_ops::PropertyField;

class PropertyTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        analog_ops::PropertyModifyMode = false;
        UseInstrument(InstrumentNornC);
        Hooks().RedrawAnalogWave = [this](int slot, bool& full) {
            redraws.push_back(slot);
            fullRedraws.push_back(full);
        };
        recorder = std::make_unique<RedrawRecorder>(redraws, fullRedraws, plotWidth, plotHeight);
    }
    void TearDown() override {
        recorder.reset();
        analog_ops::SetPropertyDialogShow({});
        analog_ops::PropertyModifyMode = false;
        QuillonTest::TearDown();
    }

    static void UseInstrument(int type, bool tenSlot = false) {
        InstrumentType = type;
        TenSlotModel = tenSlot;
        ApplyInstrumentLimits();
    }

    static void Store(const char* key, const std::string& value) {
        platform::SaveSetting("Quillon", "Quillon_Property", key, value);
    }
    static std::string Stored(const char* key) {
        return platform::GetSetting("Quillon", "Quillon_Property", key, "<none>");
    }

    bool OpenNew() {
        analog_ops::PropertyModifyMode = false;
        return model.Load();
    }

    // An open analog window in `slot`, active, holding `rec`.
    void OpenWindow(int slot, const AnalogWaveRecord& rec) {
        AnalogWaves[slot] = rec;
        AnalogSlotUsed[slot] = true;
        ++AnalogWindowCount;
        ui->activeTag = slot;
    }
    bool OpenModify(int slot, const AnalogWaveRecord& rec) {
        OpenWindow(slot, rec);
        analog_ops::PropertyModifyMode = true;
        return model.Load();
    }

    const std::string& T(PropertyField f) const { return model.Text(f); }

    // A record of `maxDots` points whose first `dataDots` are defined with
    // level `level`, with one free segment over them.
    static AnalogWaveRecord Wave(int maxDots, int dataDots, double vpp, double level = 0.0) {
        AnalogWaveRecord w;
        w.MaxDots = maxDots;
        w.DataDots = dataDots;
        w.LastIndex = dataDots > 0 ? dataDots - 1 : 0;
        w.Vpp = vpp;
        w.Period = 0.001;
        w.Quantization = 12;
        w.Points.assign(maxDots, WavePoint{});
        w.BackupPoints.assign(maxDots, WavePoint{});
        for (int i = 0; i < dataDots; ++i) w.Points[i] = {double(i), level};
        if (dataDots > 0) w.Segments = {Segment(SegmentFree, 0, dataDots - 1)};
        w.SegmentCount = static_cast<int>(w.Segments.size());
        return w;
    }
    static SegmentRecord Segment(int kind, int first, int end) {
        SegmentRecord s;
        s.Kind = static_cast<std::int16_t>(kind);
        s.StartIndex = s.FirstIndex = first;
        s.EndIndex = end;
        s.Length = end - first + 1;
        return s;
    }
    // A standard DC segment: every level is offsetVolts / (Vpp / 2).
    static SegmentRecord DcSegment(int first, int end, float offsetVolts) {
        SegmentRecord s = Segment(SegmentStandard, first, end);
        s.WaveType = WaveDC;
        s.Offset = offsetVolts;
        s.Cycles = 1;
        return s;
    }

    analog_ops::PropertyModel model;
    std::vector<int> redraws;
    std::vector<bool> fullRedraws;
    // The redraws the dialog runs itself, on a 400 x 200 plot.
    int plotWidth = 400, plotHeight = 200;
    std::unique_ptr<RedrawRecorder> recorder;
};
