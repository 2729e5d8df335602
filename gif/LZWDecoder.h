// The LZW decoder: one frame's image data (the minimum code size byte and its
// sub-blocks, read from where the stream stands) into a pixel buffer.
// Implemented in LZWDecoder.cpp, which chooses between the exact path
// (LZWExactPath.cpp) and the fast one (LZWFastPath.cpp); the frame's loading
// (GIFReader.cpp) calls it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gif/GIFImage.h"

namespace gif {

// Bytes a pixel buffer holds beyond its last pixel: the fast path copies
// strings in whole chunks of this size, and may write that far past the end.
constexpr int kLZWSlack = 16;

// Where the pixels go: width x height bytes, top row first, followed by
// kLZWSlack bytes of slack. Pixels the data never reaches keep fill.
struct TLZWOutput {
    std::uint8_t* pixels = nullptr;  // none for a frame of no size
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::uint8_t fill = 0;
};

// Receives each warning's text as the decoder meets it.
using TLZWWarningSink = std::function<void(const std::string& message)>;

// The fast path's string table and read window (a few KiB in all), made once
// and lent to the decodes of an image's frames so that small frames cost no
// allocation. Defined in LZWFastPath.cpp.
class TLZWScratch;
struct TLZWScratchDeleter {
    void operator()(TLZWScratch* scratch) const;
};
using TLZWScratchPtr = std::unique_ptr<TLZWScratch, TLZWScratchDeleter>;
TLZWScratchPtr NewLZWScratch();

// Decodes and leaves the stream after the image data (for damaged data, where
// the exact path leaves it). GIFException "Circular decoder table entry" on a
// table that loops. With lpFast, data the fast path cannot take goes the exact
// way from its start, so both paths give the same pixels, warnings and stream
// position. The compressed data is read through a bounded window; the pixels
// are written once (the exact path, for damaged data, fills them first). A
// scratch, when given, is used instead of a new one.
void DecodeLZW(TStream& stream, const TLZWOutput& output, const TLZWWarningSink& warn, TLZWPath path,
               TLZWScratch* scratch = nullptr);

}  // namespace gif
