/*
 * Arranges the open child windows and lists them in the Windows menu. Each arranging command
 * collects the children from the MDI area, asks a pure geometry function for one rectangle per
 * window, and applies them in order. Cascade and the two tile commands first leave the program's
 * own maximized style, tracked by the shared ChildMaximized flag. List entries activate their
 * window and bring it back if it was minimized.
 */
#include "shell/WindowsMenu.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "mdi/ChildWindowProc.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace quillon::shell {
using namespace core;

using mdi::ActiveChildWindow;
using mdi::ChildArea;
using mdi::ChildWindow;

namespace {
// One step is the frame plus the caption, so the caption of each cascaded window stays visible
// above the next.
constexpr int CascadeStep = ChildWindow::FrameThickness + ChildWindow::CaptionHeight;
constexpr int IconHeight = 2 * ChildWindow::FrameThickness + ChildWindow::CaptionHeight;

// The open child windows: bottom of the stack first.
std::vector<ChildWindow*> OpenChildren() {
    std::vector<ChildWindow*> out;
    QMdiArea* area = ChildArea();
    if (!area) return out;
    // Hidden children and those with a negative tag are left out, so no command here touches them.
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::StackingOrder))
        if (auto* w = qobject_cast<ChildWindow*>(s); w && w->isVisible() && w->Tag() >= 0) out.push_back(w);
    return out;
}

ChildWindow* ChildOfTag(int tag) {
    for (ChildWindow* w : OpenChildren())
        if (w->Tag() == tag) return w;
    return nullptr;
}

QRect ArrangeArea() {
    QMdiArea* area = ChildArea();
    return area ? area->viewport()->rect() : QRect();
}

// A window chosen from the list comes back from an icon: in the program's
// own maximized style when another child was shown in it, else at its
// normal place. (The activation has already handed the style over when the
// maximized child was the active one.)
void ShowChosenWindow(ChildWindow* w, bool othersMaximized) {
    // A window that is not minimized keeps its state and is only raised.
    if (w->WindowState() == ChildWindow::Minimized) {
        w->SetCaptionButtonFace(3, 3);
        if (othersMaximized && ChildMaximized) {
            w->ShowInOwnMaximizedStyle();
        } else {
            ChildMaximized = false;
            w->SetCaptionButtonFace(2, 2);
            w->SetWindowState(ChildWindow::Normal);
        }
    }
    w->raise();
}

void Arrange(bool cascade, bool horizontal) {
    std::vector<ChildWindow*> normal;
    bool icons = false;
    for (ChildWindow* w : OpenChildren()) {
        if (w->WindowState() == ChildWindow::Minimized) icons = true;
        else normal.push_back(w);
    }
    QRect area = ArrangeArea();
    if (icons) area.setBottom(area.bottom() - IconHeight);  // the icons keep their row
    const auto places = cascade ? CascadeGeometry(static_cast<int>(normal.size()), area)
                                : TileGeometry(static_cast<int>(normal.size()), area, horizontal);
    for (std::size_t i = 0; i < normal.size(); ++i) {
        // Set to normal before the geometry is applied, so that the rectangle lands on a normal
        // window.
        if (normal[i]->WindowState() != ChildWindow::Normal) normal[i]->SetWindowState(ChildWindow::Normal);
        normal[i]->setGeometry(places[i]);
    }
    // The list runs from bottom to top of the stack, so the last window was the topmost and also
    // has the place furthest down the cascade.
    if (cascade && !normal.empty()) normal.back()->raise();
}
}  // namespace

void RestoreFromOwnMaximizedStyle() {
    if (!ChildMaximized) return;
    // Analog windows by slot, then digital windows by slot.
    bool anyAnalog = false, anyDigital = false;
    // Tags below 10 are analog; the conditional picks which flag to set.
    for (ChildWindow* w : OpenChildren()) (w->Tag() < 10 ? anyAnalog : anyDigital) = true;
    if (anyAnalog) {
        ChildMaximized = false;
        for (int slot = 0; slot < MaxAnalogWindows; ++slot) {
            if (!AnalogSlotUsed[slot]) continue;
            // Minimized windows are restored here as well, so an arrangement that follows finds no
            // icons among them. When the style is not in force, the early return leaves icons as
            // they are.
            if (ChildWindow* w = ChildOfTag(slot)) {
                w->SetCaptionButtonFace(3, 3);
                w->SetWindowState(ChildWindow::Normal);
            }
        }
    }
    if (anyDigital) {
        ChildMaximized = false;
        for (int slot = 0; slot < 10; ++slot) {
            if (ChildWindow* w = ChildOfTag(10 + slot)) {
                w->SetCaptionButtonFace(3, 3);
                w->SetWindowState(ChildWindow::Normal);
            }
        }
    }
}

void Mnuwin_Cascade_Click() {
    // Must come before Arrange, which leaves out windows that are still minimized when it collects
    // them.
    RestoreFromOwnMaximizedStyle();
    Arrange(true, false);
}

void Mnuwin_Horizon_Click() {
    // True stacks windows above one another within each band, so up to three windows get the full
    // width; Mnuwin_Vertical_Click gives them the full height side by side.
    RestoreFromOwnMaximizedStyle();
    Arrange(false, true);
}

void Mnuwin_Vertical_Click() {
    RestoreFromOwnMaximizedStyle();
    Arrange(false, false);
}

void Mnuwin_Arrayicons_Click() {
    std::vector<ChildWindow*> icons;
    for (ChildWindow* w : OpenChildren())
        if (w->WindowState() == ChildWindow::Minimized) icons.push_back(w);
    // Sorted by tag because the stacking order changes with each activation, and icons would
    // otherwise swap places.
    std::sort(icons.begin(), icons.end(), [](ChildWindow* a, ChildWindow* b) { return a->Tag() < b->Tag(); });
    const auto places = IconGeometry(static_cast<int>(icons.size()), ArrangeArea());
    for (std::size_t i = 0; i < icons.size(); ++i) icons[i]->setGeometry(places[i]);
}

// Only adds entries: a second call on the same menu lists the windows twice. With no open window
// not even the separator is added.
void AppendWindowList(QMenu* menu) {
    if (!menu) return;
    std::vector<ChildWindow*> windows = OpenChildren();
    std::sort(windows.begin(), windows.end(), [](ChildWindow* a, ChildWindow* b) { return a->Tag() < b->Tag(); });
    if (windows.empty()) return;
    menu->addSeparator();
    ChildWindow* active = ActiveChildWindow();
    int n = 1;
    for (ChildWindow* w : windows) {
        QString text = w->Caption();
        // Qt reads a single ampersand as a mnemonic mark; doubled, it shows as itself.
        text.replace('&', "&&");
        QAction* a = menu->addAction(n <= 9 ? QString("&%1 %2").arg(n).arg(text) : text);
        ++n;
        a->setCheckable(true);
        a->setChecked(w == active);
        // The guarded pointer turns null if the window is destroyed while the menu still holds its
        // action.
        QPointer<ChildWindow> target(w);
        QObject::connect(a, &QAction::triggered, a, [target] {
            if (!target || !target->mdiArea()) return;
            // Looked up before the activation, which can hand the maximized style over and so
            // change the answer.
            bool othersMaximized = false;
            for (ChildWindow* other : OpenChildren())
                if (other != target && other->WindowState() == ChildWindow::Maximized) othersMaximized = true;
            target->mdiArea()->setActiveSubWindow(target);
            // Tested again because handlers run by the activation could destroy the window.
            if (target) ShowChosenWindow(target, othersMaximized);
        });
    }
}

// ---- Geometry ----

std::vector<QRect> CascadeGeometry(int count, const QRect& area) {
    std::vector<QRect> out;
    if (count <= 0 || area.isEmpty()) return out;
    // Windows shrink to leave room for the steps, but not below two thirds of the area. If the
    // step were 25, an area of 900 by 600 with 20 windows would give 600 by 400; 12 steps fit
    // across and 8 down, so nine windows fit and the tenth starts again at the top left.
    const int w = std::max(area.width() - CascadeStep * (count - 1), area.width() * 2 / 3);
    const int h = std::max(area.height() - CascadeStep * (count - 1), area.height() * 2 / 3);
    // Steps that fit before a window would leave the area; then start over.
    const int fit = std::max(1, std::min((area.width() - w) / CascadeStep, (area.height() - h) / CascadeStep) + 1);
    for (int i = 0; i < count; ++i) {
        const int k = i % fit;
        out.emplace_back(area.left() + k * CascadeStep, area.top() + k * CascadeStep, w, h);
    }
    return out;
}

std::vector<QRect> TileGeometry(int count, const QRect& area, bool horizontal) {
    std::vector<QRect> out;
    if (count <= 0 || area.isEmpty()) return out;
    // Bands across the main direction: one for up to three windows, else
    // the square root; the later bands take the windows left over.
    const int bands = count <= 3 ? 1 : static_cast<int>(std::floor(std::sqrt(static_cast<double>(count))));
    // Seven windows make two bands with base 3 and extra 1, so the first band takes three and the
    // last four.
    const int base = count / bands, extra = count % bands;
    const int across = horizontal ? area.width() : area.height();
    const int along = horizontal ? area.height() : area.width();
    int placed = 0;
    for (int b = 0; b < bands; ++b) {
        const int inBand = base + (b >= bands - extra ? 1 : 0);
        // Multiplying before dividing spreads the rounding and makes neighbours meet exactly:
        // three windows along 100 pixels get edges at 0, 33, 66 and 100.
        const int b0 = across * b / bands, b1 = across * (b + 1) / bands;
        for (int j = 0; j < inBand; ++j, ++placed) {
            const int a0 = along * j / inBand, a1 = along * (j + 1) / inBand;
            if (horizontal)
                out.emplace_back(area.left() + b0, area.top() + a0, b1 - b0, a1 - a0);
            else
                out.emplace_back(area.left() + a0, area.top() + b0, a1 - a0, b1 - b0);
        }
    }
    return out;
}

std::vector<QRect> IconGeometry(int count, const QRect& area) {
    std::vector<QRect> out;
    if (count <= 0) return out;
    // At least one per row, so an area narrower than an icon does not cause a division by zero
    // below.
    const int perRow = std::max(1, area.width() / ChildWindow::IconWidth);
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, col = i % perRow;
        // QRect::bottom() is the last pixel inside the area, so adding 1 gives the true lower
        // edge. Rows fill from the left and climb from there; with three per row, the fifth icon
        // is second in the second row.
        out.emplace_back(area.left() + col * ChildWindow::IconWidth,
                         area.bottom() + 1 - (row + 1) * IconHeight, ChildWindow::IconWidth, IconHeight);
    }
    return out;
}

}  // namespace quillon::shell
