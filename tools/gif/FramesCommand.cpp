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
#include "platform/core/Threads.h"
#include "platform/core/TimeSource.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngWriter.h"
#include "tools/gif/Commands.h"

namespace giftool {

namespace {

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

// Plays an image onto a picture of its logical screen in virtual time and
// writes the picture after every painted frame, with one JSON line on
// standard output: the frame, the milliseconds waited before it, its
// disposal. Stops after the given number of passes.
class TFrameWriter {
public:
    TFrameWriter(gif::TGIFImage& image, platform::TVirtualClock& clock, const std::string& outDir, int passes)
        : image_(image), clock_(clock), outDir_(outDir), passes_(passes), target_(image.Width(), image.Height()) {
        lastPaint_ = clock_.Milliseconds();
        image_.OnBeforeFrame = [this](platform::TObject*) { BeforeFrame(); };
        image_.OnAfterFrame = [this](platform::TObject* sender) { AfterFrame(*static_cast<gif::TGIFPainter*>(sender)); };
        image_.OnLoopPass = [this](platform::TObject* sender) {
            if (++passesBegun_ > passes_) static_cast<gif::TGIFPainter*>(sender)->Stop();
        };
    }

    // Plays to the end.
    void Play(platform::TColor canvas) {
        target_.Pixels().Fill(canvas);
        try {
            // A lone frame is drawn at once by a synchronous painter, which raises
            // its error here; a playing one keeps it for its clean-up to hand over.
            gif::TGIFPainter* painter = image_.InternalPaint(
                nullptr, target_.Canvas(), platform::Rect(0, 0, image_.Width(), image_.Height()), image_.DrawOptions);
            if (painter) {
                KeepPainterError(*painter, painterError_);
                painter->Start();
            }
            clock_.RunUntil([&] {
                platform::TThreadList<gif::TGIFPainter*>::TLocked locked(image_.PainterList);
                return locked->empty();
            });
        } catch (const std::exception& e) {
            painterError_ = ErrorText(e);
        }
        std::fflush(stdout);
    }

    // The error the painter ended with, or none; kept until the writer goes,
    // as a painter stopped later still hands its error over.
    const std::string& PainterError() const { return painterError_; }
    // Why a picture could not be written, or none.
    const std::string& WriteFailure() const { return failure_; }

private:
    void BeforeFrame() {
        const std::uint32_t now = clock_.Milliseconds();
        waitMs_ = now - lastPaint_;
        lastPaint_ = now;
    }

    void AfterFrame(gif::TGIFPainter& painter) {
        const std::string file = (std::filesystem::path(outDir_) / PictureName(written_)).string();
        try {
            platform::SaveBitmapToPng(target_, file);
        } catch (const platform::Exception& e) {
            failure_ = e.what();
            painter.Stop();
            return;
        }
        ++written_;
        const nlohmann::ordered_json line = {
            {"index", painter.ActiveImage()}, {"waitMs", waitMs_}, {"disposal", painter.CurrentDisposal()}};
        std::printf("%s\n", line.dump().c_str());
    }

    gif::TGIFImage& image_;
    platform::TVirtualClock& clock_;
    const std::string outDir_;
    const int passes_;
    platform::TBitmap target_;
    std::uint32_t lastPaint_ = 0;
    std::uint32_t waitMs_ = 0;
    int written_ = 0, passesBegun_ = 1;
    std::string failure_;
    std::string painterError_;
};

}  // namespace

int FramesCommand(const std::vector<std::string>& args) {
    TArguments parsed;
    if (!ParseArguments("frames", args, parsed)) return kExitCannotOpen;
    const std::string& path = parsed.positional[0];
    const std::string& outDir = parsed.positional[1];
    std::error_code made;
    std::filesystem::create_directories(outDir, made);
    if (made) {
        std::fprintf(stderr, "lirvane-gif frames: cannot make %s: %s\n", outDir.c_str(), made.message().c_str());
        return kExitCannotOpen;
    }

    // This thread plays the GUI thread: it runs the painter's paints and hooks.
    platform::SetMainThread();
    TInstalledClock installed;
    auto image = std::make_unique<gif::TGIFImage>();
    if (const int code = LoadPicture("frames", path, *image); code != kExitOk) return code;
    TFrameWriter writer(*image, installed.clock, outDir, parsed.passes);
    writer.Play(parsed.canvas);
    // The image and its painters go first: their hooks refer to the writer.
    image.reset();
    if (!writer.WriteFailure().empty()) {
        std::fprintf(stderr, "lirvane-gif frames: %s\n", writer.WriteFailure().c_str());
        return kExitCannotOpen;
    }
    if (!writer.PainterError().empty()) {
        std::fprintf(stderr, "lirvane-gif frames: %s: %s\n", path.c_str(), writer.PainterError().c_str());
        return kExitLoadFailed;
    }
    return kExitOk;
}

}  // namespace giftool
