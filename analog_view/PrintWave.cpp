#include "analog_view/PrintWave.h"

#include "analog_view/DrawAnalogWave.h"
#include "analog_view/ViewTarget.h"
#include "core/AnalogWave.h"
#include "platform/MessageBox.h"
#include "platform/PagePrint.h"

#include <QImage>

namespace quillon::analog_view {
using namespace core;
namespace {

// Clears the record's Printing whatever way the print ends.
class PrintingScope {
public:
    explicit PrintingScope(AnalogWaveRecord& rec) : rec_(rec) { rec_.Printing = true; }
    ~PrintingScope() { rec_.Printing = false; }
    PrintingScope(const PrintingScope&) = delete;
    PrintingScope& operator=(const PrintingScope&) = delete;

private:
    AnalogWaveRecord& rec_;
};

void PrintActiveWave(platform::PrintAction action) {
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return;
    PrintingScope printing(AnalogWaves[slot]);
    // A full redraw in print colours leaves the whole view, labels and plot,
    // in the frame picture.
    bool full = true;
    RedrawAnalogWave(slot, full);
    AnalogViewTarget* target = AnalogViewTargetOf(slot);
    platform::Surface* frame = target ? target->FramePicture() : nullptr;
    const QImage picture = frame ? frame->image().copy() : QImage();
    if (platform::PrintPicture(picture, action) == platform::PrintOutcome::Failed)
        platform::ShowMessage(" Print Error!", "Quillon", platform::MsgButtons::Ok,
                              platform::MsgIcon::None);
}

}  // namespace

void PrintPreviewWave() { PrintActiveWave(platform::PrintAction::Preview); }
void PrintWave() { PrintActiveWave(platform::PrintAction::Print); }

}  // namespace quillon::analog_view
