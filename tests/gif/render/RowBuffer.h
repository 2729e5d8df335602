// A TDIB that keeps the rows it is given in memory, top row first, so the row
// rendering can be checked without a bitmap.
#pragma once

#include <cstdint>
#include <vector>

#include "gif/DIBWriter.h"

class TRowBuffer final : public gif::TDIB {
public:
    TRowBuffer(int width, int height)
        : TDIB(nullptr, platform::TPixelFormat::pf8bit), width_(width),
          pixels_(static_cast<std::size_t>(width) * height, 0xEE) {}
    std::uint8_t* RowPointer(int row) override { return pixels_.data() + width_ * row; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

private:
    int width_;
    std::vector<std::uint8_t> pixels_;
};
