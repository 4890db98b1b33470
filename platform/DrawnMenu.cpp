/*
 * Turns a table of menu specs into Qt menus and runs a named handler when an entry is picked.
 * Menus and plain items are filed under their names, and handlers sit in a separate map keyed the
 * same way. A pop-up first greys the items without a handler; a pick is then queued and reaches
 * trigger, which looks the handler up at that moment. Set handlers before the first pop-up,
 * because the greying pass only disables.
 */
#include "platform/DrawnMenu.h"

#include <QAction>
#include <QMetaObject>

namespace quillon::platform {

void ApplyDrawnMenuLook(QMenu* menu) {
    QFont font(QStringList{"SimSun", "Noto Sans CJK SC", "Droid Sans Fallback", "DejaVu Sans"});
    font.setPointSize(9);
    menu->setFont(font);
    // The stops at 0.13 and 0.131 nearly coincide, which gives a hard edge instead of a fade: in a
    // menu 200 pixels wide the picture column ends at about 26.
    menu->setStyleSheet(
        "QMenu {"
        "  background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
        "    stop:0 #c9daf3, stop:0.13 #c9daf3, stop:0.131 #fbfcff, stop:1 #eef3fb);"
        "  border: 1px solid #2f5ea8; padding: 2px; }"
        "QMenu::item { padding: 4px 26px 4px 30px; color: #10203c; background: transparent;"
        "  border: 1px solid transparent; }"
        "QMenu::item:selected { color: #000000; border: 1px solid #3c6fc0;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff6d6, stop:1 #ffd98a); }"
        "QMenu::item:disabled { color: #9aa3b2; }"
        "QMenu::item:disabled:selected { color: #9aa3b2; background: #eef2fa; border: 1px solid #b9c8e3; }"
        "QMenu::separator { height: 1px; background: #9db4dc; margin: 3px 4px 3px 30px; }"
        "QMenu::indicator { width: 13px; height: 13px; left: 8px; }"
        "QMenu::right-arrow { right: 6px; }");
}

MenuForm::MenuForm(const std::vector<MenuSpec>& menus, QWidget* parent) : QWidget(parent) {
    setObjectName("Mnufrm");
    hide();
    for (const MenuSpec& entry : menus) {
        QMenu* m = buildMenu(entry.name, entry.caption, entry.items, this);
        // A hidden menu stays reachable by name but shifts the positions after it: with the second
        // of three hidden, the third is at position 1.
        if (entry.visible) bar_.push_back(m);
    }
}

// Calls itself for submenus and records a menu before its entries, so File holding Open and
// Recent, with A inside Recent, gives the order File, Open, Recent, A. Separators are not
// recorded. Names must be unique, since a repeated one replaces the earlier map entry.
QMenu* MenuForm::buildMenu(const std::string& name, const std::string& caption,
                           const std::vector<MenuItemSpec>& items, QWidget* parent) {
    auto* m = new QMenu(QString::fromStdString(caption), parent);
    m->setObjectName(QString::fromStdString(name));
    m->menuAction()->setObjectName(QString::fromStdString(name));
    ApplyDrawnMenuLook(m);
    menus_[name] = m;
    actions_[name] = m->menuAction();
    order_.push_back(name);
    for (const MenuItemSpec& item : items) {
        QAction* action = nullptr;
        if (item.IsSeparator()) {
            action = m->addSeparator();
            if (!item.name.empty()) action->setObjectName(QString::fromStdString(item.name));
        } else if (!item.items.empty()) {
            // The nested call has already recorded the submenu's name and action. Passing m as
            // parent matters because addMenu does not take ownership.
            QMenu* sub = buildMenu(item.name, item.caption, item.items, m);
            m->addMenu(sub);
            action = sub->menuAction();
        } else {
            action = m->addAction(QString::fromStdString(item.caption));
            action->setObjectName(QString::fromStdString(item.name));
            // The lambda needs its own copy, as the spec table may be gone by the time of a pick.
            std::string itemName = item.name;
            connect(action, &QAction::triggered, this, [this, itemName] {
                // The pick is delivered once the pop-up has closed.
                QMetaObject::invokeMethod(this, [this, itemName] { trigger(itemName); },
                                          Qt::QueuedConnection);
            });
            actions_[item.name] = action;
            order_.push_back(item.name);
        }
        action->setVisible(item.visible);
    }
    return m;
}

QMenu* MenuForm::subMenu(int position) const {
    if (position < 0 || position >= menuCount()) return nullptr;
    return bar_[position];
}

QAction* MenuForm::item(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* MenuForm::menu(const std::string& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

std::vector<std::string> MenuForm::names() const { return order_; }

void MenuForm::setHandler(const std::string& name, std::function<void()> handler) {
    if (handler)
        handlers_[name] = std::move(handler);
    else
        handlers_.erase(name);
}

bool MenuForm::hasHandler(const std::string& name) const { return handlers_.count(name) != 0; }

void MenuForm::disableUnwired(QMenu* m) {
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) continue;
        // A submenu's own entry stays enabled; only the items inside it are checked.
        if (a->menu()) {
            disableUnwired(a->menu());
            continue;
        }
        // Only the form's own items wait for a handler; entries a caller
        // added at run time (the window list) carry their own action.
        const std::string name = a->objectName().toStdString();
        if (item(name) != a) continue;
        if (!hasHandler(name)) a->setEnabled(false);
    }
}

void MenuForm::popup(int position, const QPoint& screenPoint) {
    QMenu* m = subMenu(position);
    if (m) popupMenu(m, screenPoint);
}

void MenuForm::popupMenu(QMenu* m, const QPoint& screenPoint) {
    // Done before the recorder check, so a recorded menu has the same enabled state as a shown
    // one.
    disableUnwired(m);
    if (recorder_) {
        recorder_(m, screenPoint);
        return;
    }
    m->exec(screenPoint);
}

void MenuForm::trigger(const std::string& name) {
    auto h = handlers_.find(name);
    if (h == handlers_.end()) return;
    QAction* a = item(name);
    // Checked again here because the item may have been disabled while the pick was queued.
    if (a && !a->isEnabled()) return;
    emit ItemPicked(QString::fromStdString(name));
    auto handler = h->second;  // the handler may replace itself
    handler();
}

}  // namespace quillon::platform
