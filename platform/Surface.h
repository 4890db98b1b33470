#pragma once
// Off-screen drawing surface with exact pixels: a QImage (RGB32) with the
// pen, line, pixel, text, fill and copy operations the wave views need.
// Lines follow the classic raster convention: the end pixel is not drawn.
// Nothing is antialiased.
#include "platform/Colour.h"

#include <QImage>

#include <cstdint>
#include <string>

namespace quillon::platform {

class Surface {
public:
    Surface(int width, int height, Rgb fill = 0);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const QImage& image() const { return image_; }
    QImage& image() { return image_; }

    // Direct row access for fast plotting: pixels are 0xFFRRGGBB.
    std::uint32_t* row(int y) { return reinterpret_cast<std::uint32_t*>(image_.scanLine(y)); }
    const std::uint32_t* row(int y) const {
        return reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y));
    }

    void setPen(const Pen& pen) { pen_ = pen; }
    const Pen& pen() const { return pen_; }
    void setRop(RasterOp rop) { rop_ = rop; }
    RasterOp rop() const { return rop_; }

    void moveTo(int x, int y) { curX_ = x; curY_ = y; }
    int currentX() const { return curX_; }
    int currentY() const { return curY_; }
    // Draws from the current position to (x, y), leaving (x, y) undrawn, and
    // moves the current position there.
    void lineTo(int x, int y);

    void setPixel(int x, int y, Rgb colour);
    Rgb pixel(int x, int y) const;  // 0 outside

    void fill(Rgb colour);
    void fillRect(int x, int y, int w, int h, Rgb colour);  // honours the raster op

    // Text at (x, y) as its top-left corner, in the text colour; an opaque
    // background fills the text's box with the back colour first.
    void setTextColour(Rgb colour) { textColour_ = colour; }
    void setBackColour(Rgb colour) { backColour_ = colour; }
    void setOpaqueText(bool on) { opaqueText_ = on; }
    void setFont(const std::string& family, int pixelSize);
    void textOut(int x, int y, const std::string& utf8);
    int textWidth(const std::string& utf8) const;
    int textHeight() const;

    enum class CopyMode { Copy, NotXor };
    // Copies a w x h block from src at (sx, sy) to (dx, dy), clipped to both.
    void copyFrom(const Surface& src, int dx, int dy, int w, int h, int sx, int sy,
                  CopyMode mode = CopyMode::Copy);

    bool saveBmp(const std::string& path) const;

private:
    void plot(int x, int y, Rgb colour);
    void stamp(int x, int y);

    QImage image_;
    Pen pen_;
    RasterOp rop_ = RasterOp::Copy;
    int curX_ = 0, curY_ = 0;
    Rgb textColour_ = 0;
    Rgb backColour_ = 0xFFFFFF;
    bool opaqueText_ = false;
    std::string fontFamily_ = "DejaVu Sans";
    int fontPixels_ = 11;
};

}  // namespace quillon::platform
