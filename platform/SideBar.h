#pragma once
// The side bar: one band of tools with a caption, docked at an edge of its
// main window or floating. Tools are addressed by their index in the band;
// each can be shown or hidden. A click on a tool reports its index; docking
// reports the edge (DockLeft is the main window's left edge), and leaving an
// edge reports an undock.
#include <QDockWidget>
#include <QImage>
#include <QString>

#include <vector>

class QVBoxLayout;
class QLabel;

namespace quillon::platform {

class SideBarTool;

class SideBar : public QDockWidget {
    Q_OBJECT
public:
    // Dock positions as the docking event passes them.
    static constexpr int DockTop = 0;
    static constexpr int DockBottom = 1;
    static constexpr int DockLeft = 2;
    static constexpr int DockRight = 3;
    static constexpr int DockFloating = 4;

    explicit SideBar(QWidget* parent = nullptr);

    // Appends a tool to band 0; returns its index.
    int addTool(const QString& name, const QString& caption, const QImage& picture);
    int toolCount() const { return static_cast<int>(tools_.size()); }
    void setToolVisible(int index, bool visible);
    bool isToolVisible(int index) const;  // its own flag, whatever the bar's visibility
    void setToolCaption(int index, const QString& caption);
    QString toolCaption(int index) const;
    QString toolName(int index) const;

    void setBandCaption(const QString& caption);
    QString bandCaption() const;

    // The dock position now (DockFloating when it floats).
    int dockPosition() const;

    // Raises the tool's click as the user's click does (a hidden tool does nothing).
    void clickTool(int index);

signals:
    void ToolClick(int tool);
    void BandDocked(int position);
    void BandUndocked();

private:
    void onLocationChanged(Qt::DockWidgetArea area);
    void onTopLevelChanged(bool floating);

    std::vector<SideBarTool*> tools_;
    QLabel* caption_ = nullptr;
    QVBoxLayout* toolLayout_ = nullptr;
    int position_ = DockLeft;
};

int DockPositionOf(Qt::DockWidgetArea area);

}  // namespace quillon::platform
