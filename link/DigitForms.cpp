#include "link/DigitForms.h"

#include "captions/LinkCaptions.h"
#include "core/Globals.h"
#include "link/Catalog.h"
#include "link/DigitReadBack.h"
#include "link/DigitTransfer.h"
#include "link/LinkForms.h"
#include "link/LinkState.h"
#include "platform/AresButton.h"
#include "platform/QtDialogs.h"

#include <QLabel>

namespace quillon::link {
using namespace core;
using namespace captions;

namespace {
QRect T(int x, int y, int w, int h) { return QRect(x, y, w, h); }
}  // namespace

SendDigitWaveFrm::SendDigitWaveFrm(SendDigitModel& model, QWidget* parent)
    : SendWaveFrm(model, "SendDigitWaveFrm", 6900, 5715) {
    BuildStoreSide(parent, SendWaveLayout{T(30, 0, 6810, 330), 620, 610, 2850, 0, true});
    const int x4[4] = {360, 1090, 1820, 2550};
    slots_ = MakeSlotLabels("lblLocation", 4, [&x4](int i) { return T(x4[i], 3870, 680, 435); });
    BuildManageSide(SendDigitCaptionTable());
}

void SendDigitWaveFrm::ShowSlots(const std::vector<bool>& used) {
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i]->setStyleSheet(SlotStyle(i < used.size() && used[i]));
}

void RunSendDigitDialog() {
    SendDigitModel model;
    SendDigitWaveFrm form(model, platform::DialogParent());
    if (!model.Load()) return;
    form.Sync();
    RunLinkForm(form, model.CloseRequested);
}

// ---------------------------------------------------------------------------
// DownLoadDigitWaveFrm

DownLoadDigitWaveFrm::DownLoadDigitWaveFrm(UploadDigitModel& model, QWidget* parent)
    : DownLoadFrm(model, parent,
                  DownLoadLayout{"DownLoadDigitWaveFrm", 3990, 2445, T(0, 30, 3990, 330), nullptr, UploadDigitCaptionTable()}) {}

void RunUploadDigitDialog() {
    UploadDigitModel model;
    DownLoadDigitWaveFrm form(model, platform::DialogParent());
    form.LoadAndRun();
}

}  // namespace quillon::link
