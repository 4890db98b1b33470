#pragma once
// The English and Chinese captions of the waveform properties dialog
// (`PropertyFrm`), applied by the dialog as the last step of its loading.
#include "captions/CaptionTable.h"

namespace quillon::captions {

// Rows in the order they are applied: the labels and option buttons
// (Caption) and the texts of the two picture buttons (Text).
const CaptionTable& PropertyCaptionTable();

}  // namespace quillon::captions
