#pragma once
// The pictures of a digital window, drawn from the document: the rows
// (channel traces, bus value cells, grid lines and selection boxes) into the
// wave picture, the time cursor over them, the time ruler and the two drawn
// scroll bars into the wave panel around it, and the channel list into the
// list picture. Everything is drawn on plain surfaces in pixels; nothing here
// knows the window, so tests draw on surfaces of their own.
//
// Lines cover their first point and stop before their last one; fractional
// coordinates are made whole (halves to even). A picture less than one pixel
// wide gets no rows.
#include "digital/DigitRecords.h"
#include "platform/Surface.h"

#include <QFont>

#include <cstdint>
#include <string>

namespace quillon::digital_view {

using digital::DigitEntryRecord;
using digital::DigitWaveRecord;
using platform::Rgb;
using platform::Surface;

// The x of dot `dot` (fractional dots allowed) in the wave picture.
double DotX(const DigitWaveRecord& d, double dot);
// Dots drawn per column for the dots first..last over a picture `width` px
// wide: (last - first + 1) / width made whole, at least 1.
std::int32_t DotsPerColumn(std::int32_t first, std::int32_t last, int width);

// The value of a bus at a dot (member 0 the most significant bit; dots at or
// past the row's Length, and words past the stored samples, read 0).
std::uint32_t BusValueAt(const DigitWaveRecord& d, const DigitEntryRecord& row, std::int32_t dot);
// The digits a bus cell shows for a value (no radix letter).
std::string BusCellText(int radix, int width, std::uint32_t value);

// All rows into the wave picture (which the caller has cleared): grid lines,
// traces and cells, selection boxes (NOT-XOR); in print mode all black, no
// grid and no boxes.
void DrawDigitEntries(const DigitWaveRecord& d, Surface& picture);
// The cells of one bus over dots first..last on its head line.
void DrawBusValues(const DigitWaveRecord& d, const DigitEntryRecord& row, std::int32_t first,
                   std::int32_t last, Surface& picture);

// The time ruler across the top of the wave panel (`height` 18).
void DrawDigitTimeRuler(Surface& panel, int height, std::int32_t firstDot, double zoom,
                        std::int32_t dots);
// The one-pixel frame along the picture's edges.
void DrawDigitFrameBorder(Surface& picture, Rgb colour);
// The time cursor at CursorX (black in print mode).
void DrawDigitCaliper(const DigitWaveRecord& d, Surface& picture);

// Thumb anchors for a panel of inner size w x h: the horizontal thumb's x
// (its y is h - 3) and the vertical thumb's y (its x is w - 4). A track
// without length, a document without dots or a list that fits puts the
// thumb at the start of its track.
float HThumbAnchorX(const DigitWaveRecord& d, int w);
float VThumbAnchorY(const DigitWaveRecord& d, int h);
// The bars with their thumbs; they store the anchors drawn in the record.
void DrawDigitHScrollBar(DigitWaveRecord& d, Surface& panel);
void DrawDigitVScrollBar(DigitWaveRecord& d, Surface& panel);

// The whole redraw of a window's pictures: the wave picture cleared to
// `back`; rows drawn anew into the record's TraceCache (`traces`) or taken
// from it; the cursor over them; with `frame` (and a panel) also the panel
// cleared to `panelBack` with ruler and bars. In print mode the picture gets
// a black frame, black rows and cursor, and no panel is drawn.
void RedrawDigitPictures(DigitWaveRecord& d, Surface& picture, Rgb back, Surface* panel,
                         Rgb panelBack, bool frame, bool traces);

// The font of the channel list, used both to draw and to measure its texts.
QFont DigitListFont();
int MeasureListText(const std::string& text);
// The channel list of document slot `slot` into the list picture (cleared
// to DigitListBackColour): separators, highlights, connectors, texts and,
// while a row is dragged, the drop marker.
void DrawDigitListPicture(int slot, Surface& list);

}  // namespace quillon::digital_view
