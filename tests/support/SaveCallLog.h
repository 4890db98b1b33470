#pragma once
// The system calls a save makes (platform::SetSaveCallHook), written to a file
// opened for appending so that the child processes of a save add their own,
// and the calls to be made to fail as a given file system fails them.
#include "platform/SafeWrite.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// The two ways of replacing a file: the file system takes unnamed files, or
// it answers their open as the kernel does where it has none.
enum class Way { Unnamed, NamedOnly };

class SaveCallLog {
public:
    explicit SaveCallLog(const std::string& path) : path_(path) {
        log_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        EXPECT_GE(log_, 0);
        quillon::platform::SetSaveCallHook([this](const char* call, const std::function<long()>& made) -> long {
            const std::string line = std::string(call) + "\n";
            if (::write(log_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return -1;
            const auto failure = failures_.find(call);
            if (failure != failures_.end()) {
                errno = failure->second;
                return -1;
            }
            return made();
        });
    }
    ~SaveCallLog() {
        quillon::platform::SetSaveCallHook({});
        ::close(log_);
    }
    SaveCallLog(const SaveCallLog&) = delete;
    SaveCallLog& operator=(const SaveCallLog&) = delete;

    // Every call of the given name fails with `error`.
    void Fail(const char* call, int error) { failures_[call] = error; }
    void Clear() { failures_.clear(); }
    void UseWay(Way way) {
        failures_.clear();
        if (way == Way::NamedOnly) Fail("open-unnamed", EOPNOTSUPP);
    }

    // The calls made since the last look, a run of writes told as one.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> calls;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) {
            if (line == "write" && !calls.empty() && calls.back() == "write") continue;
            calls.push_back(line);
        }
        EXPECT_EQ(::ftruncate(log_, 0), 0);
        return calls;
    }

private:
    std::string path_;
    int log_ = -1;
    std::map<std::string, int> failures_;
};

inline std::string Joined(const std::vector<std::string>& calls) {
    std::string s;
    for (const auto& c : calls) s += (s.empty() ? "" : " ") + c;
    return s;
}
