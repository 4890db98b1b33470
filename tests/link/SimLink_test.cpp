// The link end to end against the simulated instrument: the real serial
// code on its pty and the real USB code on its socket, checked by what the
// instrument received.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "link/Connection.h"
#include "link/ReadBack.h"
#include "link/SendAnalogModel.h"
#include "platform/Locale.h"
#include "tests/link/LinkFixture.h"

#include <algorithm>
#include <filesystem>
#include <cmath>

using namespace qlink;
using platform::MsgAnswer;

namespace {
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}
bool AnyStartsWith(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(text, 0) == 0; });
}

long Count(const std::vector<std::string>& lines, const std::string& text) {
    return std::count(lines.begin(), lines.end(), text);
}

void FillSine(AnalogWaveRecord& w, int n) {
    w.Points.assign(static_cast<std::size_t>(n) + 1, WavePoint{});
    for (int i = 0; i < n; ++i) {
        w.Points[static_cast<std::size_t>(i)].X = i;
        w.Points[static_cast<std::size_t>(i)].Y = std::sin(i * 0.01);
    }
    w.Vpp = 2.0;
    w.Period = 0.001;
}
}  // namespace

class SimBothLinks : public LinkTest, public ::testing::WithParamInterface<bool> {
protected:
    bool Serial() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Link, SimBothLinks, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Serial" : "Usb"; });

TEST_P(SimBothLinks, ConnectIdentifiesTheModelAndDisconnectReturnsToLocal) {
    StartSim(Serial(), {"--model", "N11002", "--firmware", "01.00.001"});
    ConnectOk();
    EXPECT_EQ(ModelFamily, 0);
    EXPECT_TRUE(TenSlotModel);
    EXPECT_EQ(UserSlotCount, 10);
    DisconnectInstrument();
    EXPECT_FALSE(LinkConnected);
    EXPECT_EQ(ui->toolTip["ConnectAresBtn"], "Connect to instrument");
    EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"*IDN?", "SYSTEM:LOCAL"}));
}

TEST_P(SimBothLinks, SendToVolatileMemoryActivatesIt) {
    StartSim(Serial());
    ConnectOk();
    AnalogWaveRecord& w = OpenWindow(0, 40000, 40000);
    FillSine(w, 40000);
    SendAnalogModel dialog;
    ASSERT_TRUE(dialog.Load());
    EXPECT_FALSE(dialog.CloseRequested);
    dialog.OptionSave_Click(false);
    dialog.Save();
    EXPECT_FALSE(CommError);
    EXPECT_FALSE(dialog.TransferBusy);
    EXPECT_EQ(dialog.SaveProgress, 100);
    const std::vector<std::string> got = sim.Commands();
    if (Serial()) {
        EXPECT_TRUE(AnyStartsWith(got, "DATA:DAC Volatile,"));
    } else {
        EXPECT_TRUE(Contains(got, "DATA:DAC16 Volatile,CON,32747,      [65494 bytes]"));
        EXPECT_TRUE(Contains(got, "DATA:DAC16 Volatile,END,7253,       [14506 bytes]"));
    }
    EXPECT_TRUE(Contains(got, "FUNction:USER VOLATILE"));
    EXPECT_TRUE(Contains(got, "APPLy:USER 1000,2,0"));
    EXPECT_NE(sim.Transcript().find("= volatile 40000 points"), std::string::npos);
    EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
}

TEST_P(SimBothLinks, StoreOverwriteActivateRenameDelete) {
    StartSim(Serial(), {"--wave", "OLD1:100"});
    ConnectOk();
    AnalogWaveRecord& w = OpenWindow(0, 1000, 1000);
    FillSine(w, 1000);
    SendAnalogModel dialog;
    ASSERT_TRUE(dialog.Load());
    // One used slot, the free one chosen; the catalogue ends with the user wave.
    EXPECT_EQ(dialog.Catalog.UsedSlotCount, 1);
    EXPECT_EQ(dialog.UserWaveItems, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(dialog.UserWaveIndex, 1);
    EXPECT_EQ(dialog.CatalogItems.back(), "OLD1");
    dialog.OptionSave_Click(true);
    dialog.SetUserWaveName("new_1");
    EXPECT_EQ(dialog.UserWaveName, "NEW_1");
    dialog.Save();
    ASSERT_FALSE(CommError);
    EXPECT_TRUE(Contains(sim.Commands(), "DATA:COPY NEW_1"));
    EXPECT_TRUE(Contains(sim.Commands(), "FUNction:USER NEW_1"));
    EXPECT_EQ(dialog.CatalogItems.back(), "NEW_1");
    EXPECT_EQ(dialog.Catalog.UsedSlotCount, 2);

    // Overwrite: the used slot of NEW_1 asks first.
    dialog.cmbUserWave_Click(1);
    EXPECT_EQ(dialog.UserWaveName, "NEW_1");
    EXPECT_FALSE(dialog.UserWaveNameActive);
    messages->Expect(MsgAnswer::Yes);
    dialog.Save();
    EXPECT_EQ(messages->LastText(), "Cover the original waveform?");
    EXPECT_EQ(Count(sim.Commands(), "DATA:COPY NEW_1"), 2);

    // Activate a built-in entry; rename and delete are for user entries only.
    dialog.cmbAllWave_Click(1);
    EXPECT_FALSE(dialog.ManageButtonsEnabled);
    dialog.Delete();
    dialog.Rename();
    EXPECT_FALSE(dialog.RenameMode);
    dialog.Activate();
    EXPECT_TRUE(Contains(sim.Commands(), "FUNction:USER " + dialog.CatalogItems[1]));

    const int last = static_cast<int>(dialog.CatalogItems.size()) - 1;
    dialog.cmbAllWave_Click(last);
    EXPECT_TRUE(dialog.ManageButtonsEnabled);
    dialog.Rename();
    ASSERT_TRUE(dialog.RenameMode);
    dialog.SetRenameText("renamed");
    dialog.RenameOk();
    EXPECT_FALSE(dialog.RenameMode);
    EXPECT_TRUE(Contains(sim.Commands(), "DATA:REName NEW_1 RENAMED"));
    EXPECT_EQ(dialog.CatalogItems.back(), "RENAMED");

    dialog.cmbAllWave_Click(static_cast<int>(dialog.CatalogItems.size()) - 1);
    dialog.Delete();
    EXPECT_TRUE(Contains(sim.Commands(), "DATA:DELete RENAMED"));
    EXPECT_EQ(dialog.CatalogItems.back(), "OLD1");
    EXPECT_EQ(dialog.Catalog.UsedSlotCount, 1);
    EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
}

TEST_P(SimBothLinks, TenSlotAndOldFirmwareForms) {
    StartSim(Serial(), {"--model", "N11002", "--wave", "W1:64"});
    ConnectOk();
    AnalogWaveRecord& w = OpenWindow(0, 100, 100);
    FillSine(w, 100);
    SendAnalogModel dialog;
    ASSERT_TRUE(dialog.Load());
    EXPECT_TRUE(dialog.TenSlotLayout);
    EXPECT_EQ(dialog.SlotUsed().size(), 10u);
    dialog.cmbAllWave_Click(3);
    ASSERT_EQ(dialog.CatalogItems[3], "NEG_RAMP");
    dialog.Activate();
    EXPECT_TRUE(Contains(sim.Commands(), "FUNction:USER NEGRAMP"));
    dialog.cmbAllWave_Click(static_cast<int>(dialog.CatalogItems.size()) - 1);
    dialog.Rename();
    dialog.SetRenameText("W2");
    dialog.RenameOk();
    EXPECT_TRUE(Contains(sim.Commands(), "DATA:REName W1,W2"));
    EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
}

// The comma locale: numbers to the instrument and from it keep their point.
class SimUsbReadBack : public LinkTest, public ::testing::WithParamInterface<char> {};
INSTANTIATE_TEST_SUITE_P(Link, SimUsbReadBack, ::testing::Values('.', ','),
                         [](const auto& info) { return info.param == '.' ? "PointLocale" : "CommaLocale"; });

TEST_P(SimUsbReadBack, MillionPointsInOddPieces) {
    platform::SetLocaleDecimalSeparator(GetParam());
    DecimalSeparator = GetParam();
    InstrumentType = InstrumentNornC;
    ApplyInstrumentLimits();
    StartSim(false, {"--wave", "BIG:1048576", "--odd-chunks", "--extra-bytes=9"});
    ConnectOk();
    // Amplitude 20 V, offset 0: levels read back as the codes were sent.
    AnalogWaveRecord& w = OpenWindow(0, 10, 10);
    FillSine(w, 10);
    w.Vpp = 20.0;
    w.Period = 0.0004;
    SendAnalogModel send;
    ASSERT_TRUE(send.Load());
    send.OptionSave_Click(false);
    send.Save();
    ASSERT_TRUE(Contains(sim.Commands(), "APPLy:USER 2500,20,0"));

    UploadAnalogModel dialog;
    dialog.Load();
    ASSERT_FALSE(dialog.CloseRequested);
    auto at = std::find(dialog.Items.begin(), dialog.Items.end(), "BIG");
    ASSERT_NE(at, dialog.Items.end());
    dialog.cmbAllWave_Click(static_cast<int>(at - dialog.Items.begin()));
    EXPECT_TRUE(dialog.LoadEnabled);
    LoadCancelled = true;
    dialog.LoadWave();
    ASSERT_TRUE(dialog.Done);
    EXPECT_FALSE(dialog.TransferBusy);
    EXPECT_FALSE(LoadCancelled);
    const AnalogWaveRecord& got = AnalogWaves[static_cast<std::size_t>(LoadedWaveIndex)];
    ASSERT_EQ(got.DataDots, 1048576);
    EXPECT_EQ(got.Points.size(), 1048577u);
    EXPECT_EQ(got.Vpp, 20.0);
    EXPECT_DOUBLE_EQ(got.Period, 0.0004);
    EXPECT_EQ(got.WaveName, "BIG");
    int wrong = 0;
    for (std::size_t i = 0; i < 1048576; ++i) {
        const int code = static_cast<int>((i * 37) % 16384);
        if (LevelCode(got.Points[i].Y) != code) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(got.Points.back().Y, 0.0);
}

TEST_F(LinkTest, ReadBackAnswersCountZeroOnTheTenSlotModelAgain) {
    StartSim(false, {"--model", "N11002", "--wave", "W1:16", "--count-zero=2"});
    ConnectOk();
    UploadAnalogModel dialog;
    dialog.Load();
    dialog.cmbAllWave_Click(static_cast<int>(dialog.Items.size()) - 1);
    dialog.LoadWave();
    ASSERT_TRUE(dialog.Done);
    EXPECT_EQ(Count(sim.Commands(), "DATA:LOAD W1"), 4);
    EXPECT_EQ(AnalogWaves[static_cast<std::size_t>(LoadedWaveIndex)].DataDots, 16);
}

// Replies that come late or in pieces still connect and send; noise before
// the identity is passed over on the serial link.
TEST_F(LinkTest, SlowChunkedAndNoisyRepliesStillWork) {
    struct Case {
        bool serial;
        std::vector<std::string> flags;
    };
    const Case cases[] = {
        {true, {"--chunked=5"}},
        {true, {"--slow=300"}},
        {false, {"--chunked=7"}},
        {false, {"--slow=300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags[0] + (c.serial ? " serial" : " usb"));
        StartSim(c.serial, c.flags);
        ConnectOk();
        EXPECT_EQ(ModelFamily, 2);
        AnalogWaveRecord& w = OpenWindow(0, 500, 500);
        FillSine(w, 500);
        SendAnalogModel dialog;
        ASSERT_TRUE(dialog.Load());
        EXPECT_FALSE(dialog.CloseRequested);
        EXPECT_EQ(dialog.CatalogItems.size(), 6u);
        dialog.OptionSave_Click(false);
        dialog.Save();
        EXPECT_FALSE(CommError);
        EXPECT_NE(sim.Transcript().find("= volatile 500 points"), std::string::npos);
        sim.Stop();
        std::filesystem::remove_all(TempFolder() + "/sim");
        LinkConnected = false;
        AnalogSlotUsed[0] = false;
        AnalogWindowCount = 0;
    }
}

TEST_F(LinkTest, NoiseBeforeTheSerialIdentityIsPassedOver) {
    StartSim(true, {"--noise", "--model", "N12000"});
    ConnectOk();
    EXPECT_EQ(ModelFamily, 1);
}

// Stale replies (each query answered with the reply of the one before)
// are caught by the replies' own form: the identity is refused.
TEST_F(LinkTest, StaleRepliesAreRefusedByTheirForm) {
    StartSim(false, {"--stale"});
    messages->Expect(MsgAnswer::Ok);
    ConnectInstrument();
    EXPECT_FALSE(LinkConnected);
    EXPECT_EQ(messages->LastText(), "Device not found");
}

// The length the instrument reports decides the read-back: up to the
// editor's limit it is read, past it or at 0 the load ends with a message
// (0 is asked again three times on the ten-slot model).
TEST_F(LinkTest, ReadBackCounts) {
    struct Case {
        std::vector<std::string> args;
        bool reads;
        int loads;  // LOAD commands sent
    };
    const Case cases[] = {
        {{"--wave", "W:4096"}, true, 2},
        {{"--wave", "W:4097"}, false, 1},
        {{"--wave", "W:16", "--count-zero=1"}, false, 1},
        {{"--model", "N11002", "--wave", "W:16", "--count-zero=9"}, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        InstrumentType = InstrumentNornA;
        ApplyInstrumentLimits();
        StartSim(false, c.args);
        ConnectOk();
        UploadAnalogModel dialog;
        dialog.Load();
        ASSERT_EQ(dialog.Items.back(), "W");
        dialog.cmbAllWave_Click(static_cast<int>(dialog.Items.size()) - 1);
        LoadCancelled = true;
        if (!c.reads) messages->Expect(MsgAnswer::Ok);
        dialog.LoadWave();
        EXPECT_EQ(dialog.Done, c.reads);
        EXPECT_EQ(LoadCancelled, !c.reads);
        EXPECT_FALSE(dialog.TransferBusy);
        EXPECT_EQ(Count(sim.Commands(), "DATA:LOAD W"), c.loads);
        sim.Stop();
        std::filesystem::remove_all(TempFolder() + "/sim");
        LinkConnected = false;
        messages->shown.clear();
    }
}
