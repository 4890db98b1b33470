// Reading a wave back over the simulator's USB socket when its data pieces
// do not frame the length the instrument reported: a piece cut short, one
// with bytes too many, one broken off by a time-out or by a garbled frame.
// Each ends the read with a message, and no document, slot or window comes
// of it; pieces that do frame the length (in many reads each) still load.
// A piece short in the middle is refused even where the pieces after it
// would still add up to the length, and a piece that never comes ends the
// read after its one read that found nothing.
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "digital/DigitRecords.h"
#include "link/AnalogTransfer.h"
#include "link/DigitReadBack.h"
#include "link/ReadBack.h"
#include "platform/MessageBox.h"
#include "tests/link/LinkFixture.h"
#include "tests/link/ReadBackFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace quillon;
using namespace quillon::core;

using namespace quillon::link;
using namespace digital;
using platform::MsgAnswer;

namespace {

constexpr int kPoints = 200000;  // seven pieces of the simulator's 65536 bytes
// 65554 bytes: in the simulator's odd pieces of 32767 bytes two whole ones
// and 20 bytes. A second piece cut short leaves the third that much longer,
// so the pieces still add up to the length: only the short piece's own
// length gives it away, no overshoot at the end.
constexpr int kThreePieces = 32777;
// 200000 bytes: three pieces of 65536 and 3392 bytes.
constexpr int kFourPieces = 100000;
constexpr std::size_t kOddPiece = 32767;
constexpr std::size_t kPiece = 65536;
// What is read after a failed read, the faults cleared: one piece.
constexpr int kAfterPoints = 300;

// The messages of a read that ends inside the wave, from the piece and the
// byte counts. The first piece may be shorter than what is due, up to the
// most a piece holds: "at most".
std::string HeldMessage(int piece, std::size_t got, std::size_t due, std::size_t received, std::size_t want) {
    return "Piece " + std::to_string(piece) + " of the wave held " + std::to_string(got) + " bytes where " +
           (piece == 1 ? "at most " : "") + std::to_string(due) + " were due (" + std::to_string(received) + " of " +
           std::to_string(want) + " bytes had come). Nothing was opened.";
}
std::string SentMessage(std::size_t received, std::size_t want) {
    return "The instrument sent " + std::to_string(received) + " of " + std::to_string(want) +
           " bytes of the wave; nothing was opened.";
}

struct PieceCase {
    std::string what;
    int points;
    std::vector<std::string> flags;  // the simulator's faults
    bool loads;
    // A read that fails at a known piece: that piece (1 the first after the
    // length reply) and the message; 0 and "" when any piece may end it
    // with a message that nothing was opened.
    int endsAtPiece = 0;
    std::string message;
    // A transcript line that the read leaves exactly once: its one read
    // that found nothing.
    std::string once;
};

const std::vector<PieceCase>& Cases() {
    static const std::vector<PieceCase> cases = {
        {"every piece half its length", kPoints, {"--short-pieces"}, false, 0, "", ""},
        // Every piece too long: the first already holds more than a piece
        // can, and the read ends there, not pieces later.
        {"every piece two bytes too long", kPoints, {"--long-pieces=2"}, false, 1,
         HeldMessage(1, kPiece + 2, kPiece, 0, 2 * kPoints), ""},
        {"the only piece one byte too long", kAfterPoints, {"--long-pieces=1"}, false, 1,
         HeldMessage(1, 2 * kAfterPoints + 1, 2 * kAfterPoints, 0, 2 * kAfterPoints), ""},
        // 400000 bytes: six pieces of 65536 and one of 6784.
        {"the last piece three bytes too long", kPoints, {"--extra-bytes=3"}, false, 7,
         HeldMessage(7, 2 * kPoints - 6 * kPiece + 3, 2 * kPoints - 6 * kPiece, 6 * kPiece, 2 * kPoints), ""},
        {"every piece stops halfway: time-out", kPoints, {"--piece-timeout"}, false, 0, "", ""},
        {"every piece stops halfway: a garbled frame", kPoints, {"--garbled-pieces"}, false, 0, "", ""},
        {"whole pieces, each in many reads", kPoints, {"--chunked=5000"}, true, 0, "", ""},
        {"pieces of an odd length: words split across them", kPoints, {"--odd-chunks"}, true, 0, "", ""},
        {"three odd pieces", kThreePieces, {"--odd-chunks"}, true, 0, "", ""},
        {"the second of three pieces two bytes short", kThreePieces, {"--odd-chunks", "--short-piece=2,2"}, false, 2,
         HeldMessage(2, kOddPiece - 2, kOddPiece, kOddPiece, 2 * kThreePieces), ""},
        {"the second of three pieces one byte short", kThreePieces, {"--odd-chunks", "--short-piece=2,1"}, false, 2,
         HeldMessage(2, kOddPiece - 1, kOddPiece, kOddPiece, 2 * kThreePieces), ""},
        {"the second of four pieces two bytes short", kFourPieces, {"--short-piece=2,2"}, false, 2,
         HeldMessage(2, kPiece - 2, kPiece, kPiece, 2 * kFourPieces), ""},
        {"the third of four pieces six bytes short", kFourPieces, {"--short-piece=3,6"}, false, 3,
         HeldMessage(3, kPiece - 6, kPiece, 2 * kPiece, 2 * kFourPieces), ""},
        {"the second piece never comes: its read times out", kThreePieces,
         {"--odd-chunks", "--short-piece=2,32767"}, false, 2, SentMessage(kOddPiece, 2 * kThreePieces),
         "! read answered by a time-out"},
        {"the second piece never comes: its read brings no bytes and no end", kThreePieces,
         {"--odd-chunks", "--short-piece=2,32767", "--empty-reads=3"}, false, 2,
         SentMessage(kOddPiece, 2 * kThreePieces), "! read answered by an empty piece"},
    };
    return cases;
}

// The analog points of the simulator's wave of `points`, read back at its
// amplitude 2 V and offset 0: code c = i * 37 mod 16384 reads back as
// (c / 16383 * 2 - 1) / 10. The count of points that differ.
int WrongAnalogPoints(const AnalogWaveRecord& w, int points) {
    int wrong = 0;
    for (int i = 0; i < points; ++i) {
        const double code = static_cast<double>((i * 37) % 16384);
        if (std::abs(w.Points[static_cast<std::size_t>(i)].Y - (code / 16383.0 * 2.0 - 1.0) / 10.0) > 1e-12) ++wrong;
    }
    return wrong;
}

// The simulator's pattern words: i * 0x0101 + 1, all sixteen bits.
int WrongDigitWords(const DigitWaveRecord& d, int points) {
    int wrong = 0;
    for (int i = 0; i < points; ++i)
        if (d.Samples[static_cast<std::size_t>(i)] != static_cast<std::uint16_t>(i * 0x0101u + 1)) ++wrong;
    return wrong;
}

// How many lines of `text` are `line`, whole.
int LinesOf(const std::string& text, const std::string& line) {
    int n = 0;
    for (std::size_t at = text.find(line + "\n"); at != std::string::npos; at = text.find(line + "\n", at + 1))
        if (at == 0 || text[at - 1] == '\n') ++n;
    return n;
}

}  // namespace

class ReadBackPieces : public ReadBackFixture {
protected:
    void SetUp() override {
        ReadBackFixture::SetUp();
        ASSERT_GE(MaxPoints, kPoints);
    }

    // One case read through `dialog`, the simulator started with the case's
    // faults: `name` chosen and loaded; when that fails as it must, the
    // faults cleared and `after` loaded in the same dialog. `wrong(points)`
    // counts the points of the document read into `slot` that differ from
    // the simulator's (all of them when its length differs); `nothingMade`
    // tells that no document or window came of a failed read.
    void ReadCase(const PieceCase& c, UploadWaveModel& dialog, const std::string& name, const std::string& after,
                  const std::string& loadCommand, int slot, const std::function<int(int)>& wrong,
                  const std::function<bool()>& nothingMade) {
        dialog.Load();
        ASSERT_FALSE(dialog.CloseRequested);
        auto at = [&](const std::string& n) {
            return static_cast<int>(std::find(dialog.Items.begin(), dialog.Items.end(), n) - dialog.Items.begin());
        };
        ASSERT_LT(at(name), static_cast<int>(dialog.Items.size()));
        ASSERT_LT(at(after), static_cast<int>(dialog.Items.size()));
        dialog.cmbAllWave_Click(at(name));
        LoadCancelled = true;
        LoadedWaveIndex = 7;
        boxes.clear();
        dialog.LoadWave();
        EXPECT_EQ(dialog.Done, c.loads);
        EXPECT_FALSE(dialog.TransferBusy);
        EXPECT_FALSE(dialog.ProgressVisible);
        // The read stops at the piece that ends it: one LOAD for the length
        // and one for each piece up to it.
        if (c.endsAtPiece > 0) {
            const std::vector<std::string> commands = sim.Commands();
            EXPECT_EQ(std::count(commands.begin(), commands.end(), loadCommand + " " + name), 1 + c.endsAtPiece);
        }
        if (!c.once.empty()) {
            EXPECT_EQ(LinesOf(sim.Transcript(), c.once), 1);
        }
        if (c.loads) {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            EXPECT_EQ(LoadedWaveIndex, slot);
            EXPECT_EQ(wrong(c.points), 0);
            return;
        }
        ASSERT_EQ(boxes.size(), 1u);
        if (c.message.empty()) {
            EXPECT_NE(boxes[0].find("Nothing was opened"), std::string::npos) << boxes[0];
        } else {
            EXPECT_EQ(boxes[0], c.message);
        }
        EXPECT_TRUE(LoadCancelled);
        EXPECT_EQ(LoadedWaveIndex, 7);
        EXPECT_TRUE(nothingMade());
        EXPECT_TRUE(dialog.QueryUnload());
        EXPECT_TRUE(LinkConnected);

        ASSERT_TRUE(sim.Send("clear"));
        boxes.clear();
        dialog.cmbAllWave_Click(at(after));
        dialog.LoadWave();
        ASSERT_TRUE(dialog.Done) << (boxes.empty() ? "" : boxes.front());
        EXPECT_EQ(LoadedWaveIndex, slot);
        EXPECT_EQ(wrong(kAfterPoints), 0);
    }
};

// After a failed read the link is as good as before: with the faults
// cleared, another wave chosen in the same dialog opens whole.
TEST_F(ReadBackPieces, AnalogWaveOpensOnlyFromPiecesThatFrameItsLength) {
    for (const PieceCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--wave", "W:" + std::to_string(c.points), "--wave",
                                         "V:" + std::to_string(kAfterPoints)};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        Restart(args);
        AnalogWindowCount = 0;
        OpenWindow(0, 10, 10);  // one window open: the wave would take slot 1
        UploadAnalogModel dialog;
        const AnalogWaveRecord& w = AnalogWaves[1];
        ReadCase(
            c, dialog, "W", "V", "DATA:LOAD", 1,
            [&](int points) { return w.DataDots == points ? WrongAnalogPoints(w, points) : points; },
            [&] { return w.DataDots == 0 && w.Points.empty(); });
        EXPECT_EQ(AnalogWindowCount, 1);
        for (int s = 1; s < MaxAnalogWindows; ++s) EXPECT_FALSE(AnalogSlotUsed[static_cast<std::size_t>(s)]) << s;
        AnalogWaves[1] = AnalogWaveRecord{};
    }
}

TEST_F(ReadBackPieces, DigitalPatternOpensOnlyFromPiecesThatFrameItsLength) {
    EditorMode = 1;
    for (const PieceCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--digit", "P1:" + std::to_string(c.points), "--digit",
                                         "P2:" + std::to_string(kAfterPoints)};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        Restart(args);
        UploadDigitModel dialog;
        const DigitWaveRecord& d = DigitWaves[0];
        ReadCase(
            c, dialog, "P1", "P2", "DATA:DIGIT:LOAD", 0,
            [&](int points) { return d.MaxDots == points ? WrongDigitWords(d, points) : points; },
            [&] {
                for (int s = 0; s < MaxDigitWindows; ++s)
                    if (DigitWaves[s].MaxDots != 0) return false;
                return true;
            });
        EXPECT_EQ(DigitWindowCount, 0);
        ResetDigitDocuments();
    }
}
