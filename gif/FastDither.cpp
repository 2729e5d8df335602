// The fast form of dithered rendering: the same arithmetic as the ditherer
// classes, in two passes over each row.
//
// The first pass carries the error from pixel to pixel. That carry is a chain
// through the whole row, per channel, so the pass keeps it down to one table
// read per pixel and channel: the table is indexed by the channel's value
// times 16 plus its share of error before the division (u below), so that the
// part known early (colour, cell) goes into the table address and the carry
// is the index. The entry also gives the pixel's level and error, which the
// pass writes out as a code per channel; the three channels' chains overlap.
//
// The second pass turns those errors into the cells the next row reads. A
// pixel with error e gets 3e + 5e' + e'' in its cell, where e' and e'' are the
// last two errors before it in scan order that were not 0: a pixel whose
// error is 0 keeps its cell and passes over. The pass finds e' and e'' among
// the four pixels before each one, many pixels at a time, without branches;
// the rare pixel with fewer than two non-zero errors among its four
// predecessors is done again one by one.
//
// Bounds: errors lie in -3..47, so a cell (3e + 5e' + e'') lies in -27..423,
// a carry (7e) in -21..329, and u = 16 x channel + cell + 8 + carry in
// -40..4840, inside the table.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ColorLookup.h"
#include "DIBWriter.h"
#include "FrameRender.h"

namespace gif {

namespace {

// code: the web level in the low byte, the error in the high byte (as a
// signed byte). Summing 36, 6 and 1 times the three channels' codes gives the
// web index in the low byte, whatever the errors.
struct TQuantEntry {
    std::uint16_t carry;  // 7 x error + kCarryBias: the next pixel's table index
    std::uint16_t code;
};

constexpr int kCarryBias = 21;   // 7 x the most negative error
// Cells are kept less this, so that a pixel's table entry lies below its
// colour's row exactly when its share of error is negative.
constexpr int kCellBias = kCarryBias - 8;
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
                                      static_cast<std::uint16_t>(level | (error & 0xFF) << 8)};
        }
    }
};

// Entry for u = 0.
const TQuantEntry* QuantTable() {
    static const TQuantTable table;
    return table.entries.data() - kQuantLow;
}

// A frame colour as the loop wants it: per channel, the table entry for
// u = 16 x channel. The kept cell (cell - kCellBias) moves from there to the
// entry row, the carry to the entry in it: u = 16 x channel + cell + 8 +
// (carry - kCarryBias).
// The three channels' rows lie in three tables, so that one base address
// reaches all of them.
struct TColourRows {
    const TQuantEntry* r[256];
    const TQuantEntry* g[256];
    const TQuantEntry* b[256];
};

// One channel of one pixel: reads the channel's entry, moves the carry on and
// gives the code. keptCell is the channel's cell as the row before left it.
inline std::uint16_t DitherChannel(const TQuantEntry* colourRow, std::int32_t keptCell, std::uint32_t& carry) {
    const TQuantEntry* at = colourRow + keptCell;
    // Keeps the address apart from the carry: the chain from pixel to pixel
    // is then an addition and a read.
    asm("" : "+r"(at));
    const TQuantEntry* entry = at + carry;
    // The share (cell + carry + 8) div 16 rounds toward zero: for a negative
    // share (entry below the colour's row) that is one more than u >> 4
    // unless it is whole. Rare (about one channel in 800 on a photograph),
    // so a branch the predictor gets right (the empty asm keeps it a branch),
    // not a data dependence on the chain.
    if (__builtin_expect(entry < colourRow, 0)) {
        entry += 15;
        asm volatile("" : "+r"(entry));
    }
    carry = entry->carry;
    return entry->code;
}

// The mask cursor of a row: a byte and the bit of the next pixel in it.
struct TMaskCursor {
    std::uint8_t* byte;
    unsigned bit;
};

// The first pass over a row, in one direction (kStep +1 or -1): the carries
// from pixel to pixel, the web indices, and each dithered pixel's codes put
// beside its cells (codes[i] for cells[i], three per pixel). Transparent
// pixels (kMask) get their mask bit and are skipped. Returns how many pixels
// were dithered.
template <int kStep, bool kMask>
int DitherRow(const std::uint8_t* source, std::uint8_t* row, int width, const std::int16_t* cells,
              std::uint16_t* codes, const TColourRows& colours, TMaskCursor maskCursor,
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
        const std::uint16_t r = DitherChannel(colours.r[index], cells[0], carryR);
        const std::uint16_t g = DitherChannel(colours.g[index], cells[1], carryG);
        const std::uint16_t b = DitherChannel(colours.b[index], cells[2], carryB);
        codes[0] = r;
        codes[1] = g;
        codes[2] = b;
        row[x] = static_cast<std::uint8_t>(36u * r + 6u * g + b);
        cells += 3 * kStep;
        codes += 3 * kStep;
        ++dithered;
    }
    return dithered;
}

// ------------------------------------------------------------- second pass

inline std::int32_t ErrorOf(std::uint16_t code) { return static_cast<std::int16_t>(code) >> 8; }

// The row's cells and codes as the second pass sees them: three lanes (red,
// green, blue) per position, positions in memory order. The row dithered
// count positions from start, step apart; back is the lane offset of the
// position before a lane's in scan order. Codes of the four positions before
// the row's first are 0: never written.
struct TSpreadRow {
    std::int16_t* cells;
    const std::uint16_t* codes;
    int start, step, count;
    int Back() const { return -3 * step; }
    // The lanes the row used, in memory order: [first, last).
    int FirstLane() const { return 3 * (step > 0 ? start : start - count + 1); }
    int LastLane() const { return 3 * (step > 0 ? start + count : start + 1); }
};

// The last two non-zero errors before lane i in scan order, within the row.
void History(const TSpreadRow& row, int i, std::int32_t& below, std::int32_t& behind) {
    const int back = row.Back(), first = row.FirstLane(), last = row.LastLane();
    std::int32_t found[2] = {0, 0};
    int n = 0;
    for (int j = i + back; j >= first && j < last && n < 2; j += back)
        if (const std::int32_t e = ErrorOf(row.codes[j])) found[n++] = e;
    below = found[0];
    behind = found[1] + 5 * found[0];
}

// Lane i one by one.
void SpreadLane(const TSpreadRow& row, int i) {
    const std::int32_t e = ErrorOf(row.codes[i]);
    if (e == 0) return;
    std::int32_t below, behind;
    History(row, i, below, behind);
    row.cells[i] = static_cast<std::int16_t>(behind + 3 * e - kCellBias);
}

// kLanes lanes at a time. The vector types are the compiler's generic ones,
// so one body serves every instruction set it is built for.
template <int kLanes>
[[gnu::always_inline]] inline void SpreadLanes(const TSpreadRow& row) {
    typedef std::int16_t TVector __attribute__((vector_size(2 * kLanes)));
    const int back = row.Back();
    int i = row.FirstLane();
    const int last = row.LastLane();
    for (; i + kLanes <= last; i += kLanes) {
        const std::uint16_t* code = row.codes + i;
        TVector e0, e1, e2, e3, e4;
        std::memcpy(&e0, code, sizeof e0);
        std::memcpy(&e1, code + back, sizeof e1);
        std::memcpy(&e2, code + 2 * back, sizeof e2);
        std::memcpy(&e3, code + 3 * back, sizeof e3);
        std::memcpy(&e4, code + 4 * back, sizeof e4);
        e0 >>= 8;
        e1 >>= 8;
        e2 >>= 8;
        e3 >>= 8;
        e4 >>= 8;
        const TVector z0 = e0 == 0, z1 = e1 == 0, z2 = e2 == 0, z3 = e3 == 0, z4 = e4 == 0;
        // A zero error is all bits clear, so "the first non-zero of a, b" is
        // a | (a == 0 & b).
        const TVector first34 = e3 | (z3 & e4);
        const TVector first234 = e2 | (z2 & first34);
        const TVector below = e1 | (z1 & first234);
        const TVector second = (z2 & e4) | (~z2 & first34);
        const TVector beforeBelow = (z1 & second) | (~z1 & first234);
        const TVector spread = 3 * e0 + 5 * below + beforeBelow - kCellBias;
        std::int16_t* cell = row.cells + i;
        TVector kept;
        std::memcpy(&kept, cell, sizeof kept);
        const TVector result = (z0 & kept) | (~z0 & spread);
        std::memcpy(cell, &result, sizeof result);
        // Fewer than two non-zero errors among the four before: look further.
        const TVector unsure = ~z0 & ((z1 + z2 + z3 + z4) < -2);
        std::uint64_t words[kLanes / 4];
        std::memcpy(words, &unsure, sizeof words);
        std::uint64_t any = 0;
        for (const std::uint64_t w : words) any |= w;
        if (__builtin_expect(any != 0, 0)) {
            std::int16_t lanes[kLanes];
            std::memcpy(lanes, &unsure, sizeof lanes);
            for (int k = 0; k < kLanes; ++k)
                if (lanes[k]) SpreadLane(row, i + k);
        }
    }
    for (; i < last; ++i) SpreadLane(row, i);
}

void SpreadLanesPlain(const TSpreadRow& row) { SpreadLanes<8>(row); }

using TSpreadLanes = void (*)(const TSpreadRow&);

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] void SpreadLanesAvx2(const TSpreadRow& row) { SpreadLanes<16>(row); }

TSpreadLanes ChooseSpreadLanes(TDitherVectors vectors) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return vectors == TDitherVectors::Widest && avx2 ? SpreadLanesAvx2 : SpreadLanesPlain;
}
#else
TSpreadLanes ChooseSpreadLanes(TDitherVectors) { return SpreadLanesPlain; }
#endif

// The second pass for one row; then the cell after the row's last pixel gets
// what was pending below it.
void SpreadErrors(const TSpreadRow& row, TSpreadLanes spreadLanes) {
    spreadLanes(row);
    const int end = 3 * (row.start + row.count * row.step);
    for (int c = 0; c < 3; ++c) {
        std::int32_t below, behind;
        History(row, end + c, below, behind);
        row.cells[end + c] = static_cast<std::int16_t>(behind - kCellBias);
    }
}

template <bool kMask>
void DitherFrame(const std::uint8_t* pixels, int width, int height, const TColourRows& colours, TDIB& dib,
                 TMaskBits* mask, std::uint8_t transparentIndex, std::uint8_t transparentFill,
                 const TRowProgress& progress, TSpreadLanes spreadLanes) {
    std::vector<std::int16_t> cells(3 * (static_cast<std::size_t>(width) + 2), -kCellBias);
    // Four spare positions on each side, never written: the errors before a
    // row's first pixel are 0 whichever way it runs.
    constexpr int kSpare = 4;
    std::vector<std::uint16_t> codeLanes(3 * (static_cast<std::size_t>(width) + 2 + 2 * kSpare), 0);
    std::uint16_t* codes = codeLanes.data() + 3 * kSpare;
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
        std::uint16_t* codeCursor = codes + 3 * start;
        const int dithered =
            leftToRight ? DitherRow<1, kMask>(source, row, width, cursor, codeCursor, colours, maskCursor,
                                              transparentIndex, maskHasBit)
                        : DitherRow<-1, kMask>(source, row, width, cursor, codeCursor, colours, maskCursor,
                                               transparentIndex, maskHasBit);
        SpreadErrors({cells.data(), codes, start, step, dithered}, spreadLanes);
    }
    if (maskHasBit) mask->NoteBit();
}

}  // namespace

void RenderDitheredRows(const std::uint8_t* pixels, int width, int height,
                        const std::uint8_t* colors, int count, TDIB& dib, TMaskBits* mask,
                        std::uint8_t transparentIndex, const TRowProgress& progress, TDitherVectors vectors) {
    const TSpreadLanes spreadLanes = ChooseSpreadLanes(vectors);
    // Indices beyond the table stay black.
    std::array<std::array<std::uint8_t, 3>, 256> table{};
    for (int i = 0; i < count && i < 256; ++i)
        table[i] = {colors[3 * i], colors[3 * i + 1], colors[3 * i + 2]};
    const TQuantEntry* quant = QuantTable();
    TColourRows colours;
    for (int i = 0; i < 256; ++i) {
        colours.r[i] = quant + 16 * table[i][0];
        colours.g[i] = quant + 16 * table[i][1];
        colours.b[i] = quant + 16 * table[i][2];
    }
    if (mask) {
        std::uint8_t r = table[transparentIndex][0], g = table[transparentIndex][1], b = table[transparentIndex][2];
        TNetscapeColorLookup lookup(nullptr);
        const auto fill = static_cast<std::uint8_t>(lookup.LookupIndex(r, g, b));
        DitherFrame<true>(pixels, width, height, colours, dib, mask, transparentIndex, fill, progress, spreadLanes);
    } else {
        DitherFrame<false>(pixels, width, height, colours, dib, nullptr, 0, 0, progress, spreadLanes);
    }
}

}  // namespace gif
