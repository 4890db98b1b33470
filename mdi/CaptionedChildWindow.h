#pragma once
// CaptionedChildWindow: what the analog and the digital wave windows share.
// Each is a child window of the main window bound to one slot by its tag,
// without system caption buttons of its own: the caption-button control
// ucCaptionButton1 draws close, maximize and minimize into its title bar
// with the faces of the window's image list, and in the program's own
// maximized style the caption strip CoTitlePic inside the window (its
// buttons ExtBtn, MaxBtn and MinBtn and the caption label Titlelbl) takes
// the place of the caption. The window asks before a modified document
// closes and unloads once.
//
// The two kinds differ in little on the strip (CaptionStripStyle); their
// contents, the close question's document and the unload stay with them.
#include "layout/CaptionedWindowLayout.h"
#include "mdi/CaptionButton.h"
#include "mdi/ChildWindowProc.h"

#include <QImage>
#include <QPoint>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QMdiArea;
class QToolButton;

namespace quillon::mdi {

// Where the kinds of window differ on their strip.
struct CaptionStripStyle {
    QPoint titlePosition;       // Titlelbl on the strip, pixels
    bool flatButtons = false;   // the strip buttons raise only under the pointer
    // A double click on the strip repaints the caption buttons with their
    // normal faces before the window returns to the normal state.
    bool refreshOnStripDoubleClick = false;
};

class CaptionedChildWindow : public ChildWindow,
                             public ChildWindowQuery,
                             public virtual layout::CaptionedWindowView {
    Q_OBJECT
public:
    // Builds the caption strip (hidden) and the image list of the faces.
    CaptionedChildWindow(const CaptionStripStyle& style, QWidget* parent);
    ~CaptionedChildWindow() override;

    // ---- Controls ----
    QWidget* CoTitlePic = nullptr;
    QToolButton* ExtBtn = nullptr;
    QToolButton* MaxBtn = nullptr;
    QToolButton* MinBtn = nullptr;
    QLabel* Titlelbl = nullptr;
    // The faces of the caption buttons, 18 x 18 pixels, black on white: 1
    // close, 2 maximize, 3 minimize, 4 restore (index 0..3); the windows name
    // it as their image list.
    std::array<QImage, 4> CaptionFaces;
    ucCaptionButton ucCaptionButton1;

    // ---- Handlers ----
    // The close question: false when the window must stay open.
    virtual bool Form_QueryUnload() = 0;
    // The unload: runs once, however often it is called.
    virtual void Form_Unload() = 0;
    void ucCaptionButton1_ButtonClick(ChildWindow* window, int index);
    void ExtBtn_Click();
    void MaxBtn_Click();
    void MinBtn_Click();
    void CoTitlePic_DblClick();
    // Shows or hides the caption strip; shown, 300 twips high with its
    // buttons placed.
    void RedrawTitle(bool maximized);
    // The caption label Titlelbl, sized to its text.
    void SetTitleText(const std::string& text);

    // A new window of slot tag `tag` goes into the child area (when there is
    // one) hidden, to be laid out before it is shown.
    void EnterChildArea(int tag, QMdiArea* area);
    // Shows a window built hidden and makes it the active child. In the
    // normal style a new window steps down and right from the windows
    // already open, as a cascade would place it; after eight steps it starts
    // again at the top left, and the step never pushes it out of the area.
    void ShowInChildArea();

    // ---- ChildWindowQuery (the main window's shutdown) ----
    bool QueryUnload() override { return Form_QueryUnload(); }
    void UnloadWindow() override {
        Form_Unload();
        close();
    }

    // ---- ChildWindow ----
    void SetCaptionButtonFace(int button, int face) override;

    // ---- layout::CaptionedWindowView ----
    int Tag() const override { return ChildWindow::Tag(); }
    void SetWindowState(int state) override;
    // A size larger than the area that holds the window is fitted into it,
    // so that no label or caption button is cut off; a size that fits is
    // kept as it is.
    void SetWindowSize(int widthTwips, int heightTwips) override;
    int WindowWidth() const override;
    int WindowHeight() const override;
    void SetStripVisible(bool visible) override;
    void SetStripHeight(int twips) override;
    int StripHeight() const override { return stripHeightTwips_; }
    void PlaceStripButton(int k, double left, double top) override;
    int AddCaptionButton(int rightOffset, int face) override;
    void RefreshCaption() override;

protected:
    // The load: the strip above the window's own controls, the caption
    // buttons' clicks handled and the program's child window procedure
    // installed. The last step of a window's construction.
    void Form_Load();
    // The first step of the unload: false when the window has unloaded
    // before.
    bool BeginUnload();
    // The question before a modified document named `name` closes (Yes, No,
    // Cancel, in the language of the captions). Yes runs `save`: the window
    // closes only when the document was written; a cancelled or failed save
    // keeps it open with its changes. No closes, Cancel keeps it open.
    static bool AskToSaveChanges(const std::string& name, const std::function<bool()>& save);
    // The strip as the style of ChildMaximized has it: shown with its
    // buttons placed, or hidden.
    void FitStripToStyle();
    // The strip across the top of the client area at its height.
    void AlignStrip();
    void PlaceStripButtons();
    // Caption button 3 with face `minimizeFace`, button 2 with maximize.
    void RestoreNormalFaces(int minimizeFace);

    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LeaveOwnMaximizedStyle(int minimizeFace, State state);
    void CloseLater();

    CaptionStripStyle style_;
    int stripHeightTwips_ = layout::CaptionStripHeight;
    bool unloaded_ = false;
};

}  // namespace quillon::mdi
