/*
 * Turns a surface's pixels into an 8-bit RGB PNG. It converts the path to its native form, opens
 * the file, repacks each surface row into three bytes per pixel and passes the rows to libpng one
 * at a time. The bitmap version passes on its pixel surface.
 */
#include "platform/graphics/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/backends/Surface.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"

namespace platform {

void SaveSurfaceToPng(const TSurface& surface, std::string_view path) {
    const std::string file = NativePath(path);
    // Checked before the file is opened, so a zero-sized picture leaves no empty file behind.
    if (surface.Width() < 1 || surface.Height() < 1)
        throw EStreamError("Cannot write an empty picture to " + std::string(path));
    // The deleter closes the file on every way out of the function, throws included.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!out) throw EStreamError("Cannot create file " + std::string(path));

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw EOutOfMemory("Cannot start the PNG writer");
    }
    // Holds three bytes per pixel and is reused for every row. It is made before setjmp, so the
    // jump never skips its construction.
    std::vector<png_byte> row(static_cast<std::size_t>(surface.Width()) * 3);
    // libpng reports its errors by jumping back here; nothing with a
    // destructor is created between setjmp and the writes.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw EStreamError("Cannot write PNG file " + std::string(path));
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, surface.Width(), surface.Height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.Height(); ++y) {
        const TColor* src = surface.Row(y);
        for (int x = 0; x < surface.Width(); ++x) {
            row[3 * x] = GetRValue(src[x]);
            row[3 * x + 1] = GetGValue(src[x]);
            row[3 * x + 2] = GetBValue(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Only the flush shows whether the buffered bytes reached the file; the file itself is closed
    // when out goes out of scope.
    if (std::fflush(out.get()) != 0) throw EStreamError("Cannot write PNG file " + std::string(path));
}

void SaveBitmapToPng(const TBitmap& bitmap, std::string_view path) { SaveSurfaceToPng(bitmap.Pixels(), path); }

}  // namespace platform
