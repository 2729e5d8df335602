// The fast LZW path's reader: the image data's sub-blocks read into a window
// of a few KiB, codes taken from it by bit position, and the count of
// sub-blocks the exact path would have read by each code, so that the fast
// path stops where the exact one would. Implemented in LZWWindowReader.cpp.
#pragma once

#include <cstdint>
#include <cstring>

#include "gif/LZWPaths.h"
#include "platform/core/Streams.h"

namespace gif {

// A refill reads at most this many sub-blocks: the window stays a few KiB
// whatever the frame's size.
constexpr int kRefillBlocks = 16;
// Bytes kept from before a refill: the partly read code and the byte after.
constexpr int kCarryBytes = 8;
constexpr int kWindowBytes = kCarryBytes + kRefillBlocks * kMaxSubBlockBytes;
// Sub-blocks the window keeps track of: the ones a refill reads and the few
// the carried bytes still lie in.
constexpr int kWindowBlockSlots = kRefillBlocks + kCarryBytes + 2;

inline std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;  // the engine runs on little-endian machines only
}

// One sub-block the window knows: its number in the chain (1 for the first,
// the terminator after the last) and the bit count of the data up to its end.
struct TBlockEnd {
    std::int64_t number;
    std::int64_t bitsAfter;
    int size;
};

// Reads the image data through the scratch window: whole sub-blocks, a few
// KiB at a time. Bit positions count from the first data byte.
//
// The exact path reads one sub-block whenever a code reaches the end of what
// it has read, and the code must then fit in what it has. Behind a sub-block
// of two bytes or more any code fits, so that rule can only bite at a
// sub-block of one byte, at the terminator, or where the window ends; each
// refill works out how far codes may be taken before one of those comes near
// (the hot stop), and only codes beyond it are taken by following the rule
// one sub-block at a time.
class TWindowReader {
public:
    // window holds kWindowBytes and kLZWSlack bytes more.
    TWindowReader(TStream& stream, std::uint8_t* window) : stream_(stream), window_(window) {}

    // Bit position of the window's first byte.
    std::int64_t WindowBits() const { return 8 * windowStart_; }
    // Codes starting at or before this window bit are taken without checks.
    std::int64_t HotStop() const { return hotStop_; }

    // The code at window bit 'bits' (relative), for codes before the hot stop.
    static int Peek(const std::uint8_t* window, std::int64_t bits, std::uint32_t mask) {
        return static_cast<int>((Load64(window + (bits >> 3)) >> (bits & 7)) & mask);
    }

    // A code beyond the hot stop, taken at window bit 'bits' which it moves on;
    // -1 where the exact path would not read it from the data as written (or
    // the chain of sub-blocks is cut).
    [[gnu::noinline]] int Take(std::int64_t& bits, int width);
    // Where the exact path leaves the stream when it stops without the end
    // code: after the last sub-block it has read.
    std::int64_t StopPosition(std::int64_t bits);
    // After the end code: the rest of the chain skipped, as the exact path does.
    void SkipToTerminator();
    void Start() { dataStart_ = stream_.Position(); }

private:
    // The code at window bit 'bits' under the exact path's rule, sub-block by
    // sub-block (pos is the same place counted from the data's start).
    int TakeByTheRule(std::int64_t& bits, std::int64_t pos, int width);
    // Moves the unread bytes to the front and reads sub-blocks behind them.
    // False when the chain is cut short: the exact path knows what to say then.
    bool Refill(std::int64_t pos);
    // The hot stop: codes ending before the first short sub-block from pos
    // on, and before the end of what is loaded, are taken as written.
    void UpdateHotStop(std::int64_t pos);
    // After codes taken as written, the exact path has read every sub-block
    // up to the first one ending beyond pos.
    void SetCountFrom(std::int64_t pos);
    const TBlockEnd* Find(std::int64_t number) const;

    TStream& stream_;
    std::uint8_t* window_;
    std::int64_t dataStart_ = 0;
    std::int64_t windowStart_ = 0;  // byte position of window_[0]
    std::int64_t loadedBits_ = 0;
    std::int64_t hotStop_ = -1;
    bool terminatorLoaded_ = false;
    std::int64_t lastBlock_ = 0;
    TBlockEnd blocks_[kWindowBlockSlots];
    int blockCount_ = 0;
    // The exact path's count of sub-blocks read and the bits they hold, as
    // they stand at bit countAt_: kept while codes are taken one by one,
    // worked out again after codes taken as written (which move past it).
    std::int64_t blocksRead_ = 0;
    std::int64_t boundary_ = 0;
    std::int64_t countAt_ = 0;
};

}  // namespace gif
