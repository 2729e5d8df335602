// Loads arbitrary bytes as a GIF, once with the decoder's fast path allowed
// and once with the exact path alone, and insists both tell the same story:
// the same frames and pixels, the same warnings, the same error and the same
// stream position. Sanitizers catch the rest.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "gif/GIFModel.h"
#include "platform/core/Streams.h"

namespace {

struct TOutcome {
    std::vector<std::string> warnings;
    std::string error;
    std::int64_t position = 0;
    int width = 0, height = 0;
    std::vector<std::vector<std::uint8_t>> pixels;
    std::vector<int> extensionCounts;
};

TOutcome Load(const std::uint8_t* data, std::size_t size, gif::TLZWPath path) {
    TOutcome out;
    gif::TGIFImage image;
    Internal(image).DecoderPath() = path;
    image.OnWarning = [&](platform::TObject* sender, gif::TGIFSeverity, const std::string& message) {
        out.warnings.push_back(sender->ClassName() + ": " + message);
    };
    platform::TReadOnlyMemoryStream stream(data, static_cast<std::int64_t>(size));
    try {
        image.LoadFromStream(stream);
    } catch (const platform::Exception& e) {
        out.error = e.Message();
    }
    out.position = stream.Position();
    out.width = image.Width();
    out.height = image.Height();
    for (int i = 0; i < image.Images().Count(); ++i) {
        const gif::TGIFSubImage* frame = image.Images().GetImage(i);
        const std::uint8_t* p = frame->PixelData();
        out.pixels.emplace_back(p, p + frame->PixelDataSize());
        out.extensionCounts.push_back(frame->Extensions().Count());
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Keeps single inputs quick and inside the fuzzer's memory limit; the
    // limit itself is part of what is being exercised.
    gif::GIFImageMaxPixelBytes = 2 << 20;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TOutcome fast = Load(data, size, gif::lpFast);
    const TOutcome exact = Load(data, size, gif::lpExact);
    const bool same = fast.warnings == exact.warnings && fast.error == exact.error &&
                      fast.position == exact.position && fast.width == exact.width &&
                      fast.height == exact.height && fast.pixels == exact.pixels &&
                      fast.extensionCounts == exact.extensionCounts;
    if (!same) {
        std::fprintf(stderr, "fast and exact paths differ: error '%s' / '%s', position %lld / %lld, %zu / %zu warnings, %zu / %zu frames\n",
                     fast.error.c_str(), exact.error.c_str(), static_cast<long long>(fast.position),
                     static_cast<long long>(exact.position), fast.warnings.size(), exact.warnings.size(),
                     fast.pixels.size(), exact.pixels.size());
        for (std::size_t i = 0; i < std::min(fast.pixels.size(), exact.pixels.size()); ++i)
            if (fast.pixels[i] != exact.pixels[i]) std::fprintf(stderr, "frame %zu pixels differ\n", i);
        std::abort();
    }
    return 0;
}
