#include "alphabet/ReviewControls.h"

#include <algorithm>

#include "alphabet/RecallColour.h"

namespace alphabet {

using namespace platform;

void TChartButton::Paint(TCanvas& canvas) {
    TPushButton::Paint(canvas);
    // Three bars rising from a base line, in the colours of little, some and
    // much recall, drawn in the button's size.
    const TRect r = ClientRect();
    const int size = std::min(r.Width(), r.Height()) * 2 / 3;
    const int left = (r.Width() - size) / 2, bottom = (r.Height() + size) / 2;
    const int bar = std::max(1, size / 4), gap = std::max(1, (size - 3 * bar) / 2);
    const double recalls[] = {0.5, 0.9, 1.0};
    const int heights[] = {size * 2 / 5, size * 7 / 10, size};
    for (int i = 0; i < 3; ++i) {
        const int x = left + i * (bar + gap);
        canvas.Brush = TBrush{RecallColour(recalls[i]), TBrushStyle::bsSolid};
        canvas.FillRect({x, bottom - heights[i], x + bar, bottom});
    }
    canvas.Brush.Color = clBlack;
    canvas.FillRect({left - 1, bottom, left + size + 1, bottom + 1});
}

}  // namespace alphabet
