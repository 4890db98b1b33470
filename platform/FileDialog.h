#pragma once
// Open and save file dialogs behind one seam (the program installs Qt's
// dialogs; tests answer with a scripted path or a cancel).
#include <functional>
#include <optional>
#include <string>

namespace quillon::platform {

struct FileDialogRequest {
    bool save = false;          // save dialog (else open)
    std::string title;
    std::string filter;         // "Text (*.txt)|*.txt|CSV (*.csv)|*.csv" style pairs
    std::string initialFolder;
    std::string fileName;       // proposed name
    int filterIndex = 1;        // 1-based, as chosen on entry
    // The patterns match names of their own case only ("*.txt" lists
    // "a.txt", not "A.TXT"): for a command that takes a file by its ending
    // compared case by case.
    bool patternsMatchCase = false;
};

struct FileDialogResult {
    std::string path;
    int filterIndex = 1;        // 1-based filter the user chose
};

using FileDialogResponder = std::function<std::optional<FileDialogResult>(const FileDialogRequest&)>;

// Returns the chosen file, or nothing when the user cancelled. A
// std::bad_alloc from the responder (the Qt one has the dialog's icons before
// it makes the dialog) is told (TellNotEnoughMemory) and counts as a cancel.
std::optional<FileDialogResult> AskForFile(const FileDialogRequest& request);

FileDialogResponder SetFileDialogResponder(FileDialogResponder responder);

}  // namespace quillon::platform
