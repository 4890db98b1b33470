// Every kind of file the program saves, an open document of each kind, and
// the bytes its Save must write: shared by the tests of how a save puts its
// file in place.
#pragma once

#include "core/AnalogWave.h"
#include "digital/DigitRecords.h"
#include "files/AnalogFileCommands.h"
#include "files/AnalogFiles.h"
#include "files/DigitalFileCommands.h"
#include "files/DigitalFiles.h"
#include "files/SaveMessages.h"
#include "tests/files/FileFixture.h"
#include "tests/platform/SafeWriteFixture.h"  // FolderEntries, LstatOf

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quillon::files::test {

// Every kind of file the program saves, each by its own save command.
struct Format {
    const char* name;
    bool analog;
};
inline constexpr Format kFormats[] = {
    {"wave.txt", true}, {"wave.csv", true}, {"wave.qwf", true}, {"pattern.DPAT", false}};

// An open, modified document of the format's kind (the analog `wave`, or a
// pattern of `dots` dots) whose own file is `path` (none when empty).
inline void PutDocument(const Format& f, const std::string& path, const core::AnalogWaveRecord& wave, int dots) {
    const std::string title = std::filesystem::path(path).filename().string();
    if (f.analog) {
        core::AnalogWaves[0] = wave;
        core::AnalogWaves[0].Modified = true;
        core::AnalogWaves[0].WaveName = path.empty() ? "Untitled" : title;
        core::AnalogWaves[0].FilePath = path;
        core::AnalogSlotUsed[0] = true;
        core::AnalogWindowCount = 1;
        return;
    }
    digital::DigitWaveRecord& d = digital::DigitWaves[0];
    d = digital::DigitWaveRecord{};
    d.MaxDots = dots;
    d.Rate = 2500;
    d.Position = 1;
    digital::DigitEntryRecord row;
    row.Name = "CLK";
    row.Width = 1;
    row.Length = dots;
    d.Rows = {row, digital::DigitEntryRecord{}};
    d.RowCount = 1;
    d.ChannelCount = 1;
    d.ChannelMask = 1;
    d.SampleLength = dots;
    d.Samples.assign(static_cast<std::size_t>(dots) + 1, 0);
    for (int i = 0; i < dots; ++i) d.Samples[static_cast<std::size_t>(i)] = i % 2;
    d.FilePath = path;
    d.Title = path.empty() ? "Digital Waveform 0" : title;
    d.Modified = true;
    digital::DigitSlotUsed[0] = true;
    digital::DigitWindowCount = 1;
}

// The bytes the open document's file must hold, by the format's writer
// (whose bytes the format tests hold to the rule).
inline std::string Expected(const Format& f) {
    StringSink sink;
    const core::AnalogWaveRecord& w = core::AnalogWaves[0];
    const std::string ending = std::filesystem::path(f.name).extension().string();
    const bool made = !f.analog        ? WriteDigitalPatternFile(digital::DigitWaves[0], sink)
                      : ending == ".txt" ? WriteAnalogTextFile(w, sink)
                      : ending == ".csv" ? WriteAnalogCsvFile(w, sink)
                                         : WriteArbWaveFile(w, sink);
    EXPECT_TRUE(made) << f.name;
    return sink.bytes;
}

// The format's own Save command on the open document.
inline bool Save(const Format& f) { return f.analog ? SaveAnalogWave(0) : SaveDigitWave(0); }

}  // namespace quillon::files::test
