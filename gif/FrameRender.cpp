#include "FrameRender.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "ColorLookup.h"
#include "DIBWriter.h"
#include "FloydSteinberg.h"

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

void RenderDitheredRowsExact(const std::uint8_t* pixels, int width, int height,
                             const std::uint8_t* colors, int count, TDIB& dib, TMaskBits* mask,
                             std::uint8_t transparentIndex, const TRowProgress& progress) {
    // Every index gets a colour: those beyond the table are black, as the
    // direct path shows them, and nothing is read from outside the table.
    std::array<std::array<std::uint8_t, 3>, 256> table{};
    for (int i = 0; i < count && i < 256; ++i)
        table[i] = {colors[3 * i], colors[3 * i + 1], colors[3 * i + 2]};

    TNetscapeColorLookup lookup(nullptr);
    TFloydSteinbergDitherer ditherer(width, &lookup);

    std::uint8_t transparentFill = 0;
    if (mask) {
        auto c = table[transparentIndex];
        transparentFill = static_cast<std::uint8_t>(lookup.LookupIndex(c[0], c[1], c[2]));
    }
    // The bit of a row's last pixel, where a right-to-left scan starts.
    const int lastByte = (width + 7) / 8 - 1;
    const std::uint8_t lastBit = static_cast<std::uint8_t>(1u << ((8 - width % 8) % 8));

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
            std::uint8_t* maskByte = mask->Row(y) + (step > 0 ? 0 : lastByte);
            unsigned bit = step > 0 ? 0x80u : lastBit;
            for (; x >= 0 && x < width; x += step) {
                const std::uint8_t index = source[x];
                if (index == transparentIndex) {
                    *maskByte |= static_cast<std::uint8_t>(bit);
                    mask->NoteBit();
                    ditherer.SkipPixel();
                } else {
                    const auto& c = table[index];
                    row[x] = static_cast<std::uint8_t>(ditherer.DitherPixel(c[0], c[1], c[2]));
                }
                if (step > 0) {
                    bit >>= 1;
                    if (bit == 0) { bit = 0x80u; ++maskByte; }
                } else {
                    bit <<= 1;
                    if (bit == 0x100u) { bit = 1u; --maskByte; }
                }
            }
        }
        ditherer.EndRow();
    }
}

}  // namespace gif
