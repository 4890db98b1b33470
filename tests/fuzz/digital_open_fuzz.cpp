// The real Open of a fuzzed pattern (.DPAT) file; the first byte picks the
// decimal separator. A refused file takes no slot and leaves the open
// document as it was. An accepted one takes exactly the next slot with a
// document the editor could have made; saving it writes a file that opens
// again to the same document, whose file is the same bytes again.
#include "core/Globals.h"
#include "digital/DigitRecords.h"
#include "files/DigitalFileCommands.h"
#include "files/DigitalFiles.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzDocuments.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::files;

using namespace digital;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string path = fuzz::WriteInput("in.DPAT", data + 1, size - 1);
    ResetGlobals();
    InitGlobals();
    DecimalSeparator = (data[0] & 1) ? ',' : '.';
    LanguageIndex = (data[0] & 2) ? LanguageChinese : 1;
    fuzz::OpenKnownPattern();
    const std::string known = fuzz::PatternState(DigitWaves[0]);

    OpenDigitWave();

    const DigitWaveRecord& kept = DigitWaves[0];
    FUZZ_FAIL_IF(fuzz::PatternState(kept) != known || !DigitSlotUsed[0]);  // the open document is never touched
    for (int slot = 2; slot < DigitSlotCount; ++slot) FUZZ_FAIL_IF(DigitSlotUsed[static_cast<std::size_t>(slot)]);
    if (!DigitSlotUsed[1]) {  // refused
        FUZZ_FAIL_IF(DigitWindowCount != 1 || !DigitWindowReady ||
                     fuzz::PatternState(DigitWaves[1]) != fuzz::PatternState(DigitWaveRecord{}));
        return 0;
    }
    const DigitWaveRecord& doc = DigitWaves[1];
    FUZZ_FAIL_IF(DigitWindowCount != 2 || doc.Modified || doc.FilePath != path || doc.Title != "in.DPAT" ||
                 ValidateDigitDocument(doc));
    const std::string opened = fuzz::PatternBytes(doc);

    FUZZ_FAIL_IF(!SaveDigitWave(1));
    const std::string saved = fuzz::FileBytes(path);
    FUZZ_FAIL_IF(saved != opened);
    const DigitalReadResult again = ReadDigitalPatternFile(path);
    FUZZ_FAIL_IF(again.Status != ReadStatus::Ok || fuzz::PatternBytes(again.Doc) != saved);
    return 0;
}
