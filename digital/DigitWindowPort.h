#pragma once
// What the digital document code asks of a digital window: its picture sizes,
// the width of its wave picture, the redraw of its wave picture and channel
// list, the height of the list picture and the measuring of list texts. The
// window side installs its implementation; until then the base class answers
// (nothing is drawn, every picture is 0 x 0, every text measures 0 px). Tests
// install a recording fake. All sizes are in pixels.
#include <string>

namespace quillon::digital {

class DigitWindowPort {
public:
    virtual ~DigitWindowPort() = default;

    // Inner size of the slot window's wave picture (DigitWavePic).
    virtual int WavePictureWidth(int slot) { (void)slot; return 0; }
    virtual int WavePictureHeight(int slot) { (void)slot; return 0; }
    // Inner width of the wave panel that frames it (DigitBackWavePic).
    virtual int WavePanelWidth(int slot) { (void)slot; return 0; }
    // Makes the wave picture `width` px wide (room for the vertical bar).
    virtual void SetWavePictureWidth(int slot, int width) { (void)slot; (void)width; }

    // Redraws the wave picture: `frame` also the panel with ruler and scroll
    // bars, `traces` the traces anew into the document's TraceCache.
    virtual void RedrawDigitWave(int slot, bool frame, bool traces) {
        (void)slot; (void)frame; (void)traces;
    }
    // Repaints the channel list from the document's line model and rows.
    virtual void DrawDigitList(int slot) { (void)slot; }
    // Height of the channel-list picture (DispParaListView).
    virtual void SetListPictureHeight(int slot, double height) { (void)slot; (void)height; }
    // Width of `text` in the font the channel list draws with.
    virtual int MeasureListText(int slot, const std::string& text) {
        (void)slot; (void)text; return 0;
    }
};

// The installed port (the inert base class until one is installed).
DigitWindowPort& DigitWindow();
// Installs a port; null restores the inert one. The caller keeps ownership.
void SetDigitWindowPort(DigitWindowPort* port);

}  // namespace quillon::digital
