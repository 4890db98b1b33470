#pragma once
// What the file fuzzers share: a settings folder of their own, file dialogs
// that give the fuzzed file, message boxes that are answered OK, a main window
// port whose active child is the analog window of slot 0 (or the window
// another target names), and a document in slot 0 that a refused file must
// leave exactly as it was; a known pattern in digital slot 0 likewise.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "digital/DigitRecords.h"
#include "files/DigitalFiles.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

namespace fuzz {

class SlotZeroActive final : public ControlPort {
public:
    void SetEnabled(const std::string&, bool) override {}
    void SetVisible(const std::string&, bool) override {}
    void SetCaption(const std::string&, const std::string&) override {}
    void SetFace(const std::string&, int) override {}
    void SetText(const std::string&, const std::string&) override {}
    void SetToolTip(const std::string&, const std::string&) override {}
    void SetChecked(const std::string&, bool) override {}
    int ActiveChildTag() const override { return activeTag; }
    int activeTag = 0;
};

inline SlotZeroActive& Port() {
    static SlotZeroActive port;
    return port;
}

inline std::string Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-fuzz-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (!made) std::abort();
        platform::SetSettingsFolder(std::string(made) + "/settings");
        SetUi(&Port());
        platform::SetMessageResponder([](const platform::MessageRequest&) { return platform::MsgAnswer::Ok; });
        return std::string(made);
    }();
    return folder;
}

// Writes the input as the file the dialog gives.
inline std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    platform::SetFileDialogResponder([path](const platform::FileDialogRequest&) {
        return std::optional<platform::FileDialogResult>(platform::FileDialogResult{path, 1});
    });
    return path;
}

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A document of 16 known points (one free segment) in slot 0, its window open and active.
inline void OpenKnownDocument() {
    ResetAnalogDocuments();
    ResetGlobals();
    InitGlobals();
    AnalogWaveRecord& w = AnalogWaves[0];
    w.MaxDots = 16;
    w.DataDots = 16;
    w.Points.assign(16, WavePoint{});
    for (int i = 0; i < 16; ++i) w.Points[static_cast<std::size_t>(i)] = {double(i), (i % 5) / 5.0 - 0.4};
    w.BackupPoints = w.Points;
    w.WaveName = "known";
    w.Vpp = 2.0;
    w.Period = 0.001;
    w.Quantization = 12;
    w.LastIndex = 15;
    SegmentRecord free{};
    free.Kind = SegmentFree;
    free.EndIndex = 15;
    free.Length = 16;
    w.Segments = {free, SegmentRecord{}};
    w.SegmentCount = 1;
    AnalogSlotUsed[0] = true;
    AnalogWindowCount = 1;
    CurrentAnalogWave = 0;
    Port().activeTag = 0;
}

inline bool SameAsKnown(const AnalogWaveRecord& w) {
    if (w.DataDots != 16 || w.MaxDots != 16 || w.Points.size() != 16 || w.WaveName != "known" ||
        w.Vpp != 2.0 || w.Period != 0.001 || w.Modified)
        return false;
    for (int i = 0; i < 16; ++i) {
        const WavePoint& p = w.Points[static_cast<std::size_t>(i)];
        if (p.X != double(i) || p.Y != (i % 5) / 5.0 - 0.4) return false;
    }
    return true;
}

// Two rows on channels 0 and 3..4, eight dots at 1000 dots per second.
inline void OpenKnownPattern() {
    using namespace digital;
    ResetDigitDocuments();
    DigitWaveRecord& d = DigitWaves[0];
    d.MaxDots = 8;
    d.Rate = 1000;
    d.Position = 2;
    d.RowCount = 2;
    d.ChannelCount = 3;
    d.SampleLength = 8;
    d.ChannelMask = 0x19;
    d.Samples = {1, 8, 17, 24, 0, 25, 9, 16, 0};
    d.Rows.assign(3, DigitEntryRecord{});
    d.Rows[0].Name = "CLK";
    d.Rows[0].Width = 1;
    d.Rows[0].Length = 8;
    d.Rows[1].Name = "BUS";
    d.Rows[1].IsBus = true;
    d.Rows[1].Width = 2;
    d.Rows[1].FirstLine = 1;
    d.Rows[1].Length = 6;
    d.Rows[1].MemberBits[0] = 3;
    d.Rows[1].MemberBits[1] = 4;
    d.Title = "known.DPAT";
    d.FilePath = Folder() + "/known.DPAT";
    DigitSlotUsed[0] = true;
    DigitWindowCount = 1;
    DigitWindowReady = true;
    EditorMode = 1;
    Port().activeTag = DigitTagBase;
}

// The bytes of a pattern's file: two documents with the same bytes are the
// same document.
inline std::string PatternBytes(const digital::DigitWaveRecord& d) {
    StringSink sink;
    if (!WriteDigitalPatternFile(d, sink)) std::abort();
    return sink.bytes;
}

// Everything of a pattern a refused input must leave alone: its file's bytes,
// its names and its modified mark.
inline std::string PatternState(const digital::DigitWaveRecord& d) {
    return PatternBytes(d) + "|" + d.Title + "|" + d.FilePath + "|" + d.OpenPath + (d.Modified ? "|m" : "|-");
}

}  // namespace fuzz
