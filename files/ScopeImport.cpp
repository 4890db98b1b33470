/*
 * Turns a chosen oscilloscope capture into normalised levels, a period and a peak-to-peak voltage.
 * ImportScopeWaveFile asks for the file; ImportChosenFile reads a bounded part of it and passes
 * the bytes to ParseScopeWave, which decodes the header, picks one channel and scales its samples.
 * A refusal comes back as a ScopeParse value, which ScopeRefusalText puts into words. An accepted
 * trace must still pass the instrument's wave limits, and the caller's variables are assigned only
 * after that, so a failed import leaves them as they were.
 */
#include "files/ScopeImport.h"

#include "core/Globals.h"
#include "core/MemorySteps.h"
#include "core/Messages.h"
#include "core/WaveLimits.h"
#include "files/FileFolders.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::files {
using namespace core;

namespace {
constexpr std::size_t kHeaderSize = 272;
// Caps the memory and reading spent on one file. With the header taken off, at most 2000001 - 272
// = 1999729 samples can be used.
constexpr std::size_t kReadLimit = 2000001;

// Shifts the bytes in from the highest down, so the result does not depend on the host's byte
// order: 10 27 00 00 (hex) gives 0x2710 = 10000. There is no length test, so the caller must make
// sure that at + 3 lies inside the buffer.
std::int32_t I32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(v);
}
// The step through 16 unsigned bits brings back the sign: FF FF gives -1, not 65535.
std::int16_t I16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)));
}
// Copies the bit pattern instead of converting the number: 00 00 80 3F gives 1.0.
float F32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t bits = static_cast<std::uint32_t>(I32(b, at));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

// The tests run from the header to the samples and the first that fails decides the result. The
// trace is written only after the last of them, so a refusal leaves it as it was.
ScopeParse ParseScopeWave(const std::vector<std::uint8_t>& fileBytes, std::uint64_t fileSize,
                          std::int32_t maxPoints, ScopeTrace& trace) {
    // The file's bytes in a zero-filled buffer of the size the format is read
    // at; the tests below make sure no sample is taken from the padding.
    AllocationStep("capture buffer");
    // The fixed size also lets the header fields be read without length tests. An empty file reads
    // as zeros and ends as NoChannel.
    std::vector<std::uint8_t> b(kReadLimit, 0);
    if (!fileBytes.empty()) std::memcpy(b.data(), fileBytes.data(), std::min(fileBytes.size(), kReadLimit));

    const std::int32_t sampleCount = I32(b, 28);
    const std::int32_t ch1Scale = I32(b, 36);
    const std::int16_t ch1Position = I16(b, 40);
    const std::uint8_t ch1Shown = b[49];
    const std::int32_t ch2Scale = I32(b, 60);
    const std::int16_t ch2Position = I16(b, 64);
    const std::uint8_t ch2Shown = b[73];
    const float sampleRate = F32(b, 100);
    const std::uint8_t mode = b[142];

    if (ch1Shown == 0 && ch2Shown == 0) return ScopeParse::NoChannel;
    // When both channels are shown, channel 1 wins. Only the scale and position depend on this
    // choice; the samples start right after the header either way.
    const bool channel1 = mode == 4 || ch1Shown == 1;
    const std::int32_t scale = channel1 ? ch1Scale : ch2Scale;
    const std::int32_t position = channel1 ? ch1Position : ch2Position;

    // Refusing negative counts here also keeps the unsigned cast below from turning them into huge
    // ones.
    if (sampleCount <= 0) return ScopeParse::NoSamples;
    // Every declared sample must be in the file: a file cut short (or one
    // that is no oscilloscope file at all) would otherwise get invented data.
    if (fileSize < kHeaderSize ||
        fileSize - kHeaderSize < static_cast<std::uint64_t>(sampleCount))
        return ScopeParse::Truncated;
    // The cap comes after the size test, so a file cut short is refused even when its first
    // maxPoints samples are there. A maxPoints of zero or less means no cap.
    std::int32_t n = sampleCount;
    if (maxPoints > 0 && n > maxPoints) n = maxPoints;
    // The samples that were read (a size given apart from the bytes may be
    // larger than what the buffer holds).
    const std::int64_t room =
        static_cast<std::int64_t>(std::min(fileBytes.size(), kReadLimit)) - static_cast<std::int64_t>(kHeaderSize);
    // With fewer bytes than a header the room is negative, which is why it is signed; any n is
    // then refused.
    if (n > room) return ScopeParse::Unusable;
    // Written as a negated comparison so that NaN, for which every ordering test is false, is
    // refused too.
    if (!(sampleRate > 0.0f) || !std::isfinite(sampleRate)) return ScopeParse::BadRate;
    // Counts the samples taken, not those declared, so a capped capture gets a shorter period:
    // 1000 samples at a rate of 1000000 last 0.001 s.
    const double period = static_cast<double>(n) * (1.0 / static_cast<double>(sampleRate));
    if (!(period > 0.0) || !std::isfinite(period)) return ScopeParse::BadRate;

    // The scale is stored in millionths of a volt: 500000 gives 0.5 V per division.
    const float voltsPerDiv = static_cast<float>(static_cast<double>(scale) / 1000000.0);
    AllocationStep("capture samples");
    std::vector<float> volts(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t code = b[kHeaderSize + static_cast<std::size_t>(i)];
        // Codes fall as the voltage rises, 25 to a division. At position 0, code 125 gives k = 0
        // and 0 V, and code 100 gives k = 25, which is one division up; a position of 20 moves the
        // zero to code 105.
        const std::int32_t k = (100 - position) - (code - 25);
        volts[static_cast<std::size_t>(i)] =
            static_cast<float>(static_cast<double>(k) * static_cast<double>(voltsPerDiv) / 25.0);
    }
    // Reading the first element is allowed because n is at least 1 here.
    float maximum = volts[0], minimum = volts[0];
    for (float v : volts) {
        if (v >= maximum)
            maximum = v;
        else if (v < minimum)
            minimum = v;
    }
    // The larger magnitude scales both sides, so 0 V stays at level 0. Samples from -1 V to 3 V
    // give a peak of 3, levels from -0.33 to 1 and a vpp of 6, not 4.
    const double peak = std::max(std::fabs(static_cast<double>(maximum)), std::fabs(static_cast<double>(minimum)));
    if (!(peak > 0.0) || !std::isfinite(2.0 * peak)) return ScopeParse::NoSignal;

    AllocationStep("capture levels");
    trace.levels.resize(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        trace.levels[static_cast<std::size_t>(i)] = static_cast<double>(volts[static_cast<std::size_t>(i)]) / peak;
    trace.vpp = 2.0 * peak;
    trace.period = period;
    return ScopeParse::Ok;
}

ScopeParse ParseScopeWave(const std::vector<std::uint8_t>& bytes, std::int32_t maxPoints,
                          ScopeTrace& trace) {
    return ParseScopeWave(bytes, bytes.size(), maxPoints, trace);
}

// Only Truncated uses the two counts. Ok gives an empty text, and NoChannel returns its message
// without the closing line about the open wave.
std::string ScopeRefusalText(ScopeParse why, std::int64_t declared, std::int64_t present) {
    const bool chinese = LanguageIndex == LanguageChinese;
    std::string reason;
    switch (why) {
        case ScopeParse::Ok: return {};
        case ScopeParse::NoChannel:
            // The message of a capture without a displayed channel.
            return NoWaveDataText();
        case ScopeParse::NoSamples:
            reason = chinese ? "文件头没有声明任何采样点。" : "the file's header declares no samples.";
            break;
        case ScopeParse::Truncated:
            reason = chinese ? "文件中的采样点少于文件头声明的数目（声明 " + std::to_string(declared) +
                                   " 个，实有 " + std::to_string(present) +
                                   " 个）：它不是示波器波形文件，或者文件不完整。"
                             : "the file holds fewer samples than its header declares (" +
                                   std::to_string(declared) + " declared, " +
                                   std::to_string(present) +
                                   " present): it is no oscilloscope waveform file, or it is "
                                   "incomplete.";
            break;
        case ScopeParse::BadRate:
            reason = chinese ? "文件中的采样率不可用（不是有限的正数）。"
                             : "the file's sample rate is not usable (not a finite positive "
                               "number).";
            break;
        case ScopeParse::NoSignal:
            reason = chinese ? "所有采样点都为 0 V，或垂直刻度不可用。"
                             : "every sample is at 0 V, or the vertical scale is not usable.";
            break;
        case ScopeParse::Unusable:
            reason = chinese ? "采样点太多，无法载入。" : "the capture has more samples than can be imported.";
            break;
    }
    return NoWaveDataText() + (chinese ? "：" : ": ") + reason +
           (chinese ? "\n当前波形未被改动。" : "\nThe open wave was not changed.");
}

namespace {

// Reads, checks and takes the trace of the chosen file (see below).
bool ImportChosenFile(const std::optional<platform::FileDialogResult>& chosen,
                      std::vector<double>& levels, double& period, double& vpp) {
    // Only a regular file is read; at most kReadLimit of its bytes.
    int error = 0;
    // Holds the size of the whole file, while `have` counts the bytes read. ParseScopeWave needs
    // both: the first to find a file cut short, the second to know how many samples it really
    // holds.
    std::uintmax_t fileSize = 0;
    AllocationStep("capture read");
    std::vector<std::uint8_t> bytes(kReadLimit);
    std::size_t have = 0;
    const int fd = platform::OpenRegularFileForReading(chosen->path, error);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0)
            fileSize = static_cast<std::uintmax_t>(st.st_size);
        else
            error = errno;
        // A failed fstat skips the read; its errno was saved before close, which could overwrite
        // it.
        if (error == 0) error = platform::ReadUpTo(fd, bytes.data(), bytes.size(), have);
        ::close(fd);
    }
    if (error != 0) {
        const bool english = LanguageIndex != LanguageChinese;
        platform::ShowMessage((english ? "The file cannot be read: " + chosen->path
                                       : "无法读取文件：" + chosen->path) +
                                  "\n" + platform::ReadErrorText(error, !english),
                              "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    // Drops the unread, zero-filled tail, which would otherwise count as samples in the parser's
    // room test.
    bytes.resize(have);

    ScopeTrace trace;
    const ScopeParse parsed = ParseScopeWave(bytes, fileSize, MaxPoints, trace);
    if (parsed != ScopeParse::Ok) {
        std::int64_t declared = 0;
        // A refused file may be too short to hold the count in bytes 28 to 31; 0 is then passed
        // on.
        if (bytes.size() >= 32) declared = I32(bytes, 28);
        // The comparison comes first because the unsigned subtraction would wrap for a file
        // shorter than the header.
        const std::int64_t present =
            fileSize > kHeaderSize ? static_cast<std::int64_t>(fileSize - kHeaderSize) : 0;
        platform::ShowMessage(ScopeRefusalText(parsed, declared, present), "Quillon",
                              platform::MsgButtons::Ok, platform::MsgIcon::None);
        return false;
    }
    // The wave must keep to the selected instrument's limits, as any file
    // it is saved to will be tested against them when it is opened again.
    const bool english = LanguageIndex != LanguageChinese;
    const auto taken = static_cast<std::int64_t>(trace.levels.size());
    if (const auto breach = FindWaveLimitBreach(taken, trace.vpp, trace.period)) {
        platform::ShowMessage((english ? "The capture cannot be imported: " : "无法载入此波形：") +
                                  WaveLimitText(*breach, english) +
                                  (english ? "\nThe open wave was not changed." : "\n当前波形未被改动。"),
                              "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    // Needs no length test: an Ok result means that the whole header and at least one sample were
    // read.
    const std::int64_t declared = I32(bytes, 28);
    // True only when MaxPoints cut the capture. This is a notice, not a refusal, and the import
    // goes on.
    if (declared > taken)
        platform::ShowMessage(
            english ? "The capture holds " + std::to_string(declared) + " samples; the selected instrument, " +
                          InstrumentTypeName() + ", takes at most " + std::to_string(taken) +
                          " points, so only the first " + std::to_string(taken) +
                          " samples were imported and their period taken."
                    : "此波形有 " + std::to_string(declared) + " 个采样点；所选仪器 " + InstrumentTypeName() +
                          " 最多可用 " + std::to_string(taken) + " 个点，因此只载入了前 " +
                          std::to_string(taken) + " 个采样点，周期按这些点计算。",
            "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::None);
    // The three results are handed over together, after the last point at which the import can be
    // refused.
    levels = std::move(trace.levels);
    period = trace.period;
    vpp = trace.vpp;
    return true;
}

}  // namespace

// Cancelling returns false without a message. Running out of memory anywhere in the reading or
// parsing is caught here and told like a read error, with the three outputs still unchanged.
bool ImportScopeWaveFile(std::vector<double>& levels, double& period, double& vpp) {
    platform::FileDialogRequest request;
    request.title = "Open Waveform file";
    request.filter = "波形文件 (*.wfm)|*.wfm";
    request.initialFolder = FileDialogStartFolder();
    const auto chosen = platform::AskForFile(request);
    if (!chosen || chosen->path.empty()) return false;
    try {
        return ImportChosenFile(chosen, levels, period, vpp);
    } catch (const std::bad_alloc&) {
        const bool english = LanguageIndex != LanguageChinese;
        platform::ShowMessage((english ? "The file cannot be read: " + chosen->path
                                       : "无法读取文件：" + chosen->path) +
                                  "\n" + core::NotEnoughMemoryText(english),
                              "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
}

}  // namespace quillon::files
