// Pictures as PNG files: any bitmap, or a window's back buffer, for
// screenshots and for pictures a person can look at.
#pragma once

#include <string_view>

namespace platform {

class TSurface;
class TBitmap;

// Writes the pixels as an 8-bit RGB PNG (a backslash separates folders).
// Raises EStreamError when the file cannot be written.
void SaveSurfaceToPng(const TSurface& surface, std::string_view path);
void SaveBitmapToPng(const TBitmap& bitmap, std::string_view path);

}  // namespace platform
