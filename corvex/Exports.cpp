// The exported flat interface of the library: each function hands its
// arguments to the internal routine of the same name.
#include "corvex/Corvex.h"
#include "corvex/Numeric.h"

using namespace quillon;

namespace {
// Gives the corvex routines plain C entry points: each call passes straight through on the
// caller's own arrays, with no copy or lock in between. Signed sample words are viewed as unsigned
// here, because the bit routines work in unsigned arithmetic. The bool results of the digital
// routines are dropped, so a call refused for a bad count, bit or pointer returns like any other
// and leaves its outputs as they were.
inline uint32_t* U(int32_t* p) { return reinterpret_cast<uint32_t*>(p); }
inline const uint32_t* U(const int32_t* p) { return reinterpret_cast<const uint32_t*>(p); }
}  // namespace

extern "C" {

int32_t nCorvex = 0;

int fnCorvex(void) { return 42; }

// Channels count from 1 here: channel 3 shifts the source left by 2, so a source word of 1 sets
// bit 2. The result is ORed in, so bits already set stay set.
void Repeatpastec(int32_t* words, int32_t count, int32_t channel, const int32_t* source) {
    corvex::RepeatPaste(U(words), count, channel, U(source));
}

// The masked word is shifted right as a signed value: channel 32 with bit 31 kept gives -1, not 1.
void Stallchannel(const int32_t* source, int32_t count, int32_t channel, int32_t mask,
                  int32_t* destination) {
    corvex::StallChannel(U(source), count, channel, static_cast<uint32_t>(mask), U(destination));
}

// Bits count from 0 here, and the mask decides what survives before level << bit is ORed in; level
// 0 clears the bit only if the mask leaves it out.
void Dealvalue(int32_t* words, int32_t count, int32_t bit, int32_t mask, int32_t level) {
    corvex::DealValue(U(words), count, bit, static_cast<uint32_t>(mask), level);
}

// Equal bits are toggled once, not twice, so the call still inverts that channel.
void Dealinv(int32_t* words, int32_t count, int32_t bitA, int32_t bitB) {
    corvex::DealInv(U(words), count, bitA, bitB);
}

// Even-indexed words go low and odd ones high, so five words give low, high, low, high, low.
void DealClock(int32_t* words, int32_t count, int32_t bitA, int32_t bitB) {
    corvex::DealClock(U(words), count, bitA, bitB);
}

// Exchanges bit fields b..a and d..c, counted from 1, with d..c the higher one: a=2, b=1, c=4, d=3
// turns 6 into 9.
void Downvalue(int32_t* words, int32_t count, int32_t a, int32_t b, int32_t c, int32_t d) {
    corvex::DownValue(U(words), count, a, b, c, d);
}

// The first listed bit takes the most significant value bit. Start 0, maximum 2, increment 1, hold
// 2 gives 0,0,1,1,2,2,0,0; hold 0 never advances.
void Counting(int32_t* words, int32_t count, int32_t start, int32_t maximum, int32_t increment,
              int32_t hold, const int32_t* bits, int32_t bitCount) {
    corvex::Counting(U(words), count, start, maximum, increment, hold, bits, bitCount);
}

void Evaluatearray(int32_t* destination, int32_t count, const int32_t* source) {
    corvex::EvaluateArray(U(destination), count, U(source));
}

// Products are cut toward zero and ORed into the destination, so 5 * 0.5 adds the bits of 2 to
// what is there.
void Sortvaluerefresh(const int32_t* words, int32_t count, int32_t* destination, int32_t mask,
                      double factor) {
    corvex::SortValueRefresh(U(words), count, U(destination), static_cast<uint32_t>(mask), factor);
}

void MaxMin(const CorvexWavePoint* points, int32_t count, double* maxPosition,
            double* minPosition) {
    corvex::MaxMin(points, count, maxPosition, minPosition);
}

void drawcurves(CorvexWavePoint* points, int32_t firstIndex, int32_t count, int16_t waveType,
                float amplitude, float offset, int32_t cycles, float phase, int16_t duty,
                int32_t pulseWidth, int32_t pulseSlope, int16_t symmetry, int16_t overZero,
                float damping) {
    // Fields are set by name because several neighbours share a type, and a swapped pair would
    // still compile.
    corvex::ShapeArgs args;
    args.waveType = waveType;
    args.amplitude = amplitude;
    args.offset = offset;
    args.cycles = cycles;
    args.phase = phase;
    args.duty = duty;
    args.pulseWidth = pulseWidth;
    args.pulseSlope = pulseSlope;
    args.symmetry = symmetry;
    args.overZero = overZero;
    args.damping = damping;
    // The tick count is read anew on each call and is not something the caller can pass.
    corvex::DrawCurves(points, firstIndex, count, args, corvex::TickCount());
}

void clipboardet(CorvexWavePoint* points, CorvexWavePoint* scratch, int32_t count,
                 int32_t added) {
    corvex::ClipboardResample(points, scratch, count, added);
}

void resizewv(CorvexWavePoint* points, CorvexWavePoint* scratch, int32_t count, int32_t added,
              int32_t levelPercent, int32_t firstX) {
    corvex::Resize(points, scratch, count, added, levelPercent, firstX);
}

void smoothcode(CorvexWavePoint* points, int32_t firstIndex, int32_t endIndex, int32_t width,
                double* pairs) {
    corvex::Smooth(points, firstIndex, endIndex, width, pairs);
}

void CorvexDot(const CorvexWavePoint* points, CorvexPixelPoint* pixels, int32_t firstIndex,
               int32_t lastIndex, int32_t viewStart, int32_t viewEnd, double top, double bottom,
               int32_t* pixelCount, int16_t width, int16_t height) {
    corvex::Dot(points, pixels, firstIndex, lastIndex, viewStart, viewEnd, top, bottom, pixelCount,
                width, height);
}

void Fir_Calculate(CorvexWavePoint* points, int32_t count, int32_t taps, double cutoff,
                   int32_t fftSize) {
    corvex::FirLowPass(points, count, taps, cutoff, fftSize);
}

// When a destination bit is listed twice, the pair with the higher index wins.
void CopyPasteData(const int32_t* source, int32_t* destination, int32_t count,
                   const int16_t* sourceBits, const int16_t* destinationBits, int16_t bitCount) {
    corvex::CopyPasteData(U(source), U(destination), count, sourceBits, destinationBits, bitCount);
}

// The position is always written on an accepted call, runEnd only if the first dot matches: a
// match over dots 10..14 from firstDot 10 gives 15 in both.
void GetBusDifPos(const int32_t* words, int32_t rowLength, int32_t firstDot, int32_t lastDot,
                  int32_t value, double* runEnd, int32_t* position, int32_t memberCount,
                  const uint8_t* memberBits) {
    corvex::GetBusDifPos(U(words), rowLength, firstDot, lastDot, value, runEnd, position,
                         memberCount, memberBits);
}

// The flag becomes 1 only when the inclusive dot range holds both a set and a clear bit.
void GetLinkOnePixel(const int32_t* words, double firstDot, double lastDot, int16_t bit,
                     int32_t dotCount, uint8_t* flag) {
    corvex::GetLinkOnePixel(U(words), firstDot, lastDot, bit, dotCount, flag);
}

void ClearChannelValue(int32_t* words, int32_t count, int32_t lineCount, const uint8_t* lines) {
    corvex::ClearChannelValue(U(words), count, lineCount, lines);
}

void stoInitArbConstruct(int16_t* words, int16_t* nodes, int32_t lastNode, uint8_t mode,
                         int32_t wordCount) {
    corvex::ArbConstruct(reinterpret_cast<uint16_t*>(words), reinterpret_cast<uint16_t*>(nodes),
                         lastNode, mode, wordCount);
}

}  // extern "C"

CCorvex::CCorvex() = default;

// Copies nothing: the target keeps its own state.
CCorvex& CCorvex::operator=(const CCorvex&) { return *this; }
