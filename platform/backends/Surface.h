// A block of pixels drawn on: bitmaps and window back buffers keep one each.
// Pixels are TColor values (0x00BBGGRR), top row first. A monochrome surface
// holds only black (bit 0) and white (bit 1).
#pragma once

#include <vector>

#include "platform/core/Types.h"

namespace platform {

class TSurface {
public:
    TSurface() = default;
    TSurface(int width, int height, TColor fill = clWhite) { Resize(width, height, fill); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Monochrome() const { return monochrome_; }
    // Turning monochrome on maps each pixel to black or white (white only
    // where it was white).
    void SetMonochrome(bool on);

    // New size; the old pixels stay at the top-left, new ones get fill.
    void Resize(int width, int height, TColor fill = clWhite);
    void Fill(TColor color);

    TColor* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const TColor* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    TColor Pixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, TColor c) { Row(y)[x] = monochrome_ ? (c == clWhite ? clWhite : clBlack) : c; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    TRect BoundsRect() const { return {0, 0, width_, height_}; }
    std::vector<TColor>& Pixels() { return pixels_; }
    const std::vector<TColor>& Pixels() const { return pixels_; }

private:
    int width_ = 0, height_ = 0;
    bool monochrome_ = false;
    std::vector<TColor> pixels_;
};

}  // namespace platform
