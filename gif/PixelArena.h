// Where frames' pixel buffers come from. An image's first 2 MiB of pixels come
// from the heap; past that, buffers are carved one after another from chunks
// of memory mapped on their own, a multiple of 2 MiB long, aligned and advised
// to be backed by huge pages. An animation of many frames is then faulted in a
// few huge pages at a time instead of 4 KiB at a time, and its memory is given
// back whole when its frames go. Implemented in PixelArena.cpp.
#pragma once

#include <cstdint>

#include "gif/GIFObjects.h"

namespace gif {

// The pixels an image holds before its frames' buffers come from chunks: one
// huge page. A still picture, however large, and small images keep coming
// from the heap, which fits each exactly and reuses freed blocks; only the
// further frames of an image already that large share chunks.
constexpr std::int64_t kPixelChunkThreshold = std::int64_t{2} << 20;
// A chunk's length is a multiple of this: the size of a huge page.
constexpr std::int64_t kPixelChunkUnit = std::int64_t{2} << 20;
// Where each buffer carved from a chunk starts: a cache line.
constexpr std::int64_t kPixelBufferAlignment = 64;

// Under AddressSanitizer every buffer comes from the heap, so that overruns
// of a frame's buffer are still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPixelChunksEnabled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPixelChunksEnabled = false;
#else
constexpr bool kPixelChunksEnabled = true;
#endif
#else
constexpr bool kPixelChunksEnabled = true;
#endif

// A buffer of size pixels followed by kLZWSlack zero bytes, the pixels left
// unwritten; null when no memory can be had. heldBytes is what the image's
// other frames hold already: from kPixelChunkThreshold on the buffer is
// carved from current, or from a new chunk (which then becomes current) when
// it does not fit there; from the heap before, where no chunk can be mapped,
// or for a frame of no image (current null). *current holds a reference to its
// chunk; the chunk is unmapped once it is let go and every buffer carved from
// it is freed, on whatever thread.
TPixelBuffer AllocatePixels(TPixelChunk** current, std::int64_t size, std::int64_t heldBytes);
// Lets go of the current chunk (when the image is cleared or ends).
void ReleasePixelChunk(TPixelChunk*& current);
// Bytes mapped for chunks in the whole process now.
std::int64_t MappedPixelBytes();

}  // namespace gif
