/*
 * Maps a recall fraction to a colour by blending each channel linearly between fixed stops, and
 * picks black or white text for a colour by its weighted luminance.
 */
#include "alphabet/RecallColour.h"

#include <algorithm>
#include <cmath>

namespace alphabet {

using namespace platform;

namespace {

struct TStop {
    double recall;
    TColor colour;
};
// The five box colours the bars always had, now at these recalls.
constexpr TStop kStops[] = {{0.6, RGB(0xC8, 0x28, 0x28)},
                            {0.8, RGB(0xE8, 0x78, 0x20)},
                            {0.9, RGB(0xE0, 0xC0, 0x20)},
                            {0.95, RGB(0x90, 0xC8, 0x30)},
                            {0.99, RGB(0x20, 0x98, 0x40)}};

int Channel(TColor c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

}  // namespace

TColor RecallColour(double recall) {
    // A recall at or below the first stop gets the first colour, and so does NaN, since every
    // comparison with NaN is false.
    if (!(recall > kStops[0].recall)) return kStops[0].colour;  // NaN too
    for (std::size_t i = 1; i < std::size(kStops); ++i) {
        if (recall > kStops[i].recall) continue;
        const TStop& a = kStops[i - 1];
        const TStop& b = kStops[i];
        // For example, recall 0.85 lies between 0.8 and 0.9, so t is 0.5 and each channel is the
        // rounded midpoint.
        const double t = (recall - a.recall) / (b.recall - a.recall);
        const auto mix = [&](int shift) {
            return static_cast<int>(std::lround(Channel(a.colour, shift) + t * (Channel(b.colour, shift) -
                                                                                 Channel(a.colour, shift))));
        };
        return RGB(mix(0), mix(8), mix(16));
    }
    return kStops[std::size(kStops) - 1].colour;
}

TColor TextColourOn(TColor colour) {
    const double luma = 0.299 * Channel(colour, 0) + 0.587 * Channel(colour, 8) + 0.114 * Channel(colour, 16);
    // A luma below 140 out of 255 counts as dark, so it gets white text.
    return luma < 140 ? clWhite : clBlack;
}

}  // namespace alphabet
