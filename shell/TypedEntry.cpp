/*
 * Runs the rules behind the typed-value boxes, driven by one table that gives each box its kind,
 * OK action and unit pair. Text enters through SetText and Write, which stores it, tells the view
 * and runs Change; Change clamps it against the active analog record and may write a corrected
 * text, which passes through the same path again. Leave and UnitClick reformat levels by way of
 * Write, and Enter settles the box before it triggers the panel's action. The texts live in
 * TypedEntry, while stored indexes, levels and units live in the record.
 */
#include "shell/TypedEntry.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/NumberText.h"
#include "core/Ports.h"
#include "shell/AnalogCommands.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace quillon::shell {
using namespace core;

// Each unit pair number must occur once among the level rows and agree with the switch in
// LevelField, since both lookups use it.
const std::array<BoxSpec, 15> TypedBoxSpecs = {{
    {"ZoomHX1", BoxKind::ZoomIndex, BoxOk::Zoom, -1, false, false},
    {"ZoomHX2", BoxKind::ZoomIndex, BoxOk::Zoom, -1, false, false},
    {"ZoomX1", BoxKind::ZoomIndex, BoxOk::Zoom, -1, false, false},
    {"ZoomX2", BoxKind::ZoomIndex, BoxOk::Zoom, -1, false, false},
    {"ZoomCenterX", BoxKind::CentreIndex, BoxOk::Zoom, -1, false, false},
    {"txtLineX1", BoxKind::StoredIndex, BoxOk::Line, -1, false, false},
    {"txtLineX2", BoxKind::StoredIndex, BoxOk::Line, -1, false, false},
    {"txtValueX", BoxKind::StoredIndex, BoxOk::Point, -1, false, false},
    {"txtLineY1", BoxKind::Level, BoxOk::Line, 0, true, true},
    {"txtLineY2", BoxKind::Level, BoxOk::Line, 1, true, true},
    {"txtValueY", BoxKind::Level, BoxOk::Point, 2, true, true},
    {"ZoomVY1", BoxKind::Level, BoxOk::Zoom, 3, false, true},
    {"ZoomVY2", BoxKind::Level, BoxOk::Zoom, 4, false, true},
    {"ZoomY1", BoxKind::Level, BoxOk::Zoom, 5, false, false},
    {"ZoomY2", BoxKind::Level, BoxOk::Zoom, 6, false, false},
}};

const BoxSpec* FindBoxSpec(const std::string& box) {
    for (const BoxSpec& s : TypedBoxSpecs)
        if (box == s.name) return &s;
    return nullptr;
}

const char* LevelBoxOfPair(int pair) {
    for (const BoxSpec& s : TypedBoxSpecs)
        if (s.kind == BoxKind::Level && s.unitPair == pair) return s.name;
    return nullptr;
}

namespace {
constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;
constexpr std::size_t LevelMaxChars = 7;

// A new StoredIndex row in the table needs a branch here, because Change dereferences the result.
std::optional<std::int32_t>* IndexField(AnalogWaveRecord& w, const std::string& box) {
    if (box == "txtLineX1") return &w.LineX1;
    if (box == "txtLineX2") return &w.LineX2;
    if (box == "txtValueX") return &w.EditX;
    return nullptr;
}

// The value is held in the unit shown, and the unit is its divisor to volts: 1 for volts, 1000 for
// millivolts. So 2500 with unit 1000 means 2.5 V.
struct LevelFields {
    std::optional<double>* value;
    std::int16_t* unit;
};
LevelFields LevelField(AnalogWaveRecord& w, int pair) {
    switch (pair) {
        case 0: return {&w.LineY1, &w.LineY1Unit};
        case 1: return {&w.LineY2, &w.LineY2Unit};
        case 2: return {&w.EditY, &w.EditYUnit};
        case 3: return {&w.ZoomVY1, &w.ZoomVY1Unit};
        case 4: return {&w.ZoomVY2, &w.ZoomVY2Unit};
        case 5: return {&w.ZoomY1, &w.ZoomY1Unit};
        default: return {&w.ZoomY2, &w.ZoomY2Unit};
    }
}

// A text as a number; a text that is none (it can come only from code)
// reads as 0, as the partial texts do.
double Number(const std::string& text) { return TextToNumber(text).value_or(0.0); }

std::string PlainNumber(double v) { return GeneralNumberText(v); }

// Has a side effect: finding an active slot also makes it the CurrentAnalogWave. Null means no
// analog window is active, and callers then leave the records alone.
AnalogWaveRecord* ActiveRecord() {
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return nullptr;
    CurrentAnalogWave = slot;
    return &AnalogWaves[slot];
}
}  // namespace

std::string FormatVoltageText(const std::string& text, int unit) {
    const double v = text.empty() ? 0.0 : Number(text);
    return FormatPattern(v, unit == 1 ? "0.0000" : "0.0");
}

const std::string& TypedEntry::Text(const std::string& box) const {
    // Gives an unknown box a string that outlives the call, so the returned reference is valid and
    // the map gains no entry.
    static const std::string empty;
    auto it = texts_.find(box);
    return it == texts_.end() ? empty : it->second;
}

void TypedEntry::Clear() { texts_.clear(); }

void TypedEntry::Write(const std::string& box, const std::string& text) {
    // This test also ends the recursion: a rule that writes the text already present stops here.
    if (Text(box) == text) return;  // an unchanged text raises no change
    // Stored before the callbacks, so that a nested Write from Change or the view compares with
    // the new text. The view hears the typed text first and the corrected one after it.
    texts_[box] = text;
    if (onText) onText(box, text);
    if (const BoxSpec* entry = FindBoxSpec(box)) Change(*entry);
}

void TypedEntry::SetText(const std::string& box, const std::string& text) { Write(box, text); }

bool TypedEntry::KeyAllowed(const std::string& box, int code, int caret) const {
    const BoxSpec* entry = FindBoxSpec(box);
    if (!entry) return true;
    if (code == KeyBackspace || code == KeyEnter) return true;
    const std::string& text = Text(box);
    // Index boxes take digits only and have no length limit.
    if (entry->kind != BoxKind::Level) return code >= '0' && code <= '9';
    const bool digit = code >= '0' && code <= '9';
    const bool separator = code == static_cast<unsigned char>(DecimalSeparator);
    if (!digit && !separator && code != '-') return false;
    if (separator && text.find(DecimalSeparator) != std::string::npos) return false;
    if (code == '-' && (text.find('-') != std::string::npos || caret != 0)) return false;
    // The sign and the separator count too, so "-1.2345" is full.
    if (text.size() >= LevelMaxChars) return false;
    return true;
}

bool TypedEntry::EditAllowed(const std::string& box, const std::string& before,
                             const std::string& after) const {
    if (!FindBoxSpec(box)) return true;
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    // The suffix may not overlap the prefix, or repeated characters would be counted twice. For
    // "11" becoming "111" the prefix is 2 and the suffix 0, leaving one inserted "1" at caret 2.
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::string inserted = after.substr(prefix, after.size() - prefix - suffix);
    if (inserted.empty()) return true;  // only deleted
    // Each character in turn, seen against the whole present text (a
    // selection being replaced counts as present, as for typed keys).
    TypedEntry probe;
    std::string present = before;
    int caret = static_cast<int>(prefix);
    for (char ch : inserted) {
        // Sets the map directly: the probe only has to answer KeyAllowed, and going through Write
        // would run the change rule on the active record.
        probe.texts_[box] = present;
        if (!probe.KeyAllowed(box, static_cast<unsigned char>(ch), caret)) return false;
        present.insert(static_cast<std::size_t>(caret), 1, ch);
        ++caret;
    }
    return true;
}

void TypedEntry::Change(const BoxSpec& entry) {
    AnalogWaveRecord* w = ActiveRecord();
    // With no analog window active the text stays as typed, without clamping.
    if (!w) return;
    const std::string box = entry.name;
    switch (entry.kind) {
        case BoxKind::ZoomIndex:
        case BoxKind::CentreIndex: {
            const bool centre = entry.kind == BoxKind::CentreIndex;
            const double v = Number(Text(box));
            const double low = centre ? 1.0 : 0.0;
            // With MaxDots 100, a typed 150 becomes 99 in a zoom box and 98 in the centre box,
            // whose lowest value is 1, so the centre keeps a neighbour on both sides. These boxes
            // store nothing in the record here.
            if (v >= w->MaxDots - 1.0)
                Write(box, FormatPattern(w->MaxDots - (centre ? 2.0 : 1.0), "0"));
            else if (v < low)
                Write(box, centre ? "1" : "0");
            return;
        }
        case BoxKind::StoredIndex: {
            // Clearing the box keeps the last stored index.
            if (Text(box).empty()) return;
            // Normalises the text first; if that changes it, the nested Change has already clamped
            // and stored, so the text is read again below.
            Write(box, PlainNumber(Number(Text(box))));
            const double v = Number(Text(box));
            std::optional<std::int32_t>* field = IndexField(*w, box);
            // The range is tested on the double before the cast to a 32-bit integer, so an
            // oversized entry never reaches the cast. With MaxDots 100, an entry of 100 stores and
            // shows 99.
            if (v >= w->MaxDots) {
                *field = w->MaxDots - 1;
                Write(box, std::to_string(**field));
            } else if (v >= 0) {
                *field = static_cast<std::int32_t>(v);
            } else {
                *field = 0;
                Write(box, "0");
            }
            return;
        }
        case BoxKind::Level: {
            if (entry.caretRepair) {
                if (onCaretToEnd) onCaretToEnd(box);
                const std::string& t = Text(box);
                const std::size_t minus = t.find('-');
                // A minus sign behind other characters is no number, so the box falls back to 0.
                if (minus != std::string::npos && minus != 0) Write(box, "0");
            }
            if (Text(box).empty()) return;
            LevelFields f = LevelField(*w, entry.unitPair);
            const double t = Number(Text(box));
            const double unit = *f.unit;
            // The limit is compared in volts but stored in the shown unit. With Vpp 10 and unit
            // 1000, "6000" gives 6 V against a half range of 5 V, so 5000 is stored and written.
            // The nested Change then finds exactly 5 V, which is not above the limit, and stops.
            const double v = t / unit;
            const double h = w->Vpp / 2.0;
            if (v > h) {
                *f.value = h * unit;
                Write(box, PlainNumber(**f.value));
            } else if (v < -h) {
                *f.value = -h * unit;
                Write(box, PlainNumber(**f.value));
            } else {
                *f.value = t;
            }
            return;
        }
    }
}

void TypedEntry::Leave(const std::string& box) {
    const BoxSpec* entry = FindBoxSpec(box);
    if (!entry || entry->kind != BoxKind::Level) return;
    AnalogWaveRecord* w = ActiveRecord();
    if (!w) return;
    LevelFields f = LevelField(*w, entry->unitPair);
    if (!*f.value) {
        Write(box, std::string());
        return;
    }
    // The reformatted text goes through Change, so the record takes the rounded value: "1.23456"
    // in volts is stored as 1.2346. A box left empty while its field still holds a value becomes
    // zero, in the text and in the record.
    Write(box, FormatVoltageText(Text(box), *f.unit));
}

void TypedEntry::Enter(const std::string& box) {
    const BoxSpec* entry = FindBoxSpec(box);
    if (!entry) return;
    // The text is settled before the OK action below, so that action runs after clamping and
    // storing.
    if (entry->enterLeaves)
        Leave(box);
    else
        Change(*entry);
    switch (entry->ok) {
        case BoxOk::Zoom: ZoomAresBtn_MouseClick(0); break;
        case BoxOk::Point: AresButton1_MouseClick(); break;
        case BoxOk::Line: OkAresBtn_MouseClick(); break;
    }
}

void TypedEntry::UnitClick(int pair, bool millivolts) {
    // Keeps LevelBoxOfPair from returning null, which could not be made into a string further
    // down.
    if (pair < 0 || pair > 6) return;
    // The button of the chosen unit is disabled and the other enabled, even when no analog window
    // is active.
    Ui().SetEnabled(Indexed("VAresBtn", pair), millivolts);
    Ui().SetEnabled(Indexed("mVAresBtn", pair), !millivolts);
    AnalogWaveRecord* w = ActiveRecord();
    if (!w) return;
    const std::string box = LevelBoxOfPair(pair);
    LevelFields f = LevelField(*w, pair);
    *f.unit = millivolts ? 1000 : 1;
    // An empty box stays empty: only the unit changes.
    if (Text(box).empty()) return;
    // The number is kept and only its unit changes: 2 V becomes 2 mV. Going to volts can therefore
    // exceed the range; with Vpp 10, 2000 mV read as 2000 V is clamped to 5.
    if (*f.value) {
        const double v = **f.value / *f.unit;
        const double h = w->Vpp / 2.0;
        if (v > h) {
            *f.value = h * *f.unit;
            Write(box, PlainNumber(**f.value));
        } else if (v < -h) {
            *f.value = -h * *f.unit;
            Write(box, PlainNumber(**f.value));
        }
    }
    // Reads the text again because the clamp may have replaced it, then gives it the decimals of
    // the new unit.
    Write(box, FormatVoltageText(Text(box), *f.unit));
}

TypedEntry& Boxes() {
    static TypedEntry boxes;
    return boxes;
}

}  // namespace quillon::shell
