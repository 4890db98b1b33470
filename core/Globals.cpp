/*
 * Defines the process-wide settings and the functions that fill and clear them. Apart from the
 * decimal separator they start as zero, false or empty; InitGlobals then sets limits, colours,
 * pens, margins and link defaults, and ResetGlobals returns everything to the start state. The
 * limits are derived from InstrumentType and TenSlotModel, so those two must be set before
 * ApplyInstrumentLimits or InitGlobals runs, and a later change of either needs another
 * ApplyInstrumentLimits.
 */
#include "core/Globals.h"

#include "core/Messages.h"
#include "core/Ports.h"
#include "platform/Settings.h"

namespace quillon::core {

int InstrumentType = 0;
bool TenSlotModel = false;

// All of these hold 0 until ApplyInstrumentLimits has run, so a range check against them means
// nothing before that.
std::int32_t MaxPoints = 0, MinPoints = 0;
double MaxVpp = 0, MinVpp = 0, MaxPeriod = 0, MinPeriod = 0, MaxFrequency = 0, MinFrequency = 0;
int MaxQuantBits = 0, MinQuantBits = 0;

Rgb BlackColour = 0, WhiteColour = 0, CurveColour = 0, GridColour = 0, PlotBackColour = 0,
    AxisLabelColour = 0, SelectionColour = 0, SegmentMarkColour = 0, DisabledTextColour = 0,
    EnabledTextColour = 0, ZoomBandColour = 0, LimitLineColour = 0, LimitMarkerColour = 0,
    LimitFixedColour = 0, VThumbColour = 0, HThumbColour = 0;
// Each pen holds its own colour value, so changing a colour global later leaves the pen as it is
// until it is built again.
platform::Pen BlackPen, LimitFixedPen, LimitMarkerPen, CurvePen, LimitLinePen, VThumbPen, HThumbPen;

int PlotMarginLeft = 0, PlotMarginTop = 0, PlotMarginRight = 0, PlotMarginBottom = 0;

int IOType = 0;
std::string ComPort;
std::int32_t BaudRate = 0;
std::string GpibAddress;

bool PropertyDialogOk = false;
bool EditSegmentMode = false;
std::int32_t LastClickX = 0;
int WaveBlitWidth = 0, WaveBlitHeight = 0;
int EditorMode = 0;
int LanguageIndex = 0;
char DecimalSeparator = '.';
int WaveMathMode = 0;
std::int16_t StandardWaveType = 0;
bool AnalogWindowReady = false;
bool SuppressActivate = false;
bool ChildMaximized = false;
bool DigitalFeatureEnabled = false;
bool PrintEngineCreated = false;
bool CursorClipperCreated = false;

InstrumentLimits ComputeInstrumentLimits(int type, bool tenSlot) {
    InstrumentLimits l;
    switch (type) {
        case InstrumentNornA: l.MaxPoints = 4096; break;
        case InstrumentNornB: l.MaxPoints = 524288; break;
        case InstrumentNornC: l.MaxPoints = 1048576; break;
        default: l.MaxPoints = 0; break;
    }
    l.MinPoints = 8;
    l.MaxVpp = 20.0;
    l.MaxPeriod = 1000000.0;
    if (type == InstrumentNornC) {
        l.MinVpp = 0.02;
        l.MinPeriod = 4e-8;
    } else if (type == InstrumentNornB) {
        l.MinVpp = 0.04;
        l.MinPeriod = 8.33333333333333e-8;
    } else {
        l.MinVpp = 0.004;
        l.MinPeriod = tenSlot ? 2.5e-7 : 2e-7;
    }
    // The periods must be set first, as these are their reciprocals. The shortest period gives the
    // highest frequency: 2e-7 gives 5e6, 2.5e-7 gives 4e6, 8.333e-8 about 1.2e7 and 4e-8 gives
    // 2.5e7; the longest, 1e6, gives 1e-6.
    l.MaxFrequency = 1.0 / l.MinPeriod;
    l.MinFrequency = 1.0 / l.MaxPeriod;
    l.MaxQuantBits = 32;
    l.MinQuantBits = 2;
    return l;
}

void ApplyInstrumentLimits() {
    InstrumentLimits l = ComputeInstrumentLimits(InstrumentType, TenSlotModel);
    // A 0 marks an unknown type and must not overwrite the stored value: after NornB, a switch to
    // type 7 keeps 524288 while the other limits change to the NornA ones.
    if (l.MaxPoints != 0) MaxPoints = l.MaxPoints;
    MinPoints = l.MinPoints;
    MaxVpp = l.MaxVpp;
    MinVpp = l.MinVpp;
    MaxPeriod = l.MaxPeriod;
    MinPeriod = l.MinPeriod;
    MaxFrequency = l.MaxFrequency;
    MinFrequency = l.MinFrequency;
    MaxQuantBits = l.MaxQuantBits;
    MinQuantBits = l.MinQuantBits;
}

void LoadInstrumentSetting() {
    long long type = platform::GetSettingInt("Quillon", "Quillon_Instrument", "Instrument", 0);
    // The range is tested on the wide value before the cast, because narrowing first could turn a
    // huge number into a valid type: 4294967297 would become 1 in a 32-bit int.
    InstrumentType = (type >= 0 && type <= 2) ? static_cast<int>(type) : 0;
}

// Leaves InstrumentType, TenSlotModel, LanguageIndex and DecimalSeparator alone, so values set
// earlier survive. The pens must follow the colours they are built from, and the toolbar refresh
// comes after limits, colours and margins are in place.
void InitGlobals() {
    using platform::MakeRgb;
    // 1. Dialog flags.
    PropertyDialogOk = false;
    EditSegmentMode = false;
    // 2-5. Limits of the instrument type.
    ApplyInstrumentLimits();
    // 6. Colours.
    BlackColour = MakeRgb(0, 0, 0);
    WhiteColour = MakeRgb(255, 255, 255);
    CurveColour = MakeRgb(255, 255, 0);
    GridColour = MakeRgb(150, 150, 150);
    PlotBackColour = MakeRgb(0, 0, 0);
    AxisLabelColour = MakeRgb(128, 128, 255);
    SelectionColour = MakeRgb(50, 50, 50);
    SegmentMarkColour = MakeRgb(255, 120, 50);
    DisabledTextColour = MakeRgb(120, 120, 120);
    EnabledTextColour = MakeRgb(0, 0, 0);
    ZoomBandColour = MakeRgb(0, 255, 0);
    LimitLineColour = MakeRgb(0, 255, 255);
    LimitMarkerColour = MakeRgb(0, 0, 255);
    LimitFixedColour = MakeRgb(255, 0, 255);
    VThumbColour = MakeRgb(250, 0, 250);
    HThumbColour = MakeRgb(0, 255, 0);
    // 7. Pens, from the colours as they are now.
    BlackPen = {BlackColour, 1, platform::PenStyle::Solid};
    LimitFixedPen = {LimitFixedColour, 1, platform::PenStyle::Solid};
    LimitMarkerPen = {LimitMarkerColour, 4, platform::PenStyle::Solid};
    CurvePen = {CurveColour, 1, platform::PenStyle::Solid};
    LimitLinePen = {LimitLineColour, 1, platform::PenStyle::Solid};
    VThumbPen = {VThumbColour, 1, platform::PenStyle::Solid};
    HThumbPen = {HThumbColour, 1, platform::PenStyle::Solid};
    // 8. The print component.
    CallHook("Hooks.CreatePrintEngine", Hooks().CreatePrintEngine);
    PrintEngineCreated = true;
    // 9. Plot margins.
    PlotMarginLeft = 36;
    PlotMarginTop = 32;
    PlotMarginRight = 74;
    PlotMarginBottom = 60;
    // 10. Idle status text.
    ShowAnalogStatusMessage(26);
    // 11. Link defaults.
    IOType = 0;
    ComPort = "COM1";
    BaudRate = 9600;
    GpibAddress = "1";
    // 12. Toolbar state with no window open.
    hooks::RefreshAnalogToolbar();
    // 13. The cursor-clip object.
    CallHook("Hooks.CreateCursorClipper", Hooks().CreateCursorClipper);
    CursorClipperCreated = true;
    // 14. Analog tool set.
    EditorMode = 0;
}

// Assignments only: no hook is called and no control is touched. MinPoints goes to 0 here, not to
// the 8 that ComputeInstrumentLimits gives, so the limits must be applied again before they are
// used.
void ResetGlobals() {
    InstrumentType = 0;
    TenSlotModel = false;
    MaxPoints = MinPoints = 0;
    MaxVpp = MinVpp = MaxPeriod = MinPeriod = MaxFrequency = MinFrequency = 0;
    MaxQuantBits = MinQuantBits = 0;
    BlackColour = WhiteColour = CurveColour = GridColour = PlotBackColour = AxisLabelColour =
        SelectionColour = SegmentMarkColour = DisabledTextColour = EnabledTextColour =
            ZoomBandColour = LimitLineColour = LimitMarkerColour = LimitFixedColour =
                VThumbColour = HThumbColour = 0;
    BlackPen = LimitFixedPen = LimitMarkerPen = CurvePen = LimitLinePen = VThumbPen = HThumbPen =
        platform::Pen{};
    PlotMarginLeft = PlotMarginTop = PlotMarginRight = PlotMarginBottom = 0;
    IOType = 0;
    ComPort.clear();
    BaudRate = 0;
    GpibAddress.clear();
    PropertyDialogOk = false;
    EditSegmentMode = false;
    LastClickX = 0;
    WaveBlitWidth = WaveBlitHeight = 0;
    EditorMode = 0;
    LanguageIndex = 0;
    DecimalSeparator = '.';
    WaveMathMode = 0;
    StandardWaveType = 0;
    AnalogWindowReady = false;
    SuppressActivate = false;
    ChildMaximized = false;
    DigitalFeatureEnabled = false;
    PrintEngineCreated = false;
    CursorClipperCreated = false;
}

}  // namespace quillon::core
