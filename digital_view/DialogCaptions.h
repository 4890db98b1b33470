#pragma once
// Applies a caption table to a dialog form: labels and picture buttons take
// their texts, lists are refilled with their items; the window title follows
// the title label.
#include "captions/CaptionTable.h"

namespace quillon::platform {
class DialogFrame;
}

namespace quillon::digital_view {

void ApplyDialogCaptions(platform::DialogFrame& form, const captions::CaptionTable& table, int language,
                         const char* titleLabel);

}  // namespace quillon::digital_view
