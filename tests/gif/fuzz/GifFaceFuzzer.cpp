// Arbitrary bytes through the C face: opened, everything it tells read back,
// every frame composed, and the story held to the object model's (the same
// error, warnings, frames and indices). Sanitizers catch the rest.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gif/GIFImage.h"
#include "lirvane/gif.h"
#include "platform/core/Streams.h"

namespace {

// Aborting turns any disagreement into a crash the fuzzer keeps as a finding, and the text names
// which comparison failed.
void Check(bool same, const char* what) {
    if (same) return;
    std::fprintf(stderr, "the C face and the object model differ: %s\n", what);
    std::abort();
}

// Reads every field and block, so that each pointer handed out is touched.
unsigned Touch(const lirvane_gif* gif, int frames) {
    // The caller stores the sum in a volatile sink, so these reads have an observable result and
    // cannot be dropped.
    unsigned sum = 0;
    for (int i = 0; i < frames; ++i) {
        lirvane_gif_frame f;
        Check(lirvane_gif_get_frame(gif, i, &f) == LIRVANE_GIF_OK, "a listed frame");
        // A local table holds three bytes per colour, so 4 colours read 12 bytes and 0 colours
        // read none.
        for (int c = 0; c < 3 * f.local_colors; ++c) sum += f.local_table[c];
        for (int e = 0; e < f.extension_count; ++e) {
            lirvane_gif_extension x;
            Check(lirvane_gif_get_extension(gif, i, e, &x) == LIRVANE_GIF_OK, "a listed extension");
            // Both strings must be null-terminated for strlen to stop inside the handed-out
            // storage.
            sum += static_cast<unsigned>(std::strlen(x.identifier) + std::strlen(x.authentication));
            for (int b = 0; b < x.block_count; ++b) {
                const std::uint8_t* data = nullptr;
                std::size_t size = 0;
                Check(lirvane_gif_get_extension_block(gif, i, e, b, &data, &size) == LIRVANE_GIF_OK, "a block");
                // Every byte up to the reported size is read, so a size longer than the block
                // shows up under the sanitizers.
                for (std::size_t k = 0; k < size; ++k) sum += data[k];
            }
        }
    }
    for (int w = 0; w < lirvane_gif_warning_count(gif); ++w) {
        lirvane_gif_warning warning;
        Check(lirvane_gif_get_warning(gif, w, &warning) == LIRVANE_GIF_OK, "a listed warning");
        sum += static_cast<unsigned>(std::strlen(warning.text));
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small limits keep single inputs quick; the limits are under test too.
    lirvane_gif_limits limits;
    lirvane_gif_default_limits(&limits);
    // 2 << 20 is 2 MiB of frame pixels and 16 << 20 is 16 MiB of screen.
    limits.max_pixel_bytes = 2 << 20;
    limits.max_screen_bytes = 16 << 20;
    limits.max_frames = 500;
    lirvane_gif* gif = nullptr;
    // Any result code except LIRVANE_GIF_INTERNAL is accepted, but a handle must exist even when
    // loading fails so its error text and contents can still be read.
    const int code = lirvane_gif_open_memory(data, size, &limits, &gif);
    Check(gif != nullptr, "no handle");
    Check(code != LIRVANE_GIF_INTERNAL, lirvane_gif_error_text(gif));

    // The object model gets the same three limits, so both sides should stop at the same input
    // with the same message.
    gif::TGIFImage model;
    model.MaxPixelBytes = limits.max_pixel_bytes;
    model.MaxScreenBytes = limits.max_screen_bytes;
    model.MaxFrames = limits.max_frames;
    int warnings = 0;
    // Only the number of warnings is compared here; their senders, severities and texts are
    // ignored.
    model.OnWarning = [&](platform::TObject*, gif::TGIFSeverity, const std::string&) { ++warnings; };
    std::string error;
    platform::TReadOnlyMemoryStream stream(data, static_cast<std::int64_t>(size));
    try {
        model.LoadFromStream(stream);
    } catch (const std::exception& e) {
        error = e.what();
    }
    // When no exception escapes, error keeps its initial value, and the C face's text must equal
    // that too.
    Check(error == lirvane_gif_error_text(gif), "error");
    Check(warnings == lirvane_gif_warning_count(gif), "warning count");

    lirvane_gif_screen screen;
    // This runs even after a failed load, so the frames kept up to the error must agree in number
    // and screen size.
    Check(lirvane_gif_get_screen(gif, &screen) == LIRVANE_GIF_OK, "screen");
    Check(screen.frame_count == model.Images().Count(), "frame count");
    Check(screen.width == model.Width() && screen.height == model.Height(), "screen size");
    volatile unsigned sink = Touch(gif, screen.frame_count);
    for (int i = 0; i < screen.frame_count; ++i) {
        const gif::TGIFSubImage& frame = *model.Images().GetImage(i);
        const std::uint8_t* pixels = nullptr;
        Check(lirvane_gif_indices(gif, i, &pixels) == LIRVANE_GIF_OK, "indices");
        // An empty frame must yield a null index pointer; otherwise the first PixelDataSize bytes
        // must match the model's.
        Check(frame.Empty() ? !pixels : std::memcmp(pixels, frame.PixelData(), frame.PixelDataSize()) == 0,
              "indices differ");
        const std::uint8_t* rgba = nullptr;
        const int composed = lirvane_gif_compose(gif, i, &rgba);
        // A frame without any colour table is not a failure, and rgba can then stay null, which is
        // why the next line tests it.
        Check(composed == LIRVANE_GIF_OK || composed == LIRVANE_GIF_NO_COLOR_TABLE, "compose");
        // This reads the alpha byte of the last screen pixel: a 2 x 1 screen gives (2 - 1) x 4 + 3
        // = 7, so the composed buffer must cover the whole screen in RGBA; the size_t cast keeps
        // width x height from overflowing int.
        if (rgba) sink = sink + rgba[(static_cast<std::size_t>(screen.width) * screen.height - 1) * 4 + 3];
    }
    (void)sink;
    // The handle is closed only after every pointer it handed out has been read.
    lirvane_gif_close(gif);
    return 0;
}
