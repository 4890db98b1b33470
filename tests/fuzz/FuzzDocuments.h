#pragma once
// What the file fuzzers share: a settings folder of their own, file dialogs
// that give the fuzzed file, message boxes that are answered OK, a main window
// port whose active child is the analog window of slot 0, and a document in
// slot 0 that a refused file must leave exactly as it was.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Ports.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
    int ActiveChildTag() const override { return 0; }
};

inline std::string Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-fuzz-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (!made) std::abort();
        platform::SetSettingsFolder(std::string(made) + "/settings");
        static SlotZeroActive port;
        SetUi(&port);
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

// A document of 16 known points in slot 0, its window open and active.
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
    AnalogSlotUsed[0] = true;
    AnalogWindowCount = 1;
    CurrentAnalogWave = 0;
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

}  // namespace fuzz
