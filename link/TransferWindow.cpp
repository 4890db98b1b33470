/*
 * Shows the transfer status in a modal Qt dialog that the user cannot close. One QtWindow lives as
 * long as the program and creates a dialog for each Open; Show refreshes its texts and bar, and
 * Close destroys it. Open and Close also bracket the modal wait of the platform layer, and the
 * waiting_ flag keeps those two calls paired.
 */
#include "link/TransferWindow.h"

#include "core/Globals.h"
#include "platform/Clock.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quillon::link {
using namespace core;

namespace {

class TransferDialog : public QDialog {
public:
    explicit TransferDialog(QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
        setObjectName("TransferWindow");
        setWindowTitle("Quillon");
        setWindowModality(Qt::ApplicationModal);
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(18, 14, 18, 14);
        box->setSpacing(8);
        step_ = new QLabel(this);
        step_->setObjectName("lblTransferStep");
        count_ = new QLabel(this);
        count_->setObjectName("lblTransferCount");
        bar_ = new QProgressBar(this);
        bar_->setObjectName("TransferBar");
        bar_->setTextVisible(false);
        box->addWidget(step_);
        box->addWidget(count_);
        box->addWidget(bar_);
        setMinimumWidth(380);
    }

    void Show(const TransferStatus& s) {
        step_->setText(QString::fromStdString(TransferStepText(s, LanguageIndex)));
        const QString count = QString::fromStdString(TransferCountText(s, LanguageIndex));
        count_->setText(count);
        count_->setVisible(!count.isEmpty());
        // A known total gives a real bar, for example 3 of 12 as range 0 to 12 with value 3. The
        // value is capped at the total because QProgressBar ignores one outside its range.
        if (s.unit != TransferUnit::None && s.total > 0) {
            bar_->setRange(0, s.total);
            bar_->setValue(std::min(s.done, s.total));
        } else {
            bar_->setRange(0, 0);  // busy: no count to show
        }
    }

    // The flag has to be set before close(), or closeEvent would ignore the request. It is never
    // cleared, as a dialog is used for one exchange only.
    void Finish() {
        finishing_ = true;
        close();
    }

protected:
    // Neither Escape nor the window's close ends an exchange.
    void reject() override {
        if (finishing_) QDialog::reject();
    }
    void closeEvent(QCloseEvent* event) override {
        if (!finishing_) {
            event->ignore();
            return;
        }
        // QDialog::closeEvent itself calls reject() on a visible dialog, so both overrides must
        // let a finishing dialog through.
        QDialog::closeEvent(event);
    }

private:
    QLabel* step_ = nullptr;
    QLabel* count_ = nullptr;
    QProgressBar* bar_ = nullptr;
    bool finishing_ = false;
};

class QtWindow : public TransferWindow {
public:
    void Open() override {
        if (!QApplication::instance() || waiting_) return;
        // An active modal dialog is preferred as parent, so that the window stands above the
        // dialog that started the exchange.
        QWidget* parent = QApplication::activeModalWidget();
        if (!parent) parent = platform::DialogParent();
        dialog_ = new TransferDialog(parent);
        dialog_->show();
        dialog_->raise();
        platform::BeginModalWait();
        waiting_ = true;
    }
    void Show(const TransferStatus& status) override {
        if (dialog_) dialog_->Show(status);
    }
    void Close() override {
        if (!waiting_) return;
        waiting_ = false;
        platform::EndModalWait();
        // The pointer is null when the parent has already destroyed the dialog; the modal wait has
        // been ended by then all the same. Clearing dialog_ before Finish makes a Show arriving
        // meanwhile do nothing.
        if (TransferDialog* d = dialog_) {
            dialog_ = nullptr;
            d->Finish();
            delete d;
        }
    }
    QWidget* Dialog() const { return dialog_; }

private:
    QPointer<TransferDialog> dialog_;
    bool waiting_ = false;
};

QtWindow& Window() {
    // Built on first use and holding no widget until Open, so it can be installed before the
    // QApplication exists.
    static QtWindow window;
    return window;
}

}  // namespace

TransferWindow& QtTransferWindow() { return Window(); }
void InstallTransferWindow() { SetTransferWindow(&Window()); }
QWidget* OpenTransferWindow() { return Window().Dialog(); }

}  // namespace quillon::link
