#pragma once
// The Qt form of the digital send dialog, a thin view over its model on the
// link's dialog frame, and the entry that loads and shows it modally.
#include "link/LinkForms.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace quillon::link {

class SendDigitModel;
class UploadDigitModel;

extern template class SendWaveFrm<SendDigitModel>;

// `SendDigitWaveFrm`.
class SendDigitWaveFrm : public SendWaveFrm<SendDigitModel> {
public:
    explicit SendDigitWaveFrm(SendDigitModel& model, QWidget* parent = nullptr);
    void Sync() override;

protected:
    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const override;

private:
    std::vector<QLabel*> slots_;
};

extern template class DownLoadFrm<UploadDigitModel>;

// `DownLoadDigitWaveFrm`.
class DownLoadDigitWaveFrm : public DownLoadFrm<UploadDigitModel> {
public:
    explicit DownLoadDigitWaveFrm(UploadDigitModel& model, QWidget* parent = nullptr);
};

void RunSendDigitDialog();
void RunUploadDigitDialog();

}  // namespace quillon::link
