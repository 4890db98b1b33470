/*
 * Builds and shows the messages around saving a file, in Chinese or English. SaveFileAndTell lets
 * the platform do the saving, which records its course in a SaveOutcome; SaveFailedText turns that
 * record into text and does no file work itself. The two functions that open a message box read
 * the language from the global LanguageIndex, while the two that build text take it as a flag.
 */
#include "files/SaveMessages.h"

#include "core/Globals.h"
#include "platform/MessageBox.h"

#include <new>

namespace quillon::files {
using namespace core;

std::string WriteProtectedText(const std::string& path, bool chinese) {
    return chinese ? "文件受写保护，不能覆盖：" + path + "\n没有写入任何内容。"
                   : "The file is write-protected and cannot be replaced: " + path +
                         "\nNothing was written.";
}

bool RefuseWriteProtected(const std::string& path) {
    if (!platform::IsWriteProtected(path)) return false;
    platform::ShowMessage(WriteProtectedText(path, LanguageIndex == LanguageChinese));
    return true;
}

std::string SaveFailedText(const std::string& path, const platform::SaveOutcome& outcome, bool chinese) {
    std::string text = chinese ? "文件无法保存：" + path : "The file could not be saved: " + path;
    // A set copyFolder means the save ended before the target was touched, so the text returns
    // here, without the lines below about a stopped process or a changed file.
    if (!outcome.copyFolder.empty()) {
        text += chinese ? "\n无法将其原来的内容复制到 " + outcome.copyFolder + "：" + outcome.reason +
                              "\n那里没有留下任何文件，磁盘上的文件未被改动。"
                        : "\nIts old content could not be copied to " + outcome.copyFolder + ": " +
                              outcome.reason + "\nNothing was left there, and the file on disk was not changed.";
        return text;
    }
    if (!outcome.reason.empty()) text += "\n" + outcome.reason;
    if (outcome.stopped) {
        text += chinese ? "\n写入文件的进程在完成之前被终止。"
                        : "\nThe process writing the file was stopped before it finished.";
    }
    // A file that was neither changed nor there before gets no line about its state.
    if (outcome.changed) {
        text += chinese ? "\n磁盘上的文件正在原处改写，现在可能不完整。"
                        : "\nThe file on disk was being rewritten in place and may now be incomplete.";
        if (!outcome.keptCopy.empty()) {
            text += chinese ? "\n其原来的内容保存在：" + outcome.keptCopy
                            : "\nIts old content is kept in: " + outcome.keptCopy;
        }
    } else if (outcome.existed) {
        text += chinese ? "\n磁盘上的文件未被改动。" : "\nThe file on disk was not changed.";
    }
    return text;
}

bool SaveFileAndTell(const std::string& path, const std::function<bool(platform::ByteSink&)>& produce,
                     bool producerTells) {
    const bool chinese = LanguageIndex == LanguageChinese;
    // Declared outside the try block, so that what was recorded before memory ran out still
    // reaches the message.
    platform::SaveOutcome outcome;
    bool saved = false;
    try {
        saved = platform::SaveFileSafely(path, produce, outcome);
    } catch (const std::bad_alloc&) {
        outcome.reason = chinese ? "内存不足。" : "Not enough memory.";
    }
    // A failure without a reason is the producer's own, which it told.
    const bool told = producerTells && outcome.reason.empty() && !outcome.stopped;
    if (!saved && !told)
        platform::ShowMessage(SaveFailedText(path, outcome, chinese));
    return saved;
}

}  // namespace quillon::files
