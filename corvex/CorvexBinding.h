#pragma once
// The editor's side of the Corvex numeric library. The library is not linked:
// at the first call of any wrapper it is loaded by absolute path from the
// program's own folder (libcorvex.so beside the executable) and all its
// entries are looked up by name; the library then stays loaded. That first
// call is the only attempt: a missing library is not looked for again (a
// redraw may call a wrapper thousands of times).
//
// Every wrapper returns true when the library routine ran. When the library
// cannot be loaded, or lacks entries, the first call shows one message
// through platform::ShowMessage (in the user's language) naming the file and
// what failed; from then on a wrapper whose routine is not there writes
// nothing (the caller's points, words and out-values stay as they were) and
// returns false, without a further message. The entries the library has
// keep working.
//
// Arguments and their meaning are those of the exported functions in
// corvex/Corvex.h; the caller keeps every array bound described there.
#include "core/AnalogWave.h"

#include <cstdint>
#include <string>

namespace quillon::corvex {

// One plotted pixel: column from the left, row from the top of the plot.
struct PixelPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// --- Analog routines -------------------------------------------------------

// Standard shape into points[first .. first+count-1] (drawcurves).
bool CorvexDrawCurves(core::WavePoint* points, int32_t firstIndex, int32_t count, int16_t waveType,
                      float amplitude, float offset, int32_t cycles, float phase, int16_t duty,
                      int32_t pulseWidth, int32_t pulseSlope, int16_t symmetry,
                      int16_t overZero, float damping);

// FIR low-pass of points[0 .. count-1] by FFT convolution (Fir_Calculate).
bool CorvexFir(core::WavePoint* points, int32_t count, int32_t taps, double cutoff, int32_t fftSize);

// Resampling of a run to count + added points with the levels scaled
// (resizewv). `scratch` holds `count` points.
bool CorvexResize(core::WavePoint* points, core::WavePoint* scratch, int32_t count, int32_t added,
                  int32_t levelPercent, int32_t firstX);

// Positions (relative to points[0]) of the largest and smallest level (MaxMin).
bool CorvexMaxMin(const core::WavePoint* points, int32_t count, double& maxPosition,
                  double& minPosition);

// Points first..last mapped to plot pixels, consecutive duplicates dropped
// (CorvexDot). `points` and `pixels` are element 0 of their arrays.
bool CorvexDot(const core::WavePoint* points, PixelPoint* pixels, int32_t firstIndex,
               int32_t lastIndex, int32_t viewStart, int32_t viewEnd, double top,
               double bottom, int32_t& pixelCount, int16_t width, int16_t height);

// Words of the binary arbitrary-waveform file (stoInitArbConstruct).
bool CorvexArbWords(int16_t* words, int16_t* nodes, int32_t lastNode, uint8_t mode,
                    int32_t wordCount);

// --- Digital sample words ----------------------------------------------------
// Words are DigitSampleWord values (one 32-bit word per dot, bit k = channel k).

bool CorvexDealValue(uint32_t* words, int32_t count, int32_t bit, int32_t mask, int32_t level);
bool CorvexDealInv(uint32_t* words, int32_t count, int32_t bitA, int32_t bitB);
bool CorvexDealClock(uint32_t* words, int32_t count, int32_t bitA, int32_t bitB);
bool CorvexCounting(uint32_t* words, int32_t count, int32_t start, int32_t maximum,
                    int32_t increment, int32_t hold, const int32_t* bits, int32_t bitCount);
bool CorvexCopyPasteData(const uint32_t* source, uint32_t* destination, int32_t count,
                         const int16_t* sourceBits, const int16_t* destinationBits,
                         int16_t bitCount);
bool CorvexGetBusDifPos(const uint32_t* words, int32_t rowLength, int32_t firstDot,
                        int32_t lastDot, int32_t value, double& runEnd, int32_t& position,
                        int32_t memberCount, const uint8_t* memberBits);
bool CorvexGetLinkOnePixel(const uint32_t* words, double firstDot, double lastDot, int16_t bit,
                           int32_t dotCount, uint8_t& flag);

// The same digital wrappers for int32_t word arrays.
inline bool CorvexDealValue(int32_t* w, int32_t n, int32_t bit, int32_t mask, int32_t level) {
    return CorvexDealValue(reinterpret_cast<uint32_t*>(w), n, bit, mask, level);
}
inline bool CorvexDealInv(int32_t* w, int32_t n, int32_t a, int32_t b) {
    return CorvexDealInv(reinterpret_cast<uint32_t*>(w), n, a, b);
}
inline bool CorvexDealClock(int32_t* w, int32_t n, int32_t a, int32_t b) {
    return CorvexDealClock(reinterpret_cast<uint32_t*>(w), n, a, b);
}
inline bool CorvexCounting(int32_t* w, int32_t n, int32_t start, int32_t maximum,
                           int32_t increment, int32_t hold, const int32_t* bits,
                           int32_t bitCount) {
    return CorvexCounting(reinterpret_cast<uint32_t*>(w), n, start, maximum, increment, hold,
                          bits, bitCount);
}
inline bool CorvexCopyPasteData(const int32_t* s, int32_t* d, int32_t n, const int16_t* sb,
                                const int16_t* db, int16_t bitCount) {
    return CorvexCopyPasteData(reinterpret_cast<const uint32_t*>(s),
                               reinterpret_cast<uint32_t*>(d), n, sb, db, bitCount);
}
inline bool CorvexGetBusDifPos(const int32_t* w, int32_t rowLength, int32_t firstDot,
                               int32_t lastDot, int32_t value, double& runEnd,
                               int32_t& position, int32_t memberCount,
                               const uint8_t* memberBits) {
    return CorvexGetBusDifPos(reinterpret_cast<const uint32_t*>(w), rowLength, firstDot, lastDot,
                              value, runEnd, position, memberCount, memberBits);
}
inline bool CorvexGetLinkOnePixel(const int32_t* w, double firstDot, double lastDot,
                                  int16_t bit, int32_t dotCount, uint8_t& flag) {
    return CorvexGetLinkOnePixel(reinterpret_cast<const uint32_t*>(w), firstDot, lastDot, bit,
                                 dotCount, flag);
}

// --- Binding control ---------------------------------------------------------

// The file the binding loads: the override when one is set, otherwise
// libcorvex.so in the folder of the running program.
std::string CorvexLibraryPath();

// Makes the binding load `path` instead (empty: back to the program's folder).
// Forgets a library already bound, so the next call loads afresh and reports
// failures again. For tests and tools.
void SetCorvexLibraryPath(const std::string& path);

// How often the binding has tried to load the library since the path was
// last set: at most once.
int CorvexLoadAttempts();

}  // namespace quillon::corvex
