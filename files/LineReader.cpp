/*
 * Serves text out of one buffer whose unread bytes are [begin_, end_). Next and Block search them
 * for a line end and call Fill when there is none, which moves them to the front and appends one
 * read. Block consumes nothing until Take advances begin_. A read error or an overlong line stays
 * set and fails later calls of both.
 */
#include "files/LineReader.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace quillon::files {

LineReader::~LineReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool LineReader::Open(const std::string& path) {
    fd_ = platform::OpenRegularFileForReading(path, error_);
    if (fd_ < 0) return false;
    buffer_.resize(BufferSize);
    return true;
}

bool LineReader::Fill() {
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // Full even after the move: the line has no end within 1048576 bytes, and a read of size 0
    // would look like the end of the file.
    if (end_ == buffer_.size()) {
        tooLong_ = true;
        return false;
    }
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (got < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        // Still returns true at the end, so the caller searches once more and can hand out a last
        // line without a line end.
        if (got == 0) eof_ = true;
        end_ += static_cast<std::size_t>(got);
        return true;
    }
}

bool LineReader::Next(std::string_view& line) {
    ++line_;
    if (fd_ < 0 || error_ != 0 || tooLong_) return false;
    std::size_t searched = begin_;
    for (;;) {
        const char* start = buffer_.data() + searched;
        const void* nl = std::memchr(start, '\n', end_ - searched);
        if (nl) {
            const char* first = buffer_.data() + begin_;
            const char* last = static_cast<const char*>(nl);
            begin_ = static_cast<std::size_t>(last - buffer_.data()) + 1;
            if (last > first && last[-1] == '\r') --last;
            line = std::string_view(first, static_cast<std::size_t>(last - first));
            return true;
        }
        if (eof_) {
            if (begin_ == end_) return false;
            const char* first = buffer_.data() + begin_;
            const char* last = buffer_.data() + end_;
            begin_ = end_;
            if (last > first && last[-1] == '\r') --last;
            line = std::string_view(first, static_cast<std::size_t>(last - first));
            return true;
        }
        // Fill may move begin_, so the place is kept relative to it: with begin_ 100 and 30 bytes
        // scanned, begin_ becomes 0 and the search resumes at 30.
        const std::size_t scanned = end_ - begin_;
        if (!Fill()) return false;
        searched = begin_ + scanned;
    }
}

bool LineReader::Block(const char*& first, const char*& last) {
    if (fd_ < 0 || error_ != 0 || tooLong_) return false;
    std::size_t searched = begin_;
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const void* end = ::memrchr(buffer_.data() + searched, '\n', end_ - searched);
        if (end) {
            first = start;
            last = static_cast<const char*>(end) + 1;
            return true;
        }
        if (eof_) {
            if (begin_ == end_) return false;
            first = start;
            last = buffer_.data() + end_;
            return true;
        }
        const std::size_t scanned = end_ - begin_;
        if (!Fill()) return false;
        searched = begin_ + scanned;
    }
}

// `to` must come from the latest Block, as Fill moves the bytes; `lines` is added unchecked, so a
// wrong count shifts LineNumber.
void LineReader::Take(const char* to, int lines) {
    begin_ = static_cast<std::size_t>(to - buffer_.data());
    line_ += lines;
}

}  // namespace quillon::files
