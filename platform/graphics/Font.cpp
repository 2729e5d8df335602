/*
 * Converts between point sizes and pixel heights, and keeps a font description whose setters
 * announce each actual change through OnChange. Each font converts with the pixels per inch it
 * holds, which starts as the screen's at construction.
 */
#include "platform/graphics/Font.h"

#include <cmath>

#include "platform/core/SysUtils.h"
#include "platform/graphics/Display.h"

namespace platform {

std::string CharsetToUtf8(std::string_view bytes, TFontCharset charset) {
    if (charset == UTF8_CHARSET) return std::string(bytes);
    if (charset == GREEK_CHARSET) return Win1253ToUtf8(bytes);
    return Win1251ToUtf8(bytes);
}

int ScreenPixelsPerInch() { return DisplayInfo().pixelsPerInch; }

// Example: 8 points at 96 ppi gives 8 x 96 / 72 = 10.67, which rounds to 11 and is returned as
// -11, the default height.
int PointsToHeight(int points, int pixelsPerInch) {
    return -static_cast<int>(std::lround(static_cast<double>(points) * pixelsPerInch / 72.0));
}

int HeightToPoints(int height, int pixelsPerInch) {
    // This guards the division. For example, -11 at 96 ppi gives -(-11 x 72 / 96) = 8.25, which
    // rounds to 8.
    if (pixelsPerInch <= 0) return 0;
    return -static_cast<int>(std::lround(static_cast<double>(height) * 72.0 / pixelsPerInch));
}

TFont::TFont() : pixelsPerInch_(ScreenPixelsPerInch()) {}

void TFont::SetName(std::string_view name) {
    if (name == name_) return;
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

int TFont::Size() const { return HeightToPoints(height_, pixelsPerInch_); }

void TFont::SetSize(int points) { SetHeight(PointsToHeight(points, pixelsPerInch_)); }

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetCharset(TFontCharset charset) {
    if (charset == charset_) return;
    charset_ = charset;
    Changed();
}

// Announces once, even when every property already matched.
void TFont::Assign(const TFont& source) {
    if (&source == this) return;
    name_ = source.name_;
    height_ = source.height_;
    style_ = source.style_;
    color_ = source.color_;
    charset_ = source.charset_;
    pixelsPerInch_ = source.pixelsPerInch_;
    Changed();
}

bool TFont::SameAs(const TFont& o) const {
    // Density is left out, so two fonts with the same height compare equal even when their Size
    // differs.
    return name_ == o.name_ && height_ == o.height_ && style_ == o.style_ && color_ == o.color_ &&
           charset_ == o.charset_;
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}

}  // namespace platform
