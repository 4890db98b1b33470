#include "platform/FileDialog.h"

#include "platform/MessageBox.h"

#include <cstdio>
#include <new>
#include <utility>

namespace quillon::platform {
namespace {
FileDialogResponder& Responder() {
    static FileDialogResponder responder;
    return responder;
}
}  // namespace

std::optional<FileDialogResult> AskForFile(const FileDialogRequest& request) {
    if (Responder()) {
        try {
            return Responder()(request);
        } catch (const std::bad_alloc&) {
            // No memory for what the dialog needs before it is made (the
            // style's icons, which the Qt responder has first): told, and
            // taken as cancelled.
            TellNotEnoughMemory();
            return std::nullopt;
        }
    }
    std::fprintf(stderr, "file dialog \"%s\" has no responder; cancelled\n", request.title.c_str());
    return std::nullopt;
}

FileDialogResponder SetFileDialogResponder(FileDialogResponder responder) {
    return std::exchange(Responder(), std::move(responder));
}

}  // namespace quillon::platform
