// Drawing frames onto a canvas: where a frame lands when the logical screen
// is mapped onto a rectangle, plain and masked copies, tiling, and the
// static road of the image's Draw. Animation comes with the painter.
#include "Bitmap.h"
#include "GIFImage.h"
#include "MaskedCopy.h"
#include "SysUtils.h"

namespace gif {

using platform::TCanvas;
using platform::TRect;

TRect TGIFSubImage::ScaleRect(const TRect& dest) const {
    const int w = image_ ? image_->Width() : Width();
    const int h = image_ ? image_->Height() : Height();
    const int dw = dest.Right - dest.Left, dh = dest.Bottom - dest.Top;
    return {dest.Left + platform::MulDiv(Left(), dw, w), dest.Top + platform::MulDiv(Top(), dh, h),
            dest.Left + platform::MulDiv(Left() + Width(), dw, w),
            dest.Top + platform::MulDiv(Top() + Height(), dh, h)};
}

void TGIFSubImage::Draw(TCanvas& canvas, const TRect& rect, bool transparent, bool tile) {
    StretchDraw(canvas, tile ? rect : ScaleRect(rect), transparent, tile);
}

namespace {

// Tile positions: the logical screen repeats across the rectangle, so each
// copy of the frame sits at its own offset inside each repetition, columns
// outer and rows inner. A screen of no width or height does not repeat.
template <class TDrawAt>
void ForEachTile(const TRect& rect, int left, int top, int stepX, int stepY, TDrawAt drawAt) {
    for (int x = rect.Left + left; x < rect.Right; x += stepX) {
        for (int y = rect.Top + top; y < rect.Bottom; y += stepY) {
            drawAt(x, y);
            if (stepY <= 0) break;
        }
        if (stepX <= 0) break;
    }
}

}  // namespace

void TGIFSubImage::StretchDraw(TCanvas& canvas, const TRect& rect, bool transparent, bool tile) {
    const bool masked = transparent && HasTransparency && HasMask();
    platform::TBitmap* bitmap = GetBitmap();
    if (!bitmap) return;
    const int stepX = image_ ? image_->Width() : 0, stepY = image_ ? image_->Height() : 0;
    if (masked) {
        TCanvas maskDC;
        platform::TBitmap* previous = maskDC.SelectBitmap(transparencyMask_);
        struct TRestore {
            TCanvas& dc;
            platform::TBitmap* previous;
            ~TRestore() { dc.SelectBitmap(previous); }
        } restore{maskDC, previous};
        const int w = Width(), h = Height();
        if (!tile) {
            MaskedStretchCopy(&canvas, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top,
                              &bitmap->Canvas(), 0, 0, w, h, &maskDC, 0, 0);
        } else {
            ForEachTile(rect, Left(), Top(), stepX, stepY, [&](int x, int y) {
                MaskedStretchCopy(&canvas, x, y, w, h, &bitmap->Canvas(), 0, 0, w, h, &maskDC, 0, 0);
            });
        }
        canvas.Changed();
        return;
    }
    if (!tile) {
        canvas.StretchDraw(rect, *bitmap);
    } else {
        ForEachTile(rect, Left(), Top(), stepX, stepY, [&](int x, int y) {
            canvas.StretchDraw(platform::Bounds(x, y, Width(), Height()), *bitmap);
        });
    }
}

// ---------------------------------------------------------------- the image

void TGIFImage::Draw(TCanvas& canvas, const TRect& rect) {
    if (InDraw || images_->Count() == 0) return;
    InDraw = true;
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{InDraw};

    // The static road; an animated image shows its composed picture while it
    // has one. Until animation arrives, other animated images draw their
    // frame as a still.
    const bool still = images_->Count() == 1 || !DrawOptions.Contains(goAnimate);
    if (!still && imageBitmap_ && !DrawOptions.Contains(goDirectDraw)) {
        DrawImageBitmap(canvas, rect);
        return;
    }
    const int index = ForceFrame >= 0 && ForceFrame < images_->Count() ? ForceFrame : 0;
    images_->GetImage(index)->Draw(canvas, rect, DrawOptions.Contains(goTransparent),
                                   DrawOptions.Contains(goTile));
}

void TGIFImage::DrawImageBitmap(TCanvas& canvas, const TRect& rect) {
    platform::TBitmap* bitmap = GetBitmap();
    if (!bitmap) return;
    if (!DrawOptions.Contains(goTile)) {
        canvas.StretchDraw(rect, *bitmap);
        return;
    }
    const int w = Width(), h = Height();
    if (w <= 0 || h <= 0) return;
    for (int x = rect.Left; x < rect.Right; x += w)
        for (int y = rect.Top; y < rect.Bottom; y += h) canvas.StretchDraw(platform::Bounds(x, y, w, h), *bitmap);
}

void TGIFImage::SetDrawOptions(TGIFDrawOptions value) {
    if (value == DrawOptions) return;
    DrawOptions = value;
    // Everything rendered depends on the options: render again on next draw.
    Pack();
    Changed(this);
}

void TGIFImage::SetAnimate(bool value) {
    TGIFDrawOptions options = DrawOptions;
    if (value)
        options.Include(goAnimate);
    else
        options.Exclude(goAnimate);
    SetDrawOptions(options);
}

void TGIFImage::SetForceFrame(int value) {
    ForceFrame = value;
    Changed(this);
}

}  // namespace gif
