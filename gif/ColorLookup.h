// Colour lookups: map a colour to an index of a fixed palette. The dithered
// rendering path maps every frame onto the 216-colour web palette with one.
#pragma once

#include <cstdint>

#include "platform/graphics/Graphic.h"

namespace gif {

class TColorLookup {
public:
    // The palette is what a lookup searches; lookups with a fixed palette ignore it.
    explicit TColorLookup(platform::HPALETTE palette);
    virtual ~TColorLookup() = default;

    // Index of the entry standing for (red, green, blue); the entry's own
    // colour comes back through the three references.
    virtual int LookupIndex(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) = 0;

    int Colors() const { return colors_; }

protected:
    int colors_ = 0;
};

// The 6 x 6 x 6 web palette: no search, each channel falls into one of six
// levels, 51 apart.
class TNetscapeColorLookup final : public TColorLookup {
public:
    explicit TNetscapeColorLookup(platform::HPALETTE palette);

    int LookupIndex(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) override {
        const std::uint8_t r = Level(red), g = Level(green), b = Level(blue);
        red = static_cast<std::uint8_t>(51 * r);
        green = static_cast<std::uint8_t>(51 * g);
        blue = static_cast<std::uint8_t>(51 * b);
        return Index(r, g, b);
    }

    // The web index of three levels.
    static int Index(int red, int green, int blue) { return 36 * red + 6 * green + blue; }

    // (c + 3) div 51: 0-47, 48-98, 99-149, 150-200, 201-251 and 252-255.
    static std::uint8_t Level(std::uint8_t channel) {
        return static_cast<std::uint8_t>((channel + 3u) / 51u);
    }
};

}  // namespace gif
