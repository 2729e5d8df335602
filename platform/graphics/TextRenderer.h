// Measuring and drawing text with real fonts (internal to the canvas). The
// family name resolves through fontconfig; glyphs come from SDL2_ttf and are
// blended into our own surfaces.
#pragma once

#include <string>
#include <string_view>

#include "platform/backends/Surface.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"

namespace platform {

struct TResolvedFont {
    std::string file;    // the font file
    std::string family;  // the family fontconfig chose, e.g. "Liberation Sans"
    std::string style;   // its style name, e.g. "Bold"
    bool bold = false;   // whether the file itself is bold (else bold is synthesised)
    bool italic = false;
};

// All of this is part of the desktop (platform, not platform_core): weak
// here, null in a program linked without it, where the canvas raises
// EOSError on text instead.

// The installed font that stands for the family, weight and slant. Raises
// EOSError when fontconfig finds nothing at all.
[[gnu::weak]] TResolvedFont ResolveFont(const std::string& family, bool bold, bool italic);

// Width and height of a single line of UTF-8 text in font. An empty text has
// width 0 and the font's line height.
[[gnu::weak]] TSize MeasureText(const TFont& font, std::string_view utf8);
// Draws UTF-8 text with the cell's top-left corner at (x, y) of the surface,
// in colour, blended over what is there, touching nothing outside clip.
[[gnu::weak]] void RenderText(TSurface& surface, const TRect& clip, int x, int y, const TFont& font,
                std::string_view utf8, TColor colour);
// The font's ascent in pixels (from the top of the cell to the baseline).
[[gnu::weak]] int FontAscent(const TFont& font);

}  // namespace platform
