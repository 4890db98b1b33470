#pragma once
// Fast raster paths for the wave views: solid one-pixel lines in copy mode,
// clipped to the surface before they are walked, that set exactly the pixels
// Surface::lineTo sets (the end pixel is left undrawn). Long lines that run
// far outside the picture cost only their visible part.
#include "platform/Surface.h"

#include <cstddef>
#include <cstdint>

namespace analog_view {

struct Vertex {
    int x = 0, y = 0;
    bool operator==(const Vertex&) const = default;
};

// A solid one-pixel line from (x0, y0) to (x1, y1) in copy mode, end pixel
// not drawn. Coordinates may lie anywhere within +-2^29.
void FastLine(platform::Surface& s, int x0, int y0, int x1, int y1, platform::Rgb colour);

// A polyline through count vertices with the given pen: the pen moves to
// vertex 0 and draws a line to each following vertex. Solid one-pixel pens in
// copy mode take the fast path, any other pen goes through the surface's own
// line drawing. The surface's current position ends on the last vertex.
void PaintPolyline(platform::Surface& s, const platform::Pen& pen, const Vertex* vertices,
                   std::size_t count);

}  // namespace analog_view
