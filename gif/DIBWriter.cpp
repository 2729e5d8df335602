/*
 * Builds one BMP image inside a single vector and hands it to a bitmap. The constructor only
 * checks the format and the dimensions and works out the sizes. The first RowPointer call
 * allocates the vector and fills in the headers and the colour table. Callers then write each row
 * through RowPointer, and Finish moves the vector into a memory stream that the bitmap loads. Rows
 * are addressed top-down but stored bottom row first.
 */
#include "gif/DIBWriter.h"

#include <cstring>
#include <new>

#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

namespace gif {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

}  // namespace

TDIBWriter::TDIBWriter(platform::TBitmap* bitmap, platform::TPixelFormat pixelFormat, int width,
                       int height, platform::HPALETTE palette)
    : TDIB(bitmap, pixelFormat), width_(width), height_(height), palette_(palette) {
    if (pixelFormat == platform::TPixelFormat::pf8bit)
        bitsPerPixel_ = 8;
    else if (pixelFormat == platform::TPixelFormat::pf24bit)
        bitsPerPixel_ = 24;
    else
        RaiseGIF(sUnsupportedPixelFormat);
    if (width == 0 || height == 0) RaiseGIF(sInvalidImageDimensions);
    // Each row is rounded up to a whole number of 32-bit words: a width of 29 at 24 bits gives
    // (696 + 31) & ~31 = 704 bits, 88 bytes.
    rowSize_ = static_cast<int>(((static_cast<std::int64_t>(width) * bitsPerPixel_ + 31) & ~31LL) / 8);
    // An 8-bit image adds a colour table of 256 entries of 4 bytes each.
    headerSize_ = kInfoHeaderSize + (bitsPerPixel_ == 8 ? 1024 : 0);
    pixelSize_ = static_cast<std::int64_t>(rowSize_) * height;
}

void TDIBWriter::AllocateBlocks() {
    image_.clear();
    pixels_ = nullptr;
    const std::int64_t offset = kFileHeaderSize + headerSize_;
    const std::int64_t total = offset + pixelSize_;
    // The BMP file header holds 32-bit sizes.
    if (width_ < 0 || height_ < 0 || total > 0xFFFFFFFFLL)
        throw platform::EOutOfMemory(GIFMessage(sDIBAllocFailed));
    try {
        // Rows are written whole, padding included, before anyone reads them,
        // but a fresh block keeps the padding bytes defined.
        image_.assign(static_cast<std::size_t>(total), 0);
    } catch (const std::bad_alloc&) {
        // Leaving the vector empty keeps pixels_ null, so a later RowPointer tries again.
        image_ = {};
        throw platform::EOutOfMemory(GIFMessage(sDIBAllocFailed));
    }
    std::uint8_t* p = image_.data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, static_cast<std::uint32_t>(total));
    // For an 8-bit image the pixel offset is 14 + 40 + 1024 = 1078.
    Put32(p + 10, static_cast<std::uint32_t>(offset));

    std::uint8_t* info = p + kFileHeaderSize;
    Put32(info, kInfoHeaderSize);
    Put32(info + 4, static_cast<std::uint32_t>(width_));
    Put32(info + 8, static_cast<std::uint32_t>(height_));  // positive: bottom row first
    Put16(info + 12, 1);
    Put16(info + 14, static_cast<std::uint32_t>(bitsPerPixel_));
    // compression none, image size 0, resolutions 0 (already zero)
    if (bitsPerPixel_ == 8) {
        // A call with a count of 0 only asks how many entries there are. The answer is clamped to
        // 0..256, and table slots past n stay zero from the assign.
        int n = palette_ ? platform::GetPaletteEntries(palette_, 0, 0, nullptr) : 0;
        if (n > 256) n = 256;
        if (n < 0) n = 0;
        std::vector<platform::TPaletteEntry> entries(static_cast<std::size_t>(n));
        if (n > 0) n = platform::GetPaletteEntries(palette_, 0, n, entries.data());
        std::uint8_t* table = info + kInfoHeaderSize;
        for (int i = 0; i < n; ++i) {
            table[4 * i] = entries[i].peBlue;
            table[4 * i + 1] = entries[i].peGreen;
            table[4 * i + 2] = entries[i].peRed;
        }
        // The table is always written at its full 256 entries, so it claims all of them as used.
        Put32(info + 32, 256);                          // colours used
        Put32(info + 36, static_cast<std::uint32_t>(n));  // colours important
    }
    pixels_ = p + offset;
}

std::uint8_t* TDIBWriter::RowPointer(int row) {
    if (!pixels_) AllocateBlocks();
    if (!pixels_) RaiseGIF(sNoDIB);
    if (row < 0 || row >= height_)
        throw platform::EInvalidGraphicOperation(GIFMessage(sScanLineIndex));
    // Row 0 is the last stored row: with a height of 144 it starts at rowSize_ * 143.
    return pixels_ + static_cast<std::int64_t>(rowSize_) * (height_ - 1 - row);
}

void TDIBWriter::Finish() {
    if (!pixels_) return;
    // Moving the vector avoids a copy. Clearing pixels_ makes a second Finish return early and
    // makes a later RowPointer allocate a fresh image.
    platform::TMemoryStream stream(std::move(image_));
    image_ = {};
    pixels_ = nullptr;
    bitmap_->LoadFromStream(stream);
}

}  // namespace gif
