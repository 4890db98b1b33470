#include "files/ScopeImport.h"

#include "core/Globals.h"
#include "files/FileFolders.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace {
constexpr std::size_t kHeaderSize = 272;
constexpr std::size_t kReadLimit = 2000001;

std::int32_t I32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(v);
}
std::int16_t I16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)));
}
float F32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t bits = static_cast<std::uint32_t>(I32(b, at));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

const char* kNoData = "没有可用的波形数据";
}  // namespace

ScopeParse ParseScopeWave(const std::vector<std::uint8_t>& fileBytes, std::int32_t maxPoints,
                          ScopeTrace& trace) {
    // The file's bytes in a zero-filled buffer of the size the format is read at.
    std::vector<std::uint8_t> b(kReadLimit, 0);
    std::memcpy(b.data(), fileBytes.data(), std::min(fileBytes.size(), kReadLimit));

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
    const bool channel1 = mode == 4 || ch1Shown == 1;
    const std::int32_t scale = channel1 ? ch1Scale : ch2Scale;
    const std::int32_t position = channel1 ? ch1Position : ch2Position;

    std::int32_t n = sampleCount;
    if (maxPoints > 0 && n > maxPoints) n = maxPoints;
    // Only samples inside the part of the file that is read can be taken.
    const auto room = static_cast<std::int32_t>(kReadLimit - kHeaderSize);
    if (n <= 0 || n > room) return ScopeParse::Unusable;
    if (!(sampleRate > 0.0f) || !std::isfinite(sampleRate)) return ScopeParse::Unusable;

    const float voltsPerDiv = static_cast<float>(static_cast<double>(scale) / 1000000.0);
    std::vector<float> volts(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t code = b[kHeaderSize + static_cast<std::size_t>(i)];
        const std::int32_t k = (100 - position) - (code - 25);
        volts[static_cast<std::size_t>(i)] =
            static_cast<float>(static_cast<double>(k) * static_cast<double>(voltsPerDiv) / 25.0);
    }
    float maximum = volts[0], minimum = volts[0];
    for (float v : volts) {
        if (v >= maximum)
            maximum = v;
        else if (v < minimum)
            minimum = v;
    }
    const double peak = std::max(std::fabs(static_cast<double>(maximum)), std::fabs(static_cast<double>(minimum)));
    if (!(peak > 0.0) || !std::isfinite(peak)) return ScopeParse::Unusable;

    trace.levels.resize(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        trace.levels[static_cast<std::size_t>(i)] = static_cast<double>(volts[static_cast<std::size_t>(i)]) / peak;
    trace.vpp = 2.0 * peak;
    trace.period = static_cast<double>(n) * (1.0 / static_cast<double>(sampleRate));
    return ScopeParse::Ok;
}

bool ImportScopeWaveFile(std::vector<double>& levels, double& period, double& vpp) {
    platform::FileDialogRequest request;
    request.title = "Open Waveform file";
    request.filter = "波形文件 (*.wfm)|*.wfm";
    request.initialFolder = FileDialogStartFolder();
    const auto chosen = platform::AskForFile(request);
    if (!chosen || chosen->path.empty()) return false;

    std::ifstream in(chosen->path, std::ios::binary);
    std::vector<std::uint8_t> bytes(kReadLimit);
    if (in) in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in && !in.eof()) {
        const bool english = LanguageIndex == LanguageEnglish;
        platform::ShowMessage(english ? "The file cannot be read: " + chosen->path
                                      : "无法读取文件：" + chosen->path,
                              "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));

    ScopeTrace trace;
    if (ParseScopeWave(bytes, MaxPoints, trace) != ScopeParse::Ok) {
        platform::ShowMessage(kNoData, "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::None);
        return false;
    }
    levels = std::move(trace.levels);
    period = trace.period;
    vpp = trace.vpp;
    return true;
}
