#include "platform/controls/ImageControl.h"

#include "platform/controls/Forms.h"

namespace platform {

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
    SetBounds(0, 0, 105, 105);
    picture_->OnChange = [this](TObject*) { PictureChanged(); };
    picture_->OnProgress = [this](TObject*, TProgressStage, std::uint8_t, bool redrawNow, const TRect&,
                                  const std::string&) {
        if (IncrementalDisplay && redrawNow && Showing()) {
            Invalidate();
            Update();
        }
    };
}

TImage::~TImage() {
    // The picture's graphic may call back while it goes; nothing may reach us then.
    picture_->OnChange = nullptr;
    picture_->OnProgress = nullptr;
    picture_.reset();
}

void TImage::SetStretch(bool on) {
    stretch_ = on;
    PictureChanged();
}

void TImage::SetCenter(bool on) {
    center_ = on;
    PictureChanged();
}

void TImage::SetTransparent(bool on) {
    transparent_ = on;
    PictureChanged();
}

void TImage::SetAutoSize(bool on) {
    autoSize_ = on;
    PictureChanged();
}

TRect TImage::DestRect() const {
    TGraphic* g = picture_->Graphic();
    if (!g) return {};
    if (stretch_) return ClientRect();
    const int w = g->Width(), h = g->Height();
    if (center_) return Bounds((Width() - w) / 2, (Height() - h) / 2, w, h);
    return {0, 0, w, h};
}

void TImage::PictureChanged() {
    TGraphic* g = picture_->Graphic();
    if (autoSize_ && g && !g->Empty()) SetBounds(Left(), Top(), g->Width(), g->Height());
    if (g) {
        g->SetTransparent(transparent_);
        SetOpaque(!g->Transparent() && g->Width() >= Width() && g->Height() >= Height());
    } else {
        SetOpaque(false);
    }
    if (!drawing_) Invalidate();
}

void TImage::Paint(TCanvas& canvas) {
    TGraphic* g = picture_->Graphic();
    if (!g) return;
    const bool saved = drawing_;
    drawing_ = true;
    try {
        canvas.StretchDraw(DestRect(), *g);
    } catch (...) {
        drawing_ = saved;
        throw;
    }
    drawing_ = saved;
}

}  // namespace platform
