// The LZW decoder's fast path, for well-formed data, which is nearly every
// real frame. It reads the sub-blocks through a window of a few KiB
// (LZWWindowReader.h), takes codes straight from it by bit position, and
// keeps no strings of its own: every table entry points at the place in the
// output where its string was already written, so a code is emitted with one
// copy. Interlaced frames are decoded in pass order and their rows put in
// place afterwards. It leaves the stream where the exact path would. Whenever
// the data leaves the well-formed road (a code beyond the table, a code
// running past its sub-block, data cut short), it gives up before anything
// observable has happened and the exact path decodes the frame from its
// start.
//
// The loop's state lives in one local (TFastRun) that nothing outside the
// inlined steps sees, so the compiler keeps it in registers: stores of pixels
// do not make it read the state again. The tables and the window are all
// reached from the one scratch pointer, which leaves registers for the rest.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gif/LZWPaths.h"
#include "gif/LZWWindowReader.h"

namespace gif {

namespace {

// The first bytes of every string are kept in the table as one word.
constexpr std::uint32_t kHeadBytes = sizeof(std::uint64_t);

inline void Store64(std::uint8_t* p, std::uint64_t v) { std::memcpy(p, &v, 8); }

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

// The head of a string of length 'length' and head 'head' with one byte
// more, the first byte of 'next': only a string shorter than a head has room
// for it there.
inline std::uint64_t ExtendHead(std::uint64_t head, std::uint32_t length, std::uint64_t next) {
    return length < kHeadBytes ? head | ((next & 0xFF) << (8 * length)) : head;
}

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
        // Their places in the output are never read: a string no longer
        // than a head is written from its head.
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
    // Where each code's string was written, its length, and its head: its
    // first kHeadBytes bytes (little-endian). Strings that short are written
    // from the table, never read back from output the processor may still be
    // storing. One slot more than codes: a full table's additions land there
    // unread.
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

// The fast loop's state: where the output stands, the string written last
// (the next entry is it and one byte more), and the code width and the
// table's next free code. Once the table is full nextFree stays at the spare
// slot, so that adding an entry costs one test.
struct TFastRun {
    std::uint8_t* dst;
    std::uint8_t* outEnd;
    const std::uint8_t* prevPtr = nullptr;
    std::uint32_t prevLen = 0;
    std::uint64_t prevHead = 0;
    int width = 0, limit = 0, nextFree = 0;
    std::uint32_t mask = 0;  // width low bits
    int code = 0;            // the clear or end code a run stopped at
    bool pending = false;    // the last string did not fit: the exact path still has pixels on its stack

    // After a clear (or at the start).
    void Reset(int minCodeSize) {
        width = minCodeSize + 1;
        limit = 2 << minCodeSize;
        nextFree = (1 << minCodeSize) + 2;  // after the roots, clear and end
        mask = (1u << width) - 1;
    }
};

// What a step leaves the loop to do: go on, stop (at a clear or end code,
// left in the run's code, or at the output's end), or give the frame to the
// exact path.
enum TStep { kGo, kStop, kFail };

// One code at the window bit 'bits': as written before the hot stop, else by
// the reader's rule (which may move the window, and the hot stop with it).
[[gnu::always_inline]] inline int TakeCode(TWindowReader& reader, const std::uint8_t* window, std::int64_t& bits,
                                           std::int64_t& hotStop, int width) {
    if (bits <= hotStop) [[likely]] {
        const int code = TWindowReader::Peek(window, bits, (1u << width) - 1);
        bits += width;
        return code;
    }
    std::int64_t at = bits;  // bits itself stays out of the reader's reach, and in a register
    const int code = reader.Take(at, width);
    bits = at;
    hotStop = reader.HotStop();
    return code;
}

// After a clear (or at the start): the table reset and the first code that
// is not a clear.
[[gnu::always_inline]] inline int Restart(TWindowReader& reader, const std::uint8_t* window, std::int64_t& bits,
                                          std::int64_t& hotStop, TFastRun& run, int minCodeSize) {
    run.Reset(minCodeSize);
    const int clear = 1 << minCodeSize;
    int code;
    do code = TakeCode(reader, window, bits, hotStop, run.width);
    while (code == clear);
    return code;
}

// Writes the string of a code in the table at the run's place; false for a
// clear or end code, which writes nothing.
[[gnu::always_inline]] inline bool WriteEntry(const TLZWScratch* s, const TFastRun& run, int c, std::uint32_t& len,
                                              std::uint64_t& head) {
    len = s->lengths[c];
    head = s->heads[c];
    Store64(run.dst, head);
    if (len > kHeadBytes) [[unlikely]] {
        if (len == TLZWScratch::kControlLength) return false;
        if (len <= kLZWSlack)
            CopyChunk(run.dst, s->strings[c]);
        else
            CopyLong(run.dst, s->strings[c], std::min<std::int64_t>(len, run.outEnd - run.dst));
    }
    return true;
}

// Writes the string being defined (the code of the next free entry): the
// previous string and its own first byte.
[[gnu::always_inline]] inline void WriteDefined(const TFastRun& run, std::uint32_t& len, std::uint64_t& head) {
    len = run.prevLen + 1;
    head = ExtendHead(run.prevHead, run.prevLen, run.prevHead);
    Store64(run.dst, head);
    if (len > kHeadBytes) [[unlikely]] {
        const std::int64_t room = run.outEnd - run.dst;
        CopyLong(run.dst, run.prevPtr, std::min<std::int64_t>(run.prevLen, room));
        if (len <= room) run.dst[run.prevLen] = static_cast<std::uint8_t>(run.prevHead);
    }
}

// The new entry, the previous string and the first byte of the one just
// written (a full table's spare slot takes it unread), and the width grown
// when the next free code reaches its limit.
[[gnu::always_inline]] inline void AddEntry(TLZWScratch* s, TFastRun& run, std::uint64_t head) {
    s->strings[run.nextFree] = run.prevPtr;
    s->lengths[run.nextFree] = run.prevLen + 1;
    s->heads[run.nextFree] = ExtendHead(run.prevHead, run.prevLen, head);
    if (++run.nextFree >= run.limit) [[unlikely]] {
        if (run.limit < kTableSize) {
            run.limit *= 2;
            ++run.width;
            run.mask = run.mask * 2 + 1;
        } else {
            run.nextFree = kTableSize;  // full: the spare slot takes every addition
        }
    }
}

// One code's string out and its entry in.
[[gnu::always_inline]] inline TStep Step(TLZWScratch* s, TFastRun& run, int c) {
    std::uint32_t len;
    std::uint64_t head;
    if (c < run.nextFree) [[likely]] {
        if (!WriteEntry(s, run, c, len, head)) {
            run.code = c;
            return kStop;
        }
    } else if (c == run.nextFree) {
        WriteDefined(run, len, head);
    } else {
        return kFail;  // a code beyond the table: the exact path's business
    }
    AddEntry(s, run, head);
    run.prevPtr = run.dst;
    run.prevLen = len;
    run.prevHead = head;
    run.dst += len;
    // A string that runs past the last pixel was cut there (its copy landed
    // in the slack).
    if (run.dst >= run.outEnd) [[unlikely]] {
        if (run.dst > run.outEnd) {
            run.pending = true;
            run.dst = run.outEnd;
        }
        return kStop;
    }
    return kGo;
}

// The codes after the first of a run, until a step stops or fails.
[[gnu::always_inline]] inline TStep RunCodes(TLZWScratch* s, TWindowReader& reader, std::int64_t& bits,
                                             std::int64_t& hotStop, TFastRun& run) {
    std::int64_t stop = hotStop;
    for (;;) {
        TStep result;
        // Two codes from one load where both lie before the hot stop: 64 bits
        // hold two of twelve from any bit of the first byte.
        if (bits <= stop - kMaxCodeBits) [[likely]] {
            const std::uint64_t v = Load64(s->window + (bits >> 3)) >> (bits & 7);
            const int first = run.width;
            bits += first;
            result = Step(s, run, static_cast<int>(v & run.mask));
            if (result != kGo) [[unlikely]]
                return result;
            bits += run.width;
            result = Step(s, run, static_cast<int>((v >> first) & run.mask));
        } else {
            const int c = TakeCode(reader, s->window, bits, hotStop, run.width);
            stop = hotStop;
            if (c < 0) return kFail;
            result = Step(s, run, c);
        }
        if (result != kGo) [[unlikely]]
            return result;
    }
}

}  // namespace

bool DecodeFast(TStream& stream, TLZWScratch& scratch, int minCodeSize, std::uint8_t* const out,
                const std::int64_t total, const std::uint8_t fill) {
    const int clear = 1 << minCodeSize;
    const int endCode = clear + 1;
    TLZWScratch* const s = &scratch;
    s->ReadyRoots(clear);
    TWindowReader reader(stream, s->window);
    reader.Start();
    std::int64_t bits = 0;
    std::int64_t hotStop = reader.HotStop();
    TFastRun run{out, out + total};
    bool ended = false;  // the end code was met

    int code = Restart(reader, s->window, bits, hotStop, run, minCodeSize);
    if (code < 0) return false;
    const bool finalRequest = total > 0;  // with no pixels, the code just read is the final request
    while (total > 0) {
        // After a clear: the first code must be a root and makes no entry.
        if (code == endCode) {
            ended = true;
            break;
        }
        if (code >= clear) return false;
        *run.dst = static_cast<std::uint8_t>(code);
        run.prevPtr = run.dst++;
        run.prevLen = 1;
        run.prevHead = static_cast<std::uint64_t>(code);
        if (run.dst >= run.outEnd) break;
        if (RunCodes(s, reader, bits, hotStop, run) == kFail) return false;
        if (run.dst >= run.outEnd) break;
        if (run.code == endCode) {
            ended = true;
            break;
        }
        code = Restart(reader, s->window, bits, hotStop, run, minCodeSize);
        if (code < 0) return false;
    }

    // The final request, unless the end code came first or pixels are
    // still waiting on the exact path's stack.
    if (!ended && !run.pending) {
        if (finalRequest) code = TakeCode(reader, s->window, bits, hotStop, run.width);
        if (code < 0) return false;
        if (code == clear) code = Restart(reader, s->window, bits, hotStop, run, minCodeSize);
        if (code < 0) return false;
        if (code == endCode) ended = true;
    }
    // Pixels the data never reached keep the fill index.
    if (run.dst < run.outEnd) std::fill(run.dst, run.outEnd, fill);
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

}  // namespace gif
