#pragma once
// Drives the real Qt dialogs from a test: once the program's modal dialog of
// a kind is up, a timer acts on it as a user would (presses a button, types a
// path), so the code that showed it gets the real answer back.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DialogDriver {
public:
    // Each step waits for the next modal dialog of type T and acts on it;
    // steps run in order, one per dialog.
    template <class T>
    void Then(std::function<void(T*)> act) {
        steps_.push_back([act](QWidget* w) {
            auto* d = qobject_cast<T*>(w);
            if (!d) return false;
            act(d);
            return true;
        });
    }
    // Presses a message box's button.
    void PressMessageButton(QMessageBox::StandardButton button) {
        Then<QMessageBox>([button, this](QMessageBox* box) {
            seenTexts.push_back(box->text().toStdString());
            seenButtons.push_back(box->standardButtons());
            if (QAbstractButton* b = box->button(button))
                b->click();
            else
                box->reject();
        });
    }
    // Closes a message box with Escape (no button pressed).
    void EscapeMessage() {
        Then<QMessageBox>([this](QMessageBox* box) {
            seenTexts.push_back(box->text().toStdString());
            seenButtons.push_back(box->standardButtons());
            box->reject();
        });
    }
    // Types a path into a file dialog's name field and presses its accept
    // button (Open or Save).
    void TypePath(const std::string& path) {
        Then<QFileDialog>([path, this](QFileDialog* dialog) {
            seenFileDialogs.push_back(dialog->windowTitle().toStdString());
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
            if (!edit || !buttons) {
                dialog->reject();
                return;
            }
            edit->setText(QString::fromStdString(path));
            QAbstractButton* accept = buttons->button(QDialogButtonBox::Open);
            if (!accept) accept = buttons->button(QDialogButtonBox::Save);
            if (accept) accept->click(); else dialog->reject();
        });
    }
    void CancelFileDialog() {
        Then<QFileDialog>([this](QFileDialog* dialog) {
            seenFileDialogs.push_back(dialog->windowTitle().toStdString());
            dialog->reject();
        });
    }

    // Starts watching; the steps run while the code under test waits in its
    // dialog. A dialog that is not expected is rejected, so no test hangs.
    void Start() {
        timer_ = std::make_unique<QTimer>();
        timer_->setInterval(10);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { Poll(); });
        timer_->start();
    }
    bool Done() const { return next_ == steps_.size(); }
    std::size_t Unexpected() const { return unexpected_; }

    std::vector<std::string> seenTexts;
    std::vector<QMessageBox::StandardButtons> seenButtons;
    std::vector<std::string> seenFileDialogs;

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog acted on is marked, so it is not acted on twice while it
        // closes (a new dialog may reuse its address).
        if (!modal || modal->property("drivenByTest").toBool()) return;
        modal->setProperty("drivenByTest", true);
        if (next_ < steps_.size() && steps_[next_](modal)) {
            ++next_;
            return;
        }
        ++unexpected_;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }

    std::vector<std::function<bool(QWidget*)>> steps_;
    std::size_t next_ = 0;
    std::size_t unexpected_ = 0;
    std::unique_ptr<QTimer> timer_;
};
