// The decoders the benchmarks set side by side, each decoding a whole GIF
// file from memory: the engine (every frame into its pixel buffer), giflib
// (DGifSlurp, every frame's indices) and stb_image (every frame composed
// into RGBA, so more work than the other two). Implemented in PeerDecoders.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

using Bytes = std::vector<std::uint8_t>;

bool DecodeWithLirvane(const Bytes& file);
bool DecodeWithGiflib(const Bytes& file);
bool DecodeWithStbImage(const Bytes& file);

// The frames' pixel counts added up, as the engine reads them.
double DecodedPixels(const Bytes& file);
// A benchmark of wrong answers would be worthless: the engine's frames must
// match giflib's, index for index.
bool SamePixelsAsGiflib(const Bytes& file);

Bytes ReadFile(const std::string& path);

}  // namespace bench
