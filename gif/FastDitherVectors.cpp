// The last step of the fast ditherer in the compiler's generic vectors, so
// that one body serves every instruction set it is built for: the baseline
// and AVX2. It works many pixels at a time: from aim plus carry it finds each
// entry again, hence the pixel's web level and error, writes the web indices,
// and turns the errors into the cells the next row reads. A pixel with error
// e gets 3e + 5e' + e'' in its cell, where e' and e'' are the last two
// errors before it in scan order that were not 0, found among the four
// pixels before each one without branches; the rare pixel with fewer than
// two non-zero errors among its four predecessors is done again one by one,
// and a channel's row with many exact pixels goes pixel after pixel.
// FastDither.h has the words.
#include "gif/FastDither.h"

#include <cstdint>
#include <cstring>

#include "gif/ColorLookup.h"

namespace gif::fastdither {

namespace {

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
    const int first = RowFirst(row), last = RowLast(row);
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
    History(row, c, RowEnd(row), below, behind);
    row.cells[c][RowEnd(row)] = static_cast<std::int16_t>(behind - kCellBias);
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


// Mends a row whose chain rounded every share down: from each pixel, in scan
// order, whose share rounds up (about one channel in 800 on a photograph).
// Looks for them kLanes positions at a time, listing the vectors with any
// (without a branch, which would go either way), then mends.
template <int kLanes>
[[gnu::always_inline]] inline void MendRowLanes(const TSpreadRow& row) {
    using TVector = typename TLanes<kLanes>::TVector;
    const int first = RowFirst(row), count = row.count, step = row.step;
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
        std::memcpy(row.pixels + (p - RowFirst(row)), &index, sizeof index);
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
        row.pixels[p - RowFirst(row)] = static_cast<std::uint8_t>(TNetscapeColorLookup::Index(level[0], level[1], level[2]));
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
    const int first = RowFirst(row), last = RowLast(row);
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

}  // namespace

void SpreadRowPlain(const TSpreadRow& row) { SpreadRowLanes<8>(row); }

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] void SpreadRowAvx2(const TSpreadRow& row) { SpreadRowLanes<16>(row); }
#endif

}  // namespace gif::fastdither
