/*
 * Sends message boxes through one replaceable responder, falling back to standard error and a
 * fixed answer when none is set. The out-of-memory notice takes the same path, and its text is
 * asked for at each call, so it can follow a change of language.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace quillon::platform {
namespace {
MessageResponder& Responder() {
    static MessageResponder responder;
    return responder;
}
}  // namespace

MsgAnswer ShowMessage(const std::string& text, const std::string& title, MsgButtons buttons,
                      MsgIcon icon) {
    MessageRequest request{text, title, buttons, icon};
    if (Responder()) return Responder()(request);
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    // OkCancel falls to the default and gives Ok, so without a responder the caller proceeds as if
    // confirmed.
    switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
        default: return MsgAnswer::Ok;
    }
}

MessageResponder SetMessageResponder(MessageResponder responder) {
    return std::exchange(Responder(), std::move(responder));
}

namespace {
std::function<std::string()>& NotEnoughMemoryText() {
    static std::function<std::string()> text;
    return text;
}
}  // namespace

void TellNotEnoughMemory() {
    ShowMessage(NotEnoughMemoryText() ? NotEnoughMemoryText()() : std::string("Not enough memory."));
}

void SetNotEnoughMemoryText(std::function<std::string()> text) { NotEnoughMemoryText() = std::move(text); }

}  // namespace quillon::platform
