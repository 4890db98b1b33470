// Binds the Corvex library at run time: loaded by absolute path at the first
// call, every entry looked up by name then, kept until the end. A library that
// is missing or broken is met once and reported once.
#include "corvex/CorvexBinding.h"

#include "core/Globals.h"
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

namespace quillon::corvex {
using namespace core;

// C() below casts point pointers without copying, so size and both offsets must agree; a member
// added or moved on one side stops the build here instead of garbling points.
static_assert(sizeof(WavePoint) == sizeof(CorvexWavePoint) &&
                  offsetof(WavePoint, X) == offsetof(CorvexWavePoint, X) &&
                  offsetof(WavePoint, Y) == offsetof(CorvexWavePoint, Y),
              "WavePoint crosses to the library as it is");
// The library writes its pixels straight into the caller's PixelPoint array, which needs the same
// agreement.
static_assert(sizeof(PixelPoint) == sizeof(CorvexPixelPoint) &&
                  offsetof(PixelPoint, X) == offsetof(CorvexPixelPoint, X) &&
                  offsetof(PixelPoint, Y) == offsetof(CorvexPixelPoint, Y),
              "PixelPoint crosses to the library as it is");

namespace {

// Each value indexes both kEntryNames and Binding::entries. A new entry goes before kEntryCount,
// with its name at the same position in the table. The compiler does not notice swapped names: Get
// would cast the wrong function to the wrapper's type.
enum Entry {
    kDrawCurves, kFir, kResize, kMaxMin, kDot, kArbWords, kDealValue, kDealInv, kDealClock,
    kCounting, kCopyPaste, kBusDifPos, kLinkOnePixel, kEntryCount
};

// Spelled exactly as the extern "C" declarations in Corvex.h, since dlsym looks for the plain
// name. The library exports more functions than are bound here.
constexpr const char* kEntryNames[kEntryCount] = {
    "drawcurves", "Fir_Calculate", "resizewv", "MaxMin", "CorvexDot", "stoInitArbConstruct",
    "Dealvalue", "Dealinv", "DealClock", "Counting", "CopyPasteData", "GetBusDifPos",
    "GetLinkOnePixel"};

// One instance holds the state of the binding; the functions below read and change it only while
// holding its lock.
struct Binding {
    std::mutex lock;
    std::string overridePath;
    void* handle = nullptr;
    void* entries[kEntryCount] = {};
    // The library is bound once: after the first attempt the entries stay
    // as that attempt found them, whatever it met.
    bool attempted = false;
    // Counts loads since the path was last set: 0 before the first call, 1 after it, however many
    // calls follow.
    int attempts = 0;
};

// Built at first use, so a call made during static initialisation elsewhere still finds it ready.
Binding& State() {
    static Binding b;
    return b;
}

// The caller holds the lock. A path that was set wins; otherwise the library is looked for beside
// the executable, not in the loader's search path.
std::string PathLocked(const Binding& b) {
    if (!b.overridePath.empty()) return b.overridePath;
    return (std::filesystem::path(platform::ExecutableFolder()) / "libcorvex.so").string();
}

bool Chinese() { return LanguageIndex == LanguageChinese; }

void Report(const std::string& text) {
    platform::ShowMessage(text, "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::Critical);
}

// Loads the library and looks up every entry, once. Returns the message for
// the user when the library cannot be loaded or lacks entries (the entries
// it has stay usable), else an empty text.
std::string BindLocked(Binding& b) {
    // Set before loading, so a failed attempt counts too and later calls neither retry nor report
    // again.
    b.attempted = true;
    ++b.attempts;
    const std::string path = PathLocked(b);
    // Drops any older error, so that the dlerror() below speaks of this dlopen.
    dlerror();
    // RTLD_NOW makes a library with unresolved functions fail here, where it can be reported,
    // rather than in the middle of an operation. RTLD_LOCAL keeps its names from serving libraries
    // loaded later.
    b.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!b.handle) {
        const char* why = dlerror();
        const std::string reason = why ? std::string(why) + "\n" : std::string();
        return Chinese() ? "无法加载数值运算库：\n" + path + "\n" + reason + "需要它的操作都不会执行。"
                         : "The numeric library could not be loaded:\n" + path + "\n" + reason +
                               "The operations that need it are not carried out.";
    }
    std::string missing;
    for (int e = 0; e < kEntryCount; ++e) {
        b.entries[e] = dlsym(b.handle, kEntryNames[e]);
        // Builds a quoted list: with MaxMin and CorvexDot absent it reads "MaxMin", "CorvexDot".
        // The loop goes on after a miss, so one message names them all.
        if (!b.entries[e]) missing += std::string(missing.empty() ? "\"" : ", \"") + kEntryNames[e] + "\"";
    }
    if (missing.empty()) return std::string();
    return Chinese() ? "数值运算库缺少这些函数：\n" + path + "\n" + missing + "\n需要它们的操作都不会执行。"
                     : "The numeric library lacks these functions:\n" + path + "\n" + missing +
                           "\nThe operations that need them are not carried out.";
}

// The entry, or null when the library or the entry is not there (reported
// once, at the first call).
void* Resolve(Entry e) {
    std::string message;
    void* entry = nullptr;
    {
        Binding& b = State();
        std::lock_guard<std::mutex> guard(b.lock);
        // Only the call that binds can receive a message. If several threads arrive together, the
        // others wait for the lock and then find the entries settled.
        if (!b.attempted) message = BindLocked(b);
        entry = b.entries[e];
    }
    // The mutex is not recursive: a repaint inside the box that calls a wrapper would lock it a
    // second time on this thread. By now the attempt is recorded, so such a call just gets its
    // entry or null.
    if (!message.empty()) Report(message);  // outside the lock: the box may run an event loop
    return entry;
}

// Fn is taken from the declaration in Corvex.h, so the compiler checks the wrappers' arguments
// against it. decltype does not evaluate the name, so the program needs no link to the library.
template <typename Fn>
Fn* Get(Entry e) {
    return reinterpret_cast<Fn*>(Resolve(e));
}

inline CorvexWavePoint* C(WavePoint* p) { return reinterpret_cast<CorvexWavePoint*>(p); }
inline const CorvexWavePoint* C(const WavePoint* p) {
    return reinterpret_cast<const CorvexWavePoint*>(p);
}
// Sample words cross as signed numbers with their bits unchanged: a word with only channel 31 set,
// 0x80000000, arrives negative but still has bit 31 set.
inline int32_t* I(uint32_t* p) { return reinterpret_cast<int32_t*>(p); }
inline const int32_t* I(const uint32_t* p) { return reinterpret_cast<const int32_t*>(p); }

}  // namespace

// Tells which file would be loaded, without loading it.
std::string CorvexLibraryPath() {
    Binding& b = State();
    std::lock_guard<std::mutex> guard(b.lock);
    return PathLocked(b);
}

// Unloads the current library and returns to the unbound state, so the next wrapper call loads
// from the new path and may report again. An empty path restores the default place. No wrapper may
// be running meanwhile, since its function belongs to the library being closed.
void SetCorvexLibraryPath(const std::string& path) {
    Binding& b = State();
    std::lock_guard<std::mutex> guard(b.lock);
    if (b.handle) dlclose(b.handle);
    b.handle = nullptr;
    b.overridePath = path;
    b.attempted = false;
    b.attempts = 0;
    // The old addresses point into the closed library and must not be reachable.
    for (int e = 0; e < kEntryCount; ++e) b.entries[e] = nullptr;
}

int CorvexLoadAttempts() {
    Binding& b = State();
    std::lock_guard<std::mutex> guard(b.lock);
    return b.attempts;
}

// The pattern of all the wrappers: false means the function was not there and nothing was touched;
// true means only that it was called. The library ignores arguments outside their range without
// saying so, hence the caller checks them first.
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

// The binding lock is already released when the function runs, so it does not keep calls apart.
// The library holds the filter's working arrays between calls, so callers must not let two calls
// overlap.
bool CorvexFir(WavePoint* points, int32_t count, int32_t taps, double cutoff, int32_t fftSize) {
    auto fn = Get<decltype(Fir_Calculate)>(kFir);
    if (!fn) return false;
    fn(C(points), count, taps, cutoff, fftSize);
    return true;
}

// Both arrays belong to the caller, who answers for their lengths; no length is passed for
// scratch.
bool CorvexResize(WavePoint* points, WavePoint* scratch, int32_t count, int32_t added,
                  int32_t levelPercent, int32_t firstX) {
    auto fn = Get<decltype(resizewv)>(kResize);
    if (!fn) return false;
    fn(C(points), C(scratch), count, added, levelPercent, firstX);
    return true;
}

// On false both results keep what they held before, so the caller must not read them as positions.
// With no points the library writes 0 to both.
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

// A count of 0 with a true result means there was nothing to plot; on false pixelCount is left as
// it was.
bool CorvexDot(const WavePoint* points, PixelPoint* pixels, int32_t firstIndex,
               int32_t lastIndex, int32_t viewStart, int32_t viewEnd, double top,
               double bottom, int32_t& pixelCount, int16_t width, int16_t height) {
    auto fn = Get<DotFn>(kDot);
    if (!fn) return false;
    fn(C(points), reinterpret_cast<CorvexPixelPoint*>(pixels), firstIndex, lastIndex, viewStart,
       viewEnd, top, bottom, &pixelCount, width, height);
    return true;
}

// The exported function returns nothing, so a refused set of arguments still gives true here.
bool CorvexArbWords(int16_t* words, int16_t* nodes, int32_t lastNode, uint8_t mode,
                    int32_t wordCount) {
    auto fn = Get<decltype(stoInitArbConstruct)>(kArbWords);
    if (!fn) return false;
    fn(words, nodes, lastNode, mode, wordCount);
    return true;
}

// Bit numbers run from 0 to 31; the library does nothing for others.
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

// Source comes before destination here, while the library's other copying functions differ in
// their order.
bool CorvexCopyPasteData(const uint32_t* source, uint32_t* destination, int32_t count,
                         const int16_t* sourceBits, const int16_t* destinationBits,
                         int16_t bitCount) {
    auto fn = Get<decltype(CopyPasteData)>(kCopyPaste);
    if (!fn) return false;
    fn(I(source), I(destination), count, sourceBits, destinationBits, bitCount);
    return true;
}

// The references are passed on as the library's out-pointers, so runEnd and position should be
// given values before the call in case it returns false.
bool CorvexGetBusDifPos(const uint32_t* words, int32_t rowLength, int32_t firstDot,
                        int32_t lastDot, int32_t value, double& runEnd, int32_t& position,
                        int32_t memberCount, const uint8_t* memberBits) {
    auto fn = Get<decltype(GetBusDifPos)>(kBusDifPos);
    if (!fn) return false;
    fn(I(words), rowLength, firstDot, lastDot, value, &runEnd, &position, memberCount, memberBits);
    return true;
}

// As above, flag is written by the library alone and stays unchanged when the entry is absent.
bool CorvexGetLinkOnePixel(const uint32_t* words, double firstDot, double lastDot, int16_t bit,
                           int32_t dotCount, uint8_t& flag) {
    auto fn = Get<decltype(GetLinkOnePixel)>(kLinkOnePixel);
    if (!fn) return false;
    fn(I(words), firstDot, lastDot, bit, dotCount, &flag);
    return true;
}

}  // namespace quillon::corvex
