#pragma once
// The internal C++ interface of the Corvex library. The exported functions of
// Corvex.h forward to these; each returns false, writing nothing, when its
// arguments are outside their valid range, and true when it ran.
#include "corvex/Corvex.h"

#include <cstdint>

namespace quillon::corvex {

using Point = CorvexWavePoint;
using Pixel = CorvexPixelPoint;

struct Complex {
    double re;
    double im;
};

// --- Standard shapes ---------------------------------------------------------

struct ShapeArgs {
    int16_t waveType = 0;   // 0 Sine .. 8 DC; any other value renumbers X only
    float amplitude = 0;    // A, normalised level units
    float offset = 0;       // B
    int32_t cycles = 1;     // C
    float phase = 0;        // P, degrees
    int16_t duty = 50;      // D, percent (square)
    int32_t pulseWidth = 0; // W, points (pulse)
    int32_t pulseSlope = 0; // E, points of each edge (pulse)
    int16_t symmetry = 50;  // S, percent (ramp)
    int16_t overZero = 1;   // H, zero crossings each side (sinc)
    float damping = 0;      // K (exponentials)
};

// Writes points[first .. first+count-1]. The noise shape reseeds the
// library's generator with `noiseSeed` (the export passes the tick count).
bool DrawCurves(Point* points, int32_t first, int32_t count, const ShapeArgs& args,
                uint32_t noiseSeed);

// The generator of the noise shape: state * 214013 + 2531011, draws of 15 bits.
void SeedRandom(uint32_t seed);
int RandomDraw();
// A value in [lo, hi) on a grid of 0.0001, from two draws.
double RandomInRange(double lo, double hi);
// Milliseconds of a monotonic clock, as a 32-bit count.
uint32_t TickCount();

// --- FFT and FIR low-pass ----------------------------------------------------

// Forward, unscaled FFT in natural order; 0 when done, -1 when n is not a
// power of two of at least 2 or the twiddle table cannot be had.
int FftInPlace(Complex* data, int32_t n);
// Inverse FFT of `source` into `destination`; destroys the source.
int InverseFft(Complex* source, Complex* destination, int32_t n);
// Whether the transform may use the processor's wide vector kernels (on by
// default where the processor has them); returns the previous setting. The
// results are the same either way.
bool UseWideKernels(bool on);
// Windowed-sinc low-pass of points[0 .. count-1], the wave extended
// circularly. fftSize, a power of two of at least count + taps - 1, bounds
// the transform; the filter runs through transforms of the smallest power of
// two that holds count + taps - 1 values, or term by term where that is cheaper.
bool FirLowPass(Point* points, int32_t count, int32_t taps, double cutoff, int32_t fftSize);
// Whether the term-by-term sum (count * taps products) is estimated cheaper
// than the transforms of the given size, for taps coefficients (odd).
bool FirDirectIsCheaper(int64_t count, int64_t taps, int64_t transformSize);
// Which method FirLowPass takes: the cheaper one (the default) or always the
// one named; returns the previous setting.
enum class FirMethod { Cheaper, Direct, Transform };
FirMethod UseFirMethod(FirMethod method);

// --- Extremes, display decimation, resampling --------------------------------

bool MaxMin(const Point* points, int32_t count, double* maxPosition, double* minPosition);
bool Dot(const Point* points, Pixel* pixels, int32_t first, int32_t last, int32_t viewStart,
         int32_t viewEnd, double top, double bottom, int32_t* pixelCount, int16_t width,
         int16_t height);
bool Resize(Point* points, Point* scratch, int32_t count, int32_t added, int32_t levelPercent,
            int32_t firstX);
bool ClipboardResample(Point* points, Point* scratch, int32_t count, int32_t added);
bool Smooth(Point* points, int32_t first, int32_t end, int32_t width, double* pairs);

// --- Arbitrary-waveform words ------------------------------------------------

bool ArbConstruct(uint16_t* words, uint16_t* nodes, int32_t lastNode, uint8_t mode,
                  int32_t wordCount);

// --- Digital sample words ----------------------------------------------------

bool RepeatPaste(uint32_t* words, int32_t count, int32_t channel, const uint32_t* source);
bool StallChannel(const uint32_t* source, int32_t count, int32_t channel, uint32_t mask,
                  uint32_t* destination);
bool DealValue(uint32_t* words, int32_t count, int32_t bit, uint32_t mask, int32_t level);
bool DealInv(uint32_t* words, int32_t count, int32_t bitA, int32_t bitB);
bool DealClock(uint32_t* words, int32_t count, int32_t bitA, int32_t bitB);
bool DownValue(uint32_t* words, int32_t count, int32_t a, int32_t b, int32_t c, int32_t d);
bool Counting(uint32_t* words, int32_t count, int32_t start, int32_t maximum,
              int32_t increment, int32_t hold, const int32_t* bits, int32_t bitCount);
bool EvaluateArray(uint32_t* destination, int32_t count, const uint32_t* source);
bool SortValueRefresh(const uint32_t* words, int32_t count, uint32_t* destination,
                      uint32_t mask, double factor);
bool CopyPasteData(const uint32_t* source, uint32_t* destination, int32_t count,
                   const int16_t* sourceBits, const int16_t* destinationBits, int16_t bitCount);
bool GetBusDifPos(const uint32_t* words, int32_t rowLength, int32_t firstDot, int32_t lastDot,
                  int32_t value, double* runEnd, int32_t* position, int32_t memberCount,
                  const uint8_t* memberBits);
bool GetLinkOnePixel(const uint32_t* words, double firstDot, double lastDot, int16_t bit,
                     int32_t dotCount, uint8_t* flag);
bool ClearChannelValue(uint32_t* words, int32_t count, int32_t lineCount,
                       const uint8_t* lines);

}  // namespace quillon::corvex
