#pragma once
// The form of an analog editing dialog over its model, on the program's
// dialog frame: entry fields whose typing, leaving, keys and Enter go to an
// EditDialogModel, spin buttons with the auto-repeat timer, OK / Cancel, and
// the captions of a caption table. Places are given in twips as the dialogs
// are designed; the title strip is `Label1`, the close box `ExitAresBtn`.
#include "analog_ops/EditDialogModel.h"
#include "captions/CaptionTable.h"
#include "platform/DialogFrame.h"

#include <QRect>

class QLineEdit;
class QTimer;

namespace quillon::analog_ops {

class EditDialogFrame : public platform::DialogFrame {
public:
    // `model` may be null for dialogs without entry fields; `timerMs` 0 for
    // no auto-repeat timer.
    EditDialogFrame(const char* name, int widthTwips, int heightTwips, EditDialogModel* model,
                    int timerMs, QWidget* parent);

    platform::AresButton* OkAresBtn() const { return OkButton(); }
    platform::AresButton* CancelAresBtn() const { return CancelButton(); }
    platform::AresButton* ExitAresBtn() const { return CloseButton(); }
    QTimer* Timer1() const { return timer_; }
    QLineEdit* Field(int field) const;

    // OK as a click on OkAresBtn runs it; Cancel closes without change.
    void RunOk() override;
    void OkAresBtn_MouseClick() { RunOk(); }
    void CancelAresBtn_MouseClick() { RunCancel(); }
    // Closes the form (accepted after OK) and stops the auto-repeat.
    void Finish(bool accepted);

protected:
    QLineEdit* AddField(const char* name, QRect twips, int field, bool yellow = true);
    platform::AresButton* AddSpin(const char* name, QRect twips, int target, bool up);
    // Applies the rows of a table in a language (1 English, 0 Chinese; any
    // other value changes nothing) and names the window after `titleLabel`.
    void ApplyCaptions(const captions::CaptionTable& table, int language, const char* titleLabel);
    // Shows the model's texts (only where they differ, so the caret stays)
    // and its timer; dialogs add their own state.
    virtual void Sync();
    // Whether Enter that reaches the form itself runs OK.
    bool formEnterRunsOk_ = false;

    bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const override;
    bool CharAllowed(int field, char32_t c) const override;
    void FieldEdited(int field, const std::string& text) override;
    void FieldEnter(int field) override;
    void FieldLeft(int field) override;
    void keyPressEvent(QKeyEvent* event) override;

    EditDialogModel* model_;
    std::vector<QLineEdit*> fields_;

private:
    QTimer* timer_ = nullptr;
};

// The main window, owner of the dialogs.
QWidget* DialogOwner();

}  // namespace quillon::analog_ops
