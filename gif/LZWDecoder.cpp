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
// reads the sub-blocks through a window of a few KiB, takes codes straight
// from it by bit position, and keeps no strings of its own: every table entry
// points at the place in the output where its string was already written, so
// a code is emitted with one copy. Interlaced frames are decoded in pass order
// and their rows put in place afterwards. It knows which sub-blocks the exact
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

// A refill reads at most this many sub-blocks: the window stays a few KiB
// whatever the frame's size.
constexpr int kRefillBlocks = 16;
// Bytes kept from before a refill: the partly read code and the byte after.
constexpr int kCarryBytes = 8;
constexpr int kWindowBytes = kCarryBytes + kRefillBlocks * 255;
// Sub-blocks the window keeps track of: the ones a refill reads and the few
// the carried bytes still lie in.
constexpr int kWindowBlockSlots = kRefillBlocks + kCarryBytes + 2;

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

// A string longer than a chunk, in chunks: it was written before dst, and
// what the last chunk copies beyond it is overwritten later.
inline void CopyLong(std::uint8_t* dst, const std::uint8_t* src, std::int64_t count) {
    for (std::int64_t i = 0; i < count; i += kLZWSlack) CopyChunk(dst + i, src + i);
}

inline void Store64(std::uint8_t* p, std::uint64_t v) { std::memcpy(p, &v, 8); }

}  // namespace

// The fast path's string table and read window.
class TLZWScratch {
public:
    // Makes the roots below clear ready, and marks clear and end with a
    // length no string has, so the loop meets them on its way for long
    // strings instead of testing every code for them. A frame overwrites only
    // entries from clear + 2 on, so roots made for one frame serve the next
    // with the same or a smaller minimum code size.
    void ReadyRoots(int clear) {
        // Their places in the output are never read: a string of eight bytes
        // or fewer is written from its head.
        for (int i = rootsReady_; i < clear; ++i) {
            lengths[i] = 1;
            heads[i] = static_cast<std::uint64_t>(i);
        }
        rootsReady_ = clear;
        for (int i = clear; i < clear + 2; ++i) {
            lengths[i] = kControlLength;
            heads[i] = 0;
        }
    }
    static constexpr std::uint32_t kControlLength = 0xFFFFFFFF;
    // Where each code's string was written, its length, and its first eight
    // bytes (little-endian): strings that short are written from the table,
    // never read back from output the processor may still be storing.
    // One slot more than codes: a full table's additions land there unread.
    const std::uint8_t* strings[kTableSize + 1];
    std::uint32_t lengths[kTableSize + 1];
    std::uint64_t heads[kTableSize + 1];
    std::uint8_t window[kWindowBytes + kLZWSlack];

private:
    int rootsReady_ = 0;
};

void TLZWScratchDeleter::operator()(TLZWScratch* scratch) const { delete scratch; }

TLZWScratchPtr NewLZWScratch() { return TLZWScratchPtr(new TLZWScratch); }

namespace {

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
// (the hot limit), and only codes beyond it are taken by following the rule
// one sub-block at a time.
class TWindowReader {
public:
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
    [[gnu::noinline]] int Take(std::int64_t& bits, int width) {
        std::int64_t pos = bits + WindowBits();
        if (!terminatorLoaded_ && pos + 16 >= loadedBits_) {
            if (!Refill(pos)) return -1;
            bits = pos - WindowBits();
        }
        const std::uint32_t mask = (1u << width) - 1;
        if (bits <= hotStop_) {
            const int code = Peek(window_, bits, mask);
            bits += width;
            return code;
        }
        // Near a short sub-block or the end: the exact path's rule, sub-block by sub-block.
        if (pos != countAt_) SetCountFrom(pos);
        const std::int64_t end = pos + width;
        if (end >= boundary_) {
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
        const int code = Peek(window_, bits, mask);
        bits += width;
        return code;
    }

    // Where the exact path leaves the stream when it stops without the end
    // code: after the last sub-block it has read.
    std::int64_t StopPosition(std::int64_t bits) {
        const std::int64_t pos = bits + WindowBits();
        if (pos != countAt_) SetCountFrom(pos);
        return dataStart_ + blocksRead_ + boundary_ / 8;
    }

    // After the end code: the rest of the chain skipped, as the exact path does.
    void SkipToTerminator() {
        if (terminatorLoaded_) return;
        std::uint8_t n = 0;
        while (ReadByte(stream_, n) && n != 0) SkipForward(stream_, n);
    }

    void Start() { dataStart_ = stream_.Position(); }

private:
    // Moves the unread bytes to the front and reads sub-blocks behind them.
    // False when the chain is cut short: the exact path knows what to say then.
    bool Refill(std::int64_t pos) {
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

    // The hot limit: codes ending before the first short sub-block from pos
    // on, and before the end of what is loaded, are taken as written.
    void UpdateHotStop(std::int64_t pos) {
        std::int64_t limit = loadedBits_;
        for (int i = 0; i < blockCount_; ++i) {
            const std::int64_t start = blocks_[i].bitsAfter - 8 * blocks_[i].size;
            if (blocks_[i].size < 2 && start >= pos) {
                limit = std::min(limit, start);
                break;
            }
        }
        hotStop_ = limit - 13 - WindowBits();
    }

    // After codes taken as written, the exact path has read every sub-block
    // up to the first one ending beyond pos.
    void SetCountFrom(std::int64_t pos) {
        for (int i = 0; i < blockCount_; ++i)
            if (blocks_[i].bitsAfter > pos) {
                blocksRead_ = blocks_[i].number;
                boundary_ = blocks_[i].bitsAfter;
                break;
            }
        countAt_ = pos;
    }

    const TBlockEnd* Find(std::int64_t number) const {
        for (int i = 0; i < blockCount_; ++i)
            if (blocks_[i].number == number) return &blocks_[i];
        return nullptr;
    }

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

// The code width and the table's next free code between the fast loop's
// runs: like TCodeWidth, but once the table is full the loop keeps nextFree
// at the spare slot, so that adding an entry costs one test.
struct TFastCodes {
    int width, limit, nextFree;

    void Reset(int minCodeSize) {
        width = minCodeSize + 1;
        limit = 2 << minCodeSize;
        nextFree = (1 << minCodeSize) + 2;
    }
};

// One code at the window bit 'bits': as written before the hot stop, else by
// the reader's rule (which may move the window, and the hot stop with it).
inline int TakeCode(TWindowReader& reader, const std::uint8_t* window, std::int64_t& bits, std::int64_t& hotStop,
                    int width) {
    if (bits <= hotStop) [[likely]] {
        const int code = TWindowReader::Peek(window, bits, (1u << width) - 1);
        bits += width;
        return code;
    }
    std::int64_t at = bits;
    const int code = reader.Take(at, width);
    bits = at;
    hotStop = reader.HotStop();
    return code;
}

// After a clear (or at the start): the table reset and the first code that
// is not a clear.
inline int Restart(TWindowReader& reader, const std::uint8_t* window, std::int64_t& bits, std::int64_t& hotStop,
                   TFastCodes& codes, int minCodeSize) {
    codes.Reset(minCodeSize);
    const int clear = 1 << minCodeSize;
    int code;
    do code = TakeCode(reader, window, bits, hotStop, codes.width);
    while (code == clear);
    return code;
}

// Decodes into out (total bytes plus kLZWSlack), in the order the data
// delivers pixels; pixels the data does not reach get fill. False when the
// frame must go the exact way (nothing observable has happened then but
// pixels written); otherwise the stream is left where the exact path would
// leave it.
bool DecodeFast(TStream& stream, TLZWScratch& scratch, int minCodeSize, std::uint8_t* const out,
                const std::int64_t total, const std::uint8_t fill) {
    const int clear = 1 << minCodeSize;
    const int endCode = clear + 1;
    // The loop's state lives in locals and nothing takes their addresses, so
    // stores of pixels do not make the compiler read them again. The tables
    // and the window are all reached from the one scratch pointer, which
    // leaves registers for the rest.
    TLZWScratch* const s = &scratch;
    s->ReadyRoots(clear);
    TWindowReader reader(stream, s->window);
    reader.Start();
    std::int64_t bits = 0;
    std::int64_t hotStop = reader.HotStop();
    TFastCodes codes;

    std::uint8_t* dst = out;
    std::uint8_t* const outEnd = out + total;
    const std::uint8_t* prevPtr = nullptr;
    std::uint32_t prevLen = 0;
    std::uint64_t prevHead = 0;
    bool ended = false;    // the end code was met
    bool pending = false;  // the last string did not fit: the exact path still has pixels on its stack
    int code;

    code = Restart(reader, s->window, bits, hotStop, codes, minCodeSize);
    if (code < 0) return false;
    const bool finalRequest = total > 0;  // with no pixels, the code just read is the final request
    while (total > 0) {
        // After a clear: the first code must be a root and makes no entry.
        if (code == endCode) {
            ended = true;
            break;
        }
        if (code >= clear) return false;
        *dst = static_cast<std::uint8_t>(code);
        prevPtr = dst++;
        prevLen = 1;
        prevHead = static_cast<std::uint64_t>(code);
        if (dst >= outEnd) break;
        std::int64_t stop = hotStop;
        int width = codes.width, limit = codes.limit, nextFree = codes.nextFree;
        std::uint32_t mask = (1u << width) - 1;
        // One code's string out and its entry in; kStop at a clear or end
        // code (left in code) or at the output's end.
        enum TStep { kGo, kStop, kFail };
        auto step = [&](int c) __attribute__((always_inline)) -> TStep {
            std::uint8_t* const at = dst;
            std::uint32_t len;
            std::uint64_t head;
            if (c < nextFree) [[likely]] {
                len = s->lengths[c];
                head = s->heads[c];
                Store64(dst, head);
                if (len > 8) [[unlikely]] {
                    if (len == TLZWScratch::kControlLength) {  // clear or end
                        code = c;
                        return kStop;
                    }
                    if (len <= kLZWSlack)
                        CopyChunk(dst, s->strings[c]);
                    else
                        CopyLong(dst, s->strings[c], std::min<std::int64_t>(len, outEnd - dst));
                }
            } else if (c == nextFree) {
                // The string being defined: the previous one and its own first byte.
                len = prevLen + 1;
                head = prevLen < 8 ? prevHead | ((prevHead & 0xFF) << (8 * prevLen)) : prevHead;
                Store64(dst, head);
                if (len > 8) [[unlikely]] {
                    const std::int64_t room = outEnd - dst;
                    CopyLong(dst, prevPtr, std::min<std::int64_t>(prevLen, room));
                    if (len <= room) dst[prevLen] = static_cast<std::uint8_t>(prevHead);
                }
            } else {
                return kFail;  // a code beyond the table: the exact path's business
            }
            // The new entry: the previous string and this one's first byte
            // (a full table's spare slot takes it unread).
            s->strings[nextFree] = prevPtr;
            s->lengths[nextFree] = prevLen + 1;
            s->heads[nextFree] = prevLen < 8 ? prevHead | ((head & 0xFF) << (8 * prevLen)) : prevHead;
            prevPtr = at;
            prevLen = len;
            prevHead = head;
            dst += len;
            if (++nextFree >= limit) [[unlikely]] {
                if (limit < kTableSize) {
                    limit *= 2;
                    ++width;
                    mask = mask * 2 + 1;
                } else {
                    nextFree = kTableSize;  // full: the spare slot takes every addition
                }
            }
            // A string that runs past the last pixel was cut there (its
            // copy landed in the slack).
            if (dst >= outEnd) [[unlikely]] {
                if (dst > outEnd) {
                    pending = true;
                    dst = outEnd;
                }
                return kStop;
            }
            return kGo;
        };
        TStep result;
        for (;;) {
            // Two codes from one load where both lie before the hot stop:
            // 64 bits hold two of twelve from any bit of the first byte.
            if (bits <= stop - 12) [[likely]] {
                const std::uint64_t v = Load64(s->window + (bits >> 3)) >> (bits & 7);
                const int first = width;
                bits += first;
                result = step(static_cast<int>(v & mask));
                if (result != kGo) [[unlikely]]
                    break;
                bits += width;
                result = step(static_cast<int>((v >> first) & mask));
            } else {
                const int c = TakeCode(reader, s->window, bits, hotStop, width);
                stop = hotStop;
                if (c < 0) return false;
                result = step(c);
            }
            if (result != kGo) [[unlikely]]
                break;
        }
        if (result == kFail) return false;
        codes.width = width;
        codes.limit = limit;
        codes.nextFree = nextFree;
        if (dst >= outEnd) break;
        if (code == endCode) {
            ended = true;
            break;
        }
        code = Restart(reader, s->window, bits, hotStop, codes, minCodeSize);
        if (code < 0) return false;
    }

    // The final request, unless the end code came first or pixels are
    // still waiting on the exact path's stack.
    if (!ended && !pending) {
        if (finalRequest) code = TakeCode(reader, s->window, bits, hotStop, codes.width);
        if (code < 0) return false;
        if (code == clear) code = Restart(reader, s->window, bits, hotStop, codes, minCodeSize);
        if (code < 0) return false;
        if (code == endCode) ended = true;
    }
    // Pixels the data never reached keep the fill index.
    if (dst < outEnd) std::fill(dst, outEnd, fill);
    if (ended)
        reader.SkipToTerminator();
    else
        stream.SetPosition(reader.StopPosition(bits));
    return true;
}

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

void DecodeLZW(TStream& stream, const TLZWOutput& output, const TLZWWarningSink& warn, TLZWPath path,
               TLZWScratch* scratch) {
    const std::int64_t total = static_cast<std::int64_t>(output.width) * output.height;
    std::uint8_t* const pixels = output.pixels;

    std::uint8_t minCodeSize = 0;
    if (!ReadByte(stream, minCodeSize)) {
        if (pixels) std::fill_n(pixels, total, output.fill);
        return;
    }
    // Leniency code-size-above-8 (GIFReader.cpp).
    minCodeSize = std::min<std::uint8_t>(minCodeSize, 8);

    if (path == lpFast) {
        const std::int64_t dataStart = stream.Position();
        TLZWScratchPtr own;
        if (!scratch) {
            own = NewLZWScratch();
            scratch = own.get();
        }
        if (DecodeFast(stream, *scratch, minCodeSize, pixels, pixels ? total : 0, output.fill)) {
            if (output.interlaced && pixels) PlaceInterlacedRows(pixels, output.width, output.height);
            return;
        }
        stream.SetPosition(dataStart);
    }
    // Leniency short-data (GIFReader.cpp): every pixel starts as the fill.
    if (pixels) std::fill_n(pixels, total, output.fill);
    auto exact = std::make_unique<TExactDecoder>(stream, warn, minCodeSize);
    exact->Run(pixels, output.width, output.height, output.interlaced);
}

}  // namespace gif
