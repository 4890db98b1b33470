#pragma once
// `StandardWaveFrm`: the modal standard wave dialog over StandardWaveModel.
#include "analog_ops/EditDialogFrame.h"
#include "analog_ops/StandardWaveModel.h"

class QComboBox;
class QLabel;

namespace quillon::analog_ops {

class PreviewPicture;

class StandardWaveFrm : public EditDialogFrame {
public:
    // The model must have been loaded.
    explicit StandardWaveFrm(StandardWaveModel& model, QWidget* parent = nullptr);
    void ApplyStandardWaveLanguage(int language);

    QComboBox* WaveTypeCmb() const { return typeList_; }
    PreviewPicture* PicPreview() const { return preview_; }
    platform::AresButton* UnitButton(int index) const { return units_[index]; }  // V, mV, V1, mV1

protected:
    void Sync() override;
    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const override;

private:
    StandardWaveModel& wave_;
    QComboBox* typeList_ = nullptr;
    PreviewPicture* preview_ = nullptr;
    platform::AresButton* units_[4] = {};
    unsigned drawnGeneration_ = ~0u;
};

}  // namespace quillon::analog_ops
