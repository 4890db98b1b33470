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

namespace qlink {

class SendDigitModel;
class UploadDigitModel;

// `SendDigitWaveFrm`.
class SendDigitWaveFrm : public LinkFrame {
public:
    explicit SendDigitWaveFrm(SendDigitModel& model, QWidget* parent = nullptr);
    void Sync() override;
    void RunOk() override;

    QRadioButton* OptionSave(int i) const { return option_[i]; }
    QComboBox* cmbUserWave() const { return userWave_; }
    QLineEdit* txtUserWaveName() const { return userName_; }
    QComboBox* cmbAllWave() const { return allWave_; }
    QLineEdit* txtAllWaveName() const { return renameBox_; }
    QProgressBar* ProgressBar() const { return progress_; }
    platform::AresButton* Button(const char* name) const;

protected:
    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const override;
    void FieldEdited(int field, const std::string& text) override;
    void FieldEnter(int field) override;

private:
    SendDigitModel& model_;
    QRadioButton* option_[2] = {nullptr, nullptr};
    QComboBox *userWave_ = nullptr, *allWave_ = nullptr;
    QLineEdit *userName_ = nullptr, *renameBox_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressLabel_ = nullptr;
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

}  // namespace qlink
