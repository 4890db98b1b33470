// Opening the properties dialog, its stored defaults, and the points,
// amplitude and quantisation fields with their spin and unit buttons.
#include "tests/analog_ops/PropertyFixture.h"

#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::analog_ops;
using namespace quillon::core;

namespace {

using PropertyOpen = PropertyTest;

// Both units follow from the built-in period: 0.00001 s is 100000 Hz, shown as 100 with unit index
// 1. The V button is off because volts are already in use, so the only switch on offer is the one
// to mV.
TEST_F(PropertyOpen, NewWaveWithoutStoredDefaultsShowsTheBuiltInOnes) {
    ASSERT_TRUE(OpenNew());
    EXPECT_EQ(model.Slot(), 0);
    EXPECT_EQ(T(PropertyField::Points), "4096");
    EXPECT_EQ(T(PropertyField::Amplitude), "2.0000");
    EXPECT_EQ(T(PropertyField::Quantization), "12");
    EXPECT_EQ(T(PropertyField::Frequency), "100.000000000");
    EXPECT_EQ(model.FrequencyUnit(), 1);  // KHz
    EXPECT_EQ(model.PeriodUnit(), -1);    // the period list has no unit yet
    EXPECT_TRUE(model.FrequencyEntry());
    EXPECT_TRUE(model.AmplInVolts);
    EXPECT_FALSE(model.UnitVEnabled());
    EXPECT_TRUE(model.UnitmVEnabled());
    EXPECT_DOUBLE_EQ(model.PropPeriod, 0.00001);
    EXPECT_EQ(model.PropMaxDots, 4096);
    EXPECT_EQ(model.PropQuant, 12);
    EXPECT_DOUBLE_EQ(model.PropVpp, 2.0);
}

// Each row is one set of stored texts and the values wanted after loading. The first lies inside
// every limit and comes back unchanged. The second is over each limit of its instrument and the
// third under each. In the last, 5000 points drop to 4096 and 0.001 V rises to 0.004 V, while 12
// is in range and stays.
TEST_F(PropertyOpen, StoredDefaultsAreReadAndClampedToTheInstrument) {
    struct Case {
        const char *dots, *vpp, *quant, *period;
        int instrument;
        int wantDots;
        double wantVpp;
        int wantQuant;
        double wantPeriod;
    } cases[] = {
        {"1000", "5", "14", "0.5", InstrumentNornC, 1000, 5.0, 14, 0.5},
        {"900000", "30", "40", "2000000", InstrumentNornB, 524288, 20.0, 32, 1000000.0},
        {"3", "0.001", "1", "1E-9", InstrumentNornB, 8, 0.04, 2, 8.33333333333333e-8},
        {"5000", "0.001", "12", "1E-9", InstrumentNornA, 4096, 0.004, 12, 2e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dots);
        UseInstrument(c.instrument);
        // All four keys are written on every pass, so no row sees a value left by the row before.
        // The key spellings, "Ampltude" and "Quanit" included, are the ones under which the model
        // finds its values; a corrected spelling here would store a text that is not read.
        Store("MaxDots", c.dots);
        Store("Ampltude", c.vpp);
        Store("Quanit", c.quant);
        Store("Period", c.period);
        ASSERT_TRUE(OpenNew());
        EXPECT_EQ(model.PropMaxDots, c.wantDots);
        EXPECT_DOUBLE_EQ(model.PropVpp, c.wantVpp);
        EXPECT_EQ(model.PropQuant, c.wantQuant);
        EXPECT_DOUBLE_EQ(model.PropPeriod, c.wantPeriod);
    }
}

TEST_F(PropertyOpen, StoredTextThatIsNoNumberKeepsTheValueHeld) {
    // A model that has not loaded before is needed here, because text that is no number falls back
    // on whatever the members hold, and after an earlier load that would not be 0.
    analog_ops::PropertyModel fresh;  // every value 0 before the first use
    Store("MaxDots", "many");
    Store("Ampltude", "loud");
    Store("Quanit", "12");
    fresh.LoadPropertyDefaults();
    EXPECT_EQ(fresh.PropMaxDots, 8);      // 0 held, raised to MinPoints
    EXPECT_DOUBLE_EQ(fresh.PropVpp, 0.02);  // 0 held, raised to MinVpp
    EXPECT_EQ(fresh.PropQuant, 12);
    EXPECT_DOUBLE_EQ(fresh.PropPeriod, 0.00001);  // missing: the default

    // The stored text is still "many", so this second load shows that the fallback is the member's
    // current value and neither 0 nor the built-in 4096. 2048 lies inside the limits and passes
    // the clamp unchanged.
    fresh.PropMaxDots = 2048;
    fresh.LoadPropertyDefaults();
    EXPECT_EQ(fresh.PropMaxDots, 2048);
}

TEST_F(PropertyOpen, LimitsFollowTheInstrumentButLeaveThePointLimits) {
    struct Case {
        int type;
        bool tenSlot;
        double minVpp, minPeriod;
    } cases[] = {
        {InstrumentNornC, false, 0.02, 4e-8},
        {InstrumentNornB, true, 0.04, 8.33333333333333e-8},
        {InstrumentNornA, false, 0.004, 2e-7},
        {InstrumentNornA, true, 0.004, 2.5e-7},
    };
    for (const Case& c : cases) {
        // This call gives MaxPoints the value of NornC. The type is then changed without
        // ApplyInstrumentLimits and the other limits are zeroed, so whatever they hold after
        // OpenNew was set by the opening itself.
        UseInstrument(InstrumentNornC);
        InstrumentType = c.type;
        TenSlotModel = c.tenSlot;
        MaxVpp = MinVpp = MaxPeriod = MinPeriod = MaxFrequency = MinFrequency = 0;
        ASSERT_TRUE(OpenNew());
        EXPECT_DOUBLE_EQ(MinVpp, c.minVpp);
        EXPECT_DOUBLE_EQ(MaxVpp, 20.0);
        EXPECT_DOUBLE_EQ(MinPeriod, c.minPeriod);
        EXPECT_DOUBLE_EQ(MaxPeriod, 1000000.0);
        // The frequency limits are the reciprocals of the period limits, crossed over: the
        // shortest period of 4e-8 s gives a highest frequency of 25 MHz, and the longest of
        // 1000000 s gives the lowest, 0.000001 Hz.
        EXPECT_DOUBLE_EQ(MaxFrequency, 1.0 / c.minPeriod);
        EXPECT_DOUBLE_EQ(MinFrequency, 0.000001);
        // The point limit is the one of start-up and the instrument dialog.
        EXPECT_EQ(MaxPoints, 1048576);
    }
}

TEST_F(PropertyOpen, NewTakesTheFirstFreeSlotAndRefusesWhenNoneIsLeft) {
    // Slots 0, 1 and 3 are taken, so the gap at 2 must be found before slot 4. The count is set
    // along with the flags to keep the two in agreement.
    AnalogSlotUsed[0] = AnalogSlotUsed[1] = AnalogSlotUsed[3] = true;
    AnalogWindowCount = 3;
    ASSERT_TRUE(OpenNew());
    EXPECT_EQ(model.Slot(), 2);
    EXPECT_EQ(CurrentAnalogWave, 2);

    for (int s = 0; s < MaxAnalogWindows; ++s) AnalogSlotUsed[s] = true;
    AnalogWindowCount = MaxAnalogWindows;
    EXPECT_FALSE(OpenNew());
}

TEST_F(PropertyOpen, ModifyShowsTheActiveWaveAndClampsTooManyPointsOnly) {
    UseInstrument(InstrumentNornA);
    // The record has 524288 points but none defined, and NornA allows 4096, so the points shown
    // differ from those in the record. The period of 0.5 s appears as 2 Hz under unit index 2,
    // with six decimals where the KHz display has nine.
    AnalogWaveRecord w = Wave(524288, 0, 7.5);
    w.Period = 0.5;
    w.Quantization = 14;
    ASSERT_TRUE(OpenModify(4, w));
    EXPECT_EQ(CurrentAnalogWave, 4);
    EXPECT_EQ(T(PropertyField::Points), "4096");
    EXPECT_EQ(model.PropMaxDots, 4096);
    EXPECT_EQ(T(PropertyField::Amplitude), "7.5000");
    EXPECT_EQ(T(PropertyField::Quantization), "14");
    EXPECT_EQ(T(PropertyField::Frequency), "2.000000");
    EXPECT_EQ(model.FrequencyUnit(), 2);
}

TEST_F(PropertyOpen, ModifyWithoutAnActiveAnalogWindowDoesNotOpen) {
    // The mode is set by hand because OpenModify would open a window and make it active, which is
    // the very condition that has to be absent here.
    PropertyModifyMode = true;
    ui->activeTag = -1;
    EXPECT_FALSE(model.Load());
    ui->activeTag = 12;  // a digital window
    EXPECT_FALSE(model.Load());
}

using PropertyEntry = PropertyTest;

TEST_F(PropertyEntry, KeyFiltersPassDigitsBackspaceEnterAndOneSeparator) {
    ASSERT_TRUE(OpenNew());
    // The text of a new wave, "2.0000", already holds a separator, and the filter looks at the
    // shown text. Without these two plain numbers the rows that expect '.' to pass would fail.
    model.SetText(PropertyField::Amplitude, "2");
    model.SetText(PropertyField::Frequency, "100");
    struct Case {
        PropertyField field;
        int key;
        bool passes;
    } cases[] = {
        {PropertyField::Points, '7', true},       {PropertyField::Points, '.', false},
        {PropertyField::Points, '-', false},      {PropertyField::Points, 'e', false},
        {PropertyField::Points, 8, true},         {PropertyField::Points, 13, true},
        {PropertyField::Quantization, '.', false}, {PropertyField::Quantization, '0', true},
        {PropertyField::Amplitude, '.', true},    {PropertyField::Amplitude, ',', false},
        {PropertyField::Amplitude, '-', false},   {PropertyField::Frequency, '.', true},
        {PropertyField::Frequency, ' ', false},   {PropertyField::Period, '.', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(model.KeyAllowed(c.field, c.key), c.passes);
    }
    // A second separator is dropped.
    model.SetText(PropertyField::Amplitude, "2.5");
    EXPECT_FALSE(model.KeyAllowed(PropertyField::Amplitude, '.'));
    // The locale's separator is the one that passes.
    DecimalSeparator = ',';
    // The text is replaced by one without any separator, so the two answers below depend on
    // DecimalSeparator alone.
    model.SetText(PropertyField::Amplitude, "2");
    EXPECT_TRUE(model.KeyAllowed(PropertyField::Amplitude, ','));
    EXPECT_FALSE(model.KeyAllowed(PropertyField::Amplitude, '.'));
}

// SetText stands for a change while typing and Leave for the loss of focus. The minimum has to
// wait for Leave, since the first digit of a longer number is often below it: 3 may be the start
// of 3000.
TEST_F(PropertyEntry, PointsAndQuantisationClampTheMaximumWhileTypingAndBothOnLeaving) {
    UseInstrument(InstrumentNornA);
    ASSERT_TRUE(OpenNew());
    model.SetText(PropertyField::Points, "5000");
    EXPECT_EQ(T(PropertyField::Points), "4096");
    EXPECT_EQ(model.PropMaxDots, 4096);
    model.SetText(PropertyField::Points, "3");
    EXPECT_EQ(T(PropertyField::Points), "3");  // the minimum waits for the leaving
    EXPECT_EQ(model.PropMaxDots, 3);
    // Leave returns true although it changes the text from 3 to 8. Its result tells whether the
    // text was a number, not whether the number was within the limits.
    EXPECT_TRUE(model.Leave(PropertyField::Points));
    EXPECT_EQ(T(PropertyField::Points), "8");
    EXPECT_EQ(model.PropMaxDots, 8);

    model.SetText(PropertyField::Quantization, "40");
    EXPECT_EQ(T(PropertyField::Quantization), "32");
    // An empty field counts as 0 and is not reported as a wrong number, so leaving it raises the
    // value to the minimum of 2.
    model.SetText(PropertyField::Quantization, "");
    EXPECT_EQ(model.PropQuant, 0);
    model.Leave(PropertyField::Quantization);
    EXPECT_EQ(T(PropertyField::Quantization), "2");
    EXPECT_EQ(model.PropQuant, 2);
}

TEST_F(PropertyEntry, AmplitudeChangesOnLeavingAndKeepsItsPattern) {
    UseInstrument(InstrumentNornB);
    ASSERT_TRUE(OpenNew());
    // The shown text is cut to the maximum at once, but PropVpp keeps the old 2.0 until Leave.
    // Between the two calls the field and the value may differ, unlike with points and
    // quantisation.
    model.SetText(PropertyField::Amplitude, "25");
    EXPECT_EQ(T(PropertyField::Amplitude), "20.0000");
    EXPECT_DOUBLE_EQ(model.PropVpp, 2.0);  // not while typing
    model.SetText(PropertyField::Amplitude, "0");
    model.Leave(PropertyField::Amplitude);
    EXPECT_EQ(T(PropertyField::Amplitude), "0.0400");
    EXPECT_DOUBLE_EQ(model.PropVpp, 0.04);
    // The value is taken at the precision shown: 3.14159 becomes "3.1416", and PropVpp holds
    // 3.1416, not the longer number typed.
    model.SetText(PropertyField::Amplitude, "3.14159");
    model.Leave(PropertyField::Amplitude);
    EXPECT_EQ(T(PropertyField::Amplitude), "3.1416");
    EXPECT_DOUBLE_EQ(model.PropVpp, 3.1416);
}

// The buttons change the unit and leave the number, so nothing is converted. On NornB, 5 read as
// mV is below the minimum and becomes 40.0 mV; back in volts that 40 is above the maximum and
// becomes 20.0000. A number that fits keeps its text, even with four decimals in mV.
TEST_F(PropertyEntry, UnitButtonsReinterpretTheShownNumber) {
    struct Case {
        int instrument;
        const char* text;
        const char* afterMv;
        double vppMv;
        const char* afterV;
        double vppV;
    } cases[] = {
        {InstrumentNornA, "5.0000", "5.0000", 0.005, "5.0000", 5.0},
        {InstrumentNornB, "5.0000", "40.0", 0.04, "20.0000", 20.0},
        {InstrumentNornC, "20.0000", "20.0000", 0.02, "20.0000", 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UseInstrument(c.instrument);
        ASSERT_TRUE(OpenNew());
        model.SetText(PropertyField::Amplitude, c.text);
        model.UnitmVClick();
        EXPECT_FALSE(model.AmplInVolts);
        EXPECT_TRUE(model.UnitVEnabled());
        EXPECT_FALSE(model.UnitmVEnabled());
        EXPECT_EQ(T(PropertyField::Amplitude), c.afterMv);
        EXPECT_DOUBLE_EQ(model.PropVpp, c.vppMv);
        model.UnitVClick();
        EXPECT_TRUE(model.AmplInVolts);
        EXPECT_EQ(T(PropertyField::Amplitude), c.afterV);
        EXPECT_DOUBLE_EQ(model.PropVpp, c.vppV);
    }
}

TEST_F(PropertyEntry, MillivoltFieldClampsInItsOwnUnit) {
    ASSERT_TRUE(OpenNew());
    model.UnitmVClick();
    // The limits are those of the volt field times 1000: 25000 mV is cut to 20000.0. This unit
    // shows one decimal, so 1234.56 becomes 1234.6 and the value 1.2346 V.
    model.SetText(PropertyField::Amplitude, "25000");
    EXPECT_EQ(T(PropertyField::Amplitude), "20000.0");
    model.SetText(PropertyField::Amplitude, "1234.56");
    model.Leave(PropertyField::Amplitude);
    EXPECT_EQ(T(PropertyField::Amplitude), "1234.6");
    EXPECT_DOUBLE_EQ(model.PropVpp, 1.2346);
    model.SetText(PropertyField::Amplitude, "1");
    model.Leave(PropertyField::Amplitude);
    EXPECT_EQ(T(PropertyField::Amplitude), "20.0");  // NornC: 20 mV at least
}

TEST_F(PropertyEntry, HeldPointsSpinSpeedsUpInBandsAndStopsAtTheLimit) {
    UseInstrument(InstrumentNornB);
    ASSERT_TRUE(OpenNew());
    model.SetText(PropertyField::Points, "1024");
    // The first argument picks the button: 0 and 1 step the points up and down, 2 and 3 the
    // quantisation. The second is the mouse button, 1 being the left. The press makes one step
    // itself and starts the timer for the rest.
    model.SpinPress(0, 1);
    EXPECT_EQ(T(PropertyField::Points), "1124");
    EXPECT_TRUE(model.TimerEnabled);
    std::vector<std::string> seen;
    for (int tick = 1; tick <= 12; ++tick) {
        model.TimerTick();
        seen.push_back(T(PropertyField::Points));
    }
    EXPECT_EQ(seen[0], "1224");
    EXPECT_EQ(seen[1], "1324");
    EXPECT_EQ(seen[9], "2124");   // tick 10: still 100 a tick
    EXPECT_EQ(seen[10], "2624");  // tick 11: 500 a tick
    EXPECT_EQ(seen[11], "3124");
    // Steps of 500 would only reach 2124 + 190 × 500 = 97124 by tick 200. Arriving at 524288
    // therefore needs larger steps in the later bands.
    for (int tick = 13; tick <= 200; ++tick) model.TimerTick();
    EXPECT_EQ(T(PropertyField::Points), "524288");
    EXPECT_EQ(model.PropMaxDots, 524288);
    model.SpinRelease();
    EXPECT_FALSE(model.TimerEnabled);
    model.TimerTick();
    EXPECT_EQ(T(PropertyField::Points), "524288");

    // Down from 150 by the press and a tick: never below 8.
    model.SetText(PropertyField::Points, "150");
    model.SpinPress(1, 1);
    EXPECT_EQ(T(PropertyField::Points), "50");
    // A full step would give 50 - 100 = -50, so the value stops at the minimum of 8.
    model.TimerTick();
    EXPECT_EQ(T(PropertyField::Points), "8");
    EXPECT_EQ(model.PropMaxDots, 8);
}

TEST_F(PropertyEntry, QuantisationSpinStaysWithinTwoAndThirtyTwo) {
    ASSERT_TRUE(OpenNew());
    model.SetText(PropertyField::Quantization, "2");
    model.SpinPress(3, 1);
    EXPECT_EQ(T(PropertyField::Quantization), "2");
    model.SetText(PropertyField::Quantization, "31");
    model.SpinPress(2, 1);
    EXPECT_EQ(T(PropertyField::Quantization), "32");
    model.TimerTick();
    EXPECT_EQ(T(PropertyField::Quantization), "32");
    EXPECT_EQ(model.PropQuant, 32);
    model.SpinRelease();
    // Only the left button steps.
    model.SpinPress(3, 2);
    EXPECT_EQ(T(PropertyField::Quantization), "32");
    EXPECT_FALSE(model.TimerEnabled);
}

TEST_F(PropertyEntry, TextThatIsNoNumberIsReportedAndTheHeldValueShownAgain) {
    LanguageIndex = LanguageEnglish;
    ASSERT_TRUE(OpenNew());
    model.SetText(PropertyField::Points, "2000");
    // The change handler leaves PropMaxDots at 2000 when the text is no number. That held value is
    // what Leave writes back into the field after the message.
    model.SetText(PropertyField::Points, "20x0");  // pasted
    EXPECT_EQ(model.PropMaxDots, 2000);
    messages->Expect(platform::MsgAnswer::Ok);
    EXPECT_FALSE(model.Leave(PropertyField::Points));
    EXPECT_EQ(messages->LastText(), "Please enter a valid number.");
    EXPECT_EQ(T(PropertyField::Points), "2000");

    LanguageIndex = LanguageChinese;
    model.SetText(PropertyField::Amplitude, "abc");
    messages->Expect(platform::MsgAnswer::Ok);
    model.UnitmVClick();  // refused: the unit stays
    EXPECT_EQ(messages->LastText(), "请输入有效的数字。");
    EXPECT_TRUE(model.AmplInVolts);
    // The refused unit click leaves "abc" in the field, so Leave reports it once more and a second
    // answer has to be ready.
    messages->Expect(platform::MsgAnswer::Ok);
    EXPECT_FALSE(model.Leave(PropertyField::Amplitude));
    EXPECT_EQ(T(PropertyField::Amplitude), "2.0000");
    EXPECT_DOUBLE_EQ(model.PropVpp, 2.0);
}

}  // namespace
