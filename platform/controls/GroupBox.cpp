/*
 * Draws a group frame as two one-pixel rectangles, a light one offset one pixel right and down
 * beneath a grey one, and puts the caption over the frame's top edge.
 */
#include "platform/controls/GroupBox.h"

namespace platform {

namespace {
constexpr TColor kShadow = RGB(128, 128, 128);
constexpr TColor kHighlight = clWhite;
constexpr int kCaptionLeft = 8;
}  // namespace

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 105); }

void TGroupBox::PaintWindow(TCanvas& canvas) {
    canvas.Font().Assign(Font());
    const int textHeight = canvas.TextHeight("0");
    // The top edge sits about half a text height down, so it runs through the caption row.
    const TRect frame{0, textHeight / 2 - 1, Width(), Height()};
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = kHighlight;
    canvas.FrameRect({frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom});
    canvas.Brush.Color = kShadow;
    canvas.FrameRect({frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1});
    if (!Caption().empty()) {
        canvas.Brush.Color = Color();
        canvas.TextOut(kCaptionLeft, 0, Caption());
    }
}

}  // namespace platform
