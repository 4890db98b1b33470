/*
 * Fetches a stored wave from a USB instrument and turns it into an analog wave document. Load
 * fills the name list through ReadCatalog, a click picks a name, and LoadWave takes it through
 * ReadWords and ReadBackData to ReadBackExchange, which first gets the length and then the data
 * pieces. LoadWave then asks for frequency, offset and amplitude, scales the words with
 * ReadBackLevel and fills a free slot. CommError and LinkConnected are shared with the transport
 * and tested after its calls, because a write or the events let through may end the link. Once
 * BeginRead has run, a read must end in Opened or EndWithoutResult, which clear the busy flag.
 */
#include "link/ReadBack.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/MemorySteps.h"
#include "core/Messages.h"
#include "core/WaveLimits.h"
#include "link/Catalog.h"
#include "link/LinkState.h"
#include "link/TransferProgress.h"
#include "link/UsbTransport.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace quillon::link {
using namespace core;

namespace {
bool English() { return LanguageIndex != 0; }

// Both texts are built by the caller, and LanguageIndex picks one when the message is shown; 0
// means Chinese.
void ReadBackMessage(const std::string& english, const std::string& chinese) {
    platform::ShowMessage(English() ? english : chinese, "Quillon", platform::MsgButtons::Ok,
                          platform::MsgIcon::Warning);
}
}  // namespace

std::vector<std::string> SplitUploadCatalog(const std::string& reply, std::size_t max) {
    std::vector<std::string> items;
    std::string r = reply;
    // p is the position just behind the next comma, or 0 when no comma is left, which marks the
    // last name.
    std::size_t p = r.find(',') == std::string::npos ? 0 : r.find(',') + 1;
    bool last = false;
    while (p < r.size() && !last) {
        std::size_t end = p;
        if (p == 0) {
            std::size_t nul = r.find('\0');
            // A last name without its NUL, or with nothing before it, discards the names already
            // collected too, so a cut-off reply never gives a partial list.
            if (nul == std::string::npos || nul + 1 < 2) return {};
            p = nul + 1;
            end = p;
            last = true;
        }
        // Drops one character before the name, and one after it together with the delimiter. For
        // "ABC", with its quotes and comma, end is 6, so three characters from index 1 give ABC.
        // An entry shorter than three characters gives an empty item.
        std::string item = end >= 3 ? r.substr(1, end - 3) : std::string();
        if (IsWaveNameText(item) && items.size() < max) items.push_back(item);
        // r is cut to start at the next entry, so the positions above always count from the
        // beginning of an entry.
        if (p != r.size()) {
            r = r.substr(p);
            p = r.find(',') == std::string::npos ? 0 : r.find(',') + 1;
        } else {
            break;
        }
    }
    return items;
}

std::optional<double> LengthReplyCount(std::span<const std::uint8_t> reply) {
    std::size_t start = 0;
    // Searches from the back, so commas in front of the count do no harm. Without a comma start
    // stays 0 and the whole reply is read as the number; an empty reply skips the loop.
    for (std::size_t i = reply.size(); i-- > 0;)
        if (reply[i] == ',') {
            start = i + 1;
            break;
        }
    std::string text(reply.begin() + static_cast<std::ptrdiff_t>(start), reply.end());
    return LeadingNumber(text);
}

namespace {
// Why a read ended inside its message, for the messages below.
std::string BreakReason(const UsbBlockEnd& end, bool english) {
    // A failure is tested before a time-out, so an end that carries both flags is reported with
    // its specific reason.
    if (end.failed) return english ? "a garbled piece (" + end.reason + ")" : "数据块损坏（" + end.reason + "）";
    if (end.timedOut) return english ? "a time-out" : "超时";
    return english ? "more bytes than one read takes" : "超出单次读取的字节数";
}

// `received` counts the bytes of the earlier whole pieces only; those of the broken piece are
// given apart as `pieceBytes`.
void PieceBrokeOff(int piece, const UsbBlockEnd& end, std::size_t pieceBytes, std::size_t received, std::size_t want) {
    ReadBackMessage("Piece " + std::to_string(piece) + " of the wave broke off after " + std::to_string(pieceBytes) +
                        " bytes through " + BreakReason(end, true) + "; " + std::to_string(received) + " of " +
                        std::to_string(want) + " bytes had come. Nothing was opened.",
                    "第 " + std::to_string(piece) + " 个波形数据块在 " + std::to_string(pieceBytes) + " 字节后中断（" +
                        BreakReason(end, false) + "），未打开波形。");
}
// The length a reply reported, for the message that refuses it: whole, or
// in exponent form when no whole number type holds it.
std::string ReportedLength(const std::optional<double>& reported, double rounded) {
    if (!reported) return "no number";
    // The bound keeps the cast within long long, since converting a larger double that does not
    // fit would be undefined.
    if (std::fabs(rounded) < 1e15) return std::to_string(static_cast<long long>(rounded));
    char text[32];
    std::snprintf(text, sizeof text, "%g", rounded);
    return text;
}
}  // namespace

namespace {
bool ReadBackExchange(const ReadBackRequest& req, std::vector<std::uint8_t>& data, std::int32_t& count) {
    // The wave name for the progress display is what follows the last blank: "DATA:LOAD ABC" gives
    // ABC. A command without a blank is shown whole.
    const std::size_t blank = req.loadCommand.rfind(' ');
    const std::string name = blank == std::string::npos ? req.loadCommand : req.loadCommand.substr(blank + 1);
    TransferProgress progress(TransferStep::AskingLength, name);
    std::vector<std::uint8_t> block;
    UsbBlockEnd end;
    for (int attempt = 0;; ++attempt) {
        UsbWrite(req.loadCommand);
        if (CommError) return false;
        platform::DoEvents();
        platform::Sleep(4000);
        platform::DoEvents();
        // The events let through during the wait may have ended the link, so it is tested again
        // before reading.
        if (!LinkConnected) return false;
        platform::Sleep(200);
        const std::int32_t n = UsbReadBlock(block, &end);
        if (!LinkConnected) return false;
        if (n <= 0) {
            ReadBackMessage("The instrument did not answer the load request.", "仪器没有回答读取请求。");
            return false;
        }
        if (!end.complete) {
            ReadBackMessage("The instrument's answer to the load request broke off through " + BreakReason(end, true) +
                                "; nothing was opened.",
                            "仪器对读取请求的回答中断（" + BreakReason(end, false) + "），未打开波形。");
            return false;
        }
        std::optional<double> c = LengthReplyCount(std::span(block.data(), static_cast<std::size_t>(n)));
        const double rounded = c ? std::nearbyint(*c) : -1.0;
        // A zero length is asked again only while attempt is 0, 1 or 2, so the command goes out at
        // most four times; a fourth zero falls to the range check below and is refused.
        if (rounded == 0.0 && req.repeatZero && attempt < 3) continue;
        // The range is tested on the double, before the narrowing to 32 bits, so a huge reported
        // length is refused and not wrapped into a plausible count.
        if (!c || rounded < 1.0 || rounded > static_cast<double>(req.maxCount)) {
            ReadBackMessage("The instrument reported a wave length the editor cannot take: " +
                                ReportedLength(c, rounded) +
                                " (at most " + std::to_string(req.maxCount) + " points).",
                            "仪器报告的波形长度无法读取。");
            return false;
        }
        count = static_cast<std::int32_t>(rounded);
        break;
    }
    // The data come as one byte stream in pieces, one piece for every
    // repeat of the command: every piece as long as the first, the last one
    // the rest, and together exactly the length reported. A piece that
    // breaks off, or holds fewer or more bytes than that, ends the read
    // before anything is made of it (the next answer would be taken out of
    // step: another length reply read as data).
    const std::size_t want = static_cast<std::size_t>(count) * req.bytesPerItem;
    AllocationStep("read-back data");
    // Sized once for the whole wave. A bad_alloc here leaves the function and is handled in
    // ReadBackData.
    data.assign(want, 0);
    std::size_t received = 0;
    std::size_t pieceSize = 0;  // set by the first piece
    progress.Step(TransferStep::ReadingWave, name);
    for (int piece = 1; received < want; ++piece) {
        // How many pieces there are is known once the first has come.
        const int pieces = pieceSize == 0 ? 0 : static_cast<int>((want + pieceSize - 1) / pieceSize);
        progress.Count(TransferUnit::Blocks, piece, pieces);
        UsbWrite(req.loadCommand);
        if (CommError) return false;
        platform::Sleep(200);
        if (!LinkConnected) return false;
        const std::int32_t n = UsbReadBlock(block, &end);
        if (!LinkConnected) return false;
        // Only a read that brought nothing and reported no failure ends here; a piece cut off
        // part-way or garbled goes on to PieceBrokeOff.
        if (n <= 0 && !end.complete && !end.failed) {
            ReadBackMessage("The instrument sent " + std::to_string(received) + " of " + std::to_string(want) +
                                " bytes of the wave; nothing was opened.",
                            "仪器传送的波形数据不完整，未打开波形。");
            return false;
        }
        const std::size_t got = static_cast<std::size_t>(std::max<std::int32_t>(n, 0));
        if (!end.complete) {
            PieceBrokeOff(piece, end, got, received, want);
            return false;
        }
        // The first piece sets the size of the others: it may be shorter
        // than the instrument's largest piece, never longer, nor longer than
        // the wave.
        const bool first = pieceSize == 0;
        // Limiting the piece to what is still missing keeps the copy below inside `data`, and lets
        // the last piece be shorter than the first.
        const std::size_t due = std::min(first ? ReadBackPieceCap : pieceSize, want - received);
        // An empty piece is refused even when its message ended properly: it would leave pieceSize
        // at 0 and the loop without any advance.
        if (got == 0 || (first ? got > due : got != due)) {
            const std::string k = std::to_string(piece);
            ReadBackMessage("Piece " + k + " of the wave held " + std::to_string(got) + " bytes where " +
                                (first ? "at most " : "") + std::to_string(due) + " were due (" +
                                std::to_string(received) + " of " + std::to_string(want) +
                                " bytes had come). Nothing was opened.",
                            "第 " + k + " 个波形数据块的字节数（" + std::to_string(got) + "）与应有的字节数（" +
                                (first ? "至多 " : "") + std::to_string(due) + "）不符，未打开波形。");
            return false;
        }
        if (pieceSize == 0) pieceSize = got;
        std::copy_n(block.begin(), got, data.begin() + static_cast<std::ptrdiff_t>(received));
        received += got;
        // Measured in bytes received, so it reaches 100 with the last piece: 65536 of 200000 bytes
        // is reported as 33.
        if (req.progress)
            req.progress(static_cast<int>(std::nearbyint(100.0 * static_cast<double>(received) / static_cast<double>(want))));
        platform::Sleep(200);
        platform::DoEvents();
    }
    return true;
}
}  // namespace

// `data` and `count` may be partly filled when this returns false, so callers may use them only
// after true.
bool ReadBackData(const ReadBackRequest& req, std::vector<std::uint8_t>& data, std::int32_t& count) {
    try {
        if (ReadBackExchange(req, data, count)) return true;
    } catch (const std::bad_alloc&) {
        // No room for the data: told, and the read given up as any broken one.
        std::vector<std::uint8_t>().swap(data);
        platform::ShowMessage(NotEnoughMemoryText(English()));
    }
    // The instrument may be anywhere in the read-back: its next piece would
    // answer the next load request in place of the length.
    MarkUsbExchangeBroken();
    return false;
}

double ReadBackLevel(std::uint16_t word, double amplitude, double offset) {
    // Only the low 14 bits count: 0 becomes -1 and 16383 becomes 1.
    const double l = static_cast<double>(word & 0x3FFF) / 16383.0 * 2.0 - 1.0;
    // Levels are relative to a span of 20, where 1.0 stands for 10. With amplitude 10 and offset
    // 1, word 16383 gives 0.5 + 0.1 = 0.6 and word 0 gives -0.4. Amplitude 20 with offset 5 would
    // reach 1.5 and is clipped.
    double y = l * amplitude / 20.0 + offset * 2.0 / 20.0;
    if (y > 1.0) y = 1.0;
    if (y < -1.0) y = -1.0;
    return y;
}

bool IsBuiltInWave(const std::string& name) {
    return name == "EXP_RISE" || name == "EXP_FALL" || name == "NEG_RAMP" || name == "SINC" || name == "CARDIAC";
}

void UploadWaveModel::Notify() {
    if (Changed) Changed();
}

void UploadWaveModel::Load() {
    CloseRequested = false;
    Done = false;
    // Cleared before the read, because a catalogue read that gets no answer returns without
    // setting it; the list then comes out empty instead of showing earlier names.
    CatalogCount = 0;
    ReadCatalog();
    if (CommError) {
        CloseRequested = true;
        return;
    }
    const std::span<const std::string> names = NamesRead();
    // Items must be filled before ListFilled, since the click it may make checks its index against
    // them.
    Items.assign(names.begin(), names.end());
    Index = -1;
    ListFilled();
    ProgressVisible = false;
}

void UploadWaveModel::cmbAllWave_Click(int index) {
    // Clicks are ignored during a transfer, so the chosen name cannot change under a running read.
    if (TransferBusy || index < 0 || index >= static_cast<int>(Items.size())) return;
    Index = index;
    LoadEnabled = Loadable(Items[static_cast<std::size_t>(index)]);
}

void UploadWaveModel::BeginRead() {
    // While this is set, QueryUnload refuses to close the dialog and both clicks and a second
    // LoadWave return at once.
    TransferBusy = true;
    ProgressVisible = true;
    ProgressPercent = 1;
    Notify();
}

bool UploadWaveModel::ReadWords(const std::string& command, std::int32_t maxCount, bool repeatZero,
                                std::vector<std::uint8_t>& data, std::int32_t& count) {
    ReadBackRequest req;
    req.loadCommand = command;
    req.maxCount = maxCount;
    req.bytesPerItem = 2;
    req.repeatZero = repeatZero;
    // The callback holds `this` but is called only inside ReadBackData, so it does not outlive the
    // call.
    req.progress = [this](int p) {
        ProgressPercent = p;
        Notify();
    };
    return ReadBackData(req, data, count);
}

void UploadWaveModel::Opened(int slot) {
    LoadedWaveIndex = slot;
    LoadCancelled = false;
    TransferBusy = false;
    ProgressVisible = false;
    // Set before Notify, so a listener that looks at the model in Changed already finds the read
    // finished and the slot recorded.
    Done = true;
    Notify();
}

// Done and CloseRequested are left alone, so the dialog stays open and another name can be tried.
void UploadWaveModel::EndWithoutResult() {
    TransferBusy = false;
    ProgressVisible = false;
    Notify();
}

std::span<const std::string> UploadAnalogModel::NamesRead() const {
    // A view into CatalogNames, not a copy: the next catalogue read changes what it shows. Entries
    // from CatalogCount on may be left from an earlier, longer list.
    return std::span(CatalogNames.data(), static_cast<std::size_t>(CatalogCount));
}

void UploadAnalogModel::ListFilled() {
    if (CatalogCount > 1) cmbAllWave_Click(0);
}

void UploadAnalogModel::ReadUploadCatalog() {
    TransferProgress progress(TransferStep::ReadingList);
    SendInstrumentCommand("DATA:Catalog?");
    if (CommError) return;
    std::string r = QueryInstrument("DATA:Catalog?");
    platform::Sleep(1000);
    // A USB instrument that did not answer leaves the NUL alone.
    if (r.empty() || r[0] == '\0') {
        // Not again after the transport has told why.
        if (!ActionFailureTold()) platform::ShowMessage("  通讯失败！  ", "");
        return;
    }
    // Passing the array's size as the maximum keeps the copy loop below within CatalogNames.
    std::vector<std::string> names = SplitUploadCatalog(r, CatalogNames.size());
    if (names.empty()) platform::ShowMessage(MessageText(20), "");
    for (std::size_t i = 0; i < names.size(); ++i) CatalogNames[i] = names[i];
    CatalogCount = static_cast<int>(names.size());
}

void UploadAnalogModel::LoadWave() {
    if (TransferBusy || Index < 0 || Index >= static_cast<int>(Items.size())) return;
    // Tested before the exchange, so a full editor does not cost the user a long read first.
    if (AnalogWindowCount + 1 > MaxAnalogWindows) {
        platform::ShowMessage(English() ? "Exceed maximum file numbers limit" : "波形文件数目达到上限");
        CloseRequested = true;
        return;
    }
    const std::string name = Items[static_cast<std::size_t>(Index)];
    if (IsBuiltInWave(name)) return;
    BeginRead();
    TransferProgress progress(TransferStep::AskingLength, name);
    std::vector<std::uint8_t> data;
    std::int32_t count = 0;
    // Zero lengths are asked again only on the ten-slot model.
    if (!ReadWords("DATA:LOAD " + name, MaxPoints, TenSlotModel, data, count)) return EndWithoutResult();
    progress.Step(TransferStep::ReadingSettings);
    double values[3] = {0, 0, 0};
    // The order fixes the use of `values`: 0 is the frequency, 1 the offset, 2 the amplitude.
    const char* queries[3] = {"FREQuency?", "VOLTage:OFFSet?", "VOLTage?"};
    for (int i = 0; i < 3; ++i) {
        std::string reply = CutAtNul(QueryInstrument(queries[i]));
        if (CommError) return EndWithoutResult();
        std::optional<double> v = LeadingNumber(reply);
        // The frequency must be above zero because the period is its reciprocal; offset and
        // amplitude may be any number.
        if (!v || (i == 0 && *v <= 0.0)) {
            ReadBackMessage(std::string("The instrument's answer to ") + queries[i] + " is not a usable number: \"" +
                                reply + "\"; nothing was opened.",
                            std::string("仪器对 ") + queries[i] + " 的回答不是可用的数值，未打开波形。");
            return EndWithoutResult();
        }
        values[i] = *v;
    }
    // The wave must keep to the selected instrument's limits, as any file it
    // is saved to will be tested against them when it is opened again.
    const double vpp = 20.0, period = 1.0 / values[0];
    if (const auto breach = FindWaveLimitBreach(count, vpp, period)) {
        ReadBackMessage("The wave " + name + " cannot be opened: " + WaveLimitText(*breach, true),
                        "无法打开波形 " + name + "：" + WaveLimitText(*breach, false));
        return EndWithoutResult();
    }
    std::optional<int> slot = FindFreeAnalogSlot();
    if (!slot) {
        platform::ShowMessage(English() ? "Exceed maximum file numbers limit" : "波形文件数目达到上限");
        return EndWithoutResult();
    }
    // Memory running out for the points is told; nothing is opened and the
    // free slot stays as it was.
    std::vector<WavePoint> points;
    std::string waveName;
    try {
        AllocationStep("read-back points");
        // One point more than the count is allocated; the loop below fills 0 to count - 1 and
        // leaves the last at its default.
        points.assign(static_cast<std::size_t>(count) + 1, WavePoint{});
        waveName = name;
    } catch (const std::bad_alloc&) {
        platform::ShowMessage(NotEnoughMemoryText(English()));
        return EndWithoutResult();
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t b = static_cast<std::size_t>(i) * 2;
        // The low byte comes first: 0x34 followed by 0x12 is the word 0x1234. ReadBackData has
        // made sure that two bytes per point are there.
        const std::uint16_t word = static_cast<std::uint16_t>(data[b] | (data[b + 1] << 8));
        points[static_cast<std::size_t>(i)].X = i;
        points[static_cast<std::size_t>(i)].Y = ReadBackLevel(word, values[2], values[1]);
    }
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(*slot)];
    w.DataDots = count;
    w.Vpp = vpp;
    w.Period = period;
    // The name and points were built beforehand and are only swapped in, so nothing can run out of
    // memory here and leave the slot half filled.
    w.WaveName.swap(waveName);
    w.Points.swap(points);
    Opened(*slot);
}

}  // namespace quillon::link
