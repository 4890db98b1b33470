#pragma once
// The digital pattern file (".DPAT"): a digital document as CR LF text lines,
// one item a line, in the number form of the waveform text files. The writer
// produces the bytes of a document; the reader parses a file into a separate
// record and checks every value before anything of the program is touched.
#include "digital/DigitRecords.h"
#include "files/AnalogFiles.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillon::files {

// Limits the reader holds a file to. A document may be longer in samples and
// rows than its length in dots (a paste grows it), so those have their own.
constexpr std::int32_t MaxPatternDots = 1048576;
constexpr std::int32_t MaxPatternSamples = 4194304;
constexpr double MinPatternRate = 1.0;
constexpr double MaxPatternRate = 2000000.0;
constexpr int MaxPatternStartNumber = 100;
// The longest row name read: the longest name the name box of the insert
// dialog takes (32767 characters, a line edit's own limit) with the member
// number that splitting a bus appends to it (start number 0..100 plus member
// 0..15: at most three digits), so that every name the program can make opens
// again.
constexpr std::size_t MaxPatternNameLength = 32767 + 3;

// A row name the reader takes: 1..MaxPatternNameLength characters, each a
// letter A-Z or a-z, a digit or "_" (the characters a name can be typed with).
bool IsPatternName(std::string_view name);

// Writes the file of a document (only read): header, sample words, rows with
// their member bits. Counts beyond the record's arrays are limited to them.
// False once the sink failed.
bool WriteDigitalPatternFile(const digital::DigitWaveRecord& doc, ByteSink& sink);

// A row name that the file cannot hold (it would break its line).
bool PatternNameBreaksLine(const std::string& name);

struct DigitalReadResult {
    ReadStatus Status = ReadStatus::Invalid;
    int Line = 0;         // the line at fault (1-based); 0 when the fault is the whole document's
    std::string Error;    // the system's reason (Unreadable) or the document's fault (Invalid);
                          // with Line, what is wrong on that line (may be empty)
    digital::DigitWaveRecord Doc;  // the file's fields; everything else as a new record has it
};

// Reads a pattern file. On Ok, Doc holds MaxDots, Rate, Position, RowCount,
// ChannelCount, SampleLength, ChannelMask, SampleLength + 1 sample words (the
// last 0) and RowCount + 1 rows (the last empty), with flags as true/false and
// selections clear; the document passes ValidateDigitDocument.
DigitalReadResult ReadDigitalPatternFile(const std::string& path);

}  // namespace quillon::files
