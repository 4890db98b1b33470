/*
 * Turns caption rows into calls on the control port. ApplyCaptionTable walks a table in order,
 * asks CaptionRowApplies whether the row fits the window state, takes its text from CaptionText
 * and sends it out as a tooltip or a caption.
 */
#include "captions/CaptionTable.h"

#include "core/Globals.h"
#include "core/Ports.h"

namespace quillon::captions {
using namespace core;

std::string_view CaptionText(const CaptionRow& row, int language) {
    if (language == LanguageEnglish) return row.english;
    if (language == LanguageChinese) return row.chinese;
    return {};
}

// With editorMode 2, NotAnalogToolSet rows apply but DigitalToolSet rows do not. A value outside
// the enumeration applies to nothing.
bool CaptionRowApplies(const CaptionRow& row, const CaptionState& state) {
    switch (row.when) {
        case CaptionWhen::Always: return true;
        case CaptionWhen::AnalogToolSet: return state.editorMode == 0;
        case CaptionWhen::DigitalToolSet: return state.editorMode == 1;
        case CaptionWhen::NotAnalogToolSet: return state.editorMode != 0;
        case CaptionWhen::LinkDown: return !state.linkConnected;
        case CaptionWhen::LinkUp: return state.linkConnected;
    }
    return false;
}

void ApplyCaptionTable(const CaptionTable& table, int language, const CaptionState& state) {
    // Without this check an unknown language would yield empty texts and blank every caption.
    if (language != LanguageEnglish && language != LanguageChinese) return;
    for (const CaptionRow& row : table.rows) {
        if (!CaptionRowApplies(row, state)) continue;
        const std::string control(row.control);
        const std::string text(CaptionText(row, language));
        switch (row.property) {
            case CaptionProperty::ToolTipText: Ui().SetToolTip(control, text); break;
            case CaptionProperty::Text:
            case CaptionProperty::Caption: Ui().SetCaption(control, text); break;
            case CaptionProperty::Item: break;  // list items belong to a dialog's own list
        }
    }
}

}  // namespace quillon::captions
