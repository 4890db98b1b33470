// The protocol pieces as data: identity, quoted lists, numbers in replies,
// names, level codes, code lines and read-back levels; and the data blocks
// as the send dialog writes them to the simulated instrument.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "link/AnalogTransfer.h"
#include "link/Catalog.h"
#include "link/Connection.h"
#include "link/LinkState.h"
#include "link/ReadBack.h"
#include "link/SendAnalogModel.h"
#include "tests/link/LinkFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

using namespace quillon::link;

namespace {
std::string Idn(const std::string& model, const std::string& version) {
    return std::string(MakerIdentity) + "," + model + ",SN01," + version;
}
}  // namespace

TEST(LinkIdentity, FamilyVariantSlotsAndFirmwareFlag) {
    struct Case {
        std::string reply;
        bool accepted;
        int family;
        bool tenSlot;
        int slotCount;
        bool old;
    };
    const Case cases[] = {
        {Idn("N11000", "02.20.043.00.07SP2"), true, 0, false, 4, true},   // equal to the threshold
        {Idn("N11000", "02.20.044.00.07SP2"), true, 0, false, 4, false},  // third field one higher
        {Idn("N11002", "01.00.000"), true, 0, true, 10, false},          // ten-slot: version not read
        {Idn("V11000", "08.06.073"), true, 2, false, 4, false},          // "V" excludes family 0
        {Idn("N12000", "03.14.070"), true, 1, false, 4, true},
        {Idn("N12000", "03.14.071"), true, 1, false, 4, false},
        {Idn("N13000", "08.06.072"), true, 2, false, 4, true},
        {Idn("N13000", "08.06.073\n"), true, 2, false, 4, false},        // final LF dropped
        {Idn("N13000", "8.6.73"), true, 2, false, 4, false},             // other shape: not old
        {std::string(MakerIdentity), true, 2, false, 4, false},          // the maker alone connects
        {std::string(MakerIdentity) + ",N130", true, 2, false, 4, false},
        {std::string(MakerIdentity) + ",N11000,02.20.043.00.07SP2", true, 0, false, 4, true},  // no serial number
        {std::string(MakerIdentity).substr(0, 17), false, 0, false, 4, false},
        {"Norn Waveform Inc,N13000,SN,08.06.073", false, 0, false, 4, false},
        {"norn Waveform Inc.,N13000,SN,08.06.073", false, 0, false, 4, false},
        {"", false, 0, false, 4, false},
    };
    for (const Case& c : cases) {
        IdentityResult r = ParseIdentity(c.reply);
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(r.accepted, c.accepted);
        if (!c.accepted) continue;
        EXPECT_EQ(r.family, c.family);
        EXPECT_EQ(r.tenSlot, c.tenSlot);
        EXPECT_EQ(r.slotCount, c.slotCount);
        EXPECT_EQ(r.oldFirmware, c.old);
    }
}

TEST(LinkIdentity, SerialRealignmentAndUsbPaddingGiveTheSameResult) {
    const std::string idn = Idn("N12000", "03.14.070");
    std::string usb = idn + "\n" + std::string(200 - idn.size() - 1, '\0');
    IdentityResult fromUsb = ParseIdentity(CutAtNul(usb));
    IdentityResult fromSerial = ParseIdentity(RealignSerialReply("\x01#*?" + idn));
    EXPECT_TRUE(fromUsb.accepted);
    EXPECT_TRUE(fromSerial.accepted);
    EXPECT_EQ(fromUsb.family, fromSerial.family);
    EXPECT_EQ(fromUsb.oldFirmware, fromSerial.oldFirmware);
    EXPECT_EQ(fromUsb.version, fromSerial.version);
    EXPECT_EQ(RealignSerialReply("#*?+-"), "");
    EXPECT_EQ(RealignSerialReply("xx" + std::string(100, 'N')).size(), 64u);
}

TEST(LinkReplies, QuotedListSplit) {
    struct Case {
        std::string reply;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"\"A\",\"B\"\n", {"A", "B"}},
        {"\"A\",\"B\"", {"A", "B"}},
        {"\"EXP_RISE\",\"SINC\",\"USER1\"\r", {"EXP_RISE", "SINC", "USER1"}},
        {"\"A\",", {"A"}},
        {"\"A\",\"B\",\n", {"A"}},  // a remaining text ending in its only comma ends the split
        {"x", {}},
        {"", {}},
        {"\"ONE\"\n", {"ONE"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitQuotedList(c.reply), c.names) << c.reply;
}

TEST(LinkReplies, UploadCatalogueSplitNeedsItsNul) {
    EXPECT_EQ(SplitUploadCatalog(std::string("\"VOLATILE\",\"EXP_RISE\",\"A1\"") + std::string(10, '\0')),
              (std::vector<std::string>{"VOLATILE", "EXP_RISE", "A1"}));
    // No NUL after the last item (a full buffer): nothing is listed.
    EXPECT_TRUE(SplitUploadCatalog("\"A\",\"B\"").empty());
    // Items without quotes or with bad characters are left out, not failed on.
    EXPECT_EQ(SplitUploadCatalog(std::string("x,\"ok\",\"GOOD\"") + '\0'), (std::vector<std::string>{"GOOD"}));
    // At most the table's size.
    std::string many;
    for (int i = 0; i < 30; ++i) many += (i ? "," : "") + std::string("\"W") + std::to_string(i) + "\"";
    EXPECT_EQ(SplitUploadCatalog(many + '\0').size(), 21u);
}

TEST(LinkReplies, LeadingNumbersAndLengthReplies) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"4", 4.0},       {"  1 2.5\n", 12.5}, {"+1.5E+03", 1500.0}, {"-2.5e-1xyz", -0.25},
        {".5", 0.5},      {"1.2.3", 1.2},      {"abc", std::nullopt}, {"", std::nullopt},
        {"E5", std::nullopt}, {"3E", 3.0},
    };
    for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
    auto count = [](const std::string& s) {
        return LengthReplyCount(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
    };
    EXPECT_EQ(count("\"A1\",4096"), 4096.0);
    EXPECT_EQ(count("anything,at,all,4096"), 4096.0);
    EXPECT_EQ(count("4096"), 4096.0);
    EXPECT_EQ(count("\"A1\",0"), 0.0);
    EXPECT_EQ(count("\"A1\","), std::nullopt);
}

TEST(LinkNames, CheckKeyFilterAndPaste) {
    struct Case {
        const char* box;
        bool recheck;
        bool valid;
        const char* text;
        bool cut;
        bool reserved;
    };
    const Case cases[] = {
        {"SINC1", true, true, "SINC1", false, false},
        {"SINC", true, false, "SINC", false, true},
        {"sinc", true, false, "sinc", false, true},
        {"Sinc", true, false, "Sinc", false, false},  // no rule's characters
        {"  A1  ", true, true, "  A1  ", false, false},
        {"ABCDEFGHIJKLM", true, true, "ABCDEFGHIJKL", true, false},
        {"ABCDEFGHIJKLM", false, false, "ABCDEFGHIJKL", true, false},  // rename box: stays invalid
        {"VOLATILEXXXXX", true, true, "VOLATILEXXXX", true, false},
        {"", true, true, "", false, false},  // emptiness is the caller's test
    };
    for (const Case& c : cases) {
        NameCheck r = CheckWaveName(c.box, ReservedAnalogWaveNames, c.recheck);
        SCOPED_TRACE(c.box);
        EXPECT_EQ(r.valid, c.valid);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.cut, c.cut);
        EXPECT_EQ(r.reserved, c.reserved);
    }
    EXPECT_EQ(FilterNameKey('a'), 'A');
    EXPECT_EQ(FilterNameKey('_'), '_');
    for (int k : {' ', '-', '.', '"', ','}) EXPECT_EQ(FilterNameKey(k), 0) << k;
    EXPECT_EQ(FilterNameKey(8), 8);
    EXPECT_EQ(FilterNameText("sinc 1-x\"y"), "SINC1XY");
    // A name check taking another reserved list (the digital dialog's).
    const char* const digital[] = {"PROTO"};
    EXPECT_FALSE(CheckWaveName("PROTO", digital, true).valid);
    EXPECT_TRUE(CheckWaveName("SINC", digital, true).valid);
}

TEST(LinkSend, LevelCodes) {
    struct Case {
        double y;
        int code;
    };
    const Case cases[] = {{0.0, 8192}, {-1.0, 0}, {1.0, 16383}, {1.5, 16383}, {-1.5, 0},
                          {std::nan(""), 0}, {0.5, 12287}, {-0.5, 4096}};
    for (const Case& c : cases) EXPECT_EQ(LevelCode(c.y), c.code) << c.y;
}

// The data blocks as the send dialog writes them to the instrument, byte
// for byte, built here from the block layout: the head of the firmware, the
// tag ("CON" while more follow, "END" on the last), the count and blanks to
// 16 characters, then every code little-endian; 32747 codes a block.
namespace {
std::size_t FirstDifference(const std::string& a, const std::string& b) {
    const auto m = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return m.first == a.end() && m.second == b.end() ? std::string::npos : static_cast<std::size_t>(m.first - a.begin());
}
}  // namespace

TEST_F(LinkTest, AnalogDataBlocksAsWritten) {
    struct Case {
        const char* firmware;
        std::size_t points;
        std::vector<std::pair<std::string, std::size_t>> blocks;  // tag text, length
    };
    const Case cases[] = {
        {"08.06.073", 1, {{"END,1,", 38}}},
        {"08.06.073", 32747, {{"END,32747,", 65530}}},
        {"08.06.073", 32748, {{"CON,32747,", 65530}, {"END,1,", 38}}},
        {"08.06.073", 65494, {{"CON,32747,", 65530}, {"END,32747,", 65530}}},
        {"08.06.072", 3, {{"END,3,", 42}}},  // old firmware
    };
    UsbTap tap;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, firmware " + c.firmware);
        const bool old = std::string(c.firmware) == "08.06.072";
        StartSim(false, {"--firmware", c.firmware});
        tap.written.clear();
        tap.Install();
        ConnectOk();
        AnalogWaveRecord& w = OpenWindow(0, static_cast<int>(c.points), static_cast<int>(c.points));
        w.Points.assign(c.points + 1, WavePoint{});
        w.Vpp = 2.0;
        w.Period = 0.001;
        std::string codes;
        for (std::size_t i = 0; i < c.points; ++i) {
            w.Points[i].Y = -1.0 + 2.0 * static_cast<double>((i * 7919 + 200) % 16384) / 16383.0;
            const int code = RuleLevelCode(w.Points[i].Y);
            codes += static_cast<char>(code & 0xFF);
            codes += static_cast<char>(code >> 8);
        }
        SendAnalogModel dialog;
        ASSERT_TRUE(dialog.Load());
        dialog.OptionSave_Click(false);
        dialog.Save();
        ASSERT_FALSE(CommError);
        std::vector<std::string> blocks;
        for (const std::string& m : tap.written)
            if (m.rfind("DATA:DAC16", 0) == 0) blocks.push_back(m);
        ASSERT_EQ(blocks.size(), c.blocks.size());
        std::size_t at = 0;
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            const std::string& tag = c.blocks[k].first;
            const std::size_t n = (c.blocks[k].second - 36) / 2;
            const std::string want = std::string(old ? "DATA:DAC16_Volatile," : "DATA:DAC16 Volatile,") + tag +
                                     std::string(16 - tag.size(), ' ') + codes.substr(at, 2 * n);
            at += 2 * n;
            EXPECT_EQ(blocks[k].size(), c.blocks[k].second) << "block " << k;
            EXPECT_EQ(blocks[k].substr(0, 36), want.substr(0, 36)) << "block " << k;
            EXPECT_EQ(FirstDifference(blocks[k], want), std::string::npos) << "block " << k;
        }
        EXPECT_EQ(at, codes.size());
        EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
        EndSimCase();
    }
}

// The code lines as the send dialog writes them to the simulated instrument
// at the offered baud rates the wire tests leave out. By the rule a line
// takes codes while they, with a comma after each, stay within L - 21
// characters, L being a quarter of the baud rate (halves to even); so no
// line is longer than L, every line but the last ends in ",CON", and the
// instrument stores every code.
TEST_F(LinkTest, CodeLinesHoldAsManyCodesAsTheBaudRateAllows) {
    const int points = 20000;
    std::vector<std::uint16_t> codes;
    for (int i = 0; i < points; ++i) codes.push_back(static_cast<std::uint16_t>(RuleLevelCode(std::sin(i * 0.01))));
    for (const int baud : {2400, 4800, 19200, 38400, 57600, 115200}) {
        SCOPED_TRACE(std::to_string(baud) + " baud");
        const double quarter = baud / 4.0;
        double l = std::floor(quarter);
        if (quarter - l > 0.5 || (quarter - l == 0.5 && std::fmod(l, 2.0) != 0.0)) l += 1.0;
        const std::size_t lineLength = static_cast<std::size_t>(l);
        std::vector<std::size_t> want;
        for (std::size_t i = 0; i < codes.size();) {
            std::size_t used = 0, k = 0;
            while (i + k < codes.size() && used + std::to_string(codes[i + k]).size() + 1 <= lineLength - 21)
                used += std::to_string(codes[i + k++]).size() + 1;
            want.push_back(k);
            i += k;
        }
        ASSERT_GE(want.size(), 4u);

        StartSim(true);
        BaudRate = baud;
        ConnectOk();
        AnalogWaveRecord& w = OpenWindow(0, points, points);
        w.Points.assign(points + 1, WavePoint{});
        for (int i = 0; i < points; ++i) w.Points[static_cast<std::size_t>(i)].Y = std::sin(i * 0.01);
        w.Vpp = 2.0;
        w.Period = 0.001;
        ui->activeTag = 0;
        SendAnalogModel dialog;
        ASSERT_TRUE(dialog.Load());
        dialog.OptionSave_Click(false);
        dialog.Save();
        ASSERT_FALSE(CommError);

        // "= code line of N codes, C characters", one for each line taken.
        std::vector<std::size_t> got;
        std::stringstream transcript(sim.Transcript());
        const std::string seen = "= code line of ";
        for (std::string line; std::getline(transcript, line);) {
            if (line.rfind(seen, 0) != 0) continue;
            got.push_back(std::stoul(line.substr(seen.size())));
            EXPECT_LE(std::stoul(line.substr(line.find(", ") + 2)), lineLength) << line;
        }
        EXPECT_EQ(got, want);
        const std::vector<std::string> lines = sim.Commands();
        const auto dataLines = std::count_if(lines.begin(), lines.end(), [](const std::string& c) {
            return c.find("DATA:DAC Volatile,") != std::string::npos;
        });
        EXPECT_EQ(static_cast<std::size_t>(dataLines), want.size());
        EXPECT_EQ(sim.Stored("VOLATILE"), codes);
        EXPECT_TRUE(sim.Refusals().empty()) << sim.Refusals().front();
        EndSimCase();
    }
}

TEST(LinkSend, CodeLineLengthHalvesToEvenAndIsCapped) {
    EXPECT_EQ(CodeLineLength(1000000), 65534u);
    EXPECT_EQ(CodeLineLength(262138), 65534u);  // 65534.5: halves to even
    EXPECT_EQ(CodeLineLength(262134), 65534u);  // 65533.5: halves to even
    EXPECT_EQ(CodeLineLength(262130), 65532u);  // 65532.5: halves to even
    EXPECT_EQ(CodeLineLength(262126), 65532u);  // 65531.5: halves to even
}

TEST(LinkSend, InstrumentNumbersUseAPoint) {
    EXPECT_EQ(InstrumentNumber(1.0 / 0.00001), "100000");
    EXPECT_EQ(InstrumentNumber(2.0), "2");
    EXPECT_EQ(InstrumentNumber(1.5), "1.5");
    EXPECT_EQ(InstrumentNumber(1e-7), "1E-07");
}

TEST(LinkSend, RenameFormsByFamily) {
    ResetLinkState();
    struct Case {
        int family;
        bool tenSlot, old;
        const char* command;
    };
    const Case cases[] = {
        {0, true, false, "DATA:REName A,B"},
        {1, false, false, "DATA:REName,A,B"},
        {2, false, true, "DATA:REName,A,B"},
        {0, false, true, "DATA:REName,A,B"},
        {2, false, false, "DATA:REName A B"},
        {0, false, false, "DATA:REName A B"},
    };
    for (const Case& c : cases) {
        ModelFamily = c.family;
        TenSlotModel = c.tenSlot;
        Family0OldFirmware = Family1OldFirmware = Family2OldFirmware = c.old;
        EXPECT_EQ(RenameCommand("A", "B"), c.command) << c.family;
    }
    TenSlotModel = false;
    ResetLinkState();
}

TEST(LinkReadBack, Levels) {
    struct Case {
        std::uint16_t word;
        double a, o, y;
    };
    const Case cases[] = {
        {16383, 20, 5, 1.0}, {0, 4, -1, -0.3}, {8191, 2, 0, -6.103888176767214e-06},
        {49152 + 8192, 20, 0, 8192.0 / 16383 * 2 - 1}, {0, 20, 0, -1.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(ReadBackLevel(c.word, c.a, c.o), c.y, 1e-15) << c.word;
}
