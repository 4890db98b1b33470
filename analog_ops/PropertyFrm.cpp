/*
 * Builds the skinned properties dialog in code and ties it to a loaded PropertyModel. User input
 * goes to the model through signals or eventFilter, and Sync then copies the model's state back
 * into the widgets, so a text the model has corrected appears at once. OK, Cancel, the exit button
 * and Enter end in Finish, which closes the form once and stops further input from reaching the
 * model. Captions are found by object name, so the names given in the constructor must match the
 * control names of the caption table.
 */
#include "analog_ops/PropertyFrm.h"

#include "platform/DialogArt.h"
#include "captions/PropertyCaptions.h"
#include "core/Globals.h"
#include "platform/AresButton.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>

namespace quillon::analog_ops {
using namespace core;
using namespace captions;

using platform::DialogButtonKind;
using platform::DialogSkin;
using platform::SetDialogButtonFaces;
using platform::SetExitButtonFaces;

namespace {

// The form is 5460 x 4530 twips; 15 twips make a pixel.
constexpr int kWidth = 364;
constexpr int kHeight = 302;
// Height of the drag strip and of the title band that DialogSkin paints; the two must agree for
// the whole band to move the window.
constexpr int kTitleHeight = 25;

// The label starts without text; ApplyPropertyLanguage finds it by `name` and fills it. The title
// label lets mouse input through, since it lies over the drag strip and would otherwise stop the
// window from being dragged by its title.
QLabel* MakeLabel(QWidget* parent, const char* name, QRect where, bool title = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(where);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(title ? "color: white; font-weight: bold;" : "color: #16305e;");
    if (title) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

platform::AresButton* MakeButton(QWidget* parent, const char* name, QRect where,
                                 DialogButtonKind kind) {
    auto* b = new platform::AresButton(parent);
    b->setObjectName(name);
    b->setGeometry(where);
    SetDialogButtonFaces(b, kind);
    b->setCaptionColour(QColor(16, 32, 72));
    return b;
}

// A frame drawn around a group of controls, its caption label set into the
// top edge at the left (the line breaks under the caption). The frame lies
// below the controls and takes no mouse input.
class CaptionFrame : public QWidget {
public:
    // The caption is a sibling of the frame, not its child, and is only read while painting.
    // lower() puts the frame under the form's other children, also under those created before it,
    // such as its caption.
    CaptionFrame(QWidget* parent, const char* name, QRect where, QLabel* caption)
        : QWidget(parent), caption_(caption) {
        setObjectName(name);
        setGeometry(where);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        lower();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The top edge runs through the middle of the caption: a label 18 pixels high puts it 9
        // pixels down. The 2 pixels taken off at the right and bottom leave room for the light
        // line, which is drawn one pixel further out.
        const int mid = caption_ ? caption_->height() / 2 : 0;
        const QRect box = rect().adjusted(0, mid, -2, -2);
        // The caption's extent along the top edge, in this widget's coordinates.
        int gapFrom = box.left(), gapTo = box.left();
        // Both positions are in the form's coordinates, so the difference gives the frame's own: a
        // caption at x 18 on a frame at x 8 starts the gap at 18 - 8 - 2 = 8. Without a text the
        // gap has no width and the line runs through.
        if (caption_ && !caption_->text().isEmpty()) {
            gapFrom = caption_->x() - x() - 2;
            gapTo = caption_->x() - x() + caption_->width() + 2;
        }
        // An etched line: shadow, then light one pixel below and right.
        for (const auto& [colour, shift] : {std::pair{QColor(128, 140, 160), 0},
                                            std::pair{QColor(255, 255, 255), 1}}) {
            p.setPen(colour);
            const QRect r = box.translated(shift, shift);
            p.drawLine(r.left(), r.top(), gapFrom, r.top());
            p.drawLine(gapTo, r.top(), r.right(), r.top());
            p.drawLine(r.left(), r.top(), r.left(), r.bottom());
            p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        }
    }

private:
    QLabel* caption_;
};

// The captions of the group frames and of the entry boxes: (caption, box).
constexpr int kCaptionGap = 6;  // pixels between a caption and its box

// The length is passed along because a string_view need not end in a zero character.
QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

PropertyFrm::PropertyFrm(PropertyModel& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), model_(model) {
    setObjectName("PropertyFrm");
    setModal(true);
    setFixedSize(kWidth, kHeight);

    // Created before the title label and the exit button, so that both lie above it.
    dragStrip_ = new QWidget(this);
    dragStrip_->setObjectName("Label1");
    dragStrip_->setGeometry(0, 0, 361, kTitleHeight);
    dragStrip_->installEventFilter(this);

    MakeLabel(this, "PropertyTitleLab", QRect(12, 4, 220, 18), true);
    // "Dot Vpp" and "Freq/Period" name the frames around the points,
    // amplitude and quantisation entries and around the frequency and
    // period entries: each is drawn as that frame's caption.
    dotAmplLab_ = MakeLabel(this, "DotAmplLab", QRect(18, 32, 84, 18));
    new CaptionFrame(this, "DotAmplFrame", QRect(8, 32, 350, 92), dotAmplLab_);
    dotNumLab_ = MakeLabel(this, "DotNumLab", QRect(14, 53, 36, 18));
    amplLab_ = MakeLabel(this, "AmplLab", QRect(14, 89, 36, 18));
    quantLab_ = MakeLabel(this, "QuantLab", QRect(160, 89, 54, 18));
    freqLab_ = MakeLabel(this, "FreqLab", QRect(18, 124, 84, 18));
    new CaptionFrame(this, "FreqFrame", QRect(8, 124, 350, 80), freqLab_);

    exit_ = new platform::AresButton(this);
    exit_->setObjectName("ExitAresBtn");
    exit_->setGeometry(332, 4, 20, 20);
    exit_->setFocusPolicy(Qt::ClickFocus);
    SetExitButtonFaces(exit_);
    connect(exit_, &platform::AresButton::MouseClick, this, [this] { Finish(false); });

    dotnum_ = MakeField("DotnumTxt", QRect(56, 52, 60, 21), PropertyField::Points);
    // The number before the direction is the spin target of PropertyModel::SpinPress: 0 and 1
    // raise and lower the points, 2 and 3 the quantisation bits.
    MakeSpin("DotNumUp", QRect(128, 52, 20, 10), 0, true);
    MakeSpin("DotNumDn", QRect(128, 63, 20, 10), 1, false);
    ampl_ = MakeField("AmplTxt", QRect(56, 88, 60, 21), PropertyField::Amplitude);

    unitV_ = MakeButton(this, "UnitVAresBtn", QRect(124, 84, 25, 16), DialogButtonKind::Unit);
    unitmV_ = MakeButton(this, "UnitmVAresBtn", QRect(124, 100, 25, 15), DialogButtonKind::Unit);
    unitV_->setCaption("V");
    unitmV_->setCaption("mV");
    for (auto unit : {std::pair{unitV_, &PropertyModel::UnitVClick},
                      std::pair{unitmV_, &PropertyModel::UnitmVClick}}) {
        platform::AresButton* button = unit.first;
        const auto action = unit.second;
        button->setFocusPolicy(Qt::ClickFocus);
        // Enter on a unit button runs OK, not the button's own click.
        connect(button, &platform::AresButton::KeyPress, this, [this, button](int, int& key) {
            // The mark tells the MouseClick handler below that the coming click stems from Enter
            // and must not change the unit. It is set on an enabled button only, since a mark left
            // behind would swallow the next real click.
            if (key != 13) return;
            if (button->isEnabled()) button->setProperty("enterClick", true);
            OkAresBtn_MouseClick();
        });
        connect(button, &platform::AresButton::MouseClick, this, [this, button, action] {
            if (button->property("enterClick").toBool()) {
                button->setProperty("enterClick", false);
                return;
            }
            Run(action);
        });
    }

    quant_ = MakeField("QuantTxt", QRect(220, 88, 60, 21), PropertyField::Quantization);
    MakeSpin("QuantUp", QRect(292, 88, 20, 10), 2, true);
    MakeSpin("QuantDn", QRect(292, 99, 20, 10), 3, false);

    optFreq_ = new QRadioButton(this);
    optFreq_->setObjectName("OptFreq");
    optFreq_->setGeometry(20, 141, 90, 20);
    optPer_ = new QRadioButton(this);
    optPer_->setObjectName("OptPer");
    optPer_->setGeometry(120, 141, 90, 20);
    for (QRadioButton* option : {optFreq_, optPer_}) {
        option->setStyleSheet("color: #16305e;");
        option->installEventFilter(this);
    }
    // `clicked` comes from the user only; the setChecked calls in Sync do not raise it, so showing
    // the state never runs the model's click rules again.
    connect(optFreq_, &QRadioButton::clicked, this, [this] { Run(&PropertyModel::OptFreqClick); });
    connect(optPer_, &QRadioButton::clicked, this, [this] { Run(&PropertyModel::OptPerClick); });

    // Both entries share one place; only one pair shows at a time.
    freq_ = MakeField("Freqtxt", QRect(56, 172, 120, 21), PropertyField::Frequency);
    period_ = MakeField("Periodtxt", QRect(56, 172, 120, 21), PropertyField::Period);
    freqUnit_ = new QComboBox(this);
    freqUnit_->setObjectName("FrequnitCmb");
    periodUnit_ = new QComboBox(this);
    periodUnit_->setObjectName("PeriodunitCmb");
    // One index serves both lists, so the two name tables must stay equally long and in the same
    // order of size.
    for (std::size_t i = 0; i < FrequencyUnitNames.size(); ++i) {
        freqUnit_->addItem(FrequencyUnitNames[i]);
        periodUnit_->addItem(PeriodUnitNames[i]);
    }
    for (QComboBox* list : {freqUnit_, periodUnit_}) {
        list->setGeometry(184, 172, 64, 21);
        list->setEditable(false);
        list->installEventFilter(this);
    }
    // `activated` reports a choice by the user, not an index set by Sync. Sync must follow, since
    // the model may cut the number to the limits of the new unit.
    connect(freqUnit_, &QComboBox::activated, this, [this](int i) {
        model_.SelectFrequencyUnit(i);
        Sync();
    });
    connect(periodUnit_, &QComboBox::activated, this, [this](int i) {
        model_.SelectPeriodUnit(i);
        Sync();
    });

    ok_ = MakeButton(this, "OkAresBtn", QRect(64, 264, 63, 26), DialogButtonKind::Command);
    cancel_ = MakeButton(this, "CancelAresBtn", QRect(236, 264, 63, 26), DialogButtonKind::Command);
    ok_->setFocusLook(true);
    cancel_->setFocusLook(true);
    connect(ok_, &platform::AresButton::MouseClick, this, [this] { OkAresBtn_MouseClick(); });
    connect(cancel_, &platform::AresButton::MouseClick, this, [this] { CancelAresBtn_MouseClick(); });

    timer_ = new QTimer(this);
    timer_->setObjectName("Timer1");
    // While a spin button is held, the model takes a further step each 200 ms, five in a second.
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, [this] { Run(&PropertyModel::TimerTick); });

    // The chain names both timing pairs; Tab passes over the pair that is hidden at the time.
    setTabOrder(dotnum_, ampl_);
    setTabOrder(ampl_, quant_);
    setTabOrder(quant_, optFreq_);
    setTabOrder(optFreq_, optPer_);
    setTabOrder(optPer_, freq_);
    setTabOrder(freq_, freqUnit_);
    setTabOrder(freqUnit_, period_);
    setTabOrder(period_, periodUnit_);
    setTabOrder(periodUnit_, ok_);
    setTabOrder(ok_, cancel_);

    // The screen's own origin is added because it need not be 0, 0 on a desktop of several
    // screens.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }

    // The design carries the Chinese captions; the loading ends by applying
    // the language in force.
    ApplyPropertyLanguage(LanguageChinese);
    Sync();
    // A LanguageIndex that is neither English nor Chinese changes nothing here and leaves the
    // Chinese captions of the first call standing.
    ApplyPropertyLanguage(LanguageIndex);
}

// The propertyField property does two jobs: its presence tells eventFilter that the widget is an
// entry field, and its value tells FieldOf which one.
QLineEdit* PropertyFrm::MakeField(const char* name, QRect where, PropertyField field) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setGeometry(where);
    edit->setProperty("propertyField", static_cast<int>(field));
    edit->installEventFilter(this);
    // `textEdited` is raised by typing and not by setText, so the texts Sync writes do not come
    // back as input.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        if (finished_) return;
        model_.SetText(field, text.toStdString());
        Sync();
    });
    return edit;
}

// The press makes the first step and starts the repeat, the release ends it. The timer itself is
// started and stopped by Sync, which follows the model's TimerEnabled.
platform::AresButton* PropertyFrm::MakeSpin(const char* name, QRect where, int target, bool up) {
    auto* b = MakeButton(this, name, where, up ? DialogButtonKind::SpinUp : DialogButtonKind::SpinDown);
    b->setFocusPolicy(Qt::ClickFocus);
    connect(b, &platform::AresButton::MouseDown, this, [this, target](int, int button, int, int, int) {
        if (finished_) return;
        model_.SpinPress(target, button);
        Sync();
    });
    connect(b, &platform::AresButton::MouseUp, this, [this](int, int, int, int, int) {
        if (finished_) return;
        model_.SpinRelease();
        Sync();
    });
    connect(b, &platform::AresButton::KeyPress, this, [this](int, int& key) {
        if (key == 13) OkAresBtn_MouseClick();
    });
    return b;
}

// For entry fields only: without the property the value reads as 0, which would pass for a real
// field. eventFilter checks that the property exists first.
PropertyField PropertyFrm::FieldOf(QObject* object) const {
    return static_cast<PropertyField>(object->property("propertyField").toInt());
}

// Common path for model actions without arguments. Nothing runs after Finish, so a late click or
// timer tick cannot change a model whose dialog is over.
void PropertyFrm::Run(void (PropertyModel::*action)()) {
    if (finished_) return;
    (model_.*action)();
    Sync();
}

// Called after each input that reaches the model. The hidden timing pair is filled as well, so it
// is up to date when it is shown.
void PropertyFrm::Sync() {
    auto put = [](QLineEdit* edit, const std::string& text) {
        const QString shown = QString::fromStdString(text);
        if (edit->text() != shown) edit->setText(shown);
    };
    put(dotnum_, model_.Text(PropertyField::Points));
    put(ampl_, model_.Text(PropertyField::Amplitude));
    put(quant_, model_.Text(PropertyField::Quantization));
    put(freq_, model_.Text(PropertyField::Frequency));
    put(period_, model_.Text(PropertyField::Period));
    {
        // A unit of -1 in the model leaves the list without a selection. The blockers keep the
        // lists from signalling while their index is set.
        const QSignalBlocker a(freqUnit_), b(periodUnit_);
        freqUnit_->setCurrentIndex(model_.FrequencyUnit());
        periodUnit_->setCurrentIndex(model_.PeriodUnit());
    }
    const bool frequency = model_.FrequencyEntry();
    freq_->setVisible(frequency);
    freqUnit_->setVisible(frequency);
    period_->setVisible(!frequency);
    periodUnit_->setVisible(!frequency);
    optFreq_->setChecked(frequency);
    optPer_->setChecked(!frequency);
    unitV_->setEnabled(model_.UnitVEnabled());
    unitmV_->setEnabled(model_.UnitmVEnabled());
    // A running timer is left alone: start() would begin its interval anew, and Sync, which also
    // runs after each tick and edit, would keep putting the next step off.
    if (model_.TimerEnabled && !timer_->isActive()) timer_->start();
    if (!model_.TimerEnabled && timer_->isActive()) timer_->stop();
}

void PropertyFrm::PlaceCaptions() {
    // A frame's caption sits on the frame's top edge, as wide as its text.
    for (QLabel* caption : {dotAmplLab_, freqLab_}) {
        caption->resize(caption->fontMetrics().horizontalAdvance(caption->text()) + 4,
                        caption->height());
        caption->raise();
    }
    // An entry's caption ends a small gap before its box, however long the
    // language makes it.
    for (auto [caption, box] : {std::pair<QLabel*, QWidget*>{dotNumLab_, dotnum_},
                                std::pair<QLabel*, QWidget*>{amplLab_, ampl_},
                                std::pair<QLabel*, QWidget*>{quantLab_, quant_}}) {
        // The right edge stays 6 pixels before the box: a caption 30 wide for a box at x 56 starts
        // at 56 - 6 - 30 = 20. Vertically, a box 21 high at y 52 gives 52 + (21 - 18) / 2 = 53.
        const int width = caption->fontMetrics().horizontalAdvance(caption->text()) + 2;
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(box->x() - kCaptionGap - width, box->y() + (box->height() - 18) / 2,
                             width, 18);
    }
    // The frames read their caption's place and width while painting, so the gaps in their top
    // edges are right only after a repaint.
    update();
}

void PropertyFrm::ApplyPropertyLanguage(int language) {
    if (language != LanguageEnglish && language != LanguageChinese) return;
    // Each row is matched by object name, first among the buttons, then the options, then the
    // labels. A row whose control is not on this form is passed over.
    for (const CaptionRow& row : PropertyCaptionTable().rows) {
        const QString name = FromView(row.control);
        const QString text = FromView(CaptionText(row, language));
        if (auto* button = findChild<platform::AresButton*>(name))
            button->setCaption(text);
        else if (auto* option = findChild<QRadioButton*>(name))
            option->setText(text);
        else if (auto* label = findChild<QLabel*>(name))
            label->setText(text);
    }
    // The desktop names the window by the caption the form draws.
    if (auto* title = findChild<QLabel*>("PropertyTitleLab")) setWindowTitle(title->text());
    // Must come after the loop, since the captions are measured by the texts just set.
    PlaceCaptions();
}

// Shared by the OK button and by Enter on the unit and spin buttons, the options and the lists. A
// refused OK keeps the dialog open and shows what the model holds now.
void PropertyFrm::OkAresBtn_MouseClick() {
    if (finished_) return;
    if (model_.Ok())
        Finish(true);
    else
        Sync();
}

void PropertyFrm::CancelAresBtn_MouseClick() { Finish(false); }

// finished_ is set before anything else, so that events raised by the closing itself, such as a
// field losing the focus, no longer reach the model. The base class functions are named in full: a
// plain reject() would come back here, find finished_ set and leave the dialog open.
void PropertyFrm::Finish(bool accepted) {
    if (finished_) return;
    finished_ = true;
    timer_->stop();
    model_.SpinRelease();
    if (accepted)
        QDialog::accept();
    else
        QDialog::reject();
}

// Escape and closing the window arrive here through QDialog and count as Cancel.
void PropertyFrm::reject() { Finish(false); }

// Watches the drag strip, the entry fields, the option buttons and the unit lists. Returning true
// swallows the event; everything else goes on to the base class and then to the widget itself.
bool PropertyFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dragStrip_) {
        // The move is handed to the window system. The handle is null until the form has a native
        // window.
        if (event->type() == QEvent::MouseButtonPress && windowHandle()) windowHandle()->startSystemMove();
        return QDialog::eventFilter(watched, event);
    }
    if (finished_) return QDialog::eventFilter(watched, event);

    const bool isField = watched->property("propertyField").isValid();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!isField) {
            // Enter on the option buttons and the unit lists runs OK.
            if (enter) {
                // The key is consumed, since a key the control leaves unhandled would travel on to
                // keyPressEvent and run OK a second time.
                OkAresBtn_MouseClick();
                return true;
            }
            return QDialog::eventFilter(watched, event);
        }
        // Turns the key into the character code KeyAllowed expects: Enter is 13, Backspace 8, the
        // digit 5 is 53. Enter and Backspace are settled before the modifiers, so they keep their
        // codes with Ctrl held as well.
        int code = 0;
        if (enter)
            code = 13;
        else if (key->key() == Qt::Key_Backspace)
            code = 8;
        else if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return QDialog::eventFilter(watched, event);  // editing shortcuts
        else if (!key->text().isEmpty())
            code = key->text().at(0).unicode();
        // Keys that type no character (caret movement, Delete, Tab, Escape)
        // are the field's and the dialog's own.
        if (code == 0 || (code < 32 && code != 8 && code != 13) || code == 127)
            return QDialog::eventFilter(watched, event);
        const PropertyField field = FieldOf(watched);
        if (!model_.KeyAllowed(field, code)) return true;  // dropped silently
        // Enter leaves the field and applies the dialog in one step. The key stops here in both
        // cases, or the dialog would take it for a second OK.
        if (code == 13) {
            const bool applied = model_.EnterInField(field);
            if (applied)
                Finish(true);
            else
                Sync();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (isField && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the window or opening a popup does not leave the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Leave may correct the text or report it as unreadable. Its result is not needed, as
            // the focus moves on either way, and the event still goes to the field below.
            model_.Leave(FieldOf(watched));
            Sync();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Catches an Enter that no control used, before QDialog can give it to a default button.
void PropertyFrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OkAresBtn_MouseClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PropertyFrm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, DialogSkin(size(), kTitleHeight));
}

}  // namespace quillon::analog_ops
