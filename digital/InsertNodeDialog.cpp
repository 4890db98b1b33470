/*
 * Holds the state of the insert, assemble and properties dialog and applies it to the active
 * document's record. Load picks the mode from the two global flags, remembers the slot and fills
 * the fields from the picked rows; SetText then corrects what is typed, and Ok hands over to the
 * routine for the mode. Each routine makes its refusals before it changes the document. In a
 * record, ChannelCount, ChannelMask and the MemberBits of the rows describe the same channels and
 * have to change together. Unload clears the flags for the next opening.
 */
#include "digital/InsertNodeDialog.h"

#include "core/Globals.h"
#include "digital/DigitListModel.h"
#include "digital/DigitRows.h"
#include "digital/DigitSelection.h"
#include "digital/DigitStatus.h"
#include "digital/DigitUndo.h"
#include "digital/DigitValues.h"
#include "digital/DigitView.h"
#include "digital/DigitWindowPort.h"

#include <algorithm>
#include <bit>

namespace quillon::digital {

namespace {

bool NameChar(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Only the characters a name may hold, whatever reached the field.
std::string CleanName(const std::string& text) {
    std::string name;
    // The cast keeps bytes of non-ASCII characters positive, at 128 or above, so NameChar drops
    // them. Blanks and signs go too: "a b-1" becomes "ab1".
    for (const char c : text)
        if (NameChar(static_cast<unsigned char>(c))) name += c;
    return name;
}

// Only the low 16 bits are counted: a mask of 0x0007 leaves MaxChannels - 3.
int FreeBits(std::uint32_t mask) { return MaxChannels - std::popcount(mask & 0xFFFFu); }

// The lowest channel bit clear in the mask, which it then takes.
int TakeLowestFreeBit(std::uint32_t& mask) {
    // For a mask of binary 1011 this returns 2 and leaves 1111. Updating the mask at once lets a
    // caller loop to collect several different bits.
    for (int j = 0; j < MaxChannels; ++j)
        if (!(mask & (1u << j))) {
            mask |= 1u << j;
            return j;
        }
    // Callers store the result as an unsigned byte, where -1 would turn into 255, so they check
    // for enough free bits first.
    return -1;
}

}  // namespace

bool RowPicked(const DigitEntryRecord& row) {
    return row.ListSelected || (row.IsExpandedBus() && row.AnyMemberListSelected());
}

DialogOutcome RefuseChannelOverflow(int number) {
    const std::string n = std::to_string(number);
    return RefuseAndAsk("The number of channel overflow,can input number is " + n + ", Please input again!",
                        "输入通道数溢出，当前可输入通道数为 " + n + ",请重新输入!");
}

// ---- Opening and closing ----

bool InsertNodeModel::Load() {
    applied_ = false;
    loading_ = true;
    // The property flag wins when both flags are set.
    mode_ = InsertNodePropertyMode ? InsertNodeMode::Properties
                                   : InsertNodeBusMode ? InsertNodeMode::AssembleBus : InsertNodeMode::Insert;
    radix_ = 0;
    multiRow_ = false;
    texts_ = {};
    enabled_ = {true, true, true};
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) {
        loading_ = false;
        return false;
    }
    slot_ = slot;
    const DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot)];

    // After the loop, last is the index of the lowest picked row in the list, or -1 with none
    // picked; pickedWidth is the width an assembled bus would have.
    int picked = 0, last = -1, pickedWidth = 0;
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(i)];
        if (!RowPicked(r)) continue;
        ++picked;
        last = i;
        pickedWidth += r.Width;
    }
    switch (mode_) {
        case InsertNodeMode::Properties:
            if (picked >= 2) {
                multiRow_ = true;
                enabled_ = {false, false, false};
                // Rows with different radices can share one choice only, so the last picked row
                // supplies it. The clamp keeps it within the four radices.
                radix_ = std::clamp(d.Rows[static_cast<std::size_t>(last)].Radix, 0, 3);
            } else if (d.RowCount > 0) {
                // With no row picked the first row is shown.
                const DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(std::max(last, 0))];
                texts_[NodeName] = r.Name;
                radix_ = std::clamp(r.Radix, 0, 3);
                texts_[NodeWidth] = std::to_string(r.Width);
                texts_[NodeStart] = std::to_string(r.StartNumber);
            }
            break;
        case InsertNodeMode::AssembleBus:
            enabled_ = {true, false, true};
            // Shown for information: OkAssemble is not given a width.
            texts_[NodeWidth] = std::to_string(pickedWidth);
            texts_[NodeStart] = "0";
            break;
        case InsertNodeMode::Insert:
            texts_[NodeWidth] = "1";
            texts_[NodeStart] = "0";
            break;
    }
    loading_ = false;
    return true;
}

void InsertNodeModel::Unload() {
    // A flag left set would make the next plain insert open in the wrong mode.
    InsertNodeBusMode = false;
    InsertNodePropertyMode = false;
}

// ---- Fields ----

void InsertNodeModel::SetText(int field, const std::string& text) {
    if (field < 0 || field >= NodeFieldCount) return;
    std::string& t = texts_[static_cast<std::size_t>(field)];
    t = text;
    if (field == NodeName) {
        t = CleanName(t);
    } else if (field == NodeWidth) {
        // An empty width may stand while the user retypes it; LeaveWidth later turns it into 1.
        // Correcting it here would put a 1 in front of the next digit.
        if (loading_ || t.empty()) return;
        const std::int64_t v = ReadPosition(t);
        if (v > 16) t = "16";
        else if (v < 1) t = "1";
    } else if (ReadPosition(t) > 100) {
        // Start numbers end at 100, the same limit Ok applies.
        t = "100";
    }
}

void InsertNodeModel::LeaveWidth() {
    std::string& t = texts_[NodeWidth];
    const std::int64_t v = ReadPosition(t);
    if (v > 16) t = "16";
    else if (v < 1 || t.empty()) t = "1";
}

bool InsertNodeModel::CharAllowed(int field, char32_t c) const {
    return field == NodeName ? NameChar(c) : PositionCharAllowed(c);
}

bool InsertNodeModel::KeyAllowed(int field, int keyAscii) const {
    if (keyAscii == 8 || keyAscii == 13) return true;
    return CharAllowed(field, static_cast<char32_t>(keyAscii));
}

DialogOutcome InsertNodeModel::EnterInField(int field) {
    // Enter does not wait for the field to lose focus, so an empty width becomes 1 here instead of
    // being refused by Ok.
    if (field == NodeWidth) LeaveWidth();
    return Ok();
}

bool InsertNodeModel::NameTaken(const std::string& name, bool skipPicked) const {
    const DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot_)];
    for (int i = 0; i < d.RowCount; ++i) {
        const DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(i)];
        // Picked rows are left out when they are about to be renamed or merged, so their own names
        // can be used again.
        if (skipPicked && RowPicked(r)) continue;
        if (r.Name == name) return true;
    }
    return false;
}

// ---- OK ----

DialogOutcome InsertNodeModel::Ok() {
    const std::string name = CleanName(Text(NodeName));
    const int width = static_cast<int>(std::clamp<std::int64_t>(ReadPosition(Text(NodeWidth)), 1, 16));
    const int start = static_cast<int>(std::clamp<std::int64_t>(ReadPosition(Text(NodeStart)), 0, 100));
    // Has to come before the test for empty fields: with several rows picked Load leaves all three
    // texts empty, and Ok would always refuse.
    if (mode_ == InsertNodeMode::Properties && multiRow_) return OkMultiRow();
    // Properties of a document without rows: nothing to change.
    if (mode_ == InsertNodeMode::Properties && DigitWaves[static_cast<std::size_t>(slot_)].RowCount == 0)
        return DialogOutcome::Close;
    if (Text(NodeName).empty() || Text(NodeWidth).empty() || Text(NodeStart).empty())
        return RefuseEmptyValue();
    switch (mode_) {
        case InsertNodeMode::AssembleBus: return OkAssemble(name, start);
        case InsertNodeMode::Properties: return OkProperties(name, width, start);
        case InsertNodeMode::Insert: break;
    }
    return OkInsert(name, width, start);
}

DialogOutcome InsertNodeModel::OkAssemble(const std::string& name, int start) {
    // The picked rows go into the bus, so the bus may take the name of one of them.
    if (NameTaken(name, true)) return RefuseAndAsk("You have input the same name , Please input again!",
                                                   "输入名称与现有名称同名，请重新输入!");
    AssembleBus(slot_, name, radix_, start);
    applied_ = true;
    return DialogOutcome::Close;
}

DialogOutcome InsertNodeModel::OkMultiRow() {
    DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot_)];
    int changed = 0;
    for (int i = 0; i < d.RowCount; ++i) {
        DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(i)];
        if (!RowPicked(r)) continue;
        // Counts real changes only, so OK with the radix already in place does not mark the
        // document as modified.
        if (r.Radix != radix_) ++changed;
        r.Radix = radix_;
    }
    // The radix is kept in the pattern file, so a change is a change of the
    // document.
    if (changed > 0) d.Modified = true;
    DigitWindow().RedrawDigitWave(slot_, true, true);
    ComputeValuesAtCursor(slot_);
    RefreshChannelList(slot_, RefreshWhole, 0);
    applied_ = true;
    return DialogOutcome::Close;
}

DialogOutcome InsertNodeModel::OkProperties(const std::string& name, int width, int start) {
    if (NameTaken(name, true)) return RefuseAndAsk("You have input the same name , Please input again!",
                                                   "输入名称与现有名称同名，请重新输入!");
    DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot_)];
    int e = -1;
    // Stops at the first picked row; several picked rows have already gone to OkMultiRow.
    for (int i = 0; i < d.RowCount && e < 0; ++i)
        if (RowPicked(d.Rows[static_cast<std::size_t>(i)])) e = i;
    // Nothing picked means nothing to change, and applied_ stays false.
    if (e < 0) return DialogOutcome::Close;
    const int oldWidth = std::clamp(d.Rows[static_cast<std::size_t>(e)].Width, 1, 16);
    // The row's own channels count as available because it gives them up or keeps them. With 3
    // channels left and an old width of 4, the new width may be up to 7.
    const int room = MaxChannels - d.ChannelCount + oldWidth;
    if (width > room || width - oldWidth > FreeBits(d.ChannelMask))
        return RefuseChannelOverflow(std::min(room, oldWidth + FreeBits(d.ChannelMask)));

    // All refusals lie above this call, so a refused input starts no edit and leaves the record as
    // it was.
    BeginDigitEdit(slot_);
    DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(e)];
    d.ChannelCount = d.ChannelCount - oldWidth + width;
    // Narrowing gives back the highest members: from 4 to 2, members 3 and 2 lose their bits. Each
    // freed bit is also cleared in every sample, otherwise the next row to take that bit would
    // show the old data.
    for (int k = oldWidth - 1; k >= width; --k) {
        const std::uint32_t bit = 1u << r.MemberBits[static_cast<std::size_t>(k)];
        d.ChannelMask &= ~bit;
        for (DigitSampleWord& w : d.Samples) w &= ~static_cast<DigitSampleWord>(bit);
        r.MemberBits[static_cast<std::size_t>(k)] = 0;
    }
    // Widening from 2 to 4 fills members 2 and 3 with the lowest free bits, which need not lie
    // next to the bits the row already has.
    for (int k = oldWidth; k < width; ++k)
        r.MemberBits[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(TakeLowestFreeBit(d.ChannelMask));
    r.Radix = radix_;
    r.Width = width;
    // The member lines and their selection belonged to the old width, so the row is collapsed and
    // its selection and values are reset.
    r.Expanded = false;
    r.Name = name;
    r.StartNumber = start;
    r.ListSelected = false;
    r.DataSelected = false;
    r.IsBus = width > 1;
    r.ValueText.clear();
    for (int k = 0; k < width; ++k) {
        r.MemberValues[static_cast<std::size_t>(k)] = 0;
        r.MemberListSelected[static_cast<std::size_t>(k)] = false;
        r.MemberDataSelected[static_cast<std::size_t>(k)] = false;
    }
    // Width and expansion have changed, so lines are renumbered before the scroll bar and the
    // redraw rely on them.
    RenumberLines(d);
    SetVerticalScrollVisible(slot_, DocumentLineCount(d) > d.VisibleLines);
    ClearRowSelection(slot_);
    SetDataSelected(slot_, false);
    DigitWindow().RedrawDigitWave(slot_, true, true);
    ComputeValuesAtCursor(slot_);
    RefreshChannelList(slot_, RefreshWhole, d.RowCount - 1);
    UpdateDigitDocButtons(slot_);
    applied_ = true;
    return DialogOutcome::Close;
}

DialogOutcome InsertNodeModel::OkInsert(const std::string& name, int width, int start) {
    if (NameTaken(name, false)) return RefuseAndAsk("You have input the same name , Please input again!",
                                                    "输入名称与现有名称同名，请重新输入!");
    DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot_)];
    // Both the channel count and the free bits limit the width, so the smaller one decides.
    const int room = std::min(MaxChannels - d.ChannelCount, FreeBits(d.ChannelMask));
    if (width > room || d.RowCount >= MaxRows) return RefuseChannelOverflow(std::max(room, 0));

    BeginDigitEdit(slot_);
    const int n = d.RowCount;
    // Rows may be longer than RowCount; an entry beyond the count is reused rather than appended.
    if (static_cast<int>(d.Rows.size()) <= n) d.Rows.resize(static_cast<std::size_t>(n) + 1);
    // Taken after the resize, which can move the elements and leave an earlier reference dangling.
    DigitEntryRecord& r = d.Rows[static_cast<std::size_t>(n)];
    // A reused entry may still hold the data of a former row, so it starts from the defaults.
    r = DigitEntryRecord{};
    d.RowCount = n + 1;
    d.ChannelCount += width;
    r.Radix = radix_;
    r.Width = width;
    r.Name = name;
    r.StartNumber = start;
    r.Length = 0;
    r.IsBus = width > 1;
    for (int k = 0; k < width; ++k)
        r.MemberBits[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(TakeLowestFreeBit(d.ChannelMask));
    // A new row shows the value 0 at full width: for width 4 that is "B0000" in binary and "H0" in
    // hexadecimal.
    r.ValueText = RadixValueText(radix_, width, 0);
    RenumberLines(d);
    // FirstLine of the new row is read only after RenumberLines has run.
    if (r.FirstLine + 1 > d.VisibleLines) SetVerticalScrollVisible(slot_, true);
    DigitWindow().RedrawDigitWave(slot_, true, true);
    RefreshChannelList(slot_, RefreshAppendRow, n);
    UpdateDigitDocButtons(slot_);
    applied_ = true;
    return DialogOutcome::Close;
}

// One model serves every opening and lives until the program ends; Load resets what the last use
// left behind.
InsertNodeModel& SharedInsertNodeModel() {
    static InsertNodeModel model;
    return model;
}

}  // namespace quillon::digital
