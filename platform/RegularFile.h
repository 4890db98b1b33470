#pragma once
// Opening a file to read it, for every reader of the program: only a regular
// file is opened. A pipe, a device or a socket is refused at once (opening a
// pipe with nobody writing to it would otherwise wait forever), and so is a
// folder.
#include <cstddef>
#include <string>

namespace quillon::platform {

// The error code given for a path that names something other than a regular
// file or a folder; it is no system error number.
constexpr int NotRegularFileError = -1;

// Opens `path` for reading, links followed, without waiting on it. The
// descriptor (close-on-exec) when a regular file is there; otherwise -1 with
// `error` set to the system's error number, EISDIR for a folder, or
// NotRegularFileError.
int OpenRegularFileForReading(const std::string& path, int& error);

// Reads from `fd` into `buffer` until `count` bytes have come or the file
// ends; `got` is the number read. 0, or the system's error number of a
// failed read (`got` then counts the bytes read before it).
int ReadUpTo(int fd, void* buffer, std::size_t count, std::size_t& got);

// True when the path names a regular file (links followed) or nothing at
// all; false for a folder, a pipe, a device or a socket, and when the
// question cannot be answered.
bool IsRegularFileOrMissing(const std::string& path);

// The reason to show for an error of OpenRegularFileForReading or of a later
// read: the system's description, or for NotRegularFileError a sentence of
// its own, in Chinese when `chinese` holds.
std::string ReadErrorText(int error, bool chinese);

}  // namespace quillon::platform
