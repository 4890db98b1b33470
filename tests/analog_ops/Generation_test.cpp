// Waves made in the editor (a new wave from the properties dialog, with
// whatever was typed, then standard waves appended) are saved as each file
// kind and opened again under the same instrument.
#include "analog_ops/StandardWaveModel.h"
#include "tests/analog_ops/PropertyFixture.h"
#include "tests/files/RoundTrip.h"

#include <random>

using namespace quillon;
using namespace quillon::core;

namespace {

using analog_ops::StandardWaveModel;

class Generation : public PropertyTest {
protected:
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double LogUniform(double lo, double hi) {
        return std::exp(std::uniform_real_distribution<double>(std::log(lo), std::log(hi))(rng));
    }
    template <class T>
    T Pick(std::initializer_list<T> values) {
        return *(values.begin() + Between(0, static_cast<int>(values.size()) - 1));
    }
    static std::string Text(double v) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", v);
        return text;
    }
    // A property default as the binary reader takes it: the stored text, or
    // the default when it is no value within the instrument's range.
    static double StoredOr(const char* key, double fallback, double lo, double hi) {
        const std::string text = Stored(key);
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        return (end != text.c_str() && *end == '\0' && v >= lo && v <= hi) ? v : fallback;
    }

    std::mt19937 rng{1217};
};

TEST_F(Generation, NewWavesWithStandardSegmentsReopenFromEachKind) {
    for (int type : {InstrumentNornA, InstrumentNornB, InstrumentNornC}) {
        UseInstrument(type);
        for (int n = 0; n < 6; ++n) {
            const std::string what = "type " + std::to_string(type) + " wave " + std::to_string(n);
            // Typed values at, beyond and within the limits: the dialog keeps
            // what it applies within them.
            ASSERT_TRUE(OpenNew());
            model.SetText(PropertyField::Points,
                          std::to_string(Pick({MinPoints - 5, MinPoints, MaxPoints, MaxPoints + 1, Between(8, 3000)})));
            model.SetText(PropertyField::Amplitude,
                          Text(Pick({MinVpp / 2, MinVpp, MaxVpp, 25.0, LogUniform(MinVpp, MaxVpp)})));
            model.Leave(PropertyField::Amplitude);
            model.SetText(PropertyField::Quantization, std::to_string(Between(1, 40)));
            model.SelectFrequencyUnit(Between(0, 4));
            const double hertz = Pick({MaxFrequency, MinFrequency, MaxFrequency * 1.5, LogUniform(1e-6, 3e7)});
            static const double unitSize[] = {1e6, 1e3, 1.0, 1e-3, 1e-6};
            model.SetText(PropertyField::Frequency, Text(hertz / unitSize[model.FrequencyUnit()]));
            model.Leave(PropertyField::Frequency);
            ASSERT_TRUE(model.Ok()) << what;

            AnalogSlotUsed[0] = true;
            AnalogWindowCount = 1;
            ui->activeTag = 0;
            AnalogWaveRecord& w = AnalogWaves[0];
            for (int k = 0, segments = Between(1, 3); k < segments && w.DataDots < w.MaxDots; ++k) {
                StandardWaveType = static_cast<std::int16_t>(Between(WaveSine, WaveDC));
                StandardWaveModel wave;
                ASSERT_TRUE(wave.Load()) << what;
                wave.SetText(StandardWaveModel::DotnumTxt,
                             std::to_string(Between(1, std::min(w.MaxDots - w.DataDots, 2000))));
                wave.Ok();
            }
            ASSERT_GT(w.DataDots, 0) << what;

            roundtrip::QwfDefaults stored;
            stored.vpp = StoredOr("Ampltude", 2.0, MinVpp, MaxVpp);
            stored.period = StoredOr("Period", 0.00001, MinPeriod, MaxPeriod);
            stored.quantization = static_cast<std::int16_t>(StoredOr("Quanit", 12, MinQuantBits, MaxQuantBits));
            roundtrip::ExpectEachKindReopens(w, TempFolder(), what, stored);
            if (HasFailure()) return;
            AnalogSlotUsed[0] = false;
            AnalogWindowCount = 0;
        }
    }
}

}  // namespace
