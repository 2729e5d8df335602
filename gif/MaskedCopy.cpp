#include "gif/MaskedCopy.h"

#include "platform/graphics/Bitmap.h"

namespace gif {

bool MaskedStretchCopy(platform::HDC dest, int dx, int dy, int dw, int dh, platform::HDC source, int sx,
                       int sy, int sw, int sh, platform::HDC maskDC, int mx, int my) {
    platform::TBitmap* mask = maskDC ? maskDC->SelectedBitmap() : nullptr;
    if (mask && dw == sw && dh == sh) {
        // Unscaled: one masked block copy, the destination kept under 1 bits.
        platform::MaskBlt(dest, dx, dy, dw, dh, source, sx, sy, *mask, mx, my,
                          platform::MAKEROP4(platform::DSTCOPY, platform::SRCCOPY));
        return true;
    }
    // Scaled: the mask is stretched with the source; the platform's masked
    // copy gives what clearing through the mask (SRCAND) and filling the
    // cleared area with the masked source (SRCPAINT) gives, in one pass.
    platform::MaskedCopy(dest, dx, dy, dw, dh, source, sx, sy, sw, sh, maskDC, mx, my);
    return true;
}

}  // namespace gif
