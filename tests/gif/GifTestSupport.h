// Loading helpers shared by the engine's tests: load bytes, record what the
// image reported, and load them through both paths of the decoder, holding
// the fast one to the exact one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gif/GIFImage.h"
#include "gif/GIFModel.h"
#include "platform/core/Streams.h"
#include "tests/gif/GifBytes.h"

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

inline Loaded Load(const Bytes& bytes, gif::TLZWPath path = gif::lpFast) {
    Loaded out;
    Internal(*out.image).DecoderPath() = path;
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
    return out;
}

// Loads through both paths, checks that they tell the same story (error,
// warnings, stream position, frames and pixels), and returns the exact
// path's result.
inline Loaded LoadBoth(const Bytes& bytes, const std::string& name = "") {
    Loaded fast = Load(bytes, gif::lpFast);
    Loaded exact = Load(bytes, gif::lpExact);
    EXPECT_EQ(fast.error, exact.error) << name;
    EXPECT_EQ(fast.warnings, exact.warnings) << name;
    EXPECT_EQ(fast.position, exact.position) << name;
    EXPECT_EQ(fast.image->Images().Count(), exact.image->Images().Count()) << name;
    for (int i = 0; i < std::min(fast.image->Images().Count(), exact.image->Images().Count()); ++i)
        EXPECT_EQ(fast.Pixels(i), exact.Pixels(i)) << name << " frame " << i;
    return exact;
}

// A GIF89a with a 4-colour global table, screen width x height.
inline GifBytes Start(int width, int height) {
    GifBytes g;
    g.Header().Screen(width, height, 0x81).ColorTable(4);
    return g;
}

}  // namespace giftest
