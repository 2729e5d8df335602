// A frame's pixels through the C face: its palette indices as decoded, or
// the screen composed up to it.
#include <cstring>

#include "gif/capi/Face.h"

namespace {

// A null handle gives INVALID_ARGUMENT before the range check; frame is set only on success.
int IndicesOf(const lirvane_gif* gif, int index, const gif::TGIFSubImage*& frame) {
    if (!gif) return LIRVANE_GIF_INVALID_ARGUMENT;
    if (index < 0 || index >= gif->image.Images().Count()) return LIRVANE_GIF_NO_SUCH_FRAME;
    frame = gif->image.Images().GetImage(index);
    return LIRVANE_GIF_OK;
}

}  // namespace

extern "C" {

int lirvane_gif_indices(const lirvane_gif* gif, int index, const uint8_t** pixels) {
    if (!pixels) return LIRVANE_GIF_INVALID_ARGUMENT;
    const gif::TGIFSubImage* frame = nullptr;
    const int code = IndicesOf(gif, index, frame);
    if (code != LIRVANE_GIF_OK) return code;
    *pixels = frame->Empty() ? nullptr : frame->PixelData();
    return LIRVANE_GIF_OK;
}

int lirvane_gif_copy_indices(const lirvane_gif* gif, int index, uint8_t* buffer, size_t size) {
    const gif::TGIFSubImage* frame = nullptr;
    const int code = IndicesOf(gif, index, frame);
    if (code != LIRVANE_GIF_OK) return code;
    // An empty frame returns OK before buffer is checked, so a null buffer is accepted for it and
    // nothing is written.
    if (frame->Empty()) return LIRVANE_GIF_OK;
    // Computed in size_t: a 100 x 50 frame needs 5000 bytes.
    const std::size_t need = static_cast<std::size_t>(frame->Width()) * frame->Height();
    if (!buffer) return LIRVANE_GIF_INVALID_ARGUMENT;
    if (size < need) return LIRVANE_GIF_BUFFER_TOO_SMALL;
    std::memcpy(buffer, frame->PixelData(), need);
    return LIRVANE_GIF_OK;
}

int lirvane_gif_compose(lirvane_gif* gif, int index, const uint8_t** rgba) {
    if (!gif || !rgba) return LIRVANE_GIF_INVALID_ARGUMENT;
    if (index < 0 || index >= gif->image.Images().Count()) return LIRVANE_GIF_NO_SUCH_FRAME;
    // The composer keeps its screen between calls, so a later frame only draws on from where it
    // stopped.
    const int code = gif->composer.ComposeTo(gif->image, index);
    if (code != LIRVANE_GIF_OK) return code;
    *rgba = gif->image.Width() > 0 && gif->image.Height() > 0 ? gif->composer.Screen() : nullptr;
    return LIRVANE_GIF_OK;
}

int lirvane_gif_compose_into(lirvane_gif* gif, int index, uint8_t* rgba, size_t stride) {
    if (!gif || !rgba) return LIRVANE_GIF_INVALID_ARGUMENT;
    // RGBA bytes per row: width 320 gives 1280, the least stride accepted.
    const std::size_t row = static_cast<std::size_t>(gif->image.Width()) * 4;
    if (stride < row) return LIRVANE_GIF_BUFFER_TOO_SMALL;
    const uint8_t* screen = nullptr;
    const int code = lirvane_gif_compose(gif, index, &screen);
    // A null screen with OK means a screen 0 wide or high, so nothing is copied.
    if (code != LIRVANE_GIF_OK || !screen) return code;
    // Row y of the packed screen goes to offset stride*y, leaving any padding between the caller's
    // rows as it was.
    for (int y = 0; y < gif->image.Height(); ++y) std::memcpy(rgba + stride * y, screen + row * y, row);
    return LIRVANE_GIF_OK;
}

}  // extern "C"
