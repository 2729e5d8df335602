// A control that shows a picture.
#pragma once

#include <memory>

#include "platform/controls/Controls.h"
#include "platform/graphics/Picture.h"

namespace platform {

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;
    std::string ClassName() const override { return "TImage"; }

    TPicture& Picture() { return *picture_; }

    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool Center() const { return center_; }
    void SetCenter(bool on);
    // Draws the graphic with its transparency (a bitmap's key colour).
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    // Repaint at once when the graphic reports progress with a redraw request.
    bool IncrementalDisplay = false;

    // On a screen denser than the window's design the form gives the
    // factor: the graphic is then drawn as designed into a layer of the
    // control's design size, and the layer is scaled smoothly onto the
    // window. A painter that goes on drawing (an animation) draws on the
    // layer, and each of its drawings reaches the window scaled.
    void SetDensityScaling(const TDensityScaling& scaling);
    const TDensityScaling& DensityScaling() const { return density_; }

    // Where the graphic goes: its natural size at the top-left corner, or
    // centred, or stretched over the whole control (each scaled by the
    // density factor).
    TRect DestRect() const;
    // Draws the graphic with the canvas's StretchDraw into DestRect.
    void Paint(TCanvas& canvas) override;

protected:
    TAccessibleRole AccessibleClassRole() const override { return TAccessibleRole::arImage; }

private:
    void PictureChanged();
    // DestRect in the layer's design units.
    TRect LayerDestRect() const;
    // Scales the layer onto the window's back buffer through canvas.
    void ShowLayer(TCanvas& canvas);

    std::unique_ptr<TPicture> picture_;
    bool stretch_ = false, center_ = false, transparent_ = false, autoSize_ = false;
    bool drawing_ = false;
    TDensityScaling density_;
    TSurface layer_;
    TCanvas layerCanvas_{&layer_};
};

}  // namespace platform
