// The fast form of dithered rendering: the chain, the step before it, and the
// frame driver that runs the three steps over each row and picks the last
// step's instruction set. FastDither.h has the words and the other files.
//
// The carry of error from pixel to pixel is a chain through the whole row,
// per channel: each pixel's share needs the previous pixel's error. So the
// middle step, which follows that chain, does as little as it can: per pixel
// and channel one read of the entry's address (its aim, worked out
// beforehand), one table read (the chain) and one write of the carry found.
// The three channels' chains overlap, and a wide row's two halves are
// followed at once: the second from a guess, taken on from the first's true
// carry afterwards where the guess was wrong.
//
// The table is indexed by u = 16 x channel + cell + 8 + 7 x previous error,
// the share of error before the division, so that the part known early
// (colour, cell) goes into the entry's aim and the carry is the offset from
// it. An entry holds the carry for the next pixel as a byte offset, so that
// the chain is one read straight from aim plus carry.
//
// The chain rounds every share down, which is what the table gives; a
// negative share that is not whole rounds toward zero instead. That can
// happen only where the kept cell is negative (about one channel in 800 on
// a photograph rounds differently), so the step after finds those pixels and
// follows the chain again from each until it meets the carries found before.
//
// The step before works out the aims of a row from its colours and the cells
// the row before left. The step after (FastDitherVectors.cpp,
// FastDitherAvx512.cpp) finds each pixel's web level and error from aim plus
// carry, writes the web indices, and turns the errors into the cells the next
// row reads: a pixel with error e gets 3e + 5e' + e'' in its cell, where e'
// and e'' are the last two errors before it in scan order that were not 0; a
// pixel whose error is 0 keeps its cell and passes over.
//
// Each channel has its own planes (cells, aims, carries), so that a vector
// holds one channel of consecutive pixels, and the planes lie a fixed
// stride apart, so that one base address reaches all of them.
//
// Bounds: errors lie in -3..47, so a cell (3e + 5e' + e'') lies in -27..423,
// a carry (7e) in -21..329, and u in -40..4840, inside the table.

#include "gif/FastDither.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "gif/ColorLookup.h"
#include "gif/DIBWriter.h"
#include "gif/FrameRender.h"

namespace gif {

namespace fastdither {

namespace {

struct TQuantTable {
    // Per u: 7 x error + kCarryBias, as a byte offset from the next pixel's aim.
    std::array<std::uint16_t, kQuantHigh - kQuantLow> carries{};
    TQuantTable() {
        for (int u = kQuantLow; u < kQuantHigh; ++u) {
            // u >> 4 rounds the share down; a negative inexact share rounds
            // toward zero instead, by reading 15 entries further on.
            const int v = std::clamp(u >> 4, 0, 255);
            const int level = TNetscapeColorLookup::Level(static_cast<std::uint8_t>(v));
            carries[u - kQuantLow] = static_cast<std::uint16_t>(kEntrySize * (7 * (v - 51 * level) + kCarryBias));
        }
    }
};

// The table as the chain reads it: aims and carries are byte offsets into it.
const char* QuantTableBytes() {
    static const TQuantTable table;
    return reinterpret_cast<const char*>(table.carries.data());
}

// ------------------------------------------------------------- the chain

// One channel of one pixel: the next carry, from the pixel's aim and the
// carry. Aims are never negative; taken as unsigned, they are read with a
// zero-extending load, which measured quicker than a sign-extending one.
inline std::uint64_t FollowCarry(const char* table, std::uint16_t aim, std::uint64_t carry) {
    const char* at = table + aim;
    // Keeps the address apart from the carry: the chain from pixel to pixel
    // is then one read from at plus carry, with no addition on the way.
    asm("" : "+r"(at));
#if defined(__x86_64__)
    std::uint64_t next;
    asm("movzwq (%1,%2), %0"
        : "=r"(next)
        : "r"(at), "r"(carry), "m"(*reinterpret_cast<const std::uint16_t*>(at + carry)));
    return next;
#else
    std::uint16_t next;
    std::memcpy(&next, at + carry, sizeof next);
    return next;
#endif
}

// The same with the share rounded toward zero; moves aim on where it does.
inline std::uint64_t FollowCarryExactly(const char* table, std::int16_t& aim, int keptCell, std::uint64_t carry) {
    if (__builtin_expect(RoundsUp(keptCell, carry), 0)) aim = static_cast<std::int16_t>(aim + kEntrySize * 15);
    return FollowCarry(table, aim, carry);
}

// Follows one channel's chain again from position q on (going step at a
// time, end excluded), from the carry before q, until it meets the carries
// found before. With cells every share is rounded as it should be (and the
// aims moved on where one rounds up), without them rounded down as the
// chain over a row has them. Returns the last position gone over.
inline int FollowAgain(const char* table, std::int16_t* aims, const std::int16_t* cells, std::uint16_t* carries,
                       int q, int end, int step, std::uint64_t carry) {
    int p = q;
    for (; p != end; p += step) {
        const std::uint64_t next =
            cells ? FollowCarryExactly(table, aims[p], cells[p], carry) : FollowCarry(table, aims[p], carry);
        if (next == carries[p]) return p;
        carries[p] = next;
        carry = next;
    }
    return p - step;
}

// One channel of the two pixels at positions p and p + kStep: their carries
// are written as one word, the lower position's in its low half. Returns the
// second one's carry.
template <int kStep>
[[gnu::always_inline]] inline std::uint64_t FollowPair(const char* table, const std::int16_t* aims,
                                                       std::uint16_t* carries, int p, std::uint64_t carry) {
    constexpr int kLower = kStep > 0 ? 0 : -1;
    constexpr int kFirstShift = kStep > 0 ? 0 : 16, kSecondShift = 16 - kFirstShift;
    const std::uint64_t first = FollowCarry(table, aims[p], carry);
    const std::uint64_t second = FollowCarry(table, aims[p + kStep], first);
    const auto both = static_cast<std::uint32_t>(first << kFirstShift | second << kSecondShift);
    std::memcpy(carries + p + kLower, &both, sizeof both);
    return second;
}

// Rows at least this wide have their chain followed in two halves at once;
// for narrower ones the lead-in would take much of what that saves.
constexpr int kSplitWidth = 128;
// How many pixels before the second half its chain starts, from a row's
// first carry: chains from different carries soon meet, as a difference in
// error shrinks to 7/16 from pixel to pixel, so by the half it has nearly
// always met the true one.
constexpr int kLeadIn = 16;

// The chain over a row without transparency, in one direction (kStep +1 or
// -1) from position start: writes each pixel's carry at its position. Every
// share is rounded down here; the last step mends the few pixels whose share
// rounds up, and what follows from them.
//
// One chain alone waits for each read before the next. So a wide row's
// second half is followed at the same time as its first, from the carry the
// lead-in gives, and once the first half is done its last carry is taken on
// into the second half until it meets the carries found there (on a
// photograph, for one channel of a row in seventeen, over some eight
// pixels). Two chains at a time are bound not by the reads' wait but by how
// many instructions the processor can issue, so the carries of two
// positions are written as one word (reading their aims as one word too
// cost more instructions than it saved).
template <int kStep, int kStride>
void FollowRow(std::int16_t* planes, int start, int width) {
    const char* table = QuantTableBytes();
    // Positions count from start, in scan order; plane offsets per channel.
    std::int16_t* aims = planes + kAimPlanes * kStride + start;
    std::uint16_t* carries = reinterpret_cast<std::uint16_t*>(planes + kCarryPlanes * kStride + start);
    constexpr int kR = 0, kG = kStride, kB = 2 * kStride;
    const int end = width * kStep;
    carries[kR - kStep] = carries[kG - kStep] = carries[kB - kStep] = kStartCarry;
    // Named, not in an array, so that they stay in registers.
    std::uint64_t r = kStartCarry, g = kStartCarry, b = kStartCarry;
    auto followOne = [&](int q) {
        r = FollowCarry(table, aims[kR + q], r);
        g = FollowCarry(table, aims[kG + q], g);
        b = FollowCarry(table, aims[kB + q], b);
        carries[kR + q] = static_cast<std::uint16_t>(r);
        carries[kG + q] = static_cast<std::uint16_t>(g);
        carries[kB + q] = static_cast<std::uint16_t>(b);
    };
    int p = 0;
    if (width >= kSplitWidth) {
        const int secondCount = (width / 2) & ~1;
        const int half = (width - secondCount) * kStep;  // the second half's first position
        std::uint64_t r2 = kStartCarry, g2 = kStartCarry, b2 = kStartCarry;
        for (int q = half - kLeadIn * kStep; q != half; q += kStep) {
            r2 = FollowCarry(table, aims[kR + q], r2);
            g2 = FollowCarry(table, aims[kG + q], g2);
            b2 = FollowCarry(table, aims[kB + q], b2);
        }
        const std::uint64_t guessed[3] = {r2, g2, b2};
        for (int n = secondCount / 2; n > 0; --n, p += 2 * kStep) {
            r = FollowPair<kStep>(table, aims + kR, carries + kR, p, r);
            r2 = FollowPair<kStep>(table, aims + kR, carries + kR, p + half, r2);
            g = FollowPair<kStep>(table, aims + kG, carries + kG, p, g);
            g2 = FollowPair<kStep>(table, aims + kG, carries + kG, p + half, g2);
            b = FollowPair<kStep>(table, aims + kB, carries + kB, p, b);
            b2 = FollowPair<kStep>(table, aims + kB, carries + kB, p + half, b2);
        }
        for (; p != half; p += kStep) followOne(p);
        const std::uint64_t found[3] = {r, g, b};
        for (int c = 0; c < 3; ++c)
            if (found[c] != guessed[c])
                FollowAgain(table, aims + c * kStride, nullptr, carries + c * kStride, half, end, kStep, found[c]);
        return;
    }
    for (; p != end; p += kStep) followOne(p);
}

// The aims of a row without transparency: column x at position x + first.
// channelValues holds each channel's 256 values, one after the other.
template <int kStride>
void AimRowPlain(const std::uint8_t* source, const std::uint8_t* channelValues, std::int16_t* planes, int first,
                 int width, std::uint32_t* /* negative: not worked out here */) {
    for (int c = 0; c < 3; ++c) {
        const std::int16_t* cells = planes + c * kStride + first;
        std::int16_t* aims = planes + (kAimPlanes + c) * kStride + first;
        const std::uint8_t* channel = channelValues + 256 * c;
        for (int x = 0; x < width; ++x) aims[x] = static_cast<std::int16_t>(Aim(channel[source[x]], cells[x]));
    }
}

// The same with transparency, all three steps' first two in one: transparent
// pixels get their mask bit and are skipped, neither using nor moving the
// cell cursor, so dithered pixels do not sit at fixed positions and the web
// index is written here. Returns how many pixels were dithered.
template <int kStep, int kStride>
int DitherRowMasked(const std::uint8_t* source, std::uint8_t* row, int width, int y, std::int16_t* planes,
                    int start, const std::uint8_t* channelValues, TMaskBits& mask, std::uint8_t transparentIndex) {
    const char* table = QuantTableBytes();
    std::int16_t* cells = planes + start;
    std::int16_t* aims = cells + kAimPlanes * kStride;
    std::uint16_t* carries = reinterpret_cast<std::uint16_t*>(cells + kCarryPlanes * kStride);
    std::uint64_t carry[3] = {kStartCarry, kStartCarry, kStartCarry};
    for (int c = 0; c < 3; ++c) carries[c * kStride - kStep] = kStartCarry;
    int x = kStep > 0 ? 0 : width - 1;
    int dithered = 0;
    for (int n = width; n > 0; --n, x += kStep) {
        const std::uint8_t index = source[x];
        if (index == transparentIndex) {
            mask.Set(x, y);
            continue;
        }
        int levels[3];
        for (int c = 0; c < 3; ++c) {
            const int kept = cells[c * kStride];
            std::int16_t& aim = aims[c * kStride];
            aim = static_cast<std::int16_t>(Aim(channelValues[256 * c + index], kept));
            const std::uint64_t in = carry[c];
            carry[c] = FollowCarryExactly(table, aim, kept, in);
            carries[c * kStride] = static_cast<std::uint16_t>(carry[c]);
            levels[c] = TNetscapeColorLookup::Level(static_cast<std::uint8_t>(EntryValue(aim + static_cast<int>(in))));
        }
        row[x] = static_cast<std::uint8_t>(TNetscapeColorLookup::Index(levels[0], levels[1], levels[2]));
        cells += kStep;
        aims += kStep;
        carries += kStep;
        ++dithered;
    }
    return dithered;
}


// Channel c of a row from position q on, in scan order, following the chain
// again with every share rounded as it should be, until it meets the carries
// found before. Returns the last position it went over.
int MendFrom(const TSpreadRow& row, int c, int q) {
    const char* table = QuantTableBytes();
    return FollowAgain(table, row.errors[c], row.cells[c], row.carries[c], q, RowEnd(row), row.step,
                       row.carries[c][q - row.step]);
}

// Mends channel c from those of the positions p + lane (a bit per lane) not
// gone over yet, in scan order. mended is the last position gone over.
inline void MendLanes(const TSpreadRow& row, int c, int p, std::uint32_t lanes, int& mended) {
    while (lanes) {
        const int lane = row.step > 0 ? __builtin_ctz(lanes) : 31 - __builtin_clz(lanes);
        lanes &= ~(1u << lane);
        const int q = p + lane;
        if ((q - mended) * row.step > 0) mended = MendFrom(row, c, q);
    }
}

// The instruction sets a frame is dithered with: the last step, and the
// aims of rows without transparency (the AVX-512 form also lists in negative
// the vectors its last step looks at for shares to mend).
using TSpreadRowFunction = void (*)(const TSpreadRow&);
using TAimRowFunction = void (*)(const std::uint8_t* source, const std::uint8_t* channelValues, std::int16_t* planes,
                                 int first, int width, std::uint32_t* negative);
template <int kStride>
struct TDitherKit {
    TSpreadRowFunction spreadRow;
    TAimRowFunction aimRow;
};

#if defined(__x86_64__) && defined(__GNUC__)
template <int kStride>
TDitherKit<kStride> ChooseKit(TDitherVectors vectors) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool avx512 = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                               __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2");
    if (vectors == TDitherVectors::Widest && avx512) return {SpreadRowAvx512, AimRowAvx512<kStride>};
    if (vectors != TDitherVectors::Baseline && avx2) return {SpreadRowAvx2, AimRowPlain<kStride>};
    return {SpreadRowPlain, AimRowPlain<kStride>};
}
#else
template <int kStride>
TDitherKit<kStride> ChooseKit(TDitherVectors) {
    return {SpreadRowPlain, AimRowPlain<kStride>};
}
#endif

// ------------------------------------------------------------- the frame

template <bool kMask, int kStride>
void DitherFrame(const std::uint8_t* pixels, int width, int height, const std::uint8_t* channelValues, TDIB& dib,
                 TMaskBits* mask, std::uint8_t transparentIndex, std::uint8_t transparentFill,
                 const TRowProgress& progress, TDitherVectors vectors) {
    const TDitherKit<kStride> kit = ChooseKit<kStride>(vectors);
    // All planes at 0 (the errors' spare positions stay so), the cells as
    // kept for a cell of 0.
    const std::unique_ptr<std::int16_t[]> block(new std::int16_t[kPlanes * static_cast<std::size_t>(kStride)]());
    std::int16_t* planes = block.get() + kSpare;
    for (int c = 0; c < 3; ++c) std::fill_n(planes + c * kStride, width + 2, static_cast<std::int16_t>(-kCellBias));

    std::vector<std::uint32_t> scratch(2 * static_cast<std::size_t>(width / 8 + 1));
    std::vector<std::uint32_t> negative(3 * static_cast<std::size_t>(width / 32 + 2));
    TSpreadRow spread{};
    spread.scratch = scratch.data();
    spread.negative = negative.data();
    for (int c = 0; c < 3; ++c) {
        spread.cells[c] = planes + (kCellPlanes + c) * kStride;
        spread.errors[c] = planes + (kAimPlanes + c) * kStride;
        spread.carries[c] = reinterpret_cast<std::uint16_t*>(planes + (kCarryPlanes + c) * kStride);
    }
    for (int y = 0; y < height; ++y) {
        if (y % 32 == 0 && progress) progress(y);
        std::uint8_t* row = dib.RowPointer(y);
        const std::uint8_t* source = pixels + static_cast<std::size_t>(width) * y;
        // Column x reads its cells at position x going right and x + 2 going
        // left, one past the position it would have if the cursor started
        // there (as the ditherer classes have it).
        const bool leftToRight = y % 2 == 0;
        spread.start = leftToRight ? 0 : width + 1;
        spread.step = leftToRight ? 1 : -1;
        if constexpr (kMask) {
            std::memset(row, transparentFill, static_cast<std::size_t>(width));
            spread.count = leftToRight ? DitherRowMasked<1, kStride>(source, row, width, y, planes, spread.start,
                                                                     channelValues, *mask, transparentIndex)
                                       : DitherRowMasked<-1, kStride>(source, row, width, y, planes, spread.start,
                                                                      channelValues, *mask, transparentIndex);
            spread.pixels = nullptr;
            spread.roundedDown = false;
        } else {
            spread.count = width;
            spread.pixels = row;
            spread.roundedDown = true;
            kit.aimRow(source, channelValues, planes, RowFirst(spread), width, negative.data());
            if (leftToRight)
                FollowRow<1, kStride>(planes, spread.start, width);
            else
                FollowRow<-1, kStride>(planes, spread.start, width);
        }
        kit.spreadRow(spread);
    }
}


template <bool kMask>
void DitherFrameOfWidth(const std::uint8_t* pixels, int width, int height, const std::uint8_t* channelValues, TDIB& dib,
                        TMaskBits* mask, std::uint8_t transparentIndex, std::uint8_t transparentFill,
                        const TRowProgress& progress, TDitherVectors vectors) {
    if (width + 2 + 2 * kSpare <= kNarrowStride)
        DitherFrame<kMask, kNarrowStride>(pixels, width, height, channelValues, dib, mask, transparentIndex,
                                          transparentFill, progress, vectors);
    else
        DitherFrame<kMask, kWideStride>(pixels, width, height, channelValues, dib, mask, transparentIndex,
                                        transparentFill, progress, vectors);
}

}  // namespace

void MendListed(const TSpreadRow& row, int c, int lanesPerVector, const std::uint32_t* roundsUp,
                const std::uint32_t* found, int listed) {
    int mended = row.start - row.step;
    for (int n = 0; n < listed; ++n) {
        const int k = static_cast<int>(found[row.step > 0 ? n : listed - 1 - n]);
        MendLanes(row, c, RowFirst(row) + lanesPerVector * k, roundsUp[k], mended);
    }
}

}  // namespace fastdither

void RenderDitheredRows(const std::uint8_t* pixels, int width, int height,
                        const std::uint8_t* colors, int count, TDIB& dib, TMaskBits* mask,
                        std::uint8_t transparentIndex, const TRowProgress& progress, TDitherVectors vectors) {
    const TDitherColors table = DitherColors(colors, count);
    // Each channel's 256 values in a row, as the aims are worked out from them.
    alignas(64) std::uint8_t channelValues[3 * 256];
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) channelValues[256 * c + i] = table[i][c];
    if (mask) {
        fastdither::DitherFrameOfWidth<true>(pixels, width, height, channelValues, dib, mask, transparentIndex,
                                 TransparentFill(table, transparentIndex), progress, vectors);
    } else {
        fastdither::DitherFrameOfWidth<false>(pixels, width, height, channelValues, dib, nullptr, 0, 0, progress, vectors);
    }
}

}  // namespace gif
