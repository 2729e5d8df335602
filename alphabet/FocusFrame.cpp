#include "alphabet/FocusFrame.h"

namespace alphabet {

using namespace platform;

TFocusFrame::TFocusFrame(TComponent* owner) : TGraphicControl(owner) {
    SetVisible(false);
    // Disabled controls are passed over when the mouse looks for its target.
    SetEnabled(false);
}

void TFocusFrame::Paint(TCanvas& canvas) {
    canvas.Brush.Color = clMaroon;
    canvas.FrameRect(ClientRect());
    canvas.FrameRect({1, 1, Width() - 1, Height() - 1});
}

void TFocusFrame::Surround(const TControl& control, int margin) {
    SetBounds(control.Left() - margin, control.Top() - margin, control.Width() + 2 * margin,
              control.Height() + 2 * margin);
    SetVisible(true);
    Invalidate();
}

}  // namespace alphabet
