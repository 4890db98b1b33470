// Long exchanges with the instrument in the program's main window (offscreen,
// against the simulated instrument). While a save, a send or a read-back
// runs, a modal window shows the step and the line or block under way of
// the total; the main window's timers and painting go on through the
// exchange's pauses, which still last as long as the instrument needs; a
// click on the main window starts nothing, and the main window does not
// close before the exchange has ended with its result.
#include "app/LinkWiring.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "digital/DigitRecords.h"
#include "layout/MainLayout.h"
#include "link/Connection.h"
#include "link/DigitForms.h"
#include "link/DigitReadBack.h"
#include "link/DigitTransfer.h"
#include "link/LinkCommands.h"
#include "link/LinkForms.h"
#include "link/ReadBack.h"
#include "link/SendAnalogModel.h"
#include "link/TransferWindow.h"
#include "platform/AresButton.h"
#include "platform/Clock.h"
#include "platform/Resources.h"
#include "resources/Artwork.h"
#include "shell/MainForm.h"
#include "shell/ShellState.h"
#include "tests/link/LinkFixture.h"
#include "tests/link/SendHelpers.h"
#include "tests/support/ReadyClock.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

using namespace quillon;
using namespace quillon::resources;
using namespace quillon::app;
using namespace quillon::core;

// The window system's mouse input (QtGui's own entry, as Qt's test library
// uses it): events for a window that a modal window blocks are dropped.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

using namespace quillon::link;

namespace {

using SteadyClock = std::chrono::steady_clock;

// A left click on a control of the main window, through the window system.
void UserClick(QWidget* main, QWidget* control) {
    static int stamp = 1000;
    const QPointF at = control->mapTo(main, control->rect().center());
    const QPointF global = main->mapToGlobal(at);
    QWindow* window = main->windowHandle();
    qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier,
                        stamp += 500);
    qt_handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier,
                        stamp += 500);
}

// The level code by its rule: -1..1 onto 0..16383, halves to even.
std::uint16_t Code(double y) { return static_cast<std::uint16_t>(std::nearbyint((y + 1.0) / 2.0 * 16383.0)); }

// The serial code lines by their rule: the head, then as many codes (each
// with its comma) as fit in a quarter of the baud rate less 21 characters,
// the last comma dropped, ",CON" on every line but the last.
std::vector<std::string> CodeLines(const std::vector<double>& ys, int baud) {
    const std::size_t budget = static_cast<std::size_t>(std::nearbyint(baud / 4.0)) - 21;
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < ys.size()) {
        std::string codes;
        while (i < ys.size()) {
            const std::string c = std::to_string(Code(ys[i]));
            if (!codes.empty() && codes.size() + c.size() + 1 > budget) break;
            codes += c + ",";
            ++i;
        }
        codes.pop_back();
        lines.push_back("DATA:DAC Volatile," + codes + (i < ys.size() ? ",CON" : ""));
    }
    return lines;
}

// A line as the simulator's transcript shows it.
std::string Logged(const std::string& line) {
    return line.size() > 60 ? line.substr(0, 60) + "...[" + std::to_string(line.size()) + " chars]" : line;
}

// What the user sees, looked at every 20 ms by a timer of the program's
// thread; every look asks the main window to paint again. The gaps between
// looks and paints are measured on the program thread's ReadyClock, so that
// they show what the program held up, however busy the machine.
struct Look {
    double at = 0;       // ms since the watch began
    double ready = 0;    // ms on the thread's ReadyClock since the watch began
    bool window = false; // the transfer window up
    bool modal = false;  // and it is the window that takes the input
    std::string step, count;
};

class Watch : public QObject {
public:
    explicit Watch(QWidget* main) : main_(main), start_(SteadyClock::now()) {
        main_->installEventFilter(this);
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    ~Watch() override { main_->removeEventFilter(this); }

    std::function<void(const Look&)> during;  // each look while the window is up
    std::vector<Look> looks;
    std::vector<double> paints;  // main-window paints while the window was up (ReadyClock ms)

    double Now() const { return std::chrono::duration<double, std::milli>(SteadyClock::now() - start_).count(); }
    double ReadyNow() const { return ready_.Ms(); }
    bool WindowSeen() const {
        return std::any_of(looks.begin(), looks.end(), [](const Look& l) { return l.window; });
    }
    // The longest time between two looks, or two paints, while the window was up.
    double LongestLookGap() const {
        double gap = 0;
        for (std::size_t i = 1; i < looks.size(); ++i)
            if (looks[i].window && looks[i - 1].window) gap = std::max(gap, looks[i].ready - looks[i - 1].ready);
        return gap;
    }
    double LongestPaintGap() const {
        double gap = 0;
        for (std::size_t i = 1; i < paints.size(); ++i) gap = std::max(gap, paints[i] - paints[i - 1]);
        return gap;
    }
    // The count lines shown, in order, each once; and when each came first.
    std::vector<std::string> Counts() const {
        std::vector<std::string> out;
        for (const Look& l : looks)
            if (l.window && !l.count.empty() && (out.empty() || out.back() != l.count)) out.push_back(l.count);
        return out;
    }
    std::optional<double> FirstSeen(const std::function<bool(const Look&)>& match) const {
        for (const Look& l : looks)
            if (l.window && match(l)) return l.at;
        return std::nullopt;
    }
    // The last look before the first that matched: what matched came later.
    // A look can come late on a busy machine; a pause from the change one
    // look sees to the change another sees is at most the time from the
    // look before the first to the second.
    std::optional<double> LastUnseen(const std::function<bool(const Look&)>& match) const {
        for (std::size_t i = 1; i < looks.size(); ++i)
            if (looks[i].window && match(looks[i])) return looks[i - 1].at;
        return std::nullopt;
    }
    bool StepSeen(const std::string& step) const {
        return FirstSeen([&](const Look& l) { return l.step == step; }).has_value();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == main_ && e->type() == QEvent::Paint && OpenTransferWindow()) paints.push_back(ReadyNow());
        return false;
    }

private:
    void Tick() {
        Look l;
        l.at = Now();
        l.ready = ReadyNow();
        if (QWidget* w = OpenTransferWindow()) {
            l.window = w->isVisible();
            l.modal = QApplication::activeModalWidget() == w;
            l.step = w->findChild<QLabel*>("lblTransferStep")->text().toStdString();
            QLabel* count = w->findChild<QLabel*>("lblTransferCount");
            l.count = count->isVisibleTo(w) ? count->text().toStdString() : std::string();
        }
        looks.push_back(l);
        main_->update();
        if (l.window && during) during(l);
    }

    QWidget* main_;
    SteadyClock::time_point start_;
    ReadyClock ready_;
    QTimer timer_;
};

// Far below every pause of the exchanges here (the shortest is 1.1 s), far
// above what the program's thread takes between two timer ticks when it lets
// the events through (measured on its ReadyClock, so also on a busy machine).
constexpr double kLongestGapMs = 700;

class TransferWindowTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        RegisterArtwork();
        shell::ResetShellState();
        layout::ResetLayoutState();
        form = std::make_unique<shell::MainForm>();
        InstallInstrumentLink(*form);
        form->resize(1200, 800);
        form->show();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    void TearDown() override {
        SetFormDriver({});
        form.reset();
        Dialogs() = LinkDialogs{};
        SetIndicator(nullptr);
        SetTransferWindow(nullptr);
        Hooks() = WindowHooks{};
        shell::ResetShellState();
        layout::ResetLayoutState();
        digital::ResetDigitDocuments();
        LinkTest::TearDown();
    }

    QWidget* MainButton(const char* name) {
        platform::AresButton* b = form->Button(name);
        EXPECT_NE(b, nullptr) << name;
        EXPECT_TRUE(b && b->isVisibleTo(form.get())) << name;
        return b;
    }

    static std::vector<double> Sine(int n) {
        std::vector<double> ys;
        for (int i = 0; i < n; ++i) ys.push_back(0.9 * std::sin(2 * M_PI * i / n));
        return ys;
    }
    // The wave of window 0: `n` points of a sine, 1 kHz, 2 Vpp.
    std::vector<double> SineWindow(int n) {
        AnalogWaveRecord& w = OpenWindow(0, n, n);
        const std::vector<double> ys = Sine(n);
        w.Points.assign(static_cast<std::size_t>(n) + 1, WavePoint{});
        for (int i = 0; i < n; ++i) w.Points[static_cast<std::size_t>(i)] = WavePoint{static_cast<double>(i), ys[static_cast<std::size_t>(i)]};
        w.Period = 0.001;
        w.Vpp = 2;
        return ys;
    }

    std::unique_ptr<shell::MainForm> form;
};

}  // namespace

// A save to a named slot over a slow serial link: the code lines (1.1 s of
// pause each at 1200 baud), the copy into the slot (10 s) and the list read
// again, all behind the transfer window.
TEST_F(TransferWindowTest, ASerialSaveKeepsTheProgramGoingBehindItsModalWindow) {
    platform::SetInstantSleep(false);
    StartSim(true);
    BaudRate = 1200;
    ConnectOk();
    const std::vector<double> ys = SineWindow(130);
    const std::vector<std::string> lines = CodeLines(ys, 1200);
    ASSERT_GE(lines.size(), 3u);
    const std::string total = std::to_string(lines.size());
    AnalogStoreNonVolatile = 1;

    int opened = 0;
    Dialogs().SendAnalog = [&] {
        if (++opened == 1) RunSendAnalogDialog();
    };
    SetFormDriver([&](LinkFrame& frame) {
        auto& f = dynamic_cast<SendAnalogWaveFrm&>(frame);
        for (QChar c : QString("NEW1")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(f.txtUserWaveName(), &press);
        }
        f.Button("SaveAresBtn")->click();
    });
    QWidget* send = MainButton("TransAresBtn");
    Watch watch(form.get());
    bool clicked = false, closeTried = false, closed = true;
    watch.during = [&](const Look& l) {
        // A second Send from the main window, and its closing, mid-transfer.
        if (!clicked && l.count == "Line 2 of " + total) {
            clicked = true;
            UserClick(form.get(), send);
        }
        if (!closeTried && l.step.rfind("Storing", 0) == 0) {
            closeTried = true;
            closed = form->close();
        }
    };
    UserClick(form.get(), send);

    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(CommError);
    ASSERT_TRUE(watch.WindowSeen());
    EXPECT_EQ(std::count_if(watch.looks.begin(), watch.looks.end(), [](const Look& l) { return l.window && !l.modal; }), 0);
    // The main window went on through every pause.
    EXPECT_LT(watch.LongestLookGap(), kLongestGapMs);
    EXPECT_LT(watch.LongestPaintGap(), kLongestGapMs);
    EXPECT_GT(watch.paints.size(), 100u);
    // Every line of the total in turn, then the copy, the output, the list.
    std::vector<std::string> want;
    for (std::size_t k = 1; k <= lines.size(); ++k) want.push_back("Line " + std::to_string(k) + " of " + total);
    EXPECT_EQ(watch.Counts(), want);
    EXPECT_TRUE(watch.StepSeen("Sending the wave to the instrument"));
    EXPECT_TRUE(watch.StepSeen("Storing the wave in the instrument as NEW1"));
    EXPECT_TRUE(watch.StepSeen("Switching the output to NEW1"));
    EXPECT_TRUE(watch.StepSeen("Reading the instrument's list of stored waves"));
    // The pauses the instrument needs: 200 ms and 3.125 ms a character
    // (with the CR) after each line, 3 s before and 7 s after the copy.
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const auto a = watch.LastUnseen([&](const Look& l) { return l.count == want[k - 1]; });
        const auto b = watch.FirstSeen([&](const Look& l) { return l.count == want[k]; });
        ASSERT_TRUE(a && b);
        EXPECT_GE(*b - *a, 200 + std::nearbyint(3.125 * static_cast<double>(lines[k - 1].size() + 1)) - 40) << k;
    }
    const auto copy = watch.LastUnseen([](const Look& l) { return l.step.rfind("Storing", 0) == 0; });
    const auto output = watch.FirstSeen([](const Look& l) { return l.step.rfind("Switching", 0) == 0; });
    ASSERT_TRUE(copy && output);
    EXPECT_GE(*output - *copy, 10000 - 40);
    // The main window refused to close, and stays with the result.
    EXPECT_TRUE(closeTried);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(OpenTransferWindow(), nullptr);
    EXPECT_FALSE(platform::ModalWaitRunning());

    // The bytes on the wire.
    std::vector<std::string> sent;
    for (const std::string& c : sim.Commands())
        if (c.rfind("DATA:DAC", 0) == 0 || c.rfind("DATA:COPY", 0) == 0 || c.rfind("FUNction", 0) == 0 ||
            c.rfind("APPLy", 0) == 0)
            sent.push_back(c);
    std::vector<std::string> wire;
    for (const std::string& l : lines) wire.push_back(Logged(l));
    wire.insert(wire.end(), {"DATA:COPY NEW1", "FUNction:USER NEW1", "APPLy:USER 1000,2,0"});
    EXPECT_EQ(sent, wire);
    EXPECT_TRUE(sim.Refusals().empty());

    // What the instrument stored, read back over its USB face.
    platform::SetInstantSleep(true);
    IOType = IoUsb;
    UsbResources[0] = ScanUsbResources().at(0).name;
    ConnectOk();
    ReadBackRequest req;
    req.loadCommand = "DATA:LOAD NEW1";
    req.maxCount = 1048576;
    std::vector<std::uint8_t> data;
    std::int32_t count = 0;
    ASSERT_TRUE(ReadBackData(req, data, count));
    ASSERT_EQ(count, static_cast<std::int32_t>(ys.size()));
    for (std::size_t i = 0; i < ys.size(); ++i)
        ASSERT_EQ(data[2 * i] | (data[2 * i + 1] << 8), Code(ys[i])) << i;
}

// A read-back over USB: the length exchange and two pieces, each with its
// seconds of pauses, behind the window; the main window does not close
// before the wave has been opened.
TEST_F(TransferWindowTest, AUsbReadBackShowsItsBlocksAndEndsWithTheWaveOpened) {
    platform::SetInstantSleep(false);
    StartSim(false, {"--wave", "RB1:40000"});
    ConnectOk();
    InstrumentType = InstrumentNornC;
    ApplyInstrumentLimits();
    int opened = 0;
    Dialogs().UploadAnalog = [&] {
        if (++opened == 1) RunUploadAnalogDialog();
    };
    SetFormDriver([&](LinkFrame& frame) {
        auto& f = dynamic_cast<DownLoadWaveFrm&>(frame);
        const int at = f.cmbAllWave()->findText("RB1");
        ASSERT_GE(at, 0);
        f.cmbAllWave()->setCurrentIndex(at);
        emit f.cmbAllWave()->activated(at);
        f.LoadAresBtn()->click();
    });
    QWidget* load = MainButton("LoadAresBtn");
    Watch watch(form.get());
    bool clicked = false, closeTried = false, closed = true;
    watch.during = [&](const Look& l) {
        if (!clicked && l.count == "Block 1") {
            clicked = true;
            UserClick(form.get(), load);
        }
        if (!closeTried && l.count == "Block 2 of 2") {
            closeTried = true;
            closed = form->close();
        }
    };
    UserClick(form.get(), load);

    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(watch.WindowSeen());
    EXPECT_EQ(std::count_if(watch.looks.begin(), watch.looks.end(), [](const Look& l) { return l.window && !l.modal; }), 0);
    EXPECT_LT(watch.LongestLookGap(), kLongestGapMs);
    EXPECT_LT(watch.LongestPaintGap(), kLongestGapMs);
    EXPECT_TRUE(watch.StepSeen("Asking the instrument for the length of RB1"));
    EXPECT_TRUE(watch.StepSeen("Reading RB1 from the instrument"));
    EXPECT_TRUE(watch.StepSeen("Reading the output settings of the instrument"));
    // 40000 two-byte points in pieces of the first one's 65536 bytes.
    EXPECT_EQ(watch.Counts(), (std::vector<std::string>{"Block 1", "Block 2 of 2"}));
    EXPECT_TRUE(closeTried);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(form->isVisible());
    // The result: the wave read and its window opened.
    EXPECT_FALSE(LoadCancelled);
    ASSERT_GE(LoadedWaveIndex, 0);
    EXPECT_TRUE(AnalogSlotUsed[static_cast<std::size_t>(LoadedWaveIndex)]);
    EXPECT_EQ(AnalogWaves[static_cast<std::size_t>(LoadedWaveIndex)].DataDots, 40000);
    EXPECT_EQ(OpenTransferWindow(), nullptr);
    EXPECT_FALSE(platform::ModalWaitRunning());
}

namespace {

// The real window, with what it showed at each change recorded.
class RecordedWindow : public TransferWindow {
public:
    struct Shown {
        bool visible = false, modal = false;
        std::string step, count;
    };
    void Open() override {
        ++opens;
        QtTransferWindow().Open();
    }
    void Show(const TransferStatus& status) override {
        QtTransferWindow().Show(status);
        QWidget* w = OpenTransferWindow();
        if (!w) return shown.push_back(Shown{});
        QLabel* count = w->findChild<QLabel*>("lblTransferCount");
        shown.push_back(Shown{w->isVisible(), QApplication::activeModalWidget() == w,
                              w->findChild<QLabel*>("lblTransferStep")->text().toStdString(),
                              count->isVisibleTo(w) ? count->text().toStdString() : std::string()});
    }
    void Close() override {
        ++closes;
        QtTransferWindow().Close();
    }
    std::vector<std::string> Counts() const {
        std::vector<std::string> out;
        for (const Shown& s : shown)
            if (!s.count.empty() && (out.empty() || out.back() != s.count)) out.push_back(s.count);
        return out;
    }
    bool StepShown(const std::string& step) const {
        return std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return s.step == step; });
    }
    int opens = 0, closes = 0;
    std::vector<Shown> shown;
};

}  // namespace

// The other exchanges, each through its dialog's model with the window
// recorded: what it names and counts, in either language, that it is up and
// modal whenever it changes, and gone after the exchange, also after one
// that failed (which then shows nothing as finished).
TEST_F(TransferWindowTest, EveryExchangeShowsItsStepsAndCountsAndEndsWithTheWindowGone) {
    struct Case {
        const char* what;
        bool serial;
        std::vector<std::string> simArgs;
        int language;
        std::vector<std::string> counts;  // by the rules: points or dots per block, bytes per piece
        std::vector<std::string> steps;
        const char* failure;  // the message of a failed exchange, or null
    };
    const int analogBlocks = (40000 + 32747 - 1) / 32747, digitBlocks = (40000 + 32746 - 1) / 32746;
    ASSERT_EQ(analogBlocks, 2);
    ASSERT_EQ(digitBlocks, 2);
    const std::string serialLines = std::to_string(CodeLines(Sine(130), 1200).size());
    const Case cases[] = {
        {"analog USB send", false, {}, LanguageEnglish, {"Block 1 of 2", "Block 2 of 2"},
         {"Sending the wave to the instrument", "Switching the output to VOLATILE"}, nullptr},
        {"analog USB send in Chinese", false, {}, LanguageChinese, {"第 1 块，共 2 块", "第 2 块，共 2 块"},
         {"正在向仪器发送波形", "正在将输出切换到 VOLATILE"}, nullptr},
        {"digital USB send", false, {}, LanguageEnglish, {"Block 1 of 2", "Block 2 of 2"},
         {"Sending the pattern to the instrument", "Switching the output to VOLATILE"}, nullptr},
        {"digital USB read-back", false, {"--digit", "P1:40000"}, LanguageEnglish, {"Block 1", "Block 2 of 2"},
         {"Asking the instrument for the length of P1", "Reading P1 from the instrument",
          "Reading the output settings of the instrument"},
         nullptr},
        {"serial send refused", true, {"--refuse=DATA:DAC"}, LanguageEnglish, {"Line 1 of " + serialLines},
         {"Sending the wave to the instrument"}, "Read RS232 time out"},
    };
    using namespace digital;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartSim(c.serial, c.simArgs);
        if (c.serial) {
            BaudRate = 1200;
            SetSerialTickLength(2);
        }
        ConnectOk();
        InstrumentType = InstrumentNornC;
        ApplyInstrumentLimits();
        LanguageIndex = c.language;
        RecordedWindow window;
        SetTransferWindow(&window);
        const std::string what = c.what;
        if (c.failure) messages->Expect(platform::MsgAnswer::Ok);
        if (what.find("digital USB send") == 0) {
            OpenClockPattern(40000);
            ui->activeTag = DigitTagBase;
            DigitStoreNonVolatile = 0;
            SendDigitModel send;
            ASSERT_TRUE(send.Load());
            send.Save();
        } else if (what.find("read-back") != std::string::npos) {
            UploadDigitModel upload;
            upload.Load();
            const auto at = std::find(upload.Items.begin(), upload.Items.end(), "P1");
            ASSERT_NE(at, upload.Items.end());
            upload.cmbAllWave_Click(static_cast<int>(at - upload.Items.begin()));
            upload.LoadWave();
            EXPECT_TRUE(upload.Done);
        } else {
            AnalogWindowCount = 0;
            SineWindow(c.serial ? 130 : 40000);
            AnalogStoreNonVolatile = 0;
            SendAnalogModel send;
            ASSERT_TRUE(send.Load());
            send.Save();
            EXPECT_EQ(send.SaveProgress < 100, c.failure != nullptr);
        }
        EXPECT_EQ(CommError, c.failure != nullptr);
        if (c.failure) {
            EXPECT_EQ(messages->LastText(), c.failure);
        }
        EXPECT_EQ(window.Counts(), c.counts);
        for (const std::string& step : c.steps) EXPECT_TRUE(window.StepShown(step)) << step;
        for (const RecordedWindow::Shown& s : window.shown) {
            EXPECT_TRUE(s.visible && s.modal) << s.step;
        }
        // Up once for the list and once for the exchange, and closed each time.
        EXPECT_EQ(window.opens, 2);
        EXPECT_EQ(window.closes, window.opens);
        EXPECT_EQ(OpenTransferWindow(), nullptr);
        EXPECT_FALSE(platform::ModalWaitRunning());
        SetTransferWindow(nullptr);
        sim.Stop();
        std::filesystem::remove_all(TempFolder() + "/sim");
        ResetLinkState();
        ResetAnalogDocuments();
        digital::ResetDigitDocuments();
        LanguageIndex = LanguageEnglish;
        messages->shown.clear();
    }
}

namespace {

// The longest time the program's thread went without a look, from the
// watch's start to `end` (ms on the watch's ReadyClock): the looks are its
// timer's.
double LongestTimerGap(const Watch& watch, double end) {
    double last = 0, gap = 0;
    for (const Look& l : watch.looks) {
        gap = std::max(gap, l.ready - last);
        last = l.ready;
    }
    return std::max(gap, end - last);
}

std::vector<std::string> Texts(const std::vector<platform::MessageRequest>& shown) {
    std::vector<std::string> out;
    for (const platform::MessageRequest& m : shown) out.push_back(m.text);
    return out;
}

}  // namespace

// Connect to an instrument that never answers, or that is not there, over
// USB and over the serial link, from the Connect button and from Tool >
// Connect. The identity query waits out its time-out (5 s for the USB read
// after its pauses, 40 quiet ticks of 100 ms on the serial link after the
// line's pause) behind the transfer window: the main window's timer goes on
// all the time, a click on the main window starts nothing, and the outcome
// and the messages are those of every failed connect.
TEST_F(TransferWindowTest, AConnectToASilentOrAbsentInstrumentKeepsTheProgramGoing) {
    platform::SetInstantSleep(false);
    struct Case {
        const char* what;
        bool serial;
        std::vector<std::string> simArgs;
        bool absent;  // the simulator gone before the connect
        bool menu;    // Tool > Connect, else the Connect button
        int language;
        const char* step;  // what the window says ("" for an attempt too short to look at)
        std::vector<std::string> messages;
        double leastMs;  // the pauses and the time-out, by the rules
    };
    const Case cases[] = {
        // 100 ms before the read's connection, 100 + 100 + 200 ms in it, the
        // 5 s time-out, 50 ms after it, 50 ms after the refused reply.
        {"USB, silent, Connect button", false, {"--silent", "--hang-reads"}, false, false, LanguageEnglish,
         "Connecting to the instrument", {"Device not found"}, 100 + 400 + 5000 + 50 + 50},
        // 200 ms and 3.125 ms a character of "*IDN?" and CR after the line,
        // then 40 ticks.
        {"serial, silent, Tool > Connect, Chinese", true, {"--silent"}, false, true, LanguageChinese, "正在连接仪器",
         {"Read RS232 time out", "找不到设备！"}, 200 + 19 + 4000},
        {"USB, absent", false, {}, true, false, LanguageEnglish, "", {"@usb", "Device not found"}, 0},
        {"serial, absent", true, {}, true, true, LanguageEnglish, "", {"Invalid port number!", "Device not found"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartSim(c.serial, c.simArgs);
        std::vector<std::string> want = c.messages;
        if (want[0] == "@usb") want[0] = "Cann't Connect to USB Device\n" + UsbResources[0] + ": not present";
        if (c.absent) sim.Stop();
        LanguageIndex = c.language;
        for (std::size_t i = 0; i < want.size(); ++i) messages->Expect(platform::MsgAnswer::Ok);
        QWidget* send = MainButton("TransAresBtn");
        Watch watch(form.get());
        // A click on Send a little into the wait: it would say "not
        // connected" if it got through.
        bool clicked = false;
        QTimer click;
        click.setSingleShot(true);
        QObject::connect(&click, &QTimer::timeout, [&] {
            clicked = true;
            UserClick(form.get(), send);
        });
        click.start(300);
        if (c.menu) form->MenuForm()->trigger("MnuTool_Connect");
        else UserClick(form.get(), MainButton("ConnectAresBtn"));
        const double end = watch.Now();
        const double readyEnd = watch.ReadyNow();

        EXPECT_FALSE(LinkConnected);
        EXPECT_EQ(Texts(messages->shown), want);
        EXPECT_GE(end, c.leastMs);
        EXPECT_LT(LongestTimerGap(watch, readyEnd), kLongestGapMs);
        if (*c.step) {
            EXPECT_TRUE(watch.StepSeen(c.step));
            EXPECT_TRUE(clicked);
            EXPECT_EQ(std::count_if(watch.looks.begin(), watch.looks.end(), [](const Look& l) { return !l.window || !l.modal; }),
                      0);
            EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"*IDN?"}));
        }
        EXPECT_EQ(OpenTransferWindow(), nullptr);
        EXPECT_FALSE(platform::ModalWaitRunning());
        EXPECT_FALSE(ConnectAttemptRunning());
        sim.Stop();
        std::filesystem::remove_all(TempFolder() + "/sim");
        ResetLinkState();
        LanguageIndex = LanguageEnglish;
        messages->shown.clear();
    }
}

// A list read that the instrument leaves unanswered, during an exchange:
// the USB read waits out its 5 s and the serial wait its 40 ticks, as they
// always did, while the main window's timer goes on; then the exchange goes
// on with what came (nothing; the serial link says so).
TEST_F(TransferWindowTest, AReadThatTimesOutKeepsTheProgramGoing) {
    platform::SetInstantSleep(false);
    struct Case {
        const char* what;
        bool serial;
        double leastMs;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"USB", false, 100 + 400 + 5000 + 50, {}},
        {"serial", true, 200 + 3.125 * 14 + 4000, {"Read RS232 time out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartSim(c.serial, {"--hang-reads"});
        ConnectOk();
        ASSERT_TRUE(sim.Send("silent"));
        for (std::size_t i = 0; i < c.messages.size(); ++i) messages->Expect(platform::MsgAnswer::Ok);
        Watch watch(form.get());
        std::string reply;
        {
            TransferProgress progress(TransferStep::ReadingList);
            reply = QueryInstrument("DATA:Catalog?");
        }
        const double end = watch.Now();
        const double readyEnd = watch.ReadyNow();
        EXPECT_EQ(CutAtNul(reply), "");
        EXPECT_EQ(CommError, c.serial);
        EXPECT_EQ(Texts(messages->shown), c.messages);
        EXPECT_GE(end, c.leastMs);
        EXPECT_LT(readyEnd, c.leastMs + 1500);
        EXPECT_TRUE(watch.StepSeen("Reading the instrument's list of stored waves"));
        EXPECT_LT(LongestTimerGap(watch, readyEnd), kLongestGapMs);
        EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"*IDN?", "DATA:Catalog?"}));
        sim.Stop();
        std::filesystem::remove_all(TempFolder() + "/sim");
        ResetLinkState();
        messages->shown.clear();
    }
}

// A read-back broken off halfway leaves the link to clear the device before
// its next exchange; an instrument that has then hung (the simulator
// stopped) takes the clear and never answers it, so that exchange waits out
// the clear's time-out and the short drain after it. Whichever way the
// program comes to talk to the instrument outside the transfer dialogs
// (Tool > Disconnect, the Connect button while connected, OK in Tool >
// Communication, Tool > Connect), that wait runs behind the transfer window
// with the main window's timer going on all the time, and the link ends as
// a disconnect (or a failed connect) does. Start-up and Exit do not reach
// the instrument at all: they end at once and put nothing on the wire.
TEST_F(TransferWindowTest, EveryWayToTheInstrumentAfterABrokenExchangeKeepsTheProgramGoing) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* sends;  // after the clear and the drain ("" for nothing)
        const char* step = "Disconnecting from the instrument";
        bool connected = true;  // when the action starts
        std::vector<std::string> messages = {};
        int leastMs = UsbTimeoutMs + UsbDrainWaitMs;  // the clear's time-out and the drain
    };
    const Case cases[] = {
        {"Tool > Disconnect", [&] { form->MenuForm()->trigger("MnuTool_Disconnect"); }, "SYSTEM:LOCAL"},
        {"the Connect button while connected", [&] { UserClick(form.get(), MainButton("ConnectAresBtn")); },
         "SYSTEM:LOCAL"},
        // The link dropped meanwhile: the connect clears first, then its
        // identity read waits out its own time-out too.
        {"Tool > Connect", [&] { form->MenuForm()->trigger("MnuTool_Connect"); }, "*IDN?",
         "Connecting to the instrument", false, {"Device not found"}, 2 * UsbTimeoutMs + UsbDrainWaitMs},
        {"OK in Tool > Communication",
         [&] {
             SetFormDriver([](LinkFrame& frame) {
                 platform::AresButton* ok = frame.findChild<platform::AresButton*>("OkAresBtn");
                 ASSERT_NE(ok, nullptr);
                 ok->click();
             });
             form->MenuForm()->trigger("MnuTool_Com");
             SetFormDriver({});
         },
         "SYSTEM:LOCAL"},
        {"start-up", [&] { form->MDIForm_Load(); }, ""},
        // Last: the main window is gone after it.
        {"File > Exit", [&] { form->MenuForm()->trigger("MnuFile_Exit"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::SetInstantSleep(true);
        StartSim(false, {"--wave", "W1:5000"});
        ConnectOk();
        ShowConnectedLook();
        ASSERT_TRUE(sim.Send("piece-timeout"));
        messages->Expect(platform::MsgAnswer::Ok);
        ReadBackRequest req;
        req.loadCommand = "DATA:LOAD W1";
        req.maxCount = MaxPoints;
        std::vector<std::uint8_t> data;
        std::int32_t count = 0;
        ASSERT_FALSE(ReadBackData(req, data, count));
        ASSERT_EQ(messages->shown.size(), 1u);
        messages->shown.clear();
        ASSERT_TRUE(sim.Send("clear"));
        if (!c.connected) DropInstrumentLink();
        const std::vector<std::string> before = sim.Commands();
        const std::size_t logged = sim.Transcript().size();
        ASSERT_TRUE(sim.Hold());

        platform::SetInstantSleep(false);
        for (std::size_t i = 0; i < c.messages.size(); ++i) messages->Expect(platform::MsgAnswer::Ok);
        Watch watch(form.get());
        c.act();
        const double end = watch.Now();
        const double readyEnd = watch.ReadyNow();
        EXPECT_LT(LongestTimerGap(watch, readyEnd), kLongestGapMs);
        EXPECT_EQ(Texts(messages->shown), c.messages);
        EXPECT_EQ(OpenTransferWindow(), nullptr);
        EXPECT_FALSE(platform::ModalWaitRunning());
        std::vector<std::string> want = before;
        if (*c.sends) {
            // The clear's time-out was waited out: the instrument did hang.
            EXPECT_GE(end, c.leastMs);
            EXPECT_TRUE(watch.StepSeen(c.step));
            EXPECT_EQ(std::count_if(watch.looks.begin(), watch.looks.end(), [](const Look& l) { return !l.window || !l.modal; }),
                      0);
            EXPECT_FALSE(LinkConnected);
            EXPECT_EQ(form->Button("ConnectAresBtn")->pictureNormal(), platform::LoadBitmapResource(142));
            want.push_back(c.sends);
        } else {
            EXPECT_FALSE(watch.WindowSeen());
        }
        ASSERT_TRUE(sim.Resume());
        EXPECT_EQ(sim.Transcript().find("! device clear", logged) != std::string::npos, *c.sends != 0);
        EXPECT_EQ(sim.Commands(), want);
        EndSimCase();
        messages->shown.clear();
    }
}
