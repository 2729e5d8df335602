// The image-level bitmap (the surface animation is composed on, and the
// first frame for a caller who asks the image for one bitmap), Pack, and the
// image's transparency query.
#include "gif/GIFImage.h"
#include "gif/GIFInternal.h"
#include "gif/Painter.h"
#include "platform/graphics/Bitmap.h"

namespace gif {

using platform::TBitmap;

TBitmap* TGIFImage::CreateImageBitmap() {
    imageBitmap_ = std::make_unique<TBitmap>();
    // Every change of the composed picture is a change of the image.
    imageBitmap_->OnChange = [this](TObject* sender) { Changed(sender); };
    return imageBitmap_.get();
}

TBitmap* TGIFImage::GetBitmap() {
    if (images_->Count() == 0) return nullptr;
    if (imageBitmap_) return imageBitmap_.get();
    CheckScreenBytes(this, Width(), Height());
    TBitmap* bitmap = CreateImageBitmap();
    TGIFSubImage* first = images_->GetImage(0);
    if (first->Width() == Width() && first->Height() == Height()) {
        if (TBitmap* frameBitmap = first->GetBitmap()) bitmap->Assign(*frameBitmap);
        return bitmap;
    }
    bitmap->SetPalette(platform::CopyPalette(GetPalette()));
    bitmap->SetHeight(Height());
    bitmap->SetWidth(Width());
    first->Draw(bitmap->Canvas(), platform::Rect(0, 0, bitmap->Width(), bitmap->Height()), false, false);
    return bitmap;
}

TBitmap* TGIFImage::NewBitmap() {
    if (imageBitmap_) return imageBitmap_.get();
    CheckScreenBytes(this, Width(), Height());
    TBitmap* bitmap = CreateImageBitmap();
    bitmap->SetPalette(platform::CopyPalette(GetPalette()));
    bitmap->SetHeight(Height());
    bitmap->SetWidth(Width());
    return bitmap;
}

void TGIFImage::FreeBitmap() {
    if (!imageBitmap_) return;
    {
        // A painter composing into the bitmap must not paint into it once it
        // is gone: stopped, it paints nothing more (the next Draw waits for it).
        platform::TThreadList<TGIFPainter*>::TLocked locked(PainterList);
        if (ActivePainter && ActivePainter->TargetCanvas == &imageBitmap_->Canvas()) ActivePainter->Stop();
    }
    imageBitmap_.reset();
}

void TGIFImage::Pack() {
    FreeBitmap();
    SetPalette(nullptr);
    for (int i = 0; i < images_->Count(); ++i) {
        TGIFSubImage* frame = images_->GetImage(i);
        frame->FreeBitmap();  // masks stay: they do not depend on options
        frame->SetPalette(nullptr);
    }
    // A lone frame's colours become the image's, where a global table is missing.
    if (ColorMap().Count() == 0 && images_->Count() == 1) {
        TGIFSubImage* frame = images_->GetImage(0);
        ColorMap().Assign(frame->ColorMap());
        frame->ColorMap().Clear();
    }
}

bool TGIFImage::GetIsTransparent() const { return IsTransparent(); }

}  // namespace gif
