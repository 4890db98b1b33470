#pragma once
// `AboutFrm`: the About box, a small borderless dialog with the program's
// name, version and maker, and a project version that a right-button press
// followed by a double click on the version text reveals.
#include <QDialog>

#include <string>

class QLabel;

namespace quillon::shell {

// The reveal rule: every press on the version text arms it when made with
// the right button and disarms it otherwise; a double click reveals when armed.
class VersionReveal {
public:
    void Press(int button) { armed_ = button == 2; }
    bool DoubleClick() const { return armed_; }
    bool Armed() const { return armed_; }

private:
    bool armed_ = false;
};

struct AboutTexts {
    std::string title, version, projectVersion, maker;
};
AboutTexts AboutTextsFor(int languageIndex);

class AboutFrm : public QDialog {
public:
    explicit AboutFrm(QWidget* parent = nullptr);

    QLabel* InfoLbl() const { return info_; }
    QLabel* ProjectVersionLbl() const { return projectVersion_; }
    QLabel* TitleLbl() const { return title_; }
    QLabel* CopyLbl() const { return copy_; }

    void InfoLbl_MouseDown(int button);
    void InfoLbl_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    VersionReveal reveal_;
    QLabel* title_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* projectVersion_ = nullptr;
    QLabel* copy_ = nullptr;
    QWidget* dragStrip_ = nullptr;
};

}  // namespace quillon::shell
