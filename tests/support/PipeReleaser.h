#pragma once
// A named pipe for tests of readers that must refuse it. Should a reader open
// the pipe and wait for a writer, a writer comes after `delay` and leaves at
// once, so the reader sees an empty file: a faulty reader makes the test fail
// (late, with the wrong answer) instead of hanging it. The pipe is removed
// with the object.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class PipeReleaser {
public:
    explicit PipeReleaser(std::string path,
                          std::chrono::milliseconds delay = std::chrono::milliseconds(3000))
        : path_(std::move(path)) {
        EXPECT_EQ(::mkfifo(path_.c_str(), 0644), 0) << path_;
        thread_ = std::thread([this, delay] {
            const auto due = std::chrono::steady_clock::now() + delay;
            while (!stop_ && std::chrono::steady_clock::now() < due)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            while (!stop_) {
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PipeReleaser() {
        stop_ = true;
        thread_.join();
        ::unlink(path_.c_str());
    }
    PipeReleaser(const PipeReleaser&) = delete;
    PipeReleaser& operator=(const PipeReleaser&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
