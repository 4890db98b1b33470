/*
 * Runs a dockable band of picture tools that scroll beneath a title strip. Each tool is a small
 * widget that paints itself and follows the mouse; its index is its place in tools_, fixed when it
 * is added, and the band's methods name tools by it. A left click travels from the tool's onClick
 * to clickTool, which emits ToolClick if the tool is shown. The band's position is kept from two
 * signals of QDockWidget, one for a new dock area and one for floating, and passed on as
 * BandDocked and BandUndocked.
 */
#include "platform/SideBar.h"

#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace quillon::platform {

// One tool of the band: its picture above its caption, lit while the mouse
// is over it and sunk while pressed.
class SideBarTool : public QWidget {
public:
    SideBarTool(int index, const QString& name, const QString& caption, const QImage& picture,
                QWidget* parent)
        : QWidget(parent), index_(index), name_(name), caption_(caption), picture_(picture) {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        // The picture fills rows 3 to 34, one lower while pressed, and the caption rows 36 to 52;
        // a change to either in paintEvent must fit this height.
        setFixedHeight(54);
        setMinimumWidth(70);
        setCursor(Qt::PointingHandCursor);
    }
    QString name() const { return name_; }
    QString caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; update(); }
    // Kept apart from QWidget::isVisible, which is false also while the band itself is hidden;
    // this flag tells only what setShownFlag was last given.
    bool shownFlag() const { return shown_; }
    void setShownFlag(bool on) { shown_ = on; setVisible(on); }

    // Called with the tool's index after a completed left click; it may be left empty.
    std::function<void(int)> onClick;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The highlight stays 6 pixels clear of the sides and 2 of the top and bottom, so
        // neighbouring tools' boxes do not touch.
        QRect box = rect().adjusted(6, 2, -6, -2);
        if (hover_) {
            QLinearGradient g(box.topLeft(), box.bottomLeft());
            g.setColorAt(0, pressed_ ? QColor(255, 206, 120) : QColor(255, 244, 204));
            g.setColorAt(1, pressed_ ? QColor(255, 170, 70) : QColor(255, 214, 140));
            p.setBrush(g);
            p.setPen(QColor(220, 150, 60));
            p.drawRoundedRect(box, 4, 4);
        }
        if (!picture_.isNull()) {
            // Centred across the tool: at a width of 96 it starts at (96 - 32) / 2 = 32. A picture
            // of another size is scaled to this square, and the one-pixel shift makes the tool
            // look sunk.
            QRect pic((width() - 32) / 2, 3 + (pressed_ ? 1 : 0), 32, 32);
            p.drawImage(pic, picture_);
        }
        p.setPen(QColor(20, 40, 90));
        QFont f = font();
        f.setPointSizeF(8.5);
        p.setFont(f);
        p.drawText(QRect(0, 36, width(), 17), Qt::AlignHCenter | Qt::AlignTop, caption_);
    }
    void enterEvent(QEnterEvent*) override { hover_ = true; update(); }
    // Leaving ends the press too, so the tool is not drawn sunk when the mouse comes back.
    void leaveEvent(QEvent*) override { hover_ = false; pressed_ = false; update(); }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) { pressed_ = true; update(); }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A widget keeps receiving the mouse while a button is held, so the release may lie
        // outside: dragging off the tool before letting go cancels the click. This is worked out
        // before pressed_ is cleared below. The release of another button clears the press as
        // well, and the left button's release then fires nothing.
        bool fire = pressed_ && rect().contains(e->position().toPoint()) && e->button() == Qt::LeftButton;
        pressed_ = false;
        update();
        // Runs last, when the tool is already back in its resting state, whatever the handler
        // does.
        if (fire && onClick) onClick(index_);
    }

private:
    int index_;
    QString name_, caption_;
    QImage picture_;
    bool hover_ = false, pressed_ = false, shown_ = true;
};

// Areas other than the four sides, Qt::NoDockWidgetArea among them, count as floating.
int DockPositionOf(Qt::DockWidgetArea area) {
    switch (area) {
        case Qt::TopDockWidgetArea: return SideBar::DockTop;
        case Qt::BottomDockWidgetArea: return SideBar::DockBottom;
        case Qt::LeftDockWidgetArea: return SideBar::DockLeft;
        case Qt::RightDockWidgetArea: return SideBar::DockRight;
        default: return SideBar::DockFloating;
    }
}

namespace {
// The band's own title strip, also the handle by which it is dragged.
class BandTitle : public QLabel {
public:
    // A plain QLabel ignores mouse presses, so they go on to the dock widget, which does the
    // dragging; a handler here that accepted them would stop that.
    explicit BandTitle(QWidget* parent) : QLabel(parent) {
        setFixedHeight(24);
        setAlignment(Qt::AlignCenter);
        setStyleSheet(
            "QLabel { color: white; font-weight: bold; font-size: 8pt;"
            " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5d8fd6, stop:1 #2b5aa8);"
            " border-bottom: 1px solid #1d3f7a; }");
    }
};
}  // namespace

SideBar::SideBar(QWidget* parent) : QDockWidget(parent) {
    // QMainWindow saves and restores its layout by object name, so another name would part the
    // band from layouts already saved.
    setObjectName("ActiveBar21");
    // Without DockWidgetClosable the user can move and float the band but not close it.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* title = new BandTitle(this);
    caption_ = title;
    setTitleBarWidget(title);

    // The tools scroll when the band is shorter than they are.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("SideBarScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body fill the viewport, so that the stretch below has spare height to take.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(
        "#SideBarScroll, #SideBarBody { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
        " stop:0 #dfe9f8, stop:1 #c3d5f0); }");
    auto* body = new QWidget(scroll);
    body->setObjectName("SideBarBody");
    toolLayout_ = new QVBoxLayout(body);
    toolLayout_->setContentsMargins(0, 6, 0, 6);
    toolLayout_->setSpacing(1);
    // The stretch stays the last item and pushes the tools to the top; addTool relies on it being
    // there.
    toolLayout_->addStretch(1);
    scroll->setWidget(body);
    setWidget(scroll);
    setMinimumWidth(96);

    connect(this, &QDockWidget::dockLocationChanged, this, &SideBar::onLocationChanged);
    connect(this, &QDockWidget::topLevelChanged, this, &SideBar::onTopLevelChanged);
}

int SideBar::addTool(const QString& name, const QString& caption, const QImage& picture) {
    int index = toolCount();
    auto* tool = new SideBarTool(index, name, caption, picture, toolLayout_->parentWidget());
    tool->setObjectName(name);
    // The tool is a descendant of the band through the scroll area, so the captured pointer is
    // good for as long as the tool can be clicked.
    tool->onClick = [this](int i) { clickTool(i); };
    // The place just before the stretch: with two tools the layout has three items, and the new
    // one goes in at 2.
    toolLayout_->insertWidget(toolLayout_->count() - 1, tool);
    tools_.push_back(tool);
    return index;
}

void SideBar::setToolVisible(int index, bool visible) {
    if (index < 0 || index >= toolCount()) return;
    tools_[index]->setShownFlag(visible);
}

bool SideBar::isToolVisible(int index) const {
    return index >= 0 && index < toolCount() && tools_[index]->shownFlag();
}

void SideBar::setToolCaption(int index, const QString& caption) {
    if (index >= 0 && index < toolCount()) tools_[index]->setCaption(caption);
}

QString SideBar::toolCaption(int index) const {
    return index >= 0 && index < toolCount() ? tools_[index]->caption() : QString();
}

QString SideBar::toolName(int index) const {
    return index >= 0 && index < toolCount() ? tools_[index]->name() : QString();
}

void SideBar::setBandCaption(const QString& caption) { caption_->setText(caption); }
QString SideBar::bandCaption() const { return caption_->text(); }

int SideBar::dockPosition() const { return position_; }

void SideBar::clickTool(int index) {
    // An index out of range counts as not visible, so this one test covers unknown and hidden
    // tools.
    if (!isToolVisible(index)) return;
    emit ToolClick(index);
}

void SideBar::onLocationChanged(Qt::DockWidgetArea area) {
    // An area reported while the band floats must not overwrite DockFloating.
    if (isFloating()) return;
    position_ = DockPositionOf(area);
    emit BandDocked(position_);
}

void SideBar::onTopLevelChanged(bool floating) {
    // Only the change to floating is handled; docking again is taken from dockLocationChanged,
    // which also tells the area.
    if (floating) {
        position_ = DockFloating;
        emit BandUndocked();
    }
}

}  // namespace quillon::platform
