// Decoding of BMP and DIB images into pixels (internal to the bitmap).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/backends/Surface.h"
#include "platform/graphics/Bitmap.h"

namespace platform {

class TStream;

struct TDibImage {
    TBitmapInfoHeader header;
    std::array<std::uint32_t, 3> masks{};  // red, green, blue (bit-field images)
    std::vector<TRGBQuad> colorTable;
    TPixelFormat format = TPixelFormat::pfDevice;
    TSurface pixels;
    std::vector<std::uint8_t> indexes;  // palette images: one byte a pixel, top row first
};

// Reads one image: the 14-byte file header (only "BM" is checked) when
// withFileHeader, the information header (12 to 124 bytes), three bit masks
// after a 40-byte header of a bit-field image, as many colour-table entries as
// colours-used says (all 2^bits when it says 0 for 8 bits or fewer), then
// image-size bytes of pixels (the computed size when it says 0). The stream is
// left right after what was read. Raises EInvalidGraphic with the reason.
TDibImage ReadDib(TStream& stream, bool withFileHeader);

}  // namespace platform
