#pragma once
// How an analog window comes into being: a new empty wave whose properties
// were just confirmed, a wave read back from the instrument, or an
// oscilloscope trace imported into the active analog window. The windows
// themselves are reached through the window hooks of core/Ports.h.

#include <functional>

namespace quillon::core {

// The slot, within its kind, of the active child window (its tag for an
// analog window, its tag less 10 for a digital one); -1 when none is open.
int PreviousChildSlot();

// A window just built for the slot: the analog tool set (switched to, or its
// edit state reset), then a full redraw.
void ShowAnalogToolSet(int slot);

// Makes the window of a new, empty wave (the property dialog has filled the
// record of the lowest free slot): slot, name "Waveform <slot>", window,
// layout, buffers, default limit lines, the analog tool set and a full
// redraw. An eleventh window is refused with "Exceed maximum file numbers
// limit". On return CurrentAnalogWave is the new slot. When memory runs out
// for the window or its buffers, "Not enough memory." is told and no window,
// slot or wave of it remains. True when the window was made.
bool NewAnalogWave();

// Opens the window of a wave that the read-back dialog put into `slot`
// (DataDots points, Vpp, Period and WaveName filled): one free segment over
// all points, quantisation 12, the default limit lines, modified, always in
// the normal style (ChildMaximized is cleared). A record without points is
// refused: false, and nothing changes. When memory runs out for the undo
// copy, the window or its buffers, "Not enough memory." is told, the wave
// read is given up and no window or slot of it remains: false.
bool OpenLoadedAnalogWave(int slot);

// Replaces the wave of the active analog window by an oscilloscope trace
// that the user picks. The window keeps its name, paths, quantisation and
// limit lines; the wave counts as modified; no undo copy is taken. A
// cancelled or unusable file, a trace without points, an all-zero trace or
// one without a sample rate leaves the wave as it was; so does a trace that
// memory cannot be found for ("Not enough memory." is told).
void ImportWaveFile();

// The wave of a slot whose window has closed gives its memory back: its
// points, segment table and undo copy are emptied and its counts are 0.
void ReleaseClosedWave(int slot);

// Takes back the window of a slot that a command could not finish (memory
// ran out): the window and its buffers gone, the slot free again and the
// wave's memory returned; the toolbar follows the window that stays active.
void DiscardUnfinishedAnalogWindow(int slot);
// How the window side removes such a window at once, without the close
// question (analog_view/WaveFrm.cpp, analog_view::InstallAnalogWindowHooks).
void SetAnalogWindowDiscarder(std::function<void(int slot)> discard);

// The reset of the slot's editing state followed by the analog toolbar's
// refresh.
void ResetAnalogEditState(int slot);

}  // namespace quillon::core
