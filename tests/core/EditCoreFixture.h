#pragma once
// A small analog wave in slot 0 as the active window, built from a short
// table text such as "F0-99 S100-299" (F free, S standard), and the same
// text read back from the record.
#include "core/AnalogWave.h"
#include "core/Ports.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

class EditCoreTest : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        ui->activeTag = 0;
        AnalogSlotUsed[0] = true;
        AnalogWindowCount = 1;
        Hooks().RedrawAnalogWave = [this](int slot, bool full) {
            redraws.push_back(slot);
            fullRedraws.push_back(full);
        };
        Hooks().UpdateViewButtons = [this] { ++viewButtonUpdates; };
    }

    static double LevelAt(int i) { return 0.5 * std::sin(0.37 * i + 0.1); }

    // Slot 0 with maxDots capacity, dataDots points of LevelAt(i) and the
    // given table; standard entries get WaveType = their position + 1 and
    // parameters that tell them apart.
    AnalogWaveRecord& MakeWave(std::int32_t maxDots, std::int32_t dataDots, const std::string& table) {
        AnalogWaveRecord& w = AnalogWaves[0];
        w.MaxDots = maxDots;
        w.Points.assign(static_cast<std::size_t>(maxDots), WavePoint{});
        w.BackupPoints.assign(static_cast<std::size_t>(maxDots), WavePoint{});
        for (std::int32_t i = 0; i < maxDots; ++i) w.Points[i].X = i;
        for (std::int32_t i = 0; i < dataDots; ++i) w.Points[i].Y = LevelAt(i);
        w.DataDots = dataDots;
        w.LastIndex = dataDots - 1;
        w.Vpp = 2.0;
        w.ViewStart = 0;
        w.ViewEnd = maxDots - 1;
        w.PlotWidth = 630;
        w.HasSelection = w.SelectAll = w.SegmentPicked = false;
        w.PickedSegment = 0;
        w.Segments = ParseTable(table);
        w.SegmentCount = static_cast<std::int32_t>(w.Segments.size());
        return w;
    }

    static std::vector<SegmentRecord> ParseTable(const std::string& table) {
        std::vector<SegmentRecord> out;
        std::istringstream in(table);
        std::string item;
        while (in >> item) {
            SegmentRecord e;
            e.Kind = item[0] == 'S' ? SegmentStandard : SegmentFree;
            const auto dash = item.find('-');
            e.StartIndex = e.FirstIndex = std::stoi(item.substr(1, dash - 1));
            e.EndIndex = std::stoi(item.substr(dash + 1));
            e.Length = e.EndIndex - e.FirstIndex + 1;
            if (e.Kind == SegmentStandard) {
                const int n = static_cast<int>(out.size());
                e.WaveType = static_cast<std::int16_t>(n + 1);
                e.Amplitude = 1.5f + n;
                e.Duty = static_cast<std::int16_t>(30 + n);
                e.OverZero = static_cast<std::int16_t>(10 + n);
                e.Cycles = 3 + n;
            }
            out.push_back(e);
        }
        return out;
    }

    // The table as text; an entry whose Start differs from First or whose
    // Length does not match shows as "!".
    static std::string Table(const AnalogWaveRecord& w) {
        std::string out;
        for (std::int32_t i = 0; i < w.SegmentCount; ++i) {
            const SegmentRecord& e = w.Segments[i];
            if (!out.empty()) out += ' ';
            out += e.Kind == SegmentStandard ? 'S' : (e.Kind == SegmentFree ? 'F' : '?');
            out += std::to_string(e.FirstIndex) + "-" + std::to_string(e.EndIndex);
            if (e.StartIndex != e.FirstIndex || e.Length != e.EndIndex - e.FirstIndex + 1) out += '!';
        }
        return out;
    }

    void Select(std::int32_t start, std::int32_t end) {
        AnalogWaveRecord& w = AnalogWaves[0];
        w.HasSelection = true;
        w.SelStart = start;
        w.SelEnd = end;
        w.SelLength = end - start + 1;
    }

    std::vector<int> redraws;
    std::vector<bool> fullRedraws;
    int viewButtonUpdates = 0;
};
