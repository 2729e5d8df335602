// Building a frame's 8-bit image row by row and handing it to a platform
// bitmap as one BMP image in memory: file header, information header, a
// 256-entry colour table from a palette, then the rows, bottom row first.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Palette.h"

namespace gif {

// Something that receives an image row by row.
class TDIB {
public:
    // bitmap receives the image; it is not owned.
    TDIB(platform::TBitmap* bitmap, platform::TPixelFormat pixelFormat)
        : bitmap_(bitmap), pixelFormat_(pixelFormat) {}
    virtual ~TDIB() = default;
    TDIB(const TDIB&) = delete;
    TDIB& operator=(const TDIB&) = delete;

    // The bytes of row (0 is the top row).
    virtual std::uint8_t* RowPointer(int row) = 0;

protected:
    platform::TBitmap* bitmap_;
    platform::TPixelFormat pixelFormat_;
};

class TDIBWriter final : public TDIB {
public:
    // Only pf8bit and pf24bit: GIFException "Unsupported PixelFormat"; a width
    // or height of 0: "Invalid image dimensions". Nothing is allocated yet.
    // The palette (not owned) gives the colour table of an 8-bit image.
    TDIBWriter(platform::TBitmap* bitmap, platform::TPixelFormat pixelFormat, int width,
               int height, platform::HPALETTE palette);

    // Allocates the image on first use (EOutOfMemory "Failed to allocate
    // memory for GIF DIB"); EInvalidGraphicOperation "Scan line index out of
    // range" for a row outside the image.
    std::uint8_t* RowPointer(int row) override;

    // Hands the finished image to the bitmap, which loads it as it loads a BMP
    // file, and frees the blocks. A writer destroyed without it (an error on
    // the way) leaves the bitmap alone.
    void Finish();

    int RowSize() const { return rowSize_; }
    int HeaderBlockSize() const { return headerSize_; }

private:
    void AllocateBlocks();

    int width_, height_;
    int bitsPerPixel_;
    int rowSize_;
    int headerSize_;
    std::int64_t pixelSize_;
    platform::HPALETTE palette_;  // not owned
    // The whole BMP image: the pixel block is its tail, so handing it over
    // costs no copy.
    std::vector<std::uint8_t> image_;
    std::uint8_t* pixels_ = nullptr;
};

}  // namespace gif
