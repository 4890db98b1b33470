// Wave windows inside the real main window: a new window fits the client
// area it is shown in, and a window in the program's own maximized style
// fills the client area again after every change of the main window's size.
#include "analog_view/WaveFrm.h"

#include "core/AnalogWindows.h"
#include "core/Globals.h"
#include "shell/WindowsMenu.h"
#include "tests/shell/MainWindowFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMdiArea>
#include <QToolButton>

#include <string>
#include <utility>
#include <vector>

using namespace quillon;
using namespace quillon::analog_view;
using namespace quillon::core;

namespace {

class ChildFitTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        InitGlobals();
        LanguageIndex = LanguageEnglish;
        Load();
        form->show();
        Settle();
        analog_view::InstallAnalogWindowHooks(form->MdiArea());
    }
    void TearDown() override {
        for (WaveFrm* w : AnalogWindowForms)
            if (w) w->setAttribute(Qt::WA_DeleteOnClose, false);
        form.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
    }

    static void Settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    void ResizeMain(int width, int height) {
        form->resize(width, height);
        Settle();
    }

    // The client area of the main window, in the coordinates of the windows
    // it holds.
    QRect ClientArea() const { return form->MdiArea()->viewport()->rect(); }

    WaveFrm* NewWindow() {
        NewAnalogWave();
        Settle();
        return AnalogWindowForms[CurrentAnalogWave];
    }

    // Everything a user needs of the window lies inside the client area: the
    // window itself, its caption buttons and the frame picture with the
    // right and bottom axis labels (the frame picture is as large as the
    // window, as its layout makes it).
    void ExpectInside(WaveFrm* w, const std::string& when) {
        SCOPED_TRACE(when);
        const QRect area = ClientArea();
        EXPECT_TRUE(area.contains(w->geometry())) << "window " << Text(w->geometry())
                                                  << " area " << Text(area);
        for (int button = 1; button <= 3; ++button) {
            const QRect r = w->ucCaptionButton1.Caption_ButtonRect(w, button).translated(w->pos());
            if (w->WindowState() == mdi::ChildWindow::Maximized) continue;  // no title bar
            EXPECT_TRUE(area.contains(r)) << "caption button " << button << " " << Text(r);
        }
        const QRect client(w->Client()->mapTo(form->MdiArea()->viewport(), QPoint(0, 0)),
                           w->Client()->size());
        EXPECT_TRUE(area.contains(client)) << Text(client);
    }

    static std::string Text(const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
               "x" + std::to_string(r.height());
    }
};

TEST_F(ChildFitTest, NewWindowsFitTheClientAreaAndKeepTheirSizeWhereItFits) {
    // The first-start size of the main window.
    ASSERT_EQ(form->size(), QSize(805, 600));
    const QRect small = ClientArea();
    ASSERT_LT(small.width(), 700) << "the client area at the first-start size is narrower than "
                                     "a new window's normal size";

    WaveFrm* first = NewWindow();
    ASSERT_NE(first, nullptr);
    ExpectInside(first, "first window at the first-start size");
    EXPECT_EQ(first->width(), std::min(700, small.width()));
    EXPECT_EQ(first->height(), std::min(400, small.height()));
    // The plot follows the fitted window.
    EXPECT_EQ(AnalogWaves[0].PlotWidth, first->WaveBackPic->width() - 36 - 74);

    // Stepped down from the first, still inside.
    WaveFrm* second = NewWindow();
    ExpectInside(second, "second window");

    // A large main window: the normal size fits and is kept.
    ResizeMain(1280, 960);
    WaveFrm* third = NewWindow();
    ExpectInside(third, "after growing");
    EXPECT_EQ(third->WindowWidth(), 10500);
    EXPECT_EQ(third->WindowHeight(), 6000);

    // Back to the smallest main window: the next one fits again.
    ResizeMain(800, 600);
    WaveFrm* fourth = NewWindow();
    ExpectInside(fourth, "after shrinking");
}

TEST_F(ChildFitTest, MaximizedWindowFollowsEveryResizeOfTheMainWindow) {
    ResizeMain(1280, 960);
    WaveFrm* w = NewWindow();
    ASSERT_NE(w, nullptr);
    ChildMaximized = true;
    w->ShowInOwnMaximizedStyle();
    Settle();
    ASSERT_EQ(w->geometry(), ClientArea());

    const std::vector<std::pair<int, int>> sizes = {
        {805, 600}, {1000, 700}, {1600, 1000}, {800, 600}, {1280, 960}, {900, 650}};
    for (const auto& [width, height] : sizes) {
        ResizeMain(width, height);
        const std::string when = "main window " + std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(when);
        const QRect area = ClientArea();
        EXPECT_EQ(w->geometry(), area);
        ExpectInside(w, when);
        // The strip's buttons stand at the right end of the client area.
        EXPECT_EQ(w->ExtBtn->geometry().right(), area.width() - 10 - 1);
        EXPECT_TRUE(w->ExtBtn->isVisible());
        // The plot and its record follow the new size.
        EXPECT_EQ(AnalogWaves[0].PlotWidth, area.width() - 36 - 74);
        EXPECT_EQ(w->WaveBackPic->width(), area.width());
    }

    // Back to the normal style in the smallest main window: the normal size
    // it had in the large one is fitted into the client area.
    ResizeMain(800, 600);
    ChildMaximized = false;
    w->SetWindowState(0);
    Settle();
    EXPECT_EQ(w->WindowState(), mdi::ChildWindow::Normal);
    EXPECT_TRUE(ClientArea().contains(w->geometry()));
}

// Choosing a window from the Window list while another is shown maximized
// shows the chosen one maximized in its place, as a multiple-document
// window does; the other goes back to its normal place.
TEST_F(ChildFitTest, WindowChosenFromTheListTakesOverTheMaximizedStyle) {
    ResizeMain(1280, 960);
    WaveFrm* first = NewWindow();
    WaveFrm* second = NewWindow();
    ASSERT_TRUE(first && second);
    const QRect firstNormal = first->geometry();
    ChildMaximized = true;
    second->ShowInOwnMaximizedStyle();
    Settle();

    auto choose = [](const QString& caption) {
        QMenu menu;
        shell::AppendWindowList(&menu);
        for (QAction* a : menu.actions())
            if (a->text().endsWith(caption)) a->trigger();
        Settle();
    };
    choose("Waveform 0");
    EXPECT_EQ(mdi::ActiveChildWindow(), first);
    EXPECT_EQ(first->WindowState(), mdi::ChildWindow::Maximized);
    EXPECT_EQ(first->geometry(), ClientArea());
    EXPECT_TRUE(first->CoTitlePic->isVisible());
    EXPECT_EQ(second->WindowState(), mdi::ChildWindow::Normal);
    EXPECT_FALSE(second->CoTitlePic->isVisible());
    EXPECT_TRUE(ClientArea().contains(second->geometry()));
    EXPECT_TRUE(ChildMaximized);

    // And back; the first returns to where it was.
    choose("Waveform 1");
    EXPECT_EQ(second->WindowState(), mdi::ChildWindow::Maximized);
    EXPECT_EQ(second->geometry(), ClientArea());
    EXPECT_EQ(first->WindowState(), mdi::ChildWindow::Normal);
    EXPECT_EQ(first->geometry(), firstNormal);

    // Without the maximized style a chosen window keeps its normal place.
    ChildMaximized = false;
    second->SetWindowState(0);
    Settle();
    choose("Waveform 0");
    EXPECT_EQ(first->WindowState(), mdi::ChildWindow::Normal);
    EXPECT_EQ(first->geometry(), firstNormal);
}

}  // namespace
