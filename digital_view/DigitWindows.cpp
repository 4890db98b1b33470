// The digital windows of the slots, the window port the document code draws
// through, the creation of new and read-back documents' windows and the
// print of a digital picture.
#include "captions/CaptionTable.h"
#include "captions/MainWindowCaptions.h"
#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/MemorySteps.h"
#include "core/Ports.h"
#include "digital/DigitListModel.h"
#include "digital/DigitRecords.h"
#include "digital/DigitStatus.h"
#include "digital/DigitValues.h"
#include "digital/DigitView.h"
#include "digital/DigitWindowPort.h"
#include "digital_view/DigitDrawing.h"
#include "digital_view/DigitWaveFrm.h"
#include "layout/AnalogWindowLayout.h"
#include "layout/DigitalWindowLayout.h"
#include "mdi/ChildWindowProc.h"
#include "platform/MessageBox.h"
#include "platform/PagePrint.h"

#include <QMdiArea>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace quillon::digital_view {
using namespace digital;
using namespace core;
using namespace captions;

namespace {
// Held in a QPointer, which turns null by itself if the area is destroyed.
QPointer<QMdiArea>& Area() {
    static QPointer<QMdiArea> area;
    return area;
}
// The table refers to the windows without owning them; an entry turns null when its window is
// deleted, so a lookup cannot return a dangling pointer.
std::array<QPointer<DigitWaveFrm>, DigitSlotCount>& Windows() {
    static std::array<QPointer<DigitWaveFrm>, DigitSlotCount> windows;
    return windows;
}

// The window port: the document code's view of the slots' windows.
class WindowPort : public DigitWindowPort {
public:
    // A slot without a window measures 0 here, and the drawing and resizing calls below do nothing
    // for it, so document code may call the port at any time.
    int WavePictureWidth(int slot) override { return W(slot) ? W(slot)->DigitWavePic->width() : 0; }
    int WavePictureHeight(int slot) override { return W(slot) ? W(slot)->DigitWavePic->height() : 0; }
    int WavePanelWidth(int slot) override { return W(slot) ? W(slot)->DigitBackWavePic->width() : 0; }
    void SetWavePictureWidth(int slot, int width) override {
        if (DigitWaveFrm* w = W(slot)) w->DigitWavePic->resize(std::max(1, width), w->DigitWavePic->height());
    }
    void RedrawDigitWave(int slot, bool frame, bool traces) override {
        if (DigitWaveFrm* w = W(slot)) w->RedrawPictures(frame, traces);
    }
    void DrawDigitList(int slot) override {
        if (DigitWaveFrm* w = W(slot)) w->DrawList();
    }
    void SetListPictureHeight(int slot, double height) override {
        // Halves round to the even number in the default rounding mode, 40.5 to 40 and 41.5 to 42,
        // and the height stays at least 1.
        if (DigitWaveFrm* w = W(slot))
            w->DispParaListView->resize(w->DispParaListView->width(),
                                        std::max(1, static_cast<int>(std::nearbyint(height))));
    }
    int MeasureListText(int slot, const std::string& text) override {
        (void)slot;
        // The text measures the same for each slot.
        return digital_view::MeasureListText(text);
    }

private:
    // Passes false, so asking the port about a slot can never create a window.
    static DigitWaveFrm* W(int slot) { return DigitWindowOf(slot, false); }
};

// The headers of the list in a language (English, else Chinese).
void ApplyHeaders(int slot, int language) {
    DigitWaveFrm* w = DigitWindowOf(slot, false);
    if (!w) return;
    const int shown = language == LanguageEnglish ? LanguageEnglish : LanguageChinese;
    const CaptionTable& table = DigitListHeaderTable();
    w->SetListHeaders(std::string(CaptionText(table.rows[0], shown)), std::string(CaptionText(table.rows[1], shown)));
}

DigitWaveFrm* MakeWindow(int slot, const std::string& title) {
    // A window the slot still has is reused. The tag is what ties the window to its document:
    // Slot() is worked out from it.
    DigitWaveFrm* frm = DigitWindowOf(slot, true);
    if (!frm) return nullptr;
    frm->ChildWindow::SetTag(DigitTagBase + slot);
    frm->SetTitle(title);
    return frm;
}
}  // namespace

// Null for a slot out of range, and for an empty slot when create is false. This makes it usable
// as a range check before the slot indexes anything.
DigitWaveFrm* DigitWindowOf(int slot, bool create) {
    if (slot < 0 || slot >= MaxDigitWindows) return nullptr;
    DigitWaveFrm* frm = Windows()[slot];
    if (frm || !create) return frm;
    AllocationStep("digital window");
    // The unique_ptr holds the window until it has entered the child area, so an exception there
    // destroys it and leaves the slot's entry empty. The table learns of the window only
    // afterwards.
    auto made = std::make_unique<DigitWaveFrm>();
    made->EnterChildArea(DigitTagBase + slot, Area());
    frm = made.release();
    Windows()[slot] = frm;
    return frm;
}

void ForgetDigitWindow(const DigitWaveFrm* window) {
    for (auto& w : Windows())
        if (w == window) w = nullptr;
}

void NewDigitWave() {
    // Checked before any state changes, so a refusal leaves the open documents as they were.
    if (DigitWindowCount + 1 > MaxDigitWindows) {
        platform::ShowMessage(LanguageIndex == LanguageEnglish ? "Exceed maximum file numbers limit" : "波形文件数目达到上限",
                              "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::None);
        return;
    }
    // The slot first: the lowest free one (with no digital window open that
    // is slot 0); a slot in use is never handed out.
    const std::optional<int> free = FindFreeDigitSlot();
    if (!free) return;
    const int slot = DigitWindowCount > 0 ? *free : (DigitSlotUsed[0] ? *free : 0);
    // While this is false, Form_Resize stops after aligning the strip, so the layout below does
    // not refit a document that has no buffers yet.
    DigitWindowReady = false;
    SuppressActivate = true;
    int previous = -1;
    if (DigitWindowCount > 0 || AnalogWindowCount > 0) {
        // Open children without an active one count as none.
        const int tag = Ui().ActiveChildTag();
        // A digital tag is turned back into its slot, 12 into 2; a lower tag is passed on as it
        // is, and -1 stands for no previous window.
        if (tag >= DigitTagBase)
            previous = tag - DigitTagBase;
        else if (tag >= 0)
            previous = tag;
    }
    CurrentDigitWave = slot;
    DigitSlotUsed[slot] = true;
    DigitWaveRecord& d = DigitWaves[slot];
    d.Title = "Digital Waveform " + std::to_string(slot);
    DigitWaveFrm* frm = MakeWindow(slot, d.Title);
    if (!frm) {
        DigitSlotUsed[slot] = false;
        SuppressActivate = false;
        return;
    }
    // The layout gives the picture its size first; the drawing buffers are made after it.
    layout::LayoutDigitalWindow(slot, previous, ChildMaximized);
    ApplyHeaders(slot, LanguageIndex);
    CreateDigitBuffers(slot);
    frm->ShowInChildArea();
    d.Modified = false;
    d.FilePath.clear();
    d.OpenPath.clear();
    ++DigitWindowCount;
    DigitWindowReady = true;
    // In mode 1 the document and the toolbar are reset together; otherwise the document is reset
    // first and the editor then switched to mode 1.
    if (EditorMode == 1) {
        ResetDigitWaveAndToolbar(slot);
    } else {
        ResetDigitWave(slot);
        hooks::SwitchEditorMode(1);
    }
    frm->RedrawPictures(true, true);
    frm->DrawList();
    mdi::LastActiveTag = DigitTagBase + slot;
    SuppressActivate = false;
    RefreshStatusStrip();
}

void ShowUploadedDigitWave(int slot) {
    // A slot in use is refused, and so is a read-back without rows.
    if (slot < 0 || slot >= MaxDigitWindows || DigitSlotUsed[slot]) return;
    DigitWaveRecord& d = DigitWaves[slot];
    if (d.RowCount < 1) return;
    DigitWindowReady = false;
    d.OpenPath.clear();
    d.FilePath.clear();
    UpdateDigitDocButtons(slot);
    DigitSlotUsed[slot] = true;
    ++DigitWindowCount;
    ChildMaximized = false;
    DigitWaveFrm* frm = MakeWindow(slot, d.Title);
    if (!frm) return;
    // The normal style: the first layout without a previous child.
    layout::LayoutDigitalWindow(slot, -1, false);
    ApplyHeaders(slot, LanguageIndex);
    d.Modified = true;
    CreateDigitBuffers(slot);
    frm->ShowInChildArea();
    DigitWindowReady = true;
    ResetDigitWaveView(slot);
    d.Zoom = 1.0;
    d.FirstVisibleDot = 0;
    d.FirstVisibleLine = 0;
    // The bar is switched off before the visible lines are counted, and switched on again further
    // down if the document has more lines than fit.
    SetVerticalScrollVisible(slot, false);
    d.PageCount = ComputeHorizontalPaging(slot, d.MaxDots, d.Zoom);
    ComputeVisibleLines(slot);
    d.VisibleDots = MakeWhole(VisibleDotCount(slot, d.Zoom));
    d.LastVisibleDot = d.VisibleDots;
    // The last line is counted inclusively from 0: with 20 visible lines it is 19.
    d.LastVisibleLine = d.VisibleLines - 1;
    d.CursorDot = 1;
    // Dots from the left edge times the dot width, divided by the zoom: for dot 1 at zoom 1 the
    // cursor stands exactly DotPixels from the edge.
    d.CursorX = (d.CursorDot - d.FirstVisibleDot) * DotPixels / d.Zoom;
    ComputeValuesAtCursor(slot);
    SetVerticalScrollVisible(slot, DocumentLineCount(d) > d.VisibleLines);
    if (EditorMode == 0) hooks::SwitchEditorMode(1);
    UpdateDigitToolbar();
    // The first buffers were made before zoom, paging and scroll bar were settled, so they are
    // replaced before the drawing.
    ReleaseDigitBuffers(slot);
    CreateDigitBuffers(slot);
    frm->RedrawPictures(true, true);
    RefreshChannelList(slot, RefreshWhole, 0);
    mdi::LastActiveTag = DigitTagBase + slot;
    RefreshStatusStrip();
}

void ShowOpenedDigitWave(int slot, int previous, const std::string& path) {
    // Unlike the read-back, this needs a slot that the caller has already taken.
    if (slot < 0 || slot >= MaxDigitWindows || !DigitSlotUsed[slot]) return;
    DigitWaveRecord& d = DigitWaves[slot];
    DigitWaveFrm* frm = nullptr;
    try {
        frm = MakeWindow(slot, path);
        if (!frm) return;
        layout::LayoutDigitalWindow(slot, previous, ChildMaximized);
        ApplyHeaders(slot, LanguageIndex);
        AllocationStep("drawing buffer");
        CreateDigitBuffers(slot);
        // An image that could not be allocated is null and throws nothing by itself; throwing here
        // sends it down the same path as the other memory failures.
        if (d.TraceCache && d.TraceCache->image().isNull()) throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        // The window is taken back before the opener hears of it.
        if (frm) {
            // Unloading comes before the delete because it still needs the window's tag to find
            // the slot and release its data.
            frm->Form_Unload();
            delete frm;
        }
        throw;
    }
    frm->ShowInChildArea();
    DigitWindowReady = true;
    ResetDigitWaveView(slot);
    d.Zoom = 1.0;
    d.PageCount = ComputeHorizontalPaging(slot, d.MaxDots, d.Zoom);
    ComputeVisibleLines(slot);
    d.VisibleDots = MakeWhole(VisibleDotCount(slot, d.Zoom));
    d.CursorDot = d.Position;
    // A cursor beyond the first page becomes the first visible dot. With 100 visible dots,
    // position 99 keeps the view at 0, while position 100 starts it at 100 and puts the cursor at
    // the left edge.
    d.FirstVisibleDot = d.CursorDot > d.VisibleDots - 1 ? d.CursorDot : 0;
    d.LastVisibleDot = d.FirstVisibleDot + d.VisibleDots;
    d.CursorX = (d.CursorDot - d.FirstVisibleDot) * DotPixels / d.Zoom;
    d.FirstVisibleLine = 0;
    ComputeValuesAtCursor(slot);
    SetVerticalScrollVisible(slot, DocumentLineCount(d) > d.VisibleLines);
    if (EditorMode == 0) hooks::SwitchEditorMode(1);
    UpdateDigitToolbar();
    frm->RedrawPictures(true, true);
    RefreshChannelList(slot, RefreshWhole, 0);
    mdi::LastActiveTag = DigitTagBase + slot;
    hooks::RefreshDigitStatusBar(slot);
}

void SetDigitWindowCaption(int slot, const std::string& path) {
    if (DigitWaveFrm* frm = DigitWindowOf(slot, false)) frm->SetCaption(QString::fromStdString(path));
}

void PrintDigitWave(bool preview) {
    const int slot = ActiveDigitSlot();
    DigitWaveFrm* frm = DigitWindowOf(slot, false);
    // An invalid active slot has already given a null window, so the test ends before
    // DigitSlotUsed is indexed.
    if (!frm || !DigitSlotUsed[slot]) return;
    DigitWaveRecord& d = DigitWaves[slot];
    // The traces are drawn into the window's own picture in print mode, so the mode must be
    // cleared and the picture drawn once more before the screen shows its usual colours.
    d.PrintMode = true;
    frm->RedrawPictures(false, true);
    // A deep copy, so a redraw of the window during the preview does not change what is printed.
    const QImage picture = frm->DigitWavePic->Image().image().copy();
    const platform::PrintOutcome outcome =
        platform::PrintPicture(picture, preview ? platform::PrintAction::Preview : platform::PrintAction::Print);
    d.PrintMode = false;
    if (outcome == platform::PrintOutcome::Failed)
        platform::ShowMessage(" Print Error!", "Quillon", platform::MsgButtons::Ok, platform::MsgIcon::None);
    frm->RedrawPictures(false, true);
}

void InstallDigitalWindowHooks(QMdiArea* area) {
    Area() = area;
    // Static because the document code keeps using the port through this pointer after the
    // function has returned.
    static WindowPort port;
    SetDigitWindowPort(&port);
    layout::SetDigitalWindowProvider(
        [](int slot, bool create) -> layout::DigitalWindowView* { return DigitWindowOf(slot, create); });
    layout::SetDigitColumnSink([](int slot, int name, int value) {
        // The sink may be called with a slot that is not valid; such a call changes no widths.
        if (!ValidDigitSlot(slot)) return;
        DigitWaves[slot].ListColumnWidths = {0, name, value};
    });
    layout::InstallDigitalRestore();
    Hooks().SetDigitListHeaders = [](int slot, const std::string& name, const std::string& value) {
        if (DigitWaveFrm* w = DigitWindowOf(slot, false)) w->SetListHeaders(name, value);
    };
}

}  // namespace quillon::digital_view
