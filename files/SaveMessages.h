#pragma once
// What the user is told about saving a file, in the program's language: the
// refusal of a write-protected file and the message of a failed save, which
// says what became of the file that was there. The saving itself is
// platform/SafeWrite.h.
#include "platform/ByteSink.h"
#include "platform/SafeWrite.h"

#include <functional>
#include <string>

namespace quillon::files {

// The message of a failed save of `path`: its reason (or that the process
// writing it was stopped), then what became of a file that was there
// (unchanged, or perhaps incomplete and where its old content is kept); or
// that the copy of its old content could not be made, and so it was not
// changed.
std::string SaveFailedText(const std::string& path, const platform::SaveOutcome& outcome, bool chinese);

// Saves as platform::SaveFileSafely does (running out of memory while the
// content is made is a failure too) and tells a failure with SaveFailedText,
// in the program's language. With `producerTells` a failure of `produce` that
// left no reason is not told again: the producer told the user why.
bool SaveFileAndTell(const std::string& path, const std::function<bool(platform::ByteSink&)>& produce,
                     bool producerTells);

// The message that refuses to replace a write-protected file.
std::string WriteProtectedText(const std::string& path, bool chinese);

// True, having told the user in the current language, when the file at the
// path is write-protected (platform::IsWriteProtected) and so must not be
// replaced; false otherwise.
bool RefuseWriteProtected(const std::string& path);

}  // namespace quillon::files
