#pragma once
// A named pipe for tests of code that must refuse it without opening it. From
// the start a writer knocks every few milliseconds: it opens the pipe for
// writing without waiting, which succeeds only while a reader has the pipe
// open, and closes it at once, which also ends a reader's wait for a writer
// (the reader then sees an empty file). ReadersMet() counts the knocks that
// found a reader: code that opened the pipe, and most surely code that waited
// on it, is caught that way whatever the machine's speed, and a faulty reader
// fails the test instead of hanging it. The pipe is removed with the object.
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
    explicit PipeReleaser(std::string path) : path_(std::move(path)) {
        EXPECT_EQ(::mkfifo(path_.c_str(), 0644), 0) << path_;
        thread_ = std::thread([this] {
            while (!stop_) {
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ++readersMet_;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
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
    // How often a knock found the pipe open for reading.
    int ReadersMet() const { return readersMet_; }

private:
    std::string path_;
    std::atomic<bool> stop_{false};
    std::atomic<int> readersMet_{0};
    std::thread thread_;
};
