// A frame's colours dithered as the engine dithers its bitmap, for a program
// that draws frames itself (implemented in FrameRender.cpp).
#pragma once

#include <cstdint>

#include "gif/GIFObjects.h"

namespace gif {

// The colours a frame's pixels show when it draws dithered (goDither), for a
// program that draws frames without the engine's bitmaps: its palette indices
// (width x height, top row first) dithered onto the 216-colour web palette,
// as the frame's own bitmap is, from colors (count entries: the table the
// frame's pixels index; indices at or past count dither as black). With
// transparent, the pixels of transparentIndex are left out of the error
// diffusion, as a transparent frame's are, and get that entry's nearest web
// colour. Writes width x height colours to out. GIFException "No global or
// local color table defined" when count is 0.
void DitherFrameColors(const std::uint8_t* pixels, int width, int height, const TGIFColor* colors, int count,
                       bool transparent, std::uint8_t transparentIndex, TGIFColor* out);

}  // namespace gif
