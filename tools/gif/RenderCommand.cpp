// render: draws one frame of a file the way the engine shows a still image
// (TGIFImage::Draw's static road: the frame alone, at its place) onto a
// canvas of the logical screen's size and writes the result as PNG, so what
// the engine draws can be looked at. The file is read through the library's
// C face, the decoder every command shares; a dithered frame takes its
// colours from the engine's own ditherer.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngWriter.h"
#include "tools/gif/Commands.h"
#include "tools/gif/FaceInput.h"

namespace giftool {

namespace {

struct TTable {
    const std::uint8_t* colours = nullptr;  // red, green, blue triples
    int count = 0;
};

// The colours a frame draws with, as the engine picks them: its local table,
// else the global one. Without either, a frame drawn directly takes the first
// frame's local one, as the image's palette does; dithered it has none, as
// the engine's ditherer looks no further.
TTable ColoursOf(lirvane_gif* gif, const lirvane_gif_screen& screen, const lirvane_gif_frame& frame, bool dither) {
    if (frame.local_colors > 0) return {frame.local_table, frame.local_colors};
    if (screen.global_colors > 0) return {screen.global_table, screen.global_colors};
    lirvane_gif_frame first;
    if (!dither && lirvane_gif_get_frame(gif, 0, &first) == LIRVANE_GIF_OK) return {first.local_table, first.local_colors};
    return {};
}

// Frame index drawn alone over the canvas, as the engine's still image draws
// it: clipped to the screen, its transparent pixels leaving the canvas.
void DrawFrame(lirvane_gif* gif, const lirvane_gif_screen& screen, int index, bool dither, platform::TBitmap& canvas) {
    lirvane_gif_frame frame;
    lirvane_gif_get_frame(gif, index, &frame);
    // A frame of no pixels draws nothing, with colours or without.
    if (!frame.has_pixels) return;
    const std::uint8_t* pixels = nullptr;
    lirvane_gif_indices(gif, index, &pixels);
    const TTable table = ColoursOf(gif, screen, frame, dither);
    if (table.count == 0) throw gif::GIFException(lirvane_gif_code_text(LIRVANE_GIF_NO_COLOR_TABLE));
    const auto* colours = reinterpret_cast<const gif::TGIFColor*>(table.colours);

    std::vector<gif::TGIFColor> dithered;
    if (dither) {
        dithered.resize(static_cast<std::size_t>(frame.width) * frame.height);
        gif::DitherFrameColors(pixels, frame.width, frame.height, colours, table.count, frame.transparent,
                               static_cast<std::uint8_t>(frame.transparent_index), dithered.data());
    }
    const int width = std::min(frame.left + frame.width, screen.width) - frame.left;
    const int bottom = std::min(frame.top + frame.height, screen.height);
    for (int y = frame.top; y < bottom; ++y) {
        const std::size_t from = static_cast<std::size_t>(y - frame.top) * frame.width;
        platform::TColor* row = canvas.Pixels().Row(y) + frame.left;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t i = pixels[from + x];
            if (frame.transparent && i == frame.transparent_index) continue;
            // An index past the table shows black.
            const gif::TGIFColor c = dither ? dithered[from + x] : i < table.count ? colours[i] : gif::TGIFColor{};
            row[x] = platform::RGB(c.Red, c.Green, c.Blue);
        }
    }
}

}  // namespace

int RenderCommand(const std::vector<std::string>& args) {
    TArguments parsed;
    if (!ParseArguments("render", args, parsed)) return kExitCannotOpen;
    const std::string& path = parsed.positional[0];
    const std::string& out = parsed.positional[1];
    const int frame = parsed.frame;

    lirvane_gif* gif = nullptr;
    std::string failure;
    const int code = OpenGif(path, &gif, failure);
    if (!gif) {
        std::fprintf(stderr, "lirvane-gif render: %s\n", failure.c_str());
        return kExitCannotOpen;
    }
    const std::unique_ptr<lirvane_gif, void (*)(lirvane_gif*)> held(gif, lirvane_gif_close);
    if (code != LIRVANE_GIF_OK) {
        std::fprintf(stderr, "lirvane-gif render: %s: %s\n", path.c_str(), lirvane_gif_error_text(gif));
        return kExitLoadFailed;
    }
    lirvane_gif_screen screen;
    lirvane_gif_get_screen(gif, &screen);
    if (screen.frame_count == 0 || screen.width == 0 || screen.height == 0) {
        std::fprintf(stderr, "lirvane-gif render: %s has no frame to draw\n", path.c_str());
        return kExitLoadFailed;
    }
    const int frames = screen.frame_count;
    if (frame >= frames)
        return BadUsage("render", "there is no frame " + std::to_string(frame) + ": " + path + " has " +
                        std::to_string(frames) + (frames == 1 ? " frame" : " frames"));

    platform::TBitmap canvas(screen.width, screen.height);
    canvas.Pixels().Fill(parsed.canvas);
    try {
        DrawFrame(gif, screen, frame, parsed.dither, canvas);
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
