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
    switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
        default: return MsgAnswer::Ok;
    }
}

MessageResponder SetMessageResponder(MessageResponder responder) {
    return std::exchange(Responder(), std::move(responder));
}

}  // namespace quillon::platform
