/*
 * Answers screen questions from the backend's display info, or from a default TDisplayInfo when no
 * backend exists. GetDC hands out one canvas that is made once and never freed, so ReleaseDC has
 * nothing to free.
 */
#include "platform/graphics/Display.h"

#include "platform/graphics/Canvas.h"

namespace platform {

TDisplayInfo DisplayInfo() {
    if (TBackend* b = Backend()) return b->Display();
    return {};
}

HDC GetDC(std::nullptr_t) {
    // The screen has no pixels of ours; its context only answers questions.
    static TCanvas* screen = new TCanvas;
    return screen;
}

int ReleaseDC(std::nullptr_t, HDC) { return 1; }

int GetDeviceCaps(HDC dc, int index) {
    if (!dc) return 0;
    const TDisplayInfo d = DisplayInfo();
    switch (index) {
    // Only a canvas with a monochrome surface differs from the screen here.
    case BITSPIXEL: return dc->Surface() && dc->Surface()->Monochrome() ? 1 : d.bitsPerPixel;
    case PLANES: return d.planes;
    case LOGPIXELSX:
    case LOGPIXELSY: return d.pixelsPerInch;
    case HORZRES: return d.desktop.Width();
    case VERTRES: return d.desktop.Height();
    }
    return 0;
}

}  // namespace platform
