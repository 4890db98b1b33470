#pragma once
// A main window's child area with child windows in it, and mouse events sent
// to a child window at window coordinates.
#include "mdi/ChildWindowProc.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMouseEvent>

#include <memory>
#include <utility>
#include <vector>

using namespace quillon;

// A child window that records what the child window procedure and the
// Windows menu ask of it.
class RecordingChild : public mdi::ChildWindow {
public:
    void ShowInOwnMaximizedStyle() override {
        ++ownMaximized;
        SetWindowState(Maximized);
    }
    void SetCaptionButtonFace(int button, int face) override { faces.emplace_back(button, face); }
    int ownMaximized = 0;
    std::vector<std::pair<int, int>> faces;
};

class ChildArea {
public:
    ChildArea() {
        area.resize(900, 600);
        area.show();
        mdi::SetChildArea(&area);
    }
    ~ChildArea() {
        mdi::SetChildArea(nullptr);
        area.closeAllSubWindows();
    }
    RecordingChild* Add(int tag, QRect geometry = QRect(10, 10, 300, 200)) {
        auto* w = new RecordingChild;
        w->SetTag(tag);
        area.addSubWindow(w);
        w->setGeometry(geometry);
        w->show();
        return w;
    }
    QMdiArea area;
};

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    SendMouse(w, QEvent::MouseButtonPress, p, b, b);
}
inline void MoveHeld(QWidget* w, QPoint p) {
    SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}
inline void Release(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    SendMouse(w, QEvent::MouseButtonRelease, p, b, Qt::NoButton);
}
inline void DoubleClick(QWidget* w, QPoint p) {
    SendMouse(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
}
