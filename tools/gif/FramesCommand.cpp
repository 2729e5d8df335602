// frames: plays a file with the engine's own painter, as the writing panel
// would, but in virtual time: the clock jumps to the painter's next deadline
// whenever it waits, so a minute of animation takes no time at all. After
// every painted frame the composed picture is written as a PNG, so what the
// engine shows at each moment can be looked at and compared.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "gif/GIFImage.h"
#include "gif/Painter.h"
#include "platform/core/Streams.h"
#include "platform/core/Threads.h"
#include "platform/core/TimeSource.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngWriter.h"
#include "tools/gif/Commands.h"

namespace giftool {

namespace {

constexpr const char* kUsage = "usage: lirvane-gif frames FILE OUTDIR [--canvas #RRGGBB] [--passes N]\n";

int BadUsage(const std::string& why) {
    std::fprintf(stderr, "lirvane-gif frames: %s\n%s", why.c_str(), kUsage);
    return kExitCannotOpen;
}

std::string PictureName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.png", number);
    return name;
}

// The virtual clock for the duration of the command.
class TInstalledClock {
public:
    TInstalledClock() { platform::SetTimeSource(&clock); }
    ~TInstalledClock() { platform::SetTimeSource(nullptr); }
    platform::TVirtualClock clock;
};

}  // namespace

int FramesCommand(const std::vector<std::string>& args) {
    std::string path, outDir;
    int passes = 1;
    platform::TColor canvasColour = platform::clWhite;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--canvas" || a == "--passes") {
            if (i + 1 == args.size()) return BadUsage(a + " needs a value");
            const std::string& value = args[++i];
            if (a == "--canvas" && !ParseColour(value, canvasColour))
                return BadUsage("--canvas wants a colour as #RRGGBB, not '" + value + "'");
            if (a == "--passes" && (!ParseCount(value, passes) || passes < 1))
                return BadUsage("--passes wants a number of passes from 1, not '" + value + "'");
        } else if (path.empty()) {
            path = a;
        } else if (outDir.empty()) {
            outDir = a;
        } else {
            return BadUsage("unexpected argument '" + a + "'");
        }
    }
    if (path.empty() || outDir.empty()) return BadUsage("FILE and OUTDIR are needed");

    std::error_code made;
    std::filesystem::create_directories(outDir, made);
    if (made) {
        std::fprintf(stderr, "lirvane-gif frames: cannot make %s: %s\n", outDir.c_str(), made.message().c_str());
        return kExitCannotOpen;
    }
    const std::unique_ptr<platform::TFileStream> stream = OpenInput("frames", path);
    if (!stream) return kExitCannotOpen;

    // This thread plays the GUI thread: it runs the painter's paints and hooks.
    platform::SetMainThread();
    TInstalledClock installed;
    platform::TVirtualClock& clock = installed.clock;
    auto image = std::make_unique<gif::TGIFImage>();
    try {
        image->LoadFromStream(*stream);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lirvane-gif frames: %s: %s\n", path.c_str(), ErrorText(e).c_str());
        return kExitLoadFailed;
    }
    if (image->Images().Count() == 0 || image->Width() == 0 || image->Height() == 0) {
        std::fprintf(stderr, "lirvane-gif frames: %s has no frame to play\n", path.c_str());
        return kExitLoadFailed;
    }

    platform::TBitmap target(image->Width(), image->Height());
    target.Pixels().Fill(canvasColour);
    std::uint32_t lastPaint = clock.Milliseconds();
    std::uint32_t waitMs = 0;
    int written = 0, passesBegun = 1;
    std::string failure, painterError;
    image->OnBeforeFrame = [&](platform::TObject*) {
        const std::uint32_t now = clock.Milliseconds();
        waitMs = now - lastPaint;
        lastPaint = now;
    };
    image->OnAfterFrame = [&](platform::TObject* sender) {
        auto* painter = static_cast<gif::TGIFPainter*>(sender);
        const std::string file = (std::filesystem::path(outDir) / PictureName(written)).string();
        try {
            platform::SaveBitmapToPng(target, file);
        } catch (const platform::Exception& e) {
            failure = e.what();
            painter->Stop();
            return;
        }
        ++written;
        const nlohmann::ordered_json line = {
            {"index", painter->ActiveImage()}, {"waitMs", waitMs}, {"disposal", painter->CurrentDisposal()}};
        std::printf("%s\n", line.dump().c_str());
    };
    image->OnLoopPass = [&](platform::TObject* sender) {
        if (++passesBegun > passes) static_cast<gif::TGIFPainter*>(sender)->Stop();
    };

    try {
        // A lone frame is drawn at once by a synchronous painter, which raises
        // its error here; a playing one keeps it for its clean-up to hand over.
        gif::TGIFPainter* painter = image->InternalPaint(
            nullptr, target.Canvas(), platform::Rect(0, 0, image->Width(), image->Height()), image->DrawOptions);
        if (painter) {
            KeepPainterError(*painter, painterError);
            painter->Start();
        }
        clock.RunUntil([&] {
            platform::TThreadList<gif::TGIFPainter*>::TLocked locked(image->PainterList);
            return locked->empty();
        });
    } catch (const std::exception& e) {
        painterError = ErrorText(e);
    }
    std::fflush(stdout);
    image.reset();
    if (!failure.empty()) {
        std::fprintf(stderr, "lirvane-gif frames: %s\n", failure.c_str());
        return kExitCannotOpen;
    }
    if (!painterError.empty()) {
        std::fprintf(stderr, "lirvane-gif frames: %s: %s\n", path.c_str(), painterError.c_str());
        return kExitLoadFailed;
    }
    return kExitOk;
}

}  // namespace giftool
