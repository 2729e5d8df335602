// The fast form of dithered rendering, in three files that share this one:
//   FastDither.cpp         the chain, the step before it and the frame driver
//   FastDitherVectors.cpp  the last step in the compiler's generic vectors
//   FastDitherAvx512.cpp   the step before and the last step with AVX-512,
//                          built with its own instruction-set flags
// RenderDitheredRows (FrameRender.h) is the way in; the tests hold it byte for
// byte to RenderDitheredRowsExact, the ditherer classes pixel by pixel.
//
// The files' words and what they stand for in TFloydSteinbergDitherer
// (FloydSteinberg.h) and TNetscapeColorLookup (ColorLookup.h):
//   cell      an element of ErrorRow[c], what *ErrorCursor[c] reads: the error
//             in sixteenths the row above left for a pixel. Kept less kCellBias.
//   carry     CarryAhead[c], 7 x the error, for the next pixel of the row; held
//             as a byte offset into the table.
//   share     (*ErrorCursor[c] + CarryAhead[c] + 8) / 16, what Diffused adds.
//   error     wanted[c] - got[c] in DitherPixel.
//   level     TNetscapeColorLookup::Level, 0..5 per channel; the web index
//             is TNetscapeColorLookup::Index of the three levels.
//   below, behind   PendingBelow[c] and PendingBelowBehind[c].
//   exact pixel     of a channel: one whose error is 0; its cell is left alone.
//   aim       the part of a table entry's offset known before the carry: the
//             channel value and the kept cell.
//   chain     the carries from pixel to pixel along a row, each needing the last.
//   plane     one channel's cells, aims or carries for a row (the cell plane is
//             ErrorRow[c]); a position is an index into one.
//   mend      follow the chain again from a pixel whose share rounds up.
#pragma once

#include <algorithm>
#include <cstdint>

namespace gif::fastdither {

constexpr int kCarryBias = 21;   // 7 x the most negative error
// Cells are kept less this, so that a pixel whose kept cell is not negative
// never has a negative share of error.
constexpr int kCellBias = kCarryBias - 8;
constexpr int kQuantLow = -64;   // lowest u in the table
constexpr int kQuantHigh = 4928; // one past the highest
constexpr int kEntrySize = 2;    // bytes of an entry: the carry

// The carry of a row's first pixel (no error yet), as the table holds carries.
constexpr std::uint16_t kStartCarry = kEntrySize * kCarryBias;

// An entry's byte offset shifted right this far is its u >> 4 less
// kQuantLow >> 4: 16 entries of kEntrySize bytes share a value.
constexpr int kValueShift = 5;
static_assert(1 << kValueShift == 16 * kEntrySize);

// Where a row's planes lie: plane k starts kStride lanes after plane k - 1;
// planes 0..2 hold the red, green and blue cells, 3..5 their aims (which the
// last step turns into errors in place), 6..8 their carries. A plane's lane
// 0 is position 0. Positions run 0..width + 1; four spare positions on each
// side.
constexpr int kSpare = 4;
constexpr int kCellPlanes = 0, kAimPlanes = 3, kCarryPlanes = 6, kPlanes = 9;

// Plane strides: a narrow one that keeps the block small, and one for the
// widest frames (65535 pixels). Each is five cache lines more than a multiple
// of 4 KiB, so that the same pixel's lanes in different planes fall in
// different cache sets and never look alike to the processor's check of
// reads against pending writes (which compares addresses modulo 4 KiB).
constexpr int kNarrowStride = 2048 + 160;
constexpr int kWideStride = 65536 + 160;
static_assert(kWideStride >= 65535 + 2 + 2 * kSpare, "room for the widest frame");
// The vector forms read up to 63 columns of a row's channel values and 31
// lanes of a plane past the row's end, masked: no fault, and nothing of it is
// used.

// One row as the last step sees it, per channel: cells, aims (errors once
// found) and carries at position 0. The row dithered count positions from
// start, step apart; the carry before the first is kStartCarry. Errors of
// the four positions before the row's first are 0: never written.
struct TSpreadRow {
    std::int16_t* cells[3];
    std::int16_t* errors[3];  // the aims until the errors replace them
    std::uint16_t* carries[3];
    std::uint8_t* pixels;  // where the web index of position RowFirst + i goes; none with transparency
    int start, step, count;
    bool roundedDown;  // the chain rounded every share down: mend first
    std::uint32_t* scratch;  // room for 2 x (count + 7) / 8 words
    // Per channel, as the AVX-512 aims pass lists them for its last step:
    // how many vectors of 32 positions from RowFirst hold a negative kept
    // cell, then which, in order; only their shares can round up.
    const std::uint32_t* negative;
};

// Mends channel c of a row from the vectors of lanesPerVector positions (from
// RowFirst) listed in found, in scan order; roundsUp[k] has a bit per lane of
// vector k whose share rounds up. In FastDither.cpp, with the chain.
void MendListed(const TSpreadRow& row, int c, int lanesPerVector, const std::uint32_t* roundsUp,
                const std::uint32_t* found, int listed);

// The last step over a row: mending, errors and web indices, then cells.
void SpreadRowPlain(const TSpreadRow& row);  // FastDitherVectors.cpp
void SpreadRowAvx2(const TSpreadRow& row);   // FastDitherVectors.cpp, x86-64 only
void SpreadRowAvx512(const TSpreadRow& row); // FastDitherAvx512.cpp, x86-64 only
// The aims of a row without transparency, listing in negative the vectors
// the last step looks at for shares to mend. FastDitherAvx512.cpp.
template <int kStride>
void AimRowAvx512(const std::uint8_t* source, const std::uint8_t* channelValues, std::int16_t* planes, int first,
                  int width, std::uint32_t* negative);

// Helpers each file gets a copy of, built with that file's own flags.
namespace {

// An entry's place: its byte offset from the table's start. A pixel's entry
// lies at its aim plus the carry from the pixel before.
constexpr int Aim(int channel, int keptCell) { return kEntrySize * (16 * channel + keptCell - kQuantLow); }

// The channel's value, clamped, of the entry at a byte offset: u >> 4 as the
// table has it, from which its level and error follow.
constexpr int EntryValue(int offset) { return std::clamp((offset >> kValueShift) + (kQuantLow >> 4), 0, 255); }
static_assert(EntryValue(Aim(200, 0)) == 200 && EntryValue(Aim(200, -1)) == 199 && EntryValue(Aim(255, 400)) == 255);

// The positions the row used, in memory order: [RowFirst, RowLast).
inline int RowFirst(const TSpreadRow& row) { return row.step > 0 ? row.start : row.start - row.count + 1; }
inline int RowLast(const TSpreadRow& row) { return row.step > 0 ? row.start + row.count : row.start + 1; }
// The position after the row's last pixel in scan order.
inline int RowEnd(const TSpreadRow& row) { return row.start + row.count * row.step; }

// The share of error, (cell + carry + 8) div 16, rounds toward zero. The
// table rounds it down, which differs for a negative share that is not
// whole: that share's entry lies 15 entries further on. Possible only where
// the kept cell is negative.
inline bool RoundsUp(int keptCell, std::uint64_t carry) {
    const int share = kEntrySize * keptCell + static_cast<int>(carry);  // in entries' bytes
    return share < 0 && (share & (kEntrySize * 15)) != 0;
}

}  // namespace

}  // namespace gif::fastdither
