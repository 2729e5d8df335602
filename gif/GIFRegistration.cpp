/*
 * Registers TGIFImage under "GIF" in the picture file registry and under a newly registered
 * clipboard format, both through one shared graphic-class object, and reads the screen's depth to
 * set the palette and auto-dither flags.
 */
#include "gif/GIFRegistration.h"

#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "platform/core/Clipboard.h"
#include "platform/graphics/Display.h"
#include "platform/graphics/Picture.h"

namespace gif {

namespace {
const platform::TGraphicClass& GIFImageClass() {
    // Built once on first call, so registration and unregistration name the same class object.
    static const platform::TGraphicClass gifClass = platform::TGraphicClass::Of<TGIFImage>("TGIFImage");
    return gifClass;
}
}  // namespace

void RegisterFileFormat() {
    platform::TPicture::RegisterFileFormat("GIF", GIFMessage(sGIFImage), GIFImageClass());
}

void RegisterClipboardFormat() {
    // CF_GIF is set before the picture registry receives it.
    CF_GIF = static_cast<std::uint16_t>(platform::RegisterClipboardFormat(GIFMessage(sGIFImage)));
    platform::TPicture::RegisterClipboardFormat(CF_GIF, GIFImageClass());
}

void UnregisterFormats() { platform::TPicture::UnregisterGraphicClass(GIFImageClass()); }

// A screen whose depth cannot be read counts as a palette device.
void ProbeDisplay() {
    platform::HDC dc = platform::GetDC(nullptr);
    // Bits per pixel times planes: 8 × 1 gives 8, a palette device; 32 × 1 gives 32, not one.
    const int bits = dc ? platform::GetDeviceCaps(dc, platform::BITSPIXEL) * platform::GetDeviceCaps(dc, platform::PLANES) : 0;
    if (dc) platform::ReleaseDC(nullptr, dc);
    PaletteDevice = bits <= 8;
    DoAutoDither = PaletteDevice;
}

}  // namespace gif
