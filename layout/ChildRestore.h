#pragma once
// Returns a child window shown in the program's own maximized style to the
// normal layout: normal state at 10500 x 6000 twips, caption strip hidden,
// the caption buttons' normal faces, the pictures laid out anew, fresh
// drawing buffers and a full redraw.
#include <functional>

namespace quillon::layout {

// kind 0: the analog window of `slot`; any other value: the digital window
// of digital slot `slot`. A slot that holds no window is left alone.
void RestoreChildLayout(int slot, int kind);

// The digital variant, installed by the digital window side (none: digital
// windows are left alone).
void SetDigitalChildRestore(std::function<void(int digitSlot)> restore);

}  // namespace quillon::layout
