#pragma once
// The Qt forms of the link's four dialogs, thin views over their models on
// the link's dialog frame, and the entries that load and show them modally
// (installed as the command layer's dialog functions).
#include "link/LinkFrame.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace quillon::link {

class SendAnalogModel;
class UploadAnalogModel;
class CommSettingsModel;
class InstrumentSelModel;

// The send form both kinds of wave share: the controls, the Enter key's
// action by focus, and the two name fields' edits. The layout and how the
// model's state is shown are each kind's own.
template <class Model>
class SendWaveFrm : public LinkFrame {
public:
    void RunOk() override;

    QRadioButton* OptionSave(int i) const { return option_[i]; }
    QComboBox* cmbUserWave() const { return userWave_; }
    QLineEdit* txtUserWaveName() const { return userName_; }
    QComboBox* cmbAllWave() const { return allWave_; }
    QLineEdit* txtAllWaveName() const { return renameBox_; }
    QProgressBar* ProgressBar() const { return progress_; }
    platform::AresButton* Button(const char* name) const;

protected:
    SendWaveFrm(Model& model, const char* name, int widthTwips, int heightTwips)
        : LinkFrame(name, widthTwips, heightTwips), model_(model) {}
    void FieldEdited(int field, const std::string& text) override;
    void FieldEnter(int field) override;

    Model& model_;
    QRadioButton* option_[2] = {nullptr, nullptr};
    QComboBox *userWave_ = nullptr, *allWave_ = nullptr;
    QLineEdit *userName_ = nullptr, *renameBox_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressLabel_ = nullptr;
};

extern template class SendWaveFrm<SendAnalogModel>;

// `SendAnalogWaveFrm`.
class SendAnalogWaveFrm : public SendWaveFrm<SendAnalogModel> {
public:
    explicit SendAnalogWaveFrm(SendAnalogModel& model, QWidget* parent = nullptr);
    void Sync() override;

protected:
    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const override;

private:
    std::vector<QLabel*> slots4_, slotsMul_;
};

// The upload form both kinds of wave share: the instrument's stored waves
// in a list, Load and Cancel, and a progress bar, over an upload model.
// Built for the analog and the digital upload models.
struct DownLoadLayout {
    const char* name;
    int widthTwips, heightTwips;
    QRect strip;
    const char* stripName;  // null keeps the strip's own name
    const captions::CaptionTable& captions;
};

template <class Model>
class DownLoadFrm : public LinkFrame {
public:
    void Sync() override;
    void RunOk() override;
    QComboBox* cmbAllWave() const { return list_; }
    QProgressBar* ProgressBar() const { return progress_; }
    platform::AresButton* LoadAresBtn() const { return load_; }
    // Loads the model and shows the form modally.
    void LoadAndRun();

protected:
    DownLoadFrm(Model& model, QWidget* parent, const DownLoadLayout& layout);

private:
    Model& model_;
    QComboBox* list_ = nullptr;
    QProgressBar* progress_ = nullptr;
    platform::AresButton* load_ = nullptr;
};

extern template class DownLoadFrm<UploadAnalogModel>;

// `DownLoadWaveFrm`.
class DownLoadWaveFrm : public DownLoadFrm<UploadAnalogModel> {
public:
    explicit DownLoadWaveFrm(UploadAnalogModel& model, QWidget* parent = nullptr);
};

// `CommunicateSettingFrm`.
class CommunicateSettingFrm : public LinkFrame {
public:
    explicit CommunicateSettingFrm(CommSettingsModel& model, QWidget* parent = nullptr);
    void Sync() override;
    void RunOk() override;
    QComboBox* List(const char* name) const;
    QRadioButton* OptPort(int i) const { return i == 1 ? rs232_ : usb_; }

private:
    CommSettingsModel& model_;
    QRadioButton *usb_ = nullptr, *rs232_ = nullptr;
};

// `InstrumentSelFrm`.
class InstrumentSelFrm : public LinkFrame {
public:
    explicit InstrumentSelFrm(InstrumentSelModel& model, QWidget* parent = nullptr);
    void Sync() override;
    void RunOk() override;
    QComboBox* ComboInstrumentType() const { return list_; }
    QLabel* lblMsgbox() const { return notice_; }

private:
    InstrumentSelModel& model_;
    QComboBox* list_ = nullptr;
    QLabel* notice_ = nullptr;
};

void RunSendAnalogDialog();
void RunUploadAnalogDialog();
void RunCommSettingsDialog();
void RunInstrumentSelectDialog();

// Test seam: receives each form once it has loaded, in place of its modal
// run (the form is closed afterwards). Empty restores the modal run.
using FormDriver = std::function<void(LinkFrame&)>;
void SetFormDriver(FormDriver driver);
// Shows a loaded form modally (closing it at once when asked), or hands it
// to the test driver.
void RunLinkForm(LinkFrame& form, bool closeAtOnce);

}  // namespace quillon::link
