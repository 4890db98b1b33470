#pragma once
// Numbered messages in Chinese and English, and the status labels of the
// main window that show them.
#include <string>

namespace quillon::core {

// String-table id of message n in the current language.
int MessageResId(int n);
// The text of message n in the current language; empty when it has none.
std::string MessageText(int n);
// The text stored under a string-table id; empty when there is none.
std::string StringTableText(int id);

// Writes message n into the analog (or digital) status label that belongs to
// it; an n without a label changes nothing.
void ShowAnalogStatusMessage(int n);
void ShowDigitalStatusMessage(int n);

// "No usable waveform data" in the current language: the import's refusal.
std::string NoWaveDataText();

// The refusal of an empty entry field by a dialog, in the current language.
std::string EmptyValueText();

// The question before new properties shorten a wave below its defined
// points: the `count` last of them would be lost, without undo.
std::string CutPointsQuestion(long long count);

// The question before new properties empty a digital pattern: its `rows`
// rows and `dots` defined dots are discarded, without undo.
std::string DiscardPatternQuestion(int rows, long long dots);

// The labels the two routines write for n ("" when none).
std::string AnalogStatusLabelFor(int n);
std::string DigitalStatusLabelFor(int n);

}  // namespace quillon::core
