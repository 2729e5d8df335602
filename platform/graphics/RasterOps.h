// Block and stretched copies between canvases with the system's raster
// operations, the masked copy, and the nearest-neighbour mapping every stretch
// uses. Coordinates are canvas coordinates; each canvas clips to its own clip
// rectangle.
//
// Colour conversion in copies follows the system's device contexts: a
// monochrome source draws its 0 bits in the destination's text colour and its
// 1 bits in the destination's background colour; a colour source copied into
// a monochrome destination gives 1 where the pixel equals the source's
// background colour and 0 elsewhere.
//
// These operations announce no change on the canvases; callers that need a
// change notification raise it (TCanvas::Changed).
#pragma once

#include <cstdint>

#include "platform/graphics/Canvas.h"

namespace platform {

using HDC = TCanvas*;

// The raster operation of a masked copy: fore where the mask bit is 1,
// back where it is 0.
constexpr std::uint32_t MAKEROP4(std::uint32_t fore, std::uint32_t back) {
    return ((back << 8) & 0xFF000000u) | fore;
}

// Applies a ternary raster operation to one pixel (24 bits of colour each).
TColor ApplyRop3(std::uint32_t rop, TColor pattern, TColor source, TColor dest);

// Which of sourceLength source pixels the destination pixel i (0 <= i <
// destLength) takes when sourceLength pixels are stretched onto destLength:
// the source pixel under the destination pixel's centre, i.e.
// (2i + 1) x sourceLength div (2 x destLength). Equal lengths map i to i.
int StretchSourceIndex(int i, int destLength, int sourceLength);

// Copies w x h pixels. The brush of dest serves as pattern. Returns false for
// a null canvas or one with nothing to draw on.
bool BitBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, std::uint32_t rop);
// Copies the source rectangle scaled onto the destination rectangle by
// nearest neighbour. Sizes below 1 copy nothing and return false, as does a
// null canvas.
bool StretchBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
                std::uint32_t rop);
// Fills with the brush (PATCOPY), inverts (DSTINVERT), BLACKNESS or WHITENESS.
bool PatBlt(HDC dest, int x, int y, int w, int h, std::uint32_t rop);
// Copies w x h pixels through a monochrome mask: the foreground operation of
// rop4 where the mask bit is 1, the background one where it is 0 (MAKEROP4).
bool MaskBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, TBitmap& mask,
             int mx, int my, std::uint32_t rop4);
// Copies the source rectangle, scaled onto the destination rectangle, through
// the monochrome mask selected into maskDC: the destination stays unchanged
// where the (scaled) mask bit is 1 and takes the source pixel where it is 0.
// The destination's text and background colours are left as they were.
bool MaskedCopy(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
                HDC maskDC, int mx, int my);

}  // namespace platform
