#pragma once
// The three analog waveform file kinds: the text file (".txt"), the CSV file
// (".csv") and the binary arbitrary-waveform file (".qwf"). Writers produce
// the bytes of a document; readers parse a file into a separate
// AnalogFileData and never touch the program's documents.
#include "core/AnalogWave.h"
#include "core/WaveLimits.h"
#include "platform/ByteSink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::files {

enum class AnalogFileKind { None, Text, Csv, Arb };

// The kind named by the last three characters of a file name, compared
// case-sensitively with "txt", "csv" and "qwf".
AnalogFileKind AnalogFileKindOf(std::string_view path);

// The identity lines (first line of each text kind).
extern const char* const AnalogTextIdentity;
extern const char* const AnalogCsvIdentity;

// ---- Number texts of the text kinds ----
// General decimal text with the locale's separator (DecimalSeparator): 15
// significant digits for a double, 7 for a float, no trailing zeros, E
// notation for very small or large magnitudes.
std::string GeneralText(double value);
std::string GeneralText(float value);
// The "0.00E-00" form: three significant digits, E and a two-digit exponent
// with a minus sign only when negative (2 -> "2.00E00", 0.00001 -> "1.00E-05").
std::string ExponentText(double value);

// Reads a number written in the user's locale (DecimalSeparator, optional E
// exponent, blanks around it); false for anything else or a value that is not
// finite.
bool ReadLocaleNumber(std::string_view text, double& out);

// ---- Writers ----
using platform::ByteSink;

class StringSink final : public ByteSink {
public:
    bool Write(const char* data, std::size_t size) override {
        bytes.append(data, size);
        return true;
    }
    std::string bytes;
};

// The text and CSV files of a document (the record is only read). Counts
// above the record's arrays are limited to them. False when the sink failed.
bool WriteAnalogTextFile(const core::AnalogWaveRecord& wave, ByteSink& sink);
bool WriteAnalogCsvFile(const core::AnalogWaveRecord& wave, ByteSink& sink);

// The word count of a binary file for `dataDots` points (4096, 524288 or
// MaxPoints; 1048576 when the wave is larger than the selected instrument).
std::int32_t ArbWordCount(std::int32_t dataDots);
// The 14-bit level code of a normalised level (clamped to -1..+1, NaN as -1).
std::uint16_t ArbLevelCode(double level);
// The words of the binary file (built by the Corvex library), zero-filled to
// ArbWordCount. Empty when the wave has no point or the library failed.
std::vector<std::int16_t> BuildArbWords(const core::AnalogWaveRecord& wave);
bool WriteArbWaveFile(const core::AnalogWaveRecord& wave, ByteSink& sink);

// ---- Readers ----
// What a file gives a document.
struct AnalogFileData {
    std::int32_t MaxDots = 0;
    std::int32_t DataDots = 0;
    double Vpp = 0.0;
    double Period = 0.0;
    std::int16_t Quantization = 0;
    std::int32_t LastIndex = 0;
    std::int32_t SegmentCount = 0;
    std::vector<core::WavePoint> Points;        // MaxDots + 1 entries
    std::vector<core::SegmentRecord> Segments;  // SegmentCount + 1 entries
    // The file's segment table was damaged and was replaced by one free
    // segment over all points.
    bool SegmentsReset = false;
    // Points of a binary file beyond the instrument's maximum, left out.
    std::int64_t DroppedPoints = 0;
};

enum class ReadStatus { Ok, Invalid, Unreadable };

// The limit of the selected instrument that a refused file's value lies
// outside (None: the file is malformed instead).
using ReadLimit = core::WaveLimit;

struct AnalogReadResult {
    ReadStatus Status = ReadStatus::Invalid;
    int Line = 0;       // the line at fault of a text kind (1-based), 0 when none
    std::string Error;  // system reason when the file could not be read
    ReadLimit Limit = ReadLimit::None;
    double LimitValue = 0.0;  // the file's value that lies outside the limit
    AnalogFileData Data;
};

// The text and CSV files are read whole and, when large, in parts on threads;
// the points and the line a refusal names are those of reading line by line.
AnalogReadResult ReadAnalogTextFile(const std::string& path);
AnalogReadResult ReadAnalogCsvFile(const std::string& path);
// Amplitude, period and quantisation come from the stored property defaults.
AnalogReadResult ReadArbWaveFile(const std::string& path);
AnalogReadResult ReadAnalogFile(const std::string& path, AnalogFileKind kind);

// How the text and CSV readers share a file among threads: up to `threads`
// threads, the calling thread among them, with at least `minimumBytes` of the
// file for each; they take its parts (a few for each thread) in turn, reading
// them and then parsing them, after the calling thread has read the header's
// short part (with one thread, the calling thread reads the whole file; with
// none, it reads the file line by line as it comes, without holding it).
// The split in use is kept for the run; tests and benchmarks set their own.
struct TextReadSplit {
    int threads = 1;
    std::size_t minimumBytes = 0;
};
TextReadSplit TextReadSplitInUse();
void SetTextReadSplit(const TextReadSplit& split);

// Tests whether a segment table tiles points 0..dataDots-1 with lengths that
// match their bounds and wave types of the known kinds.
bool SegmentTableIsSound(const std::vector<core::SegmentRecord>& segments, std::int32_t count,
                         std::int32_t dataDots);
// One free segment over points 0..dataDots-1 (plus the spare entry).
std::vector<core::SegmentRecord> SingleFreeSegment(std::int32_t dataDots);

}  // namespace quillon::files
