// The LZW decoder: image data of one frame into its pixel buffer.
//
// Two paths sit side by side. The exact path follows the decoder's contract to
// the letter: a 258-byte window refilled one sub-block per code, a prefix and
// suffix table walked onto a stack, pixels placed one at a time. Its quirks
// (codes read partly from stale window bytes after a short sub-block, codes
// that name entries not defined yet, first codes above the roots) are part of
// what a file shows, so they stay.
//
// The fast path covers well-formed data, which is nearly every real frame. It
// gathers the sub-blocks into one buffer, reads codes through a 64-bit bit
// buffer, and keeps no strings of its own: every table entry points at the
// place in the output where its string was already written, so a code is
// emitted with one copy. Interlaced frames are decoded in pass order and their
// rows put in place afterwards. It keeps count of which sub-blocks the exact
// path would have read by then, so it leaves the stream where the exact path
// would. Whenever the data leaves the well-formed road (a code beyond the
// table, a code running past its sub-block, data cut short), it gives up
// before anything observable has happened and the exact path decodes the frame
// from its start.
#include "gif/LZWDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "gif/GIFInternal.h"
#include "gif/GIFMessages.h"

namespace gif {

namespace {

constexpr int kTableSize = 4096;
constexpr int kStackSize = 8192;

// The four passes of an interlaced frame: its first row and the step to the next.
struct TInterlacePass {
    int first, step;
};
constexpr TInterlacePass kInterlacePasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// For each row as the data delivers it, the row it belongs in.
std::vector<int> InterlacedRowOrder(int height) {
    std::vector<int> order;
    order.reserve(height);
    for (const TInterlacePass& pass : kInterlacePasses)
        for (int row = pass.first; row < height; row += pass.step) order.push_back(row);
    return order;
}

// The code width and the table's next free code, after a clear and as
// entries are made: the width grows by one bit when the next free code
// reaches the limit, and stops at 12 bits (the table's size).
struct TCodeWidth {
    int width = 0, limit = 0, nextFree = 0;

    void Reset(int minCodeSize) {
        width = minCodeSize + 1;
        limit = 2 << minCodeSize;
        nextFree = (1 << minCodeSize) + 2;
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

// ---------------------------------------------------------------- exact path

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
    int WindowByte(std::int64_t index) const { return index < 258 ? window_[index] : 0; }

    int ReadCode(int width) {
        if (pendingClear_) {
            pendingClear_ = false;
            return clear_;
        }
        std::int64_t end = bitCursor_ + width;
        if (end >= bitLimit_) {
            if (inputDone_) {
                if (bitCursor_ >= bitLimit_) Warn(sDecodeUnderrun);
                return -1;
            }
            window_[0] = window_[windowFill_ - 2];
            window_[1] = window_[windowFill_ - 1];
            std::uint8_t n = 0;
            if (!ReadByte(stream_, n)) return -1;
            if (n == 0) {
                terminatorSeen_ = inputDone_ = true;
            } else {
                const std::int64_t left = stream_.Size() - stream_.Position();
                if (left < n) {
                    // Leniency short-sub-block (GIFReader.cpp).
                    Warn(sOutOfData);
                    n = static_cast<std::uint8_t>(std::max<std::int64_t>(left, 0));
                }
                if (n != 0) ReadExact(stream_, window_ + 2, n);
            }
            windowFill_ = n + 2;
            bitCursor_ = bitCursor_ - bitLimit_ + 16;
            bitLimit_ = 8 * windowFill_;
            end = bitCursor_ + width;
        }
        const std::int64_t first = bitCursor_ / 8, last = end / 8;
        int value = WindowByte(first);
        if (last >= first + 1) value += 256 * WindowByte(first + 1);
        if (last >= first + 2) value += 65536 * WindowByte(first + 2);
        const int code = (value >> (bitCursor_ % 8)) & ((1 << width) - 1);
        bitCursor_ += width;
        return code;
    }

    void Push(int value) {
        // A walk this long can only come from a table that loops.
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

    int ExpandCode() {
        int code = ReadCode(code_.width);
        if (code < 0) return code;
        if (code == clear_) {
            for (int i = 0; i < clear_; ++i) prefix_[i] = 0, suffix_[i] = i;
            for (int i = clear_; i < kTableSize; ++i) prefix_[i] = 0, suffix_[i] = 0;
            code_.Reset(minCodeSize_);
            sp_ = 0;
            do code = ReadCode(code_.width);
            while (code == clear_);
            if (code == end_) return EndCode();
            if (code < 0) return code;
            firstChar_ = previousCode_ = code;
            return code;
        }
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
    std::uint8_t window_[258] = {};
    int windowFill_ = 2;
    std::int64_t bitCursor_ = 0, bitLimit_ = 0;
    bool terminatorSeen_ = false, inputDone_ = false, pendingClear_ = true;
};

// ---------------------------------------------------------------- fast path

// The roots, each a string of one byte, with room for whole-chunk copies.
struct TRoots {
    std::uint8_t bytes[256 + kLZWSlack];
    TRoots() {
        for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
        std::fill(bytes + 256, bytes + 256 + kLZWSlack, 0);
    }
};
const TRoots kRoots;

// The image data gathered from the stream, with the bit count after each
// sub-block and where the stream stands after it.
struct TGathered {
    std::vector<std::uint8_t> data;
    std::vector<std::int64_t> bitsAfter;  // [k] = bits in sub-blocks 0..k-1; [0] = 0
    std::vector<std::int64_t> posAfter;   // [k] = stream position after sub-block k-1; [0] = data start
    std::int64_t terminatorEnd = 0;       // stream position after the terminator
};

// False when the chain is cut short: the exact path knows what to say then.
bool Gather(TStream& stream, TGathered& g) {
    g.data.clear();
    g.bitsAfter.assign(1, 0);
    g.posAfter.assign(1, stream.Position());
    std::int64_t pos = g.posAfter[0];
    for (;;) {
        std::uint8_t n = 0;
        if (!ReadByte(stream, n)) return false;
        ++pos;
        if (n == 0) break;
        const std::size_t at = g.data.size();
        g.data.resize(at + n);
        if (stream.Read(g.data.data() + at, n) != n) return false;
        pos += n;
        g.bitsAfter.push_back(g.bitsAfter.back() + 8 * n);
        g.posAfter.push_back(pos);
    }
    g.terminatorEnd = pos;
    // Room for the bit reader's whole-word loads past the last byte.
    g.data.resize(g.data.size() + kLZWSlack, 0);
    return true;
}

inline std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;  // the engine runs on little-endian machines only
}

// Copies a string of up to kLZWSlack bytes as one chunk; the bytes beyond it
// land in output not written yet (or the buffer's slack) and are overwritten later.
inline void CopyChunk(std::uint8_t* dst, const std::uint8_t* src) {
    std::uint8_t chunk[kLZWSlack];
    std::memcpy(chunk, src, kLZWSlack);
    std::memcpy(dst, chunk, kLZWSlack);
}

class TFastDecoder {
public:
    TFastDecoder(const TGathered& in, int minCodeSize) : in_(in), minCodeSize_(minCodeSize) {
        clear_ = 1 << minCodeSize;
        end_ = clear_ + 1;
        blocks_ = static_cast<int>(in.bitsAfter.size()) - 1;
        for (int i = 0; i < clear_; ++i) {
            ptr_[i] = kRoots.bytes + i;
            len_[i] = 1;
        }
    }

    // Decodes into out (total bytes plus kLZWSlack), in the order the data
    // delivers pixels. False when the frame must go the exact way; otherwise
    // endPosition says where the exact path would leave the stream.
    bool Run(std::uint8_t* out, std::int64_t total, std::uint8_t fill, std::int64_t& endPosition) {
        std::uint8_t* dst = out;
        std::uint8_t* const outEnd = out + total;
        const std::uint8_t* prevPtr = nullptr;
        std::uint32_t prevLen = 0;
        bool ended = false;   // the end code was met
        bool pending = false; // the last string did not fit: the exact path still has pixels on its stack
        int code;
        ResetTable();
        code = NextNonClear();
        if (code < 0) return false;
        bool finalRequest = total > 0;  // with no pixels, the code just read is the final request
        while (total > 0) {
            // After a clear: the first code must be a root and makes no entry.
            if (code == end_) {
                ended = true;
                break;
            }
            if (code >= clear_) return false;
            *dst = static_cast<std::uint8_t>(code);
            prevPtr = dst++;
            prevLen = 1;
            while (dst < outEnd) {
                code = Take(code_.width);
                if (code < 0) return false;
                std::uint8_t* const at = dst;
                const std::int64_t room = outEnd - dst;
                if (code < code_.nextFree) {
                    if (static_cast<unsigned>(code - clear_) <= 1) break;  // clear or end
                    const std::uint8_t* src = ptr_[code];
                    const std::uint32_t len = len_[code];
                    if (len <= kLZWSlack)
                        CopyChunk(dst, src);
                    else
                        std::memcpy(dst, src, std::min<std::int64_t>(len, room));
                    if (len > room) pending = true;
                    dst += std::min<std::int64_t>(len, room);
                    AddEntry(prevPtr, prevLen + 1);
                    prevPtr = at;
                    prevLen = len;
                } else if (code == code_.nextFree) {
                    // The string being defined: the previous one and its own first byte.
                    const std::uint32_t len = prevLen + 1;
                    const std::int64_t n = std::min<std::int64_t>(len, room);
                    if (prevLen <= kLZWSlack)
                        CopyChunk(dst, prevPtr);
                    else
                        std::memcpy(dst, prevPtr, std::min<std::int64_t>(prevLen, n));
                    if (n > prevLen) dst[prevLen] = prevPtr[0];
                    if (len > room) pending = true;
                    dst += n;
                    AddEntry(prevPtr, len);
                    prevPtr = at;
                    prevLen = len;
                } else {
                    return false;  // a code beyond the table: the exact path's business
                }
            }
            if (dst >= outEnd) break;
            if (code == end_) {
                ended = true;
                break;
            }
            ResetTable();
            code = NextNonClear();
            if (code < 0) return false;
        }

        // Whole-chunk copies may have run past the last pixel decoded; what
        // the data never reached keeps the fill index.
        if (dst < outEnd) std::fill(dst, std::min(dst + kLZWSlack, outEnd), fill);

        // The final request, unless the end code came first or pixels are
        // still waiting on the exact path's stack.
        if (!ended && !pending) {
            if (finalRequest) code = Take(code_.width);
            if (code < 0) return false;
            if (code == clear_) {
                ResetTable();
                code = NextNonClear();
                if (code < 0) return false;
            }
            if (code == end_) ended = true;
        }
        if (ended)
            endPosition = in_.terminatorEnd;
        else
            endPosition = blocksRead_ <= blocks_ ? in_.posAfter[blocksRead_] : in_.terminatorEnd;
        return true;
    }

private:
    void ResetTable() { code_.Reset(minCodeSize_); }

    int NextNonClear() {
        int code;
        do code = Take(code_.width);
        while (code == clear_);
        return code;
    }

    void AddEntry(const std::uint8_t* at, std::uint32_t len) {
        if (code_.Full()) return;
        ptr_[code_.nextFree] = at;
        len_[code_.nextFree] = len;
        code_.Added();
    }

    // The next code, or -1 where the exact path would read past a sub-block
    // or past the terminator.
    int Take(int width) {
        if (bitCount_ < width) {
            bitBuffer_ |= Load64(in_.data.data() + inPos_) << bitCount_;
            inPos_ += (63 - bitCount_) >> 3;
            bitCount_ |= 56;
        }
        const int code = static_cast<int>(bitBuffer_ & ((1u << width) - 1));
        bitBuffer_ >>= width;
        bitCount_ -= width;
        consumed_ += width;
        // The exact path reads one sub-block whenever a code reaches the end of
        // what it has read; the code must then fit in what it has.
        if (consumed_ >= boundary_ && !Advance()) return -1;
        return code;
    }

    bool Advance() {
        if (blocksRead_ < blocks_) {
            boundary_ = in_.bitsAfter[++blocksRead_];
            return consumed_ <= boundary_;
        }
        if (blocksRead_ == blocks_) {
            ++blocksRead_;  // the terminator
            return consumed_ <= boundary_;
        }
        return false;  // past the terminator: an under-run the exact path reports
    }

    const TGathered& in_;
    int minCodeSize_;
    int clear_, end_;
    TCodeWidth code_;
    int blocks_;
    int blocksRead_ = 0;
    std::int64_t boundary_ = 0;
    std::int64_t consumed_ = 0;
    std::uint64_t bitBuffer_ = 0;
    int bitCount_ = 0;
    std::size_t inPos_ = 0;
    const std::uint8_t* ptr_[kTableSize];
    std::uint32_t len_[kTableSize];
};

// Rows arrive in pass order; this puts each where it belongs, following the
// permutation's cycles so only two spare rows are needed.
void PlaceInterlacedRows(std::uint8_t* pixels, int width, int height) {
    const std::vector<int> target = InterlacedRowOrder(height);
    std::vector<std::uint8_t> carry(width), spare(width);
    std::vector<bool> done(height, false);
    auto row = [&](int r) { return pixels + static_cast<std::int64_t>(r) * width; };
    for (int start = 0; start < height; ++start) {
        if (done[start]) continue;
        done[start] = true;
        if (target[start] == start) continue;
        std::memcpy(carry.data(), row(start), width);
        int current = start;
        for (;;) {
            const int dest = target[current];
            done[dest] = true;
            if (dest == start) {
                std::memcpy(row(start), carry.data(), width);
                break;
            }
            std::memcpy(spare.data(), row(dest), width);
            std::memcpy(row(dest), carry.data(), width);
            std::swap(carry, spare);
            current = dest;
        }
    }
}

}  // namespace

void DecodeLZW(TStream& stream, const TLZWOutput& output, const TLZWWarningSink& warn, TLZWPath path) {
    const std::int64_t total = static_cast<std::int64_t>(output.width) * output.height;
    std::uint8_t* const pixels = output.pixels;
    // Leniency short-data (GIFReader.cpp): every pixel starts as the fill.
    if (pixels) std::fill_n(pixels, total, output.fill);

    std::uint8_t minCodeSize = 0;
    if (!ReadByte(stream, minCodeSize)) return;
    // Leniency code-size-above-8 (GIFReader.cpp).
    minCodeSize = std::min<std::uint8_t>(minCodeSize, 8);

    if (path == lpFast) {
        const std::int64_t dataStart = stream.Position();
        TGathered gathered;
        if (Gather(stream, gathered)) {
            auto fast = std::make_unique<TFastDecoder>(gathered, minCodeSize);
            std::int64_t endPosition = 0;
            if (fast->Run(pixels, pixels ? total : 0, output.fill, endPosition)) {
                if (output.interlaced && pixels) PlaceInterlacedRows(pixels, output.width, output.height);
                stream.SetPosition(endPosition);
                return;
            }
            if (pixels) std::fill_n(pixels, total, output.fill);
        }
        stream.SetPosition(dataStart);
    }
    auto exact = std::make_unique<TExactDecoder>(stream, warn, minCodeSize);
    exact->Run(pixels, output.width, output.height, output.interlaced);
}

}  // namespace gif
