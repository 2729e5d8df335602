#include "FrameRender.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// The same arithmetic as the ditherer classes, fused into one loop. What makes
// it slow is that each pixel needs the previous pixel's carry, per channel: a
// chain through the whole row. The loop keeps that chain down to one table
// read per pixel and channel: the table is indexed by the channel's value
// times 16 plus its share of error before the division (u below), so that the
// part known early (colour, cell) goes into the table address and the carry is
// the index. Everything else (the level, the cells for the next row) hangs off
// the chain and overlaps with it; the three channels' chains overlap too.
//
// Bounds: errors lie in -3..47, so a cell (3e + 5e' + e'') lies in -27..423,
// a carry (7e) in -21..329, and u = 16 x channel + cell + 8 + carry in
// -40..4840, inside the table.

namespace {

struct TQuantEntry {
    std::uint16_t carry;  // 7 x error + kCarryBias: the next pixel's table index
    std::int8_t error;    // clamped value minus the web level's value
    std::uint8_t level;   // 0..5
};

constexpr int kCarryBias = 21;   // 7 x the most negative error
constexpr int kQuantLow = -64;   // lowest u in the table
constexpr int kQuantHigh = 4928; // one past the highest

struct TQuantTable {
    std::array<TQuantEntry, kQuantHigh - kQuantLow> entries{};
    TQuantTable() {
        for (int u = kQuantLow; u < kQuantHigh; ++u) {
            // u >> 4 rounds the share down; the loop turns negative inexact
            // shares toward zero by reading 15 entries further on.
            const int v = std::clamp(u >> 4, 0, 255);
            const int level = TNetscapeColorLookup::Level(static_cast<std::uint8_t>(v));
            const int error = v - 51 * level;
            entries[u - kQuantLow] = {static_cast<std::uint16_t>(7 * error + kCarryBias),
                                      static_cast<std::int8_t>(error), static_cast<std::uint8_t>(level)};
        }
    }
};

// Entry for u = 0.
const TQuantEntry* QuantTable() {
    static const TQuantTable table;
    return table.entries.data() - kQuantLow;
}

// A frame colour as the loop wants it: per channel, the table entry for
// u = 16 x channel + 8 + (cell - kCarryBias), so that the cell selects the
// entry row and the carry the entry in it.
struct TColourRows {
    const TQuantEntry* r;
    const TQuantEntry* g;
    const TQuantEntry* b;
    const TQuantEntry* unused;
};

// One channel of one pixel: reads the channel's entry and moves the carry on.
// cell is the channel's cell as the row before left it.
inline const TQuantEntry& DitherChannel(const TQuantEntry* colourRow, std::int32_t cell, std::uint32_t& carry) {
    const TQuantEntry* at = colourRow + cell;
    // Keeps the address apart from the carry: the read on the chain is then
    // at[carry] alone, not an addition and a read.
    asm("" : "+r"(at));
    std::uint64_t index = carry;
    // The share (cell + carry + 8) div 16 rounds toward zero: for a negative
    // share that is one more than u >> 4 unless it is whole. Rare (about one
    // channel in 800 on a photograph), so a branch the predictor gets right
    // (the empty asm keeps it a branch), not a data dependence on the chain.
    if (__builtin_expect(static_cast<std::int32_t>(carry) < kCarryBias - 8 - cell, 0)) {
        index += 15;
        asm volatile("" : "+r"(index));
    }
    carry = at[index].carry;
    return at[index];
}

// The mask cursor of a row: a byte and the bit of the next pixel in it.
struct TMaskCursor {
    std::uint8_t* byte;
    unsigned bit;
};

// The first pass over a row, in one direction (kStep +1 or -1): the carries
// from pixel to pixel, the web indices, and each dithered pixel's errors put
// beside its cells (errors[i] for cells[i]). Transparent pixels (kMask) get
// their mask bit and are skipped. Returns how many pixels were dithered.
template <int kStep, bool kMask>
int DitherRow(const std::uint8_t* source, std::uint8_t* row, int width, const std::int16_t* cursor,
              std::int16_t* errors, const TColourRows* colours, TMaskCursor maskCursor,
              std::uint8_t transparentIndex, bool& maskHasBit) {
    std::uint32_t carryR = kCarryBias, carryG = kCarryBias, carryB = kCarryBias;
    int x = kStep > 0 ? 0 : width - 1;
    int dithered = 0;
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
        const TColourRows& c = colours[index];
        const TQuantEntry& r = DitherChannel(c.r, cursor[0], carryR);
        const TQuantEntry& g = DitherChannel(c.g, cursor[1], carryG);
        const TQuantEntry& b = DitherChannel(c.b, cursor[2], carryB);
        errors[0] = r.error;
        errors[1] = g.error;
        errors[2] = b.error;
        row[x] = static_cast<std::uint8_t>(36 * r.level + 6 * g.level + b.level);
        cursor += 3 * kStep;
        errors += 3 * kStep;
        ++dithered;
    }
    return dithered;
}

// The second pass: the cells for the next row from the errors of the first.
// Walking a channel's dithered pixels in scan order, a pixel with error e
// gets behind + 3e in its cell, where behind = e'' + 5e' from the two errors
// before it; an exact pixel (e = 0) keeps its cell and passes over, so the
// two errors are the last two that were not 0. Where e and the two before it
// are all non-zero that is just 3e + 5e' + e'' from the neighbouring cells'
// errors, which SSE2 does 8 cells at a time; the few cells after a zero are
// then redone one by one.
//
// errors and cells line up (3 per column); the columns the row used run from
// start, step apart, count of them, and the errors of the two columns before
// start are 0 (never written). The cell after the last gets behind.
class TErrorSpreader {
public:
    // zeros is scratch space, kept from row to row so it is allocated once.
    TErrorSpreader(std::int16_t* cells, const std::int16_t* errors, int start, int step, int count,
                   std::vector<int>& zeros)
        : cells_(cells), errors_(errors), start_(start), step_(step), count_(count), zeros_(zeros) {
        zeros_.clear();
    }

    void Run() {
        if (count_ > 0) {
            const int lo = step_ > 0 ? start_ : start_ - (count_ - 1), hi = step_ > 0 ? start_ + count_ : start_ + 1;
            Convolve(3 * lo, 3 * hi);
            for (const int i : zeros_) RedoAfterZero(i % 3, (i / 3 - start_) * step_);
        }
        for (int c = 0; c < 3; ++c) {
            std::int32_t below, behind;
            History(c, count_, below, behind);
            cells_[3 * Column(count_) + c] = static_cast<std::int16_t>(behind);
        }
    }

private:
    int Column(int k) const { return start_ + k * step_; }
    std::int32_t Error(int c, int k) const { return errors_[3 * Column(k) + c]; }

    void Convolve(int from, int to) {
        const int back = -3 * step_;  // one pixel back in scan order
        const std::int16_t* e = errors_;
        std::int16_t* cell = cells_;
        int i = from;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; i + 8 <= to; i += 8) {
            const __m128i e0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + i));
            const __m128i e1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + i + back));
            const __m128i e2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + i + 2 * back));
            const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell + i));
            const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(e0, _mm_set1_epi16(3)),
                                                            _mm_mullo_epi16(e1, _mm_set1_epi16(5))), e2);
            const __m128i exact = _mm_cmpeq_epi16(e0, zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cell + i),
                             _mm_or_si128(_mm_and_si128(exact, in), _mm_andnot_si128(exact, sum)));
            unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(exact));
            while (bits) {
                const int lane = __builtin_ctz(bits) / 2;
                zeros_.push_back(i + lane);
                bits &= bits - 1;
                bits &= bits - 1;  // two mask bits per lane
            }
        }
#endif
        for (; i < to; ++i) {
            if (e[i] == 0) {
                zeros_.push_back(i);
                continue;
            }
            cell[i] = static_cast<std::int16_t>(3 * e[i] + 5 * e[i + back] + e[i + 2 * back]);
        }
    }

    // The pending values before pixel k of channel c: the last two non-zero
    // errors before it.
    void History(int c, int k, std::int32_t& below, std::int32_t& behind) const {
        std::int32_t found[2] = {0, 0};
        int n = 0;
        for (int j = k - 1; j >= 0 && n < 2; --j)
            if (const std::int32_t e = Error(c, j)) found[n++] = e;
        below = found[0];
        behind = found[1] + 5 * found[0];
    }

    // Pixel k of channel c is exact: the non-zero pixels after it, up to two
    // in a row, did not have their two errors next to them.
    void RedoAfterZero(int c, int k) {
        // In a run of exact pixels only the last needs it (and the history
        // search then passes over the run once).
        if (k + 1 >= count_ || Error(c, k + 1) == 0) return;
        std::int32_t below, behind;
        History(c, k, below, behind);
        int run = 0;
        for (int j = k + 1; j < count_ && run < 2; ++j) {
            const std::int32_t e = Error(c, j);
            if (e == 0) {
                run = 0;
                continue;
            }
            cells_[3 * Column(j) + c] = static_cast<std::int16_t>(behind + 3 * e);
            behind = below + 5 * e;
            below = e;
            ++run;
        }
    }

    std::int16_t* cells_;
    const std::int16_t* errors_;
    int start_, step_, count_;
    std::vector<int>& zeros_;
};

template <bool kMask>
void DitherFrame(const std::uint8_t* pixels, int width, int height, const TColourRows* colours, TDIB& dib,
                 TMaskBits* mask, std::uint8_t transparentIndex, std::uint8_t transparentFill,
                 const TRowProgress& progress) {
    std::vector<std::int16_t> cells(3 * (static_cast<std::size_t>(width) + 2), 0);
    // Two spare columns on each side, never written: the errors before a
    // row's first pixel are 0 whichever way it runs.
    std::vector<std::int16_t> errorColumns(3 * (static_cast<std::size_t>(width) + 6), 0);
    std::int16_t* errors = errorColumns.data() + 3 * 2;
    std::vector<int> zeros;
    zeros.reserve(3 * static_cast<std::size_t>(width));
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
        const int start = leftToRight ? 0 : width + 1, step = leftToRight ? 1 : -1;
        const std::int16_t* cursor = cells.data() + 3 * start;
        std::int16_t* errorCursor = errors + 3 * start;
        const int dithered =
            leftToRight ? DitherRow<1, kMask>(source, row, width, cursor, errorCursor, colours, maskCursor,
                                              transparentIndex, maskHasBit)
                        : DitherRow<-1, kMask>(source, row, width, cursor, errorCursor, colours, maskCursor,
                                               transparentIndex, maskHasBit);
        TErrorSpreader(cells.data(), errors, start, step, dithered, zeros).Run();
    }
    if (maskHasBit) mask->NoteBit();
}

}  // namespace

void RenderDitheredRows(const std::uint8_t* pixels, int width, int height,
                        const std::uint8_t* colors, int count, TDIB& dib, TMaskBits* mask,
                        std::uint8_t transparentIndex, const TRowProgress& progress) {
    // Indices beyond the table stay black.
    std::array<std::array<std::uint8_t, 3>, 256> table{};
    for (int i = 0; i < count && i < 256; ++i)
        table[i] = {colors[3 * i], colors[3 * i + 1], colors[3 * i + 2]};
    const TQuantEntry* quant = QuantTable() + 8 - kCarryBias;
    std::array<TColourRows, 256> colours{};
    for (int i = 0; i < 256; ++i)
        colours[i] = {quant + 16 * table[i][0], quant + 16 * table[i][1], quant + 16 * table[i][2], nullptr};
    if (mask) {
        std::uint8_t r = table[transparentIndex][0], g = table[transparentIndex][1], b = table[transparentIndex][2];
        TNetscapeColorLookup lookup(nullptr);
        const auto fill = static_cast<std::uint8_t>(lookup.LookupIndex(r, g, b));
        DitherFrame<true>(pixels, width, height, colours.data(), dib, mask, transparentIndex, fill, progress);
    } else {
        DitherFrame<false>(pixels, width, height, colours.data(), dib, nullptr, 0, 0, progress);
    }
}

}  // namespace gif
