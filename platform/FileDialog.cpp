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
            // The dialog could not be made or shown (the throw comes from
            // inside Qt, its widgets or the style's icons, and the dialog is
            // gone with the stack): told, and taken as cancelled.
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
