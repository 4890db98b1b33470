#pragma once
// The frame the digital editor's dialogs share: a borderless, skinned modal
// form centred on the screen, a title strip (`DragLbl`) that drags it, a close
// button at the top right that acts as Cancel, OK and Cancel picture buttons
// with the focus look, Enter acting as OK, and text fields whose typed keys
// pass a filter and whose pasted characters outside the field's set are
// dropped. Places are given in twips (15 to a pixel) as the designs state
// them. A dialog derives from it, builds its controls and answers the
// virtual calls by forwarding to its model.
#include <QDialog>
#include <QRect>
#include <QString>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace quillon::platform {

class AresButton;

// The style sheet of the program's drop-down lists: the text colour on
// black, closed and open, and the entry that is current (the one under the
// pointer, or reached with the keys) on the selection colour.
QString DropDownListStyleSheet(const QColor& text);

// Twips to pixels, rounded.
QRect TwipsRect(int left, int top, int width, int height);

class DialogFrame : public QDialog {
public:
    // The form of `widthTwips` x `heightTwips`, named `formName`.
    DialogFrame(QWidget* parent, const char* formName, int widthTwips, int heightTwips);

    // Runs OK (the dialog's own check and action); Cancel closes without effect.
    virtual void RunOk() = 0;
    void RunCancel() { Close(false); }
    bool Finished() const { return finished_; }

    // Sets a table's captions by control name: picture buttons take the text
    // as their caption, labels as their text. The window title follows the
    // label named `titleLabel`.
    void SetControlText(const QString& control, const QString& text);
    void TakeWindowTitleFrom(const char* titleLabel);

    // Text colours of the fields on the window-frame colour.
    static QColor GreenText();
    static QColor YellowText();

protected:
    // Builders; every place in twips.
    QWidget* MakeDragStrip(QRect twips);
    AresButton* MakeCloseButton(const char* name, QRect twips);
    // OK on the left, Cancel on the right; Enter on either clicks it.
    void MakeOkCancel(const char* okName, QRect okTwips, const char* cancelName, QRect cancelTwips);
    QLabel* MakeLabel(const char* name, QRect twips, bool title = false);
    // A text field with the id `field` (0 and up): typed keys go through
    // KeyAllowed, pasted text loses the characters CharAllowed refuses, every
    // edit calls FieldEdited, Enter calls FieldEnter, leaving calls FieldLeft.
    QLineEdit* MakeField(const char* name, QRect twips, int field, const QColor& text);
    // A drop-down list (no free text); Enter in it runs OK.
    QComboBox* MakeList(const char* name, QRect twips, const QColor& text);
    AresButton* MakePictureButton(const char* name, QRect twips, bool spin = false, bool up = false);

    AresButton* OkButton() const { return ok_; }
    AresButton* CancelButton() const { return cancel_; }
    AresButton* CloseButton() const { return close_; }

    // Field events, answered by the dialog.
    virtual bool KeyAllowed(int field, int keyAscii, int length, bool hasSelection) const = 0;
    virtual bool CharAllowed(int field, char32_t c) const = 0;
    virtual void FieldEdited(int field, const std::string& text) = 0;
    virtual void FieldEnter(int field) { (void)field; RunOk(); }
    virtual void FieldLeft(int field) { (void)field; }

    // Closes the form (accepted or not); further events do nothing.
    void Close(bool accepted);
    // Writes a text into a field without raising its edit event; the caret
    // stays where it was when the text did not change.
    static void Show(QLineEdit* edit, const std::string& text);
    static void ShowEnabled(QLineEdit* edit, bool enabled, const QColor& enabledText);
    // The field id of a widget, or -1.
    static int FieldOf(const QObject* object);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    QWidget* dragStrip_ = nullptr;
    AresButton *ok_ = nullptr, *cancel_ = nullptr, *close_ = nullptr;
    int titleHeight_ = 22;
    bool finished_ = false;
};

}  // namespace quillon::platform
