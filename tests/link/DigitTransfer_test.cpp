// Sending digital patterns: the data blocks, and against the simulated
// instrument the catalogue and slot table, the sends, activations, the
// save's checks, rename and delete, and sends over the serial link.
#include "core/Globals.h"
#include "core/Messages.h"
#include "digital/DigitRecords.h"
#include "link/DigitReadBack.h"
#include "link/Catalog.h"
#include "link/DigitTransfer.h"
#include "link/LinkState.h"
#include "tests/link/LinkFixture.h"
#include "tests/link/SendHelpers.h"

#include <algorithm>
#include <cstring>

using namespace quillon;
using namespace quillon::core;

using namespace quillon::link;
using namespace digital;
using platform::MsgAnswer;

namespace {

DigitEntryRecord Row(const std::string& name, std::vector<int> bits, int firstLine, int length) {
    DigitEntryRecord r;
    r.Name = name;
    r.IsBus = bits.size() > 1;
    r.Width = static_cast<int>(bits.size());
    r.FirstLine = firstLine;
    r.Length = length;
    for (std::size_t j = 0; j < bits.size(); ++j) r.MemberBits[j] = static_cast<std::uint8_t>(bits[j]);
    return r;
}

// A 3-member bus on channels 2, 1, 0 and a channel 5, `dots` long with
// `samples` defined words.
DigitWaveRecord Pattern(std::int32_t dots, std::int32_t samples) {
    DigitWaveRecord d;
    d.MaxDots = dots;
    d.Rate = 100000;
    d.Rows = {Row("BUS", {2, 1, 0}, 0, samples), Row("CS", {5}, 1, samples), DigitEntryRecord{}};
    d.RowCount = 2;
    d.ChannelCount = 4;
    d.ChannelMask = 0x27;
    d.SampleLength = samples;
    d.Samples.assign(static_cast<std::size_t>(samples) + 1, 0);
    for (std::int32_t i = 0; i < samples; ++i) d.Samples[static_cast<std::size_t>(i)] = 0x10000 | (i & 0x27);
    return d;
}

long Count(const std::vector<std::string>& lines, const std::string& text) {
    return std::count(lines.begin(), lines.end(), text);
}

// The commands after the first one starting with `from`, blocks included.
std::vector<std::string> CommandsFrom(const std::vector<std::string>& all, const std::string& from) {
    auto it = std::find_if(all.begin(), all.end(), [&](const std::string& l) { return l.rfind(from, 0) == 0; });
    return std::vector<std::string>(it, all.end());
}

}  // namespace

TEST(DigitBlocks, ADocumentTheEditorCouldNotMakeHasNoMap) {
    DigitWaveRecord d = Pattern(8, 8);
    std::array<std::uint8_t, 16> map{};
    ASSERT_TRUE(DigitChannelMap(d, map));
    // Seventeen members would pass the 16 map bytes.
    d.Rows[0] = Row("BIG", {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 5}, 0, 8);
    d.Rows[1] = Row("CS", {5}, 1, 8);
    d.ChannelCount = 17;
    d.ChannelMask = 0xFFFF;
    EXPECT_FALSE(DigitChannelMap(d, map));
    EXPECT_EQ(map, (std::array<std::uint8_t, 16>{}));
}

class DigitSend : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ResetDigitDocuments();
        EditorMode = 1;
        DigitStoreNonVolatile = 0;
    }
    void TearDown() override {
        ResetDigitDocuments();
        LinkTest::TearDown();
    }
    // An open, active digital document in slot 0.
    DigitWaveRecord& Open(DigitWaveRecord d) {
        DigitWaves[0] = std::move(d);
        DigitSlotUsed[0] = true;
        DigitWindowCount = 1;
        ui->activeTag = DigitTagBase;
        return DigitWaves[0];
    }
    void Connect(const std::vector<std::string>& args = {}) {
        StartSim(false, args);
        ConnectOk();
    }
};

// The data blocks as the send dialog writes them to the instrument, byte
// for byte, built here from the block layout: "DATA:DIGITAL16,", the tag
// ("CON" while more follow, "END" on the last), ",", the count, ",", the
// channel count, the 16 map bytes (each row's member channels in order,
// zeros after), then the low 16 bits of every dot's word little-endian (0
// past the sample length); 32746 words a block.
TEST_F(DigitSend, DataBlocksAsWritten) {
    struct Case {
        std::int32_t dots, samples;
        std::vector<std::pair<std::string, std::size_t>> blocks;  // head, length
    };
    const Case cases[] = {
        {1, 1, {{"DATA:DIGITAL16,END,1,", 40}}},
        {100, 60, {{"DATA:DIGITAL16,END,100,", 240}}},
        {32746, 32746, {{"DATA:DIGITAL16,END,32746,", 65534}}},
        {32747, 32747, {{"DATA:DIGITAL16,CON,32746,", 65534}, {"DATA:DIGITAL16,END,1,", 40}}},
    };
    const std::string map = std::string{'\x04', '\x02', '\x01', '\x00', '\x05'} + std::string(12, '\0');
    UsbTap tap;
    Connect();
    tap.Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dots) + " dots, " + std::to_string(c.samples) + " samples");
        DigitWaveRecord& d = Open(Pattern(c.dots, c.samples));
        // Dot 32746, the first of the second block, stands out.
        if (c.dots > 32746) d.Samples[32746] = 0x1FF25;
        std::string words;
        for (std::int32_t i = 0; i < c.dots; ++i) {
            // The pattern's words: bit 16 set (never sent), channels 0, 1, 2 and 5 from i.
            const std::uint32_t word = i >= c.samples ? 0 : i == 32746 ? 0xFF25 : static_cast<std::uint32_t>(i & 0x27);
            words += static_cast<char>(word & 0xFF);
            words += static_cast<char>(word >> 8);
        }
        tap.written.clear();
        ASSERT_TRUE(SendToVolatile<SendDigitModel>());
        const std::vector<std::string> blocks = MessagesStartingWith(tap.written, "DATA:DIGITAL16,");
        ASSERT_EQ(blocks.size(), c.blocks.size());
        std::size_t at = 0;
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            const std::string& head = c.blocks[k].first;
            const std::size_t n = (c.blocks[k].second - head.size() - 17) / 2;
            const std::string want = head + map + words.substr(at, 2 * n);
            at += 2 * n;
            EXPECT_EQ(blocks[k].size(), c.blocks[k].second) << "block " << k;
            EXPECT_EQ(blocks[k].substr(0, head.size() + 17), want.substr(0, head.size() + 17)) << "block " << k;
            EXPECT_TRUE(blocks[k] == want) << "block " << k;
        }
        EXPECT_EQ(at, words.size());
    }
    EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
}

TEST_F(DigitSend, StateTableOfProtocolsStoredPatternsAndAnalogSlots) {
    Connect({"--wave", "A1:16", "--digit", "D1", "--digit", "D2"});
    Open(Pattern(100, 100));
    SendDigitModel m;
    ASSERT_TRUE(m.Load());
    EXPECT_FALSE(m.CloseRequested);
    const DigitCatalog& c = m.Catalog;
    EXPECT_EQ(c.CatalogCount, 11);
    EXPECT_EQ(c.StoredDigitCount, 2);
    EXPECT_EQ(c.UsedSlotCount, 3);
    EXPECT_EQ(c.StoredAnalogCount, 1);
    EXPECT_EQ(c.CatalogNames[0], "RS232");
    EXPECT_EQ(c.CatalogNames[8], "VOLATILE");
    EXPECT_EQ((std::vector<std::string>(c.SlotNames.begin(), c.SlotNames.begin() + 4)),
              (std::vector<std::string>{"A1", "D1", "D2", ""}));
    EXPECT_EQ((std::vector<int>(c.SlotFree.begin(), c.SlotFree.begin() + 4)), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(m.UserWaveItems, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(m.UserWaveIndex, 3);
    EXPECT_EQ(m.SlotUsed(), (std::vector<bool>{true, true, true, false}));
    // Rename and Delete reach only the stored patterns.
    m.cmbAllWave_Click(8);
    EXPECT_FALSE(m.ManageButtonsEnabled);
    m.cmbAllWave_Click(9);
    EXPECT_TRUE(m.ManageButtonsEnabled);
}

TEST_F(DigitSend, VolatileSendBlocksAndActivationTranscript) {
    Connect();
    Open(Pattern(32747, 32747));
    SendDigitModel m;
    ASSERT_TRUE(m.Load());
    m.OptionSave_Click(false);
    m.Save();
    EXPECT_FALSE(CommError);
    EXPECT_FALSE(m.TransferBusy);
    EXPECT_FALSE(m.ProgressVisible);
    EXPECT_EQ(m.SaveProgress, 100);
    const std::string t = sim.Transcript();
    EXPECT_NE(t.find("= digital block CON 32746 words, 65534 bytes, channels 4, map 2,1,0,5,0,0,0,0,0,0,0,0,0,0,0,0"),
              std::string::npos) << t;
    EXPECT_NE(t.find("= digital block END 1 words, 40 bytes, channels 4"), std::string::npos);
    EXPECT_NE(t.find("= digital volatile 32747 dots"), std::string::npos);
    const auto after = CommandsFrom(sim.Commands(), "DIGIT:PROTOCOL PO");
    EXPECT_EQ(after, (std::vector<std::string>{"DIGIT:PROTOCOL PO", "DIGIT:RATE 100000", "DIGIT:USER VOLATILE",
                                               "DIGIT:FINISH"}));
    EXPECT_TRUE(sim.Refusals().empty());
}

TEST_F(DigitSend, ActivateProtocolsAndStoredPatterns) {
    Connect({"--digit", "D1"});
    DigitWaveRecord& d = Open(Pattern(100, 100));
    d.Rate = 2.5;
    SendDigitModel m;
    ASSERT_TRUE(m.Load());
    // SPI from the Activate button: the protocol form.
    m.cmbAllWave_Click(2);
    m.Activate();
    EXPECT_EQ(CommandsFrom(sim.Commands(), "DIGIT:PROTOCOL SPI"),
              (std::vector<std::string>{"DIGIT:PROTOCOL SPI", "DIGIT:FINISH"}));
    // VOLATILE and a stored pattern: the user form, the rate with "." in any locale.
    DecimalSeparator = ',';
    for (int index : {8, 9}) {
        m.cmbAllWave_Click(index);
        const std::string name = m.CatalogItems[static_cast<std::size_t>(index)];
        m.Activate();
        const std::vector<std::string> all = sim.Commands();
        ASSERT_GE(all.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(all.end() - 4, all.end()),
                  (std::vector<std::string>{"DIGIT:PROTOCOL PO", "DIGIT:RATE 2.5", "DIGIT:USER " + name,
                                            "DIGIT:FINISH"}));
    }
    DecimalSeparator = '.';
    EXPECT_TRUE(sim.Refusals().empty());
}

TEST_F(DigitSend, SaveUnderANewNameCopiesActivatesAndRereads) {
    Connect();
    Open(Pattern(100, 100));
    DigitStoreNonVolatile = 1;
    SendDigitModel m;
    ASSERT_TRUE(m.Load());
    m.cmbAllWave_Click(2);  // a protocol stays chosen in the list
    m.SetUserWaveName("mywave");
    EXPECT_EQ(m.UserWaveName, "MYWAVE");
    m.Save();
    EXPECT_FALSE(CommError);
    EXPECT_EQ(CommandsFrom(sim.Commands(), "DATA:DIGIT:COPY"),
              (std::vector<std::string>{"DATA:DIGIT:COPY MYWAVE", "DIGIT:PROTOCOL PO", "DIGIT:RATE 100000",
                                        "DIGIT:USER MYWAVE", "DIGIT:FINISH", "DIGIT:PROTOCOL?",
                                        "DATA:DIGIT:Catalog?", "DATA:Nvolatile:FREE?", "DATA:Nvolatile:FREE?",
                                        "DATA:Catalog?"}));
    EXPECT_EQ(m.Catalog.UsedSlotCount, 1);
    EXPECT_EQ(m.Catalog.SlotNames[0], "MYWAVE");
    EXPECT_EQ(m.UserWaveIndex, 1);  // the free slot moved on

    // Rename, then delete the stored pattern.
    m.cmbAllWave_Click(9);
    m.Rename();
    ASSERT_TRUE(m.RenameMode);
    m.SetRenameText("other");
    m.RenameOk();
    EXPECT_EQ(Count(sim.Commands(), "DATA:REName MYWAVE OTHER"), 1);
    EXPECT_FALSE(m.RenameMode);
    EXPECT_EQ(m.Catalog.CatalogNames[9], "OTHER");
    m.cmbAllWave_Click(9);
    m.Delete();
    EXPECT_EQ(Count(sim.Commands(), "DATA:DELete OTHER"), 1);
    EXPECT_EQ(m.Catalog.CatalogCount, 9);
    EXPECT_EQ(m.Catalog.UsedSlotCount, 0);
    EXPECT_TRUE(sim.Refusals().empty());
}

TEST_F(DigitSend, SaveChecksInTheirOrder) {
    Connect({"--digit", "D1"});
    DigitWaveRecord& d = Open(Pattern(100, 100));
    DigitStoreNonVolatile = 1;
    SendDigitModel m;
    ASSERT_TRUE(m.Load());
    const auto sent = [&] { return sim.Transcript().find("digital block") != std::string::npos; };
    // Typed letter by letter: the reserved CAN is told, CANDY passes.
    for (const char* typed : {"C", "CA"}) m.SetUserWaveName(typed);
    messages->Expect(MsgAnswer::Ok);
    m.SetUserWaveName("CAN");
    EXPECT_EQ(messages->LastText(), MessageText(17));
    for (const char* typed : {"CAND", "CANDY"}) m.SetUserWaveName(typed);
    EXPECT_EQ(messages->shown.size(), 1u);
    // An empty name: message 21 and nothing else.
    m.SetUserWaveName("");
    messages->Expect(MsgAnswer::Ok);
    m.Save();
    EXPECT_EQ(messages->LastText(), MessageText(21));
    // Longer than the instrument type allows.
    m.SetUserWaveName("CANDY");
    MaxPoints = 4096;
    d.MaxDots = 8192;
    messages->Expect(MsgAnswer::Ok);
    m.Save();
    EXPECT_EQ(messages->LastText(), MessageText(19) + "4096 !");
    // 131073 dots asks first; Cancel sends nothing.
    MaxPoints = 1048576;
    d.MaxDots = 131073;
    messages->Expect(MsgAnswer::Cancel);
    m.Save();
    EXPECT_EQ(messages->LastText(), MessageText(27));
    EXPECT_FALSE(sent());
    // No rows.
    d.MaxDots = 100;
    const int rows = d.RowCount;
    d.RowCount = 0;
    messages->Expect(MsgAnswer::Ok);
    m.Save();
    EXPECT_EQ(messages->LastText(), MessageText(18));
    d.RowCount = rows;
    // Full slots: message 22, also for a used slot's name.
    m.Catalog.UsedSlotCount = 4;
    for (const char* name : {"CANDY", "D1"}) {
        m.SetUserWaveName(name);
        messages->Expect(MsgAnswer::Ok);
        m.Save();
        EXPECT_EQ(messages->LastText(), MessageText(22)) << name;
    }
    EXPECT_FALSE(sent());
    EXPECT_EQ(messages->Pending(), 0u);
}

// One failure, one message. The digital send dialog on an instrument that
// does not answer (silent, or stopped, over USB; stopped over the serial
// link), and the read-back dialog's list read on one stopped over the
// serial link, tell it once, with "The communication fails!" or the serial
// time-out, ask nothing after the query that went unanswered, and close.
TEST_F(DigitSend, AnInstrumentThatDoesNotAnswerIsToldOnceAndTheReadingEnds) {
    struct Case {
        const char* what;
        bool serial;
        bool stopped;  // held (else answering nothing)
        bool readBack;  // the read-back dialog (else the send dialog)
        std::string message;
    };
    const Case cases[] = {
        {"silent over USB", false, false, false, MessageText(20)},
        {"stopped over USB", false, true, false, MessageText(20)},
        {"stopped over the serial link", true, true, false, "Read RS232 time out"},
        {"read-back, stopped over the serial link", true, true, true, "Read RS232 time out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartSim(c.serial);
        SetSerialTickLength(2);
        ConnectOk();
        Open(Pattern(100, 100));
        if (c.stopped) {
            ASSERT_TRUE(sim.Hold());
        } else {
            ASSERT_TRUE(sim.Send("silent"));
        }
        messages->Expect(MsgAnswer::Ok);
        bool closed = false, busy = true;
        if (c.readBack) {
            UploadDigitModel m;
            m.Load();
            closed = m.CloseRequested;
            busy = m.TransferBusy;
            EXPECT_TRUE(m.Items.empty());
        } else {
            SendDigitModel m;
            ASSERT_TRUE(m.Load());
            closed = m.CloseRequested;
            busy = m.TransferBusy;
        }
        EXPECT_TRUE(closed);
        EXPECT_TRUE(CommError);
        EXPECT_FALSE(busy);
        ASSERT_EQ(messages->shown.size(), 1u);
        EXPECT_EQ(messages->shown[0].text, c.message);
        if (c.stopped) {
            ASSERT_TRUE(sim.Resume());
        }
        EXPECT_EQ(sim.Commands(), (c.readBack ? std::vector<std::string>{"*IDN?", "DATA:DIGIT:Catalog?", "DATA:DIGIT:Catalog?"}
                                              : std::vector<std::string>{"*IDN?", "DIGIT:PROTOCOL?"}));
        EndSimCase();
        messages->shown.clear();
    }
}

// A free-slot reply that holds no count (garbled, or cut to nothing) is the
// failure of the whole reading: told once, and the second free-slot query
// and the analog list are never asked for.
TEST_F(DigitSend, AFreeSlotReplyWithoutACountIsToldOnceAndTheReadingEnds) {
    for (const char* fault : {"garbage", "short"}) {
        SCOPED_TRACE(fault);
        StartSim(false, {"--digit", "P1"});
        ConnectOk();
        Open(Pattern(100, 100));
        ASSERT_TRUE(sim.Send(fault));
        SendDigitModel m;
        messages->Expect(MsgAnswer::Ok);
        ASSERT_TRUE(m.Load());
        EXPECT_TRUE(m.CloseRequested);
        EXPECT_TRUE(CommError);
        EXPECT_FALSE(m.TransferBusy);
        ASSERT_EQ(messages->shown.size(), 1u);
        EXPECT_EQ(messages->shown[0].text, "The communication fails!");
        EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"*IDN?", "DIGIT:PROTOCOL?", "DATA:DIGIT:Catalog?",
                                                            "DATA:Nvolatile:FREE?"}));
        EndSimCase();
        messages->shown.clear();
    }
}

// The slots as the send dialog shows them follow the free count the
// instrument answers: of the model's slots, all but the free ones are used,
// the stored patterns in the last of them and the last analog waves before
// those, as many as the patterns leave.
TEST_F(DigitSend, UsedSlotsFollowTheFreeCount) {
    const std::vector<std::string> analog = {"A1", "A2", "A3"};
    const std::vector<std::string> patterns = {"P1", "P2"};
    struct Kind {
        const char* name;
        int slotCount;
    };
    for (const Kind& model : {Kind{"N13000", 4}, Kind{"N11002", 10}}) {
        for (int freeCount = 0; freeCount <= model.slotCount + 1; ++freeCount) {
            SCOPED_TRACE(std::string(model.name) + ", " + std::to_string(freeCount) + " free");
            StartSim(false, {"--model", model.name, "--wave", "A1:16", "--wave", "A2:16", "--wave", "A3:16", "--digit",
                             "P1", "--digit", "P2", "--free-count=" + std::to_string(freeCount)});
            ConnectOk();
            Open(Pattern(100, 100));
            SendDigitModel m;
            ASSERT_TRUE(m.Load());
            ASSERT_FALSE(CommError);
            const int used = std::clamp(model.slotCount - freeCount, 0, model.slotCount);
            const int a = std::clamp(used - static_cast<int>(patterns.size()), 0, static_cast<int>(analog.size()));
            std::vector<std::string> want(analog.end() - a, analog.end());
            const int p = std::min(used - a, static_cast<int>(patterns.size()));
            want.insert(want.end(), patterns.end() - p, patterns.end());
            want.resize(static_cast<std::size_t>(model.slotCount));
            EXPECT_EQ(m.Catalog.UsedSlotCount, used);
            EXPECT_EQ(std::vector<std::string>(m.Catalog.SlotNames.begin(), m.Catalog.SlotNames.begin() + model.slotCount),
                      want);
            std::vector<bool> slotUsed(static_cast<std::size_t>(model.slotCount), false);
            std::fill(slotUsed.begin(), slotUsed.begin() + used, true);
            EXPECT_EQ(m.SlotUsed(), slotUsed);
            EndSimCase();
        }
    }
}

// A failed action ends itself only: a Save under a new name whose list read
// finds the instrument silent says so once; the same Save again, once the
// instrument answers, goes through to its list read.
TEST_F(DigitSend, TheActionAfterAFailedOneReachesTheInstrument) {
    Connect();
    Open(Pattern(100, 100));
    DigitStoreNonVolatile = 1;
    SendDigitModel m;
    ASSERT_TRUE(m.Load());
    ASSERT_TRUE(sim.Send("silent"));
    m.SetUserWaveName("P2");
    messages->Expect(MsgAnswer::Ok);
    m.Save();
    EXPECT_TRUE(CommError);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, MessageText(20));
    const std::vector<std::string> copied = {"DATA:DIGIT:COPY P2", "DIGIT:PROTOCOL PO", "DIGIT:RATE 100000",
                                             "DIGIT:USER P2", "DIGIT:FINISH", "DIGIT:PROTOCOL?"};
    EXPECT_EQ(CommandsFrom(sim.Commands(), "DATA:DIGIT:COPY"), copied);
    ASSERT_TRUE(sim.Send("clear"));
    m.Save();
    EXPECT_FALSE(CommError);
    EXPECT_EQ(messages->shown.size(), 1u);
    const std::vector<std::string> all = sim.Commands();
    const auto second = std::find(all.rbegin(), all.rend(), "DATA:DIGIT:COPY P2");
    ASSERT_NE(second, all.rend());
    EXPECT_EQ(std::vector<std::string>(std::prev(second.base()), all.end()),
              (std::vector<std::string>{"DATA:DIGIT:COPY P2", "DIGIT:PROTOCOL PO", "DIGIT:RATE 100000",
                                        "DIGIT:USER P2", "DIGIT:FINISH", "DIGIT:PROTOCOL?", "DATA:DIGIT:Catalog?",
                                        "DATA:Nvolatile:FREE?", "DATA:Nvolatile:FREE?", "DATA:Catalog?"}));
    EXPECT_EQ(Count(all, "DATA:DIGIT:COPY P2"), 2);
    EXPECT_EQ(m.Catalog.SlotNames[0], "P2");
}

TEST_F(DigitSend, OverTheSerialLinkNothingIsSent) {
    StartSim(true);
    ConnectOk();
    Open(Pattern(100, 100));
    SendDigitModel m;
    ASSERT_TRUE(m.Load());
    messages->Expect(MsgAnswer::Ok);
    m.Save();
    EXPECT_TRUE(CommError);
    EXPECT_EQ(messages->LastText(), MessageText(20));
    EXPECT_FALSE(m.TransferBusy);
    EXPECT_FALSE(m.ProgressVisible);
    EXPECT_EQ(sim.Transcript().find("DIGITAL16"), std::string::npos);
    EXPECT_EQ(Count(sim.Commands(), "DIGIT:PROTOCOL PO"), 0);
}

// ---- Read-back ----

class DigitLoad : public DigitSend {
protected:
    // Loads the list's entry `name`; true when a document was made.
    bool LoadPattern(UploadDigitModel& m, const std::string& name) {
        auto it = std::find(m.Items.begin(), m.Items.end(), name);
        if (it == m.Items.end()) return false;
        m.cmbAllWave_Click(static_cast<int>(it - m.Items.begin()));
        m.LoadWave();
        return m.Done;
    }
};

TEST_F(DigitLoad, PatternsComeBackAsSixteenChannels) {
    Connect({"--digit", "P1:40000", "--digit", "ONE:1"});
    MaxPoints = 1048576;
    Open(Pattern(8, 8));  // slot 0 taken: the pattern goes to slot 1
    UploadDigitModel m;
    m.Load();
    ASSERT_FALSE(m.CloseRequested);
    EXPECT_EQ(m.Items, (std::vector<std::string>{"VOLATILE", "P1", "ONE"}));
    EXPECT_EQ(m.Index, 0);
    EXPECT_TRUE(m.LoadEnabled);
    LoadCancelled = true;
    ASSERT_TRUE(LoadPattern(m, "P1"));
    EXPECT_FALSE(LoadCancelled);
    ASSERT_EQ(LoadedWaveIndex, 1);
    const DigitWaveRecord& d = DigitWaves[1];
    EXPECT_EQ(d.MaxDots, 40000);
    EXPECT_EQ(d.SampleLength, 40000);
    EXPECT_EQ(d.Rate, 100000);
    EXPECT_EQ(d.Title, "P1");
    EXPECT_EQ(d.ChannelMask, 0xFFFFu);
    EXPECT_FALSE(ValidateDigitDocument(d)) << *ValidateDigitDocument(d);
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(d.Rows[r].Name, "D" + std::to_string(r));
        EXPECT_EQ(d.Rows[r].MemberBits[0], r);
        EXPECT_EQ(d.Rows[r].FirstLine, r);
        EXPECT_EQ(d.Rows[r].Length, 40000);
        EXPECT_FALSE(d.Rows[r].IsBus);
    }
    // Words as the simulator makes them (i * 0x0101 + 1), whole 16 bits.
    for (int i : {0, 1, 127, 128, 255, 510, 32768, 39999})
        EXPECT_EQ(d.Samples[i], static_cast<std::uint16_t>(i * 0x0101u + 1)) << i;
    EXPECT_EQ(d.Samples[510], 65535);    // every channel high
    EXPECT_EQ(d.Samples[32768], 32769);  // channels 0 and 15
    EXPECT_EQ(d.Samples[40000], 0);
    // A pattern of one dot.
    UploadDigitModel again;
    again.Load();
    ASSERT_TRUE(LoadPattern(again, "ONE"));
    EXPECT_EQ(DigitWaves[LoadedWaveIndex].MaxDots, 1);
}

TEST_F(DigitLoad, RateRepliesAndLimits) {
    struct Case {
        const char* reply;
        std::optional<double> rate;
    };
    const Case cases[] = {{"1.0000000000E+05", 100000}, {" 2.5\n", 2.5}, {"3000000", 2000000}, {"0.2", 1},
                          {"0", std::nullopt},           {"-5", std::nullopt}, {"1,5", std::nullopt},
                          {"1O0.5E3", std::nullopt},     {"", std::nullopt},   {"nan", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(DigitRateReply(c.reply), c.rate) << c.reply;

    // A garbled rate: message 20, nothing made.
    Connect({"--digit", "P1:100", "--garbled-rate"});
    MaxPoints = 1048576;
    UploadDigitModel m;
    m.Load();
    LoadCancelled = true;
    messages->Expect(MsgAnswer::Ok);
    EXPECT_FALSE(LoadPattern(m, "P1"));
    EXPECT_EQ(messages->LastText(), MessageText(20));
    EXPECT_TRUE(LoadCancelled);
    EXPECT_FALSE(m.TransferBusy);
    EXPECT_EQ(DigitWindowCount, 0);
    EXPECT_EQ(DigitWaves[0].MaxDots, 0);
}

TEST_F(DigitLoad, CountsAboveTheLimitSurplusBytesAndAShortList) {
    Connect({"--digit", "BIG:5000", "--digit", "P1:100", "--extra-bytes=3", "--odd-chunks"});
    MaxPoints = 4096;
    UploadDigitModel m;
    m.Load();
    LoadCancelled = true;
    messages->Expect(MsgAnswer::Ok);
    EXPECT_FALSE(LoadPattern(m, "BIG"));
    EXPECT_TRUE(LoadCancelled);
    EXPECT_FALSE(m.TransferBusy);
    EXPECT_FALSE(m.ProgressVisible);
    // Three surplus bytes after the last word: the data do not match the
    // length reported, and nothing is made of them.
    messages->Expect(MsgAnswer::Ok);
    EXPECT_FALSE(LoadPattern(m, "P1"));
    EXPECT_NE(messages->LastText().find("Piece 1 of the wave held 203 bytes where at most 200 were due"), std::string::npos)
        << messages->LastText();
    EXPECT_TRUE(LoadCancelled);
    for (int s = 0; s < MaxDigitWindows; ++s) EXPECT_EQ(DigitWaves[s].MaxDots, 0);
}

TEST_F(DigitLoad, LongCataloguesAndOddNamesAreBounded) {
    std::vector<std::string> args;
    for (int i = 0; i < 14; ++i) args.insert(args.end(), {"--digit", "N" + std::to_string(i)});
    Connect(args);
    UploadDigitModel m;
    m.Load();
    ASSERT_EQ(m.Items.size(), 11u);
    EXPECT_EQ(m.Items.front(), "VOLATILE");
    EXPECT_EQ(m.Items.back(), "N9");
    SendDigitModel s;
    Open(Pattern(8, 8));
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.Catalog.CatalogCount, DigitCatalog::MaxCatalog);
    EXPECT_EQ(s.Catalog.UsedSlotCount, 4);
}

TEST_F(DigitLoad, OverTheSerialLinkNothingIsMade) {
    StartSim(true, {"--digit", "P1:100"});
    ConnectOk();
    UploadDigitModel m;
    m.Load();
    ASSERT_FALSE(m.Items.empty());
    LoadCancelled = true;
    messages->Expect(MsgAnswer::Ok);
    EXPECT_FALSE(LoadPattern(m, "P1"));
    EXPECT_EQ(messages->LastText(), MessageText(20));
    EXPECT_TRUE(CommError);
    EXPECT_TRUE(LoadCancelled);
    EXPECT_FALSE(m.TransferBusy);
    for (int s = 0; s < MaxDigitWindows; ++s) EXPECT_EQ(DigitWaves[s].MaxDots, 0);
}

TEST_F(DigitLoad, ALinkLostMidLoadEndsWithoutResult) {
    Connect({"--digit", "P1:100000"});
    MaxPoints = 1048576;
    UploadDigitModel m;
    m.Load();
    LoadCancelled = true;
    std::vector<std::string> boxes;
    auto previous = platform::SetMessageResponder([&boxes](const platform::MessageRequest& r) {
        boxes.push_back(r.text);
        return MsgAnswer::Ok;
    });
    ASSERT_TRUE(sim.Send("drop-after 3"));
    const bool made = LoadPattern(m, "P1");
    platform::SetMessageResponder(previous);
    EXPECT_FALSE(made);
    EXPECT_FALSE(boxes.empty()) << sim.Transcript();
    EXPECT_EQ(DigitWindowCount, 0);
    for (int s = 0; s < MaxDigitWindows; ++s) EXPECT_EQ(DigitWaves[s].MaxDots, 0);
    EXPECT_TRUE(LoadCancelled);
    EXPECT_FALSE(m.TransferBusy);
    EXPECT_FALSE(m.ProgressVisible);
}

TEST_F(DigitLoad, NamesNoInstrumentShouldHoldAreNeverSent) {
    Connect({"--digit", "P1:10", "--odd-names"});
    Open(Pattern(8, 8));
    UploadDigitModel up;
    up.Load();
    EXPECT_EQ(up.Items, (std::vector<std::string>{"VOLATILE", "P1"}));
    SendDigitModel m;
    ASSERT_TRUE(m.Load());
    const std::size_t before = sim.Commands().size();
    for (int i = 0; i < m.Catalog.CatalogCount; ++i) {
        const std::string name = m.Catalog.CatalogNames[static_cast<std::size_t>(i)];
        if (IsWaveNameText(name)) continue;
        m.cmbAllWave_Click(i);
        m.Activate();
        m.Delete();
        m.Rename();
        m.SetRenameText("GOOD");
        m.RenameOk();
    }
    const auto commands = sim.Commands();
    for (std::size_t i = before; i < commands.size(); ++i) {
        const std::string& c = commands[i];
        EXPECT_EQ(c.find_first_of("\"\x01"), std::string::npos) << c;
        EXPECT_EQ(c.find("E F"), std::string::npos) << c;
    }
}

// Faults of the instrument: whatever happens, a message is shown, nothing
// is made or left busy, and the dialogs can close.
TEST_F(DigitLoad, InstrumentFaultsEndCleanly) {
    struct Case {
        const char* fault;
        bool whileLoading;  // switched on after the dialogs loaded
    };
    const Case cases[] = {{"silent", false}, {"garbage", false}, {"short", false},
                          {"silent", true},  {"count-zero 3", true}, {"garbage", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + (c.whileLoading ? " while loading" : ""));
        std::vector<std::string> boxes;
        auto previous = platform::SetMessageResponder([&boxes](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return MsgAnswer::Ok;
        });
        StartSim(false, {"--digit", "P1:10"});
        ConnectOk();
        MaxPoints = 1048576;
        Open(Pattern(8, 8));
        if (!c.whileLoading) {
            ASSERT_TRUE(sim.Send(c.fault));
        }
        UploadDigitModel up;
        up.Load();
        SendDigitModel m;
        const bool loaded = m.Load();
        if (c.whileLoading) {
            ASSERT_TRUE(sim.Send(c.fault));
            LoadCancelled = true;
            up.cmbAllWave_Click(1);
            up.LoadWave();
            EXPECT_FALSE(up.Done);
            EXPECT_TRUE(LoadCancelled);
            m.Save();
        } else {
            // Whatever the list kept is a name the instrument can be asked for.
            for (const std::string& item : up.Items) EXPECT_TRUE(IsWaveNameText(item)) << item;
            (void)loaded;
        }
        platform::SetMessageResponder(previous);
        EXPECT_FALSE(boxes.empty());
        EXPECT_FALSE(up.TransferBusy);
        EXPECT_FALSE(m.TransferBusy);
        EXPECT_TRUE(up.QueryUnload() && m.QueryUnload());
        for (int s = 1; s < MaxDigitWindows; ++s) EXPECT_EQ(DigitWaves[s].MaxDots, 0) << s;
        sim.Stop();
        ResetLinkState();
        ResetDigitDocuments();
    }
}
