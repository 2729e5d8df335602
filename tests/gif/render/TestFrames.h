// Builds images and frames in memory for the rendering tests: bounds, colour
// tables, pixels and a graphic control extension, set through the object
// model's own operations as the reader would leave them.
#pragma once

#include <cstdint>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "gif/GIFImage.h"
#include "gif/GIFModel.h"

namespace testframes {

inline void SetScreen(gif::TGIFImage& image, int width, int height,
                      std::initializer_list<platform::TColor> globalColors = {}) {
    Internal(image).Header().Descriptor().ScreenWidth = static_cast<std::uint16_t>(width);
    Internal(image).Header().Descriptor().ScreenHeight = static_cast<std::uint16_t>(height);
    for (platform::TColor c : globalColors) Internal(image.ColorMap()).Add(c);
}

// A frame at (left, top) of width x height; pixels, when given, are width x
// height indices, top row first; localColors, when given, make a local table;
// transparentIndex >= 0 adds a control extension with the transparency flag,
// controlExtension one without.
inline gif::TGIFSubImage* AddFrame(gif::TGIFImage& image, int left, int top, int width, int height,
                                   std::vector<platform::TColor> localColors = {},
                                   std::vector<std::uint8_t> pixels = {}, int transparentIndex = -1,
                                   bool controlExtension = false) {
    auto* frame = gif::TInternal<gif::TGIFSubImage>::NewFrame(&image);
    Internal(image.Images()).Add(frame);
    Internal(*frame).DoSetBounds(left, top, width, height);
    for (platform::TColor c : localColors) Internal(frame->ColorMap()).Add(c);
    if (!pixels.empty()) std::copy(pixels.begin(), pixels.end(), frame->PixelData());
    if (transparentIndex >= 0 || controlExtension) {
        auto* control = new gif::TGIFGraphicControlExtension(frame);
        Internal(frame->Extensions()).Add(control);
        if (transparentIndex >= 0) {
            control->SetTransparentColorIndex(transparentIndex);
            control->SetTransparent(true);
        }
    }
    return frame;
}

// Every pixel of a bitmap's picture, top row first.
inline std::vector<platform::TColor> PixelsOf(const platform::TBitmap& bitmap) {
    return bitmap.Pixels().Pixels();
}

}  // namespace testframes
