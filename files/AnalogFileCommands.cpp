#include "files/AnalogFileCommands.h"

#include "core/AnalogWindows.h"
#include "core/EditAvailability.h"
#include "core/Globals.h"
#include "core/MemorySteps.h"
#include "core/Ports.h"
#include "core/Undo.h"
#include "core/WaveBuffers.h"
#include "files/AnalogFiles.h"
#include "files/FileFolders.h"
#include "files/ScopeImport.h"
#include "files/SaveMessages.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <utility>

namespace quillon::files {
using namespace core;

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;

bool English() { return LanguageIndex != LanguageChinese; }

const char* FileFilter() {
    return English() ? "Text Files (.txt)|*.txt|Microsoft Excel Files (*.csv)|*.csv|Arb "
                       "Waveform(*.qwf)|*.qwf"
                     : "文本文件(.txt)|*.txt|CSV文件(*.csv)|*.csv|任意波形文件(*.qwf)|*.qwf";
}

// The part of a path after its last folder separator.
std::string NameOfPath(const std::string& path) {
    const std::size_t at = path.find_last_of('/');
    return at == std::string::npos ? path : path.substr(at + 1);
}

void Tell(const std::string& text) { platform::ShowMessage(text); }

void TellNothingToSave() {
    Tell(English() ? "The waveform has no points: there is nothing to save."
                   : "波形没有数据点，没有可保存的内容。");
}

void TellUnknownKind(const std::string& path) {
    Tell(English() ? "\"" + NameOfPath(path) +
                         "\": the file name must end in txt, csv or qwf."
                   : "“" + NameOfPath(path) + "”：文件名必须以 txt、csv 或 qwf 结尾。");
}

// The writer of the file kind `path` ends in; empty for none. When the
// library cannot make a binary file's words it has told the user, and the
// file on disk is left as it was.
std::function<bool(ByteSink&)> AnalogFileWriter(const AnalogWaveRecord& wave, const std::string& path) {
    switch (AnalogFileKindOf(path)) {
        case AnalogFileKind::Text: return [&wave](ByteSink& s) { return WriteAnalogTextFile(wave, s); };
        case AnalogFileKind::Csv: return [&wave](ByteSink& s) { return WriteAnalogCsvFile(wave, s); };
        case AnalogFileKind::Arb: return [&wave](ByteSink& s) { return WriteArbWaveFile(wave, s); };
        case AnalogFileKind::None: break;
    }
    return {};
}

constexpr const char* UnknownKindReason = "unknown file kind";

// Writes the file; a failure is told, unless the writer already told why.
bool WriteAndTell(const AnalogWaveRecord& w, const std::string& path) {
    const auto writer = AnalogFileWriter(w, path);
    if (writer) return SaveFileAndTell(path, writer, true);
    platform::SaveOutcome outcome;
    outcome.reason = UnknownKindReason;
    Tell(SaveFailedText(path, outcome, !English()));
    return false;
}

// The file dialog of Save and Save As; nothing when cancelled.
std::optional<std::string> AskSavePath(bool saveAs) {
    platform::FileDialogRequest request;
    request.save = true;
    request.title = saveAs ? (English() ? "Save as File" : "另存文件")
                           : (English() ? "Save File" : "保存文件");
    request.filter = FileFilter();
    request.patternsMatchCase = true;  // the kind is the ending, case by case
    request.initialFolder = FileDialogStartFolder();
    request.fileName.clear();
    auto chosen = platform::AskForFile(request);
    if (!chosen || chosen->path.empty()) return std::nullopt;
    return chosen->path;
}

// Asked before an existing file is replaced; true to go on.
bool MayReplace(const std::string& path) {
    if (!platform::FileExists(path)) return true;
    const MsgAnswer answer = platform::ShowMessage(
        English() ? "This file is existed,overwrite?" : "该文件已存在要覆盖吗",
        English() ? "Save as file！" : "将文件另存为！", MsgButtons::OkCancel);
    return answer == MsgAnswer::Ok;
}

// Chooses a path for a save: the dialog, then the kind and the overwrite
// question. Nothing when the save is not to go on.
std::optional<std::string> ChooseSavePath(bool saveAs) {
    auto path = AskSavePath(saveAs);
    if (!path) return std::nullopt;
    if (AnalogFileKindOf(*path) == AnalogFileKind::None) {
        TellUnknownKind(*path);
        return std::nullopt;
    }
    if (RefuseWriteProtected(*path) || !MayReplace(*path)) return std::nullopt;
    return path;
}

bool HasPointsToSave(const AnalogWaveRecord& w) { return w.DataDots > 0 && !w.Points.empty(); }

// A level that is not a finite number has no text, CSV or binary form: such a
// wave is refused whole, naming its first such point. True when it may be saved.
bool LevelsAreFinite(const AnalogWaveRecord& w) {
    const std::size_t d = std::min(static_cast<std::size_t>(w.DataDots), w.Points.size());
    for (std::size_t i = 0; i < d; ++i) {
        const double y = w.Points[i].Y;
        if (std::isfinite(y)) continue;
        const std::string index = std::to_string(i);
        const char* what = std::isnan(y) ? (English() ? "not a number" : "非数值")
                           : y > 0        ? (English() ? "+infinity" : "正无穷大")
                                          : (English() ? "-infinity" : "负无穷大");
        Tell(English() ? "The level of point " + index + " is " + what +
                             ": the wave cannot be saved. Nothing was written."
                       : "第 " + index + " 点的电平为" + what + "：无法保存此波形。没有写入任何内容。");
        return false;
    }
    return true;
}

}  // namespace

bool WriteAnalogWaveFile(const AnalogWaveRecord& wave, const std::string& path,
                         platform::SaveOutcome& outcome) {
    const auto writer = AnalogFileWriter(wave, path);
    if (writer) return platform::SaveFileSafely(path, writer, outcome);
    outcome = platform::SaveOutcome{};
    outcome.reason = UnknownKindReason;
    return false;
}

bool WriteAnalogWaveFile(const AnalogWaveRecord& wave, const std::string& path,
                         std::string& reason) {
    platform::SaveOutcome outcome;
    const bool written = WriteAnalogWaveFile(wave, path, outcome);
    reason = outcome.reason;
    return written;
}

bool SaveAnalogWave(int slot) {
    if (slot < 0 || slot >= MaxAnalogWindows) return false;
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
    if (!HasPointsToSave(w)) {
        TellNothingToSave();
        return false;
    }
    if (!LevelsAreFinite(w)) return false;
    std::string path = w.FilePath;
    if (path.empty()) {
        auto chosen = ChooseSavePath(false);
        if (!chosen) return false;
        path = std::move(*chosen);
    } else if (AnalogFileKindOf(path) == AnalogFileKind::None) {
        TellUnknownKind(path);
        return false;
    } else if (RefuseWriteProtected(path)) {
        return false;
    }

    if (!WriteAndTell(w, path)) return false;

    w.FilePath = path;
    w.WaveName = NameOfPath(path);
    w.Modified = false;
    CallHook("Hooks.SetAnalogWindowCaption", Hooks().SetAnalogWindowCaption, slot, path);
    return true;
}

bool SaveAnalogWaveAs() {
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return false;
    const AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
    if (!HasPointsToSave(w)) {
        TellNothingToSave();
        return false;
    }
    if (!LevelsAreFinite(w)) return false;
    auto path = ChooseSavePath(true);
    if (!path) return false;
    return WriteAndTell(w, *path);
}

namespace {

// Puts a flag back when the scope ends, unless told to keep the new value.
class FlagRestorer {
public:
    explicit FlagRestorer(bool& flag) : flag_(flag), saved_(flag) {}
    ~FlagRestorer() {
        if (!keep_) flag_ = saved_;
    }
    void Keep() { keep_ = true; }

private:
    bool& flag_;
    bool saved_;
    bool keep_ = false;
};

// Fills the slot's record from a file that was read and accepted, then has
// the window side build, lay out, show and draw its window. False when
// memory ran out on the way: then nothing of the window is left.
bool BuildOpenedWindow(int slot, int previousSlot, const std::string& path,
                       AnalogFileData&& data) {
    // Everything that can run out of memory before the window comes before
    // any change.
    std::vector<WavePoint> backup;
    std::string name, openPath, filePath;
    try {
        backup = ReservedUndoCopy(data.Points.size());
        name = NameOfPath(path);
        openPath = path;
        filePath = path;
    } catch (const std::bad_alloc&) {
        return false;
    }

    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
    w.MaxDots = data.MaxDots;
    w.DataDots = data.DataDots;
    w.Vpp = data.Vpp;
    w.Period = data.Period;
    w.Quantization = data.Quantization;
    w.LastIndex = data.LastIndex;
    w.SegmentCount = data.SegmentCount;
    w.Points = std::move(data.Points);
    w.BackupPoints = std::move(backup);
    w.Segments = std::move(data.Segments);
    w.OpenPath = std::move(openPath);
    w.FilePath = std::move(filePath);

    if (w.DataDots < w.MaxDots)
        hooks::EnableInsertTools();
    else
        DisableInsertCommands();

    w.ViewStart = 0;
    w.ViewEnd = w.MaxDots - 1;
    w.ViewTop = 1.0;
    w.ViewBottom = -1.0;
    w.WaveName = std::move(name);
    for (int i = 0; i <= 6; ++i) {
        Ui().SetEnabled(Indexed("VAresBtn", i), false);
        Ui().SetEnabled(Indexed("mVAresBtn", i), true);
    }
    hooks::UpdateViewButtons();

    AnalogSlotUsed[static_cast<std::size_t>(slot)] = true;
    ++AnalogWindowCount;
    const WindowHooks& h = Hooks();
    try {
        if (h.CreateAnalogWindow) h.CreateAnalogWindow(slot, path);
        if (h.LayoutAnalogWindow) h.LayoutAnalogWindow(slot, previousSlot, ChildMaximized);
        w.Modified = false;
        if (h.CreateWaveBuffers) h.CreateWaveBuffers(slot);
        if (WaveBuffersShortOfMemory(slot)) throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        DiscardUnfinishedAnalogWindow(slot);
        return false;
    }
    if (h.ShowAnalogWindow) h.ShowAnalogWindow(slot);
    ShowAnalogToolSet(slot);
    return true;
}

// Told before the window of a capped binary file shows.
std::string DroppedPointsText(std::int64_t kept, std::int64_t dropped, bool english) {
    const std::string all = std::to_string(kept + dropped);
    const std::string first = std::to_string(kept);
    const std::string rest = std::to_string(dropped);
    const std::string model = InstrumentTypeName();
    return english
               ? "This file holds " + all + " points; the selected instrument, " + model +
                     ", takes at most " + first + ", so only the first " + first +
                     " points were opened and the last " + rest +
                     " were left out. Saving the wave writes only the points that were "
                     "opened. The instrument type (Tool > Instrument Selection...) sets the "
                     "maximum."
               : "此文件有 " + all + " 个点；所选仪器 " + model + " 最多可用 " + first +
                     " 个点，因此只打开了前 " + first + " 个点，其余 " + rest +
                     " 个点被舍弃。保存此波形时只写入已打开的点。最大点数由仪器类型（工具 > "
                     "仪器选择...）决定。";
}

std::string ShortBinaryText(std::int32_t dots, std::int32_t length, bool english) {
    const std::string n = std::to_string(dots), l = std::to_string(length);
    const std::string model = InstrumentTypeName();
    return english ? "This file holds " + n + " points; the selected instrument, " + model +
                         ", takes waves of " + l + " to " + std::to_string(MaxPoints) +
                         " points, so the wave opened with a length of " + l + " and its " + n +
                         " points defined."
                   : "此文件有 " + n + " 个点；所选仪器 " + model + " 可用 " + l + " 到 " +
                         std::to_string(MaxPoints) + " 个点的波形，因此波形以 " + l +
                         " 点的长度打开，其中 " + n + " 个点已定义。";
}

}  // namespace

void OpenAnalogWave() {
    // The language of every message of this run is the one at its start.
    const bool english = English();
    const auto freeSlot = FindFreeAnalogSlot();
    if (!freeSlot) {
        Tell(english ? "Exceed maximum file numbers limit" : "波形文件数目达到上限");
        return;
    }

    platform::FileDialogRequest request;
    request.save = false;
    request.title = english ? "Open File" : "打开文件";
    request.filter = FileFilter();
    request.patternsMatchCase = true;  // the kind is the ending, case by case
    request.initialFolder = FileDialogStartFolder();
    request.fileName.clear();
    const auto chosen = platform::AskForFile(request);

    // No analog window reacts to resizing while one is being built; every
    // way out that builds none puts the flag back.
    FlagRestorer ready(AnalogWindowReady);
    AnalogWindowReady = false;

    const int activeTag = Ui().ActiveChildTag();
    const int previousSlot = activeTag < 0 ? -1 : (EditorMode != 0 ? activeTag - 10 : activeTag);
    const int slot = *freeSlot;

    if (!chosen || chosen->path.empty()) return;
    const std::string path = chosen->path;
    const AnalogFileKind kind = AnalogFileKindOf(path);
    if (kind == AnalogFileKind::None) {
        TellUnknownKind(path);
        return;
    }

    AnalogReadResult read;
    try {
        read = ReadAnalogFile(path, kind);
    } catch (const std::bad_alloc&) {
        read = AnalogReadResult{};
        read.Status = ReadStatus::Unreadable;
        read.Error = NotEnoughMemoryText(english);
    }
    if (read.Status == ReadStatus::Unreadable) {
        std::string text = english ? "The file cannot be read: " + path : "无法读取文件：" + path;
        if (!read.Error.empty()) text += "\n" + read.Error;
        Tell(text);
        return;
    }
    if (read.Status != ReadStatus::Ok) {
        std::string text = english ? "The file format is invalid！" : "文件格式不正确！";
        if (read.Line > 0)
            text += english ? "\nLine " + std::to_string(read.Line)
                            : "\n第 " + std::to_string(read.Line) + " 行";
        if (read.Limit != ReadLimit::None)
            text += "\n" + WaveLimitText(WaveLimitBreach{read.Limit, read.LimitValue}, english);
        Tell(text);
        return;
    }
    if (read.Data.DroppedPoints > 0)
        Tell(DroppedPointsText(read.Data.DataDots, read.Data.DroppedPoints, english));

    // A binary file holds no length: fewer points than the shortest length
    // the instrument takes open within that length.
    if (kind == AnalogFileKind::Arb && read.Data.DataDots < read.Data.MaxDots)
        Tell(ShortBinaryText(read.Data.DataDots, read.Data.MaxDots, english));

    const bool segmentsReset = read.Data.SegmentsReset;
    if (!BuildOpenedWindow(slot, previousSlot, path, std::move(read.Data))) {
        Tell(NotEnoughMemoryText(english));
        return;
    }
    ready.Keep();
    AnalogWindowReady = true;
    CallHook("Hooks.SetLastActiveTag", Hooks().SetLastActiveTag, slot);

    if (segmentsReset)
        Tell(english ? "The segment table of this file is damaged: the wave was opened with one "
                       "free segment over all its points."
                     : "该文件的分段表已损坏：波形已按覆盖全部数据点的一个自由分段打开。");
}

void InstallAnalogFileHooks() {
    Hooks().ImportScopeWaveFile = [](std::vector<double>& levels, double& period, double& vpp) {
        return ImportScopeWaveFile(levels, period, vpp);
    };
}

}  // namespace quillon::files
