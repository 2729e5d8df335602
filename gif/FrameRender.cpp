#include "gif/FrameRender.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "gif/ColorLookup.h"
#include "gif/DIBWriter.h"
#include "gif/FloydSteinberg.h"

namespace gif {

namespace {

void MarkTransparent(const std::uint8_t* row, int width, std::uint8_t transparentIndex,
                     std::uint8_t* maskRow, TMaskBits& mask) {
    std::uint8_t any = 0;
    for (int x = 0; x < width; x += 8) {
        const int n = width - x < 8 ? width - x : 8;
        std::uint8_t bits = 0;
        for (int i = 0; i < n; ++i)
            bits |= static_cast<std::uint8_t>((row[x + i] == transparentIndex) << (7 - i));
        maskRow[x >> 3] = bits;
        any |= bits;
    }
    if (any) mask.NoteBit();
}

}  // namespace

void RenderDirectRows(const std::uint8_t* pixels, int width, int height, TDIB& dib,
                      TMaskBits* mask, std::uint8_t transparentIndex, const TRowProgress& progress) {
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = dib.RowPointer(y);
        if (y % 32 == 0 && progress) progress(y);
        const std::uint8_t* source = pixels + static_cast<std::size_t>(width) * y;
        std::memcpy(row, source, static_cast<std::size_t>(width));
        if (mask) MarkTransparent(source, width, transparentIndex, mask->Row(y), *mask);
    }
}

TDitherColors DitherColors(const std::uint8_t* colors, int count) {
    TDitherColors table{};
    for (int i = 0; i < count && i < 256; ++i)
        table[i] = {colors[3 * i], colors[3 * i + 1], colors[3 * i + 2]};
    return table;
}

std::uint8_t TransparentFill(const TDitherColors& table, std::uint8_t transparentIndex) {
    std::uint8_t r = table[transparentIndex][0], g = table[transparentIndex][1], b = table[transparentIndex][2];
    TNetscapeColorLookup lookup(nullptr);
    return static_cast<std::uint8_t>(lookup.LookupIndex(r, g, b));
}

void RenderDitheredRowsExact(const std::uint8_t* pixels, int width, int height,
                             const std::uint8_t* colors, int count, TDIB& dib, TMaskBits* mask,
                             std::uint8_t transparentIndex, const TRowProgress& progress) {
    const TDitherColors table = DitherColors(colors, count);
    TNetscapeColorLookup lookup(nullptr);
    TFloydSteinbergDitherer ditherer(width, &lookup);
    const std::uint8_t transparentFill = mask ? TransparentFill(table, transparentIndex) : 0;

    for (int y = 0; y < height; ++y) {
        if (y % 32 == 0 && progress) progress(y);
        std::uint8_t* row = dib.RowPointer(y);
        const std::uint8_t* source = pixels + static_cast<std::size_t>(width) * y;
        const int step = ditherer.ScanDirection;
        int x = ditherer.Column();
        if (!mask) {
            for (; x >= 0 && x < width; x += step) {
                const auto& c = table[source[x]];
                row[x] = static_cast<std::uint8_t>(ditherer.DitherPixel(c[0], c[1], c[2]));
            }
        } else {
            std::memset(row, transparentFill, static_cast<std::size_t>(width));
            for (; x >= 0 && x < width; x += step) {
                const std::uint8_t index = source[x];
                if (index == transparentIndex) {
                    mask->Set(x, y);
                    ditherer.SkipPixel();
                } else {
                    const auto& c = table[index];
                    row[x] = static_cast<std::uint8_t>(ditherer.DitherPixel(c[0], c[1], c[2]));
                }
            }
        }
        ditherer.EndRow();
    }
}

}  // namespace gif
