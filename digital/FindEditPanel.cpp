/*
 * Keeps the name, dot and value entered in the find and point-edit boxes in the active document's
 * DigitWaves record, and runs the find or the point edit from there. The change handlers cap a
 * number that is too large and write the capped one back to its box. FindEditOk reads the record,
 * not the boxes, so the handlers must have stored the input before it runs. It caps once more,
 * then calls EditPointValue in point-edit mode or FindDotValue in find mode; point-edit mode wins
 * when both flags are set.
 */
#include "digital/FindEditPanel.h"

#include "core/Globals.h"
#include "core/Ports.h"
#include "digital/DigitRecords.h"
#include "digital/DigitValues.h"
#include "digital/ValueFields.h"
#include "platform/MessageBox.h"

#include <algorithm>

namespace quillon::digital {
using namespace core;

namespace {

std::string TrimLeft(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    // Text of blanks only has no first character to cut from; substr would throw on npos, so that
    // case gives an empty string.
    return b == std::string::npos ? std::string() : s.substr(b);
}

std::string Trim(const std::string& s) {
    std::string t = TrimLeft(s);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Holds the typed value to what the named target can take; the box shows a
// replaced value.
void ClampTypedValue(int slot) {
    DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot)];
    if (!d.EditValue) return;
    const std::optional<std::int32_t> largest = LargestValueFor(slot, Trim(d.EditName));
    // A target without a known limit leaves the typed value alone.
    if (!largest || *d.EditValue <= *largest) return;
    d.EditValue = *largest;
    Ui().SetText("txtDigitY", std::to_string(*largest));
}

void ShowMissingInput() {
    platform::ShowMessage(LanguageIndex == LanguageEnglish ? "Please input value all!" : "输入不能为空",
                          "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::None);
}

}  // namespace

void FindEditNameClick() {
    if (TakeActiveDigitSlot() < 0) return;
    Ui().SetVisible("cmbName", true);
    FillChannelNameList();
}

void FindEditNamePicked(const std::string& entry) {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    DigitWaves[static_cast<std::size_t>(slot)].EditName = entry;
    Ui().SetText("txtName", TrimLeft(entry));
    // The new target may be narrower than the old one, so a value typed earlier can now be too
    // large.
    if (DigitWaves[static_cast<std::size_t>(slot)].PointEditMode) ClampTypedValue(slot);
}

void FindEditNameListLeft() { Ui().SetVisible("cmbName", false); }

bool FindEditCharAllowed(char32_t c) { return c >= '0' && c <= '9'; }

bool FindEditKeyAllowed(int keyAscii) {
    return keyAscii == 8 || keyAscii == 13 || FindEditCharAllowed(static_cast<char32_t>(keyAscii));
}

void FindEditDotChanged(const std::string& text) {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot)];
    if (text.empty()) {
        d.EditDot = -1;
        return;
    }
    // Dots count from 0: with MaxDots 100 a typed 250 becomes 99. A document without dots still
    // gives 0, not -1, which would read as an empty box.
    const std::int64_t last = std::max<std::int64_t>(static_cast<std::int64_t>(d.MaxDots) - 1, 0);
    std::int64_t v = ReadPosition(text);
    if (v > last) {
        v = last;
        Ui().SetText("txtDigitX", std::to_string(v));
    }
    d.EditDot = static_cast<std::int32_t>(v);
}

void FindEditValueChanged(const std::string& text) {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot)];
    if (d.FindMode && !d.PointEditMode) return;  // the box shows the found text
    const std::optional<std::int32_t> largest = LargestValueFor(slot, Trim(d.EditName));
    if (!largest) return;
    if (text.empty()) {
        // An emptied box must drop the old value, or FindEditOk would go on to write it.
        d.EditValue.reset();
        return;
    }
    const std::int64_t v = ReadPosition(text);
    if (v > *largest) {
        d.EditValue = *largest;
        Ui().SetText("txtDigitY", std::to_string(*largest));
    } else {
        d.EditValue = static_cast<std::int32_t>(v);
    }
}

void FindEditOk() {
    const int slot = TakeActiveDigitSlot();
    if (slot < 0) return;
    DigitWaveRecord& d = DigitWaves[static_cast<std::size_t>(slot)];
    const std::string name = Trim(d.EditName);
    if (d.PointEditMode) {
        // 0 is a valid dot and a valid value, so only -1 and an unset EditValue count as missing.
        if (name.empty() || d.EditDot < 0 || !d.EditValue) {
            ShowMissingInput();
            return;
        }
        // The target or the length may have changed since the values were
        // typed.
        d.EditDot = std::min<std::int32_t>(d.EditDot, std::max<std::int32_t>(d.MaxDots - 1, 0));
        ClampTypedValue(slot);
        EditPointValue(slot, name, d.EditDot, *d.EditValue);
        return;
    }
    if (d.FindMode) {
        if (name.empty() || d.EditDot < 0) {
            ShowMissingInput();
            return;
        }
        // MaxDots may have shrunk since the dot was typed, so it is capped here as well.
        d.EditDot = std::min<std::int32_t>(d.EditDot, std::max<std::int32_t>(d.MaxDots - 1, 0));
        FindDotValue(slot, name, d.EditDot, d.FoundValueText);
        Ui().SetText("txtDigitY", d.FoundValueText);
    }
}

}  // namespace quillon::digital
