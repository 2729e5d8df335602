/*
 * Keeps the pixels in step with the monochrome flag: while the flag is set, turning it on,
 * resizing and filling store only black or white.
 */
#include "platform/backends/Surface.h"

#include <algorithm>

namespace platform {

void TSurface::SetMonochrome(bool on) {
    if (on == monochrome_) return;
    monochrome_ = on;
    if (on)
        for (TColor& c : pixels_) c = (c & 0xFFFFFF) == clWhite ? clWhite : clBlack;
}

void TSurface::Resize(int width, int height, TColor fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    if (monochrome_) fill = fill == clWhite ? clWhite : clBlack;
    std::vector<TColor> next(static_cast<std::size_t>(width) * height, fill);
    const int w = std::min(width, width_), h = std::min(height, height_);
    // Only the overlap of the old and new sizes is copied, row by row, because the row length
    // changes with the width.
    for (int y = 0; y < h; ++y) std::copy_n(Row(y), w, next.data() + static_cast<std::size_t>(y) * width);
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
}

void TSurface::Fill(TColor color) {
    if (monochrome_) color = color == clWhite ? clWhite : clBlack;
    std::fill(pixels_.begin(), pixels_.end(), color);
}

}  // namespace platform
