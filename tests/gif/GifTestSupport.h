// Loading helpers shared by the engine's tests: load bytes, record what the
// image reported, and load them again with the decoder's exact path alone.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GIFImage.h"
#include "GifBytes.h"
#include "LZWDecoder.h"
#include "Streams.h"

namespace giftest {

struct Warning {
    std::string sender;
    std::string message;
    bool operator==(const Warning&) const = default;
};

struct Progress {
    platform::TProgressStage stage;
    int percent;
    bool redraw;
    std::string sender;
};

struct Loaded {
    std::unique_ptr<gif::TGIFImage> image = std::make_unique<gif::TGIFImage>();
    std::vector<Warning> warnings;
    std::vector<Progress> progress;
    std::string error;  // empty when the load succeeded
    std::int64_t position = 0;

    gif::TGIFSubImage& Frame(int i) const { return *image->Images().GetImage(i); }
    Bytes Pixels(int i) const {
        const auto& f = Frame(i);
        return Bytes(f.PixelData(), f.PixelData() + f.PixelDataSize());
    }
};

inline Loaded Load(const Bytes& bytes, bool fastPath = true) {
    gif::SetLZWFastPathEnabled(fastPath);
    Loaded out;
    out.image->OnWarning = [&out](platform::TObject* sender, gif::TGIFSeverity, const std::string& message) {
        out.warnings.push_back({sender->ClassName(), message});
    };
    out.image->OnProgress = [&out](platform::TObject* sender, platform::TProgressStage stage, std::uint8_t percent,
                                   bool redraw, const platform::TRect&, const std::string&) {
        out.progress.push_back({stage, percent, redraw, sender->ClassName()});
    };
    platform::TReadOnlyMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    try {
        out.image->LoadFromStream(stream);
    } catch (const platform::Exception& e) {
        out.error = e.Message();
    }
    out.position = stream.Position();
    gif::SetLZWFastPathEnabled(true);
    return out;
}

// A GIF89a with a 4-colour global table, screen width x height.
inline GifBytes Start(int width, int height) {
    GifBytes g;
    g.Header().Screen(width, height, 0x81).ColorTable(4);
    return g;
}

}  // namespace giftest
