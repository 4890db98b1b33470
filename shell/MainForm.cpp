/*
 * Builds the main window and gives access by name to what stands on it. The constructor makes
 * menus, skin, toolbar, status panels and side bar and enters their controls in one name map; the
 * control port and the layout code then work through those names. MDIForm_Load comes after
 * construction: it installs the window as control port and frame view, then runs the start-up
 * steps in order. Layer extents and window measures are kept or passed in twips, while Qt works in
 * pixels, so both are converted here. Closing asks the child windows first, and the destructor
 * withdraws the port and the view.
 */
#include "shell/MainForm.h"
#include "shell/WindowsMenu.h"

#include "core/Globals.h"
#include "layout/MainLayout.h"
#include "platform/AresButton.h"
#include "platform/Clock.h"
#include "platform/DialogFrame.h"
#include "platform/DrawnMenu.h"
#include "platform/Resources.h"
#include "platform/SideBar.h"
#include "resources/Artwork.h"
#include "shell/AboutFrm.h"
#include "mdi/ChildWindowProc.h"
#include "shell/Chrome.h"
#include "shell/MenuTable.h"
#include "shell/ShellState.h"
#include "shell/StartupSteps.h"
#include "shell/ToolSetSwitch.h"

#include <QAction>
#include <QtGlobal>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <iterator>

namespace quillon::shell {
using namespace core;

using mdi::ChildArea;
using mdi::ChildWindow;
using mdi::ChildWindowQuery;
using mdi::SetChildArea;

namespace {
constexpr int kTwips = layout::TwipsPerPixel;

// Rounds to the nearest pixel; floor keeps that right for negative positions, where a plain cast
// would round towards zero. At 15 twips to the pixel, 1485 gives 99 and -20 gives -1.
int ToPixels(double twips) { return static_cast<int>(std::floor(twips / kTwips + 0.5)); }

// Design tooltips of the toolbar (English).
const std::map<std::string, const char*>& DesignToolTips() {
    // The keys must match the control names of the toolbar places, since BuildToolbar looks each
    // button up here; a button without an entry gets no tip.
    static const std::map<std::string, const char*> tips = {
        {"NewAnaWaveAresBtn", "Create Analog Waveform"}, {"OpenAresBtn", "Open Analog Saved"},
        {"SaveAresBtn", "Save"}, {"PrintAresBtn", "Print"}, {"CopyAresBtn", "Copy"}, {"CutAresBtn", "Cut"},
        {"PasteAresBtn", "Paste"}, {"DeletAresBtn", "delete"}, {"UndoAresBtn", "Undo"},
        {"ResumeAresBtn", "Resume"}, {"SelectAresBtn", "Select Mode"}, {"CursorTrackAresBtn", "Cursor Track Mode"},
        {"HandDrawAresBtn", "HandDraw Mode"}, {"LineDrawAresBtn", "LineDraw Mode"},
        {"EditPointAresBtn", "Edit Point Mode"}, {"ConnectAresBtn", "Connect to instrument"},
        {"TransAresBtn", "Send Waveform"}, {"LoadAresBtn", "Upload Analog waveform"}, {"HelpAresBtn", "Help"},
        {"MarkAresBtn", "Region Limit"}, {"MarkXAresBtn", "Abscissa Limit"}, {"MarkYAresBtn", "Ordinate Limit"},
        {"MarkFixAresBtn", "Fixup Region"}, {"GridAresBtn", "Draw Grid"}, {"ExpandsuitAresBtn", "Expand to suit"},
        {"ZoomXAresBtn", "Zoom on Abscissa"}, {"ZoomYAresBtn", "Zoom on Ordinate"},
        {"ZoomOutCenterAresBtn", "Zoomin Center "}, {"ZoomUndoAresBtn", "Zoom Undo"},
        {"ZoomRegionAresBtn", "Zoom Region"}, {"ZoomNotAresBtn", "Zoom Disable"},
        {"NewDigitWaveAresBtn", "Create Digit Waveform"}, {"OpenDigitAresBtn", "Open Digit Saved"},
        {"InsertNodeAresBtn", "Insert Node or Bus"}, {"FindAresBtn", "Find Data Mode"},
        {"LoadDigitAresBtn", "Upload Digit Waveform"}, {"SortAresBtn", "Sort Ascending"},
        {"SortDescendAresBtn", "Sort Descending"}, {"BusToBranchAresBtn", "Split Bus"},
        {"BranchToBusAresBtn", "Assemble Bus"}, {"ExpandAllAresBtn", "Expand All Bus"},
        {"CloseAllAresBtn", "Collapse All Bus"}, {"ZoomInAresBtn", "Zoom In"}, {"ZoomOutAresBtn", "Zoom Out"},
    };
    return tips;
}

// The position in this array is the button's index, which its click hands to MenuForButton, so the
// order cannot change alone.
const char* const kMenuButtonCaptions[9] = {"File", "Edit", "View", "Draw", "Rework", "Math", "Tool", "Window", "Help"};

struct ToolDesign {
    const char* name;
    const char* caption;
};
// The position is the tool's number throughout the shell: 0 to 8 are the standard waves and 9 to
// 14 the digital values. It also picks the picture, counted from FirstSideBarTool.
const ToolDesign kSideBarTools[15] = {
    {"Sine", "Sine"}, {"Square", "Square"}, {"Ramp", "Ramp"}, {"Pulse", "Pulse"}, {"ExpRise", "ExpRise"},
    {"ExpFall", "ExpFall"}, {"Noise", "Noise"}, {"Sinc", "Sinc"}, {"DC", "DC"}, {"Value0", "0"},
    {"Value1", "1"}, {"ValueInv", "Invert"}, {"ValueClk", "Clock"}, {"ValueArb", "Arbitrary"},
    {"ValueCount", "Counting"}};

// Labels of the status panels: the message label of each panel.
struct PanelDesign {
    const char* panel;
    const char* message;
};
// BuildStatusLayer makes one panel and one message label for each row. The typed panels later find
// both by these exact names, so a spelling changed here must change there too.
const PanelDesign kPanels[10] = {
    {"picEditDot", "lblEditDotMessage"},   {"picIdle", "lblIdleMessage"},
    {"picLineDraw", "lbLineDrawEnterMessage"}, {"picSelect", "lblSelectDataMessage"},
    {"PicZoom", "lblZoomHVMessage"},       {"picZoomCenter", "lblZoomCenterMessage"},
    {"picZoomH", "lblZoomHMessage"},       {"picZoomV", "lblZoomVMessage"},
    {"picDigitFind_Edit", "lblFind_Edit_Message"}, {"picDigitDispTimeBar", "lblDigitIdleMessage"}};

// The parent owns the label and the position is in pixels within it. The label is not entered in
// the name map here; the caller registers it.
QLabel* MakeStatusLabel(QWidget* parent, const char* name, QRect where, int pointSize, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(where);
    QFont f = label->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    label->setFont(f);
    label->setStyleSheet("color: #16305e; background: transparent;");
    return label;
}
}  // namespace

// ---------------------------------------------------------------------------
// Control port

namespace {
// The names the port was asked for that name no control, in the order they
// were first asked for.
std::vector<std::string>& unknownControls() {
    // One list for the whole run, shared by whatever ports are made, so a name is reported once
    // even if the window is built again.
    static std::vector<std::string> names;
    return names;
}

// Carries out requests on controls given by name. Each setter finds the object and tries the types
// that have the property; a control of another type is left alone.
class QtControlPort final : public ControlPort {
public:
    explicit QtControlPort(MainForm& form) : form_(form) {}

    void SetEnabled(const std::string& c, bool on) override {
        QObject* o = Find(c);
        if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(on);
        else if (auto* a = qobject_cast<QAction*>(o)) a->setEnabled(on);
    }
    bool Enabled(const std::string& c) const override {
        QObject* o = Find(c);
        if (auto* w = qobject_cast<QWidget*>(o)) return w->isEnabled();
        if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
        // A name with no control counts as enabled, so a caller that asks before acting is not
        // blocked by it.
        return true;
    }
    void SetVisible(const std::string& c, bool on) override {
        // Called only so that an unknown name gets reported; the form does its own lookup and also
        // handles the side bar's tools.
        Find(c);
        form_.SetVisible(c, on);
    }
    void SetCaption(const std::string& c, const std::string& t) override {
        QObject* o = Find(c);
        QString text = QString::fromStdString(t);
        // The side bar is a widget as well, so without this case its caption would end up as a
        // window title.
        if (c == "ActiveBar21") {
            form_.SideBar()->setBandCaption(text);
            return;
        }
        // Side bar tools are not objects of their own, so they are addressed by number before the
        // casts below.
        int tool = ToolIndex(c);
        if (tool >= 0) {
            form_.SideBar()->setToolCaption(tool, text);
            return;
        }
        // The general widget case must come after buttons and labels, which are widgets themselves
        // and would otherwise only get a window title.
        if (auto* b = qobject_cast<platform::AresButton*>(o)) b->setCaption(text);
        else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(text);
        else if (auto* a = qobject_cast<QAction*>(o)) a->setText(text);
        else if (auto* w = qobject_cast<QWidget*>(o)) w->setWindowTitle(text);
    }
    void SetFace(const std::string& c, int id) override {
        // Changes the resting picture only; the hover and pressed pictures stay as they are.
        if (auto* b = qobject_cast<platform::AresButton*>(Find(c)))
            b->setPictureNormal(platform::LoadBitmapResource(id));
    }
    void SetText(const std::string& c, const std::string& t) override {
        QObject* o = Find(c);
        if (auto* e = qobject_cast<QLineEdit*>(o)) {
            // Setting even the same text would move the cursor to the end and clear the undo
            // history, so a box being typed in is left alone when nothing changes.
            if (e->text() != QString::fromStdString(t)) e->setText(QString::fromStdString(t));
        } else if (auto* l = qobject_cast<QLabel*>(o)) {
            l->setText(QString::fromStdString(t));
        }
    }
    void SetToolTip(const std::string& c, const std::string& t) override {
        QObject* o = Find(c);
        if (auto* w = qobject_cast<QWidget*>(o)) w->setToolTip(QString::fromStdString(t));
        else if (auto* a = qobject_cast<QAction*>(o)) a->setToolTip(QString::fromStdString(t));
    }
    void SetChecked(const std::string& c, bool on) override {
        if (auto* a = qobject_cast<QAction*>(Find(c))) {
            // An action that is not checkable ignores setChecked, so this has to come first.
            a->setCheckable(true);
            a->setChecked(on);
        }
    }
    void SetLocked(const std::string& c, bool on) override {
        if (auto* e = qobject_cast<QLineEdit*>(Find(c))) e->setReadOnly(on);
    }
    void SetListItems(const std::string& c, const std::vector<std::string>& items,
                      int selected) override {
        auto* box = qobject_cast<QComboBox*>(Find(c));
        if (!box) return;
        box->clear();
        for (const std::string& item : items) box->addItem(QString::fromStdString(item));
        // Adding to an empty box selects its first item, so the index is set after the items; -1
        // leaves nothing selected.
        box->setCurrentIndex(selected);
    }
    int ActiveChildTag() const override { return form_.ActiveChildTag(); }

    // Reads the number out of a tool name: "ActiveBar21.Tool(12)" gives 12, and other names give
    // -1. An empty name fails the prefix test before back() is called, and brackets without a
    // number make stoi throw, which also ends as -1.
    static int ToolIndex(const std::string& c) {
        const std::string prefix = "ActiveBar21.Tool(";
        if (c.rfind(prefix, 0) != 0 || c.back() != ')') return -1;
        try {
            return std::stoi(c.substr(prefix.size(), c.size() - prefix.size() - 1));
        } catch (...) {
            return -1;
        }
    }

private:
    // The control of a name, looked up once per call. A name that is no
    // control of the window (nor a tool of the side bar) is reported on the
    // warning output, once per name; the call goes on and does what it did
    // before (nothing, or the answer for no control).
    QObject* Find(const std::string& c) const {
        QObject* o = form_.FindControl(c);
        if (o) return o;
        const int tool = ToolIndex(c);
        // Tools 0 to 14 exist in the side bar but have no object, so null is the expected answer
        // and is not reported; a higher number is.
        if (tool >= 0 && tool < std::ssize(kSideBarTools)) return nullptr;
        std::vector<std::string>& reported = unknownControls();
        if (std::find(reported.begin(), reported.end(), c) != reported.end()) return nullptr;
        reported.push_back(c);
        qWarning("quillon: no control of the main window is named %s", c.c_str());
        return nullptr;
    }

    MainForm& form_;
};
}  // namespace

std::vector<std::string> UnknownControlNames() { return unknownControls(); }

// The caller owns the port; the window deletes its own in the destructor.
ControlPort* MakeControlPort(MainForm& form) { return new QtControlPort(form); }

// ---------------------------------------------------------------------------
// Construction: the window as designed

MainForm::MainForm(QWidget* parent) : QWidget(parent) {
    setObjectName("Mainfrm");
    setWindowTitle("Quillon");
    // Closing only hides the window, so the object stays valid until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The window is still hidden, so Qt holds the resize event back until it is shown; delivered
    // now, it would reach layers that are not built yet.
    resize(800, 652);
    // In twips: heights for the menu, top, bottom and status layers, widths for the two sides and
    // the wave bar. They must be in place before ArrangeLayers, where a missing name would count
    // as 0.
    layerExtent_ = {{"MenuLayerPic", 1485}, {"upkuanglayer", 165}, {"dnkuanglayerpic", 150},
                    {"statelayerpic", 780}, {"leftkuang", 180}, {"rightkuang", 180},
                    {"Wavecutlayerpic", 1140}};
    // The order matters: lookups use the menus, the toolbar stands on the left picture made by
    // BuildChrome, the status layer uses the bottom border, and the side bar needs the inner
    // window.
    BuildMenus();
    BuildChrome();
    BuildToolbar();
    BuildStatusLayer();
    BuildSideBar();
    // Both timers are only created here, not started; other code gets them through Timer().
    timerConnect_ = new QTimer(this);
    timerConnect_->setObjectName("TimerConnect");
    timerConnect_->setInterval(100);
    timerOut_ = new QTimer(this);
    timerOut_->setObjectName("TimerOutTimer");
    timerOut_->setInterval(100);
    // The port exists from here on but is not in force until MDIForm_Load installs it.
    port_ = MakeControlPort(*this);
    ArrangeLayers();
}

MainForm::~MainForm() {
    // The global port and view are withdrawn only while they are still this window's, so a window
    // that has replaced it keeps its own.
    if (&Ui() == port_) SetUi(nullptr);
    if (layout::CurrentFrameView() == this) layout::SetFrameView(nullptr);
    delete port_;
    // The menu form has no parent to free it. closeEvent may have deleted it already, in which
    // case the pointer is null and this does nothing.
    delete mnufrm_.data();
}

// The map holds plain pointers and owns nothing. A second control registered under the same name
// replaces the first.
void MainForm::Register(const std::string& name, QObject* control) { controls_[name] = control; }
void MainForm::RegisterControl(const std::string& name, QObject* control) { Register(name, control); }

// An index of 0 or more becomes part of the name, as in ZoomAresBtn(2), and is also what the
// button reports when clicked; -1 stands for a single control with a plain name.
platform::AresButton* MainForm::MakeButton(QWidget* parent, const std::string& name, int index) {
    auto* b = new platform::AresButton(parent, index);
    std::string key = index >= 0 ? Indexed(name, index) : name;
    b->setObjectName(QString::fromStdString(key));
    Register(key, b);
    return b;
}

void MainForm::BuildMenus() {
    // Made without a parent so that closeEvent can delete it on its own; the window's own menus
    // are a child and go with the window.
    mnufrm_ = new platform::MenuForm(MenuFormTable(), nullptr);
    ownMenus_ = new platform::MenuForm(MainWindowMenuTable(), this);
    ownMenus_->setObjectName("MainfrmMenus");
    // Handlers that belong to the main window itself.
    mnufrm_->setHandler("MnuFile_Exit", [this] { close(); });
    mnufrm_->setHandler("MnuHelp_About", [this] { ShowAbout(); });
}

void MainForm::BuildChrome() {
    // Menu layer: filler beneath, the left picture, the right picture on top.
    menuLayer_ = new QWidget(this);
    menuLayer_->setObjectName("MenuLayerPic");
    Register("MenuLayerPic", menuLayer_);
    menuMask_ = new Picture(menuLayer_, resources::MenuLayerFiller(), "MenuMaskPic");
    leftMnu_ = new Picture(menuLayer_, resources::MenuLayerLeft(), "Leftmnupic");
    rightMnu_ = new Picture(menuLayer_, resources::MenuLayerRight(), "Rightmnupic");
    Register("MenuMaskPic", menuMask_);
    Register("Leftmnupic", leftMnu_);
    Register("Rightmnupic", rightMnu_);

    // Asked at the time of the move, not now, so it follows the maximized state as it changes.
    auto canMove = [] { return !layout::MainMaximized; };
    auto press = [this](int index, int button, float x, float y) {
        dragflaglbl_MouseDown(*this, index, button, x, y);
    };
    auto dbl = [this](int index) { dragflaglbl_DblClick(*this, index); };
    const struct { Picture* on; int w, h; } labels[3] = {{leftMnu_, 717, 73}, {menuMask_, 797, 93}, {rightMnu_, 93, 41}};
    // The labels are made before the buttons on the same pictures. Later children lie on top in
    // Qt, so the buttons get their own clicks and the labels only the free ground.
    for (int i = 0; i < 3; ++i) {
        std::string name = Indexed("dragflaglbl", i);
        auto* label = new CaptionLabel(labels[i].on, i, name.c_str());
        label->setGeometry(0, 0, labels[i].w, labels[i].h);
        label->onPress = press;
        label->onDoubleClick = dbl;
        label->canMove = canMove;
        Register(name, label);
    }

    // The drawn menu buttons.
    for (int i = 0; i < 9; ++i) {
        auto* b = MakeButton(leftMnu_, "MnuBtnAresBtn", i);
        b->resize(52, 25);
        b->setPictureNormal(platform::LoadBitmapResource(resources::MenuButtonNormal));
        b->setPictureHover(platform::LoadBitmapResource(resources::MenuButtonHover));
        b->setPictureDown(platform::LoadBitmapResource(resources::MenuButtonDown));
        b->setCaption(kMenuButtonCaptions[i]);
        b->setCaptionColour(Qt::white);
        // A click on a menu button leaves the focus with the window or box being worked in.
        b->setFocusPolicy(Qt::NoFocus);
        QFont f = b->font();
        f.setPointSize(9);
        f.setBold(true);
        b->setFont(f);
        // Nine buttons of 52 pixels in a row from 196: the last starts at 612 and ends at 664,
        // inside the 717 covered by the caption label.
        b->move(196 + 52 * i, 5);
        connect(b, &platform::AresButton::MouseClick, this, [this](int index) { MnuBtnAresBtn_MouseClick(index); });
    }

    // Window buttons and the connection picture.
    auto windowButton = [this](const char* name, int x, int normal, int hover, int down) {
        auto* b = MakeButton(rightMnu_, name);
        b->setGeometry(x, 12, 18, 18);
        b->setFocusPolicy(Qt::NoFocus);
        // A resource number of 0 means no pictures yet; the maximize button uses this because its
        // faces come from another set.
        if (normal) {
            b->setPictureNormal(platform::LoadBitmapResource(normal));
            b->setPictureHover(platform::LoadBitmapResource(hover));
            b->setPictureDown(platform::LoadBitmapResource(down));
        }
        return b;
    };
    auto* minimize = windowButton("MinimizeAbtn", 24, resources::MinimizeNormal, resources::MinimizeHover, resources::MinimizeDown);
    auto* maximize = windowButton("MaxAbtn", 44, 0, 0, 0);
    auto* exit = windowButton("ExitAbtn", 64, resources::ExitNormal, resources::ExitHover, resources::ExitDown);
    minimize->setToolTip("Minimize");
    maximize->setToolTip("Maximize");
    exit->setToolTip("Exit");
    // The faces for a window that is not maximized; SetMaxButtonImages exchanges them when the
    // state changes.
    maximize->setPictureNormal(resources::SystemButtonImage(1));
    maximize->setPictureHover(resources::SystemButtonImage(1));
    maximize->setPictureDown(resources::SystemButtonImage(2));
    connect(minimize, &platform::AresButton::MouseClick, this, [this] { MinimizeAbtn_MouseClick(*this); });
    connect(maximize, &platform::AresButton::MouseClick, this, [this] { MaxAbtn_MouseClick(*this); });
    connect(exit, &platform::AresButton::MouseClick, this, [this] { close(); });
    auto* status = new QLabel(rightMnu_);
    status->setObjectName("imgConnectStatus");
    status->setGeometry(39, 56, 16, 16);
    status->setPixmap(QPixmap::fromImage(platform::LoadBitmapResource(resources::ConnectStatusFirst)));
    status->hide();
    Register("imgConnectStatus", status);

    // Top border.
    upLayer_ = new QWidget(this);
    upLayer_->setObjectName("upkuanglayer");
    Register("upkuanglayer", upLayer_);
    // The filler comes first and the left piece last, so where they overlap the left piece covers
    // the others.
    Register("upkuangmaskpic", new Picture(upLayer_, resources::TopBorderFiller(), "upkuangmaskpic"));
    Register("upkuangrightpic", new Picture(upLayer_, resources::TopBorderRight(), "upkuangrightpic"));
    Register("upkuangleftpic", new Picture(upLayer_, resources::TopBorderLeft(), "upkuangleftpic"));

    // Side borders.
    leftKuang_ = new Picture(this, resources::SideBorder(true), "leftkuang");
    rightKuang_ = new Picture(this, resources::SideBorder(false), "rightkuang");
    Register("leftkuang", leftKuang_);
    Register("rightkuang", rightKuang_);
    // The window has no platform frame once it is loaded, so pieces of the skin have to start the
    // resizing.
    MakeSizingEdge(leftKuang_, Qt::LeftEdge);
    MakeSizingEdge(rightKuang_, Qt::RightEdge);

    // The standard-wave bar: never shown; its buttons gate the side bar's
    // standard-wave tools.
    wavecutLayer_ = new QWidget(this);
    wavecutLayer_->setObjectName("Wavecutlayerpic");
    Register("Wavecutlayerpic", wavecutLayer_);
    auto* wavecutMask = new Picture(wavecutLayer_, QImage(), "wavecutmask");
    wavecutMask->resize(76, 1200);
    Register("wavecutmask", wavecutMask);
    auto* wavecut = new Picture(wavecutLayer_, QImage(), "wavecutpic");
    wavecut->resize(76, 429);
    Register("wavecutpic", wavecut);
    for (int i = 0; i < 9; ++i) {
        auto* b = MakeButton(wavecut, "WaveAresBtn", i);
        // Nine buttons at a 46 pixel step: the last runs from 374 to 418 and fits the picture's
        // height of 429.
        b->setGeometry(6, 6 + 46 * i, 64, 44);
        b->setPictureNormal(platform::LoadBitmapResource(resources::FirstSideBarTool + i));
    }
    // While hidden, this layer is given no width by ArrangeLayers, so the child area starts right
    // at the left border.
    wavecutLayer_->hide();

    // Bottom border.
    dnLayer_ = new QWidget(this);
    dnLayer_->setObjectName("dnkuanglayerpic");
    Register("dnkuanglayerpic", dnLayer_);
    Register("dnkuangmaskpic", new Picture(dnLayer_, resources::BottomBorderFiller(), "dnkuangmaskpic"));
    Register("dnkuangrightpic", new Picture(dnLayer_, resources::BottomBorderRight(), "dnkuangrightpic"));
    Register("dnkuangleftpic", new Picture(dnLayer_, resources::BottomBorderLeft(), "dnkuangleftpic"));

    // The child-window area with the side bar beside it.
    inner_ = new QMainWindow(this);
    inner_->setWindowFlags(Qt::Widget);  // a main window always starts as a window of its own
    inner_->setObjectName("MdiHost");
    mdi_ = new QMdiArea(inner_);
    mdi_->setObjectName("MdiArea");
    QLinearGradient ground(0, 0, 0, 900);
    ground.setColorAt(0, QColor(150, 168, 196));
    ground.setColorAt(1, QColor(112, 132, 166));
    mdi_->setBackground(QBrush(ground));
    mdi_->setFrameShape(QFrame::NoFrame);
    inner_->setCentralWidget(mdi_);
}

void MainForm::BuildToolbar() {
    for (const layout::ToolbarPlace& place : layout::ToolbarPlaces()) {
        std::string name = place.control;
        // A negative analog position marks a control that only the digital tool set places, so its
        // digital position is used instead.
        int design = place.analog >= 0 ? place.analog : place.digital;
        // Separators are plain pictures without clicks, so they skip the button set-up but are
        // still registered for the layout to move.
        if (name.rfind("Seprator(", 0) == 0) {
            auto* sep = new Picture(leftMnu_, resources::Separator(), name.c_str());
            sep->move(design, place.top);
            Register(name, sep);
            continue;
        }
        auto* b = MakeButton(leftMnu_, name);
        b->setGeometry(design, place.top, 24, 24);
        b->setFocusPolicy(Qt::NoFocus);
        // A face number of 0 means the design gives this button no picture.
        if (int face = resources::DesignFace(name)) b->setPictureNormal(platform::LoadBitmapResource(face));
        auto tip = DesignToolTips().find(name);
        if (tip != DesignToolTips().end()) b->setToolTip(tip->second);
    }
    // The window starts with the analog tool set, so the controls belonging only to the digital
    // one are hidden.
    for (const std::string& name : layout::DigitalOnlyControls) SetVisible(name, false);
}

void MainForm::BuildStatusLayer() {
    stateLayer_ = new QWidget(this);
    stateLayer_->setObjectName("statelayerpic");
    Register("statelayerpic", stateLayer_);
    Register("statemaskpic", new Picture(stateLayer_, resources::StatusFiller(), "statemaskpic"));
    Register("Leftstatepic", new Picture(stateLayer_, resources::StatusLeft(), "Leftstatepic"));
    // The status layer lies at the very bottom of the window, so it takes the bottom edge; the
    // border above it takes only the sides.
    MakeSizingEdge(stateLayer_, Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge);
    MakeSizingEdge(dnLayer_, Qt::LeftEdge | Qt::RightEdge);
    // The panels share one ground picture, drawn once.
    const QImage ground = resources::StatusPanel();
    for (const PanelDesign& design : kPanels) {
        // All the panels lie at the same place and start hidden; MDIForm_Load asks the layout for
        // the idle one.
        auto* panel = new Picture(stateLayer_, ground, design.panel);
        Register(design.panel, panel);
        QLabel* message = MakeStatusLabel(panel, design.message, QRect(18, 8, 500, 36), 10, true);
        Register(design.message, message);
        panel->hide();
    }
    // The read-outs of the idle panel.
    auto* idle = static_cast<QWidget*>(FindControl("picIdle"));
    // The idle panel was fetched from the names the loop above has just registered, so this block
    // has to stay below it. Positions are pixels within that panel.
    const struct { const char* name; const char* text; QRect where; } readouts[] = {
        {"lblXCaption", "X:", QRect(540, 14, 22, 24)}, {"lblX", "", QRect(562, 14, 70, 24)},
        {"lblYCaption", "Y:", QRect(640, 14, 22, 24)}, {"lblY", "", QRect(662, 14, 84, 24)}};
    for (const auto& r : readouts) {
        QLabel* label = MakeStatusLabel(idle, r.name, r.where, 9, false);
        label->setText(r.text);
        Register(r.name, label);
    }
    // Comes last because it looks up the panels and message labels made above.
    BuildTypedPanels();
}

namespace {

// The parts of the typed-value panels, each control registered with the
// window by its name: captions, value boxes, volt and millivolt button
// pairs, OK buttons, rows of read-outs, and a panel's message label narrowed
// to the room left of its boxes.
class TypedPanelKit {
public:
    using ButtonMaker = std::function<platform::AresButton*(QWidget*, const char*, int)>;
    // The button maker is passed in so that the kit's buttons are named, indexed and registered
    // just like the rest.
    TypedPanelKit(MainForm& form, ButtonMaker button) : form_(form), button_(std::move(button)) {}

    // The cast is unchecked, so the name must be that of a registered widget.
    QWidget* Panel(const char* name) const { return static_cast<QWidget*>(form_.FindControl(name)); }

    void Caption(QWidget* parent, const char* name, const char* text, int x) const {
        QLabel* label = MakeStatusLabel(parent, name, QRect(x, 14, 24, 24), 9, true);
        label->setText(text);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form_.RegisterControl(name, label);
    }

    void Box(QWidget* parent, const char* name, int x, int width) const {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        e->setGeometry(x, 15, width, 22);
        e->setAlignment(Qt::AlignCenter);
        e->setStyleSheet("QLineEdit { color: #00ff00; background: black; border: 1px solid #16305e; }");
        form_.RegisterControl(name, e);
    }

    // A caption with its box right of it.
    void CaptionedBox(QWidget* parent, const char* caption, const char* text, const char* box, int x,
                      int width) const {
        Caption(parent, caption, text, x);
        // The caption is 24 wide and a gap of 2 follows. A caption at 292 puts a box of 56 from
        // 318 to 374, just short of the next caption at 376.
        Box(parent, box, x + 26, width);
    }

    // VAresBtn(pair) above mVAresBtn(pair); volts are in force at start.
    void UnitPair(QWidget* parent, int pair, int x) const {
        // Both buttons carry the pair's number as their index, so a click tells which level's unit
        // is meant.
        const char* names[2] = {"VAresBtn", "mVAresBtn"};
        const char* texts[2] = {"V", "mV"};
        for (int k = 0; k < 2; ++k) {
            platform::AresButton* b = button_(parent, names[k], pair);
            b->setGeometry(x, 12 + 14 * k, 24, 14);
            SkinAsMenuButton(b, texts[k]);
            QFont font = b->font();
            font.setPointSize(7);
            b->setFont(font);
            b->setFocusPolicy(Qt::NoFocus);
            // The disabled button shows the unit in force: volts are greyed at the start and
            // millivolts can be clicked.
            b->setEnabled(k == 1);
        }
    }

    void OkButton(QWidget* parent, const char* name, int index, int x) const {
        platform::AresButton* b = button_(parent, name, index);
        b->setGeometry(x, 13, 40, 26);
        SkinAsMenuButton(b, "OK");
        // Unlike the other buttons, OK takes the focus, so Tab leads from the boxes to it.
        b->setFocusPolicy(Qt::StrongFocus);
    }

    void NarrowMessage(const char* label, int width) const {
        if (auto* l = qobject_cast<QLabel*>(form_.FindControl(label))) {
            // The label was made 500 wide and would run under the boxes. A width of 280 ends it at
            // 292, where the first caption of the line panel begins.
            l->setGeometry(12, 2, width, 48);
            l->setWordWrap(true);
            QFont font = l->font();
            font.setPointSize(9);
            l->setFont(font);
        }
    }

    // Captions with a read-out label right of each.
    struct Readout {
        const char* caption;
        const char* captionName;
        const char* name;
        int x;
    };
    void Readouts(QWidget* parent, std::initializer_list<Readout> row, int captionWidth, int valueWidth) const {
        for (const Readout& r : row) {
            QLabel* cap = MakeStatusLabel(parent, r.captionName, QRect(r.x, 14, captionWidth, 24), 9, true);
            cap->setText(r.caption);
            form_.RegisterControl(r.captionName, cap);
            // The value starts 2 pixels after its caption: Start at 330 with a caption of 46 gives
            // a value from 378 to 462, clear of End at 470.
            form_.RegisterControl(
                r.name, MakeStatusLabel(parent, r.name, QRect(r.x + captionWidth + 2, 14, valueWidth, 24), 9, false));
        }
    }

private:
    static void SkinAsMenuButton(platform::AresButton* b, const char* caption) {
        // These buttons rest on the picture that menu buttons show under the mouse, so the pressed
        // picture serves for both hover and press.
        b->setPictureNormal(platform::LoadBitmapResource(resources::MenuButtonHover));
        b->setPictureHover(platform::LoadBitmapResource(resources::MenuButtonDown));
        b->setPictureDown(platform::LoadBitmapResource(resources::MenuButtonDown));
        b->setCaption(caption);
        b->setCaptionColour(Qt::white);
    }

    MainForm& form_;
    ButtonMaker button_;
};

// The selection panel's read-outs: start, end and dots of the selection.
void BuildSelectionReadouts(const TypedPanelKit& kit) {
    QWidget* select = kit.Panel("picSelect");
    kit.Readouts(select,
                 {{"Start:", "lblStartCaption", "lblStart", 330},
                  {"End:", "lblEndCaption", "lblEnd", 470},
                  {"Dots:", "lblSelectDotCaption", "lblSelectDot", 610}},
                 46, 84);
    kit.NarrowMessage("lblSelectDataMessage", 310);
}

// The read-outs of the digital time bar: the cursor, the pointer and the
// interval between them.
void BuildTimeBarReadouts(const TypedPanelKit& kit) {
    QWidget* timeBar = kit.Panel("picDigitDispTimeBar");
    kit.NarrowMessage("lblDigitIdleMessage", 300);
    kit.Readouts(timeBar,
                 {{"Cursor:", "lblTimeBarCaption", "lblTimeBar", 320},
                  {"Pointer:", "lblPointersCaption", "lblPointers", 470},
                  {"Interval:", "lblIntervalCaption", "lblInterval", 620}},
                 56, 90);
}

// The typed line: both ends, each with its level's units.
void BuildLineDrawPanel(const TypedPanelKit& kit) {
    QWidget* line = kit.Panel("picLineDraw");
    kit.NarrowMessage("lbLineDrawEnterMessage", 280);
    kit.CaptionedBox(line, "lblLineX1Caption", "X1", "txtLineX1", 292, 56);
    kit.CaptionedBox(line, "lblLineY1Caption", "Y1", "txtLineY1", 376, 62);
    // Pair numbers run on across all the panels: 0 and 1 here, 2 for the typed point, 3 and 4 for
    // the vertical zoom, 5 and 6 for the region. A number used twice would replace a registered
    // button.
    kit.UnitPair(line, 0, 466);
    kit.CaptionedBox(line, "lblLineX2Caption", "X2", "txtLineX2", 492, 56);
    kit.CaptionedBox(line, "lblLineY2Caption", "Y2", "txtLineY2", 576, 62);
    kit.UnitPair(line, 1, 666);
    kit.OkButton(line, "OkAresBtn", -1, 700);
}

// The typed point: its index and its level with units.
void BuildEditDotPanel(const TypedPanelKit& kit) {
    QWidget* dot = kit.Panel("picEditDot");
    kit.NarrowMessage("lblEditDotMessage", 380);
    kit.CaptionedBox(dot, "lblValueXCaption", "X", "txtValueX", 420, 70);
    kit.CaptionedBox(dot, "lblValueYCaption", "Y", "txtValueY", 520, 70);
    kit.UnitPair(dot, 2, 618);
    // An index of -1 registers the button under its bare name.
    kit.OkButton(dot, "AresButton1", -1, 656);
}

// The four typed zooms, OK buttons ZoomAresBtn(0..3): horizontal, vertical,
// a region, and a centre.
void BuildZoomPanels(const TypedPanelKit& kit) {
    QWidget* zoomH = kit.Panel("picZoomH");
    kit.NarrowMessage("lblZoomHMessage", 380);
    kit.CaptionedBox(zoomH, "lblZoomHX1Caption", "X1", "ZoomHX1", 420, 70);
    kit.CaptionedBox(zoomH, "lblZoomHX2Caption", "X2", "ZoomHX2", 520, 70);
    kit.OkButton(zoomH, "ZoomAresBtn", 0, 630);

    QWidget* zoomV = kit.Panel("picZoomV");
    kit.NarrowMessage("lblZoomVMessage", 380);
    kit.CaptionedBox(zoomV, "lblZoomVY1Caption", "Y1", "ZoomVY1", 400, 66);
    kit.UnitPair(zoomV, 3, 494);
    kit.CaptionedBox(zoomV, "lblZoomVY2Caption", "Y2", "ZoomVY2", 520, 66);
    kit.UnitPair(zoomV, 4, 614);
    kit.OkButton(zoomV, "ZoomAresBtn", 1, 650);

    QWidget* region = kit.Panel("PicZoom");
    kit.NarrowMessage("lblZoomHVMessage", 240);
    kit.CaptionedBox(region, "lblZoomX1Caption", "X1", "ZoomX1", 254, 56);
    kit.CaptionedBox(region, "lblZoomY1Caption", "Y1", "ZoomY1", 338, 62);
    kit.UnitPair(region, 5, 428);
    kit.CaptionedBox(region, "lblZoomX2Caption", "X2", "ZoomX2", 456, 56);
    kit.CaptionedBox(region, "lblZoomY2Caption", "Y2", "ZoomY2", 540, 62);
    kit.UnitPair(region, 6, 630);
    kit.OkButton(region, "ZoomAresBtn", 2, 664);

    QWidget* centre = kit.Panel("picZoomCenter");
    kit.NarrowMessage("lblZoomCenterMessage", 380);
    kit.CaptionedBox(centre, "lblZoomCenterCaption", "X", "ZoomCenterX", 420, 70);
    kit.OkButton(centre, "ZoomAresBtn", 3, 530);
}

// The digital find and point-edit panel: the name box with its list lying
// over it, the dot and value boxes and OK.
void BuildDigitFindEditPanel(const TypedPanelKit& kit, MainForm& form) {
    QWidget* find = kit.Panel("picDigitFind_Edit");
    kit.NarrowMessage("lblFind_Edit_Message", 300);
    kit.Box(find, "txtName", 316, 120);
    auto* name = static_cast<QLineEdit*>(form.FindControl("txtName"));
    // Names are picked, not typed: a click on the box opens the list instead.
    name->setReadOnly(true);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    name->setCursor(Qt::PointingHandCursor);
    auto* names = new QComboBox(find);
    names->setObjectName("cmbName");
    // The list takes the box's exact place, so it covers the name when shown; the box must
    // therefore be placed first.
    names->setGeometry(name->geometry());
    names->setEditable(false);
    names->setStyleSheet(platform::DropDownListStyleSheet(QColor(0, 255, 0)));
    names->hide();
    form.RegisterControl("cmbName", names);
    kit.CaptionedBox(find, "lblDigitXCaption", "X", "txtDigitX", 440, 70);
    kit.CaptionedBox(find, "lblDigitYCaption", "Y", "txtDigitY", 540, 80);
    // WireDigitalCommands asks for this exact spelling, and one name it cannot find leaves the
    // whole panel unconnected.
    kit.OkButton(find, "DigitFind_Edit_OkAresbtn", -1, 652);
}

}  // namespace

// The read-outs of the selection panel and the time bar, and the boxes, unit
// buttons and OK buttons of the typed-value panels.
void MainForm::BuildTypedPanels() {
    // The kit lives only for this call, so its references to the window cannot outlast it.
    const TypedPanelKit kit(*this, [this](QWidget* parent, const char* name, int index) {
        return MakeButton(parent, name, index);
    });
    BuildSelectionReadouts(kit);
    BuildTimeBarReadouts(kit);
    BuildLineDrawPanel(kit);
    BuildEditDotPanel(kit);
    BuildZoomPanels(kit);
    BuildDigitFindEditPanel(kit, *this);
}

void MainForm::BuildSideBar() {
    sideBar_ = new platform::SideBar(inner_);
    Register("ActiveBar21", sideBar_);
    // Tools are added in number order, since later calls address them by position.
    for (int i = 0; i < 15; ++i)
        sideBar_->addTool(kSideBarTools[i].name, kSideBarTools[i].caption,
                          platform::LoadBitmapResource(resources::FirstSideBarTool + i));
    // The digital value tools stay hidden while the analog set is in use.
    for (int i = 9; i < 15; ++i) sideBar_->setToolVisible(i, false);
    sideBar_->setBandCaption("Standard Waveform");
    inner_->addDockWidget(Qt::LeftDockWidgetArea, sideBar_);
    inner_->resizeDocks({sideBar_}, {100}, Qt::Horizontal);
    // Stays hidden until MDIForm_Load asks the layout to show it.
    sideBar_->hide();
    connect(sideBar_, &platform::SideBar::ToolClick, this, [](int tool) {
        // The service is read at each click, so it may be installed after the window is built.
        CallHook("Services.SideBarToolClick", Services().SideBarToolClick, tool);
    });
    connect(sideBar_, &platform::SideBar::BandDocked, this, [](int position) {
        // The flag is 0 only for docking on the left; any other side, or floating, sets 1.
        layout::SideBarNotDockedLeft = position == platform::SideBar::DockLeft ? 0 : 1;
    });
    connect(sideBar_, &platform::SideBar::BandUndocked, this, [] { layout::SideBarNotDockedLeft = 1; });
}

// ---------------------------------------------------------------------------
// Start-up

void MainForm::MDIForm_Load() {
    // The port and the view come first because the steps below reach the controls through them.
    SetUi(port_);
    layout::SetFrameView(this);
    Hooks().SwitchEditorMode = [](int mode) { SwitchEditorMode(mode); };
    // A child area that is already set is kept.
    if (!ChildArea()) SetChildArea(mdi_);
    // 1. The digital entry points: hidden unless the user's settings switch
    // the digital editor on.
    DigitalFeatureEnabled = ReadDigitalFeatureSetting();
    ApplyDigitalFeatureFlag(DigitalFeatureEnabled);
    // 2. No title bar of the platform's: the program draws its own caption;
    // the edges of the skin keep sizing the window.
    setWindowFlag(Qt::FramelessWindowHint, true);
    // 3. The menu bar of the menu form.
    PopupMenuPosition = -1;
    // 4-8. Layout of the frame, the menu buttons, the analog toolbar, the
    // idle panel and the side bar.
    layout::InitMainWindowLayout();
    // Placed once the frame has its layout, and before the toolbar and the side bar are laid out.
    layout::PlaceMenuBarButtons();
    layout::LayoutAnalogToolbar();
    layout::ShowIdlePanel();
    layout::ShowSideBar();
    // 9-10. Instrument type, then the defaults and limits that follow from it.
    LoadInstrumentSetting();
    // Has to follow the instrument setting just read, because the limits are taken from it.
    InitGlobals();
    // 11-13. Link and digital defaults.
    CallHook("Services.InitInstrumentLink", Services().InitInstrumentLink);
    CallHook("Services.InitDigitDefaults", Services().InitDigitDefaults);
    CallHook("Services.HideDigitPanels", Services().HideDigitPanels);
    // 14. English at every start.
    LanguageIndex = LanguageEnglish;
    // Comes after the digital steps, so the captions they may have set are put into the language
    // as well.
    CallHook("Services.ApplyMainWindowLanguage", Services().ApplyMainWindowLanguage, LanguageIndex);
    // 15. The English help file beside the program.
    HelpFilePath = QDir(QCoreApplication::applicationDirPath()).filePath("Quillon_EN.chm").toStdString();
    CallHook("Services.SetHelpFile", Services().SetHelpFile, LanguageEnglish);
    // 16. The locale's decimal separator.
    DecimalSeparator = DecimalSeparatorFromLocale();
    // 17. A USB instrument among the VISA resources.
    if (Services().OpenVisa) {
        // A null finder means VISA cannot be used, and the step is skipped. The finder is released
        // at the end of this block, after any resource found has been stored.
        if (std::unique_ptr<VisaResourceFinder> visa = Services().OpenVisa()) {
            std::optional<std::string> found = FindUsbInstrument(*visa);
            if (found && Services().StoreUsbResource) Services().StoreUsbResource(*found);
        }
    }
}

// ---------------------------------------------------------------------------
// Lookup

QObject* MainForm::FindControl(const std::string& name) const {
    // The window's own controls win over menu items of the same name, and the menu form's items
    // over those of the window's own menus.
    auto it = controls_.find(name);
    if (it != controls_.end()) return it->second;
    // The menu form is gone once the window has closed, while lookups may still come.
    if (mnufrm_) {
        if (QAction* a = mnufrm_->item(name)) return a;
    }
    if (QAction* a = ownMenus_->item(name)) return a;
    return nullptr;
}

std::vector<std::string> MainForm::ControlNames() const {
    std::vector<std::string> names;
    for (const auto& entry : controls_) names.push_back(entry.first);
    if (mnufrm_)
        for (const std::string& n : mnufrm_->names()) names.push_back(n);
    for (const std::string& n : ownMenus_->names()) names.push_back(n);
    // The side bar's tools are in no map, so their names are written out in the form that
    // ToolIndex reads.
    for (int i = 0; i < 15; ++i) names.push_back("ActiveBar21.Tool(" + std::to_string(i) + ")");
    return names;
}

platform::AresButton* MainForm::Button(const std::string& name) const {
    // Gives null both for an unknown name and for a control of another type, so one test covers
    // both.
    return qobject_cast<platform::AresButton*>(FindControl(name));
}

QLabel* MainForm::Label(const std::string& name) const { return qobject_cast<QLabel*>(FindControl(name)); }

QWidget* MainForm::Panel(const std::string& name) const { return qobject_cast<QWidget*>(FindControl(name)); }

QTimer* MainForm::Timer(const std::string& name) const {
    // Timers are not entered in the name map, so FindControl does not know them.
    if (name == "TimerConnect") return timerConnect_;
    if (name == "TimerOutTimer") return timerOut_;
    return nullptr;
}

int MainForm::ActiveChildTag() const {
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    if (!sub) return -1;
    // A ChildWindow knows its tag. For other windows a "Tag" property is tried, first on the frame
    // and then on the widget inside; one that is absent or not a number gives -1.
    if (auto* child = qobject_cast<ChildWindow*>(sub)) return child->Tag();
    QVariant tag = sub->property("Tag");
    if (!tag.isValid() && sub->widget()) tag = sub->widget()->property("Tag");
    bool ok = false;
    int value = tag.toInt(&ok);
    return ok ? value : -1;
}

// ---------------------------------------------------------------------------
// Drawn menus

void MainForm::MnuBtnAresBtn_MouseClick(int index) {
    // The same button can open different menus, depending on whether the analog or the digital
    // editor is active; some combinations do nothing.
    MenuButtonTarget target = MenuForButton(index, EditorMode);
    if (!target.acts) return;
    PopupMenuPosition = target.position;
    ShellServices& s = Services();
    auto run = [](const std::function<void()>& f) {
        if (f) f();
    };
    // The items are brought up to date before the menu opens, so it shows the present state. A
    // refresh that is not installed is passed over.
    switch (target.refresh) {
        case MenuRefresh::File: run(s.RefreshFileMenu); break;
        case MenuRefresh::Edit: run(s.RefreshEditMenu); break;
        case MenuRefresh::View: run(s.RefreshViewMenu); break;
        case MenuRefresh::Draw: run(s.RefreshDrawMenu); break;
        case MenuRefresh::Rework: run(s.RefreshReworkMenu); break;
        case MenuRefresh::Math: run(s.RefreshMathMenu); break;
        case MenuRefresh::DigitEdit: run(s.UpdateDigitEditMenu); break;
        case MenuRefresh::DigitView: run(s.UpdateDigitViewMenu); break;
        case MenuRefresh::DigitDraw: run(s.UpdateDigitDrawMenu); break;
        case MenuRefresh::DigitChange: run(s.UpdateDigitChangeMenu); break;
        case MenuRefresh::None: break;
    }
    platform::AresButton* button = Button(Indexed("MnuBtnAresBtn", index));
    if (!button) return;
    // The window list belongs to the window's own menus and is rebuilt on each opening, so it
    // takes a separate path.
    if (target.windowMenu) {
        PopWindowMenu(button);
        return;
    }
    // The menu's top left corner is set at the button's bottom left corner, in screen coordinates.
    if (mnufrm_) mnufrm_->popup(target.position, button->mapToGlobal(QPoint(0, button->height())));
}

void MainForm::PopWindowMenu(platform::AresButton* button) {
    QMenu* menu = ownMenus_->menu("MnuWin");
    if (!menu) return;
    // The list of child windows, the active one checked.
    for (QAction* a : menu->actions())
        if (a->property("windowEntry").toBool()) {
            // actions() returned a copy, so removing during the loop does not disturb it. The
            // action is deleted later, as it may still be handling an event.
            menu->removeAction(a);
            a->deleteLater();
        }
    // Counted after the old entries are gone: with 4 fixed items and 2 windows, the entries at 4
    // and 5 get the mark by which the next opening removes them.
    const int fixed = static_cast<int>(menu->actions().size());
    AppendWindowList(menu);
    const auto actions = menu->actions();
    for (int i = fixed; i < actions.size(); ++i) actions[i]->setProperty("windowEntry", true);
    ownMenus_->popupMenu(menu, button->mapToGlobal(QPoint(0, button->height())));
}

void MainForm::ShowAbout() {
    AboutFrm about(this);
    about.exec();
}

// ---------------------------------------------------------------------------
// Layers

void MainForm::ArrangeLayers() {
    // The layout calls at the end can change an extent or the window's size, and both lead back
    // here; the flag makes such a nested call return at once.
    if (arranging_) return;
    arranging_ = true;
    const int w = width(), h = height();
    const int menuH = ToPixels(layerExtent_["MenuLayerPic"]);
    const int upH = ToPixels(layerExtent_["upkuanglayer"]);
    const int dnH = ToPixels(layerExtent_["dnkuanglayerpic"]);
    const int stateH = ToPixels(layerExtent_["statelayerpic"]);
    const int leftW = ToPixels(layerExtent_["leftkuang"]);
    const int rightW = ToPixels(layerExtent_["rightkuang"]);
    // Asks whether the bar would show along with the window. isVisible() would be false until the
    // window itself is on the screen.
    const int cutW = wavecutLayer_->isVisibleTo(this) ? ToPixels(layerExtent_["Wavecutlayerpic"]) : 0;
    menuLayer_->setGeometry(0, 0, w, menuH);
    upLayer_->setGeometry(0, menuH, w, upH);
    stateLayer_->setGeometry(0, h - stateH, w, stateH);
    dnLayer_->setGeometry(0, h - stateH - dnH, w, dnH);
    // At 15 twips to the pixel and the starting height of 652: the menu's 99 and the top border's
    // 11 give 110, the bottom is 652 - 52 - 10 = 590, and the middle is 480 high.
    const int top = menuH + upH;
    const int bottom = h - stateH - dnH;
    // A window lower than its own borders would give a negative height, so it stops at 0.
    const int middle = std::max(0, bottom - top);
    leftKuang_->setGeometry(0, top, leftW, middle);
    rightKuang_->setGeometry(w - rightW, top, rightW, middle);
    wavecutLayer_->setGeometry(leftW, top, cutW, middle);
    inner_->setGeometry(leftW + cutW, top, std::max(0, w - leftW - rightW - cutW), middle);
    // The layers' own resize handling.
    layout::LayoutMenuLayer();
    layout::LayoutTopBorder();
    layout::LayoutBottomBorder();
    layout::LayoutStatusLayer();
    // A return added further up would have to clear this too, or the layers would stay where they
    // are from then on.
    arranging_ = false;
}

void MainForm::resizeEvent(QResizeEvent*) {
    // Goes first so that the layers are arranged with the sizes it leaves.
    MDIForm_Resize(*this);
    ArrangeLayers();
}

void MainForm::changeEvent(QEvent* event) {
    // A change to or from maximized or minimized runs the same two steps as a resize.
    if (event->type() == QEvent::WindowStateChange) {
        MDIForm_Resize(*this);
        ArrangeLayers();
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------
// Shutdown

void MainForm::closeEvent(QCloseEvent* event) {
    // An exchange with the instrument under way (its modal window up) ends
    // first: closing now would take its result, or the windows it works on,
    // away halfway.
    if (platform::ModalWaitRunning()) {
        event->ignore();
        return;
    }
    // Otherwise the main window never refuses its own closing; each child
    // decides for its document, and one refusal stops the whole shutdown.
    const auto children = mdi_->subWindowList(QMdiArea::CreationOrder);
    // The interface may be on the frame or on the widget inside it. An empty frame gives a null
    // widget, and the cast of null is null again.
    auto queryOf = [](QMdiSubWindow* sub) -> ChildWindowQuery* {
        if (auto* q = dynamic_cast<ChildWindowQuery*>(sub)) return q;
        return dynamic_cast<ChildWindowQuery*>(sub->widget());
    };
    // This pass only asks. A refusal by the third document therefore leaves the first two open as
    // well.
    for (QMdiSubWindow* sub : children) {
        if (ChildWindowQuery* q = queryOf(sub)) {
            if (!q->QueryUnload()) {
                event->ignore();
                return;
            }
        }
    }
    // Reached only when no child has refused. The list is a copy, so windows that go away during
    // the loop do not upset it.
    for (QMdiSubWindow* sub : children) {
        if (ChildWindowQuery* q = queryOf(sub))
            q->UnloadWindow();
        else
            sub->close();
    }
    // MDIForm_Unload: the menu form goes with the main window.
    delete mnufrm_.data();
    event->accept();
}

// ---------------------------------------------------------------------------
// layout::FrameView

void MainForm::SetVisible(const std::string& control, bool visible) {
    // Tools have no object for the lookup below, so they are recognised by name first.
    int tool = QtControlPort::ToolIndex(control);
    if (tool >= 0) {
        sideBar_->setToolVisible(tool, visible);
        return;
    }
    QObject* o = FindControl(control);
    if (auto* w = qobject_cast<QWidget*>(o)) w->setVisible(visible);
    else if (auto* a = qobject_cast<QAction*>(o)) a->setVisible(visible);
}

void MainForm::Move(const std::string& control, int left, int top) {
    // Positions here are pixels, unlike the layer extents and the window's own measures.
    if (auto* w = qobject_cast<QWidget*>(FindControl(control))) w->move(left, top);
}

void MainForm::SetLeft(const std::string& control, int left) {
    if (auto* w = qobject_cast<QWidget*>(FindControl(control))) w->move(left, w->y());
}

int MainForm::Left(const std::string& control) const {
    auto* w = qobject_cast<QWidget*>(FindControl(control));
    // An unknown name gives 0, the same as a control at the left edge.
    return w ? w->x() : 0;
}

int MainForm::Width(const std::string& control) const {
    auto* w = qobject_cast<QWidget*>(FindControl(control));
    return w ? w->width() : 0;
}

void MainForm::SetLayerExtent(const std::string& layer, int twips) {
    // The extent is stored even when the call comes from within ArrangeLayers; in that case it
    // takes effect at the next arrangement.
    layerExtent_[layer] = twips;
    ArrangeLayers();
}

int MainForm::LayerWidthTwips(const std::string& layer) const {
    auto* w = qobject_cast<QWidget*>(FindControl(layer));
    // The layer's actual width at present, not the extent stored for it.
    return w ? w->width() * kTwips : 0;
}

void MainForm::DrawLine(const std::string& picture, int x1, int y1, int x2, int y2, std::uint32_t rgb) {
    // Picture does not declare Q_OBJECT, so qobject_cast cannot tell it from other widgets. The
    // line goes into the picture's overlay and survives repaints.
    if (auto* p = dynamic_cast<Picture*>(FindControl(picture))) p->drawPersistentLine(x1, y1, x2, y2, rgb);
}

void MainForm::SetMaxButtonImages(int normal, int hover, int pressed) {
    if (platform::AresButton* b = Button("MaxAbtn")) {
        b->setPictureNormal(resources::SystemButtonImage(normal));
        b->setPictureHover(resources::SystemButtonImage(hover));
        b->setPictureDown(resources::SystemButtonImage(pressed));
        // Image 3 is the resting face of the restore button, so the tip follows the picture.
        b->setToolTip(normal == 3 ? "Restore" : "Maximize");
    }
}

bool MainForm::IsMinimized() const { return isMinimized(); }

void MainForm::SetWindowWidth(int twips) {
    resize(ToPixels(twips), height());
    // Qt holds resize events back while the window is hidden, so the layers are arranged here and
    // not left to the event.
    ArrangeLayers();
}

void MainForm::SetWindowHeight(int twips) {
    resize(width(), ToPixels(twips));
    ArrangeLayers();
}

// Takes fractions, as a centred window can have, and rounds them to whole pixels; positions left
// of the screen's origin work too.
void MainForm::SetWindowLeft(double twips) { move(ToPixels(twips), y()); }
void MainForm::SetWindowTop(double twips) { move(x(), ToPixels(twips)); }
// Window measures come back as whole pixels in twips: at 15 twips to the pixel, a left edge set to
// 100 becomes 7 pixels and reads 105.
int MainForm::WindowLeft() const { return x() * kTwips; }
int MainForm::WindowTop() const { return y() * kTwips; }
int MainForm::WindowWidth() const { return width() * kTwips; }
int MainForm::WindowHeight() const { return height() * kTwips; }

namespace {
QScreen* ScreenOf(const QWidget* w) {
    QScreen* s = w->screen();
    // Without any screen this is null too, so the callers test it.
    return s ? s : QGuiApplication::primaryScreen();
}
}  // namespace

int MainForm::ScreenWidth() const {
    QScreen* s = ScreenOf(this);
    return s ? s->geometry().width() * kTwips : 0;
}

int MainForm::ScreenHeight() const {
    QScreen* s = ScreenOf(this);
    return s ? s->geometry().height() * kTwips : 0;
}

layout::TwipRect MainForm::AvailableArea() const {
    QScreen* s = ScreenOf(this);
    if (!s) return {};
    // The area leaves out task bars and docks, so its corner need not be the screen's corner.
    QRect r = s->availableGeometry();
    return {r.x() * kTwips, r.y() * kTwips, r.width() * kTwips, r.height() * kTwips};
}

bool MainForm::IsPlatformMaximized() const { return windowState() & Qt::WindowMaximized; }
// Clears only the maximized bit; the other state bits stay.
void MainForm::SetNormalState() { setWindowState(windowState() & ~Qt::WindowMaximized); }
// Adds the minimized bit and keeps the maximized one, so the window comes back as it was.
void MainForm::SetMinimizedState() { setWindowState(windowState() | Qt::WindowMinimized); }
void MainForm::StartMove() {
    // The caption labels start the move once the mouse leaves the press
    // point, so that a double click still arrives.
}

}  // namespace quillon::shell
