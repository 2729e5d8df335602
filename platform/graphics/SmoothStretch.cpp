/*
 * Scales a whole source surface bilinearly onto a target rectangle. SmoothStretch works out one
 * horizontal tap for each written column up front. For each target row it takes one vertical tap,
 * then blends each pixel from the two source rows and two columns those taps name. Only the part
 * of place inside both clip and the target's bounds is written.
 */
#include "platform/graphics/SmoothStretch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

// Where a target pixel's centre falls in the source, as the first of the two
// source pixels to blend and the second one's weight out of 256.
struct TTap {
    int first, second;
    std::uint32_t weight;
};

TTap TapFor(int target, int targetLength, int sourceLength) {
    // Gives the target pixel's centre in source units times 256, less half a pixel. For example, 4
    // target pixels from 2 source ones give -64, 64, 192 and 320, clamped to 0 and 256, so the
    // edges repeat the outer source pixels.
    const std::int64_t scaled = (2 * std::int64_t(target) + 1) * sourceLength * 256 / (2 * std::int64_t(targetLength)) - 128;
    const std::int64_t clamped = std::clamp<std::int64_t>(scaled, 0, std::int64_t(sourceLength - 1) * 256);
    const int first = static_cast<int>(clamped >> 8);
    return {first, std::min(first + 1, sourceLength - 1), static_cast<std::uint32_t>(clamped & 255)};
}

// Blends two 0x00BBGGRR colours channel by channel, b's weight out of 256.
TColor Blend(TColor a, TColor b, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    // Red and blue share one multiply: the two weights sum to 256, so red's product stays below
    // bit 16 and never carries into blue.
    const std::uint32_t redBlue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8;
    const std::uint32_t green = ((a & 0x00FF00) * keep + (b & 0x00FF00) * weight) >> 8;
    return (redBlue & 0xFF00FF) | (green & 0x00FF00);
}

}  // namespace

void SmoothStretch(const TSurface& source, TSurface& target, const TRect& place, const TRect& clip) {
    if (source.Width() <= 0 || source.Height() <= 0 || place.IsEmpty()) return;
    const TRect area = IntersectRect(IntersectRect(place, clip), target.BoundsRect());
    if (area.IsEmpty()) return;
    std::vector<TTap> columns(static_cast<std::size_t>(area.Width()));
    for (int x = area.Left; x < area.Right; ++x)
        columns[x - area.Left] = TapFor(x - place.Left, place.Width(), source.Width());
    for (int y = area.Top; y < area.Bottom; ++y) {
        const TTap row = TapFor(y - place.Top, place.Height(), source.Height());
        const TColor* upper = source.Row(row.first);
        const TColor* lower = source.Row(row.second);
        TColor* out = target.Row(y) + area.Left;
        for (const TTap& c : columns) {
            const TColor top = Blend(upper[c.first], upper[c.second], c.weight);
            const TColor bottom = Blend(lower[c.first], lower[c.second], c.weight);
            *out++ = Blend(top, bottom, row.weight);
        }
    }
}

}  // namespace platform
