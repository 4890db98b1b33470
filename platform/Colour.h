#pragma once
// Colours, pens and raster operations of the drawing surfaces, as plain
// values the model code can hold without the drawing side.
#include <cstdint>

namespace quillon::platform {

using Rgb = std::uint32_t;  // 0x00RRGGBB

constexpr Rgb MakeRgb(int r, int g, int b) {
    return (static_cast<Rgb>(r & 0xFF) << 16) | (static_cast<Rgb>(g & 0xFF) << 8) |
           static_cast<Rgb>(b & 0xFF);
}
constexpr int RedOf(Rgb c) { return (c >> 16) & 0xFF; }
constexpr int GreenOf(Rgb c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(Rgb c) { return c & 0xFF; }

enum class PenStyle { Solid, Dot };

struct Pen {
    Rgb colour = 0;
    int width = 1;
    PenStyle style = PenStyle::Solid;
};

// How pens, pixels and fills combine with what is there.
enum class RasterOp { Copy, NotXor };

}  // namespace quillon::platform
