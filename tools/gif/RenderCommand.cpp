// render: draws one frame of a file the way the engine shows a still image
// (TGIFImage::Draw's static road) onto a canvas of the logical screen's size
// and writes the result as PNG, so what the engine draws can be looked at.
#include <cstdio>
#include <memory>
#include <string>

#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngWriter.h"
#include "tools/gif/Commands.h"

namespace giftool {

int RenderCommand(const std::vector<std::string>& args) {
    TArguments parsed;
    if (!ParseArguments("render", args, parsed)) return kExitCannotOpen;
    const std::string& path = parsed.positional[0];
    const std::string& out = parsed.positional[1];
    const int frame = parsed.frame;

    gif::TGIFImage image;
    if (const int code = LoadPicture("render", path, image, "draw"); code != kExitOk) return code;
    const int frames = image.Images().Count();
    if (frame >= frames)
        return BadUsage("render", "there is no frame " + std::to_string(frame) + ": " + path + " has " +
                        std::to_string(frames) + (frames == 1 ? " frame" : " frames"));

    // The engine's default options on the static road; dithering forced on
    // whatever the display, when asked for.
    gif::TGIFDrawOptions options = image.DrawOptions;
    options.Exclude(gif::goAnimate);
    if (parsed.dither) {
        options.Include(gif::goDither);
        options.Exclude(gif::goAutoDither);
    }
    image.SetDrawOptions(options);
    image.SetForceFrame(frame);

    platform::TBitmap canvas(image.Width(), image.Height());
    canvas.Pixels().Fill(parsed.canvas);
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
