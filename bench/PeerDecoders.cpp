/*
 * Decodes the same in-memory GIF bytes with three decoders and checks the engine's frames against
 * giflib's. Each Decode function writes one decoded byte to a volatile sink so the decoding cannot
 * be optimised away. Each returns false when nothing was decoded. giflib pulls its input through
 * TReader and ReadFromMemory, which hand out the bytes in order from a position that only moves
 * forward.
 */
#include "bench/PeerDecoders.h"

#include <gif_lib.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#include <stb/stb_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "gif/GIFImage.h"
#include "platform/core/Streams.h"

namespace bench {

namespace {

struct TReader {
    const Bytes* bytes;
    std::size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count) {
    auto* r = static_cast<TReader*>(gif->UserData);
    // The count is clamped to the bytes left, so a read near the end copies only the remainder,
    // and a read at the end copies nothing and returns 0.
    const std::size_t n = std::min<std::size_t>(count, r->bytes->size() - r->at);
    std::memcpy(buffer, r->bytes->data() + r->at, n);
    r->at += n;
    return static_cast<int>(n);
}

GifFileType* SlurpWithGiflib(TReader& reader) {
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    // A failed open returns the null handle as it is, while a failed slurp closes the handle
    // first, so callers only ever receive a fully read file.
    if (gif && DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return nullptr;
    }
    return gif;
}

// Being volatile, every store here is kept, which forces the decoded byte to be produced.
volatile std::uint8_t sink;

}  // namespace

bool DecodeWithLirvane(const Bytes& file) {
    gif::TGIFImage image;
    platform::TReadOnlyMemoryStream stream(file.data(), static_cast<std::int64_t>(file.size()));
    image.LoadFromStream(stream);
    // A file yielding no frames has no pixel to read, so it counts as a failure.
    if (image.Images().Count() == 0) return false;
    sink = image.Images().GetImage(0)->PixelData()[0];
    return true;
}

bool DecodeWithGiflib(const Bytes& file) {
    TReader reader{&file};
    GifFileType* gif = SlurpWithGiflib(reader);
    if (!gif) return false;
    sink = gif->SavedImages[0].RasterBits[0];
    int error = 0;
    DGifCloseFile(gif, &error);
    return true;
}

bool DecodeWithStbImage(const Bytes& file) {
    int* delays = nullptr;
    int w = 0, h = 0, frames = 0, channels = 0;
    // The final 4 asks for RGBA, four bytes per pixel for every composed frame; stb allocates both
    // this buffer and the delays, and both are freed below.
    stbi_uc* rgba = stbi_load_gif_from_memory(file.data(), static_cast<int>(file.size()), &delays, &w, &h, &frames,
                                              &channels, 4);
    if (!rgba) return false;
    sink = rgba[0];
    stbi_image_free(rgba);
    stbi_image_free(delays);
    return true;
}

double DecodedPixels(const Bytes& file) {
    gif::TGIFImage image;
    platform::TReadOnlyMemoryStream stream(file.data(), static_cast<std::int64_t>(file.size()));
    image.LoadFromStream(stream);
    double pixels = 0;
    for (int i = 0; i < image.Images().Count(); ++i)
        pixels += static_cast<double>(image.Images().GetImage(i)->PixelDataSize());
    return pixels;
}

bool SamePixelsAsGiflib(const Bytes& file) {
    gif::TGIFImage image;
    platform::TReadOnlyMemoryStream stream(file.data(), static_cast<std::int64_t>(file.size()));
    image.LoadFromStream(stream);
    TReader reader{&file};
    GifFileType* gif = SlurpWithGiflib(reader);
    if (!gif) return false;
    bool same = gif->ImageCount == image.Images().Count();
    for (int i = 0; same && i < gif->ImageCount; ++i) {
        const gif::TGIFSubImage& frame = *image.Images().GetImage(i);
        // Width times height is taken in 64 bits: a 100 by 50 frame must hold exactly 5000
        // indices. memcmp runs only once the sizes agree.
        same = frame.PixelDataSize() == static_cast<std::int64_t>(gif->SavedImages[i].ImageDesc.Width) *
                                            gif->SavedImages[i].ImageDesc.Height &&
               std::memcmp(frame.PixelData(), gif->SavedImages[i].RasterBits, frame.PixelDataSize()) == 0;
    }
    int error = 0;
    DGifCloseFile(gif, &error);
    return same;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields empty Bytes.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace bench
