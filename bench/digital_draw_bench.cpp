// Drawing a digital window on the largest document: 1,048,576 random dots,
// 16 channels as 8 expanded two-member buses (24 list lines), a wave picture
// of 1000 x 720 px. Full redraws at zoom 1 and with the whole wave in view,
// a cursor-drag step, a page flip and the channel list.
#include "core/Ports.h"
#include "digital/DigitListModel.h"
#include "digital/DigitRecords.h"
#include "digital/DigitStatus.h"
#include "digital/DigitValues.h"
#include "digital/DigitView.h"
#include "digital/DigitWindowPort.h"
#include "digital_view/DigitDrawing.h"
#include "digital_view/DigitViewOps.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <random>

using namespace quillon;
using namespace quillon::core;

using namespace digital;

namespace {

// Times the drawing of one shared document into in-memory surfaces, under Qt's offscreen platform.
// The first MakeDocument call creates the window and fills slot 0, and later calls return that
// same record. View state therefore carries over from one benchmark to the next, and those that
// depend on the zoom set it before their timed loop. Redraws go through the window port to the
// digital_view functions, while the list benchmark calls its drawing function directly.
constexpr std::int32_t Dots = 1048576;
constexpr platform::Rgb White = 0xFFFFFF;

// The window's pictures as surfaces; the redraws draw into them for real.
class BenchWindow : public DigitWindowPort {
public:
    platform::Surface picture{1000, 720, White};
    platform::Surface panel{1006, 767, White};
    platform::Surface list{155, 720, White};
    int WavePictureWidth(int) override { return picture.width(); }
    int WavePictureHeight(int) override { return picture.height(); }
    int WavePanelWidth(int) override { return panel.width(); }
    void RedrawDigitWave(int slot, bool frame, bool traces) override {
        digital_view::RedrawDigitPictures(DigitWaves[slot], picture, White, &panel, White, frame, traces);
    }
    void DrawDigitList(int slot) override { digital_view::DrawDigitListPicture(slot, list); }
    int MeasureListText(int, const std::string& text) override { return digital_view::MeasureListText(text); }
};

class BenchUi : public ControlPort {
public:
    void SetEnabled(const std::string&, bool) override {}
    void SetVisible(const std::string&, bool) override {}
    void SetCaption(const std::string&, const std::string&) override {}
    void SetFace(const std::string&, int) override {}
    void SetText(const std::string&, const std::string&) override {}
    void SetToolTip(const std::string&, const std::string&) override {}
    void SetChecked(const std::string&, bool) override {}
    // The bare base tag stands for slot 0, the only slot used here.
    int ActiveChildTag() const override { return DigitTagBase; }
};

// Null until the first MakeDocument call, which happens after main has constructed the
// QGuiApplication. A benchmark must call MakeDocument before it touches this pointer.
BenchWindow* window = nullptr;
BenchUi ui;

DigitWaveRecord& MakeDocument() {
    static bool made = false;
    DigitWaveRecord& d = DigitWaves[0];
    if (made) return d;
    made = true;
    window = new BenchWindow;
    SetDigitWindowPort(window);
    SetUi(&ui);
    InitDigitColors();
    d = DigitWaveRecord{};
    d.MaxDots = Dots;
    d.Rate = 1e6;
    d.ListColumnWidths = {0, 71, 84};
    DigitSlotUsed[0] = true;
    DigitWindowCount = 1;
    ResetDigitWave(0);
    d.Rows.assign(17, DigitEntryRecord{});
    for (int b = 0; b < 8; ++b) {
        DigitEntryRecord& r = d.Rows[b];
        r.Name = "BUS" + std::to_string(b);
        r.IsBus = true;
        r.Expanded = true;
        r.Width = 2;
        r.Radix = RadixHex;
        r.Length = Dots;
        // Bus b takes the adjacent bits 2b and 2b + 1, so bus 3 holds bits 6 and 7. The eight
        // buses together cover bits 0 to 15 once each, matching the channel mask below.
        r.MemberBits[0] = static_cast<std::uint8_t>(2 * b);
        r.MemberBits[1] = static_cast<std::uint8_t>(2 * b + 1);
    }
    d.RowCount = 8;
    RenumberLines(d);
    d.ChannelCount = 16;
    d.ChannelMask = 0xFFFF;
    d.SampleLength = Dots;
    d.Samples.resize(Dots + 1);
    // The fixed seed gives the same samples in every run, which keeps timings comparable.
    std::mt19937 rng(7);
    for (std::int32_t k = 0; k < Dots; ++k) d.Samples[k] = static_cast<DigitSampleWord>(rng() & 0xFFFF);
    ApplyVerticalBarRule(0);
    ComputeValuesAtCursor(0);
    RefreshChannelList(0, RefreshWhole, 0);
    CreateDigitBuffers(0);
    return d;
}

// Returns the view to dot 0, so a benchmark does not start from where an earlier one left it. The
// last visible dot is worked out after the paging call, from the VisibleDots value in force by
// then.
void Zoom(DigitWaveRecord& d, double zoom) {
    d.Zoom = zoom;
    d.FirstVisibleDot = 0;
    d.PageCount = ComputeHorizontalPaging(0, d.MaxDots, d.Zoom);
    d.LastVisibleDot = d.FirstVisibleDot + d.VisibleDots;
}

void BM_FullRedrawZoom1(benchmark::State& state) {
    DigitWaveRecord& d = MakeDocument();
    Zoom(d, 1.0);
    for (auto _ : state) window->RedrawDigitWave(0, true, true);
}
BENCHMARK(BM_FullRedrawZoom1)->Unit(benchmark::kMillisecond);

void BM_FullRedrawWholeWave(benchmark::State& state) {
    DigitWaveRecord& d = MakeDocument();
    Zoom(d, 65536.0);  // 1000 px hold every dot
    for (auto _ : state) window->RedrawDigitWave(0, true, true);
    // The document is shared, so the wide zoom must not leak into a benchmark that sets none, such
    // as the channel list.
    Zoom(d, 1.0);
}
BENCHMARK(BM_FullRedrawWholeWave)->Unit(benchmark::kMillisecond);

void BM_CursorDragStep(benchmark::State& state) {
    DigitWaveRecord& d = MakeDocument();
    Zoom(d, 1.0);
    // One untimed full redraw puts frame and traces in the picture, because the timed steps pass
    // false for both.
    window->RedrawDigitWave(0, true, true);
    int x = 0;
    for (auto _ : state) {
        // Wraps within 0 to 989, inside the 1000 px picture: 987 is followed by 4. As 7 and 990
        // share no factor, all 990 positions are visited before any repeats.
        x = (x + 7) % 990;
        d.DraggingCursor = true;
        d.CursorX = x;
        // For example, x = 210 gives 3.5 - 0.5 = 3.0 before MakeWhole.
        d.CursorDot = MakeWhole(x / 60.0 - 0.5);
        ComputeValuesAtCursor(0);
        RefreshValueColumn(0);
        window->RedrawDigitWave(0, false, false);
        RefreshDigitStatusBar();
    }
    d.DraggingCursor = false;
}
BENCHMARK(BM_CursorDragStep)->Unit(benchmark::kMicrosecond);

void BM_PageFlip(benchmark::State& state) {
    DigitWaveRecord& d = MakeDocument();
    Zoom(d, 1.0);
    bool forward = true;
    for (auto _ : state) {
        if (forward)
            digital_view::NextDigitPage(0);
        else
            digital_view::PrevDigitPage(0);
        // Alternating directions keeps the view near the start however many iterations run, and
        // the reported time averages both kinds of flip.
        forward = !forward;
    }
}
BENCHMARK(BM_PageFlip)->Unit(benchmark::kMillisecond);

void BM_ChannelList(benchmark::State& state) {
    MakeDocument();
    for (auto _ : state) digital_view::DrawDigitListPicture(0, window->list);
}
BENCHMARK(BM_ChannelList)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the QGuiApplication is constructed, since Qt picks its platform plugin
    // there. With it the benchmark needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
