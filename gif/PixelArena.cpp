// Frames' pixel buffers from the heap or from chunks of huge pages.
#include "gif/PixelArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

#include "gif/LZWDecoder.h"

namespace gif {

// One mapping; buffers are carved from it front to back. It counts the
// buffers carved from it that live, and one more while it is an image's
// current chunk; the last to go unmaps it.
class TPixelChunk {
public:
    std::uint8_t* base = nullptr;
    std::int64_t size = 0;
    std::int64_t used = 0;  // touched only by the image that carves from it
    std::atomic<int> references{1};
};

namespace {

std::atomic<std::int64_t> mappedBytes{0};

std::int64_t RoundUp(std::int64_t value, std::int64_t unit) { return (value + unit - 1) / unit * unit; }

bool Aligned(const void* address) {
    return reinterpret_cast<std::uintptr_t>(address) % kPixelChunkUnit == 0;
}

// size bytes at a huge page boundary, or null. The system usually places a
// mapping of whole huge pages on such a boundary; otherwise a huge page more
// is mapped and the ends beyond the boundaries are given back.
std::uint8_t* MapAligned(std::int64_t size) {
    const int protection = PROT_READ | PROT_WRITE, flags = MAP_PRIVATE | MAP_ANONYMOUS;
    void* memory = mmap(nullptr, static_cast<std::size_t>(size), protection, flags, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    if (Aligned(memory)) return static_cast<std::uint8_t*>(memory);
    munmap(memory, static_cast<std::size_t>(size));
    const std::int64_t wider = size + kPixelChunkUnit;
    memory = mmap(nullptr, static_cast<std::size_t>(wider), protection, flags, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    auto* start = static_cast<std::uint8_t*>(memory);
    auto* aligned = reinterpret_cast<std::uint8_t*>(
        RoundUp(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(start)), kPixelChunkUnit));
    const std::int64_t head = aligned - start;
    if (head > 0) munmap(start, static_cast<std::size_t>(head));
    if (wider - head - size > 0) munmap(aligned + size, static_cast<std::size_t>(wider - head - size));
    return aligned;
}

TPixelChunk* MapChunk(std::int64_t bytes) {
    const std::int64_t size = RoundUp(bytes, kPixelChunkUnit);
    std::uint8_t* base = MapAligned(size);
    if (!base) return nullptr;
    // Fails harmlessly where huge pages are off: the chunk is then plain memory.
    madvise(base, static_cast<std::size_t>(size), MADV_HUGEPAGE);
    auto* chunk = new (std::nothrow) TPixelChunk;
    if (!chunk) {
        munmap(base, static_cast<std::size_t>(size));
        return nullptr;
    }
    chunk->base = base;
    chunk->size = size;
    mappedBytes += size;
    return chunk;
}

void Unreference(TPixelChunk* chunk) {
    if (chunk->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    munmap(chunk->base, static_cast<std::size_t>(chunk->size));
    mappedBytes -= chunk->size;
    delete chunk;
}

// A buffer from the chunk when one is given, else from the heap; null when
// it does not fit the chunk or the heap has no memory.
std::uint8_t* Carve(TPixelChunk* chunk, std::int64_t bytes) {
    if (!chunk) return new (std::nothrow) std::uint8_t[bytes];
    // Nothing but the image refers to the chunk: its buffers are all gone,
    // and it is carved again from the start.
    if (chunk->references.load(std::memory_order_acquire) == 1) chunk->used = 0;
    const std::int64_t offset = RoundUp(chunk->used, kPixelBufferAlignment);
    if (offset + bytes > chunk->size) return nullptr;
    chunk->used = offset + bytes;
    chunk->references.fetch_add(1, std::memory_order_relaxed);
    return chunk->base + offset;
}

}  // namespace

void TPixelDeleter::operator()(std::uint8_t* pixels) const {
    if (chunk)
        Unreference(chunk);
    else
        delete[] pixels;
}

TPixelBuffer AllocatePixels(TPixelChunk** current, std::int64_t size, std::int64_t heldBytes) {
    const std::int64_t bytes = size + kLZWSlack;
    std::uint8_t* memory = nullptr;
    TPixelChunk* chunk = nullptr;
    if (kPixelChunksEnabled && current && heldBytes >= kPixelChunkThreshold) {
        chunk = *current;
        memory = chunk ? Carve(chunk, bytes) : nullptr;
        if (!memory) {
            chunk = MapChunk(bytes);
            if (chunk) {
                ReleasePixelChunk(*current);
                *current = chunk;
                memory = Carve(chunk, bytes);
            }
        }
    }
    if (!memory) {
        chunk = nullptr;
        memory = Carve(nullptr, bytes);
        if (!memory) return {};
    }
    // The slack is zero, whatever the memory held before (a chunk carved
    // again holds an old frame's pixels).
    std::fill_n(memory + size, kLZWSlack, 0);
    return TPixelBuffer(memory, TPixelDeleter{chunk});
}

void ReleasePixelChunk(TPixelChunk*& current) {
    if (current) Unreference(current);
    current = nullptr;
}

std::int64_t MappedPixelBytes() { return mappedBytes.load(); }

}  // namespace gif
