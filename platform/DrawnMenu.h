#pragma once
// Drawn menus: a hidden form that owns a bar of menus built from a table,
// each popped as a pop-up at a point with the program's own menu look
// (gradient ground, blue borders, a picture column). The item the user picks
// runs that item's handler once the pop-up has closed; an item without a
// handler is shown disabled.
#include <QMenu>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;

namespace quillon::platform {

struct MenuItemSpec {
    std::string name;                  // control name ("" for a separator)
    std::string caption;               // design caption; "-" marks a separator
    bool visible = true;               // design visibility
    std::vector<MenuItemSpec> items;   // a submenu when not empty
    bool IsSeparator() const { return caption == "-"; }
};

struct MenuSpec {
    std::string name;
    std::string caption;
    bool visible = true;  // a hidden top-level menu takes no position on the bar
    std::vector<MenuItemSpec> items;
};

// Applies the program's menu look to a menu and its submenus.
void ApplyDrawnMenuLook(QMenu* menu);

class MenuForm : public QWidget {
    Q_OBJECT
public:
    explicit MenuForm(const std::vector<MenuSpec>& menus, QWidget* parent = nullptr);

    // Number of top-level menus that take a position on the bar.
    int menuCount() const { return static_cast<int>(bar_.size()); }
    // The submenu at a position of the bar (null when there is none).
    QMenu* subMenu(int position) const;
    // Any menu or item by its control name (null when there is none).
    QAction* item(const std::string& name) const;
    QMenu* menu(const std::string& name) const;
    // Names of every item and menu, in table order.
    std::vector<std::string> names() const;

    void setHandler(const std::string& name, std::function<void()> handler);
    bool hasHandler(const std::string& name) const;

    // Pops the submenu of a position with its top-left corner at a screen
    // point; returns when the menu closes. The handler of the picked item
    // runs afterwards from the event queue.
    void popup(int position, const QPoint& screenPoint);
    // Pops a menu the same way (used for menus that are not on the bar).
    void popupMenu(QMenu* menu, const QPoint& screenPoint);

    // Runs the handler of an item as a pick does (nothing for an unknown,
    // disabled or unwired item).
    void trigger(const std::string& name);

    // Test seam: instead of showing a pop-up, report which menu would pop
    // and where.
    void setPopupRecorder(std::function<void(QMenu*, const QPoint&)> recorder) {
        recorder_ = std::move(recorder);
    }

signals:
    void ItemPicked(const QString& name);

private:
    QMenu* buildMenu(const std::string& name, const std::string& caption,
                     const std::vector<MenuItemSpec>& items, QWidget* parent);
    void disableUnwired(QMenu* menu);

    std::vector<QMenu*> bar_;
    std::map<std::string, QAction*> actions_;
    std::map<std::string, QMenu*> menus_;
    std::vector<std::string> order_;
    std::map<std::string, std::function<void()>> handlers_;
    std::function<void(QMenu*, const QPoint&)> recorder_;
};

}  // namespace quillon::platform
