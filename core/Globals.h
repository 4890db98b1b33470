#pragma once
// Process-wide settings of the editor: instrument limits, colours, pens,
// plot margins, link defaults and the editor's mode selectors.
#include "platform/Colour.h"

#include <cstdint>
#include <string>

namespace quillon::core {

// ---- Instrument type and its limits ----
constexpr int InstrumentNornA = 0;
constexpr int InstrumentNornB = 1;
constexpr int InstrumentNornC = 2;

extern int InstrumentType;   // 0 NornA, 1 NornB, 2 NornC
extern bool TenSlotModel;    // the connected NornA is the ten-slot variant

struct InstrumentLimits {
    std::int32_t MaxPoints = 0;  // 0: the type has no point limit of its own
    std::int32_t MinPoints = 8;
    double MaxVpp = 20.0, MinVpp = 0.0;
    double MaxPeriod = 1000000.0, MinPeriod = 0.0;
    double MaxFrequency = 0.0, MinFrequency = 0.0;
    int MaxQuantBits = 32, MinQuantBits = 2;
};

// The limits of an instrument type. A type outside 0..2 takes the NornA
// voltage and period limits and no point limit (MaxPoints 0).
InstrumentLimits ComputeInstrumentLimits(int instrumentType, bool tenSlotModel);
// Stores the limits of the current InstrumentType into the globals below
// (MaxPoints only for a known type).
void ApplyInstrumentLimits();

extern std::int32_t MaxPoints, MinPoints;
extern double MaxVpp, MinVpp, MaxPeriod, MinPeriod, MaxFrequency, MinFrequency;
extern int MaxQuantBits, MinQuantBits;

// Reads InstrumentType from the settings store ("Quillon", "Quillon_Instrument",
// "Instrument", default 0). A stored value that is no type 0..2 reads as 0.
void LoadInstrumentSetting();

// ---- Colours and pens of the analog views ----
using platform::Rgb;
extern Rgb BlackColour, WhiteColour, CurveColour, GridColour, PlotBackColour, AxisLabelColour,
    SelectionColour, SegmentMarkColour, DisabledTextColour, EnabledTextColour, ZoomBandColour,
    LimitLineColour, LimitMarkerColour, LimitFixedColour, VThumbColour, HThumbColour;
extern platform::Pen BlackPen, LimitFixedPen, LimitMarkerPen, CurvePen, LimitLinePen, VThumbPen,
    HThumbPen;

// ---- Plot margins inside a wave window, in pixels ----
extern int PlotMarginLeft, PlotMarginTop, PlotMarginRight, PlotMarginBottom;

// ---- Link settings (read from the store by the link code at start-up) ----
extern int IOType;  // 0 USB, 1 GPIB (reserved), 2 serial
extern std::string ComPort;
extern std::int32_t BaudRate;
extern std::string GpibAddress;

// ---- Selectors and flags ----
extern bool PropertyDialogOk;
extern bool EditSegmentMode;
extern int EditorMode;      // 0 analog tool set, 1 digital
extern int LanguageIndex;   // 0 Chinese, 1 English
extern char DecimalSeparator;
extern int WaveMathMode;
// The wave type the standard-wave dialog preselects when it opens (0 Sine ..
// 8 DC); the dialog puts it back to 0.
extern std::int16_t StandardWaveType;
extern bool AnalogWindowReady;
extern bool SuppressActivate;
extern bool ChildMaximized;
extern bool DigitalFeatureEnabled;
extern bool PrintEngineCreated;
extern bool CursorClipperCreated;

// The analog plot's mouse: the column of the last left press made outside
// the drawing modes (the double click picks the segment under it), and the
// size of the block copies between the plot and its buffers during a
// gesture (twice the plot's width and height).
extern std::int32_t LastClickX;
extern int WaveBlitWidth, WaveBlitHeight;

constexpr int LanguageChinese = 0;
constexpr int LanguageEnglish = 1;

// The start-up defaults, run once by the main window's load.
void InitGlobals();

// Puts every global of this header back to its state at program start.
void ResetGlobals();

}  // namespace quillon::core
