// What OK of the properties dialog writes: the new empty wave, the active
// wave changed in place, the stored defaults, and the entry the command
// layer calls.
#include "tests/analog_ops/PropertyFixture.h"

#include "analog_ops/WaveProperties.h"
#include "core/Undo.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillon;
using namespace quillon::analog_ops;
using namespace quillon::core;

namespace {

using analog_ops::ApplyWaveProperties;
using analog_ops::WaveProperties;

using PropertyOk = PropertyTest;

TEST_F(PropertyOk, NewPreparesAnEmptyWaveAndStoresTheDefaults) {
    AnalogWaves[0] = Wave(64, 64, 4.0, 0.5);  // what the slot held before
    AnalogWaves[0].ZoomXMode = AnalogWaves[0].ExpandToSuit = true;
    ASSERT_TRUE(OpenNew());
    model.SetText(PropertyField::Points, "1000");
    model.SetText(PropertyField::Amplitude, "5");
    model.Leave(PropertyField::Amplitude);
    model.SetText(PropertyField::Quantization, "14");
    model.SetText(PropertyField::Frequency, "2");  // 2 KHz
    model.Leave(PropertyField::Frequency);
    ASSERT_TRUE(model.Ok());

    EXPECT_TRUE(PropertyDialogOk);
    const AnalogWaveRecord& w = AnalogWaves[0];
    EXPECT_EQ(w.MaxDots, 1000);
    EXPECT_DOUBLE_EQ(w.Vpp, 5.0);
    EXPECT_EQ(w.Quantization, 14);
    EXPECT_DOUBLE_EQ(w.Period, 0.0005);
    EXPECT_EQ(w.DataDots, 0);
    EXPECT_EQ(w.SegmentCount, 0);
    EXPECT_EQ(w.LastIndex, 0);
    ASSERT_EQ(w.Points.size(), 1000u);
    // The undo copy's room is reserved, untouched until the first edit.
    EXPECT_TRUE(w.BackupPoints.empty());
    EXPECT_GE(w.BackupPoints.capacity(), 1000u);
    EXPECT_TRUE(std::all_of(w.Points.begin(), w.Points.end(),
                            [](const WavePoint& p) { return p.X == 0 && p.Y == 0; }));
    EXPECT_EQ(w.ViewStart, 0);
    EXPECT_EQ(w.ViewEnd, 999);
    EXPECT_EQ(w.ViewTop, 1.0);
    EXPECT_EQ(w.ViewBottom, -1.0);
    EXPECT_FALSE(w.ZoomXMode);
    EXPECT_FALSE(w.ExpandToSuit);
    EXPECT_TRUE(redraws.empty());  // the New command makes the window

    EXPECT_EQ(Stored("MaxDots"), "1000");
    EXPECT_EQ(Stored("Ampltude"), "5");
    EXPECT_EQ(Stored("Quanit"), "14");
    EXPECT_EQ(Stored("Period"), "0.0005");

    // The next New dialog opens with these values.
    analog_ops::PropertyModel next;
    PropertyModifyMode = false;
    ASSERT_TRUE(next.Load());
    EXPECT_EQ(next.Text(PropertyField::Points), "1000");
    EXPECT_EQ(next.Text(PropertyField::Amplitude), "5.0000");
    EXPECT_EQ(next.Text(PropertyField::Quantization), "14");
    EXPECT_EQ(next.Text(PropertyField::Frequency), "2.000000000");
}

// The first edit of a new wave takes its copy into the reserved room; Undo
// gives back the empty wave, every point at 0 as New made it, and Resume the
// edit.
TEST_F(PropertyOk, FirstEditOfANewWaveCanBeUndone) {
    AnalogWaves[0] = Wave(3000, 3000, 4.0, 0.5);
    AnalogWaves[0].BackupPoints.assign(3000, WavePoint{3.0, 0.5});  // the slot's previous copy
    ASSERT_TRUE(OpenNew());
    model.SetText(PropertyField::Points, "1000");
    ASSERT_TRUE(model.Ok());
    AnalogWaveRecord& w = AnalogWaves[0];
    ASSERT_EQ(w.Points.size(), 1000u);
    EXPECT_TRUE(w.BackupPoints.empty());
    EXPECT_LT(w.BackupPoints.capacity(), 3000u);  // the old copy is given back

    const WavePoint* room = w.BackupPoints.data();
    SaveUndoSnapshot(w);
    EXPECT_EQ(w.BackupPoints.data(), room);
    for (int i = 0; i < 10; ++i) w.Points[i] = {double(i), 0.1 * i};
    w.DataDots = 10;
    w.LastIndex = 9;
    ASSERT_TRUE(SwapWithUndo(w));
    EXPECT_EQ(w.DataDots, 0);
    ASSERT_EQ(w.Points.size(), 1000u);
    EXPECT_TRUE(std::all_of(w.Points.begin(), w.Points.end(),
                            [](const WavePoint& p) { return p.X == 0 && p.Y == 0; }));
    ASSERT_TRUE(SwapWithUndo(w));
    EXPECT_EQ(w.DataDots, 10);
    EXPECT_EQ(w.Points[9].Y, 0.1 * 9);
}

TEST_F(PropertyOk, StoredDefaultsFollowTheLocaleSeparator) {
    DecimalSeparator = ',';
    ASSERT_TRUE(OpenNew());
    model.SetText(PropertyField::Amplitude, "5,5");
    model.Leave(PropertyField::Amplitude);
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(Stored("Ampltude"), "5,5");
    EXPECT_EQ(Stored("Period"), "1E-05");
    analog_ops::PropertyModel next;
    ASSERT_TRUE(next.Load());
    EXPECT_DOUBLE_EQ(next.PropVpp, 5.5);
    EXPECT_DOUBLE_EQ(next.PropPeriod, 0.00001);
}

TEST_F(PropertyOk, ModifyWithoutChangesRegeneratesStandardSegmentsAndResetsTheEditState) {
    AnalogWaveRecord w = Wave(100, 100, 10.0, 0.3);
    w.Segments = {DcSegment(0, 49, 2.0f), Segment(SegmentFree, 50, 99)};
    w.SegmentCount = 2;
    w.ViewStart = 10;
    w.ViewEnd = 40;
    w.ViewTop = 0.5;
    w.HasSelection = true;
    w.SelStart = 5;
    w.SelEnd = 9;
    w.UndoAvailable = w.ResumeAvailable = true;
    w.Modified = false;
    w.BackupPoints.assign(100, WavePoint{1, 0.7});
    ASSERT_TRUE(OpenModify(3, w));
    ASSERT_TRUE(model.Ok());

    const AnalogWaveRecord& r = AnalogWaves[3];
    for (int i = 0; i < 50; ++i) EXPECT_FLOAT_EQ(static_cast<float>(r.Points[i].Y), 0.4f) << i;
    for (int i = 50; i < 100; ++i) EXPECT_DOUBLE_EQ(r.Points[i].Y, 0.3) << i;
    EXPECT_EQ(r.Segments[0].Kind, SegmentStandard);
    EXPECT_EQ(r.ViewStart, 0);
    EXPECT_EQ(r.ViewEnd, 99);
    EXPECT_EQ(r.ViewTop, 1.0);
    EXPECT_EQ(r.ViewBottom, -1.0);
    EXPECT_FALSE(r.HasSelection);
    EXPECT_TRUE(r.SelectMode);
    EXPECT_FALSE(r.UndoAvailable);
    EXPECT_FALSE(r.ResumeAvailable);
    EXPECT_FALSE(r.Modified);  // nothing changed: the close question has nothing to ask
    EXPECT_DOUBLE_EQ(r.BackupPoints[0].Y, 0.7);  // and takes no undo copy
    EXPECT_EQ(redraws, std::vector<int>{3});
    EXPECT_EQ(fullRedraws, std::vector<bool>{true});
    EXPECT_FALSE(PropertyDialogOk);  // not touched in Modify mode
}

TEST_F(PropertyOk, AmplitudeRatioKeepsFreeVoltagesAndRegeneratesStandardLevels) {
    struct Case {
        double oldVpp, newVpp;
        double freeLevel, wantFree;
        float dcVolts;
        double wantDc;
        bool dcStaysStandard;
    } cases[] = {
        {10, 5, 0.6, 1.0, 3.0f, 1.0, false},   // 3 V would be 1.2: clipped, freed
        {10, 5, 0.1, 0.2, 1.0f, 0.4, false},   // shrinking frees even in range
        {5, 10, 0.6, 0.3, 1.0f, 0.2, true},    // growing keeps the voltage and the kind
        {10, 10, -0.8, -0.8, -4.0f, -0.8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newVpp);
        AnalogWaveRecord w = Wave(40, 40, c.oldVpp, c.freeLevel);
        w.Segments = {Segment(SegmentFree, 0, 19), DcSegment(20, 39, c.dcVolts)};
        w.SegmentCount = 2;
        ApplyWaveProperties(w, {40, c.newVpp, 12, 0.001}, true);
        for (int i = 0; i < 20; ++i) ASSERT_NEAR(w.Points[i].Y, c.wantFree, 1e-12) << i;
        for (int i = 20; i < 40; ++i) ASSERT_NEAR(w.Points[i].Y, c.wantDc, 1e-6) << i;
        EXPECT_EQ(w.Segments[1].Kind, c.dcStaysStandard ? SegmentStandard : SegmentFree);
        EXPECT_EQ(w.Segments[0].Kind, SegmentFree);
    }
}

TEST_F(PropertyOk, ShorterWaveCutsTheDefinedPointsAndTheSegmentTable) {
    // 0..399 standard, 400..999 free: the free one is cut to 400..599.
    AnalogWaveRecord a = Wave(1000, 1000, 4.0, 0.25);
    a.Segments = {DcSegment(0, 399, 1.0f), Segment(SegmentFree, 400, 999)};
    a.SegmentCount = 2;
    ApplyWaveProperties(a, {600, 4.0, 12, 0.001}, true);
    EXPECT_EQ(a.DataDots, 600);
    EXPECT_EQ(a.LastIndex, 599);
    EXPECT_EQ(a.SegmentCount, 2);
    EXPECT_EQ(a.Segments[1].FirstIndex, 400);
    EXPECT_EQ(a.Segments[1].EndIndex, 599);
    EXPECT_EQ(a.Segments[1].Length, 200);
    EXPECT_EQ(a.Segments[0].Kind, SegmentStandard);
    EXPECT_NEAR(a.Points[0].Y, 0.5, 1e-6);  // regenerated
    EXPECT_EQ(a.Points.size(), 600u);
    EXPECT_EQ(a.BackupPoints.size(), 600u);

    // 0..599 standard, 600..999 free: the standard one ends at the new end,
    // is taken as the cut segment and is freed, not regenerated.
    AnalogWaveRecord b = Wave(1000, 1000, 4.0, 0.25);
    b.Segments = {DcSegment(0, 599, 1.0f), Segment(SegmentFree, 600, 999)};
    b.SegmentCount = 2;
    ApplyWaveProperties(b, {600, 4.0, 12, 0.001}, true);
    EXPECT_EQ(b.SegmentCount, 1);
    EXPECT_EQ(b.Segments[0].Kind, SegmentFree);
    EXPECT_EQ(b.Segments[0].EndIndex, 599);
    EXPECT_DOUBLE_EQ(b.Points[0].Y, 0.25);

    // As many points as are defined: nothing is cut.
    AnalogWaveRecord c = Wave(1000, 600, 4.0, 0.25);
    c.Segments = {DcSegment(0, 599, 1.0f)};
    c.SegmentCount = 1;
    ApplyWaveProperties(c, {600, 4.0, 12, 0.001}, true);
    EXPECT_EQ(c.DataDots, 600);
    EXPECT_EQ(c.Segments[0].Kind, SegmentStandard);
}

TEST_F(PropertyOk, LongerWaveKeepsItsDataAndAddsZeroPoints) {
    AnalogWaveRecord w = Wave(100, 80, 4.0, 0.25);
    w.Points[99] = {99, 0.9};  // beyond the data: kept as it is
    ApplyWaveProperties(w, {300, 4.0, 12, 0.001}, true);
    EXPECT_EQ(w.DataDots, 80);
    EXPECT_EQ(w.SegmentCount, 1);
    EXPECT_EQ(w.Segments[0].EndIndex, 79);
    ASSERT_EQ(w.Points.size(), 300u);
    EXPECT_DOUBLE_EQ(w.Points[99].Y, 0.9);
    for (int i = 100; i < 300; ++i) ASSERT_EQ(w.Points[i].Y, 0.0);
    EXPECT_EQ(w.ViewEnd, 299);
}

// Faults mended: a wave without an amplitude, a segment table that does not
// tile the points, values outside the limits left in the fields.
TEST_F(PropertyOk, WaveWithoutAmplitudeKeepsItsLevels) {
    AnalogWaveRecord w = Wave(50, 50, 0.0, 0.5);
    ApplyWaveProperties(w, {50, 2.0, 12, 0.001}, true);
    EXPECT_DOUBLE_EQ(w.Points[10].Y, 0.5);
    EXPECT_DOUBLE_EQ(w.Vpp, 2.0);
}

TEST_F(PropertyOk, TableThatDoesNotTileIsTakenAsOneFreeSegment) {
    AnalogWaveRecord w = Wave(100, 100, 4.0, 0.25);
    w.Segments = {Segment(SegmentFree, 0, 49), DcSegment(60, 5000, 1.0f)};
    w.SegmentCount = 2;
    ApplyWaveProperties(w, {100, 2.0, 12, 0.001}, true);
    EXPECT_EQ(w.SegmentCount, 1);
    EXPECT_EQ(w.Segments[0].EndIndex, 99);
    EXPECT_DOUBLE_EQ(w.Points[70].Y, 0.5);  // rescaled as free
}

TEST_F(PropertyOk, WhatIsAppliedLiesWithinTheLimits) {
    UseInstrument(InstrumentNornB);
    AnalogWaveRecord w = Wave(2000, 0, 30.0);  // made elsewhere: above MaxVpp
    w.Period = 1e-9;
    ASSERT_TRUE(OpenModify(0, w));
    EXPECT_EQ(T(PropertyField::Amplitude), "20.0000");
    model.SetText(PropertyField::Points, "3");     // OK before leaving the field
    model.SetText(PropertyField::Quantization, "1");
    ASSERT_TRUE(model.Ok());
    const AnalogWaveRecord& r = AnalogWaves[0];
    EXPECT_EQ(r.MaxDots, 8);
    EXPECT_EQ(r.Quantization, 2);
    EXPECT_DOUBLE_EQ(r.Vpp, 20.0);
    EXPECT_GE(r.Period, MinPeriod);
    EXPECT_EQ(Stored("MaxDots"), "8");
    EXPECT_TRUE(r.Modified) << "new properties cut the wave: closing must ask to save";

    // The lower period limit written in its pattern reads below the limit
    // (0.083 uS for 0.0833... uS); the wave gets the limit itself.
    ASSERT_TRUE(OpenModify(1, Wave(100, 0, 2.0)));
    model.OptPerClick();
    model.SelectPeriodUnit(4);
    model.SetText(PropertyField::Period, "0");
    model.Leave(PropertyField::Period);
    EXPECT_EQ(T(PropertyField::Period), "0.083");
    ASSERT_TRUE(model.Ok());
    EXPECT_DOUBLE_EQ(AnalogWaves[1].Period, 8.33333333333333e-8);
}

TEST_F(PropertyOk, FieldThatIsNoNumberRefusesOkAndChangesNothing) {
    AnalogWaveRecord w = Wave(100, 100, 4.0, 0.25);
    ASSERT_TRUE(OpenModify(2, w));
    model.SetText(PropertyField::Quantization, "1x");
    messages->Expect(platform::MsgAnswer::Ok);
    EXPECT_FALSE(model.Ok());
    EXPECT_EQ(messages->shown.size(), 1u);
    EXPECT_FALSE(model.Applied());
    EXPECT_EQ(AnalogWaves[2].MaxDots, 100);
    EXPECT_TRUE(redraws.empty());
    EXPECT_EQ(Stored("Quanit"), "<none>");
}

TEST_F(PropertyOk, QuantisationTypedAndConfirmedIsTheOneStored) {
    ASSERT_TRUE(OpenNew());
    model.SetText(PropertyField::Quantization, "16");
    ASSERT_TRUE(model.EnterInField(PropertyField::Quantization));
    EXPECT_EQ(Stored("Quanit"), "16");
    EXPECT_EQ(AnalogWaves[0].Quantization, 16);
}

TEST_F(PropertyOk, EnterInThePointsFieldRaisesTheMinimumBeforeOk) {
    ASSERT_TRUE(OpenNew());
    model.SetText(PropertyField::Points, "3");
    ASSERT_TRUE(model.EnterInField(PropertyField::Points));
    EXPECT_EQ(AnalogWaves[0].MaxDots, 8);
}

// A length below the defined points cuts them for good: OK asks first, in
// the language in force, naming how many go. Yes applies; No leaves the
// wave and the stored defaults as they were, and the dialog open for another
// OK. A length that cuts nothing, and New, ask
// nothing (the scripted boxes fail on any box not expected).
TEST_F(PropertyOk, ShorterLengthAsksBeforeCuttingDefinedPoints) {
    struct Case {
        int language;
        int dataDots;      // of a 64-point wave
        const char* typed;  // the new length
        platform::MsgAnswer answer;
        const char* question;  // "" when none is asked
    } cases[] = {
        {LanguageEnglish, 64, "8", platform::MsgAnswer::Yes,
         "Shortening the wave cuts its last 56 defined points, which cannot be undone. Continue?"},
        {LanguageEnglish, 64, "8", platform::MsgAnswer::No,
         "Shortening the wave cuts its last 56 defined points, which cannot be undone. Continue?"},
        {LanguageChinese, 64, "8", platform::MsgAnswer::Yes, "缩短波形将删除最后 56 个已定义的点，且不能撤销。是否继续？"},
        {LanguageChinese, 64, "8", platform::MsgAnswer::No, "缩短波形将删除最后 56 个已定义的点，且不能撤销。是否继续？"},
        {LanguageEnglish, 40, "39", platform::MsgAnswer::Yes,
         "Shortening the wave cuts its last defined point, which cannot be undone. Continue?"},
        {LanguageEnglish, 40, "39", platform::MsgAnswer::No,
         "Shortening the wave cuts its last defined point, which cannot be undone. Continue?"},
        {LanguageEnglish, 40, "40", platform::MsgAnswer::Yes, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + c.typed + " of " + std::to_string(c.dataDots) +
                     (c.answer == platform::MsgAnswer::Yes ? " yes" : " no"));
        LanguageIndex = c.language;
        Store("MaxDots", "100");
        const AnalogWaveRecord before = Wave(64, c.dataDots, 4.0, 0.25);
        AnalogWaves[3] = AnalogWaveRecord{};
        AnalogSlotUsed[3] = false;
        AnalogWindowCount = 0;
        redraws.clear();
        ASSERT_TRUE(OpenModify(3, before));
        AnalogWaves[3].UndoAvailable = true;
        model.SetText(PropertyField::Points, c.typed);
        model.Leave(PropertyField::Points);
        const bool asked = *c.question != 0;
        if (asked) messages->Expect(c.answer);
        const std::size_t boxes = messages->shown.size();
        const bool applied = !asked || c.answer == platform::MsgAnswer::Yes;
        EXPECT_EQ(model.Ok(), applied);
        ASSERT_EQ(messages->shown.size(), boxes + (asked ? 1 : 0));
        if (asked) {
            EXPECT_EQ(messages->shown.back().text, c.question);
            EXPECT_EQ(messages->shown.back().buttons, platform::MsgButtons::YesNo);
        }
        const AnalogWaveRecord& w = AnalogWaves[3];
        const int length = std::stoi(c.typed);
        if (applied) {
            EXPECT_EQ(w.MaxDots, length);
            EXPECT_EQ(w.DataDots, std::min(c.dataDots, length));
            EXPECT_FALSE(w.UndoAvailable);
            EXPECT_EQ(Stored("MaxDots"), c.typed);
            EXPECT_EQ(redraws, std::vector<int>{3});
            continue;
        }
        EXPECT_FALSE(model.Applied());
        EXPECT_EQ(w.MaxDots, 64);
        EXPECT_EQ(w.DataDots, c.dataDots);
        EXPECT_EQ(w.Points.size(), 64u);
        EXPECT_EQ(w.Segments[0].EndIndex, c.dataDots - 1);
        EXPECT_TRUE(w.UndoAvailable);
        EXPECT_EQ(Stored("MaxDots"), "100");
        EXPECT_TRUE(redraws.empty());
        // The dialog is still open: a length that keeps the points applies.
        model.SetText(PropertyField::Points, "64");
        EXPECT_TRUE(model.Ok());
        EXPECT_EQ(w.DataDots, c.dataDots);
        EXPECT_EQ(Stored("MaxDots"), "64");
    }
    // New describes a wave that has no points yet, whatever its slot held
    // before: nothing to ask.
    ASSERT_TRUE(OpenNew());
    AnalogWaves[model.Slot()] = Wave(64, 64, 4.0, 0.25);
    model.SetText(PropertyField::Points, "8");
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(AnalogWaves[model.Slot()].MaxDots, 8);
}

// An emptied points field is not the least length: leaving it keeps it
// empty and OK, clicked or by Enter in the field, says the value is empty in
// the language in force and changes nothing; the dialog stays open.
TEST_F(PropertyOk, EmptyPointsFieldIsRefusedAndTheDialogStays) {
    struct Case {
        int language;
        bool enter;
        const char* message;
    } cases[] = {
        {LanguageEnglish, false, "You have input the empty value , Please input again!"},
        {LanguageChinese, true, "  输入为空，请重新输入!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageIndex = c.language;
        AnalogWaves[2] = AnalogWaveRecord{};
        AnalogSlotUsed[2] = false;
        AnalogWindowCount = 0;
        redraws.clear();
        ASSERT_TRUE(OpenModify(2, Wave(64, 64, 4.0, 0.25)));
        const std::string stored = Stored("MaxDots");
        model.SetText(PropertyField::Points, "");
        messages->Expect(platform::MsgAnswer::Ok);
        const std::size_t boxes = messages->shown.size();
        if (c.enter) {
            EXPECT_FALSE(model.EnterInField(PropertyField::Points));
        } else {
            model.Leave(PropertyField::Points);
            EXPECT_FALSE(model.Ok());
        }
        ASSERT_EQ(messages->shown.size(), boxes + 1);
        EXPECT_EQ(messages->shown.back().text, c.message);
        EXPECT_EQ(messages->shown.back().buttons, platform::MsgButtons::Ok);
        EXPECT_EQ(T(PropertyField::Points), "");
        EXPECT_FALSE(model.Applied());
        EXPECT_EQ(AnalogWaves[2].MaxDots, 64);
        EXPECT_EQ(AnalogWaves[2].DataDots, 64);
        EXPECT_TRUE(redraws.empty());
        EXPECT_EQ(Stored("MaxDots"), stored);
        // Typed again, the length applies.
        model.SetText(PropertyField::Points, "128");
        EXPECT_TRUE(model.Ok());
        EXPECT_EQ(AnalogWaves[2].MaxDots, 128);
        EXPECT_EQ(AnalogWaves[2].DataDots, 64);
    }
}

using PropertyDialogEntry = PropertyTest;

TEST_F(PropertyDialogEntry, NewReportsOkOnlyWhenConfirmed) {
    PropertyDialogOk = true;  // left over from an earlier New
    OpenWindow(0, Wave(100, 0, 2.0));
    CurrentAnalogWave = 0;
    bool modeWhileOpen = true;
    SetPropertyDialogShow([&](analog_ops::PropertyModel&) { modeWhileOpen = PropertyModifyMode; });
    EXPECT_FALSE(RunPropertyDialog(false));  // cancelled
    EXPECT_FALSE(modeWhileOpen);
    EXPECT_FALSE(PropertyDialogOk);
    EXPECT_EQ(Stored("MaxDots"), "<none>");
    EXPECT_EQ(CurrentAnalogWave, 0);  // not the free slot 1 the dialog chose

    SetPropertyDialogShow([](analog_ops::PropertyModel& m) {
        m.SetText(PropertyField::Points, "512");
        m.Ok();
    });
    EXPECT_TRUE(RunPropertyDialog(false));
    EXPECT_TRUE(PropertyDialogOk);
    EXPECT_EQ(CurrentAnalogWave, 1);
    EXPECT_EQ(AnalogWaves[1].MaxDots, 512);
    EXPECT_EQ(AnalogWaves[0].MaxDots, 100);
    EXPECT_FALSE(PropertyModifyMode);
}

TEST_F(PropertyDialogEntry, ModifyActsOnTheActiveWaveAndEndsOutOfModifyMode) {
    OpenWindow(5, Wave(100, 100, 4.0, 0.25));
    bool modeWhileOpen = false;
    SetPropertyDialogShow([&](analog_ops::PropertyModel& m) {
        modeWhileOpen = PropertyModifyMode;
        m.SetText(PropertyField::Points, "50");
        m.Ok();
    });
    messages->Expect(platform::MsgAnswer::Yes);  // 50 of the 100 points are cut
    EXPECT_TRUE(RunPropertyDialog(true));
    EXPECT_TRUE(modeWhileOpen);
    EXPECT_FALSE(PropertyModifyMode);
    EXPECT_EQ(AnalogWaves[5].DataDots, 50);
    EXPECT_EQ(redraws, std::vector<int>{5});

    // Cancelled, or with a digital window active: nothing happens.
    SetPropertyDialogShow([](analog_ops::PropertyModel&) {});
    EXPECT_FALSE(RunPropertyDialog(true));
    ui->activeTag = 11;
    bool shown = false;
    SetPropertyDialogShow([&](analog_ops::PropertyModel&) { shown = true; });
    EXPECT_FALSE(RunPropertyDialog(true));
    EXPECT_FALSE(shown);
    EXPECT_FALSE(PropertyModifyMode);
}

}  // namespace
