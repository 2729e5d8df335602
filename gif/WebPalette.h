// The fixed 216-colour palette frames are dithered onto on palette displays.
#pragma once

#include "platform/graphics/Palette.h"

namespace gif {

// Entry 36r + 6g + b of the web palette, for r, g, b from 0 to 5: (51r, 51g,
// 51b), flags 0.
platform::TPaletteEntry WebPaletteEntry(int index);

// A new palette (version 0x300) of the 216 entries. The caller owns the handle.
platform::HPALETTE WebPalette();

}  // namespace gif
