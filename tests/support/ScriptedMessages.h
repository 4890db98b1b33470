#pragma once
// Answers message boxes from a script and records every box shown. A box
// that the script did not expect fails the test.
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using namespace quillon;

class ScriptedMessages {
public:
    ScriptedMessages() {
        previous_ = platform::SetMessageResponder([this](const platform::MessageRequest& r) {
            shown.push_back(r);
            if (script_.empty()) {
                ADD_FAILURE() << "unexpected message box: \"" << r.text << "\"";
                return platform::MsgAnswer::Cancel;
            }
            platform::MsgAnswer a = script_.front();
            script_.pop_front();
            return a;
        });
    }
    ~ScriptedMessages() { platform::SetMessageResponder(previous_); }

    // The next box is answered with `answer`.
    void Expect(platform::MsgAnswer answer) { script_.push_back(answer); }
    // The number of scripted answers not used.
    size_t Pending() const { return script_.size(); }
    std::string LastText() const { return shown.empty() ? std::string() : shown.back().text; }

    std::vector<platform::MessageRequest> shown;

private:
    std::deque<platform::MsgAnswer> script_;
    platform::MessageResponder previous_;
};
