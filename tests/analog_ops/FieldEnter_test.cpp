// Enter typed in every entry field of the analog editing dialogs, on the real
// forms offscreen: the field's own rule is applied first, then OK runs as a
// click on OK runs it, and the dialog closes with the values applied.
#include "analog_ops/EditDialogForms.h"
#include "analog_ops/PropertyFrm.h"
#include "analog_ops/PropertyModel.h"
#include "analog_ops/StandardWaveFrm.h"
#include "platform/Settings.h"
#include "tests/analog_ops/EditFixture.h"
#include "tests/analog_ops/FormKeys.h"

#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace quillon;
using namespace quillon::core;
using namespace analog_ops;

namespace {

enum class Dialog { Property, StandardWave, Resize, Smooth, LowPass };

struct Case {
    Dialog dialog;
    int waveType;  // the standard wave dialog's type; unused by the others
    // Typed in order (a radio button named here is clicked); Enter goes to
    // the last field.
    std::vector<std::pair<const char*, const char*>> typed;
    // What OK has made, from the rules of the field and of OK.
    std::function<void()> check;
};

// The models of one opening and the form over the one in use.
struct Opened {
    PropertyModel property;
    StandardWaveModel standard;
    ResizeModel resize;
    SmoothModel smooth;
    LowPassModel lowPass;
    std::unique_ptr<QDialog> form;
};

class FieldEnter : public StandardWaveEditTest {
protected:
    void TearDown() override {
        PropertyModifyMode = false;
        StandardWaveEditTest::TearDown();
    }

    // The wave each dialog acts on, the dialog loaded on it and its form shown.
    // Each opening has settings of its own, none stored.
    std::unique_ptr<Opened> Open(const Case& c, int index) {
        const std::string folder = TempFolder() + "/case" + std::to_string(index);
        std::filesystem::create_directories(folder);
        platform::SetSettingsFolder(folder);
        auto o = std::make_unique<Opened>();
        switch (c.dialog) {
            case Dialog::Property:
                // New: the record of the first free slot, 1.
                AnalogWaves[1] = AnalogWaveRecord{};
                EditTest::Open(0, Ramp(40));
                PropertyModifyMode = false;
                if (!o->property.Load()) return nullptr;
                o->form = std::make_unique<PropertyFrm>(o->property);
                break;
            case Dialog::StandardWave:
                StandardWaveType = c.waveType;
                EditTest::Open(0, {}, 1000);
                if (!o->standard.Load()) return nullptr;
                o->form = std::make_unique<StandardWaveFrm>(o->standard);
                break;
            case Dialog::Resize:
                Select(EditTest::Open(0, Ramp(40), 60), 5, 14);
                if (!o->resize.Load()) return nullptr;
                o->form = std::make_unique<ResizeWaveFrm>(o->resize);
                break;
            case Dialog::Smooth:
                platform::SaveSetting("Quillon", "Quillon_Smooth", "SmoothDot", "5");
                EditTest::Open(0, std::vector<double>(30, 0.7));
                if (!o->smooth.Load()) return nullptr;
                o->form = std::make_unique<SmoothSetFrm>(o->smooth);
                break;
            case Dialog::LowPass:
                EditTest::Open(0, Ramp(40));
                if (!o->lowPass.Load()) return nullptr;
                o->form = std::make_unique<LowPassSetFrm>(o->lowPass);
                break;
        }
        o->form->show();
        return o;
    }
};

const SegmentRecord& LastSegment() {
    const AnalogWaveRecord& w = AnalogWaves[0];
    return w.Segments[static_cast<std::size_t>(w.SegmentCount - 1)];
}

TEST_F(FieldEnter, EveryFieldAppliesItsRuleThenRunsOk) {
    const AnalogWaveRecord& made = AnalogWaves[1];  // the property dialog's new wave
    const AnalogWaveRecord& w = AnalogWaves[0];
    const Case cases[] = {
        // Properties (the built-in defaults: 4096 points, 2 V, 12 bits, 100 KHz).
        {Dialog::Property, 0, {{"DotnumTxt", "2000"}}, [&] { EXPECT_EQ(made.MaxDots, 2000); }},
        // The amplitude is taken when the field is left.
        {Dialog::Property, 0, {{"AmplTxt", "5"}}, [&] { EXPECT_DOUBLE_EQ(made.Vpp, 5.0); }},
        {Dialog::Property, 0, {{"QuantTxt", "14"}}, [&] { EXPECT_EQ(made.Quantization, 14); }},
        // 0 KHz leaves the period as it was while typing; leaving writes the
        // lowest frequency, whose period is the longest.
        {Dialog::Property, 0, {{"Freqtxt", "0"}}, [&] { EXPECT_DOUBLE_EQ(made.Period, MaxPeriod); }},
        // The period of 10 uS is shown in uS.
        {Dialog::Property, 0, {{"OptPer", ""}, {"Periodtxt", "25"}}, [&] { EXPECT_DOUBLE_EQ(made.Period, 25e-6); }},
        // Standard wave, appended to an empty wave of 1000 points (Vpp 2 V).
        {Dialog::StandardWave, WaveSine, {{"DotnumTxt", "1"}}, [&] { EXPECT_EQ(w.DataDots, 2); }},
        {Dialog::StandardWave, WaveSine, {{"ampltxt", "0.5"}}, [&] { EXPECT_FLOAT_EQ(LastSegment().Amplitude, 0.5f); }},
        {Dialog::StandardWave, WaveDC, {{"offsettxt", "-0.25"}}, [&] {
             EXPECT_FLOAT_EQ(LastSegment().Offset, -0.25f);
             EXPECT_NEAR(w.Points[0].Y, -0.25, 1e-6);  // -0.25 V of a 1 V half amplitude
         }},
        {Dialog::StandardWave, WaveSine, {{"Cyclestxt", "0"}}, [&] { EXPECT_EQ(LastSegment().Cycles, 1); }},
        {Dialog::StandardWave, WaveSine, {{"phasetxt", "90"}}, [&] { EXPECT_FLOAT_EQ(LastSegment().Phase, 90.0f); }},
        {Dialog::StandardWave, WaveSquare, {{"para1txt", "90"}}, [&] { EXPECT_EQ(LastSegment().Duty, 80); }},
        // The zero crossings take their limits 1..100 only on leaving.
        {Dialog::StandardWave, WaveSinc, {{"para1txt", "0"}}, [&] { EXPECT_EQ(LastSegment().OverZero, 1); }},
        // A 10 % edge of a 100-point period whose pulse is half of it.
        {Dialog::StandardWave, WavePulse,
         {{"DotnumTxt", "100"}, {"Cyclestxt", "1"}, {"para1txt", "50"}, {"para2txt", "10"}},
         [&] { EXPECT_EQ(LastSegment().PulseSlope, 10); }},
        // Resize of the points 5..14 of a 40-point ramp.
        {Dialog::Resize, 0, {{"dottxt", "20"}}, [&] { EXPECT_EQ(w.DataDots, 50); }},
        {Dialog::Resize, 0, {{"ampltxt", "50"}}, [&] {
             const std::vector<double> ramp = Ramp(40);
             for (int i = 0; i < 40; ++i)
                 EXPECT_NEAR(w.Points[i].Y, i >= 5 && i <= 14 ? ramp[i] / 2 : ramp[i], 1e-12) << i;
         }},
        // Seven points of 0.7 averaged, those past the ends counting 0.
        {Dialog::Smooth, 0, {{"smoothdottxt", "7"}}, [&] {
             EXPECT_NEAR(w.Points[0].Y, 0.7 * 4 / 7, 1e-12);
             EXPECT_NEAR(w.Points[2].Y, 0.7 * 6 / 7, 1e-12);
             EXPECT_NEAR(w.Points[15].Y, 0.7, 1e-12);
             EXPECT_EQ(platform::GetSetting("Quillon", "Quillon_Smooth", "SmoothDot", ""), "7");
         }},
        // 40 points take a multiple of 20 at most.
        {Dialog::LowPass, 0, {{"CutOffTxt", "9999"}}, [&] {
             EXPECT_EQ(platform::GetSetting("Quillon", "Quillon_LowPass", "CutFreq", ""), "20");
             EXPECT_TRUE(w.UndoAvailable);
             EXPECT_EQ(w.SegmentCount, 1);
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        const char* field = c.typed.back().first;
        SCOPED_TRACE(std::string(field) + " " + c.typed.back().second);
        std::unique_ptr<Opened> o = Open(c, index++);
        ASSERT_NE(o, nullptr);
        for (const auto& [name, keys] : c.typed) {
            if (auto* option = o->form->findChild<QRadioButton*>(name)) {
                option->click();
                continue;
            }
            auto* edit = o->form->findChild<QLineEdit*>(name);
            ASSERT_NE(edit, nullptr) << name;
            Retype(edit, keys);
        }
        Enter(o->form->findChild<QLineEdit*>(field));
        if (c.dialog == Dialog::LowPass) {
            // OK shows the wait note and arms the filter's run.
            auto* form = static_cast<LowPassSetFrm*>(o->form.get());
            ASSERT_TRUE(form->Timer2()->isActive());
            EXPECT_TRUE(form->MessageLab()->isVisible());
            // Ends once the form has finished; the bound only stops a form that never does.
            WaitFor([&] { return form->Finished(); }, 60000);
        }
        EXPECT_EQ(o->form->result(), QDialog::Accepted);
        EXPECT_FALSE(o->form->isVisible());
        c.check();
    }
}

}  // namespace
