// The digital editor's operations on a document of 1,048,576 random dots and
// 16 channels, as one 16-member bus (argument 0) or as 16 channels (1). Every
// edit includes its undo copy.
//
// The loops measure an edit repeated in one process, where its storage is
// already in use. A user runs one edit at a time: the *Cold benchmarks start
// a fresh process for every measurement (this program again, with --cold),
// which makes the document, selects all its data and times that one edit;
// their median, 95th percentile and worst are over 30 processes.
#include "bench/support/ChildProcess.h"
#include "digital/DigitClipboard.h"
#include "digital/DigitListModel.h"
#include "digital/DigitRecords.h"
#include "digital/DigitRows.h"
#include "digital/DigitSelection.h"
#include "digital/DigitStatus.h"
#include "digital/DigitUndo.h"
#include "digital/DigitValues.h"
#include "digital/DigitView.h"
#include "digital/DigitWindowPort.h"
#include "core/Ports.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace quillon;
using namespace quillon::core;

using namespace digital;

namespace {

constexpr std::int32_t Dots = 1048576;

// A window with a 1000 x 720 px wave picture; nothing is drawn.
class BenchWindow : public DigitWindowPort {
public:
    int WavePictureWidth(int) override { return 1000; }
    int WavePictureHeight(int) override { return 720; }
    int WavePanelWidth(int) override { return 1006; }
    int MeasureListText(int, const std::string& text) override { return static_cast<int>(text.size()) * 7; }
};

// The main window: the active child is digital slot `activeSlot`.
class BenchUi : public ControlPort {
public:
    void SetEnabled(const std::string&, bool) override {}
    void SetVisible(const std::string&, bool) override {}
    void SetCaption(const std::string&, const std::string&) override {}
    void SetFace(const std::string&, int) override {}
    void SetText(const std::string&, const std::string&) override {}
    void SetToolTip(const std::string&, const std::string&) override {}
    void SetChecked(const std::string&, bool) override {}
    int ActiveChildTag() const override { return DigitTagBase + activeSlot; }
    int activeSlot = 0;
};

BenchWindow window;
BenchUi ui;

void Setup() {
    SetDigitWindowPort(&window);
    SetUi(&ui);
    ui.activeSlot = 0;
}

// Slot `slot` holds the 16 channels as one bus (asBus) or as 16 rows.
void MakeDocument(int slot, bool asBus) {
    Setup();
    DigitWaveRecord& d = DigitWaves[slot];
    d = DigitWaveRecord{};
    d.MaxDots = Dots;
    d.Rate = 1e6;
    d.ListColumnWidths = {0, 120, 80};
    DigitSlotUsed[slot] = true;
    DigitWindowCount = std::max(DigitWindowCount, 1);
    ResetDigitWave(slot);
    d.Rows.assign(17, DigitEntryRecord{});
    if (asBus) {
        DigitEntryRecord& r = d.Rows[0];
        r.Name = "BUS";
        r.IsBus = true;
        r.Width = 16;
        r.Length = Dots;
        for (int j = 0; j < 16; ++j) r.MemberBits[j] = static_cast<std::uint8_t>(15 - j);
        d.RowCount = 1;
    } else {
        for (int i = 0; i < 16; ++i) {
            DigitEntryRecord& r = d.Rows[i];
            r.Name = "D" + std::to_string(i);
            r.Width = 1;
            r.Length = Dots;
            r.MemberBits[0] = static_cast<std::uint8_t>(i);
        }
        d.RowCount = 16;
    }
    RenumberLines(d);
    d.ChannelCount = 16;
    d.ChannelMask = 0xFFFF;
    d.SampleLength = Dots;
    d.Samples.resize(Dots + 1);
    std::mt19937 rng(7);
    for (std::int32_t k = 0; k < Dots; ++k) d.Samples[k] = static_cast<DigitSampleWord>(rng() & 0xFFFF);
    d.Samples[Dots] = 0;
    ApplyVerticalBarRule(slot);
    ComputeValuesAtCursor(slot);
    RefreshChannelList(slot, RefreshWhole, 0);
}

void SelectAllData(int slot, bool list = false) {
    DigitWaveRecord& d = DigitWaves[slot];
    for (int i = 0; i < d.RowCount; ++i) {
        d.Rows[i].DataSelected = true;
        d.Rows[i].ListSelected = list;
        d.Rows[i].SelStart = 0;
        d.Rows[i].SelEnd = Dots - 1;
    }
    d.HasSelection = true;
    d.WaveSelectMode = !list;
    d.ListSelectMode = list;
}

template <typename Op>
void ValueBench(benchmark::State& state, Op op) {
    MakeDocument(0, state.range(0) == 0);
    for (auto _ : state) {
        SelectAllData(0);
        op();
        benchmark::DoNotOptimize(DigitWaves[0].Samples.data());
    }
}

void BM_SetHigh(benchmark::State& s) { ValueBench(s, [] { SetSelectionHigh(0); }); }
void BM_SetLow(benchmark::State& s) { ValueBench(s, [] { SetSelectionLow(0); }); }
void BM_Invert(benchmark::State& s) { ValueBench(s, [] { InvertSelection(0); }); }
void BM_Clock(benchmark::State& s) { ValueBench(s, [] { ClockSelection(0); }); }
void BM_Arbitrary(benchmark::State& s) { ValueBench(s, [] { SetSelectionArbitrary(0, 0xA5A5); }); }
void BM_Counting(benchmark::State& s) {
    ValueBench(s, [] { CountSelection(0, 0, 65535, 1, 0, Dots - 1, 1); });
}

// The undo copy alone, for comparison with the edits that take it.
void BM_UndoCopy(benchmark::State& state) {
    MakeDocument(0, state.range(0) == 0);
    for (auto _ : state) SaveDigitUndo(0);
}

void BM_UndoResume(benchmark::State& state) {
    MakeDocument(0, state.range(0) == 0);
    SelectAllData(0);
    InvertSelection(0);
    for (auto _ : state) {
        UndoDigitEdit();
        ResumeDigitEdit();
    }
}

void BM_CopyData(benchmark::State& state) {
    MakeDocument(0, state.range(0) == 0);
    for (auto _ : state) {
        SelectAllData(0);
        CopyDigit();
    }
}

void BM_CutData(benchmark::State& state) {
    MakeDocument(0, state.range(0) == 0);
    for (auto _ : state) {
        SelectAllData(0);
        CutDigit();
    }
}

void BM_PasteData(benchmark::State& state) {
    MakeDocument(0, state.range(0) == 0);
    SelectAllData(0);
    CopyDigit();
    DigitWaveRecord& d = DigitWaves[0];
    for (auto _ : state) {
        d.PopupX = 0.0f;
        d.PopupY = 10.0f;  // the first line
        PasteDigitData();
    }
}

void BM_DeleteData(benchmark::State& state) {
    MakeDocument(0, state.range(0) == 0);
    for (auto _ : state) {
        SelectAllData(0);
        DeleteDigit();
    }
}

void BM_CopyChannels(benchmark::State& state) {
    MakeDocument(0, state.range(0) == 0);
    for (auto _ : state) {
        SelectAllData(0, true);
        CopyDigit();
    }
}

void BM_RepasteChannels(benchmark::State& state) {
    MakeDocument(0, state.range(0) == 0);
    SelectAllData(0, true);
    CopyDigit();
    MakeDocument(1, true);
    for (auto _ : state) {
        state.PauseTiming();
        DigitWaveRecord& t = DigitWaves[1];
        t.RowCount = t.ChannelCount = 0;
        t.ChannelMask = 0;
        ui.activeSlot = 1;
        state.ResumeTiming();
        RepasteChannels();
    }
    ui.activeSlot = 0;
}

void BM_DeleteChannels(benchmark::State& state) {
    MakeDocument(0, state.range(0) == 0);
    for (auto _ : state) {
        SelectAllData(0, true);
        DeleteDigit();
        state.PauseTiming();
        UndoDigitEdit();  // the rows back for the next round
        state.ResumeTiming();
    }
}

template <typename Op>
void RowBench(benchmark::State& state, Op op) {
    MakeDocument(0, state.range(0) == 0);
    for (auto _ : state) op(DigitWaves[0]);
}

void BM_Sort(benchmark::State& s) { RowBench(s, [](DigitWaveRecord&) { SortChannels(0, 0); }); }
void BM_SplitAndAssemble(benchmark::State& s) {
    RowBench(s, [](DigitWaveRecord& d) {
        for (int i = 0; i < d.RowCount; ++i) d.Rows[i].ListSelected = true;
        if (d.RowCount == 1) SplitBus(0);
        else AssembleBus(0, "BUS", 1, 0);
    });
}
void BM_ExpandCollapse(benchmark::State& s) {
    RowBench(s, [](DigitWaveRecord&) {
        ExpandAllBuses(0);
        CloseAllBuses(0);
    });
}
void BM_DragRows(benchmark::State& s) {
    RowBench(s, [](DigitWaveRecord& d) {
        d.Rows[0].ListSelected = true;
        d.DropLine = d.RowCount;
        d.DragMovingDown = true;
        MoveDraggedRows(0);
    });
}

// What one mouse move of a cursor drag costs the document side.
void BM_CursorMove(benchmark::State& state) {
    MakeDocument(0, state.range(0) == 0);
    DigitWaveRecord& d = DigitWaves[0];
    std::int32_t dot = 0;
    for (auto _ : state) {
        d.CursorDot = dot;
        dot = (dot + 7919) % Dots;
        ComputeValuesAtCursor(0);
        RefreshValueColumn(0);
        RefreshDigitStatusBar();
    }
}

// ---- One edit in a fresh process ----

struct ColdEdit {
    const char* name;
    std::function<void()> run;
};

const ColdEdit coldEdits[] = {
    {"count", [] { CountSelection(0, 0, 65535, 1, 0, Dots - 1, 1); }},
    {"high", [] { SetSelectionHigh(0); }},
    {"delete", [] { DeleteDigit(); }},
};

// The child's side: makes the document, selects all data, runs the edit
// once and prints its time in nanoseconds. 0 on success.
int RunColdEdit(const char* name, const char* layout) {
    for (const ColdEdit& e : coldEdits) {
        if (std::strcmp(e.name, name) != 0) continue;
        MakeDocument(0, std::strcmp(layout, "bus") == 0);
        SelectAllData(0);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();
        e.run();
        const auto end = std::chrono::steady_clock::now();
        getrusage(RUSAGE_SELF, &after);
        benchmark::DoNotOptimize(DigitWaves[0].Samples.data());
        std::printf("%lld %ld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()),
                    after.ru_minflt - before.ru_minflt);
        return 0;
    }
    std::fprintf(stderr, "digital_bench: no edit named %s\n", name);
    return 2;
}

// The parent's side: the seconds the edit took in a fresh process and the
// page faults it met, or a negative time when the process failed.
struct ColdResult {
    double seconds = -1;
    long faults = 0;
};

ColdResult ColdEdit(const char* name, bool asBus) {
    const quillon::bench::ChildRun run =
        quillon::bench::RunChild({"/proc/self/exe", "--cold", name, asBus ? "bus" : "channels"});
    ColdResult result;
    long long ns = 0;
    if (!run.exited || run.status != 0 || std::sscanf(run.output.c_str(), "%lld %ld", &ns, &result.faults) != 2)
        return result;
    result.seconds = static_cast<double>(ns) / 1e9;
    return result;
}

// The page faults are a figure that does not depend on the machine's load:
// most of a cold edit's extra time is spent in them.
void ColdBench(benchmark::State& state, const char* name) {
    long faults = 0;
    for (auto _ : state) {
        const ColdResult r = ColdEdit(name, state.range(0) == 0);
        if (r.seconds < 0) {
            state.SkipWithError("the fresh process failed");
            break;
        }
        state.SetIterationTime(r.seconds);
        faults += r.faults;
    }
    state.counters["page_faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}

void BM_CountingCold(benchmark::State& s) { ColdBench(s, "count"); }
void BM_SetHighCold(benchmark::State& s) { ColdBench(s, "high"); }
void BM_DeleteDataCold(benchmark::State& s) { ColdBench(s, "delete"); }

}  // namespace

#define DIGIT_BENCH(name) BENCHMARK(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
DIGIT_BENCH(BM_SetHigh);
DIGIT_BENCH(BM_SetLow);
DIGIT_BENCH(BM_Invert);
DIGIT_BENCH(BM_Clock);
DIGIT_BENCH(BM_Arbitrary);
DIGIT_BENCH(BM_Counting);
DIGIT_BENCH(BM_UndoCopy);
DIGIT_BENCH(BM_CopyData);
DIGIT_BENCH(BM_CutData);
DIGIT_BENCH(BM_PasteData);
DIGIT_BENCH(BM_DeleteData);
DIGIT_BENCH(BM_CopyChannels);
DIGIT_BENCH(BM_RepasteChannels);
DIGIT_BENCH(BM_DeleteChannels);
BENCHMARK(BM_UndoResume)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sort)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitAndAssemble)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpandCollapse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragRows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// One process per repetition, 30 of them; beside the median, the 95th
// percentile (nearest rank) and the worst run: a first command should stay
// within a frame in its worst case too.
double NearestRank(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}
#define COLD_BENCH(name)                                                                           \
    BENCHMARK(name)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Repetitions(30)->ReportAggregatesOnly(true) \
        ->ComputeStatistics("p95", [](const std::vector<double>& v) { return NearestRank(v, 0.95); })  \
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return NearestRank(v, 1.0); })   \
        ->Unit(benchmark::kMillisecond)
COLD_BENCH(BM_CountingCold);
COLD_BENCH(BM_SetHighCold);
COLD_BENCH(BM_DeleteDataCold);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--cold") == 0) return RunColdEdit(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
