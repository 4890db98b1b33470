// The link end to end against the simulated instrument: the real serial
// code on its pty and the real USB code on its socket, checked by what the
// instrument received.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Version.h"
#include "link/AnalogTransfer.h"
#include "link/Connection.h"
#include "link/ReadBack.h"
#include "link/SendAnalogModel.h"
#include "link/TransferProgress.h"
#include "platform/Locale.h"
#include "platform/Settings.h"
#include "tests/link/LinkFixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <cmath>
#include <sstream>
#include <utility>

using namespace quillon;
using namespace quillon::core;

using namespace quillon::link;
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
    // What the instrument holds: every point's code by the rule, in order.
    std::vector<std::uint16_t> codes(40000);
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<std::uint16_t>(RuleLevelCode(std::sin(i * 0.01)));
    EXPECT_EQ(sim.Stored("VOLATILE"), codes);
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
    StartSim(false, {"--wave", "BIG:1048576", "--odd-chunks"});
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

// Any identity reply that begins with the maker field connects, whatever
// the rest holds; the fields it leaves out read as empty. The expected
// outcome is worked out here from the connection rules: over USB the reply
// up to its first NUL, over the serial link the 64 characters from the
// first maker letter (any case); the 18-character maker field compared
// exactly; the model characters at positions 20, 22 and 25 (none past the
// end); the version after the last comma, or the whole reply without one,
// less a final LF.
namespace {
struct IdentityOutcome {
    bool connects = false;
    int family = 0;
    bool tenSlot = false;
    int slots = 4;
    bool old0 = false, old1 = false, old2 = false;
};

IdentityOutcome ByTheRules(std::string reply, bool serial, int familyBefore) {
    const std::string maker = "Norn Waveform Inc.";
    IdentityOutcome o;
    o.family = familyBefore;
    if (serial) {
        reply = reply.substr(0, reply.find('\n'));  // the line as it arrives
        const std::size_t first = reply.find_first_of("Nn");
        if (first == std::string::npos) return o;
        reply = reply.substr(first, 64);
    } else {
        reply = reply.substr(0, reply.find('\0'));
    }
    if (reply.size() < 18 || reply.substr(0, 18) != maker) return o;
    o.connects = true;
    const std::size_t lastComma = reply.rfind(',');
    std::string version = lastComma == std::string::npos ? reply : reply.substr(lastComma + 1);
    if (!version.empty() && version.back() == '\n') version.pop_back();
    auto at = [&](std::size_t position) { return position <= reply.size() ? reply[position - 1] : '\0'; };
    if (at(22) == '1' && at(20) != 'V') {
        o.family = 0;
        o.tenSlot = at(25) == '2';
        o.slots = o.tenSlot ? 10 : 4;
        o.old0 = !o.tenSlot && IsVersionAtMost(version, "02.20.043.00.07SP2", 0) != 0;
    } else if (at(22) == '2') {
        o.family = 1;
        o.old1 = IsVersionAtMost(version, "03.14.070", 0) != 0;
    } else {
        o.family = 2;
        o.old2 = IsVersionAtMost(version, "08.06.072", 0) != 0;
    }
    return o;
}

// The simulator's --identity text: C escapes for what argv cannot carry.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') out += "\\\\";
        else if (u < 32 || u > 126) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else out += c;
    }
    return out;
}
}  // namespace

TEST_F(LinkTest, IdentityRepliesConnectWhenTheMakerFieldMatches) {
    const std::string m = "Norn Waveform Inc.";
    struct Case {
        std::string reply;
        bool serial, usb;  // the transports the case is tried over
    };
    const Case cases[] = {
        {m, true, true},                                          // the maker only
        {m + ",", true, true},
        {m + ",N11000", true, true},                              // no firmware: the model is the version
        {m + ",N11000,02.20.043.00.07SP2", true, true},           // no serial number
        {m + ",N12000,03.14.070", true, true},
        {m + ",N11002", true, true},                              // ten-slot, nothing more
        {m + ",N13000,SN,EXTRA,MORE,08.06.072", true, true},      // fields beyond the four
        {m + ",,,", true, true},                                  // every field blank
        {m + ", , ,08.06.072", true, true},
        {m + ",V11000,SN,08.06.072", true, true},
        {m + "N11000,SN,02.20.043.00.07SP2", true, true},         // no comma after the maker
        {"Norn Waveform Inc,N13000,SN,08.06.073", true, true},    // one character short
        {"Norn Waveform Inc:,N13000,SN,08.06.073", true, true},   // one character wrong
        {"norn Waveform Inc.,N13000,SN,08.06.073", true, true},   // one letter's case
        {"", true, true},
        {"\x01#*?" + m + ",N12000,SN,03.14.071", true, true},      // noise before the maker
        {"#*?$" + m + ",N11002", true, true},
        {"#*?$%&", true, false},                                  // no maker letter at all
        {m + ",N11000,SN,02.20.043.00.07SP2\n" + std::string(40, '\0'), false, true},  // NUL padding
        {m + std::string(1, '\0') + ",N12000,SN,03.14.070", false, true},
        {m + ",N12000\n" + std::string(3, '\0') + "junk", false, true},
    };
    int tried = 0;
    for (const Case& c : cases) {
        for (const bool serial : {true, false}) {
            if (serial ? !c.serial : !c.usb) continue;
            SCOPED_TRACE(Escaped(c.reply) + (serial ? " over serial" : " over USB"));
            StartSim(serial, {"--identity", Escaped(c.reply)});
            // A connection before: the attempt must set or clear everything.
            ModelFamily = 1;
            TenSlotModel = true;
            UserSlotCount = 10;
            Family0OldFirmware = Family1OldFirmware = Family2OldFirmware = true;
            const IdentityOutcome want = ByTheRules(c.reply, serial, ModelFamily);
            if (!want.connects) messages->Expect(MsgAnswer::Ok);
            ConnectInstrument();
            EXPECT_EQ(LinkConnected, want.connects);
            if (!want.connects) {
                EXPECT_EQ(messages->LastText(), "Device not found");
            }
            EXPECT_EQ(ModelFamily, want.family);
            EXPECT_EQ(TenSlotModel, want.tenSlot);
            EXPECT_EQ(UserSlotCount, want.slots);
            EXPECT_EQ(Family0OldFirmware, want.old0);
            EXPECT_EQ(Family1OldFirmware, want.old1);
            EXPECT_EQ(Family2OldFirmware, want.old2);
            EXPECT_EQ(sim.Commands(), std::vector<std::string>{"*IDN?"});
            ++tried;
            sim.Stop();
            std::filesystem::remove_all(TempFolder() + "/sim");
            ResetLinkState();
            messages->shown.clear();
        }
    }
    EXPECT_EQ(tried, 38);
}

// The baud rate read from the settings is the one the port opens at and
// the one the data lines are cut for: a stored rate the port does not offer
// reads as 9600 for both.
TEST_F(LinkTest, AStoredBaudRateOffTheListReadsAs9600ForThePortAndTheLines) {
    StartSim(true);
    platform::SaveSetting("NornCArb", "IOSetting", "IOType", "2");
    platform::SaveSetting("NornCArb", "RS232", "Port", "COM1");
    platform::SaveSetting("NornCArb", "RS232", "BaudRate", "115201");
    LoadIoSettings();
    ASSERT_EQ(IOType, IoSerial);
    EXPECT_EQ(BaudRate, 9600);
    SetSerialTickLength(2);  // a line the instrument refuses times out at once
    ConnectOk();
    AnalogWaveRecord& w = OpenWindow(0, 3000, 3000);
    FillSine(w, 3000);
    SendAnalogModel dialog;
    ASSERT_TRUE(dialog.Load());
    dialog.OptionSave_Click(false);
    dialog.Save();
    EXPECT_FALSE(CommError);
    EXPECT_EQ(dialog.SaveProgress, 100);
    // A line holds codes while they and a comma after each fit in a quarter
    // of the rate less 21, so every line but the last ends within one code
    // (at most five digits and a comma) of that quarter.
    const std::size_t quarter = 9600 / 4;
    std::vector<std::size_t> lengths;
    for (const std::string& c : sim.Commands()) {
        if (c.rfind("DATA:DAC Volatile,", 0) != 0) continue;
        const std::size_t open = c.rfind("...[");
        ASSERT_NE(open, std::string::npos) << c;
        lengths.push_back(std::stoul(c.substr(open + 4)));
    }
    ASSERT_GE(lengths.size(), 2u);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        EXPECT_LE(lengths[i], quarter) << "line " << i;
        if (i + 1 < lengths.size()) {
            EXPECT_GT(lengths[i], quarter - 6) << "line " << i;
        }
    }
    EXPECT_NE(sim.Transcript().find("= volatile 3000 points"), std::string::npos);
    EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
}

// A data line or a copy that the instrument refuses is not acknowledged:
// the save waits out its time-out, says so, and nothing claims the wave
// stored (no activation, no new catalogue entry, no full progress).
TEST_F(LinkTest, ARefusedLineOrCopyEndsTheSerialSaveWithTheTimeOut) {
    struct Case {
        const char* refused;  // what the instrument refuses
        bool named;           // saved to a user slot (else to volatile memory)
    };
    const Case cases[] = {{"DATA:DAC", false}, {"DATA:DAC", true}, {"DATA:COPY", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.refused) + (c.named ? " named" : " volatile"));
        StartSim(true, {std::string("--refuse=") + c.refused});
        SetSerialTickLength(2);
        ConnectOk();
        AnalogWindowCount = 0;
        AnalogWaveRecord& w = OpenWindow(0, 3000, 3000);
        FillSine(w, 3000);
        SendAnalogModel dialog;
        ASSERT_TRUE(dialog.Load());
        dialog.OptionSave_Click(c.named);
        if (c.named) dialog.SetUserWaveName("NEW1");
        messages->Expect(MsgAnswer::Ok);
        dialog.Save();
        EXPECT_EQ(messages->LastText(), "Read RS232 time out");
        EXPECT_TRUE(CommError);
        EXPECT_FALSE(dialog.TransferBusy);
        EXPECT_FALSE(dialog.ProgressVisible);
        EXPECT_LT(dialog.SaveProgress, 100);
        EXPECT_EQ(std::find(dialog.CatalogItems.begin(), dialog.CatalogItems.end(), "NEW1"), dialog.CatalogItems.end());
        const std::vector<std::string> got = sim.Commands();
        EXPECT_FALSE(AnyStartsWith(got, "FUNction:USER"));
        EXPECT_FALSE(AnyStartsWith(got, "APPLy:USER"));
        // The instrument stayed silent after what it refused.
        const std::string t = sim.Transcript();
        const std::size_t refusal = t.find("! refused: on purpose: ");
        ASSERT_NE(refusal, std::string::npos) << t;
        EXPECT_EQ(t.find("< PARSE FINISHED", refusal), std::string::npos) << t.substr(refusal);
        EXPECT_EQ(t.find("= volatile", refusal), std::string::npos);
        sim.Stop();
        std::filesystem::remove_all(TempFolder() + "/sim");
        ResetLinkState();
        messages->shown.clear();
    }
}

// The serial port failing under a send (the instrument's end of the line
// gone: every write the port takes after that fails with the system's
// "Input/output error"). The first write that fails is told once, naming the
// command and, during an exchange, its step and count; the writes after it
// in the same action send nothing and say nothing more, and a query whose
// write failed waits for no reply. The Disconnect that follows is an action
// of its own and says that it failed too. The next connect opens the port
// again, and what is sent then goes out.
TEST_F(LinkTest, AFailedSerialSendIsToldOnceNamingItsStep) {
    const std::string error = ":\nInput/output error";
    const std::string disconnect =
        "Could not send SYSTEM:LOCAL to the instrument (Disconnecting from the instrument)" + error;
    struct Case {
        const char* what;
        std::function<void(SendAnalogModel&)> act;
        std::string message;  // of the act, or of the Disconnect when there is none
        bool acts = true;
    };
    const Case cases[] = {
        {"the output switched to a stored wave (two commands)",
         [](SendAnalogModel&) { ActivateUserWave(AnalogWaves[0], "SINE"); },
         "Could not send FUNction:USER to the instrument (Switching the output to SINE)" + error},
        {"a wave sent to volatile memory",
         [](SendAnalogModel& dialog) {
             dialog.OptionSave_Click(false);
             dialog.Save();
         },
         "Could not send DATA:DAC to the instrument (Sending the wave to the instrument, line 1 of 1)" + error},
        {"a query outside an exchange", [](SendAnalogModel&) { EXPECT_EQ(QueryInstrument("DATA:Catalog?"), ""); },
         "Could not send DATA:Catalog? to the instrument" + error},
        {"the disconnect itself", [](SendAnalogModel&) {}, disconnect, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartSim(true);
        ConnectOk();
        AnalogWindowCount = 0;
        AnalogWaveRecord& w = OpenWindow(0, 100, 100);
        FillSine(w, 100);
        SendAnalogModel dialog;
        ASSERT_TRUE(dialog.Load());
        sim.Stop();
        messages->Expect(MsgAnswer::Ok);
        c.act(dialog);
        ASSERT_EQ(messages->shown.size(), c.acts ? 1u : 0u) << messages->shown.back().text;
        if (c.acts) messages->Expect(MsgAnswer::Ok);
        DisconnectInstrument();
        ASSERT_EQ(messages->shown.size(), c.acts ? 2u : 1u) << messages->shown.back().text;
        EXPECT_EQ(messages->shown[0].text, c.message);
        EXPECT_EQ(messages->shown.back().text, disconnect);
        for (const platform::MessageRequest& m : messages->shown) EXPECT_EQ(m.title, "RS232 Send Message");
        EXPECT_TRUE(CommError);
        EXPECT_FALSE(LinkConnected);

        std::filesystem::remove_all(TempFolder() + "/sim");
        StartSim(true);
        ConnectOk();
        SendInstrumentCommand("SYSTEM:LOCAL");
        EXPECT_FALSE(CommError);
        EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"*IDN?", "SYSTEM:LOCAL"}));
        EndSimCase();
        messages->shown.clear();
    }
}

namespace {
// The test's hold on an exchange at a named point: `at` runs once, when the
// exchange shows `step` with line or block `count` under way (before it goes
// out), or with any count when `count` is 0.
class StepHold : public TransferWindow {
public:
    StepHold(TransferStep step, int count, std::function<void()> at) : step_(step), count_(count), at_(std::move(at)) {}
    void Open() override {}
    void Show(const TransferStatus& s) override {
        if (at_ && s.step == step_ && (count_ == 0 || s.done == count_)) std::exchange(at_, nullptr)();
    }
    void Close() override {}
    bool Reached() const { return !at_; }

private:
    TransferStep step_;
    int count_;
    std::function<void()> at_;
};

// The lines of a wave's codes cut by the line rule: a line holds codes while
// they and a comma after each fit in a quarter of the baud rate less 21;
// the point each line begins with.
std::vector<std::size_t> LineStarts(const std::vector<std::uint16_t>& codes, int baud) {
    const std::size_t budget = static_cast<std::size_t>(std::lround(baud / 4.0)) - 21;
    std::vector<std::size_t> starts;
    std::size_t used = budget;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::size_t len = std::to_string(codes[i]).size() + 1;
        if (used + len > budget) {
            starts.push_back(i);
            used = 0;
        }
        used += len;
    }
    return starts;
}

std::vector<std::uint16_t> RuleCodes(const AnalogWaveRecord& w) {
    std::vector<std::uint16_t> codes(static_cast<std::size_t>(w.DataDots));
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<std::uint16_t>(RuleLevelCode(w.Points[i].Y));
    return codes;
}
}  // namespace

// "Told once" holds within one action only. The simulator killed outright
// while a 2000-point wave goes out at 9600 baud, after its second line: the
// Save says once that its third line could not be sent. Every action the
// user starts after that, each on the link that is gone, says that it
// failed, in one message naming its own first command: a Save again,
// Activate, Delete, Rename, a send dialog's list read, Disconnect.
TEST_F(LinkTest, AfterAFailedSerialActionEveryNewActionSaysThatItFailed) {
    StartSim(true, {"--wave", "OLD1:100"});
    BaudRate = 9600;
    ConnectOk();
    AnalogWaveRecord& w = OpenWindow(0, 2000, 2000);
    FillSine(w, 2000);
    SendAnalogModel dialog;
    ASSERT_TRUE(dialog.Load());
    const int old1 = static_cast<int>(std::find(dialog.CatalogItems.begin(), dialog.CatalogItems.end(), "OLD1") -
                                      dialog.CatalogItems.begin());
    ASSERT_LT(old1, static_cast<int>(dialog.CatalogItems.size()));
    const std::string lines = std::to_string(LineStarts(RuleCodes(w), 9600).size());
    ASSERT_GT(std::stoi(lines), 3);
    StepHold hold(TransferStep::SendingWave, 3, [this] { ASSERT_TRUE(sim.Kill()); });
    SetTransferWindow(&hold);

    const std::string error = ":\nInput/output error";
    const std::string sending = "Could not send DATA:DAC to the instrument (Sending the wave to the instrument, line ";
    struct Action {
        const char* what;
        std::function<void()> act;
        std::string message;
    };
    SendAnalogModel again;
    const Action actions[] = {
        {"the Save that breaks off",
         [&] {
             dialog.OptionSave_Click(false);
             dialog.Save();
         },
         sending + "3 of " + lines + ")" + error},
        {"the Save again", [&] { dialog.Save(); }, sending + "1 of " + lines + ")" + error},
        {"a Save under a new name",
         [&] {
             dialog.OptionSave_Click(true);
             dialog.SetUserWaveName("NEW1");
             dialog.Save();
         },
         sending + "1 of " + lines + ")" + error},
        {"Activate",
         [&] {
             dialog.cmbAllWave_Click(1);
             dialog.Activate();
         },
         "Could not send FUNction:USER to the instrument (Switching the output to " + dialog.CatalogItems[1] + ")" +
             error},
        {"Delete",
         [&] {
             dialog.cmbAllWave_Click(old1);
             dialog.Delete();
         },
         "Could not send DATA:DELete to the instrument (Deleting OLD1 in the instrument)" + error},
        {"Rename",
         [&] {
             dialog.cmbAllWave_Click(old1);
             dialog.Rename();
             dialog.SetRenameText("NEW2");
             dialog.RenameOk();
         },
         "Could not send DATA:REName to the instrument (Renaming OLD1 in the instrument)" + error},
        {"the list read of the send dialog opened again",
         [&] {
             ASSERT_TRUE(again.Load());
             EXPECT_TRUE(again.CloseRequested);
         },
         "Could not send DATA:Catalog? to the instrument (Reading the instrument's list of stored waves)" + error},
        {"Disconnect", [] { DisconnectInstrument(); },
         "Could not send SYSTEM:LOCAL to the instrument (Disconnecting from the instrument)" + error},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.what);
        const std::size_t before = messages->shown.size();
        messages->Expect(MsgAnswer::Ok);
        CommError = false;
        a.act();
        ASSERT_EQ(messages->shown.size(), before + 1);
        EXPECT_EQ(messages->shown.back().text, a.message);
        EXPECT_EQ(messages->shown.back().title, "RS232 Send Message");
        EXPECT_TRUE(CommError);
        EXPECT_FALSE(dialog.TransferBusy);
        EXPECT_FALSE(dialog.ProgressVisible);
        EXPECT_FALSE(TransferRunning());
    }
    EXPECT_TRUE(hold.Reached());
    EXPECT_FALSE(LinkConnected);
}

// A send that broke off leaves nothing of itself in front of the next wave.
// The data lines carry no mark of a wave's first line (every line but the
// last ends in "CON"), so a wave is what an unbroken run of lines brings up
// to its last: a refused line, or anything else between two lines, drops
// what had come. A 2000-point wave at 9600 baud (lines cut by the line rule)
// whose second line the instrument refuses, or that stops the instrument
// after its second line until the Save has timed out; then a Save, right
// away or after Disconnect and Connect, leaves on the instrument exactly
// the codes of the wave's points by the level rule. Over USB the same for a
// last block refused.
TEST_F(LinkTest, ASendAfterABrokenOneLeavesExactlyTheNewWave) {
    enum class Break { RefuseLine2, HoldAfterLine2, RefuseLastBlock };
    struct Case {
        const char* what;
        Break how;
        int brokenSaves;
        bool reconnect;  // Disconnect and Connect before the good Save
    };
    const Case cases[] = {
        {"line 2 refused, then a Save", Break::RefuseLine2, 1, false},
        {"line 2 refused twice, then Disconnect, Connect, Save", Break::RefuseLine2, 2, true},
        {"held after line 2 and let go, then Disconnect, Connect, Save", Break::HoldAfterLine2, 1, true},
        {"the last block refused over USB, then a Save", Break::RefuseLastBlock, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool serial = c.how != Break::RefuseLastBlock;
        const int points = serial ? 2000 : 40000;
        AnalogWindowCount = 0;
        AnalogWaveRecord& w = OpenWindow(0, points, points);
        FillSine(w, points);
        const std::vector<std::uint16_t> codes = RuleCodes(w);
        std::vector<std::string> args;
        if (c.how == Break::RefuseLine2) {
            const std::vector<std::size_t> starts = LineStarts(codes, 9600);
            ASSERT_GT(starts.size(), 2u);
            const std::uint16_t first = codes[starts[1]];
            // No other line begins with the code line 2 begins with.
            for (std::size_t l = 0; l < starts.size(); ++l)
                if (l != 1) {
                    ASSERT_NE(codes[starts[l]], first) << "line " << l + 1;
                }
            args.push_back("--refuse=DATA:DAC Volatile," + std::to_string(first) + ",");
        } else if (c.how == Break::RefuseLastBlock) {
            args.push_back("--refuse=DATA:DAC16 Volatile,END,");
        }
        StartSim(serial, args);
        BaudRate = 9600;
        SetSerialTickLength(2);  // a line the instrument does not answer times out at once
        ConnectOk();
        StepHold hold(TransferStep::SendingWave, 3, [this] { ASSERT_TRUE(sim.Hold()); });
        if (c.how == Break::HoldAfterLine2) SetTransferWindow(&hold);
        SendAnalogModel dialog;
        ASSERT_TRUE(dialog.Load());
        dialog.OptionSave_Click(false);
        for (int k = 0; k < c.brokenSaves; ++k) {
            if (serial) messages->Expect(MsgAnswer::Ok);
            dialog.Save();
            if (serial) {
                EXPECT_EQ(messages->LastText(), "Read RS232 time out");
                EXPECT_TRUE(CommError);
            }
        }
        SetTransferWindow(nullptr);
        if (c.how != Break::HoldAfterLine2) {
            EXPECT_EQ(sim.Refusals().size(), static_cast<std::size_t>(c.brokenSaves)) << sim.Transcript();
        }
        if (c.how == Break::HoldAfterLine2) {
            ASSERT_TRUE(hold.Reached());
            ASSERT_TRUE(sim.Resume());
        }
        ASSERT_TRUE(sim.Send("clear"));
        if (c.reconnect) {
            DisconnectInstrument();
            ConnectOk();
        }
        const std::size_t shown = messages->shown.size();
        dialog.Save();
        EXPECT_FALSE(CommError);
        EXPECT_EQ(messages->shown.size(), shown);
        EXPECT_EQ(dialog.SaveProgress, 100);
        const std::optional<std::vector<std::uint16_t>> held = sim.Stored("VOLATILE");
        ASSERT_TRUE(held);
        EXPECT_EQ(held->size(), codes.size());
        EXPECT_TRUE(*held == codes);
        EndSimCase();
        messages->shown.clear();
    }
}

// An instrument keeps a reply that was not read on its way out until it is
// read or the device is cleared. A session that asked and ended before it
// read the answer (the program killed) leaves that reply to the next one,
// which knows nothing of it: its connect clears the device first, so that
// the identity comes from the identity reply and the next query gets its
// own answer.
TEST_F(LinkTest, AConnectIsAnsweredByItsOwnReplyWhateverAnEarlierSessionLeftUnread) {
    StartSim(false, {"--keep-replies", "--wave", "W1:100"});
    UsbWrite("DATA:Catalog?");
    ASSERT_FALSE(CommError);
    // The next session: the program started again, the simulator as it was.
    NewUsbSession();
    ConnectOk();
    EXPECT_EQ(ModelFamily, 2);
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_NE(CutAtNul(QueryInstrument("DATA:Catalog?")).find("\"W1\""), std::string::npos);
    EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"DATA:Catalog?", "*IDN?", "DATA:Catalog?"}));
}
