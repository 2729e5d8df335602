// The application icon from the program's resources: a group icon that names
// an icon image (bitmap header with doubled height, colour table, colour
// pixels, then the 1-bit AND mask).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

struct TIconImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // 0xAARRGGBB, top row first; AND-mask bits are transparent
};

// Decodes one icon image (1, 4, 8, 24 or 32 bits per pixel). Raises
// EInvalidGraphic for data it cannot read.
TIconImage DecodeIconImage(const std::uint8_t* data, std::int64_t size);
// The first image of the named group icon (type GROUP_ICON, its images of
// type ICON named by number); an empty image when the resource is missing.
TIconImage LoadIconResource(std::string_view groupName);

}  // namespace platform
