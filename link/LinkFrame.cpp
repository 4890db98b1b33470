/*
 * Gives the link dialogs their shared behaviour: creating and captioning controls, running actions
 * and deciding whether to close. User actions pass through Act, which refreshes the form through
 * the derived Sync. The close box, reject and window close events consult MayClose, which a form
 * may leave empty to allow closing.
 */
#include "link/LinkFrame.h"

#include "platform/AresButton.h"
#include "platform/DialogArt.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QRadioButton>

namespace quillon::link {
using namespace captions;

LinkFrame::LinkFrame(const char* name, int widthTwips, int heightTwips)
    : platform::DialogFrame(nullptr, name, widthTwips, heightTwips) {}

// A language other than 0 or 1 changes nothing. The title is taken last because it is read from a
// label captioned in the loop.
void LinkFrame::ApplyCaptions(const CaptionTable& table, int language, const char* titleLabel) {
    if (language != 0 && language != 1) return;
    for (const CaptionRow& row : table.rows) {
        const QString control = QString::fromUtf8(row.control.data(), static_cast<int>(row.control.size()));
        const std::string_view t = CaptionText(row, language);
        const QString text = QString::fromUtf8(t.data(), static_cast<int>(t.size()));
        if (auto* option = findChild<QRadioButton*>(control))
            option->setText(text);
        else
            SetControlText(control, text);
    }
    TakeWindowTitleFrom(titleLabel);
}

QRadioButton* LinkFrame::MakeOption(const char* name, QRect twips) {
    auto* o = new QRadioButton(this);
    o->setObjectName(name);
    o->setGeometry(platform::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    o->setStyleSheet("QRadioButton { background: rgb(184,184,184); }");
    return o;
}

platform::AresButton* LinkFrame::MakeButton(const char* name, QRect twips, std::function<void()> action) {
    platform::AresButton* b = MakePictureButton(name, twips);
    b->setFocusLook(true);
    connect(b, &platform::AresButton::MouseClick, this, [this, action] { Act(action); });
    return b;
}

platform::AresButton* LinkFrame::MakeCloseBox(const char* name, QRect twips) {
    auto* b = new platform::AresButton(this);
    b->setObjectName(name);
    b->setGeometry(platform::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    b->setFocusPolicy(Qt::ClickFocus);
    platform::SetExitButtonFaces(b);
    connect(b, &platform::AresButton::MouseClick, this, [this] { TryClose(); });
    return b;
}

// The second test is needed because the action itself may close the form.
void LinkFrame::Act(const std::function<void()>& action) {
    if (Finished()) return;
    action();
    if (!Finished()) Sync();
}

// Rebuilds the list just when its texts differ, then corrects the selection, which clear() and
// addItems() disturb. An index of -1 selects nothing.
void LinkFrame::Fill(QComboBox* list, const std::vector<std::string>& items, int index) {
    QStringList wanted;
    for (const std::string& s : items) wanted << QString::fromStdString(s);
    QStringList have;
    for (int i = 0; i < list->count(); ++i) have << list->itemText(i);
    if (have != wanted) {
        list->clear();
        list->addItems(wanted);
    }
    if (list->currentIndex() != index) list->setCurrentIndex(index);
}

void LinkFrame::TryClose() {
    if (MayClose && !MayClose()) return;
    RunCancel();
}

// Qt calls this for the Escape key, which thus obeys MayClose too.
void LinkFrame::reject() { TryClose(); }

// A refused event is ignored and the window stays open; a finished form is let through whatever
// MayClose answers.
void LinkFrame::closeEvent(QCloseEvent* event) {
    if (MayClose && !MayClose() && !Finished()) {
        event->ignore();
        return;
    }
    platform::DialogFrame::closeEvent(event);
}

}  // namespace quillon::link
