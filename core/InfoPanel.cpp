/*
 * Chooses which of the main window's info panels fits the state of the active analog window and
 * fills it. ComputeInfoPanel turns a record and its view into an InfoPanelContent without touching
 * any control, ApplyInfoPanel writes that content to the window, and ShowActiveAnalogPanel joins
 * the two and stores the cursor voltage back in the record. UpdateInfoPanel is the light refresh,
 * which leaves filled input boxes alone, while RefreshStatusStrip also restores their texts and
 * switches between the analog and digital panels.
 */
#include "core/InfoPanel.h"

#include "core/AnalogWave.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Ports.h"

#include <cmath>

namespace quillon::core {

// A name's position must equal its InfoPanelId value, since the ids are cast to int and compared
// with the index when panels are shown.
const std::array<const char*, InfoPanelCount> InfoPanelNames = {
    "picSelect", "picLineDraw", "picEditDot", "picIdle",
    "PicZoom",   "picZoomH",    "picZoomV",   "picZoomCenter"};

namespace {
void Label(InfoPanelContent& c, const char* name, std::string text) {
    // Name and text share an index, so the count moves on last. The arrays must hold the fullest
    // cases of ComputeInfoPanel: three labels for a selection, four boxes and two unit pairs for
    // line drawing.
    c.labels[c.labelCount] = name;
    c.texts[c.labelCount] = std::move(text);
    ++c.labelCount;
}

// A box of the panel and its typed field: emptied while the field is unset,
// else the text that shows the field.
void TypedBox(InfoPanelContent& c, const char* box, const std::optional<std::int32_t>& field) {
    if (!field) {
        c.emptyBoxes[c.emptyBoxCount++] = box;
        return;
    }
    c.valueBoxes[c.valueBoxCount] = box;
    c.valueTexts[c.valueBoxCount++] = std::to_string(*field);
}

void TypedBox(InfoPanelContent& c, const char* box, const std::optional<double>& field,
                  std::int16_t unit) {
    if (!field) {
        c.emptyBoxes[c.emptyBoxCount++] = box;
        return;
    }
    c.valueBoxes[c.valueBoxCount] = box;
    // Unit 1 is volts, shown with four decimals; any other value is millivolts, shown with one.
    // The number itself is not converted.
    c.valueTexts[c.valueBoxCount++] = FormatPattern(*field, unit == 1 ? "0.0000" : "0.0");
}

void UnitPair(InfoPanelContent& c, int pair, std::int16_t unit) {
    c.unitPairs[c.unitPairCount] = pair;
    c.millivolts[c.unitPairCount] = unit != 1;
    ++c.unitPairCount;
}

std::string WholeText(double v) { return FormatPattern(v, "0"); }

// The mouse read-outs of the idle panel.
void MouseReadouts(InfoPanelContent& c, const AnalogWaveRecord& w, int width, int height,
                   std::int32_t viewStart, std::int32_t viewEnd, double top, double bottom) {
    // Width, height and MaxDots are divisors below, so a zero in one of them has to end in blank
    // read-outs.
    if (width <= 0 || height <= 0 || w.MaxDots <= 0) {
        Label(c, "lblX", std::string());
        Label(c, "lblY", std::string());
        return;
    }
    const double tpp = w.Period / w.MaxDots;
    const double ppx = (static_cast<double>(viewEnd) - viewStart + 1.0) / width;
    if (!w.ShowTime) {
        // The last column is pinned to viewEnd because the scale falls short there: with view
        // 0..999 and width 500 there are 2 points per pixel, so column 10 gives 20 but column 499
        // would give 998. The added 0.1 lifts exact halves, which nearbyint by default rounds to
        // even: 0.5 becomes 1, not 0.
        const double x = w.MouseX >= width - 1
                             ? static_cast<double>(viewEnd)
                             : std::nearbyint(w.MouseX * ppx + viewStart + 0.1);
        Label(c, "lblX", WholeText(x));
    } else {
        const double t = w.MouseX >= width - 1 ? viewEnd * tpp
                                               : (w.MouseX * ppx + viewStart) * tpp;
        Label(c, "lblX", FormatTime(t));
    }
    // A level times Vpp/2 is the voltage. With top 1, bottom -1, height 200 and Vpp 10, row 50
    // gives level 0.5 and so 2.5 V; the last row, 199, is pinned to bottom and gives -5 V.
    const double v = w.MouseY >= height - 1
                         ? bottom * w.Vpp / 2.0
                         : (top - w.MouseY * (top - bottom) / height) * w.Vpp / 2.0;
    Label(c, "lblY", FormatVoltage(v));
}
}  // namespace

InfoPanelContent ComputeInfoPanel(const AnalogWaveRecord& w, int width, int height,
                                  std::int32_t viewStart, std::int32_t viewEnd, double top,
                                  double bottom) {
    InfoPanelContent c;
    // The order of the tests is the priority. Line drawing beats a selection, but not while points
    // are edited, time is shown or a line is in progress; then a selection wins and, failing that,
    // the later modes are tried.
    if (w.LineDraw && !w.PointEdit && !w.ShowTime && !w.LineInProgress) {
        c.panel = InfoPanelId::LineDraw;
        c.message = 5;
        TypedBox(c, "txtLineX1", w.LineX1);
        TypedBox(c, "txtLineY1", w.LineY1, w.LineY1Unit);
        TypedBox(c, "txtLineX2", w.LineX2);
        TypedBox(c, "txtLineY2", w.LineY2, w.LineY2Unit);
        UnitPair(c, 0, w.LineY1Unit);
        UnitPair(c, 1, w.LineY2Unit);
    } else if (w.HasSelection) {
        c.panel = InfoPanelId::Select;
        c.message = 8;
        if (w.ShowTime) {
            if (w.MaxDots > 0) {
                const double tpp = w.Period / w.MaxDots;
                Label(c, "lblStart", FormatTime(w.SelStart * tpp));
                Label(c, "lblEnd", FormatTime(w.SelEnd * tpp));
            } else {
                Label(c, "lblStart", std::string());
                Label(c, "lblEnd", std::string());
            }
        } else {
            Label(c, "lblStart", std::to_string(w.SelStart));
            Label(c, "lblEnd", std::to_string(w.SelEnd));
        }
        // Both ends belong to the selection, so 10 to 19 counts 10 points; the 64-bit difference
        // cannot overflow.
        Label(c, "lblSelectDot",
              std::to_string(static_cast<std::int64_t>(w.SelEnd) - w.SelStart + 1));
    } else if (w.PointEdit && !w.ShowTime && !(w.LineDraw && w.LineInProgress)) {
        c.panel = InfoPanelId::EditDot;
        c.message = 4;
        TypedBox(c, "txtValueX", w.EditX);
        TypedBox(c, "txtValueY", w.EditY, w.EditYUnit);
        UnitPair(c, 2, w.EditYUnit);
    } else if (w.CursorTrack) {
        c.panel = InfoPanelId::Idle;
        c.message = 10;
        // An index outside the points leaves cursorVolts unset, so the record keeps the voltage
        // stored before. Inside, level 0.5 at Vpp 10 gives 2.5 V.
        const bool inside = w.CursorIndex >= 0 &&
                            w.CursorIndex < static_cast<std::int64_t>(w.Points.size());
        if (inside) {
            const double volts = w.Points[static_cast<std::size_t>(w.CursorIndex)].Y * w.Vpp / 2.0;
            c.cursorVolts = volts;
            Label(c, "lblX", WholeText(w.CursorIndex));
            Label(c, "lblY", FormatPattern(volts, "0.0000") + "V");
        } else {
            Label(c, "lblX", std::string());
            Label(c, "lblY", std::string());
        }
    } else if (w.ZoomXMode) {
        c.panel = InfoPanelId::ZoomH;
        c.message = 11;
    } else if (w.ZoomCenterMode) {
        c.panel = InfoPanelId::ZoomCenter;
        c.message = 14;
    } else if (w.ZoomYMode) {
        c.panel = InfoPanelId::ZoomV;
        c.message = 12;
        TypedBox(c, "ZoomVY1", w.ZoomVY1, w.ZoomVY1Unit);
        TypedBox(c, "ZoomVY2", w.ZoomVY2, w.ZoomVY2Unit);
        UnitPair(c, 3, w.ZoomVY1Unit);
        UnitPair(c, 4, w.ZoomVY2Unit);
    } else if (w.ZoomRegionMode) {
        c.panel = InfoPanelId::ZoomRegion;
        c.message = 13;
        TypedBox(c, "ZoomY1", w.ZoomY1, w.ZoomY1Unit);
        TypedBox(c, "ZoomY2", w.ZoomY2, w.ZoomY2Unit);
        UnitPair(c, 5, w.ZoomY1Unit);
        UnitPair(c, 6, w.ZoomY2Unit);
    } else {
        c.panel = InfoPanelId::Idle;
        c.message = (w.LineDraw && w.LineInProgress) ? 6 : w.HandDraw ? 7 : 9;
        MouseReadouts(c, w, width, height, viewStart, viewEnd, top, bottom);
    }
    return c;
}

void ApplyInfoPanel(const InfoPanelContent& c) {
    for (int i = 0; i < InfoPanelCount; ++i)
        Ui().SetVisible(InfoPanelNames[i], i == static_cast<int>(c.panel));
    ShowAnalogStatusMessage(c.message);
    for (int i = 0; i < c.labelCount; ++i) Ui().SetText(c.labels[i], c.texts[i]);
    // Filled boxes are left out here, because writing them on every refresh would replace text the
    // user may still be typing.
    for (int i = 0; i < c.emptyBoxCount; ++i) Ui().SetText(c.emptyBoxes[i], std::string());
    for (int i = 0; i < c.unitPairCount; ++i) {
        // The button of the unit not in use is the enabled one: with millivolts chosen, the V
        // button can be pressed and the mV button cannot.
        Ui().SetEnabled(Indexed("VAresBtn", c.unitPairs[i]), c.millivolts[i]);
        Ui().SetEnabled(Indexed("mVAresBtn", c.unitPairs[i]), !c.millivolts[i]);
    }
}

namespace {
// The panel of the active analog window, shown; nothing when none is active.
std::optional<InfoPanelContent> ShowActiveAnalogPanel() {
    const int active = ActiveAnalogSlot();
    if (active < 0) return std::nullopt;
    AnalogWaveRecord& w = AnalogWaves[active];
    int width = 0, height = 0;
    hooks::AnalogPlotSize(active, width, height);
    InfoPanelContent c =
        ComputeInfoPanel(w, width, height, w.ViewStart, w.ViewEnd, w.ViewTop, w.ViewBottom);
    if (c.cursorVolts) w.CursorVolts = *c.cursorVolts;
    ApplyInfoPanel(c);
    return c;
}

constexpr const char* DigitalPanels[] = {"picDigitFind_Edit", "picDigitDispTimeBar"};
constexpr int MsgIdle = 9, MsgCreateAnalogFile = 26;
}  // namespace

// The slot is ignored: there is one set of panels, and it follows the active window whichever wave
// is passed.
void UpdateInfoPanel(int /*slot*/) { ShowActiveAnalogPanel(); }

void RefreshStatusStrip() {
    // Tags from 10 up belong to the digital side, so tag 12 is passed on as slot 2. With a
    // negative tag, EditorMode 1 still selects the digital strip and passes -1.
    const int tag = Ui().ActiveChildTag();
    if (tag >= 10 || (tag < 0 && EditorMode == 1)) {
        // The digital panels share the selection panel with the analog ones.
        for (const char* panel : InfoPanelNames)
            if (std::string(panel) != "picSelect") Ui().SetVisible(panel, false);
        hooks::RefreshDigitStatusBar(tag >= 10 ? tag - 10 : -1);
        return;
    }
    for (const char* panel : DigitalPanels) Ui().SetVisible(panel, false);
    const int slot = ActiveAnalogSlot();
    const bool open = slot >= 0 && AnalogSlotUsed[static_cast<std::size_t>(slot)];
    if (std::optional<InfoPanelContent> c = open ? ShowActiveAnalogPanel() : std::nullopt) {
        // The boxes show this window's own typed values (what its OK uses).
        for (int i = 0; i < c->valueBoxCount; ++i) Ui().SetText(c->valueBoxes[i], c->valueTexts[i]);
        return;
    }
    for (int i = 0; i < InfoPanelCount; ++i)
        Ui().SetVisible(InfoPanelNames[i], i == static_cast<int>(InfoPanelId::Idle));
    // Reached when no analog panel could be shown; the message then depends on whether any analog
    // window is open at all.
    ShowAnalogStatusMessage(AnalogWindowCount == 0 ? MsgCreateAnalogFile : MsgIdle);
    Ui().SetText("lblX", std::string());
    Ui().SetText("lblY", std::string());
}

}  // namespace quillon::core
