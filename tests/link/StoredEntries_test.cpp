// Which catalogue entries the send dialogs let the user delete and rename,
// against the simulated instrument of every model: only the analog user
// waves in the analog dialog and only the stored patterns in the digital
// one, never a built-in wave, the volatile memory or a protocol, also when
// the instrument's counts disagree with its lists. And the instrument's own
// side: it refuses to delete or rename a built-in.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "digital/DigitRecords.h"
#include "link/DigitTransfer.h"
#include "link/LinkForms.h"
#include "link/LinkState.h"
#include "link/SendAnalogModel.h"
#include "platform/AresButton.h"
#include "tests/link/LinkFixture.h"
#include "tests/link/SendHelpers.h"

#include <QComboBox>

#include <algorithm>
#include <filesystem>

using namespace quillon;
using namespace quillon::core;
using namespace quillon::link;
using namespace quillon::digital;
using platform::MsgAnswer;

namespace {

const std::vector<std::string> kBuiltInWaves = {"VOLATILE", "EXP_RISE", "EXP_FALL", "NEG_RAMP", "SINC", "CARDIAC"};
const std::vector<std::string> kProtocols = {"RS232", "USB", "SPI", "DS", "TV", "PO", "CAN", "LAN"};

struct Model {
    const char* model;
    const char* firmware;
    // How this instrument takes a rename (written here from its command
    // forms): "DATA:REName OLD,NEW" on the ten-slot variant, "DATA:REName,OLD,NEW"
    // on the second family and on old firmware, "DATA:REName OLD NEW" else.
    std::string Rename(const std::string& from, const std::string& to) const {
        const std::string m = model, f = firmware;
        if (m == "N11002") return "DATA:REName " + from + "," + to;
        const bool old = (m == "N11000" && f == "02.20.043.00.07SP2") || (m == "N13000" && f == "08.06.072");
        if (m == "N12000" || old) return "DATA:REName," + from + "," + to;
        return "DATA:REName " + from + " " + to;
    }
    // Whether the instrument keeps stored patterns in its user slots.
    bool HoldsPatterns() const { return std::string(model) == "N13000" && std::string(firmware) != "08.06.072"; }
};

// Every model and firmware the simulator tells apart.
const Model kModels[] = {
    {"N11000", "08.06.073"}, {"N11000", "02.20.043.00.07SP2"}, {"N11002", "01.00.001"}, {"N12000", "08.06.073"},
    {"N12000", "03.14.070"}, {"N13000", "08.06.073"}, {"N13000", "08.06.072"},
};

std::string Describe(const Model& m, bool serial, const std::vector<std::string>& args) {
    std::string s = std::string(m.model) + " " + m.firmware + (serial ? " serial" : " usb");
    for (const std::string& a : args) s += " " + a;
    return s;
}

bool IsCatalogCommand(const std::string& m) { return m.rfind("DATA:DELete", 0) == 0 || m.rfind("DATA:REName", 0) == 0; }

// The entries of a send dialog on which Delete and Rename are enabled, by
// choosing each in turn.
template <class Dialog>
std::vector<std::string> Manageable(Dialog& d) {
    std::vector<std::string> on;
    for (int i = 0; i < static_cast<int>(d.CatalogItems.size()); ++i) {
        d.cmbAllWave_Click(i);
        if (d.ManageButtonsEnabled) on.push_back(d.CatalogItems[static_cast<std::size_t>(i)]);
    }
    return on;
}

// Delete, Rename, and Rename OK as Enter in the rename box gives it, tried on
// every entry that is not in `user`: none may reach the instrument.
template <class Dialog>
void TryEveryOtherEntry(Dialog& d, const std::vector<std::string>& user) {
    for (int i = 0; i < static_cast<int>(d.CatalogItems.size()); ++i) {
        const std::string name = d.CatalogItems[static_cast<std::size_t>(i)];
        if (std::find(user.begin(), user.end(), name) != user.end()) continue;
        d.cmbAllWave_Click(i);
        d.Delete();
        d.Rename();
        EXPECT_FALSE(d.RenameMode) << name;
        d.RenameMode = true;
        d.SetRenameText("X1");
        d.RenameOk();
        d.RenameMode = false;
    }
}

int IndexOf(const std::vector<std::string>& items, const std::string& name) {
    auto at = std::find(items.begin(), items.end(), name);
    return at == items.end() ? -1 : static_cast<int>(at - items.begin());
}

class StoredEntries : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ResetDigitDocuments();
    }
    void TearDown() override {
        ResetDigitDocuments();
        LinkTest::TearDown();
    }
    void Start(const Model& m, bool serial, std::vector<std::string> args) {
        args.insert(args.begin(), {"--model", m.model, "--firmware", m.firmware});
        StartSim(serial, args);
        if (!serial) tap.Install();
        ConnectOk();
    }
    // What the editor sent the instrument: over USB each message as written,
    // over the serial link each line as the instrument took it.
    std::vector<std::string> Sent(bool serial) const { return serial ? sim.Commands() : tap.written; }
    std::vector<std::string> CatalogCommands(bool serial) const {
        std::vector<std::string> out;
        for (const std::string& m : Sent(serial))
            if (IsCatalogCommand(m)) out.push_back(m);
        return out;
    }
    void EndCase() {
        EndSimCase();
        ResetDigitDocuments();
        tap.written.clear();
        messages->shown.clear();
    }
    void OpenAnalog() {
        AnalogWaveRecord& w = OpenWindow(0, 100, 100);
        w.Points.assign(101, WavePoint{});
        w.Period = 0.001;
        w.Vpp = 2;
        ui->activeTag = 0;
    }
    void OpenDigital() {
        OpenClockPattern(50);
        EditorMode = 1;
        ui->activeTag = DigitTagBase;
    }

    UsbTap tap;
};

}  // namespace

// The instrument refuses, silently, to delete or rename what it has built
// in; a user wave and a pattern it deletes.
TEST_F(StoredEntries, TheInstrumentRefusesToDeleteOrRenameABuiltIn) {
    for (const Model& m : kModels) {
        SCOPED_TRACE(Describe(m, false, {}));
        Start(m, false, {"--wave", "A1:8", "--digit", "P1"});
        std::vector<std::string> refused = kBuiltInWaves;
        refused.insert(refused.end(), kProtocols.begin(), kProtocols.end());
        const std::string waves = CutAtNul(QueryInstrument("DATA:Catalog?"));
        const std::string patterns = CutAtNul(QueryInstrument("DATA:DIGIT:Catalog?"));
        for (const std::string& name : refused) {
            SendInstrumentCommand("DATA:DELete " + name);
            SendInstrumentCommand(m.Rename(name, "X1"));
        }
        EXPECT_FALSE(CommError);
        EXPECT_EQ(sim.Refusals().size(), 2 * refused.size());
        EXPECT_EQ(CutAtNul(QueryInstrument("DATA:Catalog?")), waves);
        EXPECT_EQ(CutAtNul(QueryInstrument("DATA:DIGIT:Catalog?")), patterns);
        SendInstrumentCommand("DATA:DELete A1");
        SendInstrumentCommand("DATA:DELete P1");
        EXPECT_EQ(sim.Refusals().size(), 2 * refused.size());
        EXPECT_EQ(CutAtNul(QueryInstrument("DATA:Catalog?")), "\"VOLATILE\",\"EXP_RISE\",\"EXP_FALL\",\"NEG_RAMP\",\"SINC\",\"CARDIAC\"");
        EXPECT_EQ(CutAtNul(QueryInstrument("DATA:DIGIT:Catalog?")), "\"VOLATILE\"");
        EndCase();
    }
}

// The analog dialog: Delete and Rename on the analog user waves only, for
// every model, with and without analog waves and stored patterns, over both
// links; a user wave renamed and deleted in the instrument's own forms.
TEST_F(StoredEntries, TheAnalogDialogManagesOnlyTheAnalogUserWaves) {
    const std::vector<std::string> waveSets[] = {{}, {"A1", "A2"}};
    const std::vector<std::string> patternSets[] = {{}, {"P1", "P2"}};
    for (const Model& m : kModels) {
        for (const bool serial : {false, true}) {
            for (const auto& waves : waveSets) {
                for (const auto& patterns : patternSets) {
                    std::vector<std::string> args;
                    for (const std::string& w : waves) args.insert(args.end(), {"--wave", w + ":16"});
                    for (const std::string& p : patterns) args.insert(args.end(), {"--digit", p});
                    SCOPED_TRACE(Describe(m, serial, args));
                    Start(m, serial, args);
                    OpenAnalog();
                    SendAnalogModel d;
                    ASSERT_TRUE(d.Load());
                    ASSERT_FALSE(d.CloseRequested);
                    std::vector<std::string> list = kBuiltInWaves;
                    list.insert(list.end(), waves.begin(), waves.end());
                    ASSERT_EQ(d.CatalogItems, list);
                    EXPECT_EQ(Manageable(d), waves);
                    // The slots: the patterns where the instrument keeps them, then the waves.
                    std::vector<std::string> slotNames = m.HoldsPatterns() ? patterns : std::vector<std::string>{};
                    slotNames.insert(slotNames.end(), waves.begin(), waves.end());
                    EXPECT_EQ(std::vector<std::string>(d.Catalog.SlotNames.begin(),
                                                       d.Catalog.SlotNames.begin() + d.Catalog.UsedSlotCount),
                              slotNames);
                    TryEveryOtherEntry(d, waves);
                    EXPECT_EQ(CatalogCommands(serial), std::vector<std::string>{});
                    if (!waves.empty()) {
                        d.cmbAllWave_Click(IndexOf(d.CatalogItems, "A1"));
                        d.Rename();
                        ASSERT_TRUE(d.RenameMode);
                        d.SetRenameText("b7");
                        d.RenameOk();
                        const int renamed = IndexOf(d.CatalogItems, "B7");
                        ASSERT_GE(renamed, 0);
                        d.cmbAllWave_Click(renamed);
                        d.Delete();
                        EXPECT_EQ(CatalogCommands(serial),
                                  (std::vector<std::string>{m.Rename("A1", "B7"), "DATA:DELete B7"}));
                        EXPECT_EQ(IndexOf(d.CatalogItems, "B7"), -1);
                        EXPECT_EQ(Manageable(d), std::vector<std::string>{"A2"});
                    }
                    EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
                    EndCase();
                }
            }
        }
    }
}

// The digital dialog: Delete and Rename on the stored patterns only, never
// on a protocol or the volatile pattern, whatever analog waves share the
// slotNames; a pattern renamed and deleted. Patterns travel over USB only, and
// only the third family with newer firmware holds them.
TEST_F(StoredEntries, TheDigitalDialogManagesOnlyTheStoredPatterns) {
    const std::vector<std::string> waveSets[] = {{}, {"A1", "A2"}};
    for (const Model& m : kModels) {
        std::vector<std::vector<std::string>> patternSets = {{}};
        if (m.HoldsPatterns()) patternSets.push_back({"P1", "P2"});
        for (const auto& waves : waveSets) {
            for (const auto& patterns : patternSets) {
                std::vector<std::string> args;
                for (const std::string& w : waves) args.insert(args.end(), {"--wave", w + ":16"});
                for (const std::string& p : patterns) args.insert(args.end(), {"--digit", p});
                SCOPED_TRACE(Describe(m, false, args));
                Start(m, false, args);
                OpenDigital();
                SendDigitModel d;
                ASSERT_TRUE(d.Load());
                ASSERT_FALSE(d.CloseRequested);
                std::vector<std::string> list = kProtocols;
                list.push_back("VOLATILE");
                list.insert(list.end(), patterns.begin(), patterns.end());
                ASSERT_EQ(d.CatalogItems, list);
                EXPECT_EQ(Manageable(d), patterns);
                for (int i = 0; i < d.Catalog.UsedSlotCount; ++i) {
                    const std::string& slot = d.Catalog.SlotNames[static_cast<std::size_t>(i)];
                    EXPECT_EQ(IndexOf(kBuiltInWaves, slot), -1) << slot;
                    EXPECT_EQ(IndexOf(kProtocols, slot), -1) << slot;
                }
                TryEveryOtherEntry(d, patterns);
                EXPECT_EQ(CatalogCommands(false), std::vector<std::string>{});
                if (!patterns.empty()) {
                    d.cmbAllWave_Click(IndexOf(d.CatalogItems, "P1"));
                    d.Rename();
                    ASSERT_TRUE(d.RenameMode);
                    d.SetRenameText("q9");
                    d.RenameOk();
                    const int renamed = IndexOf(d.CatalogItems, "Q9");
                    ASSERT_GE(renamed, 0);
                    d.cmbAllWave_Click(renamed);
                    d.Delete();
                    EXPECT_EQ(CatalogCommands(false), (std::vector<std::string>{"DATA:REName P1 Q9", "DATA:DELete Q9"}));
                    EXPECT_EQ(Manageable(d), std::vector<std::string>{"P2"});
                }
                EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
                EndCase();
            }
        }
    }
}

// Replies out of step: the free-slot count disagrees with the lists. The
// entries Delete and Rename reach are still only those the lists name as
// the user's, the slot tables hold no built-in, nothing the user can do
// deletes or renames a built-in, and a stored pattern is activated as a
// pattern, a protocol as a protocol.
TEST_F(StoredEntries, RepliesOutOfStepMakeNoBuiltInAUserEntry) {
    struct Case {
        const char* model;
        std::vector<std::string> args;
        bool digital;
        std::vector<std::string> manageable;
        // The used slots' names: the stored patterns first, then the last
        // user waves (or patterns) of the list, as many as the slots left;
        // a slot the list cannot name stays empty.
        std::vector<std::string> used;
    };
    const Case cases[] = {
        // Every slot said used; two patterns, no analog wave.
        {"N13000", {"--digit", "P1", "--digit", "P2", "--free-count=0"}, false, {}, {"P1", "P2", "", ""}},
        // Every slot said used; one analog wave.
        {"N11000", {"--wave", "A1:16", "--free-count=0"}, false, {"A1"}, {"A1", "", "", ""}},
        // One slot said used, two patterns besides an analog wave.
        {"N13000", {"--wave", "A1:16", "--digit", "P1", "--digit", "P2", "--free-count=3"}, false, {}, {"P1"}},
        // More slotNames said free than the list leaves.
        {"N12000", {"--wave", "A1:16", "--free-count=4"}, false, {}, {}},
        // The two free-slot replies of the digital dialog disagree.
        {"N13000", {"--digit", "P1", "--free-count=0,4"}, true, {"P1"}, {"P1", "", "", ""}},
        // One slot said used, three patterns.
        {"N13000", {"--digit", "P1", "--digit", "P2", "--digit", "P3", "--free-count=3"}, true, {"P1", "P2", "P3"}, {"P3"}},
        // Two slots said used, then every slot (one analog wave's worth
        // beside the three patterns): the analog wave, then the last pattern.
        {"N13000", {"--wave", "A1:16", "--digit", "P1", "--digit", "P2", "--digit", "P3", "--free-count=2,0"}, true,
         {"P1", "P2", "P3"}, {"A1", "P3"}},
        // Every slot said used, no pattern, no analog wave.
        {"N13000", {"--free-count=0"}, true, {}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(Model{c.model, "08.06.073"}, false, c.args) + (c.digital ? " digital" : " analog"));
        Start(Model{c.model, "08.06.073"}, false, c.args);
        std::vector<std::string> slotNames;
        if (c.digital) {
            OpenDigital();
            SendDigitModel d;
            ASSERT_TRUE(d.Load());
            EXPECT_EQ(Manageable(d), c.manageable);
            TryEveryOtherEntry(d, c.manageable);
            slotNames.assign(d.Catalog.SlotNames.begin(), d.Catalog.SlotNames.begin() + d.Catalog.UsedSlotCount);
            // Activation: a protocol in its own form, a stored pattern as the user pattern.
            tap.written.clear();
            d.cmbAllWave_Click(IndexOf(d.CatalogItems, "SPI"));
            d.Activate();
            if (!c.manageable.empty()) {
                d.cmbAllWave_Click(IndexOf(d.CatalogItems, c.manageable.front()));
                d.Activate();
            }
            std::vector<std::string> activation = {"DIGIT:PROTOCOL SPI", "DIGIT:FINISH"};
            if (!c.manageable.empty())
                activation.insert(activation.end(), {"DIGIT:PROTOCOL PO", "DIGIT:RATE 1000",
                                                     "DIGIT:USER " + c.manageable.front(), "DIGIT:FINISH"});
            EXPECT_EQ(tap.written, activation);
        } else {
            OpenAnalog();
            SendAnalogModel d;
            ASSERT_TRUE(d.Load());
            EXPECT_EQ(Manageable(d), c.manageable);
            TryEveryOtherEntry(d, c.manageable);
            slotNames.assign(d.Catalog.SlotNames.begin(), d.Catalog.SlotNames.begin() + d.Catalog.UsedSlotCount);
        }
        EXPECT_EQ(slotNames, c.used);
        EXPECT_EQ(CatalogCommands(false), std::vector<std::string>{});
        for (const std::string& slot : slotNames) {
            EXPECT_EQ(IndexOf(kBuiltInWaves, slot), -1) << slot;
            EXPECT_EQ(IndexOf(kProtocols, slot), -1) << slot;
        }
        EndCase();
    }
}

// The real form: a built-in chosen leaves Delete and Rename off, a user wave
// turns them on, on the instrument holding two patterns and no analog wave
// and with one analog wave besides.
TEST_F(StoredEntries, TheSendFormOffersDeleteAndRenameOnlyForAUserWave) {
    for (const bool withWave : {false, true}) {
        std::vector<std::string> args = {"--digit", "P1", "--digit", "P2"};
        if (withWave) args.insert(args.end(), {"--wave", "A1:16"});
        SCOPED_TRACE(withWave ? "with an analog wave" : "patterns only");
        Start(kModels[5], false, args);
        OpenAnalog();
        SendAnalogModel model;
        SendAnalogWaveFrm form(model);
        ASSERT_TRUE(model.Load());
        form.Sync();
        for (int i = 0; i < form.cmbAllWave()->count(); ++i) {
            const QString name = form.cmbAllWave()->itemText(i);
            SCOPED_TRACE(name.toStdString());
            form.cmbAllWave()->setCurrentIndex(i);
            emit form.cmbAllWave()->activated(i);
            const bool user = name == "A1";
            EXPECT_EQ(form.Button("ButDel")->isEnabled(), user);
            EXPECT_EQ(form.Button("ButRename")->isEnabled(), user);
            form.Button("ButDel")->click();
        }
        EXPECT_EQ(CatalogCommands(false), withWave ? std::vector<std::string>{"DATA:DELete A1"} : std::vector<std::string>{});
        EndCase();
    }
}
