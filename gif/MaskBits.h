// The bytes of a transparency mask while a frame is rendered: one bit per
// pixel, 1 where the pixel is transparent, the leftmost pixel in the most
// significant bit, each row padded to whole 16-bit words, top row first. This
// is the layout the monochrome mask bitmap is made from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gif {

class TMaskBits {
public:
    TMaskBits(int width, int height)
        : width_(width), rowBytes_(RowBytes(width)),
          bytes_(static_cast<std::size_t>(rowBytes_) * static_cast<std::size_t>(height), 0) {}

    static int RowBytes(int width) { return (width + 15) / 16 * 2; }

    std::uint8_t* Row(int y) { return bytes_.data() + static_cast<std::size_t>(rowBytes_) * y; }
    void Set(int x, int y) {
        Row(y)[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
        hasBit_ = true;
    }
    void NoteBit() { hasBit_ = true; }

    int Width() const { return width_; }
    int RowBytes() const { return rowBytes_; }
    bool HasBit() const { return hasBit_; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    int width_;
    int rowBytes_;
    std::vector<std::uint8_t> bytes_;
    bool hasBit_ = false;
};

}  // namespace gif
