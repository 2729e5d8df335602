// The fast form of dithered rendering: the same arithmetic as the ditherer
// classes, in two passes over each row.
//
// The first pass carries the error from pixel to pixel. That carry is a chain
// through the whole row, per channel, so the pass keeps it down to one table
// read per pixel and channel: the table is indexed by the channel's value
// times 16 plus its share of error before the division (u below), so that the
// part known early (colour, cell) goes into the table address and the carry
// is the index. The pass does little else: it writes down each entry's code
// (web level and error) and leaves the rest of the work to the second pass.
// The three channels' chains overlap.
//
// The second pass works on many pixels at a time: it writes the web indices
// from the codes and turns the errors into the cells the next row reads. A
// pixel with error e gets 3e + 5e' + e'' in its cell, where e' and e'' are
// the last two errors before it in scan order that were not 0: a pixel whose
// error is 0 keeps its cell and passes over. The pass finds e' and e'' among
// the four pixels before each one without branches; the rare pixel with
// fewer than two non-zero errors among its four predecessors is done again
// one by one, and a channel's row with many exact pixels goes pixel after
// pixel.
//
// Each channel has its own planes (cells, codes, errors), so that a vector
// holds one channel of consecutive pixels. The first pass reaches all
// six of its planes from one base address: they lie a fixed stride apart.
//
// Bounds: errors lie in -3..47, so a cell (3e + 5e' + e'') lies in -27..423,
// a carry (7e) in -21..329, and u = 16 x channel + cell + 8 + carry in
// -40..4840, inside the table.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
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
// (carry - kCarryBias). The three channels' rows lie in three tables, so that
// one base address reaches all of them.
struct TColourRows {
    const TQuantEntry* r[256];
    const TQuantEntry* g[256];
    const TQuantEntry* b[256];
};

// One channel of one pixel: finds the channel's entry and moves the carry on.
// keptCell is the channel's cell as the row before left it.
inline const TQuantEntry* DitherChannel(const TQuantEntry* colourRow, std::int32_t keptCell, std::uint64_t& carry) {
    const TQuantEntry* at = colourRow + keptCell;
    // Keeps the address apart from the carry: the chain from pixel to pixel
    // is then one read, at[carry].
    asm("" : "+r"(at));
    std::uint64_t index = carry;
    const TQuantEntry* entry = at + index;
    // The share (cell + carry + 8) div 16 rounds toward zero: for a negative
    // share (entry below the colour's row) that is one more than u >> 4
    // unless it is whole. Rare (about one channel in 800 on a photograph),
    // so a branch the predictor gets right (the empty asm keeps it a branch),
    // not a data dependence on the chain.
    if (__builtin_expect(entry < colourRow, 0)) {
        index += 15;
        asm volatile("" : "+r"(index));
        entry = at + index;
    }
#if defined(__x86_64__)
    // The read straight from at and the index: the processor adds them on the
    // way, a cycle sooner than reading through entry.
    asm("movzwq (%1,%2,4), %0" : "=r"(carry) : "r"(at), "r"(index), "m"(*entry));
#else
    carry = entry->carry;
#endif
    return entry;
}

// Where a row's planes lie: plane k (0..2 the red, green and blue cells, 3..5
// their codes) starts kStride lanes after plane k - 1, and a plane's lane 0
// is position 0. Positions run 0..width + 1; four spare positions on
// each side.
constexpr int kSpare = 4;

// The first pass over a row without transparency, in one direction (kStep +1
// or -1): column x reads its cells at position x going right and x + 2 going
// left, one past the position it would have if the cursor started there
// (as the ditherer classes have it).
template <int kStep, int kStride>
void DitherRow(const std::uint8_t* source, int width, std::int16_t* planes, const TColourRows& colours) {
    const std::int16_t* cells = planes + (kStep > 0 ? 0 : 2);
    std::uint16_t* codes = reinterpret_cast<std::uint16_t*>(planes + (kStep > 0 ? 0 : 2) + 3 * kStride);
    std::uint64_t carryR = kCarryBias, carryG = kCarryBias, carryB = kCarryBias;
    int x = kStep > 0 ? 0 : width - 1;
    for (int n = width; n > 0; --n, x += kStep) {
        const std::uint8_t index = source[x];
        codes[x] = DitherChannel(colours.r[index], cells[x], carryR)->code;
        codes[x + kStride] = DitherChannel(colours.g[index], cells[x + kStride], carryG)->code;
        codes[x + 2 * kStride] = DitherChannel(colours.b[index], cells[x + 2 * kStride], carryB)->code;
    }
}

// The same with transparency: transparent pixels get their mask bit and are
// skipped, neither using nor moving the cell cursor, so dithered pixels do
// not sit at fixed positions and the web index is written here. Returns how
// many pixels were dithered.
template <int kStep, int kStride>
int DitherRowMasked(const std::uint8_t* source, std::uint8_t* row, int width, int y, std::int16_t* planes,
                    const TColourRows& colours, TMaskBits& mask, std::uint8_t transparentIndex) {
    std::int16_t* cells = planes + (kStep > 0 ? 0 : width + 1);
    std::uint16_t* codes = reinterpret_cast<std::uint16_t*>(cells + 3 * kStride);
    std::uint64_t carryR = kCarryBias, carryG = kCarryBias, carryB = kCarryBias;
    int x = kStep > 0 ? 0 : width - 1;
    int dithered = 0;
    for (int n = width; n > 0; --n, x += kStep) {
        const std::uint8_t index = source[x];
        if (index == transparentIndex) {
            mask.Set(x, y);
            continue;
        }
        const TQuantEntry* r = DitherChannel(colours.r[index], cells[0], carryR);
        const TQuantEntry* g = DitherChannel(colours.g[index], cells[kStride], carryG);
        const TQuantEntry* b = DitherChannel(colours.b[index], cells[2 * kStride], carryB);
        codes[0] = r->code;
        codes[kStride] = g->code;
        codes[2 * kStride] = b->code;
        row[x] = static_cast<std::uint8_t>(36u * r->code + 6u * g->code + b->code);
        cells += kStep;
        codes += kStep;
        ++dithered;
    }
    return dithered;
}

// ------------------------------------------------------------- second pass

// One row as the second pass sees it, per channel: cells, codes and errors
// at position 0. The row dithered count positions from start, step
// apart. Errors of the four positions before the row's first are 0: never
// written.
struct TSpreadRow {
    std::int16_t* cells[3];
    const std::uint16_t* codes[3];
    std::int16_t* errors[3];
    std::uint8_t* pixels;  // where the web index of position First() + i goes; none with transparency
    int start, step, count;
    // The positions the row used, in memory order: [First(), Last()).
    int First() const { return step > 0 ? start : start - count + 1; }
    int Last() const { return step > 0 ? start + count : start + 1; }
};

// Error and level of one channel of one pixel from its code.
void Quantised(const TSpreadRow& row, int c, int p, std::int32_t& error, std::int32_t& level) {
    const std::uint16_t code = row.codes[c][p];
    level = code & 0xFF;
    error = static_cast<std::int16_t>(code) >> 8;
}

// The last two non-zero errors before position p of channel c in scan order,
// within the row.
void History(const TSpreadRow& row, int c, int p, std::int32_t& below, std::int32_t& behind) {
    const int first = row.First(), last = row.Last();
    std::int32_t found[2] = {0, 0};
    int n = 0;
    for (int j = p - row.step; j >= first && j < last && n < 2; j -= row.step)
        if (const std::int32_t e = row.errors[c][j]) found[n++] = e;
    below = found[0];
    behind = found[1] + 5 * found[0];
}

// Cell p of channel c one by one.
void SpreadCell(const TSpreadRow& row, int c, int p) {
    const std::int32_t e = row.errors[c][p];
    if (e == 0) return;
    std::int32_t below, behind;
    History(row, c, p, below, behind);
    row.cells[c][p] = static_cast<std::int16_t>(behind + 3 * e - kCellBias);
}

// The compiler's generic vectors of kLanes lanes, so that one body serves
// every instruction set it is built for.
template <int kLanes>
struct TLanes;
template <>
struct TLanes<8> {
    typedef std::int16_t TVector __attribute__((vector_size(16)));
    typedef std::uint16_t TUnsigned __attribute__((vector_size(16)));
    typedef std::uint8_t TBytes __attribute__((vector_size(8)));
};
template <>
struct TLanes<16> {
    typedef std::int16_t TVector __attribute__((vector_size(32)));
    typedef std::uint16_t TUnsigned __attribute__((vector_size(32)));
    typedef std::uint8_t TBytes __attribute__((vector_size(16)));
};

// kCount vectors of cells of channel c from position p on. Lanes that need
// to look further back than four positions are checked for once for all
// kCount vectors. The first four positions in scan order have their whole
// history among those four (the spare positions before the row count as
// exact pixels, which changes nothing), so they need no second look.
template <int kLanes, int kCount>
[[gnu::always_inline]] inline void SpreadCells(const TSpreadRow& row, int c, int p) {
    using TVector = typename TLanes<kLanes>::TVector;
    const int back = -row.step;
    const std::int16_t* errors = row.errors[c] + p;
    std::int16_t* cells = row.cells[c] + p;
    TVector unsure[kCount];
    for (int v = 0; v < kCount; ++v) {
        TVector e0, e1, e2, e3, e4, kept;
        std::memcpy(&e0, errors + v * kLanes, sizeof e0);
        std::memcpy(&e1, errors + v * kLanes + back, sizeof e1);
        std::memcpy(&e2, errors + v * kLanes + 2 * back, sizeof e2);
        std::memcpy(&e3, errors + v * kLanes + 3 * back, sizeof e3);
        std::memcpy(&e4, errors + v * kLanes + 4 * back, sizeof e4);
        std::memcpy(&kept, cells + v * kLanes, sizeof kept);
        const TVector z0 = e0 == 0, z1 = e1 == 0, z2 = e2 == 0, z3 = e3 == 0, z4 = e4 == 0;
        // A zero error is all bits clear, so "the first non-zero of a, b" is
        // a | (a == 0 & b).
        const TVector first34 = e3 | (z3 & e4);
        const TVector first234 = e2 | (z2 & first34);
        const TVector below = e1 | (z1 & first234);
        const TVector beforeBelow = z1 ? (z2 ? e4 : first34) : first234;
        const TVector result = z0 ? kept : 3 * e0 + 5 * below + beforeBelow - kCellBias;
        std::memcpy(cells + v * kLanes, &result, sizeof result);
        // Fewer than two non-zero errors among the four before: look further.
        unsure[v] = ~z0 & ((z1 + z2 + z3 + z4) < -2);
    }
    TVector any = unsure[0];
    for (int v = 1; v < kCount; ++v) any |= unsure[v];
    std::uint64_t words[kLanes / 4];
    std::memcpy(words, &any, sizeof words);
    std::uint64_t anyBits = 0;
    for (const std::uint64_t w : words) anyBits |= w;
    if (__builtin_expect(anyBits == 0, 1)) return;
    for (int v = 0; v < kCount; ++v) {
        std::int16_t lanes[kLanes];
        std::memcpy(lanes, &unsure[v], sizeof lanes);
        for (int k = 0; k < kLanes; ++k) {
            const int q = p + v * kLanes + k;
            if (lanes[k] && (q - row.start) * row.step >= 4) SpreadCell(row, c, q);
        }
    }
}

// Errors and web indices of kLanes positions from p on, from their codes.
// Each lane of zeros[c] counts down once for every exact pixel of channel c.
template <int kLanes>
[[gnu::always_inline]] inline void QuantiseLanes(const TSpreadRow& row, int p,
                                                 typename TLanes<kLanes>::TVector (&zeros)[3]) {
    using TVector = typename TLanes<kLanes>::TVector;
    using TUnsigned = typename TLanes<kLanes>::TUnsigned;
    using TBytes = typename TLanes<kLanes>::TBytes;
    // The codes' low bytes sum to the web index; the errors' bytes above
    // them fall off in the narrowing (unsigned, so the sum may wrap).
    TUnsigned level[3];
    for (int c = 0; c < 3; ++c) {
        TUnsigned code;
        std::memcpy(&code, row.codes[c] + p, sizeof code);
        level[c] = code;
        const TVector error = reinterpret_cast<TVector>(code) >> 8;
        std::memcpy(row.errors[c] + p, &error, sizeof error);
        zeros[c] += error == 0;
    }
    if (row.pixels) {
        const TBytes index = __builtin_convertvector(36 * level[0] + 6 * level[1] + level[2], TBytes);
        std::memcpy(row.pixels + (p - row.First()), &index, sizeof index);
    }
}

// The same for position p alone.
inline void QuantiseOne(const TSpreadRow& row, int p, int (&zeros)[3]) {
    std::int32_t level[3];
    for (int c = 0; c < 3; ++c) {
        std::int32_t error;
        Quantised(row, c, p, error, level[c]);
        row.errors[c][p] = static_cast<std::int16_t>(error);
        zeros[c] += error == 0;
    }
    if (row.pixels) row.pixels[p - row.First()] = static_cast<std::uint8_t>(36 * level[0] + 6 * level[1] + level[2]);
}

// Cells of channel c one pixel after another, the way the ditherer classes
// go, ending with the cell after the row's last pixel. Cheap where most
// errors are 0 (flat areas of exact colours), which is where looking four
// pixels back is not enough.
void SpreadCellsInTurn(const TSpreadRow& row, int c) {
    const std::int16_t* errors = row.errors[c];
    std::int16_t* cells = row.cells[c];
    std::int32_t below = 0, behind = 0;
    int q = row.start;
    for (int k = 0; k < row.count; ++k, q += row.step) {
        if (const std::int32_t e = errors[q]) {
            cells[q] = static_cast<std::int16_t>(behind + 3 * e - kCellBias);
            behind = below + 5 * e;
            below = e;
        }
    }
    cells[q] = static_cast<std::int16_t>(behind - kCellBias);
}

// The second pass over a whole row, kLanes positions at a time.
template <int kLanes>
[[gnu::always_inline]] inline void SpreadRowLanes(const TSpreadRow& row) {
    using TVector = typename TLanes<kLanes>::TVector;
    const int first = row.First(), last = row.Last();
    TVector zeroLanes[3] = {};
    int zeros[3] = {0, 0, 0};
    int p = first;
    for (; p + kLanes <= last; p += kLanes) QuantiseLanes<kLanes>(row, p, zeroLanes);
    for (; p < last; ++p) QuantiseOne(row, p, zeros);
    const int end = row.start + row.count * row.step;
    for (int c = 0; c < 3; ++c) {
        std::int16_t lanes[kLanes];
        std::memcpy(lanes, &zeroLanes[c], sizeof lanes);
        for (const std::int16_t n : lanes) zeros[c] -= n;
        // More than one exact pixel in eight: pixel after pixel.
        if (8 * zeros[c] > row.count) {
            SpreadCellsInTurn(row, c);
            continue;
        }
        p = first;
        for (; p + 4 * kLanes <= last; p += 4 * kLanes) SpreadCells<kLanes, 4>(row, c, p);
        for (; p + kLanes <= last; p += kLanes) SpreadCells<kLanes, 1>(row, c, p);
        for (; p < last; ++p) SpreadCell(row, c, p);
        // The cell after the row's last pixel gets what was pending below it.
        std::int32_t below, behind;
        History(row, c, end, below, behind);
        row.cells[c][end] = static_cast<std::int16_t>(behind - kCellBias);
    }
}

using TSpreadRowFunction = void (*)(const TSpreadRow&);

void SpreadRowPlain(const TSpreadRow& row) { SpreadRowLanes<8>(row); }

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] void SpreadRowAvx2(const TSpreadRow& row) { SpreadRowLanes<16>(row); }

TSpreadRowFunction ChooseSpreadRow(TDitherVectors vectors) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return vectors == TDitherVectors::Widest && avx2 ? SpreadRowAvx2 : SpreadRowPlain;
}
#else
TSpreadRowFunction ChooseSpreadRow(TDitherVectors) { return SpreadRowPlain; }
#endif

template <bool kMask, int kStride>
void DitherFrame(const std::uint8_t* pixels, int width, int height, const TColourRows& colours, TDIB& dib,
                 TMaskBits* mask, std::uint8_t transparentIndex, std::uint8_t transparentFill,
                 const TRowProgress& progress, TDitherVectors vectors) {
    const TSpreadRowFunction spreadRow = ChooseSpreadRow(vectors);
    // Cells and codes; only the lanes a row uses are touched.
    const std::unique_ptr<std::int16_t[]> block(new std::int16_t[6 * static_cast<std::size_t>(kStride)]);
    std::int16_t* planes = block.get() + kSpare;
    for (int c = 0; c < 3; ++c) std::fill_n(planes + c * kStride, width + 2, static_cast<std::int16_t>(-kCellBias));
    // Errors, with their spare positions at 0.
    const int errorStride = width + 2 + 2 * kSpare;
    std::vector<std::int16_t> errorPlanes(3 * static_cast<std::size_t>(errorStride), 0);

    TSpreadRow spread{};
    for (int c = 0; c < 3; ++c) {
        spread.cells[c] = planes + c * kStride;
        spread.codes[c] = reinterpret_cast<const std::uint16_t*>(planes + (3 + c) * kStride);
        spread.errors[c] = errorPlanes.data() + c * errorStride + kSpare;
    }
    for (int y = 0; y < height; ++y) {
        if (y % 32 == 0 && progress) progress(y);
        std::uint8_t* row = dib.RowPointer(y);
        const std::uint8_t* source = pixels + static_cast<std::size_t>(width) * y;
        const bool leftToRight = y % 2 == 0;
        spread.start = leftToRight ? 0 : width + 1;
        spread.step = leftToRight ? 1 : -1;
        if constexpr (kMask) {
            std::memset(row, transparentFill, static_cast<std::size_t>(width));
            spread.count = leftToRight
                               ? DitherRowMasked<1, kStride>(source, row, width, y, planes, colours, *mask, transparentIndex)
                               : DitherRowMasked<-1, kStride>(source, row, width, y, planes, colours, *mask,
                                                              transparentIndex);
            spread.pixels = nullptr;
        } else {
            if (leftToRight)
                DitherRow<1, kStride>(source, width, planes, colours);
            else
                DitherRow<-1, kStride>(source, width, planes, colours);
            spread.count = width;
            spread.pixels = row;
        }
        spreadRow(spread);
    }
}

// Plane strides: a narrow one that keeps the block small, and one for the
// widest frames (65535 pixels). Each is five cache lines more than a multiple
// of 4 KiB, so that the same pixel's lanes in the six planes fall in
// different cache sets and never look alike to the processor's check of
// reads against pending writes (which compares addresses modulo 4 KiB).
constexpr int kNarrowStride = 2048 + 160;
constexpr int kWideStride = 65536 + 160;
static_assert(kWideStride >= 65535 + 2 + 2 * kSpare, "room for the widest frame");

template <bool kMask>
void DitherFrameOfWidth(const std::uint8_t* pixels, int width, int height, const TColourRows& colours, TDIB& dib,
                        TMaskBits* mask, std::uint8_t transparentIndex, std::uint8_t transparentFill,
                        const TRowProgress& progress, TDitherVectors vectors) {
    if (width + 2 + 2 * kSpare <= kNarrowStride)
        DitherFrame<kMask, kNarrowStride>(pixels, width, height, colours, dib, mask, transparentIndex,
                                          transparentFill, progress, vectors);
    else
        DitherFrame<kMask, kWideStride>(pixels, width, height, colours, dib, mask, transparentIndex,
                                        transparentFill, progress, vectors);
}

}  // namespace

void RenderDitheredRows(const std::uint8_t* pixels, int width, int height,
                        const std::uint8_t* colors, int count, TDIB& dib, TMaskBits* mask,
                        std::uint8_t transparentIndex, const TRowProgress& progress, TDitherVectors vectors) {
    const TDitherColours table = DitherColours(colors, count);
    const TQuantEntry* quant = QuantTable();
    TColourRows colours;
    for (int i = 0; i < 256; ++i) {
        colours.r[i] = quant + 16 * table[i][0];
        colours.g[i] = quant + 16 * table[i][1];
        colours.b[i] = quant + 16 * table[i][2];
    }
    if (mask) {
        DitherFrameOfWidth<true>(pixels, width, height, colours, dib, mask, transparentIndex,
                                 TransparentFill(table, transparentIndex), progress, vectors);
    } else {
        DitherFrameOfWidth<false>(pixels, width, height, colours, dib, nullptr, 0, 0, progress, vectors);
    }
}

}  // namespace gif
