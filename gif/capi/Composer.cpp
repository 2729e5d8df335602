#include "gif/capi/Composer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "gif/GIFExtensions.h"
#include "lirvane/gif.h"

namespace gifface {

namespace {

// One pixel as red, green, blue, alpha bytes in memory.
constexpr std::uint32_t Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return r | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16) | 0xFF000000u;
}

// Of several control extensions the last one's disposal counts, as in the painter.
int Disposal(const gif::TGIFSubImage& frame) {
    int disposal = gif::dmNoDisposal;
    const gif::TGIFExtensionList& extensions = frame.Extensions();
    for (int i = 0; i < extensions.Count(); ++i)
        if (auto* gce = dynamic_cast<const gif::TGIFGraphicControlExtension*>(extensions.GetExtension(i)))
            disposal = gce->GetDisposal();
    return disposal;
}

// The colour table a frame renders with, as the engine picks it: its local
// table, else the global one, else the first frame's local one; null when
// there is none.
const gif::TGIFColorMap* ColourMap(const gif::TGIFImage& image, const gif::TGIFSubImage& frame) {
    const gif::TGIFColorMap* map = &frame.ColorMap();
    if (map->Count() == 0) map = &image.ColorMap();
    if (map->Count() == 0 && image.Images().Count() > 0) map = &image.Images().GetImage(0)->ColorMap();
    return map->Count() > 0 ? map : nullptr;
}

}  // namespace

void TComposer::Reset(int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    if (pixels != pixels_ || !screen_) {
        // Not cleared here: the first frame that draws clears what it does not cover.
        screen_.reset(new std::uint32_t[pixels > 0 ? pixels : 1]);
        pixels_ = pixels;
    }
    width_ = width;
    height_ = height;
    blank_ = true;
    drawn_ = 0;
    previousDisposal_ = gif::dmNoDisposal;
    pending_ = TPending::None;
}

void TComposer::Clear() {
    std::fill(screen_.get(), screen_.get() + pixels_, 0u);
    blank_ = false;
}

int TComposer::ComposeTo(const gif::TGIFImage& image, int index) {
    if (index + 1 == drawn_) return LIRVANE_GIF_OK;
    try {
        if (index < drawn_ || !screen_ || width_ != image.Width() || height_ != image.Height())
            Reset(image.Width(), image.Height());
        while (drawn_ <= index) {
            const int code = Step(image, drawn_);
            if (code != LIRVANE_GIF_OK) {
                // The steps before stay unknown to the next call: it starts again.
                drawn_ = INT32_MAX;
                return code;
            }
            ++drawn_;
        }
        if (blank_) Clear();
    } catch (const std::bad_alloc&) {
        drawn_ = INT32_MAX;
        return LIRVANE_GIF_OUT_OF_MEMORY;
    }
    return LIRVANE_GIF_OK;
}

void TComposer::Undo() {
    const TArea& a = pendingArea_;
    const int w = a.right - a.left;
    for (int y = a.top; y < a.bottom; ++y) {
        std::uint32_t* row = screen_.get() + static_cast<std::size_t>(y) * width_ + a.left;
        if (pending_ == TPending::Clear)
            std::memset(row, 0, static_cast<std::size_t>(w) * 4);
        else
            std::memcpy(row, saved_.data() + static_cast<std::size_t>(y - a.top) * w, static_cast<std::size_t>(w) * 4);
    }
    pending_ = TPending::None;
}

int TComposer::Step(const gif::TGIFImage& image, int index) {
    const gif::TGIFSubImage& frame = *image.Images().GetImage(index);
    // A frame of no pixels ends the painter's pass: nothing changes here.
    if (frame.Empty()) return LIRVANE_GIF_OK;
    const int disposal = Disposal(frame);
    const int previous = previousDisposal_;
    previousDisposal_ = disposal;
    // Disposals 4 to 7 are not drawn, nor is a disposal-3 frame after one of them.
    if (disposal > gif::dmPrevious || (disposal == gif::dmPrevious && previous > gif::dmPrevious))
        return LIRVANE_GIF_OK;

    const gif::TGIFColorMap* map = ColourMap(image, frame);
    if (!map) return LIRVANE_GIF_NO_COLOR_TABLE;
    // Frames mostly share a table: its pixels are made once.
    if (map != coloursOf_) {
        const gif::TGIFColor* c = map->Data();
        const int count = std::min(map->Count(), 256);
        for (int i = 0; i < count; ++i) colours_[i] = Rgba(c[i].Red, c[i].Green, c[i].Blue);
        // Indices past the table draw black, as the engine shows them.
        std::fill(colours_.begin() + count, colours_.end(), Rgba(0, 0, 0));
        coloursOf_ = map;
    }
    if (pending_ != TPending::None) Undo();
    // A fresh screen needs clearing unless this frame covers it all, opaque,
    // and keeps nothing of what was under it.
    if (blank_ && (frame.Left() > 0 || frame.Top() > 0 || frame.Left() + frame.Width() < width_ ||
                   frame.Top() + frame.Height() < height_ || frame.HasTransparency || disposal == gif::dmPrevious))
        Clear();
    blank_ = false;
    const TArea area{std::min(frame.Left(), width_), std::min(frame.Top(), height_),
                     std::min(frame.Left() + frame.Width(), width_), std::min(frame.Top() + frame.Height(), height_)};
    // A frame wholly past the screen's edge draws nothing and keeps nothing:
    // a load that failed leaves the screen as the header said, not grown to
    // the frames read (and the screen stops growing at 65535).
    if (area.left == area.right || area.top == area.bottom) return LIRVANE_GIF_OK;
    if (disposal == gif::dmPrevious) {
        const int w = area.right - area.left;
        saved_.resize(static_cast<std::size_t>(w) * (area.bottom - area.top));
        for (int y = area.top; y < area.bottom; ++y)
            std::memcpy(saved_.data() + static_cast<std::size_t>(y - area.top) * w,
                        screen_.get() + static_cast<std::size_t>(y) * width_ + area.left,
                        static_cast<std::size_t>(w) * 4);
    }
    Draw(frame, area);
    if (disposal == gif::dmBackground || disposal == gif::dmPrevious) {
        pending_ = disposal == gif::dmBackground ? TPending::Clear : TPending::Restore;
        pendingArea_ = area;
    }
    return LIRVANE_GIF_OK;
}

void TComposer::Draw(const gif::TGIFSubImage& frame, const TArea& area) {
    const std::uint32_t* colours = colours_.data();
    const int frameWidth = frame.Width();
    const int w = area.right - area.left;
    const bool transparent = frame.HasTransparency;
    const std::uint8_t key =
        frame.ControlExtension ? static_cast<std::uint8_t>(frame.ControlExtension->GetTransparentColorIndex()) : 0;
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint8_t* in = frame.PixelData() + static_cast<std::size_t>(y - frame.Top()) * frameWidth;
        std::uint32_t* out = screen_.get() + static_cast<std::size_t>(y) * width_ + area.left;
        if (!transparent) {
            int x = 0;
            for (; x + 4 <= w; x += 4) {
                const std::uint32_t a = colours[in[x]], b = colours[in[x + 1]], c = colours[in[x + 2]],
                                    d = colours[in[x + 3]];
                out[x] = a;
                out[x + 1] = b;
                out[x + 2] = c;
                out[x + 3] = d;
            }
            for (; x < w; ++x) out[x] = colours[in[x]];
        } else {
            // A select rather than a branch: transparent pixels come in
            // runs and scattered alike, and a missed guess costs more.
            for (int x = 0; x < w; ++x) out[x] = in[x] != key ? colours[in[x]] : out[x];
        }
    }
}

}  // namespace gifface
