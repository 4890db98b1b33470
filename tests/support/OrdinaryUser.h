#pragma once
// Runs a piece of a test as an ordinary user, whom the permissions of
// folders bind (the superuser ignores them): in a child process that, when
// the tests run as the superuser, first takes the user and group id 65534
// (`nobody`) and no other group. Otherwise the child is the tester. Files
// the child is to own are handed to that user with HandToOrdinaryUser.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ordinary_user {

inline constexpr uid_t kUid = 65534;
inline constexpr gid_t kGid = 65534;

inline bool TestsRunAsSuperuser() { return ::geteuid() == 0; }

// The ids the child runs under.
inline uid_t ChildUid() { return TestsRunAsSuperuser() ? kUid : ::geteuid(); }
inline gid_t ChildGid() { return TestsRunAsSuperuser() ? kGid : ::getegid(); }

}  // namespace ordinary_user

// Makes the file or folder the child's own (only the superuser needs to: the
// tester's files are the tester's already).
inline void HandToOrdinaryUser(const std::string& path) {
    if (!ordinary_user::TestsRunAsSuperuser()) return;
    ASSERT_EQ(::lchown(path.c_str(), ordinary_user::kUid, ordinary_user::kGid), 0) << path;
}

// A folder of the child's own, with `mode`. One the owner may not write goes
// on `locked`, for the test to give its write bit back at its end.
inline void MakeOrdinaryUserFolder(const std::string& folder, mode_t mode, std::vector<std::string>& locked) {
    std::filesystem::create_directories(folder);
    HandToOrdinaryUser(folder);
    EXPECT_EQ(::chmod(folder.c_str(), mode), 0) << folder;
    if ((mode & S_IWUSR) == 0) locked.push_back(folder);
}

// A file of the child's own holding `bytes`, with `mode`.
inline void MakeOrdinaryUserFile(const std::string& path, const std::string& bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    HandToOrdinaryUser(path);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// Runs `work` in a child process as the ordinary user and returns what it
// returned; nothing (and a failure) when the child could not become that
// user, was still the superuser, or did not end normally.
// `work` must not use the test's assertions: the child ends by _exit, so it
// reports through what it returns. What it changes in memory stays in the
// child.
inline std::optional<std::string> RunAsOrdinaryUser(const std::function<std::string()>& work) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        auto say = [&](const std::string& text) {
            const char* p = text.data();
            std::size_t left = text.size();
            while (left > 0) {
                const ssize_t done = ::write(pipe[1], p, left);
                if (done < 0 && errno == EINTR) continue;
                if (done <= 0) return false;
                p += done;
                left -= static_cast<std::size_t>(done);
            }
            return true;
        };
        if (ordinary_user::TestsRunAsSuperuser()) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(ordinary_user::kGid) != 0 ||
                ::setuid(ordinary_user::kUid) != 0) {
                say("!could not drop the superuser's ids");
                ::_exit(2);
            }
        }
        // Were the ids not dropped, the test would prove nothing.
        if (::geteuid() == 0) {
            say("!still the superuser");
            ::_exit(2);
        }
        const std::string result = work();
        ::_exit(say(result) ? 0 : 3);
    }
    ::close(pipe[1]);
    if (child < 0) {
        ::close(pipe[0]);
        ADD_FAILURE() << "no child process";
        return std::nullopt;
    }
    std::string got;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the ordinary user's process failed: " << got;
        return std::nullopt;
    }
    return got;
}
