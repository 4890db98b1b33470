// Binds the Corvex library at run time: loaded by absolute path at the first
// call, each entry looked up by name at its first call, kept until the end.
#include "corvex/CorvexBinding.h"

#include "corvex/Corvex.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

#include <dlfcn.h>

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <type_traits>

static_assert(sizeof(WavePoint) == sizeof(CorvexWavePoint) &&
                  offsetof(WavePoint, X) == offsetof(CorvexWavePoint, X) &&
                  offsetof(WavePoint, Y) == offsetof(CorvexWavePoint, Y),
              "WavePoint crosses to the library as it is");
static_assert(sizeof(PixelPoint) == sizeof(CorvexPixelPoint) &&
                  offsetof(PixelPoint, X) == offsetof(CorvexPixelPoint, X) &&
                  offsetof(PixelPoint, Y) == offsetof(CorvexPixelPoint, Y),
              "PixelPoint crosses to the library as it is");

namespace {

enum Entry {
    kDrawCurves, kFir, kResize, kMaxMin, kDot, kArbWords, kDealValue, kDealInv, kDealClock,
    kCounting, kCopyPaste, kBusDifPos, kLinkOnePixel, kEntryCount
};

constexpr const char* kEntryNames[kEntryCount] = {
    "drawcurves", "Fir_Calculate", "resizewv", "MaxMin", "CorvexDot", "stoInitArbConstruct",
    "Dealvalue", "Dealinv", "DealClock", "Counting", "CopyPasteData", "GetBusDifPos",
    "GetLinkOnePixel"};

struct Binding {
    std::mutex lock;
    std::string overridePath;
    void* handle = nullptr;
    void* entries[kEntryCount] = {};
    bool libraryReported = false;
    bool entryReported[kEntryCount] = {};
};

Binding& State() {
    static Binding b;
    return b;
}

std::string PathLocked(const Binding& b) {
    if (!b.overridePath.empty()) return b.overridePath;
    return (std::filesystem::path(platform::ExecutableFolder()) / "libcorvex.so").string();
}

void Report(const std::string& text) {
    platform::ShowMessage(text, "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::Critical);
}

// The entry, or null after reporting why it cannot be had.
void* Resolve(Entry e) {
    std::string message;
    {
        Binding& b = State();
        std::lock_guard<std::mutex> guard(b.lock);
        if (b.entries[e]) return b.entries[e];
        const std::string path = PathLocked(b);
        if (!b.handle) {
            b.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!b.handle) {
                if (b.libraryReported) return nullptr;
                b.libraryReported = true;
                const char* why = dlerror();
                message = "The numeric library could not be loaded:\n" + path + "\n" +
                          (why ? std::string(why) + "\n" : std::string()) +
                          "The operation was not carried out.";
            }
        }
        if (b.handle) {
            dlerror();
            b.entries[e] = dlsym(b.handle, kEntryNames[e]);
            if (b.entries[e]) return b.entries[e];
            if (b.entryReported[e]) return nullptr;
            b.entryReported[e] = true;
            message = std::string("The function \"") + kEntryNames[e] +
                      "\" was not found in the numeric library:\n" + path +
                      "\nThe operation was not carried out.";
        }
    }
    Report(message);  // outside the lock: the box may run an event loop
    return nullptr;
}

template <typename Fn>
Fn* Get(Entry e) {
    return reinterpret_cast<Fn*>(Resolve(e));
}

inline CorvexWavePoint* C(WavePoint* p) { return reinterpret_cast<CorvexWavePoint*>(p); }
inline const CorvexWavePoint* C(const WavePoint* p) {
    return reinterpret_cast<const CorvexWavePoint*>(p);
}
inline int32_t* I(uint32_t* p) { return reinterpret_cast<int32_t*>(p); }
inline const int32_t* I(const uint32_t* p) { return reinterpret_cast<const int32_t*>(p); }

}  // namespace

std::string CorvexLibraryPath() {
    Binding& b = State();
    std::lock_guard<std::mutex> guard(b.lock);
    return PathLocked(b);
}

void SetCorvexLibraryPath(const std::string& path) {
    Binding& b = State();
    std::lock_guard<std::mutex> guard(b.lock);
    if (b.handle) dlclose(b.handle);
    b.handle = nullptr;
    b.overridePath = path;
    b.libraryReported = false;
    for (int e = 0; e < kEntryCount; ++e) {
        b.entries[e] = nullptr;
        b.entryReported[e] = false;
    }
}

bool CorvexDrawCurves(WavePoint* points, int32_t firstIndex, int32_t count, int16_t waveType,
                      float amplitude, float offset, int32_t cycles, float phase, int16_t duty,
                      int32_t pulseWidth, int32_t pulseSlope, int16_t symmetry,
                      int16_t overZero, float damping) {
    auto fn = Get<decltype(drawcurves)>(kDrawCurves);
    if (!fn) return false;
    fn(C(points), firstIndex, count, waveType, amplitude, offset, cycles, phase, duty, pulseWidth,
       pulseSlope, symmetry, overZero, damping);
    return true;
}

bool CorvexFir(WavePoint* points, int32_t count, int32_t taps, double cutoff, int32_t fftSize) {
    auto fn = Get<decltype(Fir_Calculate)>(kFir);
    if (!fn) return false;
    fn(C(points), count, taps, cutoff, fftSize);
    return true;
}

bool CorvexResize(WavePoint* points, WavePoint* scratch, int32_t count, int32_t added,
                  int32_t levelPercent, int32_t firstX) {
    auto fn = Get<decltype(resizewv)>(kResize);
    if (!fn) return false;
    fn(C(points), C(scratch), count, added, levelPercent, firstX);
    return true;
}

bool CorvexMaxMin(const WavePoint* points, int32_t count, double& maxPosition,
                  double& minPosition) {
    auto fn = Get<decltype(MaxMin)>(kMaxMin);
    if (!fn) return false;
    fn(C(points), count, &maxPosition, &minPosition);
    return true;
}

// The exported CorvexDot shares its name with the wrapper; its type is spelled
// out and checked against the declaration.
using DotFn = void(const CorvexWavePoint*, CorvexPixelPoint*, int32_t, int32_t, int32_t, int32_t,
                   double, double, int32_t*, int16_t, int16_t);
static_assert(std::is_same_v<decltype(static_cast<DotFn*>(&::CorvexDot)), DotFn*>);

bool CorvexDot(const WavePoint* points, PixelPoint* pixels, int32_t firstIndex,
               int32_t lastIndex, int32_t viewStart, int32_t viewEnd, double top,
               double bottom, int32_t& pixelCount, int16_t width, int16_t height) {
    auto fn = Get<DotFn>(kDot);
    if (!fn) return false;
    fn(C(points), reinterpret_cast<CorvexPixelPoint*>(pixels), firstIndex, lastIndex, viewStart,
       viewEnd, top, bottom, &pixelCount, width, height);
    return true;
}

bool CorvexArbWords(int16_t* words, int16_t* nodes, int32_t lastNode, uint8_t mode,
                    int32_t wordCount) {
    auto fn = Get<decltype(stoInitArbConstruct)>(kArbWords);
    if (!fn) return false;
    fn(words, nodes, lastNode, mode, wordCount);
    return true;
}

bool CorvexDealValue(uint32_t* words, int32_t count, int32_t bit, int32_t mask, int32_t level) {
    auto fn = Get<decltype(Dealvalue)>(kDealValue);
    if (!fn) return false;
    fn(I(words), count, bit, mask, level);
    return true;
}

bool CorvexDealInv(uint32_t* words, int32_t count, int32_t bitA, int32_t bitB) {
    auto fn = Get<decltype(Dealinv)>(kDealInv);
    if (!fn) return false;
    fn(I(words), count, bitA, bitB);
    return true;
}

bool CorvexDealClock(uint32_t* words, int32_t count, int32_t bitA, int32_t bitB) {
    auto fn = Get<decltype(DealClock)>(kDealClock);
    if (!fn) return false;
    fn(I(words), count, bitA, bitB);
    return true;
}

bool CorvexCounting(uint32_t* words, int32_t count, int32_t start, int32_t maximum,
                    int32_t increment, int32_t hold, const int32_t* bits, int32_t bitCount) {
    auto fn = Get<decltype(Counting)>(kCounting);
    if (!fn) return false;
    fn(I(words), count, start, maximum, increment, hold, bits, bitCount);
    return true;
}

bool CorvexCopyPasteData(const uint32_t* source, uint32_t* destination, int32_t count,
                         const int16_t* sourceBits, const int16_t* destinationBits,
                         int16_t bitCount) {
    auto fn = Get<decltype(CopyPasteData)>(kCopyPaste);
    if (!fn) return false;
    fn(I(source), I(destination), count, sourceBits, destinationBits, bitCount);
    return true;
}

bool CorvexGetBusDifPos(const uint32_t* words, int32_t rowLength, int32_t firstDot,
                        int32_t lastDot, int32_t value, double& runEnd, int32_t& position,
                        int32_t memberCount, const uint8_t* memberBits) {
    auto fn = Get<decltype(GetBusDifPos)>(kBusDifPos);
    if (!fn) return false;
    fn(I(words), rowLength, firstDot, lastDot, value, &runEnd, &position, memberCount, memberBits);
    return true;
}

bool CorvexGetLinkOnePixel(const uint32_t* words, double firstDot, double lastDot, int16_t bit,
                           int32_t dotCount, uint8_t& flag) {
    auto fn = Get<decltype(GetLinkOnePixel)>(kLinkOnePixel);
    if (!fn) return false;
    fn(I(words), firstDot, lastDot, bit, dotCount, &flag);
    return true;
}
