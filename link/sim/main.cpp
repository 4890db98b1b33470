// quillon-sim: a simulated waveform generator for trying the editor's link
// without hardware. It offers a raw pty (DIR/tty) for the serial link and a
// SEQPACKET socket (DIR/usb) that speaks the USB device messages, answers
// the commands the editor sends, refuses malformed ones, keeps a transcript
// (DIR/transcript.log) and can misbehave on purpose (fault modes, by flag
// or by a line on standard input).
#include "core/Version.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quillon::link::sim {
using namespace core;
namespace {

const char* kMaker = "Norn Waveform Inc.";
// The names DIGIT:PROTOCOL accepts, and the order in which DIGIT:PROTOCOL? lists them. "PO" has a
// second role: DIGIT:USER is refused unless it is the active protocol.
const char* const kProtocols[] = {"RS232", "USB", "SPI", "DS", "TV", "PO", "CAN", "LAN"};
// Set by the signal handlers and by the "quit" line, and tested by Run at the top of each poll
// round.
volatile std::sig_atomic_t stopRequested = 0;

// All faults start switched off. ApplyFault sets them from flags and input lines. Instrument
// applies those that change what is answered, Simulator those that change how an answer travels.
// Some are counters that run down as they are used.
struct Faults {
    int slowMs = 0;
    int chunk = 0;           // reply pieces of this many bytes
    // Replies are cut to half their length.
    bool shortReplies = false;
    bool garbage = false;
    // Commands are still carried out and logged; just the replies are withheld.
    bool silent = false;
    bool noise = false;
    // A reply is held back and the one before it sent in its place.
    bool stale = false;
    int dropAfter = 0;       // commands before the link drops (0 never)
    int countZero = 0;       // length replies that give 0
    // Pieces of 32767 bytes, an odd size, so that a 16-bit code is split between two pieces.
    bool oddChunks = false;
    // Surplus bytes added to the last data piece of a LOAD.
    int extraBytes = 0;
    bool garbledRate = false;
    bool oddNames = false;
    // Data pieces of a LOAD (not its length reply): cut to half, given
    // surplus bytes, or broken off halfway by a time-out or a garbled frame.
    bool shortPieces = false;
    // Surplus bytes added to a data piece.
    int longPieces = 0;
    bool pieceTimeout = false;
    bool garbledPieces = false;
    // One data piece of every LOAD cut short: the piece numbered
    // `shortPiece` (1 the first) comes `shortBy` bytes short of what it
    // would hold (none of it comes when that is all of it); the bytes it
    // leaves out open the next piece, so that the pieces after it still
    // carry the whole wave, the last one that much longer.
    int shortPiece = 0;
    std::size_t shortBy = 0;
    std::string refusePrefix;  // commands and lines that begin so are refused
    // A USB read with nothing to give gets no answer at all, as a real
    // instrument's: the editor's read waits out its own time-out.
    bool hangReads = false;
    // So many USB reads with nothing to give are answered by an empty piece
    // without the end of the message (a transfer that came back empty);
    // those after them by the time-out answer again.
    int emptyReads = 0;
    // The free-slot query answered with these counts in turn (the last one
    // over and over), whatever the slots hold: replies out of step with the
    // catalogues.
    std::vector<int> freeCounts;
    // The place of the next count. It may run past the end of the list; the query then holds to
    // the last entry.
    std::size_t freeAt = 0;
    // A USB reply not read is kept when the next message comes, as what an
    // instrument has put on its way out stays there until it is read or the
    // device is cleared: it answers the next read, and the new message's
    // reply comes after it.
    bool keepReplies = false;
};

// Sets one fault by name, for both command-line flags and input lines. False means an unknown
// name, or a missing value where one is required. "clear" puts back the defaults, counters
// included.
bool ApplyFault(Faults& f, const std::string& name, const std::string& value) {
    // An empty value gives the fallback. Text that is no number gives 0, which most of the counted
    // faults then raise to 1 because 0 would mean off.
    auto num = [&](int fallback) { return value.empty() ? fallback : std::atoi(value.c_str()); };
    if (name == "slow") f.slowMs = num(1000);
    else if (name == "chunked") f.chunk = std::max(1, num(7));
    else if (name == "short") f.shortReplies = true;
    else if (name == "garbage") f.garbage = true;
    else if (name == "silent" || name == "no-replies") f.silent = true;
    else if (name == "noise") f.noise = true;
    else if (name == "stale") f.stale = true;
    else if (name == "drop-after") f.dropAfter = std::max(1, num(1));
    else if (name == "count-zero") f.countZero = std::max(1, num(1));
    else if (name == "odd-chunks") f.oddChunks = true;
    else if (name == "extra-bytes") f.extraBytes = std::max(1, num(16));
    else if (name == "garbled-rate") f.garbledRate = true;
    else if (name == "odd-names") f.oddNames = true;
    else if (name == "short-pieces") f.shortPieces = true;
    else if (name == "long-pieces") f.longPieces = std::max(1, num(2));
    else if (name == "piece-timeout") f.pieceTimeout = true;
    else if (name == "garbled-pieces") f.garbledPieces = true;
    else if (name == "refuse" && !value.empty()) f.refusePrefix = value;
    else if (name == "hang-reads") f.hangReads = true;
    else if (name == "short-piece" && !value.empty()) {
        // N or N,K (K bytes short, 2 when not given)
        const auto comma = value.find(',');
        // std::atoi stops at the comma: "3,10" makes piece 3 come 10 bytes short, and "3" alone
        // makes it 2 bytes short.
        f.shortPiece = std::max(1, std::atoi(value.c_str()));
        f.shortBy = comma == std::string::npos ? 2 : std::strtoul(value.c_str() + comma + 1, nullptr, 10);
    }
    else if (name == "empty-reads") f.emptyReads = std::max(1, num(1));
    else if (name == "keep-replies") f.keepReplies = true;
    else if (name == "free-count" && !value.empty()) {
        // A new list replaces the old one and starts from its beginning: "4,3,0" answers 4, 3, 0,
        // 0 and so on.
        f.freeCounts.clear();
        f.freeAt = 0;
        std::stringstream ss(value);
        for (std::string n; std::getline(ss, n, ',');) f.freeCounts.push_back(std::atoi(n.c_str()));
    }
    else if (name == "clear") f = Faults{};
    else return false;
    return true;
}

struct StoredWave {
    std::string name;
    std::vector<std::uint16_t> codes;
};

// One to twelve capitals, digits or underscores. "VOLATILE" passes this test, so commands that
// store under a name refuse it separately.
bool IsName(const std::string& n) {
    if (n.empty() || n.size() > 12) return false;
    return std::all_of(n.begin(), n.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

// A number as the instrument reads it: digits, one ".", optional sign and
// exponent; nothing else.
std::optional<double> StrictNumber(const std::string& s) {
    // Without this test an empty text would pass as 0, since std::strtod reads nothing and its end
    // pointer equals the end of the text.
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    // std::strtod sets errno on a range error but does not reset it on success, so an old value
    // would look like a failure.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // The whole text has to be used up: "1.5E3x" stops before the x and is refused. The comma test
    // covers locales in which std::strtod takes a comma as the decimal point.
    if (end != s.c_str() + s.size() || errno != 0 || s.find(',') != std::string::npos) return std::nullopt;
    return v;
}

// The state and behaviour of the instrument, apart from any descriptor or socket. Handle takes
// whole messages from either face; LoadReply serves the read-backs of the USB face. The model and
// firmware given at construction decide which spellings of a command are accepted, and the others
// are refused.
class Instrument {
public:
    Instrument(std::string model, std::string firmware, std::ostream& log) : model_(std::move(model)), firmware_(std::move(firmware)), log_(log) {
        // The first, third and sixth characters of the model decide the behaviour. N13000 has '3'
        // in third place and so becomes family 2 with four slots.
        const char c0 = model_.size() > 0 ? model_[0] : ' ', c2 = model_.size() > 2 ? model_[2] : ' ',
                   c5 = model_.size() > 5 ? model_[5] : ' ';
        if (c2 == '1' && c0 != 'V') {
            family_ = 0;
            tenSlot_ = c5 == '2';
            // A ten-slot model does not count as old, whatever its firmware.
            oldFirmware_ = !tenSlot_ && IsVersionAtMost(firmware_, "02.20.043.00.07SP2", 0) != 0;
        } else if (c2 == '2') {
            family_ = 1;
            oldFirmware_ = IsVersionAtMost(firmware_, "03.14.070", 0) != 0;
        } else {
            family_ = 2;
            // The default firmware 08.06.073 lies one above this limit. Old firmware takes
            // "_Volatile" in the data heads, takes the comma form of rename, and has no digital
            // patterns in this family.
            oldFirmware_ = IsVersionAtMost(firmware_, "08.06.072", 0) != 0;
        }
        slots_ = tenSlot_ ? 10 : 4;
        volatile_.assign(1024, 8192);
        // Starts the volatile wave as one sine period scaled from -1..1 to 0..16383: point 0 gives
        // 8191.5, rounded to 8192, point 256 gives 16383 and point 768 gives 0.
        for (std::size_t i = 0; i < volatile_.size(); ++i)
            volatile_[i] = static_cast<std::uint16_t>(std::lround((std::sin(6.283185307179586 * i / 1024.0) + 1) / 2 * 16383));
    }

    Faults faults;
    // While this is 0, code lines have no length limit.
    int baud = 0;  // of the serial face, when known

    // A stored wave of `points` codes: i * 37 mod 16384 at point i, or
    // `code` at every point when given.
    void AddUserWave(const std::string& name, std::size_t points, std::optional<std::uint16_t> code = std::nullopt) {
        // Neither the name nor the free slots are checked here, so the start-up options can store
        // more waves than the model has slots. FreeSlots then answers 0.
        StoredWave w{name, {}};
        w.codes.resize(points);
        // The ramp first wraps at point 443, where 16391 becomes 7.
        for (std::size_t i = 0; i < points; ++i)
            w.codes[i] = code ? *code : static_cast<std::uint16_t>((i * 37) % 16384);
        users_.push_back(w);
    }
    // A stored pattern: NAME or NAME:DOTS (a count of the dots, all 16 channels).
    void AddDigitName(const std::string& entry) {
        const auto colon = entry.find(':');
        const std::string name = entry.substr(0, colon);
        // 64 dots when no count is given.
        const std::size_t dots = colon == std::string::npos ? 64 : std::strtoul(entry.c_str() + colon + 1, nullptr, 10);
        std::vector<std::uint16_t> words(dots);
        // The two bytes of a word differ, at dot 1 0x0102 and at dot 2 0x0203, so a swap of the
        // bytes in a read-back shows.
        for (std::size_t i = 0; i < dots; ++i) words[i] = static_cast<std::uint16_t>(i * 0x0101u + 1);
        // digits_ gives the names in catalogue order and digitData_ the words of each. Storing,
        // renaming and deleting have to change both.
        digits_.push_back(name);
        digitData_[name] = std::move(words);
    }

    // One command from the serial face or one message from the USB face.
    // Returns the reply text (without terminator) for a query, nothing else.
    // `serial` tells which face it came through.
    // Only what was accepted is acknowledged (`acknowledged`) or answered: a
    // refusal is silent on the wire and logged in the transcript.
    std::optional<std::string> Handle(const std::string& msg, bool serial, bool& acknowledged) {
        acknowledged = false;
        // The helpers below return nothing, so a refusal is recognised by this count having grown.
        const int before = refusals_;
        // The longer heads are tested first, because "DATA:DAC16" also begins with "DATA:DAC".
        const Piece piece = msg.rfind("DATA:DIGITAL16,", 0) == 0 ? Piece::DigitBlock
                            : msg.rfind("DATA:DAC16", 0) == 0    ? Piece::DacBlock
                            : msg.rfind("DATA:DAC", 0) == 0      ? Piece::CodeLine
                                                                 : Piece::Other;
        if (piece == Piece::DigitBlock) {
            // Just the head goes to the transcript, which keeps nearly all of the binary data out
            // of it.
            Log("> " + msg.substr(0, 30) + "[" + std::to_string(msg.size()) + " bytes]");
            // Done before the piece is looked at, so that a part of another kind is gone by the
            // time this one is added.
            EndPartWavesBefore(piece);
            if (!RefusedOnPurpose(msg)) DigitBlock(msg, serial);
            return std::nullopt;
        }
        if (piece == Piece::DacBlock) {
            Log("> " + msg.substr(0, 36) + "[" + std::to_string(msg.size() - std::min<std::size_t>(36, msg.size())) + " bytes]");
            EndPartWavesBefore(piece);
            if (!RefusedOnPurpose(msg)) Block(msg, serial);
            return std::nullopt;
        }
        if (piece == Piece::CodeLine) {
            Log("> " + msg.substr(0, 60) + (msg.size() > 60 ? "...[" + std::to_string(msg.size()) + " chars]" : ""));
            EndPartWavesBefore(piece);
            if (!RefusedOnPurpose(msg)) Line(msg);
            // A text line is acknowledged once accepted. The two binary blocks above return
            // without touching the flag, so they stay unacknowledged.
            acknowledged = refusals_ == before;
            return std::nullopt;
        }
        Log("> " + msg);
        EndPartWavesBefore(piece);
        if (RefusedOnPurpose(msg)) return std::nullopt;
        if (!msg.empty() && msg.back() == '?') {
            std::string r = Query(msg);
            // A refused query returns nothing, so the empty text Query gives back in that case is
            // not sent as a reply.
            if (refusals_ != before) return std::nullopt;
            return r;
        }
        Command(msg);
        acknowledged = refusals_ == before;
        return std::nullopt;
    }

    // Data pieces for a LOAD.
    std::optional<std::string> LoadReply(const std::string& name, bool& lengthReply, bool digital = false) {
        // A read-back is a series of the same LOAD: the first is answered by the length, the
        // following ones by data. A wave of 40000 points answers "NAME",40000, then 65536 bytes,
        // then 14464. The LOAD after the last piece is answered by the length again.
        EndPartWavesBefore(Piece::Other);
        // Another name, a finished read-back, or a change between wave and pattern begins a new
        // one.
        lengthReply = load_.name != name || load_.done || load_.digital != digital;
        if (lengthReply) {
            load_ = {};
            load_.name = name;
            load_.digital = digital;
            const std::vector<std::uint16_t>* codes = digital ? FindDigit(name) : Find(name);
            if (!codes) {
                // This refusal is logged but also answered, with a count of 0.
                Refuse("LOAD of an unknown or built-in wave " + name);
                return "\"" + name + "\",0";
            }
            if (faults.countZero > 0) {
                --faults.countZero;
                // Marked done although nothing was sent, so that a repeated LOAD asks for the
                // length again and is not taken for the first data piece.
                load_.done = true;
                return "\"" + name + "\",0";
            }
            // The words are copied here, so a wave that is changed or deleted during the read-back
            // does not alter the pieces still to come.
            load_.bytes.resize(codes->size() * 2);
            for (std::size_t i = 0; i < codes->size(); ++i) {
                load_.bytes[2 * i] = static_cast<char>((*codes)[i] & 0xFF);
                load_.bytes[2 * i + 1] = static_cast<char>((*codes)[i] >> 8);
            }
            return "\"" + name + "\"," + std::to_string(codes->size());
        }
        // Data goes out in steps of 65536 bytes, the last step being whatever is left.
        std::size_t piece = std::min<std::size_t>(faults.oddChunks ? 32767 : 65536, load_.bytes.size() - load_.sent);
        // Pieces count from 1, so the default of 0 for the fault matches none.
        if (++load_.pieces == faults.shortPiece) {
            // Limited to the piece itself: a larger shortfall gives an empty piece.
            const std::size_t cut = std::min(piece, faults.shortBy);
            Log("! data piece " + std::to_string(load_.pieces) + " cut " + std::to_string(cut) + " bytes short");
            piece -= cut;
        }
        std::string out = load_.bytes.substr(load_.sent, piece);
        // Moves on by what was really given, so bytes cut off above open the next piece. If the
        // last piece was cut, the wave is not done and a further LOAD fetches the remainder.
        load_.sent += out.size();
        if (load_.sent >= load_.bytes.size()) {
            load_.done = true;
            // Added after the position is counted, so the surplus does not disturb it.
            if (faults.extraBytes) out.append(static_cast<std::size_t>(faults.extraBytes), '\x7f');
        }
        return out;
    }

    // A device clear: a read-back under way is given up, so that the next
    // LOAD is answered by its length again, and so is a wave on its way in.
    void DeviceClear() {
        load_ = {};
        DropPartWaves("device clear");
    }

    // Every wave and pattern held, as little-endian 16-bit words, one file
    // each: DIR/stored/analog/NAME and DIR/stored/digital/NAME (the volatile
    // ones as VOLATILE). Earlier files are removed first.
    void WriteStored(const fs::path& dir) const {
        std::error_code ec;
        // Otherwise a wave deleted or renamed since the last dump would still have its file.
        fs::remove_all(dir / "stored", ec);
        fs::create_directories(dir / "stored" / "analog");
        fs::create_directories(dir / "stored" / "digital");
        auto put = [](const fs::path& file, const std::vector<std::uint16_t>& words) {
            std::string bytes(2 * words.size(), '\0');
            for (std::size_t i = 0; i < words.size(); ++i) {
                // The bytes are taken by shifting, so the files are little-endian on any host.
                bytes[2 * i] = static_cast<char>(words[i] & 0xFF);
                bytes[2 * i + 1] = static_cast<char>(words[i] >> 8);
            }
            // The temporary stream closes at the end of this statement, so the files are written
            // before the dump is answered.
            std::ofstream(file, std::ios::binary) << bytes;
        };
        put(dir / "stored" / "analog" / "VOLATILE", volatile_);
        for (const StoredWave& w : users_) put(dir / "stored" / "analog" / w.name, w.codes);
        put(dir / "stored" / "digital" / "VOLATILE", digitVolatile_);
        for (const auto& [name, words] : digitData_) put(dir / "stored" / "digital" / name, words);
    }

    std::string Identity() const {
        // Without an override the reply has four fields: maker, model, serial number and firmware.
        // An override replaces all of it.
        return identity_ ? *identity_ : std::string(kMaker) + "," + model_ + ",QS000001," + firmware_;
    }
    // The reply to "*IDN?" whatever the model (the model still decides the
    // instrument's own behaviour).
    void SetIdentity(const std::string& text) { identity_ = text; }

private:
    // What a message is to a wave on its way in: one of its pieces (a code
    // line, a data block, a pattern block) or something else.
    enum class Piece { Other, CodeLine, DacBlock, DigitBlock };

    // A wave or pattern comes in as an unbroken run of pieces that ends with
    // its last one ("END", or a code line without "CON"); the pieces carry
    // no mark of the first, so the instrument holds what has come of a wave
    // only while the run goes on. Anything else in between (another command
    // or query, a piece of another kind, a refusal, a device clear) drops
    // it, and the next piece begins a new wave.
    void EndPartWavesBefore(Piece next) {
        // pendingPiece_ holds the kind of the points collected so far: a code line after a data
        // block therefore begins a new wave and does not extend the block's.
        if (next != pendingPiece_) DropAnalogPart("a message that is not its next piece");
        if (next != Piece::DigitBlock) DropDigitPart("a message that is not its next block");
    }
    void DropAnalogPart(const std::string& why) {
        // Logged just when something is lost; with nothing pending the call has no visible effect.
        if (!pending_.empty())
            Log("! part of a wave dropped (" + std::to_string(pending_.size()) + " points) by " + why);
        pending_.clear();
    }
    void DropDigitPart(const std::string& why) {
        if (!digitPending_.empty())
            Log("! part of a pattern dropped (" + std::to_string(digitPending_.size()) + " dots) by " + why);
        digitPending_.clear();
    }
    void DropPartWaves(const std::string& why) {
        DropAnalogPart(why);
        DropDigitPart(why);
    }

    // Where a read-back stands. Its default value, with an empty name, means none is under way.
    struct LoadCursor {
        std::string name;
        // A copy of the wave as bytes, low byte first, filled when the length is answered.
        std::string bytes;
        std::size_t sent = 0;
        int pieces = 0;  // data pieces given
        bool done = false;
        bool digital = false;
    };

    const std::vector<std::uint16_t>* FindDigit(const std::string& name) const {
        // The volatile pattern and the volatile wave go by the same name but are separate stores,
        // so LoadReply has to know which kind is meant.
        if (name == "VOLATILE") return &digitVolatile_;
        auto it = digitData_.find(name);
        return it == digitData_.end() ? nullptr : &it->second;
    }

    // std::endl flushes, so a program following the transcript sees a line as soon as it is
    // logged.
    void Log(const std::string& s) { log_ << s << std::endl; }
    void Refuse(const std::string& why) {
        // This count is how Handle notices the refusal, so a path that rejects a message has to
        // come through here.
        ++refusals_;
        Log("! refused: " + why);
        DropPartWaves("the refusal");
    }
    bool RefusedOnPurpose(const std::string& msg) {
        // The empty prefix is tested first because it would match every message.
        if (faults.refusePrefix.empty() || msg.rfind(faults.refusePrefix, 0) != 0) return false;
        Refuse("on purpose: " + msg.substr(0, 60));
        return true;
    }

    // Built-in waves are not found here, so they can be selected as the output but not read back.
    const std::vector<std::uint16_t>* Find(const std::string& name) const {
        if (name == "VOLATILE") return &volatile_;
        for (const StoredWave& w : users_)
            if (w.name == name) return &w.codes;
        return nullptr;
    }

    std::string CatalogText() const {
        std::string s;
        for (const char* b : {"VOLATILE", "EXP_RISE", "EXP_FALL", "NEG_RAMP", "SINC", "CARDIAC"}) s += std::string(s.empty() ? "" : ",") + "\"" + b + "\"";
        for (const StoredWave& w : users_) s += ",\"" + w.name + "\"";
        return s;
    }

    int FreeSlots() const {
        // In family 2 with newer firmware, patterns take slots from the same store as waves: three
        // waves and two patterns on four slots leave 0, not -1.
        int used = static_cast<int>(users_.size()) + (family_ == 2 && !oldFirmware_ ? static_cast<int>(digits_.size()) : 0);
        return std::max(0, slots_ - used);
    }

    // Queries are compared whole and in exact case. The catalogue alone has two spellings.
    std::string Query(const std::string& q) {
        if (q == "*IDN?") return Identity();
        if (q == "DATA:Catalog?" || q == "DATA:CATALOG?") return CatalogText();
        if (q == "DATA:Nvolatile:FREE?") {
            std::vector<int>& forced = faults.freeCounts;
            if (forced.empty()) return std::to_string(FreeSlots());
            // Counts 3,1 answer 3, 1, 1 and so on: once the position passes the list, the minimum
            // keeps it on the last entry.
            const int n = forced[std::min(faults.freeAt, forced.size() - 1)];
            ++faults.freeAt;
            return std::to_string(n);
        }
        if (q == "DIGIT:PROTOCOL?") {
            std::string s;
            for (const char* p : kProtocols) s += std::string(s.empty() ? "" : ",") + "\"" + p + "\"";
            return s;
        }
        if (q == "DATA:DIGIT:Catalog?") {
            std::string s = "\"VOLATILE\"";
            for (const std::string& d : digits_) s += ",\"" + d + "\"";
            // Names no instrument should hold: a quote, a control character, a blank.
            if (faults.oddNames) s += ",\"A\"B\",\"C\x01D\",\"E F\",\"\"";
            return s;
        }
        // The garbled rate has a letter O where a zero belongs, so it looks like a number but does
        // not read as one.
        if (q == "DIGIT:RATE?") return faults.garbledRate ? "1O0.5E3" : Number(digitRate_);
        // The three settings answered here are those APPLy:USER last set, or the defaults.
        if (q == "FREQuency?") return Number(freq_);
        if (q == "VOLTage:OFFSet?") return Number(offset_);
        if (q == "VOLTage?") return Number(ampl_);
        Refuse("unknown query " + q);
        return "";
    }

    static std::string Number(double v) {
        char b[64];
        // Ten decimals in exponent form: 1000 becomes 1.0000000000E+03.
        std::snprintf(b, sizeof b, "%.10E", v);
        return b;
    }

    // Carries out one command that is not a query or a data piece. Returning without Refuse means
    // accepted, which Handle turns into the acknowledgement.
    void Command(const std::string& c) {
        auto arg = [&](const std::string& head) { return c.substr(head.size()); };
        // Accepted without effect.
        if (c == "SYSTEM:LOCAL") return;
        if (c.rfind("DATA:COPY ", 0) == 0) {
            std::string name = arg("DATA:COPY ");
            if (!IsName(name) || name == "VOLATILE") return Refuse("bad name in " + c);
            // A name already stored is overwritten and needs no free slot, so this search comes
            // before the slot test.
            for (StoredWave& w : users_)
                if (w.name == name) {
                    w.codes = volatile_;
                    return;
                }
            if (FreeSlots() == 0) return Refuse("no free slot for " + name);
            users_.push_back({name, volatile_});
            return;
        }
        if (c.rfind("DIGIT:", 0) == 0 || c.rfind("DATA:DIGIT:", 0) == 0) return DigitCommand(c);
        if (c.rfind("DATA:DELete ", 0) == 0) {
            std::string name = arg("DATA:DELete ");
            // One delete command serves both kinds. Patterns are searched first, so where a
            // pattern and a wave share a name the pattern goes.
            auto d = std::find(digits_.begin(), digits_.end(), name);
            if (d != digits_.end()) {
                digits_.erase(d);
                digitData_.erase(name);
                return;
            }
            auto it = std::find_if(users_.begin(), users_.end(), [&](const StoredWave& w) { return w.name == name; });
            if (it == users_.end()) return Refuse("no user wave " + name);
            users_.erase(it);
            return;
        }
        if (c.rfind("DATA:REName", 0) == 0) return Rename(c);
        if (c.rfind("FUNction:USER ", 0) == 0) {
            std::string name = arg("FUNction:USER ");
            // Ten-slot models and old firmware call the ramp NEGRAMP, the others NEG_RAMP, and
            // each refuses the other's spelling. The default N13000 with 08.06.073 takes NEG_RAMP.
            const bool negNoUnderscore = tenSlot_ || oldFirmware_;
            if ((name == "NEG_RAMP" && negNoUnderscore) || (name == "NEGRAMP" && !negNoUnderscore))
                return Refuse("this model calls the negative ramp otherwise: " + name);
            // From here on one spelling stands for both.
            if (name == "NEGRAMP") name = "NEG_RAMP";
            const bool builtIn = name == "EXP_RISE" || name == "EXP_FALL" || name == "NEG_RAMP" || name == "SINC" || name == "CARDIAC";
            if (!builtIn && !Find(name)) return Refuse("no wave " + name);
            active_ = name;
            return;
        }
        if (c.rfind("APPLy:USER ", 0) == 0) {
            std::string rest = arg("APPLy:USER ");
            std::vector<std::string> fields;
            std::stringstream ss(rest);
            for (std::string f; std::getline(ss, f, ',');) fields.push_back(f);
            if (fields.size() != 3) return Refuse("APPLy:USER needs frequency,amplitude,offset: " + rest);
            auto f = StrictNumber(fields[0]), v = StrictNumber(fields[1]), o = StrictNumber(fields[2]);
            // The frequency has to be above zero; amplitude and offset may be any number.
            if (!f || !v || !o || *f <= 0) return Refuse("APPLy:USER numbers: " + rest);
            // Assigned after all three fields have passed, so a refused command leaves the earlier
            // settings as they were.
            freq_ = *f;
            ampl_ = *v;
            offset_ = *o;
            return;
        }
        if (c.rfind("DATA:LOAD ", 0) == 0) return;  // handled by the USB face
        Refuse("unknown command " + c);
    }

    // Takes one of three spellings according to the model: "DATA:REName OLD,NEW" for ten slots,
    // "DATA:REName,OLD,NEW" for family 1 or old firmware, and "DATA:REName OLD NEW" for the rest.
    // A form that belongs to another model is refused.
    void Rename(const std::string& c) {
        std::string oldName, newName;
        if (family_ == 0 && tenSlot_) {
            if (c.rfind("DATA:REName ", 0) != 0) return Refuse("rename form of another family: " + c);
            // The head is 12 characters long in all three forms, its blank or comma included.
            std::string rest = c.substr(12);
            auto p = rest.find(',');
            if (p == std::string::npos) return Refuse("rename form: " + c);
            oldName = rest.substr(0, p);
            newName = rest.substr(p + 1);
        } else if (family_ == 1 || oldFirmware_) {
            if (c.rfind("DATA:REName,", 0) != 0) return Refuse("rename form of another family: " + c);
            std::string rest = c.substr(12);
            auto p = rest.find(',');
            if (p == std::string::npos) return Refuse("rename form: " + c);
            oldName = rest.substr(0, p);
            newName = rest.substr(p + 1);
        } else {
            if (c.rfind("DATA:REName ", 0) != 0) return Refuse("rename form of another family: " + c);
            std::string rest = c.substr(12);
            auto p = rest.find(' ');
            // The comma test keeps "OLD, NEW" from passing as the form with a blank.
            if (p == std::string::npos || rest.find(',') != std::string::npos) return Refuse("rename form of another family: " + c);
            oldName = rest.substr(0, p);
            newName = rest.substr(p + 1);
        }
        if (!IsName(newName) || newName == "VOLATILE") return Refuse("bad name in " + c);
        auto d = std::find(digits_.begin(), digits_.end(), oldName);
        if (d != digits_.end()) {
            *d = newName;
            // The entry is taken out and put back under its new key without copying the words. The
            // name in digits_ was changed in place, so the catalogue order stays the same.
            auto data = digitData_.extract(oldName);
            if (!data.empty()) {
                data.key() = newName;
                digitData_.insert(std::move(data));
            }
            return;
        }
        auto it = std::find_if(users_.begin(), users_.end(), [&](const StoredWave& w) { return w.name == oldName; });
        if (it == users_.end()) return Refuse("no user wave " + oldName);
        it->name = newName;
    }

    // The digital pattern commands: protocol, rate, user pattern, finish, copy.
    void DigitCommand(const std::string& c) {
        auto after = [&](const std::string& head) { return c.substr(head.size()); };
        // Tested once for all the commands below: patterns need family 2 with newer firmware.
        if (family_ != 2 || oldFirmware_) return Refuse("digital command on a model without patterns: " + c);
        if (c == "DIGIT:FINISH") {
            // Finishing changes nothing in the instrument. The line in the transcript is what
            // shows which pattern and rate were in force.
            Log("= pattern output " + digitActive_ + " at " + Number(digitRate_));
            return;
        }
        if (c.rfind("DIGIT:PROTOCOL ", 0) == 0) {
            const std::string p = after("DIGIT:PROTOCOL ");
            if (std::find(std::begin(kProtocols), std::end(kProtocols), p) == std::end(kProtocols))
                return Refuse("no protocol " + p);
            // digitActive_ holds either a protocol or, after DIGIT:USER, a pattern name.
            digitActive_ = p;
            return;
        }
        if (c.rfind("DIGIT:RATE ", 0) == 0) {
            auto r = StrictNumber(after("DIGIT:RATE "));
            // Rates from 1 to 2000000 are accepted, both ends included.
            if (!r || *r < 1 || *r > 2000000) return Refuse("rate " + after("DIGIT:RATE "));
            digitRate_ = *r;
            return;
        }
        if (c.rfind("DIGIT:USER ", 0) == 0) {
            const std::string name = after("DIGIT:USER ");
            // Choosing a pattern overwrites "PO" below, so another DIGIT:USER needs DIGIT:PROTOCOL
            // PO sent again first.
            if (digitActive_ != "PO") return Refuse("user pattern without the PO protocol: " + name);
            if (name != "VOLATILE" && std::find(digits_.begin(), digits_.end(), name) == digits_.end())
                return Refuse("no pattern " + name);
            digitActive_ = name;
            return;
        }
        if (c.rfind("DATA:DIGIT:COPY ", 0) == 0) {
            const std::string name = after("DATA:DIGIT:COPY ");
            if (!IsName(name) || name == "VOLATILE") return Refuse("bad name in " + c);
            // Just a new name needs a slot; an existing pattern is overwritten.
            if (std::find(digits_.begin(), digits_.end(), name) == digits_.end()) {
                if (FreeSlots() == 0) return Refuse("no free slot for " + name);
                digits_.push_back(name);
            }
            // A copy, so the next pattern block changes the volatile pattern and not this one.
            digitData_[name] = digitVolatile_;
            return;
        }
        Refuse("unknown command " + c);
    }

    // A "DATA:DIGITAL16," block: tag, count, channel count, 16 map bytes, words.
    void DigitBlock(const std::string& msg, bool serial) {
        if (serial) return Refuse("binary block on the serial face");
        if (family_ != 2 || oldFirmware_) return Refuse("digital block on a model without patterns");
        // Clears the part before Refuse, which then finds nothing pending and logs no line about a
        // dropped pattern.
        auto refuse = [&](const std::string& why) {
            digitPending_.clear();
            Refuse(why);
        };
        // The head is 15 characters, the tag 3 and its comma 1. This test keeps the fixed
        // positions read below inside the message.
        if (msg.size() < 21) return refuse("digital block too short");
        const std::string tag = msg.substr(15, 3);
        if ((tag != "CON" && tag != "END") || msg[18] != ',') return refuse("digital block tag " + tag);
        const std::size_t comma = msg.find(',', 19);
        // Without a second comma the count is left empty and refused below.
        const std::string countText = msg.substr(19, comma == std::string::npos ? 0 : comma - 19);
        // At most five digits and no leading zero, which refuses a count of 0 and keeps std::stoul
        // from overflowing.
        if (comma == std::string::npos || countText.empty() || countText.size() > 5 || countText[0] == '0' ||
            !std::all_of(countText.begin(), countText.end(), ::isdigit))
            return refuse("digital block count " + countText);
        const std::size_t n = std::stoul(countText);
        // Past the comma come one channel-count byte and 16 map bytes. For "END,256," the comma is
        // at 22, so the words begin at 40 and the message is 552 bytes long.
        const std::size_t data = comma + 1 + 1 + 16;
        // Blocks marked CON have to be full, at 32746 words; just the END block may be shorter. A
        // full block is 65534 bytes. The exact size test also keeps the reads of the words below
        // within the message.
        if (n > 32746 || (tag == "CON" && n != 32746) || msg.size() != data + 2 * n)
            return refuse("digital block of " + countText + " words in " + std::to_string(msg.size()) + " bytes");
        const auto channels = static_cast<unsigned char>(msg[comma + 1]);
        std::string map;
        for (std::size_t i = 0; i < 16; ++i) {
            const auto b = static_cast<unsigned char>(msg[comma + 2 + i]);
            // Map bytes are channel numbers from 0 to 15, while the count below may be as high as
            // 16.
            if (b > 15) return refuse("channel map byte " + std::to_string(b));
            map += (i ? "," : "") + std::to_string(b);
        }
        if (channels > 16) return refuse("channel count " + std::to_string(channels));
        // Words are added after all checks have passed, so a refused block adds none. The low byte
        // comes first.
        for (std::size_t i = 0; i < n; ++i)
            digitPending_.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(msg[data + 2 * i]) |
                                                               (static_cast<unsigned char>(msg[data + 2 * i + 1]) << 8)));
        Log("= digital block " + tag + " " + countText + " words, " + std::to_string(msg.size()) + " bytes, channels " +
            std::to_string(channels) + ", map " + map);
        if (tag == "END") {
            // The finished pattern replaces the old one whole, its length included.
            digitVolatile_ = digitPending_;
            digitPending_.clear();
            Log("= digital volatile " + std::to_string(digitVolatile_.size()) + " dots");
        }
    }

    // Takes one text line of codes. "DATA:DAC Volatile,0,8192,CON" followed by "DATA:DAC
    // Volatile,16383" makes a volatile wave of three points. The volatile wave changes with the
    // last line, not before.
    void Line(const std::string& line) {
        const std::string head = oldFirmware_ ? "DATA:DAC_Volatile," : "DATA:DAC Volatile,";
        if (line.rfind(head, 0) != 0) {
            // Cleared before Refuse, so that the transcript shows the refusal without a second
            // line about the dropped part. The other refusals below that clear first do so to the
            // same effect.
            pending_.clear();
            return Refuse("code line head of another firmware");
        }
        // A line may have a quarter as many characters as the baud rate: 2400 at 9600 baud. An
        // unknown rate sets no limit.
        if (baud > 0 && line.size() > static_cast<std::size_t>(std::lround(baud / 4.0))) {
            pending_.clear();
            return Refuse("code line longer than " + std::to_string(std::lround(baud / 4.0)) + " characters");
        }
        std::string body = line.substr(head.size());
        bool more = false;
        // A trailing ",CON" says that more lines follow. It is cut off here so that it is not read
        // as a code.
        if (body.size() >= 4 && body.compare(body.size() - 4, 4, ",CON") == 0) {
            more = true;
            body.resize(body.size() - 4);
        }
        std::stringstream ss(body);
        // Collected apart from pending_, so that the points join the wave after the whole line has
        // been accepted.
        std::vector<std::uint16_t> codes;
        for (std::string f; std::getline(ss, f, ',');) {
            // The order matters: the length and digit tests come before std::stoi, which would
            // throw on text that is no number or is too large.
            if (f.empty() || f.size() > 5 || !std::all_of(f.begin(), f.end(), ::isdigit) || std::stoi(f) > 16383) {
                pending_.clear();
                return Refuse("bad code " + f);
            }
            codes.push_back(static_cast<std::uint16_t>(std::stoi(f)));
        }
        if (codes.empty()) return Refuse("a line without codes");
        Log("= code line of " + std::to_string(codes.size()) + " codes, " + std::to_string(line.size()) + " characters");
        pending_.insert(pending_.end(), codes.begin(), codes.end());
        // Lets the next code line continue this wave; EndPartWavesBefore compares against it.
        pendingPiece_ = Piece::CodeLine;
        if (!more) {
            volatile_ = pending_;
            pending_.clear();
            Log("= volatile " + std::to_string(volatile_.size()) + " points");
        }
    }

    void Block(const std::string& msg, bool serial) {
        if (serial) return Refuse("binary block on the serial face");
        // Both heads are 20 characters long, so the tag begins at 20 in either form.
        const std::string head = oldFirmware_ ? "DATA:DAC16_Volatile," : "DATA:DAC16 Volatile,";
        // The head and a tag field of 16 characters make 36 bytes. The data begins there.
        if (msg.size() < 36 || msg.compare(0, 20, head) != 0) {
            pending_.clear();
            return Refuse("block head of another firmware");
        }
        // The tag is "CON," or "END,", a count and a comma, filled up with blanks to 16
        // characters.
        std::string tag = msg.substr(20, 16);
        const bool last = tag.rfind("END,", 0) == 0;
        if (!last && tag.rfind("CON,", 0) != 0) return Refuse("block tag " + tag);
        // The search starts behind the comma of "CON," or "END,", so it finds the one that closes
        // the count.
        std::size_t comma = tag.find(',', 4);
        std::string countText = tag.substr(4, comma == std::string::npos ? std::string::npos : comma - 4);
        if (comma == std::string::npos || countText.empty() || !std::all_of(countText.begin(), countText.end(), ::isdigit) ||
            tag.find_first_not_of(' ', comma + 1) != std::string::npos) {
            pending_.clear();
            return Refuse("block tag " + tag);
        }
        std::size_t n = std::stoul(countText);
        // A full block of 32747 codes makes a message of 65530 bytes. The count has to agree with
        // the bytes really there, so the loop below stays within the message.
        if (n > 32747 || msg.size() - 36 != 2 * n) {
            pending_.clear();
            return Refuse("block tag count " + countText + " does not match " + std::to_string(msg.size() - 36) + " data bytes");
        }
        for (std::size_t i = 0; i < n; ++i) {
            // Low byte first. The casts to unsigned keep a byte above 127 from turning negative
            // and filling the high bits.
            std::uint16_t c = static_cast<std::uint16_t>(static_cast<unsigned char>(msg[36 + 2 * i]) |
                                                         (static_cast<unsigned char>(msg[37 + 2 * i]) << 8));
            if (c > 16383) {
                // Codes of this block may already have been added, so the whole part is given up.
                pending_.clear();
                return Refuse("code above 16383");
            }
            pending_.push_back(c);
        }
        pendingPiece_ = Piece::DacBlock;
        if (last) {
            volatile_ = pending_;
            pending_.clear();
            Log("= volatile " + std::to_string(volatile_.size()) + " points");
        }
    }

    std::string model_, firmware_;
    std::optional<std::string> identity_;
    // Grows with each refusal and is not reset; Handle compares it before and after a message.
    int refusals_ = 0;
    std::ostream& log_;
    int family_ = 2;
    bool tenSlot_ = false, oldFirmware_ = false;
    int slots_ = 4;
    // Kept in the order of storing, which is also the order of the catalogue.
    std::vector<StoredWave> users_;
    std::vector<std::string> digits_;
    // The volatile pattern starts as 256 words of 0x5A5A, so there is something to read back
    // before any pattern is sent. digitPending_ starts empty.
    std::vector<std::uint16_t> digitVolatile_ = std::vector<std::uint16_t>(256, 0x5A5A), digitPending_;
    std::map<std::string, std::vector<std::uint16_t>> digitData_;
    std::string digitActive_ = "PO";
    double digitRate_ = 100000.0;
    std::vector<std::uint16_t> volatile_, pending_;
    Piece pendingPiece_ = Piece::Other;  // what pending_ came in by
    std::string active_ = "VOLATILE";
    double freq_ = 1000.0, ampl_ = 2.0, offset_ = 0.0;
    LoadCursor load_;
};

// ---------------------------------------------------------------------------

class Simulator {
public:
    Simulator(fs::path dir, Instrument& inst, std::ostream& log) : dir_(std::move(dir)), inst_(inst), log_(log) {}

    bool Start() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return Fail("pty");
        const char* slaveName = ::ptsname(master_);
        if (!slaveName) return Fail("ptsname");
        // This end is kept open here too: on Linux, reads from the master fail once no one holds
        // the slave. It also lets SerialInput ask which speed the editor has set.
        slave_ = ::open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0) return Fail("slave");
        // Raw mode, so that the terminal layer neither echoes commands nor translates line ends.
        termios t{};
        ::tcgetattr(slave_, &t);
        ::cfmakeraw(&t);
        ::cfsetspeed(&t, B9600);
        ::tcsetattr(slave_, TCSANOW, &t);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        // An earlier run that was killed may have left its link, and creating one over it would
        // fail.
        fs::remove(dir_ / "tty");
        fs::create_symlink(slaveName, dir_ / "tty");

        // SEQPACKET keeps packet boundaries, so one receive gives one packet. Non-blocking,
        // because Accept goes on until no connection is waiting.
        listen_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = (dir_ / "usb").string();
        // The address field has a fixed size and needs room for the closing NUL as well.
        if (path.size() >= sizeof addr.sun_path) return Fail("socket path too long");
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        // Binding to a path that still exists would fail.
        fs::remove(dir_ / "usb");
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, SOMAXCONN) != 0)
            return Fail("socket");
        // ScanUsbResources builds the simulator's resource name from these three words: vendor,
        // product and serial.
        std::ofstream(dir_ / "usb.id") << "FFFF 0001 QSIM0001\n";
        return true;
    }

    void Run() {
        // Goes false at the end of standard input. A closed input would stay readable, and Run
        // would otherwise spin on it.
        bool stdinOpen = true;
        enum Role { SerialFace, Listener, Stdin, Client };
        while (!stopRequested) {
            // Built anew each round, since connections come and go and Drop may have closed the
            // others.
            std::vector<pollfd> fds;
            std::vector<Role> roles;
            auto add = [&](int fd, Role role) {
                fds.push_back({fd, POLLIN, 0});
                roles.push_back(role);
            };
            if (master_ >= 0) add(master_, SerialFace);
            if (listen_ >= 0) add(listen_, Listener);
            if (stdinOpen) add(0, Stdin);
            for (int c : clients_) add(c, Client);
            int r = ::poll(fds.data(), fds.size(), 200);
            // A signal interrupts the wait; the loop then goes round and tests stopRequested.
            if (r < 0 && errno != EINTR) break;
            if (r <= 0) continue;
            for (std::size_t i = 0; i < fds.size(); ++i) {
                const pollfd& p = fds[i];
                // Hang-ups and errors are handled like input: the read that follows finds the end
                // and closes the connection.
                if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
                // An earlier handler of this round may have dropped the
                // link or closed the connection.
                switch (roles[i]) {
                    case SerialFace:
                        if (p.fd == master_) SerialInput();
                        break;
                    case Listener:
                        if (p.fd == listen_) Accept();
                        break;
                    case Stdin:
                        stdinOpen = StdinLine();
                        break;
                    case Client:
                        if (IsClient(p.fd)) UsbPacket(p.fd);
                        break;
                }
            }
        }
        Cleanup();
    }

    // The transcript and the dumped waves stay. Errors are ignored because Drop may have removed
    // some of these already.
    void Cleanup() {
        std::error_code ec;
        fs::remove(dir_ / "tty", ec);
        fs::remove(dir_ / "usb", ec);
        fs::remove(dir_ / "usb.id", ec);
    }

private:
    bool Fail(const char* what) {
        std::cerr << "quillon-sim: cannot set up " << what << ": " << std::strerror(errno) << "\n";
        return false;
    }

    void CountCommand() {
        ++commands_;
        // The count runs from the start of the program, so "drop-after 3" switched on after ten
        // commands takes effect at the next one. On the serial face that command's reply has been
        // written by then; on USB it was queued and is lost with the connection.
        if (inst_.faults.dropAfter > 0 && commands_ >= inst_.faults.dropAfter) Drop();
    }

    // Takes both faces away for the rest of the run, as nothing reopens them. Descriptors become
    // -1 so that Run and Drain pass over them, and the names are removed so that no new connection
    // can be made.
    void Drop() {
        log_ << "! link dropped after " << commands_ << " commands" << std::endl;
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
        master_ = slave_ = -1;
        if (listen_ >= 0) ::close(listen_);
        listen_ = -1;
        for (int c : clients_) ::close(c);
        clients_.clear();
        std::error_code ec;
        fs::remove(dir_ / "usb", ec);
        fs::remove(dir_ / "tty", ec);
    }

    // The reply as the faults shape it; nothing for silence.
    std::optional<std::string> Shape(std::string reply) {
        const Faults& f = inst_.faults;
        // Returns before the stale swap, so a silenced reply does not become the remembered one.
        if (f.silent) return std::nullopt;
        // Sends the reply before this one and keeps this one for next time. The first such reply
        // is empty.
        if (f.stale) std::swap(reply, lastReply_);
        if (f.garbage) reply = "#?@!%&*$" + std::to_string(reply.size());
        if (f.shortReplies) reply.resize(reply.size() / 2);
        if (f.noise) reply = "\x01#*?" + reply;
        // This holds up the one thread there is, so neither face nor standard input is served
        // meanwhile.
        if (f.slowMs) std::this_thread::sleep_for(std::chrono::milliseconds(f.slowMs));
        return reply;
    }

    void SerialWrite(const std::string& text) {
        if (master_ < 0) return;
        // Without chunking the whole text is one piece. An empty text gives a step of 0, but the
        // loop below then does not start.
        const std::size_t piece = inst_.faults.chunk > 0 ? static_cast<std::size_t>(inst_.faults.chunk) : text.size();
        for (std::size_t at = 0; at < text.size(); at += piece) {
            std::string part = text.substr(at, piece);
            std::size_t done = 0;
            while (done < part.size()) {
                ssize_t n = ::write(master_, part.data() + done, part.size() - done);
                if (n < 0) {
                    // The master is non-blocking: with its buffer full, the same bytes are tried
                    // again after a millisecond. On other errors the rest of the text is dropped.
                    if (errno == EAGAIN) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        continue;
                    }
                    return;
                }
                done += static_cast<std::size_t>(n);
            }
            log_ << "< " << Printable(part) << std::endl;
            // A pause between chunks, so that they can reach the reader as separate reads.
            if (inst_.faults.chunk > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    static std::string Printable(const std::string& s) {
        std::string out;
        // At most 200 characters are shown, control and non-ASCII bytes as dots, which keeps a
        // binary reply to one line of the transcript.
        for (char c : s.substr(0, 200)) {
            if (c == '\n') out += "\\n";
            else if (c == '\r') out += "\\r";
            else if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) out += '.';
            else out += c;
        }
        if (s.size() > 200) out += "...[" + std::to_string(s.size()) + " bytes]";
        return out;
    }

    // One read from the pty; true when it brought bytes.
    bool SerialInput() {
        char buf[65536];
        ssize_t n = ::read(master_, buf, sizeof buf);
        // With nothing waiting the non-blocking read fails, and Drain takes the false as "no more
        // here".
        if (n <= 0) return false;
        serialIn_.append(buf, static_cast<std::size_t>(n));
        // A carriage return ends a command. One read may hold several commands or part of one; the
        // unfinished rest stays in serialIn_ for the next read.
        for (std::size_t cr = serialIn_.find('\r'); cr != std::string::npos; cr = serialIn_.find('\r')) {
            std::string line = serialIn_.substr(0, cr);
            serialIn_.erase(0, cr + 1);
            termios t{};
            // Asked again for each command, so the line limit follows a change of speed by the
            // editor.
            if (slave_ >= 0 && ::tcgetattr(slave_, &t) == 0) inst_.baud = SpeedOf(::cfgetospeed(&t));
            bool ack = false;
            std::optional<std::string> reply = inst_.Handle(line, true, ack);
            // Three outcomes: a query gets its reply, an accepted command gets "PARSE FINISHED",
            // and anything else gets no answer.
            if (reply) {
                if (auto r = Shape(*reply)) SerialWrite(*r + "\n");
            } else if (ack) {
                if (auto r = Shape("PARSE FINISHED")) SerialWrite(*r + "\n");
            }
            CountCommand();
            // CountCommand may have dropped the link. Commands still in the buffer are then left
            // alone.
            if (master_ < 0) return true;
        }
        return true;
    }

    // Speeds not listed give 0, which the instrument takes as unknown and so as no line limit.
    static int SpeedOf(speed_t s) {
        switch (s) {
            case B300: return 300; case B600: return 600; case B1200: return 1200; case B2400: return 2400;
            case B4800: return 4800; case B9600: return 9600; case B19200: return 19200; case B38400: return 38400;
            case B57600: return 57600; case B115200: return 115200; default: return 0;
        }
    }

    // Every connection waiting: the editor opens one for each exchange.
    // True when one or more came.
    bool Accept() {
        bool any = false;
        for (;;) {
            int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) return any;
            any = true;
            // Asks for buffers of 1 MiB. A packet has to fit into the send buffer whole, and
            // replies run to about 65000 bytes.
            int size = 1 << 20;
            ::setsockopt(c, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
            ::setsockopt(c, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
            clients_.push_back(c);
        }
    }

    bool IsClient(int fd) const { return std::find(clients_.begin(), clients_.end(), fd) != clients_.end(); }

    // Everything the editor has written so far, handled: a read from the
    // pty first lets the kernel hand over what is still on its way, and
    // every connection waiting or open is read until it has nothing more.
    void Drain() {
        // Goes round until a full pass finds nothing, because handling one source can take long
        // enough for another to receive more.
        for (bool more = true; more;) {
            more = false;
            if (master_ >= 0 && SerialInput()) more = true;
            if (listen_ >= 0 && Accept()) more = true;
            // Works on a copy, as a packet can close its connection and change clients_. IsClient
            // then passes over those already gone.
            for (int c : std::vector<int>(clients_))
                if (IsClient(c) && UsbPacket(c)) more = true;
        }
    }

    void Close(int fd) {
        ::close(fd);
        clients_.erase(std::remove(clients_.begin(), clients_.end(), fd), clients_.end());
    }

    // One packet of a connection, if it has one; true when something
    // happened (a packet handled or the connection closed).
    bool UsbPacket(int fd) {
        // Larger than the longest accepted message, which is 65534 bytes and a leading 'W'.
        std::string packet(70000, '\0');
        ssize_t n = ::recv(fd, packet.data(), packet.size(), MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
        // Zero means that the editor closed its end; any other error is treated the same.
        if (n <= 0) {
            Close(fd);
            return true;
        }
        packet.resize(static_cast<std::size_t>(n));
        // The first byte tells the kind of packet: 'W' a message to the instrument, 'C' a device
        // clear, 'R' a request for reply bytes.
        if (packet[0] == 'W') {
            std::string msg = packet.substr(1);
            // A new message normally discards a reply not yet read. With either of these faults it
            // stays, so a later read can receive an answer that is not its own.
            if (!inst_.faults.stale && !inst_.faults.keepReplies) {
                out_.clear();
                outAt_ = 0;
                breakAt_ = 0;
            }
            const bool digitLoad = msg.rfind("DATA:DIGIT:LOAD ", 0) == 0;
            // LOAD is caught here and not passed to Handle, because its answer depends on how far
            // the read-back has come.
            if (msg.rfind("DATA:LOAD ", 0) == 0 || digitLoad) {
                log_ << "> " << msg << std::endl;
                bool lengthReply = false;
                std::optional<std::string> r =
                    inst_.LoadReply(msg.substr(digitLoad ? 16 : 10), lengthReply, digitLoad);
                const Faults& f = inst_.faults;
                // Just the length reply is shaped as text. Data pieces are silenced, halved or
                // lengthened by the branches below.
                if (r && lengthReply) r = Shape(*r);
                else if (r && f.silent) r.reset();
                else if (r && (f.shortReplies || f.shortPieces)) r->resize(r->size() / 2);
                else if (r && f.longPieces) r->append(static_cast<std::size_t>(f.longPieces), '\x55');
                if (r) Queue(*r);
                if (r && !lengthReply && (f.pieceTimeout || f.garbledPieces)) {
                    // Set after Queue, which resets it. At least 1, because 0 stands for no break.
                    breakAt_ = std::max<std::size_t>(1, r->size() / 2);
                    breakGarbled_ = f.garbledPieces;
                }
            } else {
                bool ack = false;
                // The acknowledgement flag is not used on this face: a command sent over USB gets
                // no reply.
                std::optional<std::string> reply = inst_.Handle(msg, false, ack);
                if (reply) {
                    if (auto r = Shape(*reply)) Queue(*r);
                }
            }
            CountCommand();
        } else if (packet[0] == 'C') {
            // A device clear: the reply not yet read and the rest of a
            // read-back dropped.
            log_ << "! device clear" << std::endl;
            out_.clear();
            // Replies waiting behind the unread one go too, otherwise the first read after the
            // clear would receive one of them.
            later_.clear();
            outAt_ = 0;
            breakAt_ = 0;
            inst_.DeviceClear();
            const char done = 'K';
            ::send(fd, &done, 1, MSG_NOSIGNAL);
        } else if (packet[0] == 'R' && packet.size() >= 5) {
            std::uint32_t max = 0;
            // The four bytes after 'R' give the most the reader will take, low byte first: 00 00
            // 01 00 is 65536.
            for (int i = 0; i < 4; ++i) max |= static_cast<std::uint32_t>(static_cast<unsigned char>(packet[1 + i])) << (8 * i);
            // The next waiting reply moves up once the current one has been read to its end.
            if (outAt_ >= out_.size() && !later_.empty()) {
                out_ = later_.front();
                later_.pop_front();
                outAt_ = 0;
            }
            // With nothing to give, the faults are asked in order: no answer at all, then an empty
            // piece while the count lasts, then the usual time-out.
            if (outAt_ >= out_.size()) {
                if (inst_.faults.hangReads) {
                    log_ << "! read left unanswered" << std::endl;
                    return true;
                }
                if (inst_.faults.emptyReads > 0) {
                    --inst_.faults.emptyReads;
                    log_ << "! read answered by an empty piece" << std::endl;
                    // A data packet without data, its end flag at 0.
                    const char empty[2] = {'D', 0};
                    ::send(fd, empty, sizeof empty, MSG_NOSIGNAL);
                    return true;
                }
                log_ << "! read answered by a time-out" << std::endl;
                const char t = 'T';
                ::send(fd, &t, 1, MSG_NOSIGNAL);
                return true;
            }
            if (breakAt_ > 0 && outAt_ >= breakAt_) {
                // The rest of the piece never comes: a time-out, or a frame
                // that is no piece at all.
                const std::string broken = breakGarbled_ ? std::string("?\x01\x02garbled") : std::string("T");
                log_ << "! piece broken off after " << outAt_ << " of " << out_.size() << " bytes: "
                     << (breakGarbled_ ? "garbled frame" : "time-out") << std::endl;
                ::send(fd, broken.data(), broken.size(), MSG_NOSIGNAL);
                // The rest of the broken piece is thrown away, so later reads do not find it.
                out_.clear();
                outAt_ = 0;
                breakAt_ = 0;
                return true;
            }
            // A packet carries at most 65000 bytes of reply. A piece of 65536 read with a large
            // enough buffer therefore takes two packets: 65000 with the end flag at 0, then 536
            // with it at 1.
            std::size_t piece = std::min<std::size_t>({max, 65000, out_.size() - outAt_});
            // Stops exactly at the break, so that the following read meets it.
            if (breakAt_ > 0) piece = std::min(piece, breakAt_ - outAt_);
            if (inst_.faults.chunk > 0) piece = std::min<std::size_t>(piece, static_cast<std::size_t>(inst_.faults.chunk));
            // Two bytes go ahead of the data: the letter 'D' and the end flag.
            std::string reply(2, '\0');
            reply[0] = 'D';
            reply.append(out_, outAt_, piece);
            outAt_ += piece;
            reply[1] = outAt_ >= out_.size() ? 1 : 0;
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            if (outAt_ >= out_.size()) {
                out_.clear();
                outAt_ = 0;
            }
        }
        return true;
    }

    void Queue(const std::string& r) {
        // Logged when queued, so the transcript shows replies that are never fetched as well.
        log_ << "< " << Printable(r) << std::endl;
        if (inst_.faults.keepReplies && outAt_ < out_.size()) {
            later_.push_back(r);  // after the reply still unread
            return;
        }
        out_ = r;
        outAt_ = 0;
        breakAt_ = 0;
    }

    bool StdinLine() {
        char buf[512];
        ssize_t n = ::read(0, buf, sizeof buf);
        // At the end of input the simulator stops listening here but keeps serving both faces.
        if (n <= 0) return false;
        stdin_.append(buf, static_cast<std::size_t>(n));
        for (std::size_t lf = stdin_.find('\n'); lf != std::string::npos; lf = stdin_.find('\n')) {
            std::string line = stdin_.substr(0, lf);
            stdin_.erase(0, lf + 1);
            std::stringstream ss(line);
            // Two words are taken from a line, so a "refuse" prefix given here cannot hold a
            // blank; the flag on the command line can.
            std::string name, value;
            ss >> name >> value;
            if (name.empty()) continue;
            // Each line is answered on standard output once it holds, so
            // that a driving program can wait for it.
            if (name == "quit") stopRequested = 1;
            else if (name == "sync") {
                // Done before the answer, so that a program reading "sync N" knows its earlier
                // writes have been handled.
                Drain();
                std::cout << "sync " << value << std::endl;
            } else if (name == "dump") {
                // Drained first, so the files include waves sent just before the request.
                Drain();
                inst_.WriteStored(dir_);
                std::cout << "dump " << value << std::endl;
            } else if (ApplyFault(inst_.faults, name, value)) {
                log_ << "! fault " << line << std::endl;
                std::cout << "fault " << line << std::endl;
            } else {
                // An unknown line is reported on the error stream alone; nothing comes on standard
                // output.
                std::cerr << "quillon-sim: unknown fault " << name << "\n";
            }
        }
        return true;
    }

    fs::path dir_;
    Instrument& inst_;
    std::ostream& log_;
    int master_ = -1, slave_ = -1, listen_ = -1;
    std::vector<int> clients_;
    // Text received without its end so far: a serial command short of its carriage return, and an
    // input line short of its line feed.
    std::string serialIn_, stdin_;
    // The USB reply being read, with outAt_ as the place of the next byte. It belongs to the
    // simulator and not to a connection, because the editor writes a query on one connection and
    // reads the answer on another.
    std::string out_;
    std::size_t outAt_ = 0;
    std::deque<std::string> later_;  // replies queued behind an unread one (keep-replies)
    std::size_t breakAt_ = 0;  // where the queued piece breaks off (0 never)
    bool breakGarbled_ = false;
    // The reply held back by the stale fault.
    std::string lastReply_;
    int commands_ = 0;
};

// The text of an option with C escapes: \n, \r, \t, \0, \\ and \xHH.
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // Known letters give their control character; any other character stands for itself, which
        // is how a doubled backslash gives one.
        const char c = text[++i];
        if (c == 'n') out += '\n';
        else if (c == 'r') out += '\r';
        else if (c == 't') out += '\t';
        else if (c == '0') out += '\0';
        else if (c == 'x' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            // Exactly two hex digits are taken: \x41B gives "A" followed by "B".
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else out += c;
    }
    return out;
}

void Usage() {
    std::cerr << "usage: quillon-sim [--dir DIR] [--model N13000] [--firmware 08.06.073] [--identity TEXT]\n"
                 "                   [--wave NAME[:POINTS[:CODE]]]... [--digit NAME]...\n"
                 "                   [--slow=MS] [--chunked=N] [--short] [--garbage] [--silent] [--noise] [--garbled-rate] [--odd-names]\n"
                 "                   [--stale] [--drop-after=N] [--count-zero=N] [--odd-chunks] [--extra-bytes=N]\n"
                 "                   [--short-pieces] [--long-pieces=N] [--piece-timeout] [--garbled-pieces] [--refuse=PREFIX]\n"
                 "                   [--hang-reads] [--free-count=N[,N]...] [--short-piece=N[,K]] [--empty-reads=N]\n"
                 "                   [--keep-replies]\n"
                 "--identity answers *IDN? with TEXT as given (escapes \\n \\r \\t \\0 \\\\ \\xHH).\n"
                 "Faults can also be switched on standard input, one a line (\"slow 500\", \"clear\", \"quit\");\n"
                 "each is answered on standard output (\"fault slow 500\"). \"sync N\" answers \"sync N\"\n"
                 "once everything sent to the serial and USB faces so far has been handled; \"dump N\"\n"
                 "then also writes every stored wave and pattern to DIR/stored/{analog,digital}/NAME\n"
                 "(16-bit little-endian words) and answers \"dump N\".\n";
}

}  // namespace
}  // namespace quillon::link::sim

using namespace quillon::link::sim;

// Gathers all options before building anything, since the instrument needs its model and firmware
// at construction and these may come after the waves. Exit codes are 0 for a normal end, 1 when
// set-up fails and 2 for a wrong command line.
int main(int argc, char** argv) {
    std::string dir, model = "N13000", firmware = "08.06.073";
    std::optional<std::string> identity;
    Faults faults;
    struct WaveArg {
        std::string name;
        std::size_t points = 4096;
        std::optional<std::uint16_t> code;
    };
    std::vector<WaveArg> waves;
    std::vector<std::string> digits;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves past it; at the end of the line the value is empty.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--dir") dir = value();
        else if (a == "--model") model = value();
        else if (a == "--firmware") firmware = value();
        else if (a == "--identity") identity = Unescape(value());
        else if (a == "--wave") {
            // NAME[:POINTS[:CODE]]
            std::string w = value();
            WaveArg wave;
            const auto c = w.find(':');
            wave.name = w.substr(0, c);
            if (c != std::string::npos) {
                const auto c2 = w.find(':', c + 1);
                wave.points = std::stoul(w.substr(c + 1, c2 == std::string::npos ? std::string::npos : c2 - c - 1));
                // The mask keeps the code within 0 to 16383: 20000 becomes 3616.
                if (c2 != std::string::npos) wave.code = static_cast<std::uint16_t>(std::stoul(w.substr(c2 + 1)) & 0x3FFF);
            }
            waves.push_back(wave);
        } else if (a == "--digit") digits.push_back(value());
        else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else if (a.rfind("--", 0) == 0) {
            // Any other option is taken as a fault, its value behind an equals sign:
            // "--short-piece=3,10" gives the name "short-piece" and the value "3,10".
            auto eq = a.find('=');
            std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            std::string v = eq == std::string::npos ? "" : a.substr(eq + 1);
            if (!ApplyFault(faults, name, v)) {
                Usage();
                return 2;
            }
        } else {
            Usage();
            return 2;
        }
    }
    if (model.size() < 6) {
        std::cerr << "quillon-sim: the model needs six characters (e.g. N13000)\n";
        return 2;
    }
    if (dir.empty()) {
        // ::mkdtemp replaces the X's in this string with a unique ending and creates the folder.
        std::string pattern = (fs::temp_directory_path() / "quillon-sim-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return 1;
        dir = pattern;
    }
    fs::create_directories(dir);
    // Made absolute once the folder exists, so the paths printed below hold from any working
    // directory.
    dir = fs::canonical(dir).string();
    // Opened for appending, so a folder used again keeps its earlier transcript. It is declared
    // before the instrument and the simulator, which refer to it.
    std::ofstream log(fs::path(dir) / "transcript.log", std::ios::app);
    Instrument inst(model, firmware, log);
    inst.faults = faults;
    if (identity) inst.SetIdentity(*identity);
    for (const WaveArg& w : waves) inst.AddUserWave(w.name, w.points, w.code);
    for (auto& d : digits) inst.AddDigitName(d);
    Simulator sim(dir, inst, log);
    // The handlers just set the flag, so the clean-up runs in Run and not inside a signal handler.
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    std::signal(SIGINT, [](int) { stopRequested = 1; });
    // Writing to a pipe whose reader has gone then returns an error and does not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    if (!sim.Start()) return 1;
    // Printed after Start has succeeded, so a driving program can take these lines as the sign
    // that both faces are ready.
    std::cout << "quillon-sim: " << inst.Identity() << "\n"
              << "serial: " << dir << "/tty   usb: " << dir << "/usb   transcript: " << dir << "/transcript.log\n"
              << "QUILLON_SIM=" << dir << " bash scripts/run.sh" << std::endl;
    sim.Run();
    return 0;
}
