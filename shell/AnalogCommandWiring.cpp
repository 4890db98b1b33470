/*
 * Two static tables pair button and menu-item names with the routines they run, and
 * WireAnalogModeCommands walks them to connect a form's buttons and its menu form's items. The
 * same call then ties the typed-value line edits to the shared Boxes() rules: typed text passes a
 * validator and a change signal into Boxes(), and text the rules set comes back through the onText
 * callback. The syncing flag keeps that return path from being taken for typing.
 */
#include "shell/AnalogCommandWiring.h"

#include "core/EditModes.h"
#include "core/Ports.h"
#include "platform/AresButton.h"
#include "platform/DrawnMenu.h"
#include "shell/AnalogCommands.h"
#include "shell/MainForm.h"
#include "shell/ShellState.h"
#include "shell/TypedEntry.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace quillon::shell {
using namespace core;

// Built on the first call and shared by later ones. A command whose button and menu item must act
// differently gets two rows: Expand to Suit passes true from the button and false from the menu.
const std::vector<CommandWire>& AnalogModeCommandTable() {
    static const std::vector<CommandWire> table = {
        // Edit buttons of both tool sets; the menu items are analog only.
        {"UndoAresBtn", {}, [] { EditButtonCommand(EditButton::Undo); }},
        {"ResumeAresBtn", {}, [] { EditButtonCommand(EditButton::Resume); }},
        {"CutAresBtn", {}, [] { EditButtonCommand(EditButton::Cut); }},
        {"CopyAresBtn", {}, [] { EditButtonCommand(EditButton::Copy); }},
        {"PasteAresBtn", {}, [] { EditButtonCommand(EditButton::Paste); }},
        {"DeletAresBtn", {}, [] { EditButtonCommand(EditButton::Delete); }},
        {nullptr, {"MnuEdit_SelAll", "MnuIdle_SelAll"}, SelectAllPoints},
        {nullptr, {"MnuRework_Resize", "MnuSelect_Resize"}, ResizeCommand},
        {nullptr,
         {"MnuDraw_InsertStandardWave", "MnuIdle_Insert", "MnuSelect_Insert"},
         InsertStandardWaveCommand},
        // Draw modes and limit lines.
        {"HandDrawAresBtn", {"MnuDraw_HandDraw", "MnuIdle_Handdraw"}, HandDrawCommand},
        {"LineDrawAresBtn", {"MnuDraw_LineDraw", "MnuIdle_LineDraw"}, LineDrawCommand},
        {"EditPointAresBtn", {}, EditPointButtonCommand},
        {nullptr, {"MnuDraw_PointEdit", "MnuIdle_pointEdit"}, PointEditCommand},
        {"MarkAresBtn", {"MNuDraw_AreaLimit"}, ToggleMarkArea},
        {"MarkXAresBtn", {"MnuDraw_XLimit"}, ToggleMarkX},
        {"MarkYAresBtn", {"MnuDraw_YLimit"}, ToggleMarkY},
        {"MarkFixAresBtn", {"MnuDraw_FixupLimit"}, ToggleMarkFix},
        // View.
        {"GridAresBtn", {"MnuView_Grid"}, GridCommand},
        {nullptr, {"MnuView_DotLink"}, ToggleDotLink},
        {nullptr, {"MnuView_SegmentMark"}, ToggleSegmentMark},
        {nullptr, {"MnuView_ShowTime"}, ToggleTimeAxis},
        {"CursorTrackAresBtn", {"MnuView_CurSorTrack"}, CursorTrackCommand},
        // Zoom.
        {"ZoomXAresBtn", {"MnuView_ZoomX"}, [] { ZoomModeCommand(ZoomMode::X); }},
        {"ZoomYAresBtn", {"MnuView_ZoomY"}, [] { ZoomModeCommand(ZoomMode::Y); }},
        {"ZoomRegionAresBtn", {"MnuView_ZoomW"}, [] { ZoomModeCommand(ZoomMode::Region); }},
        {"ZoomOutCenterAresBtn",
         {"MnuView_ZoomOutCenter"},
         [] { ZoomModeCommand(ZoomMode::Centre); }},
        {"ExpandsuitAresBtn", {}, [] { ExpandToSuitCommand(true); }},
        {nullptr, {"MnuView_ZoomOutFit"}, [] { ExpandToSuitCommand(false); }},
        {"ZoomUndoAresBtn", {"MnuView_ZoomUndo"}, ZoomUndoCommand},
        {"ZoomNotAresBtn", {}, ZoomNotButtonCommand},
        {nullptr, {"MnuView_ZoomDisable"}, ZoomDisableCommand},
        // The point and line panels.
        {"AresButton1", {}, AresButton1_MouseClick},
        {"OkAresBtn", {}, OkAresBtn_MouseClick},
    };
    return table;
}

// Indexes start at 0, so a count of 4 wires ZoomAresBtn for 0 to 3. One handler serves the whole
// array and tells the buttons apart by the index that MouseClick sends.
const std::vector<ArrayWire>& AnalogModeArrayTable() {
    static const std::vector<ArrayWire> table = {
        {"ZoomAresBtn", 4, ZoomAresBtn_MouseClick},
        {"VAresBtn", 7, VAresBtn_MouseClick},
        {"mVAresBtn", 7, mVAresBtn_MouseClick},
        {"WaveAresBtn", 9, WaveAresBtn_MouseClick},
    };
    return table;
}

namespace {
// Refuses an edit of a box that its key filter would not let through.
class BoxValidator final : public QValidator {
public:
    BoxValidator(std::string box, QObject* parent) : QValidator(parent), box_(std::move(box)) {}
    // Judges the whole text the edit would produce against the text Boxes() holds now; Invalid
    // makes QLineEdit drop the change. Intermediate is not used, so EditAllowed must also accept
    // half-typed values.
    State validate(QString& input, int&) const override {
        return Boxes().EditAllowed(box_, Boxes().Text(box_), input.toStdString()) ? Acceptable
                                                                                  : Invalid;
    }

private:
    std::string box_;
};

// Enter and the loss of the focus of one box.
class BoxEvents final : public QObject {
public:
    BoxEvents(std::string box, QObject* parent) : QObject(parent), box_(std::move(box)) {}
    // Returning true on Enter stops the key before the line edit handles it. The loss of focus is
    // only observed: it returns false because the edit still has to process the event itself.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                Boxes().Enter(box_);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            Boxes().Leave(box_);
        }
        return false;
    }

private:
    std::string box_;
};

// True only while onText writes to a line edit. setText raises textChanged before it returns, and
// without this flag that signal would call SetText again for text that came from Boxes().
bool syncing = false;

void BindBoxes(MainForm& form) {
    TypedEntry& boxes = Boxes();
    boxes.Clear();
    for (const BoxSpec& entry : TypedBoxSpecs) {
        auto* edit = qobject_cast<QLineEdit*>(form.FindControl(entry.name));
        if (!edit) continue;
        const std::string name = entry.name;
        // setValidator and installEventFilter do not take ownership, so the edit is made the
        // parent and deletes both objects with itself.
        edit->setValidator(new BoxValidator(name, edit));
        edit->installEventFilter(new BoxEvents(name, edit));
        QObject::connect(edit, &QLineEdit::textChanged, edit, [name](const QString& text) {
            if (!syncing) Boxes().SetText(name, text.toStdString());
        });
    }
    // The callbacks stay in the shared Boxes() object after this function returns. The QPointer
    // turns null when the form is destroyed, and the edit is looked up by name on each call
    // instead of being kept as a raw pointer.
    QPointer<MainForm> owner(&form);
    boxes.onText = [owner](const std::string& box, const std::string& text) {
        if (!owner) return;
        if (auto* edit = qobject_cast<QLineEdit*>(owner->FindControl(box))) {
            syncing = true;
            edit->setText(QString::fromStdString(text));
            syncing = false;
        }
    };
    boxes.onCaretToEnd = [owner](const std::string& box) {
        if (!owner) return;
        if (auto* edit = qobject_cast<QLineEdit*>(owner->FindControl(box))) edit->end(false);
    };
}
}  // namespace

// Run this once per form: every connect adds a connection, so a second pass would run a button's
// command twice per click. The menu form must exist by then, since menus is used without a null
// test.
void WireAnalogModeCommands(MainForm& form) {
    platform::MenuForm* menus = form.MenuForm();
    for (const CommandWire& c : AnalogModeCommandTable()) {
        if (c.button) {
            // A name without a button on this form is skipped, while the row's menu items still
            // get their handler.
            if (platform::AresButton* b = form.Button(c.button)) {
                auto run = c.run;
                QObject::connect(b, &platform::AresButton::MouseClick, b, [run](int) { run(); });
            }
        }
        for (const char* item : c.items) menus->setHandler(item, c.run);
    }
    for (const ArrayWire& a : AnalogModeArrayTable()) {
        for (int i = 0; i < a.count; ++i) {
            if (platform::AresButton* b = form.Button(Indexed(a.button, i))) {
                auto run = a.run;
                QObject::connect(b, &platform::AresButton::MouseClick, b,
                                 [run](int index) { run(index); });
            }
        }
    }
    // Enter on the line OK button clicks it (the button's own key handling),
    // which runs the line OK once.
    Services().SideBarToolClick = [](int tool) { SideBarToolClick(tool); };
    BindBoxes(form);
}

}  // namespace quillon::shell
