#pragma once
// The language-dependent texts of a window as data: rows of control,
// property, English text and Chinese text, applied to the named controls
// through the control port by one routine.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::captions {

// Which property of the control a row sets: a button's tooltip, the caption
// text of a picture button, the caption of a menu item, label or band, or the
// next item appended to a drop-down list (the rows of one list stand in item
// order; the dialog that owns the list appends them).
enum class CaptionProperty { ToolTipText, Text, Caption, Item };

// Rows that hold only in some states of the main window.
enum class CaptionWhen {
    Always,
    AnalogToolSet,     // EditorMode is 0
    DigitalToolSet,    // EditorMode is 1
    NotAnalogToolSet,  // EditorMode is anything but 0
    LinkDown,          // no instrument connected
    LinkUp,            // an instrument connected
};

struct CaptionRow {
    std::string_view control;  // the control's name; array elements as "Name(i)"
    CaptionProperty property;
    std::string_view english;
    std::string_view chinese;
    CaptionWhen when = CaptionWhen::Always;
};

// The rows of one window or one menu, in the order they are applied.
struct CaptionTable {
    std::string_view title;  // what the rows caption, for messages and tests
    std::string_view form;   // the window that owns the controls
    std::span<const CaptionRow> rows;
};

// The state the conditional rows are chosen by.
struct CaptionState {
    int editorMode = 0;
    bool linkConnected = false;
};

// The text of a row in a language: 1 English, 0 Chinese. Any other language
// has no text (empty).
std::string_view CaptionText(const CaptionRow& row, int language);

bool CaptionRowApplies(const CaptionRow& row, const CaptionState& state);

// Sets every applicable row of the table on its control, in table order.
// Language 1 applies the English column, 0 the Chinese column; any other
// value sets nothing.
void ApplyCaptionTable(const CaptionTable& table, int language, const CaptionState& state = {});

}  // namespace quillon::captions
