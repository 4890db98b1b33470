#pragma once
// The two digital clipboards, process-wide and in memory only, and the Cut,
// Copy, Delete, Paste and Repaste commands. Cut, Copy and Delete act on data
// when the last selection was made in the wave picture (WaveSelectMode) and on
// whole rows when it was made in the channel list (ListSelectMode); with
// neither they do nothing.
#include "digital/DigitRecords.h"

#include <cstdint>
#include <vector>

namespace quillon::digital {

// Some channel bits over a range of dots. Column k was taken from channel
// bit DataClipBits[k]; columns run from the least significant member of the
// lowest selected row upwards. Samples hold whole words (all channels) of
// dots first .. first + DataClipLength - 1, and one spare.
struct DigitDataClipboard {
    int DataClipBitCount = 0;
    std::array<std::uint8_t, MemberSlots> DataClipBits{};
    std::int32_t DataClipLength = 0;
    std::vector<DigitSampleWord> DataClipSamples;
};

// Every row of the source document with its selection state, and its whole
// sample words 0 .. ChannelClipLength - 1 (the longest picked row), and one
// spare.
struct DigitChannelClipboard {
    int ChannelClipRowCount = 0;
    std::vector<DigitEntryRecord> ChannelClipRows;
    std::int32_t ChannelClipLength = 0;
    std::vector<DigitSampleWord> ChannelClipSamples;
};

extern DigitDataClipboard DataClipboard;
extern DigitChannelClipboard ChannelClipboard;
// Both clipboards emptied (for tests; the program never empties them).
void ResetDigitClipboards();

// ---- Commands of the active digital window ----
void CutDigit();
void CopyDigit();
void DeleteDigit();
// Writes the data clipboard at the last right click (PopupX, PopupY): on a
// head line into the row's members aligned at their least significant end,
// on a member line into that member alone. Rows and SampleLength grow to
// hold it, also past MaxDots.
void PasteDigitData();
// Appends the clipboard's list-selected rows (and list-selected members of
// expanded buses as single channels) on the lowest free channel bits. Refused
// with "The channels is overflow!" when more than 16 channels would be used.
void RepasteChannels();

// ---- The data side ----
void SetDataClipAvailable(int slot, bool on);
// Fills the data clipboard from the wave selection; the selected rows are
// lengthened to their selection first (without an undo copy).
void CaptureDataClip(int slot);
void CopyData(int slot);
void CutData(int slot);
// An edit: clears the selected channel bits over the selected range.
void DeleteSelectedData(int slot);

// ---- The channel side ----
// Stores the flag and enables the Paste button by it.
void SetChannelClipAvailable(int slot, bool on);
void CaptureChannelClip(int slot);
void CopyChannels(int slot);
void CutChannels(int slot);
// An edit: removes the list-selected rows (a bus with a selected member line
// goes whole) and clears their channel bits in every sample word.
void DeleteSelectedChannels(int slot);

}  // namespace quillon::digital
