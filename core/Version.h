#pragma once
#include <string_view>

namespace quillon::core {

// Whether firmware version `version` is at most (not newer than) `threshold`:
// -1 when it is, 0 when it is newer, `defaultValue` when the two texts do
// not have the same shape (or the version has no digits at all). Fields are
// compared as numbers of any length.
int IsVersionAtMost(std::string_view version, std::string_view threshold, int defaultValue);

}  // namespace quillon::core
