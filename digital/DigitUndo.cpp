/*
 * Keeps one undo copy inside each document record and exchanges it with the live content. An edit
 * first fills the copy through SaveDigitUndo; Undo and Resume then both call SwapDigitUndo, which
 * is its own inverse, and differ mainly in the flags they set. DigitEditStep wraps the same
 * opening, sets the older copy aside and compares document and copy at the end to decide which
 * copy survives. The flags in the record and the two buttons are changed together, through
 * SetUndoEnabled and SetResumeEnabled.
 */
#include "digital/DigitUndo.h"

#include "core/Ports.h"
#include "digital/DigitListModel.h"
#include "digital/DigitRecords.h"
#include "digital/DigitRows.h"
#include "digital/DigitSelection.h"
#include "digital/DigitStatus.h"
#include "digital/DigitValues.h"
#include "digital/DigitView.h"
#include "digital/DigitWindowPort.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace quillon::digital {
using namespace core;
namespace {

constexpr int UndoFace = 111;
constexpr int ResumeFace = 113;

// The selection fields are left out on purpose. This list and the one in SwapContent must name the
// same fields: one missing here would be blank after an undo, and one missing there would not be
// restored.
void CopyContent(const DigitEntryRecord& from, DigitEntryRecord& to) {
    to.Radix = from.Radix;
    to.IsBus = from.IsBus;
    to.Width = from.Width;
    to.Expanded = from.Expanded;
    to.Name = from.Name;
    to.StartNumber = from.StartNumber;
    to.FirstLine = from.FirstLine;
    to.Length = from.Length;
    to.ValueText = from.ValueText;
    to.MemberBits = from.MemberBits;
    to.MemberValues = from.MemberValues;
}

void SwapContent(DigitEntryRecord& a, DigitEntryRecord& b) {
    std::swap(a.Radix, b.Radix);
    std::swap(a.IsBus, b.IsBus);
    std::swap(a.Width, b.Width);
    std::swap(a.Expanded, b.Expanded);
    std::swap(a.Name, b.Name);
    std::swap(a.StartNumber, b.StartNumber);
    std::swap(a.FirstLine, b.FirstLine);
    std::swap(a.Length, b.Length);
    std::swap(a.ValueText, b.ValueText);
    std::swap(a.MemberBits, b.MemberBits);
    std::swap(a.MemberValues, b.MemberValues);
}

// The exchanged rows bring back value texts computed for the cursor position at the time of the
// copy, so the values are computed again before the channel list is refreshed from them.
void AfterExchange(int slot) {
    UpdateWaveLength(slot);
    ComputeValuesAtCursor(slot);
    ApplyVerticalBarRule(slot);
    DigitWindow().RedrawDigitWave(slot, true, true);
    RefreshChannelList(slot, RefreshWhole, 0);
}

}  // namespace

void SetUndoEnabled(int slot, bool on) {
    DigitWaves[slot].CanUndo = on;
    Ui().SetEnabled("UndoAresBtn", on);
    if (on) Ui().SetFace("UndoAresBtn", UndoFace);
}

void SetResumeEnabled(int slot, bool on) {
    DigitWaves[slot].CanResume = on;
    Ui().SetEnabled("ResumeAresBtn", on);
    if (on) Ui().SetFace("ResumeAresBtn", ResumeFace);
}

void SaveDigitUndo(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    CurrentDigitWave = slot;
    d.Modified = true;
    // One blank entry is kept beyond the rows, so a document without rows still gets a copy of one
    // entry.
    d.UndoRows.assign(static_cast<std::size_t>(d.RowCount) + 1, DigitEntryRecord{});
    d.UndoChannelMask = d.ChannelMask;
    d.UndoVScrollVisible = d.VScrollVisible;
    d.UndoFirstVisibleLine = d.FirstVisibleLine;
    d.UndoLastVisibleLine = d.LastVisibleLine;
    d.UndoRowCount = d.RowCount;
    d.UndoChannelCount = d.ChannelCount;
    d.UndoSampleLength = d.SampleLength;
    for (int i = 0; i < d.RowCount; ++i) CopyContent(d.Rows[i], d.UndoRows[i]);
    // Words 0..SampleLength-1 and one spare 0, in the copy's storage when it
    // has the length.
    const std::size_t n = static_cast<std::size_t>(std::max(d.SampleLength, 0));
    // The array may be shorter than SampleLength says. Only the words present are copied and the
    // rest become 0: with SampleLength 100 and 80 words, 80 are copied and the copy ends with 101.
    const std::size_t have = std::min(n, d.Samples.size());
    if (d.UndoSamples.capacity() != n + 1) {
        DigitWords fresh;
        fresh.reserve(n + 1);
        d.UndoSamples.swap(fresh);
    }
    d.UndoSamples.assign(d.Samples.begin(), d.Samples.begin() + static_cast<std::ptrdiff_t>(have));
    d.UndoSamples.resize(n + 1, 0);
}

void SwapDigitUndo(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    CurrentDigitWave = slot;
    // The live window and mask are saved first, because the lines below overwrite them before they
    // can be stored in the copy.
    const bool vscroll = d.VScrollVisible;
    const int first = d.FirstVisibleLine;
    const int last = d.LastVisibleLine;
    const std::uint32_t mask = d.ChannelMask;
    // Both sides are grown to the larger row count so that every row has a partner. With 3 live
    // rows and 5 in the copy, five pairs are swapped, and the exchanged RowCount then tells how
    // many entries count.
    const int e = std::max(d.RowCount, d.UndoRowCount);
    if (d.UndoRows.size() < static_cast<std::size_t>(e) + 1) d.UndoRows.resize(e + 1);
    if (d.Rows.size() < static_cast<std::size_t>(e) + 1) d.Rows.resize(e + 1);
    for (int i = 0; i < e; ++i) SwapContent(d.Rows[i], d.UndoRows[i]);
    d.Samples.swap(d.UndoSamples);
    std::swap(d.RowCount, d.UndoRowCount);
    std::swap(d.ChannelCount, d.UndoChannelCount);
    std::swap(d.SampleLength, d.UndoSampleLength);
    SetVerticalScrollVisible(slot, d.UndoVScrollVisible);
    d.FirstVisibleLine = d.UndoFirstVisibleLine;
    d.LastVisibleLine = d.UndoLastVisibleLine;
    d.UndoVScrollVisible = vscroll;
    d.UndoFirstVisibleLine = first;
    d.UndoLastVisibleLine = last;
    d.ChannelMask = d.UndoChannelMask;
    d.UndoChannelMask = mask;
    // Comes after the counts are exchanged, since the buttons are set from them.
    UpdateDigitDocButtons(slot);
}

void BeginDigitEdit(int slot) {
    SetUndoEnabled(slot, true);
    SetResumeEnabled(slot, false);
    SaveDigitUndo(slot);
}

bool DigitDiffersFromUndo(const DigitWaveRecord& d, std::int32_t first, std::int32_t last) {
    if (d.RowCount != d.UndoRowCount || d.ChannelCount != d.UndoChannelCount ||
        d.SampleLength != d.UndoSampleLength || d.ChannelMask != d.UndoChannelMask)
        return true;
    // A copy too short to index counts as a difference, which keeps the loop below within bounds.
    if (d.UndoRows.size() < static_cast<std::size_t>(std::max(d.RowCount, 0))) return true;
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& a = d.Rows[i];
        const DigitEntryRecord& b = d.UndoRows[i];
        // ValueText and MemberValues are not compared: they depend on the cursor as well as on the
        // data, so a difference there is no edit.
        if (a.Radix != b.Radix || a.IsBus != b.IsBus || a.Width != b.Width || a.Expanded != b.Expanded ||
            a.Name != b.Name || a.StartNumber != b.StartNumber || a.FirstLine != b.FirstLine ||
            a.Length != b.Length || a.MemberBits != b.MemberBits)
            return true;
    }
    // The range is cut to the words in use: dots 90 to 120 with SampleLength 100 compare words 90
    // to 99. The empty range 0 to -1 of a step that wrote nothing compares no words.
    const std::int64_t from = std::max<std::int64_t>(first, 0);
    const std::int64_t to = std::min<std::int64_t>(last, static_cast<std::int64_t>(d.SampleLength) - 1);
    if (from > to) return false;
    const auto end = static_cast<std::size_t>(to) + 1;
    if (d.Samples.size() < end || d.UndoSamples.size() < end) return true;
    return !std::equal(d.Samples.begin() + from, d.Samples.begin() + static_cast<std::ptrdiff_t>(end),
                       d.UndoSamples.begin() + from);
}

DigitEditStep::DigitEditStep(int slot) : slot_(slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    // The flags must be read before BeginDigitEdit at the end, which overwrites all three.
    modified_ = d.Modified;
    canUndo_ = d.CanUndo;
    canResume_ = d.CanResume;
    // The previous copy is set aside whole, not copied; the new copy takes
    // storage of its own.
    undoRows_.swap(d.UndoRows);
    undoSamples_.swap(d.UndoSamples);
    undoRowCount_ = d.UndoRowCount;
    undoChannelCount_ = d.UndoChannelCount;
    undoSampleLength_ = d.UndoSampleLength;
    undoChannelMask_ = d.UndoChannelMask;
    undoVScrollVisible_ = d.UndoVScrollVisible;
    undoFirstVisibleLine_ = d.UndoFirstVisibleLine;
    undoLastVisibleLine_ = d.UndoLastVisibleLine;
    BeginDigitEdit(slot);
}

DigitEditStep::~DigitEditStep() { Finish(); }

void DigitEditStep::MayWrite(std::int32_t first, std::int32_t last) {
    if (first > last) return;
    // The ranges merge into one span: 10 to 19 and then 40 to 49 give 10 to 49. The unwritten
    // words between them are merely compared as well. A last word below the first marks that
    // nothing has been noted yet.
    if (firstWord_ > lastWord_) {
        firstWord_ = first;
        lastWord_ = last;
    } else {
        firstWord_ = std::min(firstWord_, first);
        lastWord_ = std::max(lastWord_, last);
    }
}

bool DigitEditStep::Finish() {
    if (finished_) return changed_;
    finished_ = true;
    DigitWaveRecord& d = DigitWaves[slot_];
    // Must run before the swaps below, while the record still holds the copy taken when the step
    // opened.
    changed_ = DigitDiffersFromUndo(d, firstWord_, lastWord_);
    if (!changed_) {
        d.UndoRows.swap(undoRows_);
        d.UndoSamples.swap(undoSamples_);
    }
    // The copy not kept is given back now.
    std::vector<DigitEntryRecord>().swap(undoRows_);
    DigitWords().swap(undoSamples_);
    if (changed_) return true;
    d.UndoRowCount = undoRowCount_;
    d.UndoChannelCount = undoChannelCount_;
    d.UndoSampleLength = undoSampleLength_;
    d.UndoChannelMask = undoChannelMask_;
    d.UndoVScrollVisible = undoVScrollVisible_;
    d.UndoFirstVisibleLine = undoFirstVisibleLine_;
    d.UndoLastVisibleLine = undoLastVisibleLine_;
    d.Modified = modified_;
    SetUndoEnabled(slot_, canUndo_);
    SetResumeEnabled(slot_, canResume_);
    return false;
}

void UndoDigitEdit() {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0 || !DigitWaves[slot].CanUndo) return;
    SetUndoEnabled(slot, false);
    SetResumeEnabled(slot, true);
    // Selections stay with row positions, so one left in place could end up on a different row
    // after the exchange.
    if (DigitWaves[slot].HasSelection) ClearDigitSelection(slot);
    SwapDigitUndo(slot);
    AfterExchange(slot);
}

void ResumeDigitEdit() {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0 || !DigitWaves[slot].CanResume) return;
    SetUndoEnabled(slot, true);
    SetResumeEnabled(slot, false);
    SwapDigitUndo(slot);
    AfterExchange(slot);
}

}  // namespace quillon::digital
