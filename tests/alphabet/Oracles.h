// What the window should show, worked out here from the resource bytes by
// their documented layouts rather than through the platform's own readers:
// the button bitmaps (8-bit DIBs, shared colour table, bottom row first) and
// the writing panel's photograph (5-6-5 pixels after the stored picture's
// headers and colour table, bottom row first).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/core/Types.h"

namespace alphabettest {

inline constexpr int kButtonSize = 29;
inline constexpr int kPanelWidth = 192, kPanelHeight = 144;

struct TPictureOracle {
    int width = 0, height = 0;
    std::vector<platform::TColor> pixels;  // top row first
    platform::TColor At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline const platform::TResource& NeedResource(const std::string& name, std::string_view type) {
    const platform::TResource* r = platform::FindResource(name, type);
    if (r == nullptr) throw std::runtime_error("missing resource " + name);
    return *r;
}

// A button bitmap: 40-byte header, 256 table entries (blue, green, red, 0),
// rows of 32 bytes holding 29 indexes.
inline TPictureOracle ButtonPicture(const std::string& name) {
    const platform::TResource& r = NeedResource(name, platform::RT_BITMAP);
    const std::uint8_t* table = r.data + 40;
    const std::uint8_t* rows = table + 256 * 4;
    TPictureOracle p{kButtonSize, kButtonSize, {}};
    for (int y = 0; y < kButtonSize; ++y) {
        const std::uint8_t* row = rows + (kButtonSize - 1 - y) * 32;
        for (int x = 0; x < kButtonSize; ++x) {
            const std::uint8_t* q = table + row[x] * 4;
            p.pixels.push_back(platform::RGB(q[2], q[1], q[0]));
        }
    }
    return p;
}

// The key colour a transparent button leaves undrawn: its bottom-left pixel.
inline platform::TColor KeyColour(const TPictureOracle& p) { return p.At(0, p.height - 1); }

// The photograph inside the stored picture value: 12 bytes of class name and
// size, then 14 + 40 + 12 + 1024 bytes of headers, masks and table.
inline TPictureOracle Photograph() {
    const platform::TResource& r = NeedResource("TFORM1_PICTURE", platform::RT_RCDATA);
    const std::uint8_t* pixels = r.data + 12 + 14 + 40 + 12 + 1024;
    auto widen = [](unsigned v, int bits) {
        return static_cast<std::uint8_t>((v << (8 - bits)) | (v >> (2 * bits - 8)));
    };
    TPictureOracle p{kPanelWidth, kPanelHeight, {}};
    for (int y = 0; y < kPanelHeight; ++y) {
        const std::uint8_t* row = pixels + (kPanelHeight - 1 - y) * kPanelWidth * 2;
        for (int x = 0; x < kPanelWidth; ++x) {
            const unsigned v = row[2 * x] | row[2 * x + 1] << 8;
            p.pixels.push_back(platform::RGB(widen(v >> 11, 5), widen((v >> 5) & 63, 6), widen(v & 31, 5)));
        }
    }
    return p;
}

}  // namespace alphabettest
