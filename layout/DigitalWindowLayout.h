#pragma once
// The layout of a digital wave window: the channel-list panel on the left
// (its frame, the column header with the separator and the two column
// captions, the list picture) and the wave panel on the right (the wave
// picture inside it and the two page buttons), for the normal style or the
// program's own maximized style with the caption strip.
//
// Sizes of the window and the placement of the two panels are in twips (15
// to a pixel); everything inside the panels is in pixels. The geometry is
// computed as data (DigitGeometryFor) and handed to the window through
// DigitalWindowView, which the digital window side installs.
#include <functional>
#include <string>

namespace quillon::layout {

struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelBox&) const = default;
};

// Where everything of a digital window lies, in pixels of its client area
// (the panels) or of the panel that holds it (everything else).
struct DigitWindowGeometry {
    PixelBox listPanel;      // DispParaPic
    PixelBox header;         // TitlePic in the list panel
    PixelBox separator;      // SeperateImage in the header
    PixelBox nameCaption;    // NameLbl in the header
    PixelBox valueCaption;   // ValueLbl in the header
    PixelBox listPicture;    // DispParaListView in the list panel (height 0)
    PixelBox wavePanel;      // DigitBackWavePic
    PixelBox wavePicture;    // DigitWavePic in the wave panel
    PixelBox frontPage;      // FrontPageAtn in the wave panel
    PixelBox nextPage;       // NextPageAtn in the wave panel
    int nameColumn = 0;      // ListColumnWidths(1), px
    int valueColumn = 0;     // ListColumnWidths(2), px
};

constexpr int DigitPanelWidth = 2415;        // twips, the list panel's designed width
constexpr int DigitPanelLeft = 90;
constexpr int DigitTopMargin = 90;
constexpr int DigitHeightAllowance = 650;
constexpr int DigitPanelGap = 70;
constexpr int DigitRightMargin = 200;
constexpr int DigitMinWidth = 4600;          // twips, the smallest window
constexpr int DigitMinHeight = 1800;

// The geometry for a window of the given outer size in twips; `strip` the
// caption strip shown (`stripHeight` twips high), `vscroll` the drawn
// vertical scroll bar shown (the wave picture is then 22 px narrower).
DigitWindowGeometry DigitGeometryFor(int widthTwips, int heightTwips, bool strip, int stripHeight,
                                     bool vscroll);

// Left edge in pixels of the caption strip's close (k 1), restore (2) and
// minimize (3) buttons for a window `widthTwips` wide.
double DigitStripButtonLeft(int k, int widthTwips);

class DigitalWindowView {
public:
    virtual ~DigitalWindowView() = default;
    virtual int Tag() const = 0;
    // 0 normal, 1 minimized, 2 maximized.
    virtual void SetWindowState(int state) = 0;
    virtual void SetWindowSize(int widthTwips, int heightTwips) = 0;
    virtual int WindowWidth() const = 0;   // outer size, twips
    virtual int WindowHeight() const = 0;
    virtual void SetStripVisible(bool visible) = 0;
    virtual void SetStripHeight(int twips) = 0;
    virtual int StripHeight() const = 0;
    // Close (k 1), restore (2), minimize (3) on the caption strip, pixels.
    virtual void PlaceStripButton(int k, double left, double top) = 0;
    virtual int AddCaptionButton(int rightOffset, int face) = 0;
    virtual void SetCaptionButtonFace(int button, int face) = 0;
    virtual void RefreshCaption() = 0;
    // The digital colours on the list, the panel and the wave pictures.
    virtual void ApplyDigitColours() = 0;
    // Places every panel, picture, caption and page button.
    virtual void ApplyGeometry(const DigitWindowGeometry& geometry) = 0;
    // The drawing surface anew and a full redraw.
    virtual void RebuildAndRedraw() = 0;
};

using DigitalWindowProvider = std::function<DigitalWindowView*(int digitSlot, bool create)>;
void SetDigitalWindowProvider(DigitalWindowProvider provider);
DigitalWindowView* DigitalWindowOf(int digitSlot, bool create);

// First layout of a new digital window (slot 0..9). previousSlot: the slot,
// within its kind, of the child active before it (-1 none); maximized: the
// program's own maximized style. Writes the two list-column widths of the
// slot's document through `setColumns`.
void LayoutDigitalWindow(int slot, int previousSlot, bool maximized);
// Receives the list-column widths the layout computes (name, value).
void SetDigitColumnSink(std::function<void(int slot, int name, int value)> sink);

// The restore of a digital window to the normal style (installed into
// SetDigitalChildRestore by InstallDigitalRestore).
void RestoreDigitalChild(int slot);
void InstallDigitalRestore();

}  // namespace quillon::layout
