#pragma once
// `Mainfrm`: the skinned multiple-document main window. Its chrome is made
// of picture layers (the menu layer with the toolbar, the drawn menu
// buttons and the window buttons; the top, side and bottom borders; the
// status layer with its panels), the side bar beside the child-window area
// and the hidden menu form whose menus the drawn buttons pop.
#include "core/Ports.h"
#include "platform/DrawnMenu.h"
#include "shell/MainFrame.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QMdiArea;
class QMainWindow;
class QTimer;
class QLabel;
class QAction;

namespace quillon::platform {
class AresButton;
class SideBar;
class MenuForm;
}  // namespace quillon::platform

namespace quillon::shell {

class Picture;

class MainForm : public QWidget, public MainFrameWindow {
    Q_OBJECT
public:
    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;

    // The load handler: the whole initialisation, in order.
    void MDIForm_Load();

    // Controls by their names ("Name" or "Name(i)"); null when there is none.
    QObject* FindControl(const std::string& name) const;
    // Every name FindControl resolves: controls, menu items of the menu form
    // and of the window's own menus, and the side bar's tools.
    std::vector<std::string> ControlNames() const;
    platform::AresButton* Button(const std::string& name) const;
    QLabel* Label(const std::string& name) const;
    QWidget* Panel(const std::string& name) const;
    // Registers a control that another part of the program adds to the
    // window, so the control port finds it by name.
    void RegisterControl(const std::string& name, QObject* control);

    QMdiArea* MdiArea() const { return mdi_; }
    platform::SideBar* SideBar() const { return sideBar_; }
    platform::MenuForm* MenuForm() const { return mnufrm_; }
    platform::MenuForm* OwnMenus() const { return ownMenus_; }
    QTimer* Timer(const std::string& name) const;
    Picture* LeftMenuPicture() const { return leftMnu_; }

    // The tag of the active child window, -1 when none.
    int ActiveChildTag() const;

    // The click of drawn menu button `index`.
    void MnuBtnAresBtn_MouseClick(int index);
    // Shows the About box modally.
    void ShowAbout();

    // ---- layout::FrameView ----
    void SetVisible(const std::string& control, bool visible) override;
    void Move(const std::string& control, int left, int top) override;
    void SetLeft(const std::string& control, int left) override;
    int Left(const std::string& control) const override;
    int Width(const std::string& control) const override;
    void SetLayerExtent(const std::string& layer, int twips) override;
    int LayerWidthTwips(const std::string& layer) const override;
    void DrawLine(const std::string& picture, int x1, int y1, int x2, int y2, std::uint32_t rgb) override;
    void SetMaxButtonImages(int normal, int hover, int pressed) override;
    bool IsMinimized() const override;
    void SetWindowWidth(int twips) override;
    void SetWindowHeight(int twips) override;
    void SetWindowLeft(double twips) override;
    void SetWindowTop(double twips) override;
    int WindowLeft() const override;
    int WindowTop() const override;
    int WindowWidth() const override;
    int WindowHeight() const override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    layout::TwipRect AvailableArea() const override;
    // ---- MainFrameWindow ----
    bool IsPlatformMaximized() const override;
    void SetNormalState() override;
    void SetMinimizedState() override;
    void StartMove() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildChrome();
    void BuildToolbar();
    void BuildStatusLayer();
    void BuildTypedPanels();
    void BuildSideBar();
    void BuildMenus();
    void ArrangeLayers();
    void PopWindowMenu(platform::AresButton* button);
    platform::AresButton* MakeButton(QWidget* parent, const std::string& name, int index = -1);
    void Register(const std::string& name, QObject* control);

    std::map<std::string, QObject*> controls_;
    std::map<std::string, int> layerExtent_;  // twips
    QWidget* menuLayer_ = nullptr;
    Picture* leftMnu_ = nullptr;
    Picture* rightMnu_ = nullptr;
    Picture* menuMask_ = nullptr;
    QWidget* upLayer_ = nullptr;
    QWidget* dnLayer_ = nullptr;
    QWidget* stateLayer_ = nullptr;
    Picture* leftKuang_ = nullptr;
    Picture* rightKuang_ = nullptr;
    QWidget* wavecutLayer_ = nullptr;
    QMainWindow* inner_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    platform::SideBar* sideBar_ = nullptr;
    QPointer<platform::MenuForm> mnufrm_;
    platform::MenuForm* ownMenus_ = nullptr;
    QTimer* timerConnect_ = nullptr;
    QTimer* timerOut_ = nullptr;
    core::ControlPort* port_ = nullptr;
    bool arranging_ = false;
};

// The Qt side of the control port: finds the main window's controls and the
// menu items by their names. A name that is none is reported on the warning
// output, once per name, and the call does nothing (Enabled answers true).
core::ControlPort* MakeControlPort(MainForm& form);

// Every name a control port has been asked for that named no control of its
// window, each once, in the order they were first asked for.
std::vector<std::string> UnknownControlNames();

}  // namespace quillon::shell
