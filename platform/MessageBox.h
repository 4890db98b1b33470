#pragma once
// Message boxes behind one seam: the program installs the Qt boxes, tests
// install a responder that records each box and answers from a script.
#include <functional>
#include <string>

namespace quillon::platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    std::string text;
    std::string title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

using MessageResponder = std::function<MsgAnswer(const MessageRequest&)>;

// Shows a box and returns the answer. Without a responder the box is written
// to standard error and answered with its first button.
MsgAnswer ShowMessage(const std::string& text, const std::string& title = "Quillon",
                      MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);

// Replaces the responder; returns the previous one.
MessageResponder SetMessageResponder(MessageResponder responder);

// Tells in a box that memory ran out, for the seams here, which know no
// language: with the text the program installs (its own message in its
// language), "Not enough memory." until it does.
void TellNotEnoughMemory();
void SetNotEnoughMemoryText(std::function<std::string()> text);

}  // namespace quillon::platform
