// The LZW decoder's two paths as DecodeLZW (LZWDecoder.cpp) calls them, and
// what they share: the table's size and the order interlaced rows come in.
// The exact path is in LZWExactPath.cpp, the fast one in LZWFastPath.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "gif/LZWDecoder.h"

namespace gif {

// Codes are at most 12 bits wide, so the table has 4096 entries.
constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;
// A data sub-block's size is one byte.
constexpr int kMaxSubBlockBytes = 255;

// The four passes of an interlaced frame: its first row and the step to the next.
struct TInterlacePass {
    int first, step;
};
constexpr TInterlacePass kInterlacePasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// For each row as the data delivers it, the row it belongs in.
inline std::vector<int> InterlacedRowOrder(int height) {
    std::vector<int> order;
    order.reserve(height);
    for (const TInterlacePass& pass : kInterlacePasses)
        for (int row = pass.first; row < height; row += pass.step) order.push_back(row);
    return order;
}

// The exact path: fills the pixels first, then decodes the data the stream
// stands on (after the minimum code size byte) the way the decoder's
// contract says, quirks and all.
void DecodeExact(TStream& stream, const TLZWOutput& output, const TLZWWarningSink& warn, int minCodeSize);

// The fast path: decodes into out (total bytes plus kLZWSlack), in the order
// the data delivers pixels; pixels the data does not reach get fill. False
// when the frame must go the exact way (nothing observable has happened then
// but pixels written); otherwise the stream is left where the exact path
// would leave it.
bool DecodeFast(TStream& stream, TLZWScratch& scratch, int minCodeSize, std::uint8_t* out, std::int64_t total,
                std::uint8_t fill);
// Rows decoded in pass order put where they belong.
void PlaceInterlacedRows(std::uint8_t* pixels, int width, int height);

}  // namespace gif
