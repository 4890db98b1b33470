#pragma once
// The typed-value boxes of the main window's status panels as data: the
// five zoom index boxes, the three stored index boxes of the line and point
// panels and the seven level boxes. Each box has its key filter, its change
// rule (run for every change of its text, typed or written, nested inside
// the write; writing the text a box holds runs nothing), the leave rule of
// the level boxes and the Enter action. Values go into the active analog
// window's record, clamped to its length and amplitude. The Qt boxes are a
// thin view: they report edits and Enter here and show the texts that
// result.
#include <array>
#include <functional>
#include <map>
#include <string>

namespace quillon::shell {

enum class BoxKind { ZoomIndex, CentreIndex, StoredIndex, Level };
enum class BoxOk { Zoom, Point, Line };

struct BoxSpec {
    const char* name;
    BoxKind kind;
    BoxOk ok;
    int unitPair;      // level boxes: index of the V/mV pair (0..6), else -1
    bool caretRepair;  // level boxes of the line and point panels
    bool enterLeaves;  // Enter runs the leave rule (else the change rule)
};

// Every box, in the order: ZoomHX1, ZoomHX2, ZoomX1, ZoomX2, ZoomCenterX,
// txtLineX1, txtLineX2, txtValueX, txtLineY1, txtLineY2, txtValueY, ZoomVY1,
// ZoomVY2, ZoomY1, ZoomY2.
extern const std::array<BoxSpec, 15> TypedBoxSpecs;
const BoxSpec* FindBoxSpec(const std::string& box);
// The level box of a unit pair (0..6): txtLineY1 .. ZoomY2.
const char* LevelBoxOfPair(int pair);

// The display text of a level: "0.0000" in volts (unit 1), "0.0" in any
// other unit, with the locale's separator; an empty text is 0.
std::string FormatVoltageText(const std::string& text, int unit);

class TypedEntry {
public:
    // The present text of a box (empty for a name that is no box).
    const std::string& Text(const std::string& box) const;
    // A change of a box's text, typed or written: nothing when the text is
    // the present one, else stored and the box's change rule run.
    void SetText(const std::string& box, const std::string& text);

    // The key filter for character `code` typed at `caret` into the present
    // text: true when it passes. Backspace (8) and Enter (13) pass.
    bool KeyAllowed(const std::string& box, int code, int caret) const;
    // An edit of the view from `before` to `after` (typing, deleting,
    // pasting, dropping): true when every inserted character passes the key
    // filter in turn; a refused edit is refused whole.
    bool EditAllowed(const std::string& box, const std::string& before,
                     const std::string& after) const;
    // Enter in a box: its change or leave rule, then the panel's OK.
    void Enter(const std::string& box);
    // The focus leaves a level box: empty while its field is empty, else
    // reformatted by FormatVoltageText (the change rule stores it).
    void Leave(const std::string& box);

    // The volts (false) or millivolts (true) button of pair i.
    void UnitClick(int pair, bool millivolts);

    // The view: told of every text the rules write, and of the caret moved
    // to the end of a box.
    std::function<void(const std::string& box, const std::string& text)> onText;
    std::function<void(const std::string& box)> onCaretToEnd;

    // Every box back to empty (as at start).
    void Clear();

private:
    void Write(const std::string& box, const std::string& text);
    void Change(const BoxSpec& entry);

    std::map<std::string, std::string> texts_;
};

// The boxes of the main window.
TypedEntry& Boxes();

}  // namespace quillon::shell
