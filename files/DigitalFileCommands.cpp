/*
 * Carries out the save, save-as and open commands of pattern documents, between the user's dialogs
 * and the pattern file's reader and writer. A save checks the slot and the row names, settles on a
 * path, writes the file and only then updates the document and its caption. An open finds a free
 * slot, asks for a file, reads it into a separate result and moves that into the slot once the
 * whole file is accepted. The commands share the global slot tables and the last chosen name, and
 * reach the windows through hooks that may be unset.
 */
#include "files/DigitalFileCommands.h"

#include "core/Globals.h"
#include "core/MemorySteps.h"
#include "core/Ports.h"
#include "digital/DigitRecords.h"
#include "digital/DigitStatus.h"
#include "files/DigitalFiles.h"
#include "files/FileFolders.h"
#include "files/SaveMessages.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <new>
#include <utility>

namespace quillon::files {
using namespace core;

using namespace digital;

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;

bool English() { return LanguageIndex != LanguageChinese; }

// The pattern dialogs' texts are Chinese in both languages.
constexpr const char* PatternFilter = "数字波形文件(.DPAT)|*.DPAT";

// The name the pattern dialogs offer: the one chosen last (Open starts empty).
std::string& OfferedName() {
    // Built on the first call and kept for the whole run, so Save, Save As and Open all update the
    // same name.
    static std::string name;
    return name;
}

// "/waves/a.DPAT" gives "a.DPAT"; a path without a slash is returned whole.
std::string NameOfPath(const std::string& path) {
    const std::size_t at = path.find_last_of('/');
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::optional<std::string> AskPatternPath(bool save, const char* title) {
    platform::FileDialogRequest request;
    request.save = save;
    request.title = title;
    request.filter = PatternFilter;
    request.initialFolder = FileDialogStartFolder();
    request.fileName = save ? OfferedName() : std::string();
    const auto chosen = platform::AskForFile(request);
    if (!chosen || chosen->path.empty()) return std::nullopt;
    // Holds the full path, not just the file name. Cancel returns earlier and so leaves the former
    // offer in place.
    OfferedName() = chosen->path;
    return chosen->path;
}

// Asked before an existing file is replaced; true to go on. A
// write-protected file is refused with a message instead.
bool MayReplace(const std::string& path) {
    // Comes before the existence test, so the user is not asked about replacing a file that is
    // then refused.
    if (RefuseWriteProtected(path)) return false;
    if (!platform::FileExists(path)) return true;
    const MsgAnswer answer =
        platform::ShowMessage("该文件已存在要覆盖吗", "将文件另存为！", MsgButtons::OkCancel);
    if (answer == MsgAnswer::Ok) return true;
    // The declined name is forgotten, so the next save dialog starts with an empty name instead of
    // the same file.
    OfferedName().clear();
    return false;
}

// A document the file cannot hold: a row name with a line break. Told; true
// when the document may be written.
bool NamesFitLines(const DigitWaveRecord& doc) {
    // Bounded by both RowCount and the array, since Rows can hold a spare entry after the last
    // row.
    for (int r = 0; r < doc.RowCount && r < static_cast<int>(doc.Rows.size()); ++r) {
        if (!PatternNameBreaksLine(doc.Rows[static_cast<std::size_t>(r)].Name)) continue;
        platform::ShowMessage(English() ? "The file could not be saved: the name of row " +
                                              std::to_string(r + 1) +
                                              " holds a line break. Nothing was written."
                                        : "文件无法保存：第 " + std::to_string(r + 1) +
                                              " 行的名称含有换行符。没有写入任何内容。");
        return false;
    }
    return true;
}

// Writes the file safely (platform::SaveFileSafely); a failure is told.
bool WritePattern(const DigitWaveRecord& doc, const std::string& path) {
    return SaveFileAndTell(
        path, [&doc](ByteSink& sink) { return WriteDigitalPatternFile(doc, sink); }, false);
}

// The range tests must stay first: they keep a negative or too large slot from indexing the table.
bool UsableSlot(int slot) { return slot >= 0 && slot < MaxDigitWindows && DigitSlotUsed[slot]; }

}  // namespace

// Returns the one set of hooks by reference, so the window side installs its functions by
// assigning to the fields.
DigitFileWindowHooks& DigitFileWindows() {
    static DigitFileWindowHooks hooks;
    return hooks;
}

std::string DigitWindowLimitText() {
    return English() ? "Exceed maximum digit file numbers limit" : "数字波形文件数目达到上限";
}

std::optional<int> FindFreeDigitWindow() { return FindFreeDigitSlot(); }

bool SaveDigitWave(int slot) {
    if (!UsableSlot(slot)) return false;
    DigitWaveRecord& doc = DigitWaves[static_cast<std::size_t>(slot)];
    if (!NamesFitLines(doc)) return false;
    std::string path = doc.FilePath;
    if (path.empty()) {
        auto chosen = AskPatternPath(true, "保存为DPAT文件");
        if (!chosen) return false;
        if (!MayReplace(*chosen)) return false;
        path = std::move(*chosen);
    } else if (RefuseWriteProtected(path)) {
        return false;
    }
    // Nothing in the document has changed up to here, so a failed write leaves its path, title and
    // modified mark as they were.
    if (!WritePattern(doc, path)) return false;
    doc.FilePath = path;
    doc.Title = NameOfPath(path);
    doc.Modified = false;
    if (auto& caption = DigitFileWindows().SetDigitWindowCaption) caption(slot, path);
    return true;
}

bool SaveDigitWaveAs(int slot) {
    if (!UsableSlot(slot)) return false;
    // Held as const because a copy is written: path, title and modified mark stay, and only the
    // name offered by the next save dialog changes.
    const DigitWaveRecord& doc = DigitWaves[static_cast<std::size_t>(slot)];
    if (!NamesFitLines(doc)) return false;
    auto chosen = AskPatternPath(true, "另存为DPAT文件");
    if (!chosen) return false;
    if (!MayReplace(*chosen)) return false;
    return WritePattern(doc, *chosen);
}

namespace {

// Puts the readiness flag back unless a window was built.
class ReadyRestorer {
public:
    // Takes the flag's value at construction, so the object must be created before the flag is
    // cleared. Each early return of OpenDigitWave then restores it through the destructor.
    ReadyRestorer() : saved_(DigitWindowReady) {}
    ~ReadyRestorer() {
        if (!keep_) DigitWindowReady = saved_;
    }
    void Keep() { keep_ = true; }

private:
    bool saved_;
    bool keep_ = false;
};

}  // namespace

void OpenDigitWave() {
    const bool english = English();
    // Looked up before the dialog, so the user does not pick a file that has no slot to go to.
    const std::optional<int> free = FindFreeDigitWindow();
    if (!free) {
        platform::ShowMessage(DigitWindowLimitText());
        return;
    }
    const auto chosen = AskPatternPath(false, "打开波形文件");

    ReadyRestorer ready;
    DigitWindowReady = false;
    int previous = -1;
    // Without an open window, or with a negative tag, previous stays -1, which tells the hook that
    // none was active.
    if (DigitWindowCount > 0 || AnalogWindowCount > 0) {
        const int tag = Ui().ActiveChildTag();
        if (tag >= 0) previous = EditorMode == 1 ? tag - DigitTagBase : tag;
    }
    const int slot = *free;
    if (!chosen) return;
    const std::string path = *chosen;

    DigitalReadResult read;
    try {
        read = ReadDigitalPatternFile(path);
    } catch (const std::bad_alloc&) {
        // Running out of memory while reading is reported like an unreadable file, with a fresh
        // result in place of a partly filled one.
        read = DigitalReadResult{};
        read.Status = ReadStatus::Unreadable;
        read.Error = NotEnoughMemoryText(english);
    }
    if (read.Status == ReadStatus::Unreadable) {
        std::string text = english ? "The file cannot be read: " + path : "无法读取文件：" + path;
        if (!read.Error.empty()) text += "\n" + read.Error;
        platform::ShowMessage(text);
        return;
    }
    if (read.Status != ReadStatus::Ok) {
        std::string text = english ? "The file format is invalid！" : "文件格式不正确！";
        // Line is 0 when the fault belongs to the document as a whole, as with a refusal by
        // ValidateDigitDocument; the message then names no line.
        if (read.Line > 0)
            text += english ? "\nLine " + std::to_string(read.Line)
                            : "\n第 " + std::to_string(read.Line) + " 行";
        if (!read.Error.empty()) text += "\n" + read.Error;
        platform::ShowMessage(text);
        return;
    }

    DigitWaveRecord& doc = DigitWaves[static_cast<std::size_t>(slot)];
    std::string openPath, filePath, title;
    // The copies that may run out of memory are made before the slot is touched. What follows only
    // moves them, so a failure here leaves the slot's record as it was.
    try {
        openPath = path;
        filePath = path;
        title = NameOfPath(path);
    } catch (const std::bad_alloc&) {
        platform::ShowMessage(NotEnoughMemoryText(english));
        return;
    }
    doc = std::move(read.Doc);
    doc.OpenPath = std::move(openPath);
    doc.FilePath = std::move(filePath);
    doc.Title = std::move(title);
    UpdateDigitDocButtons(slot);
    // The slot and the count are taken before the hook runs, because it expects both to be set
    // already.
    DigitSlotUsed[static_cast<std::size_t>(slot)] = true;
    ++DigitWindowCount;
    doc.Modified = false;
    try {
        if (auto& show = DigitFileWindows().ShowOpenedDigitWave) show(slot, previous, path);
    } catch (const std::bad_alloc&) {
        // The window side has taken its window back; the slot and the
        // document go too.
        if (DigitSlotUsed[static_cast<std::size_t>(slot)]) {
            DigitSlotUsed[static_cast<std::size_t>(slot)] = false;
            DigitWindowCount = std::max(0, DigitWindowCount - 1);
        }
        doc = DigitWaveRecord{};
        platform::ShowMessage(NotEnoughMemoryText(english));
        return;
    }
    // Reached only after the hook returned normally, so the restorer no longer puts the old flag
    // back.
    ready.Keep();
    DigitWindowReady = true;
}

}  // namespace quillon::files
