#pragma once
// The English and Chinese captions of the six link and transfer dialogs,
// applied by each dialog while it loads.
#include "captions/CaptionTable.h"

namespace quillon::captions {

const CaptionTable& CommunicationSettingCaptionTable();  // CommunicateSettingFrm
const CaptionTable& InstrumentSelectCaptionTable();      // InstrumentSelFrm
const CaptionTable& SendAnalogCaptionTable();            // SendAnalogWaveFrm
const CaptionTable& SendDigitCaptionTable();             // SendDigitWaveFrm
const CaptionTable& UploadAnalogCaptionTable();          // DownLoadWaveFrm
const CaptionTable& UploadDigitCaptionTable();           // DownLoadDigitWaveFrm

}  // namespace quillon::captions
