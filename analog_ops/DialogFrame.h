#pragma once
// The borderless skinned form shared by the analog editing dialogs: the
// title strip that drags it, the close box, OK / Cancel (/ Resume) with their
// focus faces and Enter, entry fields whose typing, leaving and keys go to an
// EditDialogModel, spin buttons with their auto-repeat timer, and the
// captions of a caption table. Places are given in twips (15 to a pixel) as
// the dialogs are designed.
#include "analog_ops/EditDialogModel.h"
#include "captions/CaptionTable.h"

#include <QDialog>
#include <QRect>

#include <vector>

class QLabel;
class QLineEdit;
class QTimer;

namespace platform {
class AresButton;
}

namespace analog_ops {

QRect Twips(int left, int top, int width, int height);

class DialogFrame : public QDialog {
public:
    // `model` may be null for dialogs without entry fields; `timerMs` 0 for
    // none.
    DialogFrame(const char* name, int widthTwips, int heightTwips, EditDialogModel* model,
                int timerMs, QWidget* parent);

    platform::AresButton* OkAresBtn() const { return ok_; }
    platform::AresButton* CancelAresBtn() const { return cancel_; }
    platform::AresButton* ExitAresBtn() const { return exit_; }
    QTimer* Timer1() const { return timer_; }
    QLineEdit* Field(int field) const;

    // Closes the dialog: accepted after OK.
    void Finish(bool accepted);
    bool Finished() const { return finished_; }
    // OK as a click on OkAresBtn runs it; Cancel likewise.
    virtual void OkAresBtn_MouseClick();
    void CancelAresBtn_MouseClick() { Finish(false); }

protected:
    QLabel* AddLabel(const char* name, QRect where, bool title = false);
    QLineEdit* AddField(const char* name, QRect where, int field);
    platform::AresButton* AddSpin(const char* name, QRect where, int target, bool up);
    // OK and Cancel (and Resume when asked) with their faces; Enter on them
    // runs their click when `enterRuns`.
    void AddButtons(QRect ok, QRect cancel, bool focusFaces = true, bool enterRuns = true);
    platform::AresButton* AddCommandButton(const char* name, QRect where, bool focusFace,
                                           bool enterRuns);
    // Applies the rows of a table in a language (1 English, 0 Chinese; any
    // other value changes nothing) and names the window after `titleLabel`.
    void ApplyCaptions(const CaptionTable& table, int language, const char* titleLabel);
    // Shows the model's texts (only where they differ, so the caret stays)
    // and its timer; dialogs add their own state.
    virtual void Sync();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

    EditDialogModel* model_;
    std::vector<QLineEdit*> fields_;

private:
    bool finished_ = false;
    QWidget* dragStrip_ = nullptr;
    platform::AresButton *ok_ = nullptr, *cancel_ = nullptr, *exit_ = nullptr;
    QTimer* timer_ = nullptr;
};

// Shows a dialog modally over the main window.
void ExecDialog(QDialog& dialog);
QWidget* DialogOwner();

}  // namespace analog_ops
