#include "analog_ops/MathForms.h"

#include "analog_ops/MathBuffers.h"
#include "analog_ops/PreviewPicture.h"
#include "captions/AnalogDialogCaptions.h"
#include "core/Globals.h"
#include "platform/AresButton.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace quillon::analog_ops {
using namespace core;
using namespace captions;

namespace {
void Fill(QComboBox* list, const std::vector<std::string>& items, int current) {
    // Clearing, adding and selecting would each send index signals; the blocker holds them back
    // until the list is complete.
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& s : items) list->addItem(QString::fromStdString(s));
    // An empty list gets index -1, Qt's value for no current item.
    list->setCurrentIndex(items.empty() ? -1 : current);
}

// Brings a list in line with the model without sending signals, and leaves it alone when the index
// already matches.
void Choose(QComboBox* list, int index) {
    const QSignalBlocker block(list);
    if (list->currentIndex() != index) list->setCurrentIndex(index);
}

bool IsEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
    // checked.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
}  // namespace

// ---- Wave math ----

WaveMathFrm::WaveMathFrm(WaveMathModel& model, QWidget* parent)
    : EditDialogFrame("WaveMathFrm", 6000, 5940, nullptr, 0, parent), math_(model) {
    MakeLabel("MathLab", QRect(180, 75, 2400, 375), true);
    MakeLabel("Privewlab", QRect(4560, 600, 1200, 240));
    result_ = new PreviewPicture(this, "PicResult", platform::TwipsRect(330, 1140, 5355, 2535));
    MakeLabel("Operationlab", QRect(900, 4140, 1500, 240));
    ruleList_ = MakeList("MathCmb", QRect(900, 4500, 1275, 315), YellowText());
    sourceList_ = MakeList("SourceCmb", QRect(3960, 4680, 1500, 315), YellowText());
    // Lets eventFilter see Enter on this list before the list handles the key itself.
    sourceList_->installEventFilter(this);
    // Lies in the same corner as the source list; Show makes one of the two visible at a time.
    source_ = new PreviewPicture(this, "PicSource", platform::TwipsRect(3420, 4140, 2355, 1515));
    source_->hide();
    MakeOkCancel("OkAresBtn", QRect(180, 5220, 945, 390), "CancelAresBtn", QRect(2220, 5220, 945, 390));
    resume_ = MakePictureButton("ResumeAresBtn", QRect(1200, 5220, 945, 390));
    resume_->setFocusLook(true);
    connect(resume_, &platform::AresButton::MouseClick, this, [this] { ResumeAresBtn_MouseClick(); });
    // Drops the shared result at the click. RunWaveMathDialog calls Cancel again after a rejected
    // form, which is harmless because Cancel only clears and resets.
    for (platform::AresButton* b : {CancelAresBtn(), ExitAresBtn()})
        connect(b, &platform::AresButton::MouseClick, this, [this] { math_.Cancel(); });
    // Each call places its second widget after its first, so the calls must follow the chain from
    // the first list to Cancel.
    setTabOrder(ruleList_, sourceList_);
    setTabOrder(sourceList_, OkAresBtn());
    setTabOrder(OkAresBtn(), resume_);
    setTabOrder(resume_, CancelAresBtn());

    Fill(ruleList_, math_.RuleList(), math_.Rule());
    Fill(sourceList_, math_.SourceItems(), math_.SourceIndex());
    connect(ruleList_, &QComboBox::activated, this, [this](int i) {
        if (Finished()) return;
        math_.RuleClick(i);
        Show();
    });
    // QComboBox sends activated for a user's choice, even of the item already current, so picking
    // the same source again rebuilds it. Changes made by code do not send it.
    connect(sourceList_, &QComboBox::activated, this, [this](int i) {
        if (Finished()) return;
        math_.SourceClick(i);
        Show();
    });
    ApplyWaveMathLanguage(LanguageChinese);
    Show();
    ApplyWaveMathLanguage(LanguageIndex);
}

void WaveMathFrm::ApplyWaveMathLanguage(int language) {
    ApplyCaptions(WaveMathCaptionTable(), language, "MathLab");
}

void WaveMathFrm::Show() {
    Choose(ruleList_, math_.Rule());
    Choose(sourceList_, math_.SourceIndex());
    // The wave math operands live in the shared buffers, not in the model, because the standard
    // wave dialog works on them too.
    const WaveMathBuffers& buffers = MathBuffers();
    result_->DrawMath(buffers.result.data(), static_cast<std::int32_t>(buffers.result.size()));
    const bool shown = math_.SourceShown();
    if (shown) source_->DrawMath(buffers.source.data(), static_cast<std::int32_t>(buffers.source.size()));
    source_->setVisible(shown);
    // Once a source is made its picture takes the list's place; Resume hides the picture and
    // brings the list back.
    sourceList_->setVisible(!shown);
}

// The model writes the wave before the form finishes. The Finished() check keeps a second OK from
// combining the source into the levels twice.
void WaveMathFrm::RunOk() {
    if (Finished()) return;
    math_.Ok();
    Finish(true);
}

void WaveMathFrm::ResumeAresBtn_MouseClick() {
    if (Finished()) return;
    math_.Resume();
    Show();
}

bool WaveMathFrm::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the source list makes the chosen source again.
    if (watched == sourceList_ && IsEnter(event) && !Finished()) {
        // For the standard wave this opens its dialog again. SourceClick ignores the -1 of a list
        // without a current item.
        math_.SourceClick(sourceList_->currentIndex());
        Show();
        // Stops the key here, so that it does not also reach the base frame's filter or the list.
        return true;
    }
    return EditDialogFrame::eventFilter(watched, event);
}

// ---- Window math ----

WindowMathFrm::WindowMathFrm(WindowMathModel& model, QWidget* parent)
    : EditDialogFrame("WindowMathFrm", 6000, 5520, nullptr, 0, parent), window_(model) {
    MakeLabel("TitleLab", QRect(120, 60, 2400, 375), true);
    MakeLabel("Privewlab", QRect(4560, 600, 1200, 240));
    // Shows the model's own result, so this dialog does not use the wave math buffers.
    preview_ = new PreviewPicture(this, "PicPreview", platform::TwipsRect(300, 1140, 5415, 2535));
    MakeLabel("SourceLab", QRect(300, 4020, 1500, 240));
    sourceList_ = MakeList("SourceCmb", QRect(240, 4380, 1755, 315), YellowText());
    MakeLabel("Operationlab", QRect(2400, 4020, 1500, 240));
    ruleList_ = MakeList("OperateCmb", QRect(2400, 4380, 1275, 315), YellowText());
    MakeLabel("MathLab", QRect(4380, 4020, 1500, 240));
    mathList_ = MakeList("MathCmb", QRect(4020, 4380, 1755, 315), YellowText());
    MakeOkCancel("OkAresBtn", QRect(540, 4920, 945, 390), "CancelAresBtn", QRect(4500, 4920, 945, 390));
    resume_ = MakePictureButton("ResumeAresBtn", QRect(2580, 4920, 945, 390));
    connect(resume_, &platform::AresButton::MouseClick, this, [this] {
        if (Finished()) return;
        window_.Resume();
        Show();
    });
    // In this dialog the buttons act on a click alone: no focus face, and
    // Enter runs nothing.
    for (platform::AresButton* b : {OkAresBtn(), CancelAresBtn(), resume_}) {
        b->setFocusLook(false);
        b->installEventFilter(this);
    }
    // The lists are watched as well, so Enter pressed on them is swallowed like Enter on the
    // buttons.
    for (QComboBox* list : {sourceList_, ruleList_, mathList_}) list->installEventFilter(this);
    setTabOrder(sourceList_, ruleList_);
    setTabOrder(ruleList_, mathList_);
    setTabOrder(mathList_, OkAresBtn());
    setTabOrder(OkAresBtn(), resume_);
    setTabOrder(resume_, CancelAresBtn());

    Fill(sourceList_, window_.SourceItems(), window_.SourceIndex());
    Fill(ruleList_, window_.RuleList(), window_.Rule());
    Fill(mathList_, window_.MathItems(), window_.MathIndex());
    connect(sourceList_, &QComboBox::activated, this, [this](int i) {
        if (Finished()) return;
        window_.SourceClick(i);
        Show();
    });
    connect(ruleList_, &QComboBox::activated, this, [this](int i) {
        if (Finished()) return;
        window_.OperateClick(i);
        Show();
    });
    connect(mathList_, &QComboBox::activated, this, [this](int i) {
        if (Finished()) return;
        window_.MathClick(i);
        Show();
    });
    ApplyWindowMathLanguage(LanguageChinese);
    Show();
    ApplyWindowMathLanguage(LanguageIndex);
}

void WindowMathFrm::ApplyWindowMathLanguage(int language) {
    ApplyCaptions(WindowMathCaptionTable(), language, "TitleLab");
}

// After Resume the model's rule and operand are 0, and this call moves both lists back to their
// first entry.
void WindowMathFrm::Show() {
    Choose(sourceList_, window_.SourceIndex());
    Choose(ruleList_, window_.Rule());
    Choose(mathList_, window_.MathIndex());
    preview_->DrawMath(window_.Result().data(), static_cast<std::int32_t>(window_.Result().size()));
}

void WindowMathFrm::RunOk() {
    if (Finished()) return;
    window_.Ok();
    Finish(true);
}

bool WindowMathFrm::eventFilter(QObject* watched, QEvent* event) {
    // Key presses on the form itself still go on to the base frame.
    if (IsEnter(event) && watched != this) return true;  // swallowed
    return EditDialogFrame::eventFilter(watched, event);
}

// ---- Entries ----

namespace {
// A function-local static is built on first use, so a setter may run at any point of program
// start. An empty function means that the real form is shown.
DialogShow<WaveMathModel>& WaveShow() {
    static DialogShow<WaveMathModel> show;
    return show;
}
DialogShow<WindowMathModel>& WindowShow() {
    static DialogShow<WindowMathModel> show;
    return show;
}
}  // namespace

void SetWaveMathDialogShow(DialogShow<WaveMathModel> show) { WaveShow() = std::move(show); }
void SetWindowMathDialogShow(DialogShow<WindowMathModel> show) { WindowShow() = std::move(show); }

// False when the model cannot load or the user rejects the form. An installed function counts as
// accepted, whatever it did with the model.
bool RunWaveMathDialog() {
    WaveMathModel model;
    if (!model.Load()) return false;
    bool accepted = true;
    if (WaveShow()) {
        WaveShow()(model);
    } else {
        // The form keeps a reference to the model, so the model is declared first and outlives it.
        WaveMathFrm form(model, DialogOwner());
        accepted = form.exec() == QDialog::Accepted;
        // Also covers ways of closing the form that do not go through the Cancel or Exit button.
        if (!accepted) model.Cancel();
    }
    return accepted;
}

bool RunWindowMathDialog() {
    WindowMathModel model;
    if (!model.Load()) return false;
    if (WindowShow()) {
        WindowShow()(model);
        return true;
    }
    // No Cancel is needed after a rejected form: the result belongs to the model and goes away
    // with it.
    WindowMathFrm form(model, DialogOwner());
    return form.exec() == QDialog::Accepted;
}

}  // namespace quillon::analog_ops
