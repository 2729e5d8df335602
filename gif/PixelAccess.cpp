// Reading and writing single palette indices of a frame.
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"

namespace gif {

void TGIFSubImage::NeedImage() {
    if (!PixelData()) NewImage();
    if (PixelDataSize() == 0) RaiseGIF(sImageEmpty);
}

std::uint8_t* TGIFSubImage::GetScanline(int y) {
    if (y < 0 || y >= Height()) RaiseGIF(sInvalidPixelCoordinates);
    NeedImage();
    return PixelData() + static_cast<std::int64_t>(Width()) * y;
}

std::uint8_t TGIFSubImage::GetPixel(int x, int y) {
    if (x < 0 || x >= Width()) RaiseGIF(sInvalidPixelCoordinates);
    return GetScanline(y)[x];
}

// The cached bitmap stays as it is: callers that change many pixels drop it
// once themselves.
void TGIFSubImage::SetPixel(int x, int y, std::uint8_t index) {
    if (x < 0 || x >= Width() || y < 0 || y >= Height()) RaiseGIF(sInvalidPixelCoordinates);
    if (index >= ActiveColorMap().Count()) RaiseGIF(sInvalidColorIndex);
    GetScanline(y)[x] = index;
}

}  // namespace gif
