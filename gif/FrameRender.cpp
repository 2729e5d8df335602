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

// ---------------------------------------------------------------- fast path
//
// The same arithmetic as the ditherer classes, fused into one loop: the three
// channels' error rows interleaved, the running values in locals, and the
// web-palette quantisation of a channel value read from one table that also
// gives the error and the carry. Every value the loop sees is bounded: errors
// lie in -3..47, so cells and carries stay within a few hundred and a pixel
// plus its share of error within -3..303, inside the table's range.

namespace {

struct TQuantEntry {
    std::int16_t carry;  // 7 x error: what the next pixel of the row receives
    std::int8_t error;   // clamped value minus the web level's value
    std::uint8_t level;  // 0..5
};

constexpr int kQuantBias = 256;  // table index of the value 0

struct TQuantTable {
    std::array<TQuantEntry, 3 * kQuantBias> entries{};
    TQuantTable() {
        for (int i = 0; i < 3 * kQuantBias; ++i) {
            const int v = std::clamp(i - kQuantBias, 0, 255);
            const int level = TNetscapeColorLookup::Level(static_cast<std::uint8_t>(v));
            const int error = v - 51 * level;
            entries[i] = {static_cast<std::int16_t>(7 * error), static_cast<std::int8_t>(error),
                          static_cast<std::uint8_t>(level)};
        }
    }
};

const TQuantEntry* QuantTable() {
    static const TQuantTable table;
    return table.entries.data() + kQuantBias;
}

// One channel of one pixel; returns the web level.
inline int DitherChannel(std::int32_t& cell, std::intptr_t& carry, std::int32_t& below,
                         std::int32_t& belowBehind, int value, const TQuantEntry* quant) {
    // Pointer-sized arithmetic keeps sign extensions off the carry's path
    // from one pixel to the next, which bounds the loop's speed.
    const TQuantEntry* entries = quant + value;
    const std::intptr_t t = cell + carry + 8;
    const std::intptr_t share = (t + ((t >> (8 * sizeof t - 1)) & 15)) >> 4;  // t / 16 toward zero
    const TQuantEntry& q = entries[share];
    const std::int32_t e = q.error;
    carry = q.carry;
    // An exact pixel leaves the cell and the pending sums as they are.
    if (e != 0) {
        cell = belowBehind + 3 * e;
        belowBehind = below + 5 * e;
        below = e;
    }
    return q.level;
}

template <bool kMask>
void DitherFrame(const std::uint8_t* pixels, int width, int height,
                 const std::array<std::array<std::uint8_t, 3>, 256>& table, TDIB& dib, TMaskBits* mask,
                 std::uint8_t transparentIndex, std::uint8_t transparentFill, const TRowProgress& progress) {
    const TQuantEntry* quant = QuantTable();
    std::vector<std::int32_t> cells(3 * (static_cast<std::size_t>(width) + 2), 0);
    const int lastByte = (width + 7) / 8 - 1;
    const unsigned lastBit = 1u << ((8 - width % 8) % 8);
    int step = 1;
    for (int y = 0; y < height; ++y) {
        if (y % 32 == 0 && progress) progress(y);
        std::uint8_t* row = dib.RowPointer(y);
        const std::uint8_t* source = pixels + static_cast<std::size_t>(width) * y;
        std::int32_t* cursor = cells.data() + (step > 0 ? 0 : 3 * (width + 1));
        std::intptr_t carry[3] = {0, 0, 0};
        std::int32_t below[3] = {0, 0, 0}, behind[3] = {0, 0, 0};
        std::uint8_t* maskByte = nullptr;
        unsigned bit = 0;
        if constexpr (kMask) {
            std::memset(row, transparentFill, static_cast<std::size_t>(width));
            maskByte = mask->Row(y) + (step > 0 ? 0 : lastByte);
            bit = step > 0 ? 0x80u : lastBit;
        }
        for (int x = step > 0 ? 0 : width - 1; x >= 0 && x < width; x += step) {
            const std::uint8_t index = source[x];
            if constexpr (kMask) {
                const bool skip = index == transparentIndex;
                if (skip) {
                    *maskByte |= static_cast<std::uint8_t>(bit);
                    mask->NoteBit();
                }
                if (step > 0) {
                    bit >>= 1;
                    if (bit == 0) { bit = 0x80u; ++maskByte; }
                } else {
                    bit <<= 1;
                    if (bit == 0x100u) { bit = 1u; --maskByte; }
                }
                if (skip) continue;  // neither uses nor moves the error cursor
            }
            const auto& c = table[index];
            const int r = DitherChannel(cursor[0], carry[0], below[0], behind[0], c[0], quant);
            const int g = DitherChannel(cursor[1], carry[1], below[1], behind[1], c[1], quant);
            const int b = DitherChannel(cursor[2], carry[2], below[2], behind[2], c[2], quant);
            row[x] = static_cast<std::uint8_t>(36 * r + 6 * g + b);
            cursor += 3 * step;
        }
        for (int ch = 0; ch < 3; ++ch) cursor[ch] = behind[ch];
        step = -step;
    }
}

}  // namespace

void RenderDitheredRows(const std::uint8_t* pixels, int width, int height,
                        const std::uint8_t* colors, int count, TDIB& dib, TMaskBits* mask,
                        std::uint8_t transparentIndex, const TRowProgress& progress) {
    std::array<std::array<std::uint8_t, 3>, 256> table{};
    for (int i = 0; i < count && i < 256; ++i)
        table[i] = {colors[3 * i], colors[3 * i + 1], colors[3 * i + 2]};
    if (mask) {
        auto c = table[transparentIndex];
        TNetscapeColorLookup lookup(nullptr);
        const auto fill = static_cast<std::uint8_t>(lookup.LookupIndex(c[0], c[1], c[2]));
        DitherFrame<true>(pixels, width, height, table, dib, mask, transparentIndex, fill, progress);
    } else {
        DitherFrame<false>(pixels, width, height, table, dib, nullptr, 0, 0, progress);
    }
}

}  // namespace gif
