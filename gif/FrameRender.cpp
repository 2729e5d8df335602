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

// One channel of one pixel; returns the web level. prepared is 16 x the
// channel value + the cell + 8, all known before the previous pixel is done,
// so that only one addition, one shift and one table read lie on the path of
// the carry from pixel to pixel.
inline int DitherChannel(std::intptr_t prepared, std::int32_t& cell, std::intptr_t& carry, std::int32_t& below,
                         std::int32_t& belowBehind, std::intptr_t value16, const TQuantEntry* quant) {
    const std::intptr_t u = prepared + carry;
    // u >> 4 is the value plus its share of error rounded down; the share is
    // rounded toward zero, one more for a negative inexact share (rare).
    std::intptr_t v = u >> 4;
    if (__builtin_expect(u < value16 && (u & 15) != 0, 0)) ++v;
    const TQuantEntry& q = quant[v];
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

// A frame colour as the loop wants it: each channel times 16.
struct TColour16 {
    std::int32_t r, g, b, unused;
};

// The mask cursor of a row: a byte and the bit of the next pixel in it.
struct TMaskCursor {
    std::uint8_t* byte;
    unsigned bit;
};

// One row in one direction (kStep +1 or -1); returns where the error cursor
// ended. Transparent pixels (kMask) get their mask bit and are skipped.
template <int kStep, bool kMask>
std::int32_t* DitherRow(const std::uint8_t* source, std::uint8_t* row, int width, std::int32_t* cursor,
                        const TColour16* colours, const TQuantEntry* quant, TMaskCursor maskCursor,
                        std::uint8_t transparentIndex, bool& maskHasBit) {
    std::intptr_t carryR = 0, carryG = 0, carryB = 0;
    std::int32_t belowR = 0, belowG = 0, belowB = 0, behindR = 0, behindG = 0, behindB = 0;
    int x = kStep > 0 ? 0 : width - 1;
    for (int n = width; n > 0; --n, x += kStep) {
        const std::uint8_t index = source[x];
        if constexpr (kMask) {
            const bool skip = index == transparentIndex;
            if (skip) {
                *maskCursor.byte |= static_cast<std::uint8_t>(maskCursor.bit);
                maskHasBit = true;
            }
            if constexpr (kStep > 0) {
                maskCursor.bit >>= 1;
                if (maskCursor.bit == 0) { maskCursor.bit = 0x80u; ++maskCursor.byte; }
            } else {
                maskCursor.bit <<= 1;
                if (maskCursor.bit == 0x100u) { maskCursor.bit = 1u; --maskCursor.byte; }
            }
            if (skip) continue;  // neither uses nor moves the error cursor
        }
        const TColour16& c = colours[index];
        const int r = DitherChannel(c.r + cursor[0] + 8, cursor[0], carryR, belowR, behindR, c.r, quant);
        const int g = DitherChannel(c.g + cursor[1] + 8, cursor[1], carryG, belowG, behindG, c.g, quant);
        const int b = DitherChannel(c.b + cursor[2] + 8, cursor[2], carryB, belowB, behindB, c.b, quant);
        row[x] = static_cast<std::uint8_t>(36 * r + 6 * g + b);
        cursor += 3 * kStep;
    }
    cursor[0] = behindR;
    cursor[1] = behindG;
    cursor[2] = behindB;
    return cursor;
}

template <bool kMask>
void DitherFrame(const std::uint8_t* pixels, int width, int height, const TColour16* colours, TDIB& dib,
                 TMaskBits* mask, std::uint8_t transparentIndex, std::uint8_t transparentFill,
                 const TRowProgress& progress) {
    const TQuantEntry* quant = QuantTable();
    std::vector<std::int32_t> cells(3 * (static_cast<std::size_t>(width) + 2), 0);
    const int lastByte = (width + 7) / 8 - 1;
    const unsigned lastBit = 1u << ((8 - width % 8) % 8);
    bool maskHasBit = false;
    for (int y = 0; y < height; ++y) {
        if (y % 32 == 0 && progress) progress(y);
        std::uint8_t* row = dib.RowPointer(y);
        const std::uint8_t* source = pixels + static_cast<std::size_t>(width) * y;
        const bool leftToRight = y % 2 == 0;
        TMaskCursor maskCursor{nullptr, 0};
        if constexpr (kMask) {
            std::memset(row, transparentFill, static_cast<std::size_t>(width));
            maskCursor = leftToRight ? TMaskCursor{mask->Row(y), 0x80u} : TMaskCursor{mask->Row(y) + lastByte, lastBit};
        }
        if (leftToRight)
            DitherRow<1, kMask>(source, row, width, cells.data(), colours, quant, maskCursor, transparentIndex,
                                maskHasBit);
        else
            DitherRow<-1, kMask>(source, row, width, cells.data() + 3 * (width + 1), colours, quant, maskCursor,
                                 transparentIndex, maskHasBit);
    }
    if (maskHasBit) mask->NoteBit();
}

}  // namespace

void RenderDitheredRows(const std::uint8_t* pixels, int width, int height,
                        const std::uint8_t* colors, int count, TDIB& dib, TMaskBits* mask,
                        std::uint8_t transparentIndex, const TRowProgress& progress) {
    // Indices beyond the table stay black.
    std::array<TColour16, 256> colours{};
    for (int i = 0; i < count && i < 256; ++i)
        colours[i] = {16 * colors[3 * i], 16 * colors[3 * i + 1], 16 * colors[3 * i + 2], 0};
    if (mask) {
        const TColour16 c = colours[transparentIndex];
        std::uint8_t r = static_cast<std::uint8_t>(c.r / 16), g = static_cast<std::uint8_t>(c.g / 16),
                     b = static_cast<std::uint8_t>(c.b / 16);
        TNetscapeColorLookup lookup(nullptr);
        const auto fill = static_cast<std::uint8_t>(lookup.LookupIndex(r, g, b));
        DitherFrame<true>(pixels, width, height, colours.data(), dib, mask, transparentIndex, fill, progress);
    } else {
        DitherFrame<false>(pixels, width, height, colours.data(), dib, nullptr, 0, 0, progress);
    }
}

}  // namespace gif
