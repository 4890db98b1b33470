#pragma once
// Saving a file so that a failure never harms the file already there: the
// bytes go to a temporary file beside the target, which replaces the target
// only once it is complete and on disk.
#include "files/AnalogFiles.h"

#include <functional>
#include <string>

// `produce` writes the whole content into the sink it is given and returns
// false when it could not. On failure `reason` tells why, the temporary file
// is removed and the target is left as it was.
bool SaveFileSafely(const std::string& path, const std::function<bool(ByteSink&)>& produce,
                    std::string& reason);

// True when something other than a folder exists at the path; false also
// when the question cannot be answered.
bool FileExists(const std::string& path);
