#include "platform/FileDialog.h"

#include <cstdio>
#include <utility>

namespace quillon::platform {
namespace {
FileDialogResponder& Responder() {
    static FileDialogResponder responder;
    return responder;
}
}  // namespace

std::optional<FileDialogResult> AskForFile(const FileDialogRequest& request) {
    if (Responder()) return Responder()(request);
    std::fprintf(stderr, "file dialog \"%s\" has no responder; cancelled\n", request.title.c_str());
    return std::nullopt;
}

FileDialogResponder SetFileDialogResponder(FileDialogResponder responder) {
    return std::exchange(Responder(), std::move(responder));
}

}  // namespace quillon::platform
