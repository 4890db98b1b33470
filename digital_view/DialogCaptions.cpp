/*
 * Puts the texts of one language on a dialog's controls. Plain rows are applied at once, while
 * item rows just note their list's name, and each noted list is then refilled in a single pass.
 */
#include "digital_view/DialogCaptions.h"

#include "captions/DigitDialogCaptions.h"
#include "core/Globals.h"
#include "platform/DialogFrame.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <set>
#include <string>

namespace quillon::digital_view {
using namespace core;
using namespace captions;

namespace {
// The length is passed along because a string_view need not end in a null character.
QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

void ApplyDialogCaptions(platform::DialogFrame& form, const CaptionTable& table, int language,
                         const char* titleLabel) {
    // Any other language number leaves the form's current texts in place.
    if (language != LanguageEnglish && language != LanguageChinese) return;
    std::set<std::string> lists;
    for (const CaptionRow& row : table.rows) {
        if (row.property == CaptionProperty::Item) {
            lists.emplace(row.control);
            continue;
        }
        form.SetControlText(FromView(row.control), FromView(CaptionText(row, language)));
    }
    for (const std::string& name : lists) {
        auto* list = form.findChild<QComboBox*>(QString::fromStdString(name));
        if (!list) continue;
        // Clearing and refilling would otherwise report index changes to connected slots.
        const QSignalBlocker block(list);
        // Read before clear(), which resets the index to -1.
        const int chosen = list->currentIndex();
        list->clear();
        for (const std::string& item : CaptionItems(table, name, language))
            list->addItem(QString::fromStdString(item));
        list->setCurrentIndex(SelectsFirstRadixItem(table) ? 0 : chosen);
    }
    // Runs last because the title is taken from a label whose text was set above.
    form.TakeWindowTitleFrom(titleLabel);
}

}  // namespace quillon::digital_view
