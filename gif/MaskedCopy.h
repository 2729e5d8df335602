// The masked copy frames and painters draw transparent frames with.
#pragma once

#include "platform/graphics/RasterOps.h"

namespace gif {

// Copies the source rectangle, scaled onto the destination rectangle, through
// the monochrome mask selected into maskDC: where a mask bit is 1 the
// destination keeps its pixel, elsewhere it takes the source pixel. The
// destination's text and background colours are as they were afterwards.
// Returns true.
bool MaskedStretchCopy(platform::HDC dest, int dx, int dy, int dw, int dh, platform::HDC source, int sx,
                       int sy, int sw, int sh, platform::HDC maskDC, int mx, int my);

}  // namespace gif
