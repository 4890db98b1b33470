/*
 * Turns waveform samples into level codes, sends them to the instrument, and issues the commands
 * that store and activate the wave. SendAnalogWaveToInstrument splits the points into binary
 * blocks or, on a serial link, into text lines. Both fill the instrument's volatile memory, which
 * CopyVolatileWave then copies under a name, so it belongs after a complete send. Failures are
 * reported through the shared CommError rather than return values. Firmware and model flags choose
 * between spellings of the commands.
 */
#include "link/AnalogTransfer.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "link/LinkState.h"
#include "link/SerialTransport.h"
#include "link/TransferProgress.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace quillon::link {
using namespace core;

// Maps -1 to 0, 0 to 8192 (8191.5 rounded to even) and 1 to 16383; values outside are clamped.
std::uint16_t LevelCode(double y) {
    double v = y;
    // Written as a negated comparison so that NaN also ends up at -1 instead of reaching the
    // integer conversion.
    if (!(v >= -1.0)) v = -1.0;
    else if (v > 1.0) v = 1.0;
    return static_cast<std::uint16_t>(std::nearbyint((v + 1.0) / 2.0 * 16383.0));
}

// Appends head, tag and payload to whatever out already holds. Head and tag have fixed lengths
// padded with spaces, and a longer head is cut. The digits of count and two commas must fit in the
// tag next to END or CON.
void AppendDataBlock(std::vector<std::uint8_t>& out, std::string_view head, bool last, std::size_t count,
                     const std::uint8_t* payload, std::size_t payloadBytes) {
    const std::size_t start = out.size();
    out.resize(start + BlockHeadLength + BlockTagLength + payloadBytes, ' ');
    // Taken after the resize, which may move the buffer.
    std::uint8_t* p = out.data() + start;
    std::memcpy(p, head.data(), std::min(head.size(), BlockHeadLength));
    char tag[BlockTagLength + 1];
    char* t = tag;
    std::memcpy(t, last ? "END," : "CON,", 4);
    t += 4;
    t = std::to_chars(t, tag + BlockTagLength, count).ptr;
    *t++ = ',';
    std::memset(t, ' ', static_cast<std::size_t>(tag + BlockTagLength - t));
    std::memcpy(p + BlockHeadLength, tag, BlockTagLength);
    if (payloadBytes) std::memcpy(p + BlockHeadLength + BlockTagLength, payload, payloadBytes);
}

std::string_view AnalogBlockHead() {
    return OldFirmwareForms() ? std::string_view("DATA:DAC16_Volatile,") : std::string_view("DATA:DAC16 Volatile,");
}

// Replaces the contents of out but keeps its capacity, so one buffer serves the whole transfer.
// Codes go low byte first on any host: 8192 is sent as 00 20 in hex.
void BuildAnalogBlock(std::vector<std::uint8_t>& out, const WavePoint* points, std::size_t first, std::size_t n,
                      bool last) {
    out.clear();
    AppendDataBlock(out, AnalogBlockHead(), last, n, nullptr, 0);
    const std::size_t at = out.size();
    out.resize(at + 2 * n);
    std::uint8_t* p = out.data() + at;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t c = LevelCode(points[first + i].Y);
        p[2 * i] = static_cast<std::uint8_t>(c & 0xFF);
        p[2 * i + 1] = static_cast<std::uint8_t>(c >> 8);
    }
}

// A quarter of the baud rate, so 9600 gives lines of up to 2400 characters.
std::size_t CodeLineLength(std::int32_t baud) {
    const double l = std::nearbyint(static_cast<double>(baud) / 4.0);
    return static_cast<std::size_t>(std::clamp(l, 0.0, 65534.0));
}

std::string_view AnalogLineHead() {
    return OldFirmwareForms() ? std::string_view("DATA:DAC_Volatile,") : std::string_view("DATA:DAC Volatile,");
}

// Writes as many codes as fit and returns how many, so the caller can advance. from must be below
// total, because the end of the function removes a trailing comma that exists only after at least
// one code.
std::size_t BuildCodeLine(std::string& line, std::string_view head, const WavePoint* points, std::size_t from,
                          std::size_t total, std::size_t lineLength) {
    // With the 18-character head, used characters of codes, one comma removed and ",CON" added, a
    // line is used + 21 long and so stays within lineLength.
    const std::size_t budget = lineLength > 21 ? lineLength - 21 : 0;
    line.assign(head);
    const std::size_t codesAt = line.size();
    line.resize(codesAt + budget + 8);
    char* base = line.data() + codesAt;
    std::size_t used = 0, taken = 0;
    while (from + taken < total) {
        char digits[8];
        char* e = std::to_chars(digits, digits + 8, LevelCode(points[from + taken].Y)).ptr;
        const std::size_t len = static_cast<std::size_t>(e - digits);
        // The first code is taken even when it exceeds the budget; otherwise the callers' loops
        // would never advance.
        if (used + len + 1 > budget && taken > 0) break;
        if (used + len + 1 > line.size() - codesAt) line.resize(codesAt + used + len + 1 + 8), base = line.data() + codesAt;
        std::memcpy(base + used, digits, len);
        base[used + len] = ',';
        used += len + 1;
        ++taken;
    }
    line.resize(codesAt + used - 1);  // the last comma
    if (from + taken < total) line += ",CON";
    return taken;
}

std::int32_t ModelPointLimit(int family) {
    switch (family) {
        case 0: return 4096;
        case 1: return 524288;
        default: return 1048576;
    }
}

namespace {
// Sending accounts for the first 90 percent, so half the points give 45. total must not be zero.
int Progress(std::size_t sent, std::size_t total) {
    return static_cast<int>(std::min(90.0, std::nearbyint(90.0 * static_cast<double>(sent) / static_cast<double>(total))));
}
}  // namespace

// Refuses an empty wave, one above the model's limit, or one claiming more points than it holds,
// before anything is sent. If a send fails midway, saveProgress stays at the last completed part.
void SendAnalogWaveToInstrument(const AnalogWaveRecord& wave, int& saveProgress, const SaveProgressView& view) {
    const std::int32_t n = wave.DataDots;
    saveProgress = 0;
    if (n < 1) {
        platform::ShowMessage(MessageText(18), "");
        CommError = true;
        return;
    }
    const std::int32_t limit = ModelPointLimit(ModelFamily);
    if (n > limit || static_cast<std::size_t>(n) > wave.Points.size()) {
        platform::ShowMessage(MessageText(19) + std::to_string(limit), "");
        CommError = true;
        return;
    }
    if (view.show) view.show(true);
    TransferProgress progress(TransferStep::SendingWave);
    const std::size_t total = static_cast<std::size_t>(n);
    const WavePoint* points = wave.Points.data();
    if (IOType != IoSerial) {
        std::vector<std::uint8_t> block;
        block.reserve(BlockHeadLength + BlockTagLength + 2 * BlockCodes);
        // Rounds up, so a partly filled last block is counted.
        const int blocks = static_cast<int>((total + BlockCodes - 1) / BlockCodes);
        int sent = 0;
        std::size_t s = 0;
        while (s < total) {
            const bool last = s + BlockCodes >= total;
            const std::size_t count = last ? total - s : BlockCodes;
            progress.Count(TransferUnit::Blocks, ++sent, blocks);
            BuildAnalogBlock(block, points, s, count, last);
            SendInstrumentBlock(block.data(), block.size());
            if (CommError) return;
            platform::Sleep(200);
            s += count;
            saveProgress = Progress(s, total);
            if (view.set) view.set(saveProgress);
            platform::DoEvents();
        }
    } else {
        std::string line;
        const std::size_t length = CodeLineLength(BaudRate);
        line.reserve(length + 16);
        // The lines are counted first (they carry as many codes as fit).
        int lines = 0;
        // A trial run with the same arguments as the sending loop, so both split the points alike
        // and the total shown is right.
        for (std::size_t at = 0; at < total; ++lines) at += BuildCodeLine(line, AnalogLineHead(), points, at, total, length);
        int sent = 0;
        std::size_t s = 0;
        while (s < total) {
            s += BuildCodeLine(line, AnalogLineHead(), points, s, total, length);
            progress.Count(TransferUnit::Lines, ++sent, lines);
            SendInstrumentCommand(line);
            if (CommError) return;
            if (!WaitParseFinished()) return;
            saveProgress = Progress(s, total);
            if (view.set) view.set(saveProgress);
            platform::DoEvents();
        }
    }
    saveProgress = 90;
    if (view.set) view.set(saveProgress);
}

// The pauses give the instrument time before and after the copy; a serial link also waits for
// parsing to finish.
void CopyVolatileWave(const std::string& name) {
    TransferProgress progress(TransferStep::StoringWave, name);
    platform::DoEvents();
    platform::Sleep(3000);
    platform::DoEvents();
    SendInstrumentCommand("DATA:COPY " + name);
    if (CommError) return;
    platform::Sleep(7000);
    if (IOType == IoSerial) WaitParseFinished();
}

// Up to 15 significant digits, switching to an exponent for very large or small values: 1000 stays
// "1000", 0.00001 becomes "1E-05".
std::string InstrumentNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string s = buffer;
    // The C library writes its own locale's point; the instrument reads ".".
    for (char& c : s)
        if (c == ',') c = '.';
    return s;
}

void ActivateUserWave(const AnalogWaveRecord& wave, const std::string& nameIn) {
    std::string name = nameIn;
    if (name == "NEG_RAMP" && (TenSlotModel || OldFirmwareForms())) name = "NEGRAMP";
    const int pause = IOType == IoSerial ? 200 : 100;
    TransferProgress progress(TransferStep::Activating, nameIn);
    SendInstrumentCommand("FUNction:USER " + name);
    // Kept aside because the second command is sent regardless, and the first failure must still
    // show in CommError at the end.
    const bool functionFailed = CommError;
    platform::Sleep(pause);
    const double period = wave.Period;
    // The reciprocal is tested too: a period of 1E-310 is positive and finite, yet its frequency
    // overflows.
    if (!(period > 0.0) || !std::isfinite(period) || !std::isfinite(1.0 / period) || !std::isfinite(wave.Vpp)) {
        platform::ShowMessage(LanguageIndex != 0 ? "The period of the waveform is not valid."
                                                 : "波形的周期无效。",
                              "");
        CommError = true;
        return;
    }
    const double f = 1.0 / period;
    platform::Sleep(100);
    // A period of 0.001 and a Vpp of 5 give "APPLy:USER 1000,5,0".
    SendInstrumentCommand("APPLy:USER " + InstrumentNumber(f) + "," + InstrumentNumber(wave.Vpp) + ",0");
    platform::Sleep(pause);
    if (functionFailed) CommError = true;
}

// The order of the tests matters: a ten-slot model of family 0 gets the space and comma form even
// with old firmware.
std::string RenameCommand(const std::string& oldName, const std::string& newName) {
    if (ModelFamily == 0 && TenSlotModel) return "DATA:REName " + oldName + "," + newName;
    if (ModelFamily == 1 || OldFirmwareForms()) return "DATA:REName," + oldName + "," + newName;
    return "DATA:REName " + oldName + " " + newName;
}

}  // namespace quillon::link
