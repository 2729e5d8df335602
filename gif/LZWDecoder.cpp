// The LZW decoder: image data of one frame into its pixel buffer, by the fast
// path (LZWFastPath.cpp) wherever the data allows it and the exact path
// (LZWExactPath.cpp) for the rest. The fast path gives up on a frame before
// anything observable has happened, so the exact one can decode it from its
// start and both give the same pixels, warnings and stream position.
#include "gif/LZWDecoder.h"

#include <algorithm>

#include "gif/GIFInternal.h"
#include "gif/LZWPaths.h"

namespace gif {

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
    DecodeExact(stream, output, warn, minCodeSize);
}

}  // namespace gif
