// The fast LZW path's reader: refills of the window, the hot stop, and codes
// taken one by one under the exact path's rule where the hot stop ends.
#include "gif/LZWWindowReader.h"

#include <algorithm>

#include "gif/GIFInternal.h"

namespace gif {

namespace {

// A refill comes while two bytes or fewer are loaded beyond the position,
// before the next code (at most kMaxCodeBits) could run past them.
constexpr int kRefillMarginBits = 16;

}  // namespace

// ---- the helpers first, so that the compiler inlines them into Take

inline bool TWindowReader::Refill(std::int64_t pos) {
    const std::int64_t keepFrom = pos / 8;
    const int kept = static_cast<int>(loadedBits_ / 8 - keepFrom);
    std::memmove(window_, window_ + (keepFrom - windowStart_), kept);
    windowStart_ = keepFrom;
    int fill = kept;
    // Sub-blocks ending before pos are behind the exact path for good.
    int keptBlocks = 0;
    for (int i = 0; i < blockCount_; ++i)
        if (blocks_[i].bitsAfter >= pos) blocks_[keptBlocks++] = blocks_[i];
    blockCount_ = keptBlocks;
    for (int read = 0; read < kRefillBlocks && !terminatorLoaded_; ++read) {
        std::uint8_t n = 0;
        if (!ReadByte(stream_, n)) return false;
        if (n != 0 && stream_.Read(window_ + fill, n) != n) return false;
        fill += n;
        loadedBits_ += 8 * n;
        terminatorLoaded_ = n == 0;
        blocks_[blockCount_++] = {++lastBlock_, loadedBits_, n};
    }
    // Whole-word reads of the last codes reach past the data.
    std::fill_n(window_ + fill, kLZWSlack, 0);
    UpdateHotStop(pos);
    return true;
}

inline void TWindowReader::UpdateHotStop(std::int64_t pos) {
    std::int64_t limit = loadedBits_;
    for (int i = 0; i < blockCount_; ++i) {
        const std::int64_t start = blocks_[i].bitsAfter - 8 * blocks_[i].size;
        if (blocks_[i].size < 2 && start >= pos) {
            limit = std::min(limit, start);
            break;
        }
    }
    // A code must end before the limit, not on it (the exact path reads a
    // sub-block as soon as a code reaches the end of what it has), so the
    // last start for the widest code is kMaxCodeBits + 1 bits before it.
    hotStop_ = limit - (kMaxCodeBits + 1) - WindowBits();
}

inline void TWindowReader::SetCountFrom(std::int64_t pos) {
    for (int i = 0; i < blockCount_; ++i)
        if (blocks_[i].bitsAfter > pos) {
            blocksRead_ = blocks_[i].number;
            boundary_ = blocks_[i].bitsAfter;
            break;
        }
    countAt_ = pos;
}

inline const TBlockEnd* TWindowReader::Find(std::int64_t number) const {
    for (int i = 0; i < blockCount_; ++i)
        if (blocks_[i].number == number) return &blocks_[i];
    return nullptr;
}

inline int TWindowReader::TakeByTheRule(std::int64_t& bits, std::int64_t pos, int width) {
    if (pos != countAt_) SetCountFrom(pos);
    const std::int64_t end = pos + width;
    if (end >= boundary_) {
        // The exact path reads the next sub-block, and the code must fit in it.
        const TBlockEnd* next = Find(blocksRead_ + 1);
        if (!next && !terminatorLoaded_) {
            if (!Refill(pos)) return -1;
            bits = pos - WindowBits();
            next = Find(blocksRead_ + 1);
        }
        if (!next) return -1;  // past the terminator: an under-run the exact path reports
        blocksRead_ = next->number;
        boundary_ = next->bitsAfter;
        if (end > boundary_) return -1;
        UpdateHotStop(end);
    }
    countAt_ = end;
    const int code = Peek(window_, bits, (1u << width) - 1);
    bits += width;
    return code;
}

int TWindowReader::Take(std::int64_t& bits, int width) {
    const std::int64_t pos = bits + WindowBits();
    if (!terminatorLoaded_ && pos + kRefillMarginBits >= loadedBits_) {
        if (!Refill(pos)) return -1;
        bits = pos - WindowBits();
    }
    if (bits <= hotStop_) {
        const int code = Peek(window_, bits, (1u << width) - 1);
        bits += width;
        return code;
    }
    // Near a short sub-block or the end.
    return TakeByTheRule(bits, pos, width);
}

std::int64_t TWindowReader::StopPosition(std::int64_t bits) {
    const std::int64_t pos = bits + WindowBits();
    if (pos != countAt_) SetCountFrom(pos);
    return dataStart_ + blocksRead_ + boundary_ / 8;
}

void TWindowReader::SkipToTerminator() {
    if (terminatorLoaded_) return;
    std::uint8_t n = 0;
    while (ReadByte(stream_, n) && n != 0) SkipForward(stream_, n);
}

}  // namespace gif
