// A frame's cached bitmap and transparency mask: building them (direct or
// dithered), the progress reports around it, and dropping them again.
#include <optional>

#include "gif/ColorLookup.h"
#include "gif/DIBWriter.h"
#include "gif/FrameRender.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/MaskBits.h"
#include "platform/core/SysUtils.h"

namespace gif {

using platform::TBitmap;
using platform::TProgressStage;

namespace {

// Large frames get a monochrome bitmap first, so that nothing of the size of
// the frame is built in colour before the image arrives.
constexpr std::int64_t kMonochromeFirstPixels = 500000;

}  // namespace

// Reports only when there is an owning image with an OnProgress listener; percent is cast to a
// byte, so callers pass 0..100.
void TGIFSubImage::RenderProgress(TProgressStage stage, int percent, bool redraw) {
    if (image_ && image_->OnProgress)
        image_->Progress(this, stage, static_cast<std::uint8_t>(percent), redraw, platform::TRect{},
                         GIFMessage(sProgressRendering));
}

// Renders at most once: a stored bitmap is returned as is, and an empty frame gives null without
// rendering.
TBitmap* TGIFSubImage::GetBitmap() {
    if (renderedBitmap_) return renderedBitmap_.get();
    if (Empty()) return nullptr;
    // A listener may cancel with EAbort at any report; the frame then keeps
    // whatever bitmap was stored before it came.
    auto finish = [this](int percent) {
        // A modified palette asks the final report to redraw and tells the image that this frame
        // changed.
        const bool redraw = image_ && image_->PaletteModified;
        RenderProgress(TProgressStage::psEnding, percent, redraw);
        if (redraw) image_->Changed(this);
    };
    try {
        RenderProgress(TProgressStage::psStarting, 0, false);
        try {
            // Takes ownership of the raw pointer the builder releases; an image that asks for
            // dithering gets the dithered build, and a frame with no image gets the direct one.
            renderedBitmap_.reset(image_ && image_->GetDoDither() ? DoGetDitherBitmap() : DoGetBitmap());
        } catch (...) {
            // A failed build still sends the final report, at 0 percent, before the error goes on;
            // only EAbort is swallowed below.
            finish(0);
            throw;
        }
        finish(100);
    } catch (const platform::EAbort&) {
    }
    return renderedBitmap_.get();
}

// The mask is decided only once per pending request: the flag is cleared even when the frame has
// no transparency. With no control extension the index is 0.
bool TGIFSubImage::TakeMaskDecision(std::uint8_t& transparentIndex) {
    const bool build = maskPending_ && HasTransparency;
    maskPending_ = false;
    transparentIndex = ControlExtension ? static_cast<std::uint8_t>(ControlExtension->GetTransparentColorIndex()) : 0;
    return build;
}

// A mask with no bit set leaves any earlier mask in place. The new bitmap is created before the
// old one is deleted.
void TGIFSubImage::StoreMask(const TMaskBits& mask) {
    if (!mask.HasBit()) return;
    platform::HBITMAP bitmap = platform::CreateBitmap(Width(), Height(), 1, 1, mask.Bytes().data());
    if (transparencyMask_) platform::DeleteObject(transparencyMask_);
    transparencyMask_ = bitmap;
}

TBitmap* TGIFSubImage::DoGetBitmap() {
    auto bitmap = std::make_unique<TBitmap>();
    const int w = Width(), h = Height();
    // The product is taken in 64 bits so that large sizes cannot overflow; for example 1000 x 600
    // = 600000 is over the limit and starts monochrome.
    if (static_cast<std::int64_t>(w) * h > kMonochromeFirstPixels)
        bitmap->SetPixelFormat(platform::TPixelFormat::pf1bit);
    TDIBWriter writer(bitmap.get(), platform::TPixelFormat::pf8bit, w, h, GetPalette());
    std::uint8_t transparentIndex = 0;
    std::optional<TMaskBits> mask;
    if (TakeMaskDecision(transparentIndex)) mask.emplace(w, h);
    RenderDirectRows(PixelData(), w, h, writer, mask ? &*mask : nullptr, transparentIndex,
                     [this, h](int row) {
                         RenderProgress(TProgressStage::psRunning, platform::MulDiv(row, 100, h), false);
                     });
    if (mask) StoreMask(*mask);
    writer.Finish();
    // The caller takes ownership; GetBitmap stores the pointer.
    return bitmap.release();
}

TBitmap* TGIFSubImage::DoGetDitherBitmap() {
    auto bitmap = std::make_unique<TBitmap>();
    const int w = Width(), h = Height();
    if (static_cast<std::int64_t>(w) * h > kMonochromeFirstPixels)
        bitmap->SetPixelFormat(platform::TPixelFormat::pf1bit);
    TDIBWriter writer(bitmap.get(), platform::TPixelFormat::pf8bit, w, h, GetPalette());
    const TGIFColorMap& colors = ActiveColorMap();
    // With no table at all there are no colours to dither from.
    if (colors.Count() == 0) RaiseGIF(sNoColorTable);
    std::uint8_t transparentIndex = 0;
    std::optional<TMaskBits> mask;
    if (TakeMaskDecision(transparentIndex)) mask.emplace(w, h);
    static_assert(sizeof(TGIFColor) == 3, "colour table entries are packed red, green, blue");
    RenderDitheredRows(PixelData(), w, h, reinterpret_cast<const std::uint8_t*>(colors.Data()), colors.Count(),
                       writer, mask ? &*mask : nullptr, transparentIndex, [this, h](int row) {
                           RenderProgress(TProgressStage::psRunning, platform::MulDiv(row, 100, h), false);
                       });
    if (mask) StoreMask(*mask);
    writer.Finish();
    return bitmap.release();
}

void TGIFSubImage::NewBitmap() {
    FreeBitmap();
    // An empty bitmap becomes the cache, so GetBitmap returns it without rendering.
    renderedBitmap_ = std::make_unique<TBitmap>();
}

void TGIFSubImage::FreeBitmap() { renderedBitmap_.reset(); }

void TGIFSubImage::FreeMask() {
    if (transparencyMask_) platform::DeleteObject(transparencyMask_);
    transparencyMask_ = nullptr;
    // Marks the mask as pending again, so the next render builds it.
    maskPending_ = true;
}

bool TGIFSubImage::HasMask() {
    if (maskPending_ && HasTransparency) {
        // The cached bitmap is dropped first, since GetBitmap would otherwise return it without
        // building the mask.
        FreeBitmap();
        GetBitmap();
    }
    return transparencyMask_ != nullptr;
}

// Builds or drops the bitmap only when the requested state differs from the current one.
void TGIFSubImage::SetHasBitmap(bool value) {
    if (value == GetHasBitmap()) return;
    if (value)
        GetBitmap();
    else
        FreeBitmap();
}

}  // namespace gif
