#pragma once
/* Corvex: the numeric library of the Quillon waveform editor.
 *
 * A flat interface of plain functions, exported by name. The caller owns every
 * array; a function works from the element it is given and writes only into
 * the arrays and out-variables it is given. Arguments outside their valid
 * range (negative counts, missing arrays, bit numbers outside 0..31, values
 * that are not finite where they would become integers) make a call a no-op;
 * the caller keeps the array lengths. CorvexDot writes a count of 0 when it
 * has nothing to plot, and MaxMin of no points writes 0 and 0. The library keeps between calls only its
 * FFT twiddle table, the FIR filter's working arrays (both replaced when the
 * length changes) and the state of the noise generator: it is not
 * reentrant. */
#include <stdint.h>

#if defined(CORVEX_BUILD)
#define CORVEX_API __attribute__((visibility("default")))
#else
#define CORVEX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One analog point: its index, then its level normalised to -1..+1. */
typedef struct CorvexWavePoint {
    double X;
    double Y;
} CorvexWavePoint;

/* One plotted pixel: column from the left, row from the top. */
typedef struct CorvexPixelPoint {
    int32_t X;
    int32_t Y;
} CorvexPixelPoint;

/* --- Digital sample words (bit k of a word = channel k) --- */
CORVEX_API void Repeatpastec(int32_t* words, int32_t count, int32_t channel,
                             const int32_t* source);
CORVEX_API void Stallchannel(const int32_t* source, int32_t count, int32_t channel,
                             int32_t mask, int32_t* destination);
CORVEX_API void Dealvalue(int32_t* words, int32_t count, int32_t bit, int32_t mask,
                          int32_t level);
CORVEX_API void Dealinv(int32_t* words, int32_t count, int32_t bitA, int32_t bitB);
CORVEX_API void DealClock(int32_t* words, int32_t count, int32_t bitA, int32_t bitB);
CORVEX_API void Downvalue(int32_t* words, int32_t count, int32_t a, int32_t b, int32_t c,
                          int32_t d);
CORVEX_API void Counting(int32_t* words, int32_t count, int32_t start, int32_t maximum,
                         int32_t increment, int32_t hold, const int32_t* bits,
                         int32_t bitCount);
CORVEX_API void Evaluatearray(int32_t* destination, int32_t count, const int32_t* source);
CORVEX_API void Sortvaluerefresh(const int32_t* words, int32_t count, int32_t* destination,
                                 int32_t mask, double factor);

/* --- Analog points --- */
CORVEX_API void MaxMin(const CorvexWavePoint* points, int32_t count, double* maxPosition,
                       double* minPosition);
CORVEX_API void drawcurves(CorvexWavePoint* points, int32_t firstIndex, int32_t count,
                           int16_t waveType, float amplitude, float offset, int32_t cycles,
                           float phase, int16_t duty, int32_t pulseWidth, int32_t pulseSlope,
                           int16_t symmetry, int16_t overZero, float damping);
CORVEX_API void clipboardet(CorvexWavePoint* points, CorvexWavePoint* scratch, int32_t count,
                            int32_t added);
CORVEX_API void resizewv(CorvexWavePoint* points, CorvexWavePoint* scratch, int32_t count,
                         int32_t added, int32_t levelPercent, int32_t firstX);
CORVEX_API void smoothcode(CorvexWavePoint* points, int32_t firstIndex, int32_t endIndex,
                           int32_t width, double* pairs);
CORVEX_API void CorvexDot(const CorvexWavePoint* points, CorvexPixelPoint* pixels,
                          int32_t firstIndex, int32_t lastIndex, int32_t viewStart,
                          int32_t viewEnd, double top, double bottom, int32_t* pixelCount,
                          int16_t width, int16_t height);
CORVEX_API void Fir_Calculate(CorvexWavePoint* points, int32_t count, int32_t taps,
                              double cutoff, int32_t fftSize);

/* --- Digital sample words, continued --- */
CORVEX_API void CopyPasteData(const int32_t* source, int32_t* destination, int32_t count,
                              const int16_t* sourceBits, const int16_t* destinationBits,
                              int16_t bitCount);
CORVEX_API void GetBusDifPos(const int32_t* words, int32_t rowLength, int32_t firstDot,
                             int32_t lastDot, int32_t value, double* runEnd,
                             int32_t* position, int32_t memberCount,
                             const uint8_t* memberBits);
CORVEX_API void GetLinkOnePixel(const int32_t* words, double firstDot, double lastDot,
                                int16_t bit, int32_t dotCount, uint8_t* flag);
CORVEX_API void ClearChannelValue(int32_t* words, int32_t count, int32_t lineCount,
                                  const uint8_t* lines);

/* --- Arbitrary-waveform file words --- */
CORVEX_API void stoInitArbConstruct(int16_t* words, int16_t* nodes, int32_t lastNode,
                                    uint8_t mode, int32_t wordCount);

/* --- Library skeleton (unused by the editor) --- */
CORVEX_API int fnCorvex(void); /* returns 42 */
CORVEX_API extern int32_t nCorvex; /* 0 */

#ifdef __cplusplus
}

/* An empty class of the library skeleton. */
class CORVEX_API CCorvex {
public:
    CCorvex();
    CCorvex& operator=(const CCorvex& other);
};
#endif
