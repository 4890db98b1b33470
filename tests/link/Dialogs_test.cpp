// The send dialog's checks and questions, the instrument commands of the
// main window, the two settings dialogs, and the link's faults, against the
// simulated instrument.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "link/Connection.h"
#include "link/LinkCommands.h"
#include "link/ReadBack.h"
#include "link/SendAnalogModel.h"
#include "link/SettingsModels.h"
#include "platform/Settings.h"
#include "tests/link/LinkFixture.h"

#include <algorithm>
#include <filesystem>

using namespace quillon;
using namespace quillon::core;

using namespace quillon::link;
using platform::MsgAnswer;

namespace {
// Gives w one point more than n, all of them default, with a Vpp of 2 and a period of 1 ms. The
// fake upload dialog in CommandsTest keeps the same rule, 9 points for 8 dots. With n = 0 one
// element still remains.
void FillLevels(AnalogWaveRecord& w, int n) {
    w.Points.assign(static_cast<std::size_t>(n) + 1, WavePoint{});
    w.Vpp = 2.0;
    w.Period = 0.001;
}
// A search held to position 0 can match only at the very start, so a command counts when it begins
// with DATA:DAC16 and not when it merely contains that text.
bool Sent(const std::vector<std::string>& commands) {
    return std::any_of(commands.begin(), commands.end(),
                       [](const std::string& c) { return c.rfind("DATA:DAC16", 0) == 0; });
}
}  // namespace

TEST_F(LinkTest, SendChecksComeInTheirOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> waves;  // stored on the instrument
        int points;
        bool nonVolatile;
        std::string name;
        int slotChoice;  // -1: the free slot
        // The boxes must come in exactly this order and number. An empty list means the save may
        // neither ask nor tell anything.
        std::vector<std::pair<int, MsgAnswer>> boxes;  // message number and answer
        bool sends;
    };
    const std::vector<std::string> full = {"--wave", "W1:8", "--wave", "W2:8", "--wave", "W3:8", "--wave", "W4:8"};
    // Some rows break two rules at once, and the message shows which check comes first: with no
    // name and 0 points message 21 wins over 18, and with a full memory an existing name brings 22
    // and not the overwrite question 23.
    const Case cases[] = {
        {"empty name first", {}, 0, true, "", -1, {{21, MsgAnswer::Ok}}, false},
        {"reserved name", {}, 100, true, "SINC", -1, {{17, MsgAnswer::Ok}, {17, MsgAnswer::Ok}}, false},
        {"no points", {}, 0, true, "A1", -1, {{18, MsgAnswer::Ok}}, false},
        {"above the editor's limit", {}, 4097, true, "A1", -1, {{19, MsgAnswer::Ok}}, false},
        {"big wave cancelled", {}, 131073, true, "A1", -1, {{27, MsgAnswer::Cancel}}, false},
        {"big wave, one slot used", {"--wave", "OLD1:8"}, 131073, true, "A1", -1,
         {{27, MsgAnswer::Ok}, {23, MsgAnswer::Cancel}}, false},
        {"memory full", full, 100, true, "NEW", -1, {{22, MsgAnswer::Ok}}, false},
        {"memory full, existing name", full, 100, true, "", 0, {{22, MsgAnswer::Ok}}, false},
        {"overwrite refused", {"--wave", "OLD1:8"}, 100, true, "", 0, {{23, MsgAnswer::No}}, false},
        {"volatile: no name wanted", {}, 100, false, "", -1, {}, true},
        {"new name", {}, 100, true, "A1", -1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The big rows hold 131073 points, far above NornA's limit of 4096, so they run as NornC,
        // whose limit is 1048576.
        const bool big = c.points > 131072;
        InstrumentType = big ? InstrumentNornC : InstrumentNornA;
        // Derives MaxPoints from InstrumentType, so it has to follow the assignment. The expected
        // text of message 19 is built from the same MaxPoints.
        ApplyInstrumentLimits();
        StartSim(false, c.waves);
        ConnectOk();
        AnalogWaveRecord& w = OpenWindow(0, c.points, std::max(c.points, 1));
        FillLevels(w, c.points);
        // The flag is global and outlives the dialog. Both big rows expect message 27, so neither
        // may start with the warning already marked as given.
        BigWaveWarned = false;
        SendAnalogModel dialog;
        ASSERT_TRUE(dialog.Load());
        dialog.OptionSave_Click(c.nonVolatile);
        // Choosing a used slot takes the place of typing a name: the rows that do so leave the
        // name empty and still get past message 21.
        if (c.slotChoice >= 0) dialog.cmbUserWave_Click(c.slotChoice);
        // The answers are queued before the name is set, because naming can itself bring a box:
        // the reserved SINC is expected to be told twice, and only SetUserWaveName and Save are
        // left to tell it.
        for (const auto& [n, answer] : c.boxes) messages->Expect(answer);
        if (!c.name.empty()) dialog.SetUserWaveName(c.name);
        dialog.Save();
        // Must stop the test on a mismatch, since the loop below indexes the shown boxes by the
        // expected count.
        ASSERT_EQ(messages->shown.size(), c.boxes.size());
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            std::string want = MessageText(c.boxes[i].first);
            // Message 19 ends with the limit, so the row with 4097 points expects the text
            // followed by 4096.
            if (c.boxes[i].first == 19) want += std::to_string(MaxPoints);
            EXPECT_EQ(messages->shown[i].text, want);
        }
        // Message 23 is answered Cancel in the row where it follows the big-wave question, and No
        // in the plain overwrite. Only the refused overwrite has its title checked.
        if (!c.boxes.empty() && c.boxes.back().first == 23 && c.boxes.back().second == MsgAnswer::No) {
            EXPECT_EQ(messages->shown.back().title, "Quillon");
        }
        EXPECT_EQ(Sent(sim.Commands()), c.sends);
        EXPECT_FALSE(dialog.TransferBusy);
        messages->shown.clear();
        sim.Stop();
        std::filesystem::remove_all(TempFolder() + "/sim");
        // The rows share one test, so the fixture cleans up only after the last of them. The link
        // flag and the window in slot 0 are therefore put back by hand, or the next row would
        // start connected with a window open.
        LinkConnected = false;
        AnalogSlotUsed[0] = false;
        AnalogWindowCount = 0;
    }
}

TEST_F(LinkTest, ABigWaveCanOnlyGoToVolatileMemory) {
    InstrumentType = InstrumentNornC;
    ApplyInstrumentLimits();
    StartSim(false);
    ConnectOk();
    // 524288 is the last count that may be kept in nonvolatile memory; one point more must
    // withdraw the choice.
    for (int points : {524288, 524289}) {
        // Set before Load, because Load itself has to turn the 1 into 0 for 524289 points and
        // leave it alone for 524288.
        AnalogStoreNonVolatile = 1;
        AnalogWaveRecord& w = OpenWindow(0, points, points);
        FillLevels(w, points);
        SendAnalogModel dialog;
        ASSERT_TRUE(dialog.Load());
        EXPECT_EQ(dialog.NonVolatileAllowed, points == 524288);
        EXPECT_EQ(AnalogStoreNonVolatile, points == 524288 ? 1 : 0);
        // Asking for nonvolatile storage again must not get round the limit: at 524289 points the
        // setting stays 0.
        dialog.OptionSave_Click(true);
        EXPECT_EQ(AnalogStoreNonVolatile, points == 524288 ? 1 : 0);
        AnalogSlotUsed[0] = false;
        AnalogWindowCount = 0;
    }
}

TEST_F(LinkTest, TheConnectedModelLimitsWhatIsSent) {
    StartSim(false, {"--model", "N12000"});
    ConnectOk();
    // The editor's type is raised to NornC while the instrument on the link remains an N12000, so
    // the two disagree about the largest wave.
    InstrumentType = InstrumentNornC;
    ApplyInstrumentLimits();
    // 600000 lies between the two limits: NornC's 1048576 lets the editor hold it, the connected
    // model's 524288 does not let it be sent. The message must therefore name 524288.
    AnalogWaveRecord& w = OpenWindow(0, 600000, 600000);
    FillLevels(w, 600000);
    SendAnalogModel dialog;
    ASSERT_TRUE(dialog.Load());
    // With volatile storage chosen, the limit for nonvolatile waves cannot be what stops this
    // save.
    dialog.OptionSave_Click(false);
    messages->Expect(MsgAnswer::Ok);
    dialog.Save();
    EXPECT_EQ(messages->LastText(), MessageText(19) + "524288");
    EXPECT_FALSE(Sent(sim.Commands()));
    EXPECT_FALSE(dialog.ProgressVisible);
}

TEST_F(LinkTest, AnActivationWithAPeriodThatIsNoNumberSendsNoFrequency) {
    StartSim(false);
    ConnectOk();
    AnalogWaveRecord& w = OpenWindow(0, 10, 10);
    FillLevels(w, 10);
    // Has to follow FillLevels, which sets 0.001. A period of 0 has no finite reciprocal, so there
    // is no frequency to put into an APPLy command.
    w.Period = 0.0;
    SendAnalogModel dialog;
    ASSERT_TRUE(dialog.Load());
    dialog.cmbAllWave_Click(0);
    messages->Expect(MsgAnswer::Ok);
    dialog.Activate();
    EXPECT_TRUE(CommError);
    const std::vector<std::string> got = sim.Commands();
    // Looks through the commands of the whole session, so an APPLy sent at an earlier step would
    // fail the test too.
    EXPECT_TRUE(std::none_of(got.begin(), got.end(), [](const std::string& c) { return c.rfind("APPLy", 0) == 0; }));
}

// ---------------------------------------------------------------------------

class CommandsTest : public LinkTest {
protected:
    // Puts recorders in place of the four dialogs, so a command under test shows which dialog it
    // would open by the name it leaves in opened. No real dialog runs.
    void SetUp() override {
        LinkTest::SetUp();
        Dialogs() = LinkDialogs{};
        Dialogs().SendAnalog = [this] { opened.push_back("SendAnalog"); };
        Dialogs().SendDigit = [this] { opened.push_back("SendDigit"); };
        // Plays both outcomes of a read-back. With fillSlot at 0 or above it fills that record and
        // reports success through LoadedWaveIndex and LoadCancelled; with -1 it returns without
        // touching either, like a dialog that was cancelled.
        Dialogs().UploadAnalog = [this] {
            opened.push_back("UploadAnalog");
            if (fillSlot >= 0) {
                AnalogWaves[static_cast<std::size_t>(fillSlot)].DataDots = 8;
                AnalogWaves[static_cast<std::size_t>(fillSlot)].Points.assign(9, WavePoint{});
                LoadedWaveIndex = fillSlot;
                LoadCancelled = false;
            }
        };
        Dialogs().UploadDigit = [this] { opened.push_back("UploadDigit"); };
        // Preconditions uses only the length of this list: ten zeros stand for ten open digital
        // windows.
        Hooks().OpenDigitSlots = [this] { return digitSlots; };
    }
    // The recorders capture this fixture, so the global table is emptied before the fixture goes
    // away.
    void TearDown() override {
        Dialogs() = LinkDialogs{};
        LinkTest::TearDown();
    }
    std::vector<std::string> opened;
    std::vector<int> digitSlots;
    int fillSlot = -1;
};

TEST_F(CommandsTest, Preconditions) {
    struct Case {
        const char* what;
        bool connected;
        int editorMode;
        int analogWindows;
        int digitWindows;
        int family;
        bool family2Old;
        void (*command)();
        std::string message;  // "" none
        std::string dialog;   // "" none
    };
    const std::string notAvailable = "Function not available";
    // The rows sit on both sides of each bound: 9 analog windows still load and 10 do not. A
    // window of the other kind does not count, so an analog send with only a digital window open
    // gets message 26. The digital commands are refused for families 0 and 1 and for family 2 with
    // old firmware, while the analog ones work in family 0.
    const Case cases[] = {
        {"send, no link", false, 0, 1, 0, 2, false, TransAresBtn_MouseClick, MessageText(25), ""},
        {"send, no analog window", true, 0, 0, 1, 2, false, TransAresBtn_MouseClick, MessageText(26), ""},
        {"send analog", true, 0, 1, 0, 0, false, TransAresBtn_MouseClick, "", "SendAnalog"},
        {"send digital, no window", true, 1, 1, 0, 2, false, TransAresBtn_MouseClick, MessageText(50), ""},
        {"send digital, family 0", true, 1, 0, 1, 0, false, TransAresBtn_MouseClick, notAvailable, ""},
        {"send digital, old firmware", true, 1, 0, 1, 2, true, TransAresBtn_MouseClick, notAvailable, ""},
        {"send digital", true, 1, 0, 1, 2, false, TransAresBtn_MouseClick, "", "SendDigit"},
        {"load, no link", false, 0, 0, 0, 2, false, LoadAresBtn_MouseClick, MessageText(25), ""},
        {"load, ten windows", true, 0, 10, 0, 2, false, LoadAresBtn_MouseClick, "Exceed maximum file numbers limit", ""},
        {"load", true, 0, 9, 0, 0, false, LoadAresBtn_MouseClick, "", "UploadAnalog"},
        {"load digital, family 1", true, 1, 0, 0, 1, false, LoadDigitAresBtn_MouseClick, notAvailable, ""},
        {"load digital, ten windows", true, 1, 0, 10, 2, false, LoadDigitAresBtn_MouseClick,
         "Exceed maximum digit file numbers limit", ""},
        {"tool load follows the tool set", true, 1, 0, 0, 2, false, MnuTool_Load_Click, "", "UploadDigit"},
        {"tool load, analog", true, 0, 0, 0, 2, false, MnuTool_Load_Click, "", "UploadAnalog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The link is only a flag here: the test starts no simulator, and the fakes never talk to
        // one.
        LinkConnected = c.connected;
        EditorMode = c.editorMode;
        AnalogWindowCount = c.analogWindows;
        digitSlots.assign(static_cast<std::size_t>(c.digitWindows), 0);
        ModelFamily = c.family;
        Family2OldFirmware = c.family2Old;
        opened.clear();
        // An answer is queued only where a box is due.
        if (!c.message.empty()) messages->Expect(MsgAnswer::Ok);
        c.command();
        EXPECT_EQ(messages->shown.empty() ? "" : messages->shown.back().text, c.message);
        EXPECT_EQ(opened.empty() ? "" : opened.back(), c.dialog);
        // Must be emptied for each row, because an empty list is what stands for no message in the
        // comparison above.
        messages->shown.clear();
    }
    AnalogWindowCount = 0;
    EditorMode = 0;
}

TEST_F(CommandsTest, ALoadOpensTheWindowOfTheSlotTheDialogFilled) {
    LinkConnected = true;
    std::vector<int> opens;
    // Records the slot and creates no window, so the size of opens tells how often the command
    // asked for one.
    Hooks().CreateAnalogWindow = [&](int slot, const std::string&) { opens.push_back(slot); };
    // Cancelled: no window.
    LoadAresBtn_MouseClick();
    EXPECT_TRUE(LoadCancelled);
    EXPECT_TRUE(opens.empty());
    // Filled slot 3: its window opens, in the normal style.
    ChildMaximized = true;
    fillSlot = 3;
    LoadAresBtn_MouseClick();
    EXPECT_FALSE(LoadCancelled);
    EXPECT_EQ(opens, std::vector<int>{3});
    EXPECT_TRUE(AnalogSlotUsed[3]);
    EXPECT_FALSE(ChildMaximized);
    // A slot number the dialog did not fill properly opens nothing.
    fillSlot = -1;
    // The dialog set here claims success without naming a slot. Slot 3 was taken by the load
    // before, so a command that trusted the old index would open a second window on it.
    LoadCancelled = false;
    LoadedWaveIndex = 3;  // already used
    Dialogs().UploadAnalog = [] { LoadCancelled = false; };
    LoadAresBtn_MouseClick();
    EXPECT_EQ(opens.size(), 1u);
}

// ---------------------------------------------------------------------------

TEST_F(LinkTest, LinkSettingsListTheUsbInstrumentsAndOkSavesAndDisconnects) {
    StartSim(false);
    ConnectOk();
    CommSettingsModel dialog;
    dialog.Load();
    ASSERT_EQ(dialog.Devices.size(), 1u);
    EXPECT_EQ(dialog.Devices[0], UsbResources[0]);
    // The connected instrument is listed but not preselected.
    EXPECT_EQ(dialog.DeviceIndex, -1);
    EXPECT_EQ(dialog.Parities[0], "None/8Bits");
    // The transport option changes IOType at once.
    dialog.OptPort_Click(true);
    EXPECT_EQ(IOType, IoSerial);
    // Goes back to USB, which is why Ok stores IOType as 0 further down.
    dialog.OptPort_Click(false);
    dialog.DeviceIndex = 0;
    // The three choices are stored in different forms: entry 9 of the rates as its text 115200,
    // entry 4 of the handshakes as XON, but the parity as its index 2.
    dialog.BaudIndex = 9;
    dialog.ParityIndex = 2;
    dialog.HandIndex = 4;
    dialog.Ok();
    EXPECT_FALSE(LinkConnected);
    EXPECT_EQ(platform::GetSetting("NornCArb", "RS232", "BaudRate"), "115200");
    EXPECT_EQ(platform::GetSetting("NornCArb", "RS232", "ParityDataBits"), "2");
    EXPECT_EQ(platform::GetSetting("NornCArb", "RS232", "Hand_Shake"), "XON");
    EXPECT_EQ(platform::GetSetting("NornCArb", "IOSetting", "IOType"), "0");
    const std::vector<std::string> got = sim.Commands();
    // Ok gives up the link, and the instrument is handed back to its front panel exactly once.
    EXPECT_EQ(std::count(got.begin(), got.end(), "SYSTEM:LOCAL"), 1);
    // Chinese parity texts; a stored value off the lists opens at the defaults.
    LanguageIndex = LanguageChinese;
    // Neither 1234 baud nor COM9 is in the lists, so Load falls back to 9600 and to the first
    // port.
    BaudRate = 1234;
    ComPort = "COM9";
    dialog.Load();
    EXPECT_EQ(dialog.Parities[0], "无校验/8数据位");
    EXPECT_EQ(dialog.Bauds[static_cast<std::size_t>(dialog.BaudIndex)], "9600");
    EXPECT_EQ(dialog.PortIndex, 0);
}

TEST_F(LinkTest, InstrumentTypeOkSetsTheLimitsAndEveryClosingSaves) {
    InstrumentType = 0;
    TenSlotModel = false;
    InstrumentSelModel dialog;
    dialog.Load();
    EXPECT_EQ(dialog.Notice, "Attention:Maximum editor point is 4096!");
    // Choosing a type changes only the notice. The limits wait for Ok.
    dialog.ComboInstrumentType_Click(1);
    EXPECT_EQ(dialog.Notice, "Attention:Maximum editor point is 524288!");
    dialog.Ok();
    dialog.Unload();
    EXPECT_EQ(MaxPoints, 524288);
    EXPECT_DOUBLE_EQ(MinVpp, 0.04);
    // This is the period of 12 MHz, in seconds.
    EXPECT_DOUBLE_EQ(MinPeriod, 8.33333333333333e-8);
    EXPECT_EQ(platform::GetSetting("Quillon", "Quillon_Instrument", "Instrument"), "1");
    // Cancel: NornC was shown but nothing changes; the type is saved again.
    InstrumentSelModel again;
    again.Load();
    again.ComboInstrumentType_Click(2);
    // Closing without Ok is the cancel. The limits of type 1 must survive although type 2 was on
    // display.
    again.Unload();
    EXPECT_EQ(InstrumentType, 1);
    EXPECT_EQ(MaxPoints, 524288);
    // The ten-slot NornA.
    TenSlotModel = true;
    InstrumentSelModel a;
    a.Load();
    a.ComboInstrumentType_Click(0);
    a.Ok();
    EXPECT_DOUBLE_EQ(MinPeriod, 2.5e-7);
    EXPECT_DOUBLE_EQ(MaxFrequency, 4e6);
    LanguageIndex = LanguageChinese;
    EXPECT_EQ(InstrumentNotice(2), "注意: 最大可编辑点数是1048576!");
}

// ---------------------------------------------------------------------------
// Faults: every one ends with a clear message, CommError set, the indicator
// as LinkConnected says, no transfer left busy and no record changed.

namespace {
// Reduces the indicator to one fact, whether the last normal face set was 145, which the test
// takes as the connected look.
class LookIndicator : public LinkIndicator {
public:
    void SetConnectFaces(int normal, int, int) override { connectedLook = normal == 145; }
    void SetStatusImage(bool, int) override {}
    void SetConnectTimer(bool) override {}
    bool connectedLook = false;
};
}  // namespace

struct FaultCase {
    // More than a label: the test compares it with "silent" and "open failure" to choose its waits
    // and to take the simulator away. Together with serial and operation it also has to give a
    // unique test name.
    const char* name;
    bool serial;
    std::vector<std::string> flags;  // the simulator's fault, from its start
    std::string later;               // or switched on after connecting
    int operation;                   // 0 connect, 1 send, 2 read-back
};

class LinkFaults : public LinkTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LinkFaults, EndCleanly) {
    const FaultCase& f = GetParam();
    LookIndicator look;
    SetIndicator(&look);
    std::vector<platform::MessageRequest> boxes;
    // Faults differ in how many boxes they bring, so this responder answers each one Ok and keeps
    // it, where the scripted one would need the number beforehand.
    platform::MessageResponder previous = platform::SetMessageResponder([&](const platform::MessageRequest& r) {
        boxes.push_back(r);
        return MsgAnswer::Ok;
    });
    // Short serial waits only where nothing can come: a reply that is only
    // late on a busy machine must not turn into a time-out.
    const std::string name = f.name;
    const bool nothingComes = name == "silent" || name == "open failure";
    std::vector<std::string> args = {"--wave", "W1:3000"};
    args.insert(args.end(), f.flags.begin(), f.flags.end());
    StartSim(f.serial, args);
    // Only a connect that is meant to fail gets the short waits here. For the other operations
    // they are set after connecting, so the connect keeps its normal time.
    if (nothingComes && f.operation == 0) SetSerialTickLength(2);
    if (f.name == std::string("open failure")) {
        // The simulator is started and then removed with its folder, which leaves nothing for the
        // connect to open.
        sim.Stop();
        std::filesystem::remove_all(TempFolder() + "/sim");
    }
    AnalogWaveRecord& w = OpenWindow(0, 3000, 3000);
    FillLevels(w, 3000);
    const std::vector<WavePoint> before = w.Points;
    if (f.operation == 0) {
        ConnectAresBtn_MouseClick();
        EXPECT_FALSE(LinkConnected);
    } else {
        ConnectAresBtn_MouseClick();
        ASSERT_TRUE(LinkConnected) << (boxes.empty() ? "" : boxes.back().text);
        // No box may have come so far, so any box found at the end was brought by the fault.
        ASSERT_TRUE(boxes.empty());
        if (!f.later.empty()) {
            ASSERT_TRUE(sim.Send(f.later));
        }
        if (nothingComes) SetSerialTickLength(2);
        if (f.operation == 1) {
            SendAnalogModel dialog;
            ASSERT_TRUE(dialog.Load());
            // The fault may already strike while the dialog reads its lists. It then asks to be
            // closed, and there is nothing left to save.
            if (!dialog.CloseRequested) {
                dialog.OptionSave_Click(false);
                dialog.Save();
                EXPECT_FALSE(dialog.TransferBusy);
                EXPECT_FALSE(dialog.ProgressVisible);
            }
        } else {
            UploadAnalogModel dialog;
            dialog.Load();
            // Searches from the end for the last wave that is not built in, since a fault can
            // leave a list without one.
            auto loadable = std::find_if(dialog.Items.rbegin(), dialog.Items.rend(),
                                         [](const std::string& n) { return !IsBuiltInWave(n); });
            if (!dialog.CloseRequested && loadable != dialog.Items.rend()) {
                // Turns the reverse position into a list index: with 6 items and the match at the
                // very end, the distance to rend is 6 and the index 5.
                dialog.cmbAllWave_Click(static_cast<int>(dialog.Items.rend() - loadable) - 1);
                dialog.LoadWave();
                EXPECT_FALSE(dialog.Done);
                EXPECT_FALSE(dialog.TransferBusy);
                EXPECT_FALSE(dialog.ProgressVisible);
            }
            // Only the window opened above may exist; a failed load must not have claimed slot 1.
            EXPECT_EQ(AnalogWindowCount, 1);
            EXPECT_FALSE(AnalogSlotUsed[1]);
        }
    }
    EXPECT_FALSE(boxes.empty()) << "no message\n" << sim.Transcript();
    for (const auto& b : boxes) EXPECT_FALSE(b.text.empty());
    // The fault may or may not have ended the link, so the indicator is compared with
    // LinkConnected and not with a fixed state.
    EXPECT_EQ(look.connectedLook, LinkConnected);
    EXPECT_EQ(w.Points.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), w.Points.begin(),
                           [](const WavePoint& a, const WavePoint& b) { return a.X == b.X && a.Y == b.Y; }));
    // The responder and the indicator both refer to locals of this function, so they are taken out
    // before it returns.
    platform::SetMessageResponder(previous);
    SetIndicator(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Link, LinkFaults,
    ::testing::Values(
        FaultCase{"open failure", true, {}, "", 0}, FaultCase{"open failure", false, {}, "", 0},
        FaultCase{"silent", true, {"--silent"}, "", 0}, FaultCase{"silent", false, {"--silent"}, "", 0},
        FaultCase{"garbage", true, {"--garbage"}, "", 0}, FaultCase{"garbage", false, {"--garbage"}, "", 0},
        // Halved, this identity keeps only part of the maker field (the whole
        // field would connect, whatever followed it).
        FaultCase{"short", true, {"--short", "--identity", "Norn Waveform Inc.,N13000"}, "", 0},
        FaultCase{"short", false, {"--short", "--identity", "Norn Waveform Inc.,N13000"}, "", 0},
        FaultCase{"dropped", true, {}, "drop-after 1", 1}, FaultCase{"dropped", false, {}, "drop-after 1", 1},
        FaultCase{"silent", true, {}, "silent", 1}, FaultCase{"silent", false, {}, "silent", 1},
        FaultCase{"garbage", true, {}, "garbage", 1}, FaultCase{"garbage", false, {}, "garbage", 1},
        FaultCase{"dropped", false, {}, "drop-after 3", 2}, FaultCase{"silent", false, {}, "silent", 2},
        FaultCase{"garbage", false, {}, "garbage", 2}, FaultCase{"short", false, {}, "short", 2},
        FaultCase{"dropped mid-load", false, {}, "drop-after 5", 2},
        FaultCase{"noise", true, {}, "noise", 1}, FaultCase{"stale", false, {}, "stale", 1}),
    [](const auto& info) {
        // Test names must be unique and may hold no spaces or hyphens, so "dropped mid-load" over
        // USB with operation 2 becomes droppedmidloadUsb2, distinct from droppedUsb2.
        std::string n = std::string(info.param.name) + (info.param.serial ? "Serial" : "Usb") +
                        std::to_string(info.param.operation);
        n.erase(std::remove_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }), n.end());
        return n;
    });
