#pragma once
// The English and Chinese captions of the analog editing dialogs, each
// applied by its dialog as the last step of its loading. Lists and texts
// that a dialog fills itself (wave types, operations, window names, the
// parameter labels that follow the wave type) are not part of them.
#include "captions/CaptionTable.h"

namespace quillon::captions {

const CaptionTable& StandardWaveCaptionTable();  // StandardWaveFrm
const CaptionTable& ResizeCaptionTable();        // ResizeWaveFrm ("%" keeps its design text)
const CaptionTable& LowPassCaptionTable();       // LowPassSetFrm
const CaptionTable& SmoothCaptionTable();        // SmoothSetFrm
const CaptionTable& WaveMathCaptionTable();      // WaveMathFrm
const CaptionTable& WindowMathCaptionTable();    // WindowMathFrm

}  // namespace quillon::captions
