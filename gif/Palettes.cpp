// The palettes frames and images render with, and the dithering decision
// that picks between their own colours and the web palette.
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/WebPalette.h"

namespace gif {

using platform::HPALETTE;

bool TGIFImage::GetDoDither() const {
    return DrawOptions.Contains(goDither) && (!DrawOptions.Contains(goAutoDither) || DoAutoDither);
}

HPALETTE TGIFSubImage::GetPalette() {
    if (renderedBitmap_) {
        if (HPALETTE palette = renderedBitmap_->Palette()) return palette;
    }
    if (framePalette_) return framePalette_;
    if (image_ && image_->GetDoDither()) {
        framePalette_ = WebPalette();
        return framePalette_;
    }
    if (ColorMap().Count() > 0) {
        framePalette_ = ColorMap().ExportPalette();
        return framePalette_;
    }
    // Not kept: the image's palette belongs to the image.
    return image_ ? image_->GetPalette() : nullptr;
}

void TGIFSubImage::SetPalette(HPALETTE palette) {
    if (palette == framePalette_) return;
    if (framePalette_) platform::DeleteObject(framePalette_);
    framePalette_ = palette;
    if (renderedBitmap_ && renderedBitmap_->Palette() != palette) {
        FreeBitmap();
        if (image_) {
            image_->PaletteModified = true;
            image_->Changed(this);
        }
    }
}

HPALETTE TGIFImage::GetPalette() {
    // A frame without a table of its own asks the image, and the image may ask
    // its first frame: coming back here means nobody has colours.
    if (PaletteLookupActive) RaiseGIF(sNoColorTable);
    PaletteLookupActive = true;
    struct TGuard {
        bool& flag;
        ~TGuard() { flag = false; }
    } guard{PaletteLookupActive};

    if (imageBitmap_) {
        if (HPALETTE palette = imageBitmap_->Palette()) return palette;
    }
    if (imagePalette_) return imagePalette_;
    if (GetDoDither()) {
        imagePalette_ = WebPalette();
        return imagePalette_;
    }
    if (ColorMap().Count() > 0) {
        imagePalette_ = ColorMap().ExportPalette();
        return imagePalette_;
    }
    if (images_->Count() > 0) return images_->GetImage(0)->GetPalette();
    return nullptr;
}

void TGIFImage::SetPalette(HPALETTE palette) {
    if (palette == imagePalette_) return;
    if (imagePalette_) platform::DeleteObject(imagePalette_);
    imagePalette_ = palette;
    if (imageBitmap_ && imageBitmap_->Palette() != palette) {
        FreeBitmap();
        PaletteModified = true;
        Changed(this);
    }
}

}  // namespace gif
