/*
 * Feeds user input to the digital editor: the command that makes a new waveform window, and the
 * panel where a row is picked by name and a point is typed. The wiring looks the panel's controls
 * up by name, so the main window must be built first. Key presses and clicks meet one shared event
 * filter; text that gets past it is stripped by the box's validator, and the edits then go to the
 * FindEdit routines. The filter holds only two widget pointers, so the panel's state lives in the
 * digital code.
 */
#include "shell/DigitalCommands.h"

#include "core/Globals.h"
#include "digital/DigitRecords.h"
#include "digital/FindEditPanel.h"
#include "digital_view/DigitDialogs.h"
#include "digital_view/DigitWaveFrm.h"
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "platform/MessageBox.h"
#include "shell/MainForm.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace quillon::shell {
using namespace core;

namespace {

// Digits only, whatever reaches the box (typed, pasted or dropped).
class DigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the input instead of refusing it, so a pasted "1a2" becomes "12". The cursor is set
    // to the number of kept characters before it: a cursor at 2 in "1a2" moves to 1. Empty text is
    // acceptable too.
    State validate(QString& input, int& pos) const override {
        QString kept;
        int newPos = 0;
        for (int i = 0; i < input.size(); ++i)
            if (digital::FindEditCharAllowed(input[i].unicode())) {
                kept += input[i];
                if (i < pos) ++newPos;
            }
        input = kept;
        pos = newPos;
        return Acceptable;
    }
};

// Keys of the panel: Enter runs OK in the list and the boxes; the boxes drop
// every other key but digits and Backspace; a click in the name box opens the
// list; the list hides when it loses the focus.
class PanelKeys : public QObject {
public:
    PanelKeys(QObject* parent, QLineEdit* name, QComboBox* list) : QObject(parent), name_(name), list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The click is taken on the release, so that the list opened by it
        // is not closed again by the same release.
        if (watched == name_ && event->type() == QEvent::MouseButtonPress) return true;
        // The list is tested after the click routine has run, because the popup can open only on a
        // list that is showing.
        if (watched == name_ && event->type() == QEvent::MouseButtonRelease) {
            digital::FindEditNameClick();
            if (list_->isVisible()) {
                list_->setFocus(Qt::MouseFocusReason);
                list_->showPopup();
            }
            return true;
        }
        // Opening the list's own popup also takes the focus away, with the popup reason; without
        // this test the list would hide as it opens.
        if (watched == list_ && event->type() == QEvent::FocusOut) {
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                digital::FindEditNameListLeft();
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter is tested before the list and the modifiers are let through, so it runs OK in all
        // four watched controls, and from the keypad too.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            digital::FindEditOk();
            return true;
        }
        // Control and Meta combinations pass so that shortcuts such as paste keep working; the
        // validator strips what they bring in.
        if (watched == list_ || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return false;
        const QString text = key->text();
        if (text.isEmpty() || key->key() == Qt::Key_Backspace) return false;
        const int code = text.at(0).unicode();
        // Keys whose text is a control code, such as Tab (9), Escape (27) and Delete (127), go on
        // to Qt unchanged.
        if (code < 32 || code == 127) return false;
        // The answer is inverted, since returning true from an event filter drops the key.
        return !digital::FindEditKeyAllowed(code);
    }

private:
    QLineEdit* name_;
    QComboBox* list_;
};

}  // namespace

void NewDigitWaveCommand() {
    // With a limit of ten, nine open windows give 9 + 1 > 10, which is false, so the tenth is
    // still made; at ten the message appears.
    if (digital::DigitWindowCount + 1 > digital::MaxDigitWindows) {
        platform::ShowMessage(LanguageIndex == LanguageEnglish ? "Exceed maximum file numbers limit"
                                                               : "波形文件数目达到上限",
                              "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::None);
        return;
    }
    if (digital_view::RunDigitPropertyDialog(false)) digital_view::NewDigitWave();
}

void WireDigitalCommands(MainForm& form) {
    if (platform::AresButton* b = form.Button("NewDigitWaveAresBtn"))
        QObject::connect(b, &platform::AresButton::MouseClick, b, [](int) { NewDigitWaveCommand(); });
    form.MenuForm()->setHandler("MnuFile_New_Digit", [] { NewDigitWaveCommand(); });

    auto* name = qobject_cast<QLineEdit*>(form.FindControl("txtName"));
    auto* list = qobject_cast<QComboBox*>(form.FindControl("cmbName"));
    auto* dot = qobject_cast<QLineEdit*>(form.FindControl("txtDigitX"));
    auto* value = qobject_cast<QLineEdit*>(form.FindControl("txtDigitY"));
    auto* ok = qobject_cast<platform::AresButton*>(form.FindControl("DigitFind_Edit_OkAresbtn"));
    // The panel is wired as a whole or not at all: one name that is not found, or is of another
    // type, leaves its handlers unconnected, while the New command above stays wired.
    if (!name || !list || !dot || !value || !ok) return;
    auto* keys = new PanelKeys(&form, name, list);
    for (QObject* o : {static_cast<QObject*>(name), static_cast<QObject*>(list), static_cast<QObject*>(dot),
                       static_cast<QObject*>(value)})
        o->installEventFilter(keys);
    for (QLineEdit* box : {dot, value}) box->setValidator(new DigitsValidator(box));
    // The activated signal comes from the user's picks only, so filling the list or setting its
    // index from code does not run the handler.
    QObject::connect(list, &QComboBox::activated, list,
                     [list](int i) { digital::FindEditNamePicked(list->itemText(i).toStdString()); });
    // textEdited is not sent for setText, so code that writes into the box does not call back into
    // this handler.
    QObject::connect(dot, &QLineEdit::textEdited, dot,
                     [](const QString& t) { digital::FindEditDotChanged(t.toStdString()); });
    QObject::connect(value, &QLineEdit::textEdited, value, [value](const QString& t) {
        digital::FindEditValueChanged(t.toStdString());
        // Leaves the cursor at the end with nothing selected, so typing goes on there even if the
        // handler has rewritten the text.
        value->end(false);
    });
    QObject::connect(ok, &platform::AresButton::MouseClick, ok, [](int) { digital::FindEditOk(); });
}

}  // namespace quillon::shell
