#pragma once
// The digital waveform document: one DigitWaveRecord per digital window slot,
// its channel-list rows (DigitEntryRecord), the line model of its channel list
// (DigitListModel) and the process-wide digital state: window slots, the
// active document, the two digital clipboards' availability flags, the dialog
// modes and the 28 colours of the digital window.
//
// Conventions of the whole digital editor:
// - Flags are bool. Line numbers and counts are signed int.
// - A sample word (DigitSampleWord) is one int32 per dot; bit k (k = 0..15) is
//   the level of channel bit k; bits 16..31 belong to no channel.
// - Document lines count from 0: row 0 stands on line 0, member j of an
//   expanded bus on FirstLine + j + 1, and the next row starts after the
//   row's span (Width + 1 lines for an expanded bus, else 1).
// - Member 0 of a bus is the most significant bit of its value.
// - A value made whole is the nearest whole number, halves to even.
#include "core/LargePages.h"
#include "digital/Radix.h"
#include "platform/Surface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillon::digital {

using DigitSampleWord = std::int32_t;
// A pattern's sample words; a long pattern's words (and each copy of them)
// come in large pages.
using DigitWords = std::vector<DigitSampleWord, core::LargePageAllocator<DigitSampleWord>>;
// Gives `words` n words (those added 0) in storage of exactly n: storage too
// small or too large is replaced, so that a pattern grown a few dots at a time
// holds no room it does not use and one that shrank gives its room back.
void ResizeWords(DigitWords& words, std::size_t n);

// Kind of one channel-list line; decides its tree connector.
enum DigitListLineKind : int {
    LineCollapsedBus = 0,
    LineExpandedBusHead = 1,
    LineBusMember = 2,
    LineLastBusMember = 3,
    LineSingleChannel = 4
};

constexpr int MaxChannels = 16;     // channel bits 0..15
constexpr int MemberSlots = 17;     // member arrays hold indexes 0..16
constexpr int MaxRows = 16;
constexpr int MaxListLines = 24;    // 16 channels + 8 head lines
constexpr int LineHeight = 30;      // px per list line, list and wave picture
constexpr int DotPixels = 60;       // px per dot at zoom 1
constexpr double SmallestZoom = 0.125;

// One row of the channel list: a channel or a bus of up to 16 members.
struct DigitEntryRecord {
    int Radix = RadixBinary;
    bool IsBus = false;
    int Width = 0;                   // members, 1..16
    bool Expanded = false;           // counts only together with IsBus
    std::string Name;
    int StartNumber = 0;             // number of member 0's name
    std::array<std::uint8_t, MemberSlots> MemberBits{};  // channel bit of member j
    int FirstLine = 0;               // document line of the row (its head line)
    std::int32_t Length = 0;         // defined dots; dots at or beyond read 0
    std::string ValueText;           // value at the cursor: radix letter + digits
    std::array<std::uint8_t, MemberSlots> MemberValues{};  // level of member j at the cursor

    // Selection state (stays with the row's position under undo).
    bool DataSelected = false;
    std::array<bool, MemberSlots> MemberDataSelected{};
    bool ListSelected = false;
    std::array<bool, MemberSlots> MemberListSelected{};
    float SelDrawStart = 0.0f, SelDrawEnd = 0.0f;
    std::array<float, MemberSlots> MemberSelDrawStart{}, MemberSelDrawEnd{};
    std::int32_t SelStart = 0, SelEnd = 0;
    std::array<std::int32_t, MemberSlots> MemberSelStart{}, MemberSelEnd{};

    bool IsExpandedBus() const { return IsBus && Expanded; }
    // Lines the row takes in the list: Width + 1 for an expanded bus, else 1.
    int Span() const { return IsExpandedBus() ? Width + 1 : 1; }
    // Some member 0..Width-1 is list-selected / data-selected.
    bool AnyMemberListSelected() const;
    bool AnyMemberDataSelected() const;
    // The name of member j: Name followed by StartNumber + j in decimal.
    std::string MemberName(int j) const;
};

// The texts of one list line: index 1 name column, 2 value column.
struct DigitListLineText {
    std::array<std::string, 3> FullText;
    std::array<std::string, 3> ShownText;
};

// The built lines of the channel list (its visible window), numbered from 1;
// model line k shows document line FirstVisibleLine + k - 1. The arrays keep
// index 0 unused and never shrink.
struct DigitListModel {
    int LineCount = 0;
    std::vector<int> LineKind{0};
    std::vector<bool> LineSelected{false};
    std::vector<DigitListLineText> LineText{DigitListLineText{}};
};

// One digital document and the view of its window.
struct DigitWaveRecord {
    std::array<int, 3> ListColumnWidths{};  // px, indexes 1 (name) and 2 (value)
    DigitListModel ListLines;
    std::int32_t MaxDots = 0;
    double Rate = 0.0;               // dots per second
    std::int32_t Position = 0;       // cursor start dot chosen in the property dialog
    std::int32_t FirstVisibleDot = 0;
    std::int32_t LastVisibleDot = 0;
    std::int32_t PageCount = 0;
    std::int32_t ScrollStep = 0;
    std::int32_t VisibleDots = 0;
    int UndoFirstVisibleLine = 0, UndoLastVisibleLine = 0;
    int RowCount = 0;
    std::vector<DigitEntryRecord> Rows;      // indexes 0..RowCount-1 valid
    DigitWords Samples;                     // at least 0..SampleLength
    std::int32_t SampleLength = 0;           // largest row Length
    std::unique_ptr<platform::Surface> TraceCache;  // drawn traces; null when absent
    int ChannelCount = 0;
    int UndoRowCount = 0, UndoChannelCount = 0;
    std::vector<DigitEntryRecord> UndoRows;
    DigitWords UndoSamples;
    std::int32_t UndoSampleLength = 0;
    std::uint32_t ChannelMask = 0;
    std::uint32_t UndoChannelMask = 0;
    float HThumbX = 0.0f, HThumbY = 0.0f;
    float DragVisibleDots = 0.0f;
    bool HThumbDragging = false;
    bool UndoVScrollVisible = false;
    bool VScrollVisible = false;     // changed only by SetVerticalScrollVisible
    bool VThumbDragging = false;
    float VThumbX = 0.0f, VThumbY = 0.0f;
    double Zoom = 0.0;               // one dot is 60 / Zoom px wide
    int VisibleLines = 0;
    int FirstVisibleLine = 0;
    int LastVisibleLine = 0;         // FirstVisibleLine + VisibleLines - 1
    int DragFirstLine = 0;
    float PopupX = 0.0f, PopupY = 0.0f;
    float PressX = 0.0f, PressY = 0.0f;
    bool HasSelection = false;
    std::int32_t SelStartDot = 0, SelEndDot = 0;
    bool WaveSelectMode = false;
    bool ListSelectMode = false;
    bool ShowTime = false;
    bool BranchToBusEnabled = false, BusToBranchEnabled = false;
    std::int32_t CursorDot = 0;
    double CursorX = 0.0;
    bool DraggingCursor = false;
    std::int32_t PointerDot = 0;
    bool CanUndo = false, CanResume = false;
    std::int32_t EditDot = 0;                  // -1 while no dot is typed
    std::optional<std::int32_t> EditValue;     // nothing typed yet
    std::string FoundValueText;
    std::string EditName;
    bool PrintMode = false;
    bool PointEditMode = false, FindMode = false;
    std::string Title;
    bool DragMovingDown = false;
    int DropLine = 0;
    bool ShowDropMarker = false;
    bool Modified = false;
    std::string FilePath;
    std::string OpenPath;
};

// The bytes the document's word arrays hold: its words and its undo copy's.
std::size_t DigitWordBytes(const DigitWaveRecord& doc);
// A closed window's document gives back the memory of its words and of its
// undo copy; its rows and counts stay until the slot is set up again (which
// makes its words anew).
void ReleaseDigitWords(int slot);

// ---- Window slots 0..9 (index 10 exists and is never handed out) ----
constexpr int DigitSlotCount = 11;
constexpr int MaxDigitWindows = 10;
constexpr int DigitTagBase = 10;  // a digital window's tag is 10 + its slot

extern std::array<DigitWaveRecord, DigitSlotCount> DigitWaves;
extern std::array<bool, DigitSlotCount> DigitSlotUsed;
extern int DigitWindowCount;
extern int CurrentDigitWave;
extern bool DigitWindowReady;

// ---- Digital globals ----
extern std::int32_t MaxDigitRate;
extern double MinDigitRate;
extern int EvaluateOperation;
extern bool InsertNodeBusMode, InsertNodePropertyMode;
extern bool ChannelClipAvailable, DataClipAvailable;
// Targets of the value dialog, set by LocateRowAtLine.
extern int EvaluateRow;
extern bool EvaluateIsMember;
extern int EvaluateMember;

// ---- The 28 colours of the digital window ----
using platform::Rgb;
extern Rgb DigitListBackColour, DigitListForeColour, DigitListSelColour, DigitListSelTextColour,
    DigitListGridColour, DigitExpandBoxColour, DigitExpandSignColour, DigitExpandBoxSelColour,
    DigitExpandSignSelColour, DigitPanelBackColour, DigitPanelForeColour, DigitRulerBackColour,
    DigitRulerBorderColour, DigitRulerTickColour, DigitRulerTextColour, DigitRulerBandColour,
    DigitWaveBackColour, DigitTraceColour, DigitRowGridColour, DigitSelectionColour,
    DigitCaliperColour, DigitHScrollBorderColour, DigitHScrollFaceColour, DigitHThumbColour,
    DigitVThumbColour, DigitVScrollBorderColour, DigitVScrollFaceColour, DigitListDragColour;

// ---- Start-up ----
void InitDigitColors();
// Colours, dialog modes, clipboard flags, rate bounds; unchecks the View
// menu's "Time coordinate".
void InitDigitDefaults();
// Hides the main window's time bar and find/point-edit panel.
void HideDigitPanels();

// Every record, slot flag, count, colour and digital global back to its state
// at program start (zero, empty or absent).
void ResetDigitDocuments();

// ---- Tags and the active document ----
// The digital slot of a window tag (0..9), or -1 for an analog tag or none.
int DigitSlotOfTag(int tag);
// The slot of the active child window when it is digital, else -1.
int ActiveDigitSlot();
// Sets CurrentDigitWave from the active child window and returns it (-1 and
// CurrentDigitWave unchanged when the active child is not digital).
int TakeActiveDigitSlot();
// A slot 0..10 that has a record.
bool ValidDigitSlot(int slot);

// The lowest slot 0..9 whose DigitSlotUsed is off, or nothing.
std::optional<int> FindFreeDigitSlot();

// ---- Helpers shared by the digital editor ----
// The nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4), saturated
// to the 32-bit range.
std::int32_t MakeWhole(double value);

// The document's number of list lines by the chain rule: the last row's
// FirstLine plus its span; 0 without rows.
int DocumentLineCount(const DigitWaveRecord& doc);
// Renumbers FirstLine of rows 0..RowCount-1 by the chain rule.
void RenumberLines(DigitWaveRecord& doc);

// Every invariant the editor relies on, checked in order; the first fault
// found as a sentence, or nothing when the document is sound:
// RowCount 0..16 and within Rows; each row's Width 1..16 and Radix 0..3;
// member channel bits 0..15, each used once; ChannelMask exactly the used
// bits and ChannelCount their number; FirstLine by the chain rule; at most
// 24 list lines; every Length 0..SampleLength; Samples longer than
// SampleLength.
std::optional<std::string> ValidateDigitDocument(const DigitWaveRecord& doc);

}  // namespace quillon::digital
