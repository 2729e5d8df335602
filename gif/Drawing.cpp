// Drawing frames onto a canvas: where a frame lands when the logical screen
// is mapped onto a rectangle, plain and masked copies, tiling, and the
// image's Draw with its two roads: a still frame, or the picture a painter
// composes over time (the painter itself is Painter.cpp).
#include "gif/GIFImage.h"
#include "gif/MaskedCopy.h"
#include "gif/Painter.h"
#include "gif/Tiling.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"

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

    // The static road: one frame, drawn at once.
    if (images_->Count() == 1 || !DrawOptions.Contains(goAnimate)) {
        const int index = ForceFrame >= 0 && ForceFrame < images_->Count() ? ForceFrame : 0;
        images_->GetImage(index)->Draw(canvas, rect, DrawOptions.Contains(goTransparent),
                                       DrawOptions.Contains(goTile));
        return;
    }

    // The animated road. While there is a composed picture, a repaint only
    // copies it; an animation that has ended keeps showing its last picture.
    const bool direct = DrawOptions.Contains(goDirectDraw);
    if (imageBitmap_ && !direct) {
        DrawImageBitmap(canvas, rect);
        return;
    }
    platform::TThreadList<TGIFPainter*>::TLocked locked(PainterList);
    // The running animation already serves this request. A painter that has
    // been stopped serves nothing any more, so it is replaced below.
    if (ActivePainter && !ActivePainter->Terminated() && ActivePainter->TargetCanvas == &canvas &&
        ActivePainter->TargetRect == rect)
        return;
    StopDraw();

    // The painter composes into the image's own bitmap, starting from what the
    // destination showed, or (goDirectDraw) straight onto the destination.
    TCanvas* target = &canvas;
    TRect targetRect = rect;
    if (!direct) {
        platform::TBitmap* bitmap = NewBitmap();
        targetRect = platform::Rect(0, 0, bitmap->Width(), bitmap->Height());
        bitmap->Canvas().CopyRect(targetRect, canvas, rect);
        target = &bitmap->Canvas();
    }
    InternalPaint(&ActivePainter, *target, targetRect, DrawOptions);
    if (!ActivePainter) return;
    ActivePainter->Start();
    if (direct) return;

    // The first frame is shown with this paint: wait for the painter to
    // compose it, running the hand-off (its paints come through there).
    for (;;) {
        const std::uint64_t seen = platform::HandOff::ChangeCount();
        if (!ActivePainter || ActivePainter->Terminated() || ActivePainter->FirstFramePainted()) break;
        const auto result = platform::HandOff::Drain();
        // A quit stays for the main loop; this paint shows nothing more.
        if (result == platform::HandOff::TDrainResult::drQuit) return;
        if (result == platform::HandOff::TDrainResult::drNone) platform::HandOff::AwaitChange(seen);
    }
    DrawImageBitmap(canvas, rect);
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
    {
        // Stopped, not waited for: the next Draw waits for it.
        platform::TThreadList<TGIFPainter*>::TLocked locked(PainterList);
        if (ActivePainter) ActivePainter->Stop();
    }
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
