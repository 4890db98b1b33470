/*
 * Each form passes its model to EditDialogFrame, which handles the typing, keys and spins, and
 * adds its own controls and captions. LowPassSetFrm also replaces RunOk, to put its filter between
 * OK and closing.
 */
#pragma once
// The forms of the resize, smoothing and low-pass dialogs over their models.
#include "analog_ops/EditDialogFrame.h"
#include "analog_ops/LowPassModel.h"
#include "analog_ops/ResizeModel.h"
#include "analog_ops/SmoothModel.h"
#include "captions/AnalogDialogCaptions.h"

class QLabel;

namespace quillon::analog_ops {

class ResizeWaveFrm : public EditDialogFrame {
public:
    // The model is kept by address, not copied, so it has to outlive the form.
    explicit ResizeWaveFrm(ResizeModel& model, QWidget* parent = nullptr);
    // The label named last also supplies the window title.
    void ApplyResizeLanguage(int language) { ApplyCaptions(captions::ResizeCaptionTable(), language, "WaveResizeLab"); }
};

class SmoothSetFrm : public EditDialogFrame {
public:
    explicit SmoothSetFrm(SmoothModel& model, QWidget* parent = nullptr);
    void ApplySmoothLanguage(int language) { ApplyCaptions(captions::SmoothCaptionTable(), language, "SmoothDotLab"); }
};

class LowPassSetFrm : public EditDialogFrame {
public:
    explicit LowPassSetFrm(LowPassModel& model, QWidget* parent = nullptr);
    void ApplyLowPassLanguage(int language) { ApplyCaptions(captions::LowPassCaptionTable(), language, "CutOffLab"); }
    void RunOk() override;
    QLabel* MessageLab() const { return message_; }
    QTimer* Timer2() const { return timer2_; }

private:
    // The same object as model_ in the base, kept under its own type so that RunFilter can be
    // called.
    LowPassModel& lowPass_;
    QLabel* message_ = nullptr;
    // A child of the form, which deletes it.
    QTimer* timer2_ = nullptr;
};

}  // namespace quillon::analog_ops
