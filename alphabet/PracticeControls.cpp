#include "alphabet/PracticeControls.h"

#include <algorithm>

#include "alphabet/RecallColour.h"

namespace alphabet {

using namespace platform;

TPushButton::TPushButton(TComponent* owner) : TGraphicControl(owner) {}

void TPushButton::SetDown(bool down) {
    if (down == down_) return;
    down_ = down;
    Invalidate();
    NotifyAccessibleState(platform::asPressed, down);
}

void TPushButton::DescribeAccessible(platform::TAccessibleNode& node) const {
    TGraphicControl::DescribeAccessible(node);
    if (down_) node.states |= platform::asPressed;
}

void TPushButton::Paint(TCanvas& canvas) {
    const TRect r = ClientRect();
    canvas.Brush = TBrush{down_ ? RGB(0xF4, 0xF2, 0xEC) : clBtnFace, TBrushStyle::bsSolid};
    canvas.FillRect(r);
    if (down_) {
        // Shadow above and left, light below and right: a sunk face.
        canvas.Brush.Color = clBlack;
        canvas.FillRect({0, 0, r.Right - 1, 1});
        canvas.FillRect({0, 0, 1, r.Bottom - 1});
        canvas.Brush.Color = RGB(0x80, 0x80, 0x80);
        canvas.FillRect({1, 1, r.Right - 2, 2});
        canvas.FillRect({1, 1, 2, r.Bottom - 2});
        canvas.Brush.Color = clWhite;
        canvas.FillRect({0, r.Bottom - 1, r.Right, r.Bottom});
        canvas.FillRect({r.Right - 1, 0, r.Right, r.Bottom});
    } else {
        // Light above and left, shadow below and right: a raised face.
        canvas.Brush.Color = clWhite;
        canvas.FillRect({0, 0, r.Right - 1, 1});
        canvas.FillRect({0, 0, 1, r.Bottom - 1});
        canvas.Brush.Color = RGB(0x80, 0x80, 0x80);
        canvas.FillRect({1, r.Bottom - 2, r.Right - 1, r.Bottom - 1});
        canvas.FillRect({r.Right - 2, 1, r.Right - 1, r.Bottom - 1});
        canvas.Brush.Color = clBlack;
        canvas.FillRect({0, r.Bottom - 1, r.Right, r.Bottom});
        canvas.FillRect({r.Right - 1, 0, r.Right, r.Bottom});
    }
    canvas.Font().Assign(Font());
    canvas.Brush.Style = TBrushStyle::bsClear;
    const TSize text = canvas.TextExtent(Caption());
    canvas.TextOut((r.Width() - text.cx) / 2 + Sink(), (r.Height() - text.cy) / 2 + Sink(), Caption());
}

void TPenButton::Paint(TCanvas& canvas) {
    TPushButton::Paint(canvas);
    // A pencil lying from its eraser at the upper right down to its point at
    // the lower left, drawn in the button's size: point, sharpened wood,
    // painted body with a light edge, eraser.
    const TRect r = ClientRect();
    const int size = std::min(r.Width(), r.Height()) * 2 / 3;
    const int left = (r.Width() - size) / 2 + Sink(), bottom = (r.Height() + size) / 2 + Sink();
    for (int k = 0; k < size; ++k) {
        const int x = left + k, y = bottom - 1 - k;
        const bool point = k < 2, wood = k < 5, eraser = k >= size - 3;
        const int half = point ? 0 : (k < 4 ? 1 : 2);
        for (int w = -half; w <= half; ++w) {
            TColor c = point ? clBlack
                       : wood ? RGB(0xE0, 0xB8, 0x88)
                       : eraser ? RGB(0xE0, 0x88, 0x98)
                       : w < 0 ? RGB(0x60, 0x80, 0xE0)
                               : RGB(0x20, 0x30, 0x98);
            // Across the pencil, perpendicular to its length (two pixels,
            // so that the diagonal rows leave no gaps).
            canvas.SetPixel(x + w, y + w, c);
            canvas.SetPixel(x + w + 1, y + w, c);
        }
    }
}

TBoxBar::TBoxBar(TComponent* owner) : TGraphicControl(owner) {
    SetVisible(false);
    SetEnabled(false);  // the mouse goes to the button above, never here
}

void TBoxBar::SetRecall(double recall) {
    if (recall == recall_ && !wrong_) return;
    recall_ = recall;
    wrong_ = false;
    Invalidate();
}

void TBoxBar::MarkWrong() {
    wrong_ = true;
    Invalidate();
}

void TBoxBar::Paint(TCanvas& canvas) {
    canvas.Brush = TBrush{wrong_ ? clBlack : RecallColour(recall_), TBrushStyle::bsSolid};
    canvas.FillRect(ClientRect());
}

}  // namespace alphabet
