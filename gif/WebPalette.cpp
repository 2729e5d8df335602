/*
 * Builds the fixed 216-colour web palette, whose red, green and blue levels each step through six
 * values.
 */
#include "gif/WebPalette.h"

#include <vector>

namespace gif {

platform::TPaletteEntry WebPaletteEntry(int index) {
    // Index 100 gives 51*(100/36) = 102, 51*(16%6) = 204 and 51*(100%6) = 204.
    return {static_cast<std::uint8_t>(51 * (index / 36)), static_cast<std::uint8_t>(51 * (index / 6 % 6)),
            static_cast<std::uint8_t>(51 * (index % 6)), 0};
}

platform::HPALETTE WebPalette() {
    std::vector<platform::TPaletteEntry> entries;
    entries.reserve(216);
    for (int index = 0; index < 216; ++index) entries.push_back(WebPaletteEntry(index));
    return platform::CreatePalette(0x300, std::move(entries));
}

}  // namespace gif
