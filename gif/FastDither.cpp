// The fast form of dithered rendering: the same arithmetic as the ditherer
// classes, in three steps over each row.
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
// the row before left. The step after works many pixels at a time: from aim
// plus carry it finds each entry again, hence the pixel's web level and
// error, writes the web indices, and turns the errors into the cells the next
// row reads. A pixel with error e gets 3e + 5e' + e'' in its cell, where e'
// and e'' are the last two errors before it in scan order that were not 0: a
// pixel whose error is 0 keeps its cell and passes over. With AVX-512 the
// non-zero errors of 32 pixels are packed together, so that e' and e'' are
// the lanes just before; otherwise the step finds e' and e'' among the four
// pixels before each one without branches, the rare pixel with fewer than
// two non-zero errors among its four predecessors is done again one by one,
// and a channel's row with many exact pixels goes pixel after pixel.
//
// Each channel has its own planes (cells, aims, carries), so that a vector
// holds one channel of consecutive pixels, and the planes lie a fixed
// stride apart, so that one base address reaches all of them.
//
// Bounds: errors lie in -3..47, so a cell (3e + 5e' + e'') lies in -27..423,
// a carry (7e) in -21..329, and u in -40..4840, inside the table.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "ColorLookup.h"
#include "DIBWriter.h"
#include "FrameRender.h"

namespace gif {

namespace {

constexpr int kCarryBias = 21;   // 7 x the most negative error
// Cells are kept less this, so that a pixel whose kept cell is not negative
// never has a negative share of error.
constexpr int kCellBias = kCarryBias - 8;
constexpr int kQuantLow = -64;   // lowest u in the table
constexpr int kQuantHigh = 4928; // one past the highest
constexpr int kEntrySize = 2;    // bytes of an entry: the carry

// The carry of a row's first pixel (no error yet), as the table holds carries.
constexpr std::uint16_t kStartCarry = kEntrySize * kCarryBias;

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

// An entry's place: its byte offset from the table's start. A pixel's entry
// lies at its aim plus the carry from the pixel before.
constexpr int Aim(int channel, int keptCell) { return kEntrySize * (16 * channel + keptCell - kQuantLow); }

// An entry's byte offset shifted right this far is its u >> 4 less
// kQuantLow >> 4: 16 entries of kEntrySize bytes share a value.
constexpr int kValueShift = 5;
static_assert(1 << kValueShift == 16 * kEntrySize);

// The channel's value, clamped, of the entry at a byte offset: u >> 4 as the
// table's constructor has it, from which its level and error follow.
constexpr int EntryValue(int offset) { return std::clamp((offset >> kValueShift) + (kQuantLow >> 4), 0, 255); }
static_assert(EntryValue(Aim(200, 0)) == 200 && EntryValue(Aim(200, -1)) == 199 && EntryValue(Aim(255, 400)) == 255);

// Where a row's planes lie: plane k starts kStride lanes after plane k - 1;
// planes 0..2 hold the red, green and blue cells, 3..5 their aims (which the
// last step turns into errors in place), 6..8 their carries. A plane's lane
// 0 is position 0. Positions run 0..width + 1; four spare positions on each
// side.
constexpr int kSpare = 4;
constexpr int kCellPlanes = 0, kAimPlanes = 3, kCarryPlanes = 6, kPlanes = 9;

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

// The share of error, (cell + carry + 8) div 16, rounds toward zero. The
// table rounds it down, which differs for a negative share that is not
// whole: that share's entry lies 15 entries further on. Possible only where
// the kept cell is negative.
inline bool RoundsUp(int keptCell, std::uint64_t carry) {
    const int share = kEntrySize * keptCell + static_cast<int>(carry);  // in entries' bytes
    return share < 0 && (share & (kEntrySize * 15)) != 0;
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
// colours holds each channel's 256 values, one after the other.
template <int kStride>
void AimRowPlain(const std::uint8_t* source, const std::uint8_t* colours, std::int16_t* planes, int first,
                 int width, std::uint32_t* /* negative: not worked out here */) {
    for (int c = 0; c < 3; ++c) {
        const std::int16_t* cells = planes + c * kStride + first;
        std::int16_t* aims = planes + (kAimPlanes + c) * kStride + first;
        const std::uint8_t* channel = colours + 256 * c;
        for (int x = 0; x < width; ++x) aims[x] = static_cast<std::int16_t>(Aim(channel[source[x]], cells[x]));
    }
}

// The same with transparency, all three steps' first two in one: transparent
// pixels get their mask bit and are skipped, neither using nor moving the
// cell cursor, so dithered pixels do not sit at fixed positions and the web
// index is written here. Returns how many pixels were dithered.
template <int kStep, int kStride>
int DitherRowMasked(const std::uint8_t* source, std::uint8_t* row, int width, int y, std::int16_t* planes,
                    int start, const std::uint8_t* colours, TMaskBits& mask, std::uint8_t transparentIndex) {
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
            aim = static_cast<std::int16_t>(Aim(colours[256 * c + index], kept));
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

// ------------------------------------------------------------- last step

// One row as the last step sees it, per channel: cells, aims (errors once
// found) and carries at position 0. The row dithered count positions from
// start, step apart; the carry before the first is kStartCarry. Errors of
// the four positions before the row's first are 0: never written.
struct TSpreadRow {
    std::int16_t* cells[3];
    std::int16_t* errors[3];  // the aims until the errors replace them
    std::uint16_t* carries[3];
    std::uint8_t* pixels;  // where the web index of position First() + i goes; none with transparency
    int start, step, count;
    bool roundedDown;  // the chain rounded every share down: mend first
    std::uint32_t* scratch;  // room for 2 x (count + 7) / 8 words
    // Per channel, as the AVX-512 aims pass lists them for its last step:
    // how many vectors of 32 positions from First() hold a negative kept
    // cell, then which, in order; only their shares can round up.
    const std::uint32_t* negative;
    // The positions the row used, in memory order: [First(), Last()).
    int First() const { return step > 0 ? start : start - count + 1; }
    int Last() const { return step > 0 ? start + count : start + 1; }
    // The position after the row's last pixel in scan order.
    int End() const { return start + count * step; }
};

// Error and level of one channel of one pixel from its aim and the carry
// before it (its entry's offset).
void Quantised(const TSpreadRow& row, int c, int p, std::int32_t& error, std::int32_t& level) {
    const int v = EntryValue(row.errors[c][p] + row.carries[c][p - row.step]);
    level = TNetscapeColorLookup::Level(static_cast<std::uint8_t>(v));
    error = v - 51 * level;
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

// The cell after the row's last pixel gets what was pending below it.
void SpreadLastCell(const TSpreadRow& row, int c) {
    std::int32_t below, behind;
    History(row, c, row.End(), below, behind);
    row.cells[c][row.End()] = static_cast<std::int16_t>(behind - kCellBias);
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

// Channel c of a row from position q on, in scan order, following the chain
// again with every share rounded as it should be, until it meets the carries
// found before. Returns the last position it went over.
int MendFrom(const TSpreadRow& row, int c, int q) {
    const char* table = QuantTableBytes();
    return FollowAgain(table, row.errors[c], row.cells[c], row.carries[c], q, row.End(), row.step,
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

// Mends channel c of a row from the vectors of kLanes positions (from First())
// listed in found, in scan order; roundsUp[k] has a bit per lane of vector k
// whose share rounds up.
inline void MendListed(const TSpreadRow& row, int c, int lanesPerVector, const std::uint32_t* roundsUp,
                       const std::uint32_t* found, int listed) {
    int mended = row.start - row.step;
    for (int n = 0; n < listed; ++n) {
        const int k = static_cast<int>(found[row.step > 0 ? n : listed - 1 - n]);
        MendLanes(row, c, row.First() + lanesPerVector * k, roundsUp[k], mended);
    }
}

// Mends a row whose chain rounded every share down: from each pixel, in scan
// order, whose share rounds up (about one channel in 800 on a photograph).
// Looks for them kLanes positions at a time, listing the vectors with any
// (without a branch, which would go either way), then mends.
template <int kLanes>
[[gnu::always_inline]] inline void MendRowLanes(const TSpreadRow& row) {
    using TVector = typename TLanes<kLanes>::TVector;
    const int first = row.First(), count = row.count, step = row.step;
    const int vectors = (count + kLanes - 1) / kLanes;
    std::uint32_t* roundsUp = row.scratch;
    std::uint32_t* found = roundsUp + vectors;
    for (int c = 0; c < 3; ++c) {
        const std::int16_t* cells = row.cells[c] + first;
        const std::uint16_t* carriesBefore = row.carries[c] + first - step;
        int listed = 0;
        for (int k = 0; k < vectors; ++k) {
            const int p = k * kLanes;
            std::uint32_t bits = 0;
            if (p + kLanes <= count) {
                TVector kept, carry;
                std::memcpy(&kept, cells + p, sizeof kept);
                std::memcpy(&carry, carriesBefore + p, sizeof carry);
                const TVector share = kept + kept + carry;
                const TVector lanes = (share < 0) & ((share & (kEntrySize * 15)) != 0);
                std::int16_t each[kLanes];
                std::memcpy(each, &lanes, sizeof each);
                for (int i = 0; i < kLanes; ++i) bits |= (each[i] ? 1u : 0u) << i;
            } else {
                for (int i = 0; p + i < count; ++i) bits |= (RoundsUp(cells[p + i], carriesBefore[p + i]) ? 1u : 0u) << i;
            }
            roundsUp[k] = bits;
            found[listed] = static_cast<std::uint32_t>(k);
            listed += bits != 0;
        }
        MendListed(row, c, kLanes, roundsUp, found, listed);
    }
}

// Errors and web indices of kLanes positions from p on, from their aims and
// carries. Each lane of zeros[c] counts down once for every exact pixel of
// channel c.
template <int kLanes>
[[gnu::always_inline]] inline void QuantiseLanes(const TSpreadRow& row, int p,
                                                 typename TLanes<kLanes>::TVector (&zeros)[3]) {
    using TVector = typename TLanes<kLanes>::TVector;
    using TUnsigned = typename TLanes<kLanes>::TUnsigned;
    using TBytes = typename TLanes<kLanes>::TBytes;
    TUnsigned level[3];
    for (int c = 0; c < 3; ++c) {
        TVector aim;
        TUnsigned carry;
        std::memcpy(&aim, row.errors[c] + p, sizeof aim);
        std::memcpy(&carry, row.carries[c] + p - row.step, sizeof carry);
        TVector v = ((aim + reinterpret_cast<TVector>(carry)) >> kValueShift) + (kQuantLow >> 4);
        v = v < 0 ? 0 : v;
        v = v > 255 ? 255 : v;
        // (v + 3) div 51, as (v + 3) x 161 div 8192, which is exact for
        // v + 3 up to 258 and stays inside 16 bits.
        level[c] = (reinterpret_cast<TUnsigned>(v) + 3) * 161 >> 13;
        const TVector error = v - 51 * reinterpret_cast<TVector>(level[c]);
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
    if (row.pixels)
        row.pixels[p - row.First()] = static_cast<std::uint8_t>(TNetscapeColorLookup::Index(level[0], level[1], level[2]));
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

// More than one exact pixel in eight: the channel goes pixel after pixel.
bool ManyExact(const TSpreadRow& row, int zeros) { return 8 * zeros > row.count; }

// The last step over a whole row, kLanes positions at a time.
template <int kLanes>
[[gnu::always_inline]] inline void SpreadRowLanes(const TSpreadRow& row) {
    using TVector = typename TLanes<kLanes>::TVector;
    if (row.roundedDown) MendRowLanes<kLanes>(row);
    const int first = row.First(), last = row.Last();
    TVector zeroLanes[3] = {};
    int zeros[3] = {0, 0, 0};
    int p = first;
    for (; p + kLanes <= last; p += kLanes) QuantiseLanes<kLanes>(row, p, zeroLanes);
    for (; p < last; ++p) QuantiseOne(row, p, zeros);
    for (int c = 0; c < 3; ++c) {
        std::int16_t lanes[kLanes];
        std::memcpy(lanes, &zeroLanes[c], sizeof lanes);
        for (const std::int16_t n : lanes) zeros[c] -= n;
        if (ManyExact(row, zeros[c])) {
            SpreadCellsInTurn(row, c);
            continue;
        }
        p = first;
        for (; p + 4 * kLanes <= last; p += 4 * kLanes) SpreadCells<kLanes, 4>(row, c, p);
        for (; p + kLanes <= last; p += kLanes) SpreadCells<kLanes, 1>(row, c, p);
        for (; p < last; ++p) SpreadCell(row, c, p);
        SpreadLastCell(row, c);
    }
}

// The instruction sets a frame is dithered with: the last step, and the
// aims of rows without transparency (the AVX-512 form also lists in negative
// the vectors its last step looks at for shares to mend).
using TSpreadRowFunction = void (*)(const TSpreadRow&);
using TAimRowFunction = void (*)(const std::uint8_t* source, const std::uint8_t* colours, std::int16_t* planes,
                                 int first, int width, std::uint32_t* negative);
template <int kStride>
struct TDitherKit {
    TSpreadRowFunction spreadRow;
    TAimRowFunction aimRow;
};

void SpreadRowPlain(const TSpreadRow& row) { SpreadRowLanes<8>(row); }

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] void SpreadRowAvx2(const TSpreadRow& row) { SpreadRowLanes<16>(row); }

// ------------------------------------------------------------ AVX-512 form
// The aims and the last step 32 positions at a time, with mask registers:
// "this error is 0" or "this share rounds up" is one bit, and exact pixels
// keep their cells through a masked move.
#define LIRVANE_AVX512 gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2")

[[LIRVANE_AVX512]] inline __mmask32 TailMask(int n) {
    return n >= 32 ? ~__mmask32(0) : (__mmask32(1) << n) - 1;
}

// Masked reads and writes of 16-bit lanes are slow on some processors, so
// only a row's tail goes through them.
[[LIRVANE_AVX512]] inline __m512i LoadLanes(__mmask32 lanes, const void* from) {
    return lanes == ~__mmask32(0) ? _mm512_loadu_si512(from) : _mm512_maskz_loadu_epi16(lanes, from);
}
[[LIRVANE_AVX512]] inline void StoreLanes(void* to, __mmask32 lanes, __m512i value) {
    if (lanes == ~__mmask32(0))
        _mm512_storeu_si512(to, value);
    else
        _mm512_mask_storeu_epi16(to, lanes, value);
}

// The lanes whose share rounds up where the chain rounded it down, from their
// kept cells and the carries before them.
[[LIRVANE_AVX512]] inline std::uint32_t RoundsUpLanes(__mmask32 lanes, const std::int16_t* cells,
                                                    const std::uint16_t* carriesBefore) {
    const __m512i kept = LoadLanes(lanes, cells);
    const __m512i share = _mm512_add_epi16(_mm512_add_epi16(kept, kept), LoadLanes(lanes, carriesBefore));
    return _mm512_movepi16_mask(share) & _mm512_test_epi16_mask(share, _mm512_set1_epi16(kEntrySize * 15));
}

// Mends a row whose chain rounded every share down (see MendRowLanes). Per
// channel, looks for shares that round up 32 positions at a time, then
// mends in scan order.
[[LIRVANE_AVX512]] void MendRowAvx512(const TSpreadRow& row) {
    const int first = row.First(), step = row.step, count = row.count;
    const int words = (count + 31) / 32;
    // A mask of lanes per vector, and the vectors with any.
    std::uint32_t* roundsUp = row.scratch;
    std::uint32_t* found = roundsUp + words;
    for (int c = 0; c < 3; ++c) {
        const std::int16_t* cells = row.cells[c] + first;
        const std::uint16_t* carriesBefore = row.carries[c] + first - step;
        // Only the vectors with a negative kept cell.
        const std::uint32_t* negative = row.negative + c * (words + 1);
        int listed = 0;
        for (std::uint32_t i = 1; i <= negative[0]; ++i) {
            const int k = static_cast<int>(negative[i]);
            const std::uint32_t bits =
                RoundsUpLanes(TailMask(count - 32 * k), cells + 32 * k, carriesBefore + 32 * k);
            roundsUp[k] = bits;
            // Listed without a branch, which would go either way.
            found[listed] = static_cast<std::uint32_t>(k);
            listed += bits != 0;
        }
        MendListed(row, c, 32, roundsUp, found, listed);
    }
}

// Errors (in place of the aims) and web indices.
[[LIRVANE_AVX512]] void QuantiseRowAvx512(const TSpreadRow& row) {
    const int first = row.First(), last = row.Last();
    // In locals: the writes below could otherwise be taken to change them.
    std::int16_t* const errors[3] = {row.errors[0], row.errors[1], row.errors[2]};
    const std::uint16_t* const carriesBefore[3] = {row.carries[0] - row.step, row.carries[1] - row.step,
                                                   row.carries[2] - row.step};
    std::uint8_t* const pixels = row.pixels;  // position first at 0
    const __m512i top = _mm512_set1_epi16(255), three = _mm512_set1_epi16(3);
    const __m512i low = _mm512_set1_epi16(-(kQuantLow >> 4));
    // (v + 3) div 51 as the high half of (v + 3) x 1286, exact for v + 3 up to 258.
    const __m512i reciprocal = _mm512_set1_epi16(1286), levelStep = _mm512_set1_epi16(51);
    for (int p = first; p < last; p += 32) {
        const __mmask32 lanes = TailMask(last - p);
        __m512i level[3];
        for (int c = 0; c < 3; ++c) {
            const __m512i aim = LoadLanes(lanes, errors[c] + p);
            const __m512i carry = LoadLanes(lanes, carriesBefore[c] + p);
            // The entry's value, clamped at 0 by the saturating subtraction.
            const __m512i shifted = _mm512_srli_epi16(_mm512_add_epi16(aim, carry), kValueShift);
            const __m512i v = _mm512_min_epi16(_mm512_subs_epu16(shifted, low), top);
            level[c] = _mm512_mulhi_epu16(_mm512_add_epi16(v, three), reciprocal);
            StoreLanes(errors[c] + p, lanes, _mm512_sub_epi16(v, _mm512_mullo_epi16(level[c], levelStep)));
        }
        if (pixels) {
            const __m512i index = _mm512_add_epi16(
                _mm512_add_epi16(_mm512_mullo_epi16(level[0], _mm512_set1_epi16(36)),
                                 _mm512_mullo_epi16(level[1], _mm512_set1_epi16(6))),
                level[2]);
            const __m256i bytes = _mm512_maskz_cvtepi16_epi8(lanes, index);
            if (lanes == ~__mmask32(0))
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + (p - first)), bytes);
            else
                _mm256_mask_storeu_epi8(pixels + (p - first), lanes, bytes);
        }
    }
}

// The cells of a row, 32 positions of each channel at a time, in scan order.
// The non-zero errors of a vector are packed together in scan order, so
// that the two non-zero errors before each are the one and two lanes before
// it in the packed vector, or (for the first ones) the last two of the
// vectors before, which carry over in lanes 30 and 31 of latest[c]. Exact
// pixels keep their cells.
template <int kStep>
[[LIRVANE_AVX512]] void SpreadRowPacked(const TSpreadRow& row) {
    const int count = row.count;
    alignas(64) std::int16_t lanes[32];
    for (int i = 0; i < 32; ++i) lanes[i] = static_cast<std::int16_t>(i);
    const __m512i iota = _mm512_load_si512(lanes);
    const __m512i lane63 = _mm512_set1_epi16(63);
    // Where lane i finds the packed error one and two before it: bit 5 takes
    // it from the errors carried over.
    const __m512i before1 = _mm512_and_si512(_mm512_sub_epi16(iota, _mm512_set1_epi16(1)), lane63);
    const __m512i before2 = _mm512_and_si512(_mm512_sub_epi16(iota, _mm512_set1_epi16(2)), lane63);
    // For the next carry over, with k packed: lanes 30 and 31 take packed
    // lanes k - 2 and k - 1, or (bit 5) what carried over before.
    for (int i = 0; i < 32; ++i) lanes[i] = static_cast<std::int16_t>(i == 30 ? -2 : i == 31 ? -1 : 0);
    const __m512i lastTwo = _mm512_load_si512(lanes);
    const __m512i reverseAll = _mm512_sub_epi16(_mm512_set1_epi16(31), iota);
    __m512i latest[3] = {_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512()};
    // In locals: the writes below could otherwise be taken to change them.
    std::int16_t* const cellsOf[3] = {row.cells[0], row.cells[1], row.cells[2]};
    const std::int16_t* const errorsOf[3] = {row.errors[0], row.errors[1], row.errors[2]};
    const int first = row.First(), last = row.Last();
    for (int n = 0; n < count; n += 32) {
        // Up to 32 positions from p on; going left, the last ones are the
        // row's first.
        const int p = kStep > 0 ? first + n : std::max(first, last - n - 32);
        const __mmask32 valid = TailMask(count - n);
        // Going left, scan order runs down the lanes: reversed, it runs up.
        __m512i reverse = reverseAll;
        if (kStep < 0 && count - n < 32)
            reverse = _mm512_and_si512(_mm512_sub_epi16(_mm512_set1_epi16(static_cast<short>(count - n - 1)), iota),
                                       _mm512_set1_epi16(31));
        for (int c = 0; c < 3; ++c) {
            std::int16_t* cells = cellsOf[c] + p;
            const __m512i errors = LoadLanes(valid, errorsOf[c] + p);
            const __mmask32 nonZero = _mm512_mask_test_epi16_mask(valid, errors, errors);
            const __m512i inScanOrder = kStep > 0 ? errors : _mm512_permutexvar_epi16(reverse, errors);
            const __mmask32 nonZeroInScanOrder =
                kStep > 0 ? nonZero : _mm512_mask_test_epi16_mask(valid, inScanOrder, inScanOrder);
            const __m512i packed = _mm512_maskz_compress_epi16(nonZeroInScanOrder, inScanOrder);
            const __m512i behind1 = _mm512_permutex2var_epi16(packed, before1, latest[c]);
            const __m512i behind2 = _mm512_permutex2var_epi16(packed, before2, latest[c]);
            const __m512i spread = _mm512_sub_epi16(
                _mm512_add_epi16(_mm512_add_epi16(_mm512_mullo_epi16(packed, _mm512_set1_epi16(3)),
                                                  _mm512_mullo_epi16(behind1, _mm512_set1_epi16(5))),
                                 behind2),
                _mm512_set1_epi16(kCellBias));
            __m512i unpacked = _mm512_maskz_expand_epi16(nonZeroInScanOrder, spread);
            if (kStep < 0) unpacked = _mm512_permutexvar_epi16(reverse, unpacked);
            StoreLanes(cells, valid, _mm512_mask_mov_epi16(LoadLanes(valid, cells), nonZero, unpacked));
            const int k = __builtin_popcount(nonZeroInScanOrder);
            latest[c] = _mm512_permutex2var_epi16(
                packed, _mm512_and_si512(_mm512_add_epi16(_mm512_set1_epi16(static_cast<short>(k)), lastTwo), lane63),
                latest[c]);
        }
    }
    // The cell after the row's last pixel gets what was pending below it.
    for (int c = 0; c < 3; ++c) {
        _mm512_store_si512(lanes, latest[c]);
        row.cells[c][row.End()] = static_cast<std::int16_t>(lanes[30] + 5 * lanes[31] - kCellBias);
    }
}

[[LIRVANE_AVX512]] void SpreadRowAvx512(const TSpreadRow& row) {
    if (row.roundedDown) MendRowAvx512(row);
    QuantiseRowAvx512(row);
    if (row.step > 0)
        SpreadRowPacked<1>(row);
    else
        SpreadRowPacked<-1>(row);
}

// 32 aims: 32 x channel + 2 x kept cell + the table's offset.
[[LIRVANE_AVX512]] inline bool AimLanes(std::int16_t* aims, const std::int16_t* cells, __mmask32 lanes,
                                        __m256i channel) {
    const __m512i kept = LoadLanes(lanes, cells);
    const __m512i value = _mm512_slli_epi16(_mm512_cvtepu8_epi16(channel), 5);
    const __m512i offset = _mm512_set1_epi16(static_cast<short>(Aim(0, 0)));
    StoreLanes(aims, lanes, _mm512_add_epi16(_mm512_add_epi16(value, _mm512_add_epi16(kept, kept)), offset));
    return _mm512_movepi16_mask(kept) != 0;
}

// Aims 64 columns at a time: each channel's 256 values sit in four
// registers, and two two-register byte permutes and a blend look up 64
// colours.
template <int kStride>
[[LIRVANE_AVX512]] void AimRowAvx512(const std::uint8_t* source, const std::uint8_t* colours,
                                     std::int16_t* planes, int first, int width, std::uint32_t* negative) {
    const int words = (width + 31) / 32;
    std::uint32_t* lists[3] = {negative, negative + words + 1, negative + 2 * (words + 1)};
    std::uint32_t listed[3] = {0, 0, 0};
    __m512i table[3][4];
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 4; ++k) table[c][k] = _mm512_loadu_si512(colours + 256 * c + 64 * k);
    for (int x = 0; x < width; x += 64) {
        const __mmask64 columns = width - x >= 64 ? ~__mmask64(0) : (__mmask64(1) << (width - x)) - 1;
        const __m512i index =
            columns == ~__mmask64(0) ? _mm512_loadu_si512(source + x) : _mm512_maskz_loadu_epi8(columns, source + x);
        const __mmask64 high = _mm512_movepi8_mask(index);
        for (int c = 0; c < 3; ++c) {
            const __m512i channel =
                _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(table[c][0], index, table[c][1]),
                                       _mm512_permutex2var_epi8(table[c][2], index, table[c][3]));
            const std::int16_t* cells = planes + c * kStride + first + x;
            std::int16_t* aims = planes + (kAimPlanes + c) * kStride + first + x;
            // Listed without a branch, which would go either way.
            lists[c][1 + listed[c]] = static_cast<std::uint32_t>(x / 32);
            listed[c] += AimLanes(aims, cells, static_cast<__mmask32>(columns),
                                  _mm512_maskz_extracti64x4_epi64(0xFF, channel, 0));
            if (width - x > 32) {
                lists[c][1 + listed[c]] = static_cast<std::uint32_t>(x / 32 + 1);
                listed[c] += AimLanes(aims + 32, cells + 32, static_cast<__mmask32>(columns >> 32),
                                      _mm512_maskz_extracti64x4_epi64(0xFF, channel, 1));
            }
        }
    }
    for (int c = 0; c < 3; ++c) lists[c][0] = listed[c];
}
#undef LIRVANE_AVX512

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
void DitherFrame(const std::uint8_t* pixels, int width, int height, const std::uint8_t* colours, TDIB& dib,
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
                                                                     colours, *mask, transparentIndex)
                                       : DitherRowMasked<-1, kStride>(source, row, width, y, planes, spread.start,
                                                                      colours, *mask, transparentIndex);
            spread.pixels = nullptr;
            spread.roundedDown = false;
        } else {
            spread.count = width;
            spread.pixels = row;
            spread.roundedDown = true;
            kit.aimRow(source, colours, planes, spread.First(), width, negative.data());
            if (leftToRight)
                FollowRow<1, kStride>(planes, spread.start, width);
            else
                FollowRow<-1, kStride>(planes, spread.start, width);
        }
        kit.spreadRow(spread);
    }
}

// Plane strides: a narrow one that keeps the block small, and one for the
// widest frames (65535 pixels). Each is five cache lines more than a multiple
// of 4 KiB, so that the same pixel's lanes in different planes fall in
// different cache sets and never look alike to the processor's check of
// reads against pending writes (which compares addresses modulo 4 KiB).
constexpr int kNarrowStride = 2048 + 160;
constexpr int kWideStride = 65536 + 160;
static_assert(kWideStride >= 65535 + 2 + 2 * kSpare, "room for the widest frame");
// The vector forms read up to 63 columns of a row's colours and 31 lanes of
// a plane past the row's end, masked: no fault, and nothing of it is used.

template <bool kMask>
void DitherFrameOfWidth(const std::uint8_t* pixels, int width, int height, const std::uint8_t* colours, TDIB& dib,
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
    // Each channel's 256 values in a row, as the aims are worked out from them.
    alignas(64) std::uint8_t colours[3 * 256];
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) colours[256 * c + i] = table[i][c];
    if (mask) {
        DitherFrameOfWidth<true>(pixels, width, height, colours, dib, mask, transparentIndex,
                                 TransparentFill(table, transparentIndex), progress, vectors);
    } else {
        DitherFrameOfWidth<false>(pixels, width, height, colours, dib, nullptr, 0, 0, progress, vectors);
    }
}

}  // namespace gif
