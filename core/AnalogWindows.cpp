/*
 * Builds analog windows for new and read-back waves, replaces the active wave by an imported
 * trace, and takes a window back when memory runs out. Building follows a fixed order: create, lay
 * out, make the buffers, then show, with AnalogWindowReady false until the window is shown.
 * Shortage of memory travels as std::bad_alloc to a handler that calls
 * DiscardUnfinishedAnalogWindow and restores the saved flags. The successful paths all end in
 * ShowAnalogToolSet, which resets the editing state and redraws.
 */
#include "core/AnalogWindows.h"

#include "core/AnalogWave.h"
#include "core/EditAvailability.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/MemorySteps.h"
#include "core/Messages.h"
#include "core/Ports.h"
#include "core/Undo.h"
#include "core/WaveBuffers.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace quillon::core {

namespace {

void CreateWindowOf(int slot, const std::string& caption) {
    CallHook("Hooks.CreateAnalogWindow", Hooks().CreateAnalogWindow, slot, caption);
}
void LayoutWindowOf(int slot, int previous, bool maximized) {
    CallHook("Hooks.LayoutAnalogWindow", Hooks().LayoutAnalogWindow, slot, previous, maximized);
}
void CreateBuffersOf(int slot) {
    CallHook("Hooks.CreateWaveBuffers", Hooks().CreateWaveBuffers, slot);
}
void ReleaseBuffersOf(int slot) {
    CallHook("Hooks.ReleaseWaveBuffers", Hooks().ReleaseWaveBuffers, slot);
}
void ShowWindowOf(int slot) {
    CallHook("Hooks.ShowAnalogWindow", Hooks().ShowAnalogWindow, slot);
}
void SetLastActive(int tag) {
    CallHook("Hooks.SetLastActiveTag", Hooks().SetLastActiveTag, tag);
}

// The default limit lines of a new wave, from the plot picture's size.
void SetDefaultLimitLines(int slot) {
    int w = 0, h = 0;
    hooks::AnalogPlotSize(slot, w, h);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    AnalogWaveRecord& rec = AnalogWaves[slot];
    // A plot of 500 by 400 pixels gets lines at x = 100 and 400 and at y = 50 and 349. The size is
    // read from the plot, so both callers lay the window out first.
    rec.LimitX1 = W / 10.0f * 2.0f;
    rec.LimitX2 = W / 10.0f * 8.0f;
    rec.LimitY1 = H / 8.0f;
    rec.LimitY2 = H / 8.0f * 7.0f - 1.0f;
}

// One free segment over points 0..n-1 (and the spare entry).
void SetSingleFreeSegment(AnalogWaveRecord& rec, std::int32_t n) {
    rec.SegmentCount = 1;
    rec.Segments.assign(2, SegmentRecord{});
    // A default SegmentRecord has Kind -1, so this loop is what gives the spare entry Kind 0;
    // entry 0 is set back to free just below. With n = 1000 that entry ends at 999, as EndIndex is
    // inclusive.
    for (auto& s : rec.Segments) s.Kind = 0;  // zero-filled
    SegmentRecord& s = rec.Segments[0];
    s.Kind = SegmentFree;
    s.StartIndex = 0;
    s.FirstIndex = 0;
    s.EndIndex = n - 1;
    s.Length = n;
}

void SetFullView(AnalogWaveRecord& rec) {
    rec.ViewStart = 0;
    rec.ViewEnd = rec.MaxDots - 1;
    rec.ViewTop = 1.0;
    rec.ViewBottom = -1.0;
}

}  // namespace

// The analog tool set for the slot, then a full redraw.
void ShowAnalogToolSet(int slot) {
    // Both branches reset the record. When EditorMode is 1, the switch to mode 0 takes the place
    // of the toolbar refresh that ResetAnalogEditState would do.
    if (EditorMode == 1) {
        ResetAnalogWaveRecord(slot);
        hooks::SwitchEditorMode(0);
    } else {
        ResetAnalogEditState(slot);
    }
    hooks::RedrawAnalogWave(slot, true);
    RefreshStatusStrip();
}

void ReleaseClosedWave(int slot) {
    if (slot < 0 || slot >= AnalogSlotCount) return;
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
    // Swapping with an empty temporary gives up the capacity as well; clear() would keep the
    // memory allocated.
    std::vector<WavePoint>().swap(w.Points);
    std::vector<WavePoint>().swap(w.BackupPoints);
    std::vector<SegmentRecord>().swap(w.Segments);
    std::vector<SegmentRecord>().swap(w.BackupSegments);
    w.DataDots = w.MaxDots = 0;
    // Keeps LastIndex at DataDots - 1 for a wave without points.
    w.LastIndex = -1;
    w.SegmentCount = 0;
    w.BackupDataDots = w.BackupSegmentCount = 0;
}

namespace {
// A function-local static is built on first use, so the callback can be registered even while
// other globals are still being initialised.
std::function<void(int slot)>& Discarder() {
    static std::function<void(int slot)> discard;
    return discard;
}
}  // namespace

void SetAnalogWindowDiscarder(std::function<void(int slot)> discard) { Discarder() = std::move(discard); }

void DiscardUnfinishedAnalogWindow(int slot) {
    if (Discarder()) Discarder()(slot);
    if (Hooks().ReleaseWaveBuffers) Hooks().ReleaseWaveBuffers(slot);
    // An unclaimed slot leaves the count alone. OpenLoadedAnalogWave relies on this when the undo
    // copy fails, since it has not yet marked or counted the slot.
    if (AnalogSlotUsed[static_cast<std::size_t>(slot)]) {
        AnalogSlotUsed[static_cast<std::size_t>(slot)] = false;
        AnalogWindowCount = std::max(0, AnalogWindowCount - 1);
    }
    AnalogWaveRecord& w = AnalogWaves[static_cast<std::size_t>(slot)];
    ReleaseClosedWave(slot);
    w.OpenPath.clear();
    w.FilePath.clear();
    w.WaveName.clear();
    hooks::RefreshAnalogToolbar();
    hooks::UpdateViewButtons();
}

int PreviousChildSlot() {
    const int tag = Ui().ActiveChildTag();
    if (tag < 0) return -1;
    // The kind of window is lost here: tags 3 and 13 both give 3.
    return tag >= 10 ? tag - 10 : tag;
}

void ResetAnalogEditState(int slot) {
    ResetAnalogWaveRecord(slot);
    hooks::RefreshAnalogToolbar();
}

bool NewAnalogWave() {
    if (AnalogWindowCount + 1 > MaxAnalogWindows) {
        platform::ShowMessage("Exceed maximum file numbers limit", "Quillon", platform::MsgButtons::Ok,
                              platform::MsgIcon::Warning);
        return false;
    }
    // Both values are kept for the failure path, which puts them back so that the previously
    // active wave stays current.
    const bool wasReady = AnalogWindowReady;
    const int wasCurrent = CurrentAnalogWave;
    AnalogWindowReady = false;
    // Each return below this line has to clear SuppressActivate again.
    SuppressActivate = true;
    // Read before the new window exists, because creating one can change the active child.
    const int previous = PreviousChildSlot();
    const int slot = AnalogWindowCount == 0 ? 0 : FindFreeAnalogSlot().value_or(0);
    CurrentAnalogWave = slot;
    AnalogWaveRecord& rec = AnalogWaves[slot];
    AnalogSlotUsed[slot] = true;
    rec.ShowGrid = true;
    try {
        rec.WaveName = "Waveform " + std::to_string(slot);
        CreateWindowOf(slot, rec.WaveName);
        LayoutWindowOf(slot, previous, ChildMaximized);
        CreateBuffersOf(slot);
        // A shortage that the buffer hook did not throw is turned into the same exception, so one
        // handler cleans up after both.
        if (WaveBuffersShortOfMemory(slot)) throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        // The slot counts as open while its window is taken back.
        ++AnalogWindowCount;
        DiscardUnfinishedAnalogWindow(slot);
        CurrentAnalogWave = wasCurrent;
        AnalogWindowReady = wasReady;
        SuppressActivate = false;
        platform::ShowMessage(NotEnoughMemoryText(LanguageIndex != LanguageChinese));
        return false;
    }
    ShowWindowOf(slot);
    SetDefaultLimitLines(slot);
    rec.Modified = false;
    rec.FilePath.clear();
    rec.OpenPath.clear();

    ++AnalogWindowCount;
    AnalogWindowReady = true;
    SetLastActive(slot);
    ShowAnalogToolSet(slot);
    SuppressActivate = false;
    return true;
}

bool OpenLoadedAnalogWave(int slot) {
    if (slot < 0 || slot >= MaxAnalogWindows || AnalogSlotUsed[slot]) return false;
    AnalogWaveRecord& rec = AnalogWaves[slot];
    const std::int32_t n = rec.DataDots;
    // DataDots comes from the caller, so it is checked against the points really held before
    // anything indexes by it.
    if (n <= 0 || static_cast<std::int64_t>(rec.Points.size()) < n) return false;

    const bool wasReady = AnalogWindowReady;
    // Memory running out takes the whole window back: the wave read is
    // given up, "Not enough memory." told.
    auto outOfMemory = [&] {
        DiscardUnfinishedAnalogWindow(slot);
        AnalogWindowReady = wasReady;
        platform::ShowMessage(NotEnoughMemoryText(LanguageIndex != LanguageChinese));
        return false;
    };
    AnalogWindowReady = false;
    try {
        // The undo copy is obtained in a local and swapped in only once Points has grown too. A
        // wave of 1000 points then holds 1001 entries, the spare one lying past LastIndex 999.
        std::vector<WavePoint> backup = ReservedUndoCopy(static_cast<std::size_t>(n) + 1);
        if (rec.Points.size() < static_cast<std::size_t>(n) + 1) rec.Points.resize(static_cast<std::size_t>(n) + 1);
        rec.BackupPoints.swap(backup);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
    rec.OpenPath.clear();
    rec.FilePath.clear();
    // Capacity equals length, so the wave opens full: PasteClipboardPoints refuses it until at
    // least two points have been removed.
    rec.MaxDots = n;
    DisableInsertCommands();
    rec.Quantization = 12;
    rec.LastIndex = n - 1;
    SetSingleFreeSegment(rec, n);
    SetFullView(rec);
    for (int i = 0; i <= 6; ++i) {
        Ui().SetEnabled(Indexed("VAresBtn", i), false);
        Ui().SetEnabled(Indexed("mVAresBtn", i), true);
    }
    // Slot and count are claimed together before the window is made, so a later outOfMemory can
    // undo both. NewAnalogWave raises its count only after the window stands.
    AnalogSlotUsed[slot] = true;
    ++AnalogWindowCount;
    ChildMaximized = false;

    // A read-back window always opens in the normal style.
    try {
        CreateWindowOf(slot, rec.WaveName);
        LayoutWindowOf(slot, -1, false);
        SetDefaultLimitLines(slot);
        rec.Modified = true;
        ReleaseBuffersOf(slot);
        CreateBuffersOf(slot);
        if (WaveBuffersShortOfMemory(slot)) throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
    ShowWindowOf(slot);
    AnalogWindowReady = true;
    SetLastActive(slot);
    ShowAnalogToolSet(slot);
    return true;
}

void ImportWaveFile() {
    const int slot = ActiveAnalogSlot();
    if (slot < 0) return;
    std::vector<double> levels;
    double period = 0.0, vpp = 0.0;
    if (!hooks::ImportScopeWaveFile(levels, period, vpp)) return;

    // A MaxPoints of 0 or less sets no cap. Otherwise the tail is dropped before the checks, so a
    // trace whose only non-zero levels lie beyond the cap is rejected as all zero.
    if (MaxPoints > 0 && levels.size() > static_cast<std::size_t>(MaxPoints)) levels.resize(MaxPoints);
    // NaN already fails the comparison with zero, but infinity would pass it, hence the isfinite
    // tests.
    bool usable = !levels.empty() && std::isfinite(period) && period > 0.0 && std::isfinite(vpp) &&
                  vpp > 0.0;
    bool anyLevel = false;
    for (double y : levels) {
        if (!std::isfinite(y)) usable = false;
        if (y != 0.0) anyLevel = true;
    }
    if (!usable || !anyLevel) {
        platform::ShowMessage(NoWaveDataText());
        return;
    }

    AnalogWaveRecord& rec = AnalogWaves[slot];
    const auto n = static_cast<std::int32_t>(levels.size());
    // The new points, segment table and undo copy are all had before the
    // wave changes.
    std::vector<WavePoint> points;
    std::vector<SegmentRecord> segments;
    std::vector<WavePoint> backup;
    try {
        points.assign(static_cast<std::size_t>(n) + 1, WavePoint{});
        segments.assign(2, SegmentRecord{});
        backup = ReservedUndoCopy(static_cast<std::size_t>(n) + 1);
    } catch (const std::bad_alloc&) {
        platform::ShowMessage(NotEnoughMemoryText(LanguageIndex != LanguageChinese));
        return;
    }
    // X repeats the index, and the spare entry n keeps X and Y at 0.
    for (std::int32_t i = 0; i < n; ++i) points[i] = WavePoint{static_cast<double>(i), levels[i]};
    rec.Points.swap(points);
    rec.Segments.swap(segments);
    rec.DataDots = n;
    rec.MaxDots = n;
    rec.Period = period;
    rec.Vpp = vpp;
    // The table swapped in above already has two entries, so the assign inside reuses its storage
    // and needs no new memory after the wave has begun to change.
    SetSingleFreeSegment(rec, n);
    rec.LastIndex = n - 1;
    SetFullView(rec);
    rec.BackupPoints.swap(backup);
    rec.Modified = true;
    // The reset inside also clears the selection and UndoAvailable, which referred to the replaced
    // points.
    ShowAnalogToolSet(slot);
}

}  // namespace quillon::core
