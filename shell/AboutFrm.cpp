#include "shell/AboutFrm.h"

#include "core/Globals.h"
#include "platform/AresButton.h"
#include "platform/Resources.h"
#include "resources/Artwork.h"
#include "shell/Chrome.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace quillon::shell {
using namespace core;

// Every index other than LanguageChinese gets the English texts, so an unknown language still
// yields a filled box.
AboutTexts AboutTextsFor(int languageIndex) {
    if (languageIndex == LanguageChinese)
        return {"关于Quillon", "版本：00.01.04", "工程版本号：00.01.04.00.02",
                "版权所有 (C) Ostrand Technologies, Inc. 保留所有权利。"};
    return {"About Quillon", "Version：00.01.04", "Project Version：00.01.04.00.02",
            "Copyright (C) Ostrand Technologies, Inc. All rights reserved."};
}

namespace {
QLabel* MakeLabel(QWidget* parent, const char* name, QRect where, const QString& style) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(where);
    label->setStyleSheet(style);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}
}  // namespace

AboutFrm::AboutFrm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("AboutFrm");
    setModal(true);
    // At 15 twips to the pixel, 3975 / 15 = 265 and 2430 / 15 = 162.
    setFixedSize(265, 162);  // 3975 x 2430 twips

    dragStrip_ = new QWidget(this);
    dragStrip_->setObjectName("Label1");
    dragStrip_->setGeometry(0, 0, 265, 25);
    dragStrip_->installEventFilter(this);

    title_ = MakeLabel(this, "AboutLbl", QRect(8, 4, 200, 18), "color: white; font-weight: bold;");
    // The title lies on top of the drag strip; letting the mouse through keeps the box draggable
    // by its caption text.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Created after the strip, so it stacks above it; otherwise the strip would take the clicks in
    // this corner.
    auto* exit = new platform::AresButton(this);
    exit->setObjectName("ExitAresBtn");
    exit->setGeometry(240, 4, 18, 18);
    exit->setPictureNormal(platform::LoadBitmapResource(resources::ExitNormal));
    exit->setPictureHover(platform::LoadBitmapResource(resources::ExitHover));
    exit->setPictureDown(platform::LoadBitmapResource(resources::ExitDown));
    connect(exit, &platform::AresButton::MouseClick, this, [this] { reject(); });

    projectVersion_ = MakeLabel(this, "lblProgVer", QRect(16, 44, 233, 17), "color: #7a2a10;");
    info_ = MakeLabel(this, "InfoLbl", QRect(16, 64, 229, 25), "color: #16305e; font-weight: bold; font-size: 12pt;");
    copy_ = MakeLabel(this, "Copylbl", QRect(16, 100, 229, 41), "color: #24406e;");
    copy_->setWordWrap(true);
    info_->installEventFilter(this);

    // Load: disarmed and hidden, centred, texts of the language.
    projectVersion_->hide();
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect screen = s->geometry();
        // Adding the screen's origin keeps this right when it is not at 0,0. On a 1920 x 1080
        // screen at the origin the box lands at 827, 459.
        move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
    }
    AboutTexts texts = AboutTextsFor(LanguageIndex);
    title_->setText(QString::fromStdString(texts.title));
    setWindowTitle(title_->text());  // the desktop's name of the box is the caption it draws
    info_->setText(QString::fromStdString(texts.version));
    copy_->setText(QString::fromStdString(texts.maker));
    projectVersion_->setText(QString::fromStdString(texts.projectVersion));
}

void AboutFrm::InfoLbl_MouseDown(int button) { reveal_.Press(button); }

void AboutFrm::InfoLbl_DblClick() {
    if (reveal_.DoubleClick()) projectVersion_->show();
}

bool AboutFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == info_) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            InfoLbl_MouseDown(e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 1);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // A double click arrives in place of its second press.
            auto* e = static_cast<QMouseEvent*>(event);
            // The press must reach reveal_ before DoubleClick() asks for its verdict, so that the
            // second press is counted too.
            InfoLbl_MouseDown(e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 1);
            InfoLbl_DblClick();
        }
    } else if (watched == dragStrip_ && event->type() == QEvent::MouseButtonPress) {
        DragFormByMouse(this);
    }
    // Watched events are only observed: the base class's result is returned, so the widgets still
    // receive them.
    return QDialog::eventFilter(watched, event);
}

void AboutFrm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, platform::LoadBitmapResource(resources::AboutPicture));
}

}  // namespace quillon::shell
