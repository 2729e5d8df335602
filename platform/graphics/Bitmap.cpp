/*
 * Implements a bitmap graphic over a pixel surface with a canvas bound to it. Beside the pixels it
 * keeps the data read from a DIB (header, masks, colour table and per-pixel indexes), so that a
 * palette can be built and an indexed picture saved back. Loading goes through ReadDib into
 * TakeDib, which replaces the pixels and the DIB data together. Resizing drops all DIB data and
 * drawing on the canvas drops the indexes, since either would stop matching the pixels. Free
 * helpers convert between the surface and word-aligned 1-bit rows.
 */
#include "platform/graphics/Bitmap.h"

#include <cstring>

#include "platform/core/Resources.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/BmpReader.h"
#include "platform/graphics/Handles.h"
#include "platform/graphics/RasterOps.h"

namespace platform {

TBitmap::TBitmap() : canvas_(&surface_) {
    canvas_.selectedBitmap_ = this;
    // Drawing on the bitmap changes the picture: its indexes no longer describe it.
    canvas_.OnChange = [this](TObject*) {
        indexes_.clear();
        Changed(this);
    };
    RegisterHandle(this, OBJ_BITMAP);
}

TBitmap::TBitmap(int width, int height) : TBitmap() { surface_.Resize(width, height, clWhite); }

TBitmap::~TBitmap() {
    UnregisterHandle(this);
    // Releases the palette this bitmap owns, whether Palette() built it, SetPalette set it or
    // Assign copied it.
    DeleteObject(palette_);
}

void TBitmap::Changed(TObject* sender) { TGraphic::Changed(sender); }

void TBitmap::ForgetDib() {
    hasDibInfo_ = false;
    header_ = {};
    masks_ = {};
    colorTable_.clear();
    indexes_.clear();
}

void TBitmap::SetWidth(int width) { SetSize(width, Height()); }
void TBitmap::SetHeight(int height) { SetSize(Width(), height); }

void TBitmap::SetSize(int width, int height) {
    // An unchanged size returns early, so the DIB data survives a resize that changes nothing.
    if (width == Width() && height == Height()) return;
    surface_.Resize(width, height, clWhite);
    ForgetDib();
    Changed(this);
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == pixelFormat_) return;
    pixelFormat_ = format;
    surface_.SetMonochrome(format == TPixelFormat::pf1bit);
    // Dropping the indexes means the next SaveToStream writes 24-bit pixels.
    indexes_.clear();
    Changed(this);
}

void TBitmap::SetMonochrome(bool on) {
    if (on == surface_.Monochrome()) return;
    surface_.SetMonochrome(on);
    // Turning monochrome off gives pfDevice, not whatever format was held before.
    pixelFormat_ = on ? TPixelFormat::pf1bit : TPixelFormat::pfDevice;
    indexes_.clear();
    Changed(this);
}

TColor* TBitmap::ScanLine(int y) {
    // The returned row points into the surface. Changed is not called for writes made through it.
    if (y < 0 || y >= Height()) throw EInvalidGraphicOperation("Scan line index out of range");
    return surface_.Row(y);
}

HPALETTE TBitmap::Palette() {
    // The palette is built on first request, and only from DIB data of 8 bits or fewer that has a
    // colour table.
    if (!palette_ && hasDibInfo_ && header_.biBitCount <= 8 && !colorTable_.empty()) {
        std::vector<TPaletteEntry> entries;
        for (const TRGBQuad& q : colorTable_) entries.push_back({q.rgbRed, q.rgbGreen, q.rgbBlue, 0});
        palette_ = CreatePalette(0x300, std::move(entries));
    }
    return palette_;
}

void TBitmap::SetPalette(HPALETTE palette) {
    if (palette == palette_) return;
    DeleteObject(palette_);
    palette_ = palette;
    // The bitmap takes ownership: it deletes the new palette when that palette is replaced or the
    // bitmap is destroyed.
    PaletteModified = true;
    Changed(this);
}

TColor TBitmap::TransparentColor() const {
    if (transparentMode_ == TTransparentMode::tmFixed) return transparentColor_;
    if (Empty()) return clNone;
    // Automatic mode takes its key from the bottom-left pixel.
    return surface_.Pixel(0, Height() - 1);
}

void TBitmap::SetTransparentColor(TColor color) {
    transparentColor_ = color;
    transparentMode_ = TTransparentMode::tmFixed;
    Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
    if (mode == transparentMode_) return;
    transparentMode_ = mode;
    Changed(this);
}

void TBitmap::SetTransparent(bool value) { TGraphic::SetTransparent(value); }

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
    if (Empty() || rect.IsEmpty()) return;
    if (Transparent()) {
        // Every pixel of the key colour is left undrawn; all others are copied.
        const TColor key = TransparentColor() & 0xFFFFFF;
        TSurface* d = canvas.Surface();
        if (!d) return;
        const TRect clip = canvas.SurfaceClip();
        const TPoint org = canvas.Origin();
        const int w = rect.Width(), h = rect.Height();
        for (int j = 0; j < h; ++j) {
            const int dy = rect.Top + j + org.Y;
            if (dy < clip.Top || dy >= clip.Bottom) continue;
            // Each destination row j of h, and below each column i of w, picks its source through
            // StretchSourceIndex. Pixels outside the surface clip are skipped.
            const TColor* src = surface_.Row(StretchSourceIndex(j, h, Height()));
            for (int i = 0; i < w; ++i) {
                const int dx = rect.Left + i + org.X;
                if (dx < clip.Left || dx >= clip.Right) continue;
                const TColor c = src[StretchSourceIndex(i, w, Width())];
                if ((c & 0xFFFFFF) != key) d->SetPixel(dx, dy, c);
            }
        }
        return;
    }
    // A monochrome bitmap draws black and white whatever the canvas's colours.
    const bool mono = Monochrome();
    // The previous colours are kept and put back after the blit, leaving the caller's canvas as it
    // was.
    const TColor text = mono ? canvas.SetTextColor(clBlack) : 0;
    const TColor back = mono ? canvas.SetBkColor(clWhite) : 0;
    StretchBlt(&canvas, rect.Left, rect.Top, rect.Width(), rect.Height(), &canvas_, 0, 0, Width(), Height(),
               canvas.CopyMode);
    if (mono) {
        canvas.SetTextColor(text);
        canvas.SetBkColor(back);
    }
}

void TBitmap::LoadFromStream(TStream& stream) { TakeDib(ReadDib(stream, true)); }

void TBitmap::LoadFromDib(TStream& stream) { TakeDib(ReadDib(stream, false)); }

void TBitmap::TakeDib(TDibImage dib) {
    surface_ = std::move(dib.pixels);
    pixelFormat_ = dib.format;
    header_ = dib.header;
    masks_ = dib.masks;
    colorTable_ = std::move(dib.colorTable);
    indexes_ = std::move(dib.indexes);
    hasDibInfo_ = true;
    DeleteObject(palette_);
    palette_ = nullptr;
    // Only pictures of 8 bits or fewer mark the palette as modified, since only they can yield a
    // palette.
    if (header_.biBitCount <= 8) PaletteModified = true;
    Changed(this);
}

void TBitmap::ReadData(TStream& stream) {
    // The recorded length is not trusted: stored pictures are known to claim
    // more than they hold, so the image's own headers decide what is read.
    std::uint8_t length[4];
    stream.ReadBuffer(length, 4);
    LoadFromStream(stream);
}

void TBitmap::LoadFromResourceName(std::string_view name) {
    TResourceStream stream(name, RT_BITMAP);
    LoadFromDib(stream);
}

namespace {

// Values are written little-endian, as BMP fields are.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

void TBitmap::SaveToStream(TStream& stream) {
    // An indexed save needs loaded DIB data with indexes and at most 256 colours. Anything else is
    // written as 24-bit pixels taken from the surface.
    const bool indexed = hasDibInfo_ && !indexes_.empty() && colorTable_.size() <= 256;
    const int w = Width(), h = Height();
    const int bits = indexed ? 8 : 24;
    // Rows are padded to 4 bytes. Example: width 5 at 24 bits gives (120+31)/32*4 = 16 bytes, 15
    // for pixels and 1 for padding.
    const std::uint32_t rowSize = ((w * bits + 31) / 32) * 4;
    const std::uint32_t tableBytes = indexed ? static_cast<std::uint32_t>(colorTable_.size()) * 4 : 0;
    const std::uint32_t imageSize = rowSize * h;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The file size is the 14-byte file header, plus the 40-byte info header, the colour table and
    // the pixel data.
    Put32(out, 14 + 40 + tableBytes + imageSize);
    Put32(out, 0);
    Put32(out, 14 + 40 + tableBytes);
    // The height is written as positive, which marks the rows as stored bottom-up.
    for (std::uint32_t v : {40u, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)}) Put32(out, v);
    Put16(out, 1);
    Put16(out, bits);
    // The fields are: compression 0, image size, two resolution fields of 0, colours used, and
    // colours important carried over from the loaded header.
    for (std::uint32_t v : {0u, imageSize, 0u, 0u, indexed ? static_cast<std::uint32_t>(colorTable_.size()) : 0u,
                            indexed ? header_.biClrImportant : 0u})
        Put32(out, v);
    if (indexed)
        for (const TRGBQuad& q : colorTable_) {
            out.push_back(q.rgbBlue);
            out.push_back(q.rgbGreen);
            out.push_back(q.rgbRed);
            out.push_back(q.rgbReserved);
        }
    // Rows are written last row first, as a positive height requires.
    for (int y = h - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        if (indexed) {
            // indexes_ holds one byte per pixel, w bytes per row.
            const std::uint8_t* idx = indexes_.data() + static_cast<std::size_t>(y) * w;
            out.insert(out.end(), idx, idx + w);
        } else {
            for (int x = 0; x < w; ++x) {
                const TColor c = surface_.Pixel(x, y);
                out.push_back(GetBValue(c));
                out.push_back(GetGValue(c));
                out.push_back(GetRValue(c));
            }
        }
        out.resize(start + rowSize, 0);
    }
    stream.WriteBuffer(out.data(), static_cast<std::int64_t>(out.size()));
}

void TBitmap::Assign(const TGraphic& source) {
    const auto* other = dynamic_cast<const TBitmap*>(&source);
    if (!other) {
        TGraphic::Assign(source);
        return;
    }
    // Self-assignment returns here, before the palette is deleted and then copied from itself.
    if (other == this) return;
    surface_ = other->surface_;
    pixelFormat_ = other->pixelFormat_;
    hasDibInfo_ = other->hasDibInfo_;
    header_ = other->header_;
    masks_ = other->masks_;
    colorTable_ = other->colorTable_;
    indexes_ = other->indexes_;
    DeleteObject(palette_);
    // The palette is copied, not shared, because each bitmap deletes its own.
    palette_ = CopyPalette(other->palette_);
    transparentMode_ = other->transparentMode_;
    transparentColor_ = other->transparentColor_;
    TGraphic::SetTransparent(other->Transparent());
    PaletteModified = palette_ != nullptr || other->PaletteModified;
    Changed(this);
}

HBITMAP CreateBitmap(int width, int height, int planes, int bitsPerPixel, const void* bits) {
    if (planes != 1 || bitsPerPixel != 1)
        throw EInvalidGraphic("Only monochrome bitmaps (1 plane, 1 bit per pixel) can be made from bits");
    // Sizes below 1 are rejected and the pixel count is capped at 2^28. The product is taken in 64
    // bits so that it cannot overflow int.
    if (width < 1 || height < 1 || static_cast<std::int64_t>(width) * height > (std::int64_t{1} << 28))
        throw EInvalidGraphic("Invalid bitmap size " + std::to_string(width) + " x " + std::to_string(height));
    // The caller owns the returned bitmap and releases it with DeleteObject.
    auto* bitmap = new TBitmap;
    bitmap->SetMonochrome(true);
    bitmap->Pixels().Resize(width, height, clBlack);
    if (bits) {
        const auto* rows = static_cast<const std::uint8_t*>(bits);
        // Source rows are padded to 16-bit words. Example: width 20 takes (20+15)/16*2 = 4 bytes
        // per row.
        const int rowBytes = ((width + 15) / 16) * 2;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = rows + static_cast<std::size_t>(y) * rowBytes;
            TColor* out = bitmap->Pixels().Row(y);
            // The most significant bit is the leftmost pixel, and a set bit means white.
            for (int x = 0; x < width; ++x) out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? clWhite : clBlack;
        }
    }
    return bitmap;
}

std::vector<std::uint8_t> GetMonochromeRows(const TBitmap& bitmap) {
    const int w = bitmap.Width(), h = bitmap.Height();
    const int rowBytes = ((w + 15) / 16) * 2;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(rowBytes) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((bitmap.Pixels().Pixel(x, y) & 0xFFFFFF) == clWhite)
                rows[static_cast<std::size_t>(y) * rowBytes + x / 8] |= 0x80 >> (x % 8);
    return rows;
}

bool DeleteObject(HBITMAP bitmap) {
    // A null handle returns false and deletes nothing.
    if (!bitmap) return false;
    delete bitmap;
    return true;
}

}  // namespace platform
