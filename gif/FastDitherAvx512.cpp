// The AVX-512 form of the fast ditherer: the aims and the last step 32
// positions at a time, with mask registers: "this error is 0" or "this share
// rounds up" is one bit, and exact pixels keep their cells through a masked
// move. With AVX-512 the non-zero errors of 32 pixels are packed together, so
// that e' and e'' (the last two non-zero errors before a pixel) are the lanes
// just before. The build gives this file alone its instruction-set flags, and
// the frame driver calls it only on a processor that has them; it uses no
// shared inline code but FastDither.h's own copies. FastDither.h has the words.
#include "gif/FastDither.h"

#include <immintrin.h>

#include <cstdint>

namespace gif::fastdither {

namespace {

inline __mmask32 TailMask(int n) {
    return n >= 32 ? ~__mmask32(0) : (__mmask32(1) << n) - 1;
}

// Masked reads and writes of 16-bit lanes are slow on some processors, so
// only a row's tail goes through them.
inline __m512i LoadLanes(__mmask32 lanes, const void* from) {
    return lanes == ~__mmask32(0) ? _mm512_loadu_si512(from) : _mm512_maskz_loadu_epi16(lanes, from);
}
inline void StoreLanes(void* to, __mmask32 lanes, __m512i value) {
    if (lanes == ~__mmask32(0))
        _mm512_storeu_si512(to, value);
    else
        _mm512_mask_storeu_epi16(to, lanes, value);
}

// The lanes whose share rounds up where the chain rounded it down, from their
// kept cells and the carries before them.
inline std::uint32_t RoundsUpLanes(__mmask32 lanes, const std::int16_t* cells, const std::uint16_t* carriesBefore) {
    const __m512i kept = LoadLanes(lanes, cells);
    const __m512i share = _mm512_add_epi16(_mm512_add_epi16(kept, kept), LoadLanes(lanes, carriesBefore));
    return _mm512_movepi16_mask(share) & _mm512_test_epi16_mask(share, _mm512_set1_epi16(kEntrySize * 15));
}

// Mends a row whose chain rounded every share down (see MendRowLanes). Per
// channel, looks for shares that round up 32 positions at a time, then
// mends in scan order.
void MendRowAvx512(const TSpreadRow& row) {
    const int first = RowFirst(row), step = row.step, count = row.count;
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
void QuantiseRowAvx512(const TSpreadRow& row) {
    const int first = RowFirst(row), last = RowLast(row);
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
void SpreadRowPacked(const TSpreadRow& row) {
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
    const int first = RowFirst(row), last = RowLast(row);
    for (int n = 0; n < count; n += 32) {
        // Up to 32 positions from p on; going left, the last ones are the
        // row's first.
        const int p = kStep > 0 ? first + n : (last - n - 32 > first ? last - n - 32 : first);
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
        row.cells[c][RowEnd(row)] = static_cast<std::int16_t>(lanes[30] + 5 * lanes[31] - kCellBias);
    }
}

// 32 aims: 32 x channel + 2 x kept cell + the table's offset.
inline bool AimLanes(std::int16_t* aims, const std::int16_t* cells, __mmask32 lanes, __m256i channel) {
    const __m512i kept = LoadLanes(lanes, cells);
    const __m512i value = _mm512_slli_epi16(_mm512_cvtepu8_epi16(channel), 5);
    const __m512i offset = _mm512_set1_epi16(static_cast<short>(Aim(0, 0)));
    StoreLanes(aims, lanes, _mm512_add_epi16(_mm512_add_epi16(value, _mm512_add_epi16(kept, kept)), offset));
    return _mm512_movepi16_mask(kept) != 0;
}

}  // namespace

void SpreadRowAvx512(const TSpreadRow& row) {
    if (row.roundedDown) MendRowAvx512(row);
    QuantiseRowAvx512(row);
    if (row.step > 0)
        SpreadRowPacked<1>(row);
    else
        SpreadRowPacked<-1>(row);
}

// Aims 64 columns at a time: each channel's 256 values sit in four
// registers, and two two-register byte permutes and a blend look up 64
// columns' values.
template <int kStride>
void AimRowAvx512(const std::uint8_t* source, const std::uint8_t* channelValues, std::int16_t* planes,
                  int first, int width, std::uint32_t* negative) {
    const int words = (width + 31) / 32;
    std::uint32_t* lists[3] = {negative, negative + words + 1, negative + 2 * (words + 1)};
    std::uint32_t listed[3] = {0, 0, 0};
    __m512i table[3][4];
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 4; ++k) table[c][k] = _mm512_loadu_si512(channelValues + 256 * c + 64 * k);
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

template void AimRowAvx512<kNarrowStride>(const std::uint8_t*, const std::uint8_t*, std::int16_t*, int, int,
                                          std::uint32_t*);
template void AimRowAvx512<kWideStride>(const std::uint8_t*, const std::uint8_t*, std::int16_t*, int, int,
                                        std::uint32_t*);

}  // namespace gif::fastdither
