#include "platform/controls/ImageControl.h"

#include "platform/controls/Forms.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/SmoothStretch.h"

namespace platform {

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
    SetBounds(0, 0, 105, 105);
    picture_->OnChange = [this](TObject*) { PictureChanged(); };
    picture_->OnProgress = [this](TObject*, TProgressStage, std::uint8_t, bool redrawNow, const TRect&,
                                  const std::string&) {
        if (IncrementalDisplay && redrawNow && Showing()) {
            Invalidate();
            // A paint for the eye while a new graphic loads still draws the
            // old one. An old graphic that cannot be drawn had its error shown
            // when it came; here it must not stop the new one from loading.
            // The new graphic, once in, paints the control again.
            try {
                Update();
            } catch (const EInvalidGraphic&) {
            }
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

void TImage::SetDensityScaling(const TDensityScaling& scaling) {
    density_ = scaling;
    if (!density_.Active()) {
        layerCanvas_.OnChange = nullptr;
        layer_.Resize(0, 0);
    } else {
        // A painter's drawing on the layer outside a paint goes to the window at once.
        layerCanvas_.OnChange = [this](TObject*) {
            TForm* form = ParentForm();
            if (drawing_ || !form || form->Painting() || !Showing()) return;
            ShowLayer(Canvas());
            form->NotePresent(VisibleWindowRect());
        };
    }
    Invalidate();
}

TRect TImage::LayerDestRect() const {
    TGraphic* g = picture_->Graphic();
    if (!g) return {};
    const int width = density_.Unapply(Width()), height = density_.Unapply(Height());
    if (stretch_) return {0, 0, width, height};
    const int w = g->Width(), h = g->Height();
    if (center_) return Bounds((width - w) / 2, (height - h) / 2, w, h);
    return {0, 0, w, h};
}

TRect TImage::DestRect() const {
    const TRect r = LayerDestRect();
    if (!density_.Active() || r.IsEmpty()) return r;
    if (stretch_) return ClientRect();
    return {density_.Apply(r.Left), density_.Apply(r.Top), density_.Apply(r.Right), density_.Apply(r.Bottom)};
}

void TImage::ShowLayer(TCanvas& canvas) {
    if (!canvas.Surface()) return;
    const TPoint origin = canvas.Origin();
    const TRect place = Bounds(origin.X, origin.Y, density_.Apply(layer_.Width()), density_.Apply(layer_.Height()));
    SmoothStretch(layer_, *canvas.Surface(), place, canvas.SurfaceClip());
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
        if (density_.Active()) {
            // What lies under a transparent picture is the parent's face.
            const TColor under = Parent() ? Parent()->Color() : Color();
            const int width = density_.Unapply(Width()), height = density_.Unapply(Height());
            if (layer_.Width() != width || layer_.Height() != height) layer_.Resize(width, height, under);
            layer_.Fill(under);
            layerCanvas_.ResetClipRect();
            layerCanvas_.StretchDraw(LayerDestRect(), *g);
            ShowLayer(canvas);
        } else {
            canvas.StretchDraw(DestRect(), *g);
        }
    } catch (...) {
        drawing_ = saved;
        throw;
    }
    drawing_ = saved;
}

}  // namespace platform
