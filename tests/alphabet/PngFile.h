// Reads a PNG file into a surface with libpng's simplified interface, for
// comparing the window with a picture kept beside the tests.
#pragma once

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backends/Surface.h"

namespace alphabettest {

inline platform::TSurface ReadPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        throw std::runtime_error("cannot decode " + path + ": " + image.message);
    platform::TSurface surface(static_cast<int>(image.width), static_cast<int>(image.height));
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            const png_byte* p = &rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            surface.SetPixel(x, y, platform::RGB(p[0], p[1], p[2]));
        }
    return surface;
}

}  // namespace alphabettest
