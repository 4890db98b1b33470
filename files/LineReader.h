#pragma once
// Reads a text file line by line through one fixed buffer: each line is a
// view into the buffer, valid until the next call. Lines end with CR LF or LF.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::files {

class LineReader {
public:
    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Opens a regular file for reading; false (with Error(), a value of
    // platform::OpenRegularFileForReading) when it cannot be read.
    bool Open(const std::string& path);

    // The next line without its line end. False at the end of the file, on a
    // read error (IoError() then holds its number) and for a line longer than
    // the buffer (TooLong()).
    bool Next(std::string_view& line);

    // The whole lines held from the next line on, read in when none is held:
    // [first, last) ends with a line end, or is the file's last line. False
    // as Next is for the next line (end of the file, read error, too long).
    bool Block(const char*& first, const char*& last);
    // The lines of the block before `to` (just past a line end, or the
    // block's end), `lines` of them, count as read.
    void Take(const char* to, int lines);

    // The number of the line asked for last (1 for the first line), also
    // when it was missing.
    int LineNumber() const { return line_; }
    int Error() const { return error_; }
    int IoError() const { return error_; }
    bool TooLong() const { return tooLong_; }

    static constexpr std::size_t BufferSize = 1 << 20;

private:
    bool Fill();

    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool eof_ = false;
    bool tooLong_ = false;
    int error_ = 0;
    int line_ = 0;
};

}  // namespace quillon::files
