#pragma once
// The analog information panel of the main window's status strip: of its
// eight panels the one that fits the active wave's mode is shown with that
// mode's status message and its read-outs (selection ends and size, mouse
// position as point or time and voltage, the tracking cursor's point and
// voltage), and the typed-value boxes whose fields are empty are cleared.
// It runs on every mouse move over a plot.
#include "core/AnalogWave.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quillon::core {

// The eight panels, in the order their visibility is set.
enum class InfoPanelId { Select, LineDraw, EditDot, Idle, ZoomRegion, ZoomH, ZoomV, ZoomCenter };
constexpr int InfoPanelCount = 8;
extern const std::array<const char*, InfoPanelCount> InfoPanelNames;  // picSelect ..

struct InfoPanelContent {
    InfoPanelId panel = InfoPanelId::Idle;
    int message = 9;
    // Label texts to write (lblX, lblY; or lblStart, lblEnd, lblSelectDot).
    std::array<const char*, 3> labels{};
    std::array<std::string, 3> texts;
    int labelCount = 0;
    // Boxes of the panel to empty (their typed field is empty).
    std::array<const char*, 4> emptyBoxes{};
    int emptyBoxCount = 0;
    // Boxes of the panel whose typed field is set, with the text that shows
    // the field (an index as a whole number, a level as the box's leave
    // rule writes it in the field's unit).
    std::array<const char*, 4> valueBoxes{};
    std::array<std::string, 4> valueTexts;
    int valueBoxCount = 0;
    // The unit pairs of the panel's level boxes (0..6) and whether the
    // active wave reads that box in millivolts: the pair shows its unit.
    std::array<int, 2> unitPairs{};
    std::array<bool, 2> millivolts{};
    int unitPairCount = 0;
    // The tracking cursor's level in volts, stored back in the record.
    std::optional<double> cursorVolts;
};

// The panel for a record whose plot picture is W x H pixels and whose view
// is viewStart..viewEnd, top..bottom. Pure: reads the record only. A plot
// without size, a wave of length 0 and a cursor outside the points give
// blank read-outs.
InfoPanelContent ComputeInfoPanel(const AnalogWaveRecord& rec, int width, int height,
                                  std::int32_t viewStart, std::int32_t viewEnd, double top,
                                  double bottom);

// Shows the panel through the control port: the panel visible and the other
// seven hidden, its message, the label texts, the emptied boxes and the
// units of its level boxes (the button of the unit in force disabled).
void ApplyInfoPanel(const InfoPanelContent& content);

// The whole refresh for the active analog window (its plot size, its view);
// stores the cursor's volts. Nothing while the active child is no analog
// window. The slot names the caller's window, which is the active one.
void UpdateInfoPanel(int slot);

// The whole status strip for the active child window, whatever it showed
// before: an analog window's panel from its record, its typed values
// written back into the panel's boxes; a digital window's panel (through
// the digital status hook); with no window active, the idle panel of the
// tool set in use ("Please create a new analog waveform file" when no
// analog window is open). Run on every activation, open and close.
void RefreshStatusStrip();

}  // namespace quillon::core
