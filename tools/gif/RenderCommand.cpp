// render: draws one frame of a file the way the engine shows a still image
// (TGIFImage::Draw's static road) onto a canvas of the logical screen's size
// and writes the result as PNG, so what the engine draws can be looked at.
#include <cstdio>
#include <memory>
#include <string>

#include "gif/GIFImage.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngWriter.h"
#include "tools/gif/Commands.h"

namespace giftool {

namespace {

constexpr const char* kUsage = "usage: lirvane-gif render FILE OUT.png [--frame N] [--dither] [--canvas #RRGGBB]\n";

int BadUsage(const std::string& why) {
    std::fprintf(stderr, "lirvane-gif render: %s\n%s", why.c_str(), kUsage);
    return kExitCannotOpen;
}

}  // namespace

int RenderCommand(const std::vector<std::string>& args) {
    std::string path, out;
    int frame = 0;
    bool dither = false;
    platform::TColor canvasColour = platform::clWhite;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--dither") {
            dither = true;
        } else if (a == "--frame" || a == "--canvas") {
            if (i + 1 == args.size()) return BadUsage(a + " needs a value");
            const std::string& value = args[++i];
            if (a == "--frame" && !ParseCount(value, frame))
                return BadUsage("--frame wants a frame number, not '" + value + "'");
            if (a == "--canvas" && !ParseColour(value, canvasColour))
                return BadUsage("--canvas wants a colour as #RRGGBB, not '" + value + "'");
        } else if (path.empty()) {
            path = a;
        } else if (out.empty()) {
            out = a;
        } else {
            return BadUsage("unexpected argument '" + a + "'");
        }
    }
    if (path.empty() || out.empty()) return BadUsage("FILE and OUT.png are needed");

    const std::unique_ptr<platform::TFileStream> stream = OpenInput("render", path);
    if (!stream) return kExitCannotOpen;

    gif::TGIFImage image;
    try {
        image.LoadFromStream(*stream);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lirvane-gif render: %s: %s\n", path.c_str(), ErrorText(e).c_str());
        return kExitLoadFailed;
    }
    const int frames = image.Images().Count();
    if (frames == 0 || image.Width() == 0 || image.Height() == 0) {
        std::fprintf(stderr, "lirvane-gif render: %s has no frame to draw\n", path.c_str());
        return kExitLoadFailed;
    }
    if (frame >= frames)
        return BadUsage("there is no frame " + std::to_string(frame) + ": " + path + " has " +
                        std::to_string(frames) + (frames == 1 ? " frame" : " frames"));

    // The engine's default options on the static road; dithering forced on
    // whatever the display, when asked for.
    gif::TGIFDrawOptions options = image.DrawOptions;
    options.Exclude(gif::goAnimate);
    if (dither) {
        options.Include(gif::goDither);
        options.Exclude(gif::goAutoDither);
    }
    image.SetDrawOptions(options);
    image.SetForceFrame(frame);

    platform::TBitmap canvas(image.Width(), image.Height());
    canvas.Pixels().Fill(canvasColour);
    try {
        image.Draw(canvas.Canvas(), platform::Rect(0, 0, image.Width(), image.Height()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lirvane-gif render: %s: %s\n", path.c_str(), ErrorText(e).c_str());
        return kExitLoadFailed;
    }
    try {
        platform::SaveBitmapToPng(canvas, out);
    } catch (const platform::Exception& e) {
        std::fprintf(stderr, "lirvane-gif render: %s\n", e.what());
        return kExitCannotOpen;
    }
    return kExitOk;
}

}  // namespace giftool
