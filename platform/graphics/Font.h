// Fonts as the program describes them: a family name, a height in pixels
// (negative: the character height; positive: the cell height) or a size in
// points, a style, a colour and a character set. The character set decides
// which single-byte code page a text's bytes are in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Types.h"

namespace platform {

using TFontCharset = std::uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset GREEK_CHARSET = 161;
inline constexpr TFontCharset RUSSIAN_CHARSET = 204;
// Ours: the text's bytes are UTF-8 already, for what no code page holds (the
// phonetic alphabet's letters among them).
inline constexpr TFontCharset UTF8_CHARSET = 254;

// Font styles as a bit set.
using TFontStyles = std::uint8_t;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

// The one place that decides how a text's bytes are read: the Greek character
// set means Windows-1253; every other one means Windows-1251, because the
// program was made for a Cyrillic system.
std::string CharsetToUtf8(std::string_view bytes, TFontCharset charset);

// The screen's pixels per inch, which converts point sizes to pixel heights.
// Read from the backend when one is installed, else 96.
int ScreenPixelsPerInch();

// Height in pixels for a size in points: -size x ppi / 72, rounded to nearest.
int PointsToHeight(int points, int pixelsPerInch);
// Size in points for a height in pixels: -height x 72 / ppi, rounded to nearest.
int HeightToPoints(int height, int pixelsPerInch);

class TFont : public TObject {
public:
    TFont();
    std::string ClassName() const override { return "TFont"; }

    const std::string& Name() const { return name_; }
    void SetName(std::string_view name);
    int Height() const { return height_; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset);
    // The pixels per inch this font converts sizes with (the screen's at creation).
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }

    // Copies every property and announces one change.
    void Assign(const TFont& source);
    bool SameAs(const TFont& other) const;

    TNotifyEvent OnChange;

private:
    void Changed();

    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TFontStyles style_ = 0;
    TColor color_ = clBlack;
    TFontCharset charset_ = DEFAULT_CHARSET;
    int pixelsPerInch_ = 96;
};

}  // namespace platform
