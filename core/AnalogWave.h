#pragma once
// The analog waveform document: points, segment table, undo copy, view,
// selection, modes and display state of one analog window, and the ten
// window slots that hold them. Flags are bool here; files write 1 and 0.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillon::platform {
class Surface;
}

namespace quillon::analog_view {
class WaveFrm;  // the analog child window (window side)
}

namespace quillon::core {

struct WavePoint {
    double X = 0.0;  // the point's index
    double Y = 0.0;  // normalised level, -1..+1 of Vpp / 2
};

enum WaveTypeCode : int {
    WaveSine = 0, WaveSquare = 1, WaveRamp = 2, WavePulse = 3, WaveExpRise = 4,
    WaveExpFall = 5, WaveNoise = 6, WaveSinc = 7, WaveDC = 8, WaveNone = 9
};

// The texts of the standard-wave types, in code order.
extern const std::array<const char*, 10> WaveTypeNames;

constexpr int SegmentFree = -1;
constexpr int SegmentStandard = 0;

struct SegmentRecord {
    std::int16_t Kind = SegmentFree;  // -1 free, 0 standard
    std::int32_t StartIndex = 0;
    std::int32_t FirstIndex = 0;      // always equal to StartIndex
    std::int32_t EndIndex = 0;        // inclusive
    std::int16_t WaveType = 0;
    std::int32_t Length = 0;          // EndIndex - StartIndex + 1
    float Amplitude = 0.0f;           // volts
    float Offset = 0.0f;              // volts
    std::int32_t Cycles = 0;
    float Phase = 0.0f;               // degrees
    std::int16_t Duty = 0;            // percent
    std::int32_t PulseWidth = 0;      // points
    std::int32_t PulseSlope = 0;      // points
    std::int16_t Symmetry = 0;        // percent
    std::int16_t OverZero = 0;
    float Damp = 0.0f;

    bool operator==(const SegmentRecord&) const = default;
};

// The drawing buffers are made and used by the views; the document only
// holds them.
using SurfacePtr = std::shared_ptr<platform::Surface>;

struct AnalogWaveRecord {
    std::int32_t MaxDots = 0;
    std::int32_t DataDots = 0;
    std::int32_t SegmentCount = 0;
    std::int32_t BackupDataDots = 0;
    std::int32_t BackupSegmentCount = 0;
    std::vector<SegmentRecord> Segments;
    std::vector<SegmentRecord> BackupSegments;
    std::vector<WavePoint> Points;
    std::vector<WavePoint> BackupPoints;

    // The six off-screen buffers (absent when null).
    SurfacePtr OverlayBuffer;  // the picture before a gesture drew rubber bands
    SurfacePtr GridBuffer;     // grid and axis picture of the plot
    SurfacePtr PlotBuffer;     // the plotted curve
    SurfacePtr LimitBuffer;    // the grid picture with the limit lines
    SurfacePtr VThumbBuffer;   // vertical scroll thumb
    SurfacePtr HThumbBuffer;   // horizontal scroll thumb

    double Vpp = 0.0;
    double DefaultOffset = 0.0;
    double Period = 0.0;
    std::int32_t ViewStart = 0, ViewEnd = 0;
    double ViewTop = 0.0, ViewBottom = 0.0;
    std::int32_t SavedViewStart = 0, SavedViewEnd = 0;
    double SavedViewTop = 0.0, SavedViewBottom = 0.0;

    bool HasSelection = false;
    bool SelectAll = false;
    std::int32_t SelStart = 0, SelEnd = 0;
    std::int32_t SelLength = 0;
    std::int32_t SelPixel1 = 0, SelPixel2 = 0;
    bool SelRestart = false;
    bool AnchorPastEnd = false;
    std::int32_t LastIndex = 0;
    std::int32_t BackupLastIndex = 0;
    bool SelStartOnSegment = false, SelEndOnSegment = false;
    bool SegmentPicked = false;
    std::int32_t PickedSegment = 0;
    std::int32_t SelFirstSegment = 0, SelLastSegment = 0;

    bool ShowSegmentMarks = false;
    bool ShowGrid = false;
    bool DotLink = false;
    std::int16_t Quantization = 0;
    bool ShowTime = false;
    bool XLimitOn = false, YLimitOn = false;
    bool DragX1 = false, DragX2 = false, DragY1 = false, DragY2 = false;
    bool LimitFixed = false;
    float LimitY2 = 0.0f, LimitY1 = 0.0f;
    float LimitX1 = 0.0f, LimitX2 = 0.0f;
    bool LimitOn = false;
    bool UndoAvailable = false, ResumeAvailable = false;
    std::int32_t MouseX = 0, MouseY = 0;

    // Typed values of the line, point and zoom panels; empty while nothing
    // is typed. A level is the number as typed, in its unit (1 volts, 1000
    // millivolts).
    std::optional<std::int32_t> LineX1;
    std::optional<double> LineY1;
    std::int16_t LineY1Unit = 1;
    std::optional<std::int32_t> LineX2;
    std::optional<double> LineY2;
    std::int16_t LineY2Unit = 1;
    std::optional<std::int32_t> EditX;
    std::optional<double> EditY;
    std::int16_t EditYUnit = 1;
    std::int16_t ZoomVY1Unit = 1; std::optional<double> ZoomVY1 = 0.0;
    std::int16_t ZoomVY2Unit = 1; std::optional<double> ZoomVY2 = 0.0;
    std::int16_t ZoomY1Unit = 1;  std::optional<double> ZoomY1 = 0.0;
    std::int16_t ZoomY2Unit = 1;  std::optional<double> ZoomY2 = 0.0;

    float VThumbX = 0.0f, VThumbY = 0.0f;
    bool YZoomed = false;
    bool VThumbDrag = false;
    float VThumbSpan = 0.0f;
    float HThumbX = 0.0f, HThumbY = 0.0f;
    bool XZoomed = false;
    bool HThumbDrag = false;
    float HThumbSpan = 0.0f;

    std::int32_t ZoomIndex1 = 0; double ZoomValue1 = 0.0;
    std::int32_t ZoomIndex2 = 0; double ZoomValue2 = 0.0;
    float ZoomAnchorX = 0.0f, ZoomAnchorY = 0.0f;
    float ZoomDragY = 0.0f;
    bool ExpandToSuit = false;
    bool ZoomXMode = false, ZoomYMode = false, ZoomRegionMode = false, ZoomCenterMode = false;
    bool ZoomUndoAvailable = false;
    bool Printing = false;
    bool CursorTrack = false;
    float CursorX = 0.0f, CursorY = 0.0f;
    std::int32_t CursorIndex = 0;
    double CursorVolts = 0.0;
    bool SelectMode = false;
    bool HandDraw = false;
    bool LineDraw = false;
    std::int32_t DrawLeft = 0, DrawRight = 0;
    bool Drawing = false;
    std::int32_t LastDrawX = 0;
    float LastDrawY = 0.0f;
    std::int32_t PrevVertexX = 0;
    bool LineInProgress = false;
    bool PointEdit = false;
    std::string WaveName;
    std::int32_t PlotWidth = 0, PlotHeight = 0;
    bool Modified = false;
    std::string FilePath;
    std::string OpenPath;
};

// ---- Window slots 0..9 (index 10 exists and is never handed out) ----
constexpr int AnalogSlotCount = 11;
constexpr int MaxAnalogWindows = 10;

extern std::array<AnalogWaveRecord, AnalogSlotCount> AnalogWaves;
extern std::array<analog_view::WaveFrm*, AnalogSlotCount> AnalogWindowForms;
extern std::array<bool, AnalogSlotCount> AnalogSlotUsed;
extern int AnalogWindowCount;
extern int CurrentAnalogWave;

// ---- The point clipboard, shared by all analog windows ----
extern std::vector<double> ClipPoints;  // levels of the copied points
extern std::int32_t ClipPointCount;

// The lowest free slot 0..9, or nothing when all ten are taken.
std::optional<int> FindFreeAnalogSlot();

// Resets the editing, view-mode and display state of the slot's record.
void ResetAnalogWaveRecord(int slot);

// The analog slot of a window tag (0..9), or -1 for a digital tag or none.
int AnalogSlotOfTag(int tag);
// The slot of the active child window when it is analog, else -1.
int ActiveAnalogSlot();

// Puts every slot, the counters and the clipboard back to their state at
// program start (all fields zero, empty or absent).
void ResetAnalogDocuments();

}  // namespace quillon::core
