// Tile positions, shared by frame drawing and the painter's clearing.
#pragma once

#include "platform/core/Types.h"

namespace gif {

// The logical screen repeats across the rectangle, so each copy of a frame
// sits at its own offset inside each repetition, columns outer and rows
// inner. A screen of no width or height does not repeat.
template <class TDrawAt>
void ForEachTile(const platform::TRect& rect, int left, int top, int stepX, int stepY, TDrawAt drawAt) {
    for (int x = rect.Left + left; x < rect.Right; x += stepX) {
        for (int y = rect.Top + top; y < rect.Bottom; y += stepY) {
            drawAt(x, y);
            if (stepY <= 0) break;
        }
        if (stepX <= 0) break;
    }
}

}  // namespace gif
