// The frequency and period entry of the properties dialog: units chosen by
// size, the change, leave, unit and scroll rules, and the key filter.
#include "tests/analog_ops/PropertyFixture.h"

#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::core;

namespace {

using FrequencyEntry = PropertyTest;

// The period is set directly, and the option click then picks the unit and writes the text from
// it. A value goes to the largest unit in which it is at least 1: 2 s is 0.5 Hz, so it shows as
// 500 in unit 3.
TEST_F(FrequencyEntry, ShownValueTakesTheUnitOfItsSize) {
    struct Case {
        double period;
        bool asFrequency;
        const char* text;
        int unit;
        // Differs from the period set where the shown text is rounded and read back: 300000 s is
        // 3.33 uHz, shown as a whole 3, which reads as 1000000/3 s.
        double periodAfter;
    } cases[] = {
        {0.00001, true, "100.000000000", 1, 0.00001},
        {300000, true, "3", 4, 1000000.0 / 3},
        {0.5, true, "2.000000", 2, 0.5},
        {2, true, "500.000", 3, 2},
        {1e-7, true, "10.000000000000", 0, 1e-7},
        {0.5, false, "500.000", 3, 0.5},
        {0.00001, false, "10.00", 4, 0.00001},
        {1000000, false, "1.000000000000", 0, 1000000},
        {2500, false, "2.500000000", 1, 2500},
        {42, false, "42.000000", 2, 42},
    };
    ASSERT_TRUE(OpenNew());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        model.PropPeriod = c.period;
        if (c.asFrequency) {
            model.OptFreqClick();
            EXPECT_EQ(T(PropertyField::Frequency), c.text);
            EXPECT_EQ(model.FrequencyUnit(), c.unit);
        } else {
            model.OptPerClick();
            EXPECT_EQ(T(PropertyField::Period), c.text);
            EXPECT_EQ(model.PeriodUnit(), c.unit);
        }
        EXPECT_EQ(model.FrequencyEntry(), c.asFrequency);
        EXPECT_DOUBLE_EQ(model.PropPeriod, c.periodAfter);
    }
}

TEST_F(FrequencyEntry, TypingAboveTheLimitWritesTheLimitAtOnce) {
    ASSERT_TRUE(OpenNew());
    model.SelectFrequencyUnit(2);  // Hz
    // The text as it grows digit by digit. Up to 2.6 MHz it stays under the 25 MHz limit and must
    // be left exactly as typed; one more zero makes 26 MHz, and the text and the period both jump
    // to the limit.
    for (std::string typed : {"2", "26", "260", "2600", "26000", "260000", "2600000"}) {
        model.SetText(PropertyField::Frequency, typed);
        EXPECT_EQ(T(PropertyField::Frequency), typed);
    }
    EXPECT_DOUBLE_EQ(model.PropPeriod, 1 / 2600000.0);
    model.SetText(PropertyField::Frequency, "26000000");
    EXPECT_EQ(T(PropertyField::Frequency), "25000000.000000");
    EXPECT_DOUBLE_EQ(model.PropPeriod, 4e-8);

    // In uHz the upper limit is written as a whole number.
    model.SelectFrequencyUnit(4);
    model.SetText(PropertyField::Frequency, "99999999999999");
    EXPECT_EQ(T(PropertyField::Frequency), "25000000000000");
}

// The two fields differ while empty: the frequency keeps the period held before, the period field
// stores 0. The lower limit waits for Leave in both, since a short text may be the start of a
// longer one.
TEST_F(FrequencyEntry, EmptiedFieldsAndTheLowerLimit) {
    ASSERT_TRUE(OpenNew());
    model.SelectFrequencyUnit(2);
    const double before = model.PropPeriod;
    model.SetText(PropertyField::Frequency, "");
    EXPECT_DOUBLE_EQ(model.PropPeriod, before);  // kept while typing
    model.Leave(PropertyField::Frequency);
    EXPECT_EQ(T(PropertyField::Frequency), "0.000001");
    EXPECT_DOUBLE_EQ(model.PropPeriod, 1000000.0);

    // 10 uS makes the click choose uS, so the shortest period, 4e-8 s, is later written as 0.040.
    model.PropPeriod = 0.00001;
    model.OptPerClick();
    ASSERT_EQ(model.PeriodUnit(), 4);  // uS
    model.SetText(PropertyField::Period, "");
    EXPECT_DOUBLE_EQ(model.PropPeriod, 0.0);  // an emptied period holds 0
    model.Leave(PropertyField::Period);
    EXPECT_EQ(T(PropertyField::Period), "0.040");
    EXPECT_DOUBLE_EQ(model.PropPeriod, 4e-8);
    // Nearly 1e13 uS is about 1e7 s, above the longest period of 1e6 s, so the upper limit is
    // written without leaving the field.
    model.SetText(PropertyField::Period, "9999999999999");
    EXPECT_EQ(T(PropertyField::Period), "1000000000000.000");
}

TEST_F(FrequencyEntry, ChoosingAnotherUnitKeepsTheNumberAndChangesItsMeaning) {
    ASSERT_TRUE(OpenNew());
    model.SelectFrequencyUnit(2);
    model.SetText(PropertyField::Frequency, "10");
    model.SelectFrequencyUnit(1);
    // The text is read again in the new unit: 10 Hz becomes 10 KHz, and the period goes from 0.1 s
    // to 0.0001 s.
    EXPECT_EQ(T(PropertyField::Frequency), "10");
    EXPECT_DOUBLE_EQ(model.PropPeriod, 0.0001);

    model.OptPerClick();
    model.SetText(PropertyField::Period, "3");
    model.SelectPeriodUnit(3);  // mS
    EXPECT_EQ(T(PropertyField::Period), "3");
    EXPECT_DOUBLE_EQ(model.PropPeriod, 0.003);
}

TEST_F(FrequencyEntry, ScrollingTheListWritesTheHeldPeriodInTheSelectedUnit) {
    ASSERT_TRUE(OpenNew());
    model.SelectFrequencyUnit(2);
    // Set after the unit is selected, because selecting reads the text and would overwrite this
    // period.
    model.PropPeriod = 0.001;
    model.ScrollFrequencyUnit();
    EXPECT_EQ(T(PropertyField::Frequency), "1000.000000");
    model.OptPerClick();
    model.SelectPeriodUnit(3);
    model.PropPeriod = 0.5;
    model.ScrollPeriodUnit();
    // Scrolling keeps the selected unit and writes six decimals here, where the option click
    // writes 500.000 for the same half second.
    EXPECT_EQ(T(PropertyField::Period), "500.000000");
}

TEST_F(FrequencyEntry, SeparatorIsRefusedInMicrohertzAndWhenOneIsThere) {
    ASSERT_TRUE(OpenNew());
    model.SelectFrequencyUnit(4);
    model.SetText(PropertyField::Frequency, "5");
    EXPECT_FALSE(model.KeyAllowed(PropertyField::Frequency, '.'));
    EXPECT_TRUE(model.KeyAllowed(PropertyField::Frequency, '5'));
    model.SelectFrequencyUnit(3);
    EXPECT_TRUE(model.KeyAllowed(PropertyField::Frequency, '.'));
    model.SetText(PropertyField::Frequency, "5.0");
    EXPECT_FALSE(model.KeyAllowed(PropertyField::Frequency, '.'));
    model.OptPerClick();
    // Index 4 bars the point only in the frequency list; in the period list it is uS, which takes
    // decimals.
    model.SelectPeriodUnit(4);
    model.SetText(PropertyField::Period, "5");
    EXPECT_TRUE(model.KeyAllowed(PropertyField::Period, '.'));
    model.SetText(PropertyField::Period, "5.");
    EXPECT_FALSE(model.KeyAllowed(PropertyField::Period, '.'));
}

TEST_F(FrequencyEntry, EnterInAnEmptyFrequencyFieldWritesTheLowerLimitThenRunsOk) {
    ASSERT_TRUE(OpenNew());
    model.SelectFrequencyUnit(2);
    // Emptying leaves the held period alone, so the 1000000 s found in the wave below can only
    // come from the leave rule having run before OK.
    model.SetText(PropertyField::Frequency, "");
    ASSERT_TRUE(model.EnterInField(PropertyField::Frequency));
    EXPECT_EQ(T(PropertyField::Frequency), "0.000001");
    EXPECT_TRUE(PropertyDialogOk);
    EXPECT_DOUBLE_EQ(AnalogWaves[0].Period, 1000000.0);
}

// The shown value is read in its own unit: a period set while the frequency
// list still held MHz comes back as the same frequency in KHz, not as the
// 25 MHz limit read in KHz.
TEST_F(FrequencyEntry, ShowingAValueNeverReadsItInThePreviousUnit) {
    ASSERT_TRUE(OpenNew());
    model.PropPeriod = 1e-7;
    model.OptFreqClick();
    ASSERT_EQ(model.FrequencyUnit(), 0);  // 10 MHz
    model.OptPerClick();
    model.SelectPeriodUnit(2);
    // 0.00001 s is 100 KHz. Were that 100 read while the list still held MHz, it would pass the
    // limit and be cut to 25.
    model.SetText(PropertyField::Period, "0.00001");
    model.Leave(PropertyField::Period);
    model.OptFreqClick();
    EXPECT_EQ(T(PropertyField::Frequency), "100.000000000");
    EXPECT_EQ(model.FrequencyUnit(), 1);
    EXPECT_DOUBLE_EQ(model.PropPeriod, 0.00001);

    // The same for the period list, left in MS.
    model.PropPeriod = 1000000;
    model.OptPerClick();
    ASSERT_EQ(model.PeriodUnit(), 0);
    model.OptFreqClick();
    model.SelectFrequencyUnit(1);
    // 2 KHz is 500 uS. Read in MS, that 500 would be 5e8 s and be cut to the longest period.
    model.SetText(PropertyField::Frequency, "2");
    model.Leave(PropertyField::Frequency);  // 2 KHz
    model.OptPerClick();
    EXPECT_EQ(T(PropertyField::Period), "500.00");
    EXPECT_EQ(model.PeriodUnit(), 4);
    EXPECT_DOUBLE_EQ(model.PropPeriod, 0.0005);
}

// A period of 0 has no reciprocal to show, so the upper frequency limit stands in, and the held
// period is replaced by its 4e-8 s.
TEST_F(FrequencyEntry, PeriodThatIsNoPositiveNumberShowsTheHighestFrequency) {
    ASSERT_TRUE(OpenNew());
    model.PropPeriod = 0;
    model.OptFreqClick();
    EXPECT_EQ(T(PropertyField::Frequency), "25.000000000000");
    EXPECT_DOUBLE_EQ(model.PropPeriod, 4e-8);
}

}  // namespace
