// The fixed 216-colour palette frames are dithered onto on palette displays.
#pragma once

#include "platform/graphics/Palette.h"

namespace gif {

// A new palette (version 0x300, 216 entries, flags 0); entry 36r + 6g + b for
// r, g, b from 0 to 5 is (51r, 51g, 51b). The caller owns the handle.
platform::HPALETTE WebPalette();

}  // namespace gif
