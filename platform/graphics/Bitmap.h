// Bitmaps: pictures read from BMP images (files, memory, resources), drawn
// on through their canvas, drawn onto other canvases, keyed transparency.
// A bitmap keeps the information header, bit masks and colour table it was
// loaded with, so code that hands it an image can read them back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/Surface.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

namespace platform {

struct TDibImage;

enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum class TTransparentMode { tmAuto, tmFixed };

// The 40-byte information header of a device-independent bitmap.
struct TBitmapInfoHeader {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
    bool operator==(const TBitmapInfoHeader&) const = default;
};

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t BI_BITFIELDS = 3;

struct TRGBQuad {
    std::uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
    bool operator==(const TRGBQuad&) const = default;
};

class TBitmap;
using HBITMAP = TBitmap*;

class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;
    std::string ClassName() const override { return "TBitmap"; }

    // --- TGraphic ---------------------------------------------------------------
    // Draws the bitmap scaled into rect; transparent bitmaps leave the pixels
    // of their key colour undrawn.
    void Draw(TCanvas& canvas, const TRect& rect) override;
    int Width() const override { return surface_.Width(); }
    int Height() const override { return surface_.Height(); }
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    void SetSize(int width, int height);
    bool Empty() const override { return surface_.Width() == 0 || surface_.Height() == 0; }
    // The bitmap's palette: the one given with SetPalette, else one made from
    // the colour table of a palette image (8 bits per pixel or fewer), else null.
    // The bitmap owns it.
    HPALETTE Palette() override;
    // Takes ownership of palette (null drops it); marks the palette modified.
    void SetPalette(HPALETTE palette) override;
    // Reads a BMP file image: "BM" file header, information header, bit masks,
    // the colour table, the pixels, each straight after the other. Raises
    // EInvalidGraphic for data that is not a bitmap it can read; the bitmap
    // is then unchanged.
    void LoadFromStream(TStream& stream) override;
    // Writes a BMP file image: 8 bits per pixel with the colour table while
    // the pixels still are the indexes it was loaded with, else 24 bits.
    void SaveToStream(TStream& stream) override;
    // The stored form: a 32-bit length (not trusted) and then the BMP image.
    void ReadData(TStream& stream) override;
    void Assign(const TGraphic& source) override;
    void SetTransparent(bool value) override;

    // Reads a bitmap resource of the program (type RT_BITMAP, stored without
    // file header). Raises EResNotFound "Resource %s not found" when missing.
    void LoadFromResourceName(std::string_view name);
    // The same for a device-independent bitmap without file header in memory.
    void LoadFromDib(TStream& stream);

    // --- the picture --------------------------------------------------------------
    TCanvas& Canvas() { return canvas_; }
    TPixelFormat PixelFormat() const { return pixelFormat_; }
    // Sets the format the bitmap declares (1 bit makes it monochrome).
    void SetPixelFormat(TPixelFormat format);
    bool Monochrome() const { return surface_.Monochrome(); }
    void SetMonochrome(bool on);
    // The colour of pixel row y as TColor values, top row first.
    TColor* ScanLine(int y);
    const TSurface& Pixels() const { return surface_; }
    TSurface& Pixels() { return surface_; }
    // The handle of the bitmap (itself).
    HBITMAP Handle() { return this; }

    // Keyed transparency: with tmAuto the key is the bottom-left pixel's colour,
    // read anew from the current picture.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode mode);

    // What the last BMP image loaded said about itself (empty after the bitmap
    // was made or resized by hand).
    bool HasDibInfo() const { return hasDibInfo_; }
    const TBitmapInfoHeader& InfoHeader() const { return header_; }
    const std::array<std::uint32_t, 3>& BitMasks() const { return masks_; }
    const std::vector<TRGBQuad>& ColorTable() const { return colorTable_; }
    // The colour indexes of a palette image, top row first, one byte each,
    // while the pixels have not been drawn on since loading; else empty.
    const std::vector<std::uint8_t>& ColorIndexes() const { return indexes_; }

protected:
    void Changed(TObject* sender) override;

private:
    // Installs a decoded image with the header and colour table it came with.
    void TakeDib(TDibImage dib);
    void ForgetDib();

    TSurface surface_;
    TCanvas canvas_;
    TPixelFormat pixelFormat_ = TPixelFormat::pfDevice;
    HPALETTE palette_ = nullptr;
    TTransparentMode transparentMode_ = TTransparentMode::tmAuto;
    TColor transparentColor_ = clNone;
    bool hasDibInfo_ = false;
    TBitmapInfoHeader header_;
    std::array<std::uint32_t, 3> masks_{};
    std::vector<TRGBQuad> colorTable_;
    std::vector<std::uint8_t> indexes_;
};

// A monochrome bitmap made from rows of 16-bit words, top row first, the
// leftmost pixel in the top bit of each byte; a 1 bit is white. The caller
// owns it (free with DeleteObject). Raises EInvalidGraphic for planes or bits
// other than 1 and for sizes below 1.
HBITMAP CreateBitmap(int width, int height, int planes, int bitsPerPixel, const void* bits);
// The rows of a monochrome bitmap in that same layout.
std::vector<std::uint8_t> GetMonochromeRows(const TBitmap& bitmap);
bool DeleteObject(HBITMAP bitmap);

}  // namespace platform
