// The LZW decoder's exact path. It follows the decoder's contract to the
// letter: a 258-byte window refilled one sub-block per code, a prefix and
// suffix table walked onto a stack, pixels placed one at a time. Its quirks
// (codes read partly from stale window bytes after a short sub-block, codes
// that name entries not defined yet, first codes above the roots) are part of
// what a file shows, so they stay. The fast path (LZWFastPath.cpp) is held to
// it: every frame decodes the same on both.
#include <algorithm>
#include <memory>
#include <vector>

#include "gif/GIFInternal.h"
#include "gif/GIFMessages.h"
#include "gif/LZWPaths.h"

namespace gif {

namespace {

// A walk through the table onto the stack longer than this can only come
// from a table that loops.
constexpr int kStackSize = 8192;
// The window keeps the last two bytes of the sub-block before: a code
// started in them finishes in the next one.
constexpr int kCarriedBytes = 2;
// The contract's window of 258 bytes: the carried bytes, the longest
// sub-block and one byte to spare.
constexpr int kExactWindowBytes = kCarriedBytes + kMaxSubBlockBytes + 1;

// The code width and the table's next free code, after a clear and as
// entries are made: the width grows by one bit when the next free code
// reaches the limit, and stops at 12 bits (the table's size).
struct TCodeWidth {
    int width = 0, limit = 0, nextFree = 0;

    void Reset(int minCodeSize) {
        width = minCodeSize + 1;
        limit = 2 << minCodeSize;
        nextFree = (1 << minCodeSize) + 2;  // after the roots, clear and end
    }
    // An entry was made at nextFree.
    void Added() {
        ++nextFree;
        if (nextFree >= limit && limit <= kTableSize - 1) {
            limit *= 2;
            ++width;
        }
    }
    bool Full() const { return nextFree > kTableSize - 1; }
};

class TExactDecoder {
public:
    TExactDecoder(TStream& stream, const TLZWWarningSink& warn, int minCodeSize)
        : stream_(stream), warn_(warn), minCodeSize_(minCodeSize) {
        clear_ = 1 << minCodeSize_;
        end_ = clear_ + 1;
        code_.Reset(minCodeSize_);
    }

    void Run(std::uint8_t* pixels, int width, int height, bool interlaced) {
        int last = 0;
        if (!interlaced) {
            const std::int64_t total = static_cast<std::int64_t>(width) * height;
            for (std::int64_t i = 0; i < total; ++i) {
                last = NextPixel();
                if (last < 0) break;
                pixels[i] = static_cast<std::uint8_t>(last);
            }
        } else {
            const std::vector<int> order = InterlacedRowOrder(height);
            for (int r = 0; r < height && last >= 0; ++r) {
                std::uint8_t* line = pixels + static_cast<std::int64_t>(order[r]) * width;
                for (int c = 0; c < width; ++c) {
                    last = NextPixel();
                    if (last < 0) break;
                    line[c] = static_cast<std::uint8_t>(last);
                }
            }
        }
        // The final request: for well-formed data it meets the end code, which
        // skips what is left of the image data.
        if (last != -2) NextPixel();
    }

private:
    void Warn(TGIFMessage id) {
        if (warn_) warn_(GIFMessage(id));
    }

    // Leniency code-window (GIFReader.cpp): the window is all a code can come
    // from; bits a runaway cursor would find beyond it read as 0.
    int WindowByte(std::int64_t index) const { return index < kExactWindowBytes ? window_[index] : 0; }

    // The one refill a code may have: the last two bytes carried to the
    // front and the next sub-block behind them. False when no size byte can
    // be read.
    bool Refill() {
        window_[0] = window_[windowFill_ - 2];
        window_[1] = window_[windowFill_ - 1];
        std::uint8_t n = 0;
        if (!ReadByte(stream_, n)) return false;
        if (n == 0) {
            terminatorSeen_ = inputDone_ = true;
        } else {
            const std::int64_t left = stream_.Size() - stream_.Position();
            if (left < n) {
                // Leniency short-sub-block (GIFReader.cpp).
                Warn(sOutOfData);
                n = static_cast<std::uint8_t>(std::max<std::int64_t>(left, 0));
            }
            if (n != 0) ReadExact(stream_, window_ + kCarriedBytes, n);
        }
        windowFill_ = kCarriedBytes + n;
        bitCursor_ = bitCursor_ - bitLimit_ + 8 * kCarriedBytes;
        bitLimit_ = 8 * windowFill_;
        return true;
    }

    int ReadCode(int width) {
        if (pendingClear_) {
            pendingClear_ = false;
            return clear_;
        }
        if (bitCursor_ + width >= bitLimit_) {
            if (inputDone_) {
                if (bitCursor_ >= bitLimit_) Warn(sDecodeUnderrun);
                return -1;
            }
            if (!Refill()) return -1;
        }
        // The code's bytes, least significant first: up to three for 12 bits
        // that start late in a byte.
        const std::int64_t end = bitCursor_ + width;
        const std::int64_t first = bitCursor_ / 8, last = end / 8;
        int value = WindowByte(first);
        if (last >= first + 1) value |= WindowByte(first + 1) << 8;
        if (last >= first + 2) value |= WindowByte(first + 2) << 16;
        const int code = (value >> (bitCursor_ % 8)) & ((1 << width) - 1);
        bitCursor_ = end;
        return code;
    }

    void Push(int value) {
        if (sp_ >= kStackSize) RaiseGIF(sDecodeCircular);
        stack_[sp_++] = value;
    }

    int EndCode() {
        if (!terminatorSeen_) {
            std::uint8_t n = 0;
            while (ReadByte(stream_, n) && n != 0) SkipForward(stream_, n);
        }
        return -2;
    }

    // After a clear: the table back to its roots, and the first code that is
    // not a clear, which makes no entry.
    int ClearCode() {
        for (int i = 0; i < clear_; ++i) prefix_[i] = 0, suffix_[i] = i;
        for (int i = clear_; i < kTableSize; ++i) prefix_[i] = 0, suffix_[i] = 0;
        code_.Reset(minCodeSize_);
        sp_ = 0;
        int code;
        do code = ReadCode(code_.width);
        while (code == clear_);
        if (code == end_) return EndCode();
        if (code < 0) return code;
        firstChar_ = previousCode_ = code;
        return code;
    }

    int ExpandCode() {
        int code = ReadCode(code_.width);
        if (code < 0) return code;
        if (code == clear_) return ClearCode();
        if (code == end_) return EndCode();
        const int incoming = code;
        // Leniency codes-beyond-table (GIFReader.cpp): walked as the table stands.
        if (code >= code_.nextFree) {
            Push(firstChar_);
            code = previousCode_;
        }
        while (code >= clear_) {
            Push(suffix_[code]);
            if (prefix_[code] == code) RaiseGIF(sDecodeCircular);
            code = prefix_[code];
        }
        firstChar_ = suffix_[code];
        Push(firstChar_);
        if (!code_.Full()) {
            prefix_[code_.nextFree] = previousCode_;
            suffix_[code_.nextFree] = firstChar_;
            code_.Added();
        }
        previousCode_ = incoming;
        return stack_[--sp_];
    }

    int NextPixel() { return sp_ > 0 ? stack_[--sp_] : ExpandCode(); }

    TStream& stream_;
    const TLZWWarningSink& warn_;
    int minCodeSize_;
    int clear_, end_;
    TCodeWidth code_;
    int firstChar_ = 0, previousCode_ = 0;
    std::int32_t prefix_[kTableSize] = {};
    std::int32_t suffix_[kTableSize] = {};
    std::int32_t stack_[kStackSize];
    int sp_ = 0;
    std::uint8_t window_[kExactWindowBytes] = {};
    int windowFill_ = kCarriedBytes;
    std::int64_t bitCursor_ = 0, bitLimit_ = 0;
    bool terminatorSeen_ = false, inputDone_ = false, pendingClear_ = true;
};

}  // namespace

void DecodeExact(TStream& stream, const TLZWOutput& output, const TLZWWarningSink& warn, int minCodeSize) {
    // Leniency short-data (GIFReader.cpp): every pixel starts as the fill.
    if (output.pixels)
        std::fill_n(output.pixels, static_cast<std::int64_t>(output.width) * output.height, output.fill);
    // Some 64 KiB of tables and stack: on the heap, not the caller's stack.
    auto exact = std::make_unique<TExactDecoder>(stream, warn, minCodeSize);
    exact->Run(output.pixels, output.width, output.height, output.interlaced);
}

}  // namespace gif
