/*
 * Declares two dialog forms that keep only widgets and a reference to a model, which must outlive
 * the form. User actions go to the model, and the private Show then refreshes the widgets from it.
 */
#pragma once
// The forms of the wave math and window math dialogs over their models.
#include "analog_ops/EditDialogFrame.h"
#include "analog_ops/MathModels.h"

class QComboBox;

namespace quillon::analog_ops {

class PreviewPicture;

// Shows the result of the selection combined with a source. The source list and the source picture
// take turns on the same place.
class WaveMathFrm : public EditDialogFrame {
public:
    explicit WaveMathFrm(WaveMathModel& model, QWidget* parent = nullptr);
    void ApplyWaveMathLanguage(int language);
    void RunOk() override;
    void ResumeAresBtn_MouseClick();

    // The accessors give out the form's live widgets without handing over ownership.
    QComboBox* MathCmb() const { return ruleList_; }
    QComboBox* SourceCmb() const { return sourceList_; }
    PreviewPicture* PicResult() const { return result_; }
    PreviewPicture* PicSource() const { return source_; }
    platform::AresButton* ResumeAresBtn() const { return resume_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();
    WaveMathModel& math_;
    QComboBox *ruleList_ = nullptr, *sourceList_ = nullptr;
    PreviewPicture *result_ = nullptr, *source_ = nullptr;
    platform::AresButton* resume_ = nullptr;
};

// Combines the waves of two windows through three lists. Its filter swallows Enter on the watched
// widgets, so OK takes a click.
class WindowMathFrm : public EditDialogFrame {
public:
    explicit WindowMathFrm(WindowMathModel& model, QWidget* parent = nullptr);
    void ApplyWindowMathLanguage(int language);
    void RunOk() override;

    QComboBox* SourceCmb() const { return sourceList_; }
    QComboBox* OperateCmb() const { return ruleList_; }
    QComboBox* MathCmb() const { return mathList_; }
    PreviewPicture* PicPreview() const { return preview_; }
    platform::AresButton* ResumeAresBtn() const { return resume_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Must follow each change to the model, which does not notify the form itself.
    void Show();
    WindowMathModel& window_;
    QComboBox *sourceList_ = nullptr, *ruleList_ = nullptr, *mathList_ = nullptr;
    PreviewPicture* preview_ = nullptr;
    platform::AresButton* resume_ = nullptr;
};

}  // namespace quillon::analog_ops
