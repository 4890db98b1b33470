#pragma once
// `PropertyFrm`: the modal waveform properties dialog, a borderless skinned
// form over the dialog model of PropertyModel.h. It forwards typing, keys,
// leaving a field, clicks, presses and timer ticks to the model and then
// shows the model's state; it decides nothing itself.
#include "analog_ops/PropertyModel.h"

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace quillon::platform {
class AresButton;
}

namespace quillon::analog_ops {

class PropertyFrm : public QDialog {
public:
    // The model must have been loaded (PropertyModel::Load).
    explicit PropertyFrm(PropertyModel& model, QWidget* parent = nullptr);

    // The fixed captions in a language (1 English, 0 Chinese; any other
    // value changes nothing).
    void ApplyPropertyLanguage(int language);

    QLineEdit* DotnumTxt() const { return dotnum_; }
    QLineEdit* AmplTxt() const { return ampl_; }
    QLineEdit* QuantTxt() const { return quant_; }
    QLineEdit* Freqtxt() const { return freq_; }
    QLineEdit* Periodtxt() const { return period_; }
    QComboBox* FrequnitCmb() const { return freqUnit_; }
    QComboBox* PeriodunitCmb() const { return periodUnit_; }
    QRadioButton* OptFreq() const { return optFreq_; }
    QRadioButton* OptPer() const { return optPer_; }
    platform::AresButton* OkAresBtn() const { return ok_; }
    platform::AresButton* CancelAresBtn() const { return cancel_; }
    platform::AresButton* UnitVAresBtn() const { return unitV_; }
    platform::AresButton* UnitmVAresBtn() const { return unitmV_; }
    QTimer* Timer1() const { return timer_; }

    void OkAresBtn_MouseClick();
    void CancelAresBtn_MouseClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    QLineEdit* MakeField(const char* name, QRect where, PropertyField field);
    platform::AresButton* MakeSpin(const char* name, QRect where, int target, bool up);
    PropertyField FieldOf(QObject* object) const;
    // Shows the model's state: texts (only where they differ, so the caret
    // stays), units, visible pair, option buttons, unit buttons, timer.
    void Sync();
    void Finish(bool accepted);
    void Run(void (PropertyModel::*action)());
    // Sizes and places the captions for their texts in the language shown.
    void PlaceCaptions();

    PropertyModel& model_;
    bool finished_ = false;
    QWidget* dragStrip_ = nullptr;
    QLineEdit *dotnum_ = nullptr, *ampl_ = nullptr, *quant_ = nullptr, *freq_ = nullptr,
              *period_ = nullptr;
    QComboBox *freqUnit_ = nullptr, *periodUnit_ = nullptr;
    QRadioButton *optFreq_ = nullptr, *optPer_ = nullptr;
    platform::AresButton *ok_ = nullptr, *cancel_ = nullptr, *exit_ = nullptr, *unitV_ = nullptr,
                         *unitmV_ = nullptr;
    QTimer* timer_ = nullptr;
    QLabel *dotAmplLab_ = nullptr, *freqLab_ = nullptr, *dotNumLab_ = nullptr, *amplLab_ = nullptr,
           *quantLab_ = nullptr;
};

}  // namespace quillon::analog_ops
