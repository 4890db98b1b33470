/*
 * Moves channel bits between digital documents through two process-wide clipboards, one for a
 * range of dots and one for whole rows. The dispatchers choose the side from the document's
 * selection mode; a cut captures first and deletes second, because deleting clears the selection
 * that the capture reads. Samples are stored as words holding one bit per channel, so deleting
 * masks bits out and pasting maps clipboard bits to target bits through paired src and dst lists.
 * Each edit opens a DigitEditStep before it changes the document, then clears the selection and
 * refreshes the window.
 */
#include "digital/DigitClipboard.h"

#include "core/Globals.h"
#include "core/Ports.h"
#include "digital/DigitListModel.h"
#include "digital/DigitRows.h"
#include "digital/DigitSelection.h"
#include "digital/DigitStatus.h"
#include "digital/DigitUndo.h"
#include "digital/DigitValues.h"
#include "digital/DigitView.h"
#include "digital/DigitWindowPort.h"
#include "digital/SampleOps.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace quillon::digital {
using namespace core;

DigitDataClipboard DataClipboard;
DigitChannelClipboard ChannelClipboard;

void ResetDigitClipboards() {
    DataClipboard = DigitDataClipboard{};
    ChannelClipboard = DigitChannelClipboard{};
}

namespace {

// The one range of the data selection: that of the first data-selected row,
// or of the first data-selected member of the first expanded bus that has
// one; dot 0 to dot 0 without a selection.
std::pair<std::int32_t, std::int32_t> SelectedRange(const DigitWaveRecord& d) {
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[i];
        if (r.DataSelected) return {r.SelStart, r.SelEnd};
        if (r.IsExpandedBus())
            for (int j = 0; j < r.Width; ++j)
                if (r.MemberDataSelected[j]) return {r.MemberSelStart[j], r.MemberSelEnd[j]};
    }
    return {0, 0};
}

// Copies words first .. first + count - 1 of the samples into `to` (sized
// count + 1, the spare 0); words outside Samples read 0.
void CopyWords(const DigitWaveRecord& d, std::int32_t first, std::int32_t count,
               std::vector<DigitSampleWord>& to) {
    // The sum for the end is made in 64 bits so it can't overflow. With first = -2 and count = 5,
    // words 0..2 land at indexes 2..4 and indexes 0 and 1 stay 0.
    const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
    to.assign(n + 1, 0);
    const auto size = static_cast<std::int64_t>(d.Samples.size());
    const std::int64_t from = std::max<std::int64_t>(first, 0);
    const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(first) + count, size);
    for (std::int64_t k = from; k < end; ++k)
        to[static_cast<std::size_t>(k - first)] = d.Samples[static_cast<std::size_t>(k)];
}

// Words first..last of the samples ANDed with mask; dots outside the array
// are left alone.
void MaskWords(DigitWaveRecord& d, std::int64_t first, std::int64_t last, std::uint32_t mask) {
    first = std::max<std::int64_t>(first, 0);
    // With no samples at all, last becomes -1 and the loop does nothing.
    last = std::min<std::int64_t>(last, static_cast<std::int64_t>(d.Samples.size()) - 1);
    DigitSampleWord* w = d.Samples.data();
    const auto m = static_cast<DigitSampleWord>(mask);
    for (std::int64_t k = first; k <= last; ++k) w[k] &= m;
}

// Works on one record alone, so it also serves for row copies that are not yet in a document; the
// document's mode flags are not touched.
void ClearRowSelectionFields(DigitEntryRecord& r) {
    r.DataSelected = r.ListSelected = false;
    r.SelDrawStart = r.SelDrawEnd = 0.0f;
    r.SelStart = r.SelEnd = 0;
    r.MemberDataSelected.fill(false);
    r.MemberListSelected.fill(false);
    r.MemberSelDrawStart.fill(0.0f);
    r.MemberSelDrawEnd.fill(0.0f);
    r.MemberSelStart.fill(0);
    r.MemberSelEnd.fill(0);
}

void ShowOverflow() {
    platform::ShowMessage(LanguageIndex == LanguageEnglish ? "The channels is overflow!"
                                                           : "通道总数将溢出!");
}

}  // namespace

// ---------------------------------------------------------------------------
// Dispatch

void CutDigit() {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    // The wave mode is tested first, so it wins if both modes are set. The dispatchers of Copy and
    // Delete keep the same order.
    if (DigitWaves[slot].WaveSelectMode) {
        SetDataClipAvailable(slot, true);
        CutData(slot);
    } else if (DigitWaves[slot].ListSelectMode) {
        SetChannelClipAvailable(slot, true);
        CutChannels(slot);
    }
}

void CopyDigit() {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    if (DigitWaves[slot].WaveSelectMode) {
        SetDataClipAvailable(slot, true);
        CopyData(slot);
    } else if (DigitWaves[slot].ListSelectMode) {
        SetChannelClipAvailable(slot, true);
        CopyChannels(slot);
    }
}

void DeleteDigit() {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    if (DigitWaves[slot].WaveSelectMode) DeleteSelectedData(slot);
    else if (DigitWaves[slot].ListSelectMode) DeleteSelectedChannels(slot);
}

// ---------------------------------------------------------------------------
// Data

void SetDataClipAvailable(int slot, bool on) {
    (void)slot;
    DataClipAvailable = on;
}

void CaptureDataClip(int slot) {
    DigitWaveRecord& d = DigitWaves[slot];
    if (!d.WaveSelectMode) return;
    // Must come before SelectedRange and the copy, as it can lengthen the rows and so change what
    // there is to read.
    UpdateWaveLength(slot);
    const auto [first, last] = SelectedRange(d);
    const std::int32_t n = std::max(last - first + 1, 0);
    DataClipboard.DataClipLength = n;
    int k = 0;
    // Rows and members are walked backwards so that column 0 is the least significant member of
    // the lowest row. With a bus on bits 3, 2, 1, 0 above a single channel on bit 5, DataClipBits
    // becomes 5, 0, 1, 2, 3. Columns beyond MemberSlots are dropped.
    for (int i = d.RowCount - 1; i >= 0; --i) {
        const DigitEntryRecord& r = d.Rows[i];
        for (int j = r.Width - 1; j >= 0; --j) {
            const bool take = r.DataSelected || (r.IsExpandedBus() && r.MemberDataSelected[j]);
            if (take && k < MemberSlots) DataClipboard.DataClipBits[k++] = r.MemberBits[j];
        }
    }
    DataClipboard.DataClipBitCount = k;
    // No more words are copied than the document has; the resize then fills the rest of the range
    // with 0 and keeps the spare word, so the array always matches DataClipLength.
    CopyWords(d, first, std::min(n, d.SampleLength), DataClipboard.DataClipSamples);
    DataClipboard.DataClipSamples.resize(static_cast<std::size_t>(n) + 1, 0);
}

void CopyData(int slot) { CaptureDataClip(slot); }

void CutData(int slot) {
    // Captured while the bits and the selection still exist; the deletion below destroys both.
    CaptureDataClip(slot);
    DeleteSelectedData(slot);
    DigitWindow().RedrawDigitWave(slot, false, true);
    ComputeValuesAtCursor(slot);
    RefreshValueColumn(slot);
}

void DeleteSelectedData(int slot) {
    // Opened before UpdateWaveLength so that the lengthening of rows falls inside the step as
    // well.
    DigitEditStep step(slot);
    UpdateWaveLength(slot);
    DigitWaveRecord& d = DigitWaves[slot];
    if (d.WaveSelectMode) {
        const auto [first, last] = SelectedRange(d);
        // The range is announced to the step before MaskWords changes any word in it.
        step.MayWrite(first, last);
        // A set bit means the channel is kept. Clearing a bus on bits 0 to 3 gives 0xFFF0, and one
        // pass over the words then clears every selected channel together.
        std::uint32_t mask = 0xFFFF;
        for (int i = 0; i < d.RowCount; ++i) {
            DigitEntryRecord& r = d.Rows[i];
            if (r.DataSelected) {
                for (int j = 0; j < r.Width; ++j) mask &= ~(1u << r.MemberBits[j]);
                if (last >= r.Length) r.Length = first;
            } else if (r.IsExpandedBus()) {
                // Clearing single members leaves the Length of their bus alone, since the other
                // members still use those dots.
                for (int j = 0; j < r.Width; ++j)
                    if (r.MemberDataSelected[j]) mask &= ~(1u << r.MemberBits[j]);
            }
        }
        MaskWords(d, first, last, mask);
    }
    ClearRowSelection(slot);
    SetDataSelected(slot, false);
    DigitWindow().RedrawDigitWave(slot, false, true);
    ComputeValuesAtCursor(slot);
    RefreshValueColumn(slot);
}

void PasteDigitData() {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0 || !DataClipAvailable) return;
    DigitEditStep step(slot);
    DigitWaveRecord& d = DigitWaves[slot];
    const int v = ListLineFromY(slot, d.PopupY);
    if (v == 0) return;
    // The click's pixel is scaled to dots and moved by the first visible dot; the lower bound of 0
    // keeps a click left of the pattern on its first dot.
    const std::int32_t dot =
        std::max(0, MakeWhole(d.PopupX / DotPixels * d.Zoom + d.FirstVisibleDot - 0.5));
    const int T = v + d.FirstVisibleLine - 1;
    const DigitDataClipboard& c = DataClipboard;
    for (int i = 0; i < d.RowCount; ++i) {
        DigitEntryRecord& r = d.Rows[i];
        std::vector<std::int16_t> src, dst;
        if (T == r.FirstLine) {
            // The narrower side sets the number of columns. Two clipboard columns on a 4-wide row
            // go to members 3 and 2, and members 1 and 0 keep their bits; on a 1-wide row only
            // column 0 is used.
            const int n = std::min(r.Width, c.DataClipBitCount);
            for (int k = 0; k < n; ++k) {
                src.push_back(c.DataClipBits[k]);
                dst.push_back(r.MemberBits[r.Width - 1 - k]);
            }
        } else if (r.IsExpandedBus() && T > r.FirstLine && T <= r.FirstLine + r.Width) {
            if (c.DataClipBitCount > 0) {
                src.push_back(c.DataClipBits[0]);
                dst.push_back(r.MemberBits[T - r.FirstLine - 1]);
            }
        } else {
            continue;
        }
        // The end is added in 64 bits and capped one below INT32_MAX, so that the length plus its
        // spare word still fits in 32 bits.
        const std::int64_t end = static_cast<std::int64_t>(dot) + c.DataClipLength;
        const auto length = static_cast<std::int32_t>(std::min<std::int64_t>(end, INT32_MAX - 1));
        // Samples are grown only when the row grows. This relies on SampleLength never being less
        // than the Length of a row.
        if (r.Length < length) {
            r.Length = length;
            if (d.SampleLength < length) {
                d.SampleLength = length;
                ResizeWords(d.Samples, static_cast<std::size_t>(length) + 1);
            }
        }
        step.MayWrite(dot, length - 1);
        samples::CopyBits(c.DataClipSamples.data(),
                          static_cast<std::int32_t>(c.DataClipSamples.size()), d, dot,
                          c.DataClipLength, src, dst);
        // One click names one line, so at most one row is written. If no row matches, nothing is
        // pasted but the selection is still cleared below.
        break;
    }
    ClearRowSelection(slot);
    SetDataSelected(slot, false);
    DigitWindow().RedrawDigitWave(slot, false, true);
    ComputeValuesAtCursor(slot);
    RefreshValueColumn(slot);
}

// ---------------------------------------------------------------------------
// Channels

void SetChannelClipAvailable(int slot, bool on) {
    (void)slot;
    ChannelClipAvailable = on;
    Ui().SetEnabled("PasteAresBtn", on);
}

void CaptureChannelClip(int slot) {
    const DigitWaveRecord& d = DigitWaves[slot];
    if (!d.ListSelectMode) return;
    DigitChannelClipboard& c = ChannelClipboard;
    // All rows are kept with their selection flags, not just the picked ones; RepasteChannels
    // filters by those flags later. Only picked rows count towards the length.
    c.ChannelClipRowCount = d.RowCount;
    c.ChannelClipRows.assign(static_cast<std::size_t>(d.RowCount) + 1, DigitEntryRecord{});
    std::int32_t longest = 0;
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[i];
        c.ChannelClipRows[i] = r;
        if (r.ListSelected || (r.IsExpandedBus() && r.AnyMemberListSelected()))
            longest = std::max(longest, r.Length);
    }
    c.ChannelClipLength = longest;
    CopyWords(d, 0, longest, c.ChannelClipSamples);
}

void CopyChannels(int slot) { CaptureChannelClip(slot); }

void CutChannels(int slot) {
    CaptureChannelClip(slot);
    DeleteSelectedChannels(slot);
    DigitWindow().RedrawDigitWave(slot, false, true);
    ComputeValuesAtCursor(slot);
    RefreshChannelList(slot, RefreshWhole, 0);
}

void RepasteChannels() {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0 || !ChannelClipAvailable) return;
    // Words are written only for rows it adds, and the added rows alone tell
    // the step that the pattern changed.
    DigitEditStep step(slot);
    DigitWaveRecord& d = DigitWaves[slot];
    const DigitChannelClipboard& c = ChannelClipboard;
    const int clipRows = std::min<int>(c.ChannelClipRowCount,
                                       static_cast<int>(c.ChannelClipRows.size()));
    // This first pass only counts, so that an overflow is refused before the document changes. A
    // selected 8-wide bus and two selected members of another bus need 10 channels and 3 rows.
    int addChannels = 0, addRows = 0;
    for (int i = 0; i < clipRows; ++i) {
        const DigitEntryRecord& r = c.ChannelClipRows[i];
        if (r.ListSelected) {
            addChannels += r.Width;
            ++addRows;
        } else if (r.IsExpandedBus()) {
            for (int j = 0; j < r.Width; ++j)
                if (r.MemberListSelected[j]) {
                    ++addChannels;
                    ++addRows;
                }
        }
    }
    // ChannelMask has a set bit for each channel in use: 0x00FF leaves 8 of 16 free. Checking the
    // free bits as well as ChannelCount is what ensures that takeFreeBit finds one each time.
    const int freeBits = MaxChannels - std::popcount(d.ChannelMask & 0xFFFFu);
    if (d.ChannelCount + addChannels > MaxChannels || addChannels > freeBits) {
        ShowOverflow();
        return;
    }
    // Room for the added rows and one spare must exist before append, which assigns into d.Rows by
    // index.
    d.Rows.resize(static_cast<std::size_t>(d.RowCount + addRows) + 1);
    std::vector<std::int16_t> src, dst;
    auto takeFreeBit = [&d] {
        for (int k = 0; k < MaxChannels; ++k)
            if (!(d.ChannelMask & (1u << k))) {
                d.ChannelMask |= 1u << k;
                return k;
            }
        return -1;  // cannot happen: the free bits were counted above
    };
    auto append = [&d](DigitEntryRecord row) {
        const int r = d.RowCount;
        // A row starts where the previous one ends: after a row with FirstLine 2 that spans 5
        // lines, the new one gets 7. Rows must therefore be appended in order.
        row.FirstLine = r == 0 ? 0 : d.Rows[r - 1].FirstLine + d.Rows[r - 1].Span();
        row.ValueText.clear();
        row.MemberValues.fill(0);
        ClearRowSelectionFields(row);
        d.Rows[r] = std::move(row);
        ++d.RowCount;
        d.ChannelCount += d.Rows[r].Width;
    };
    for (int i = 0; i < clipRows; ++i) {
        const DigitEntryRecord& r = c.ChannelClipRows[i];
        if (r.ListSelected) {
            DigitEntryRecord row = r;
            for (int j = 0; j < r.Width; ++j) {
                // src holds the bit the channel had when it was copied and dst its new bit. Entry
                // n of one belongs to entry n of the other, so each push to src needs its push to
                // dst.
                src.push_back(r.MemberBits[j]);
                const int k = takeFreeBit();
                row.MemberBits[j] = static_cast<std::uint8_t>(k);
                dst.push_back(static_cast<std::int16_t>(k));
            }
            append(std::move(row));
        } else if (r.IsExpandedBus()) {
            for (int j = 0; j < r.Width; ++j) {
                if (!r.MemberListSelected[j]) continue;
                // A picked member becomes an independent single channel: it takes the radix, start
                // number and length of its bus and the member's own name, but not the bus
                // structure.
                DigitEntryRecord row;
                row.Radix = r.Radix;
                row.StartNumber = r.StartNumber;
                row.IsBus = false;
                row.Width = 1;
                row.Expanded = false;
                row.Name = r.MemberName(j);
                row.Length = r.Length;
                src.push_back(r.MemberBits[j]);
                const int k = takeFreeBit();
                row.MemberBits[0] = static_cast<std::uint8_t>(k);
                dst.push_back(static_cast<std::int16_t>(k));
                append(std::move(row));
            }
        }
    }
    // The samples only ever grow here; a document longer than the clipboard keeps its length.
    if (d.SampleLength < c.ChannelClipLength) {
        d.SampleLength = c.ChannelClipLength;
        ResizeWords(d.Samples, static_cast<std::size_t>(d.SampleLength) + 1);
    }
    if (d.SampleLength > 0)
        samples::CopyBits(c.ChannelClipSamples.data(),
                          static_cast<std::int32_t>(c.ChannelClipSamples.size()), d, 0,
                          c.ChannelClipLength, src, dst);
    ClearRowSelection(slot);
    SetDataSelected(slot, false);
    if (!d.VScrollVisible && DocumentLineCount(d) > d.VisibleLines)
        SetVerticalScrollVisible(slot, true);
    DigitWindow().RedrawDigitWave(slot, true, true);
    ComputeValuesAtCursor(slot);
    RefreshChannelList(slot, RefreshWhole, 0);
    UpdateDigitDocButtons(slot);
}

void DeleteSelectedChannels(int slot) {
    // As Repaste: words are cleared only for the rows it drops.
    DigitEditStep step(slot);
    DigitWaveRecord& d = DigitWaves[slot];
    // Taken before rows are dropped, because the scrolling at the end needs the difference.
    const int oldLines = DocumentLineCount(d);
    if (d.ListSelectMode) {
        std::uint32_t keep = 0xFFFF;
        std::vector<DigitEntryRecord> kept;
        int channels = 0;
        for (int i = 0; i < d.RowCount; ++i) {
            const DigitEntryRecord& r = d.Rows[i];
            if (r.ListSelected || (r.IsExpandedBus() && r.AnyMemberListSelected())) {
                for (int j = 0; j < r.Width; ++j) {
                    // The bit is dropped from both masks: keep clears it in the samples,
                    // ChannelMask makes it free for a later repaste.
                    keep &= ~(1u << r.MemberBits[j]);
                    d.ChannelMask &= ~(1u << r.MemberBits[j]);
                }
                continue;
            }
            kept.push_back(r);
            ClearRowSelectionFields(kept.back());
            channels += r.Width;
        }
        // Run while RowCount still covers the old rows; the kept rows are then moved to the front
        // and the count is lowered. Entries past RowCount stay in the vector but are ignored.
        ClearRowSelection(slot);
        for (std::size_t i = 0; i < kept.size(); ++i) d.Rows[i] = std::move(kept[i]);
        d.RowCount = static_cast<int>(kept.size());
        d.ChannelCount = channels;
        RenumberLines(d);
        // Masked while SampleLength still has its old value, so that every word is covered before
        // the length is worked out again. A freed bit may be given to a new channel, which must
        // not inherit old samples.
        MaskWords(d, 0, static_cast<std::int64_t>(d.SampleLength) - 1, keep);
        if (d.RowCount > 0) RecomputeWaveLength(slot);
        else d.SampleLength = 0;
    }
    SetDataSelected(slot, false);
    if (d.VScrollVisible) {
        const int lines = DocumentLineCount(d);
        if (lines <= d.VisibleLines) SetVerticalScrollVisible(slot, false);
        // Scrolls by the number of lines lost: 12 before and 9 after give 3. Without a list
        // selection the difference is 0.
        ScrollLinesUp(slot, oldLines - lines);
        DigitWindow().RedrawDigitWave(slot, true, true);
    } else {
        DigitWindow().RedrawDigitWave(slot, false, true);
    }
    ComputeValuesAtCursor(slot);
    RefreshChannelList(slot, RefreshWhole, 0);
    UpdateDigitDocButtons(slot);
}

}  // namespace quillon::digital
