// A drawing surface with pen, brush, font and copy mode, as the program and
// the engine draw: pixels, fills, lines, text, and copies of graphics and of
// other canvases. A canvas draws on a surface (a bitmap's pixels or a window's
// back buffer) with an origin and a clip rectangle, so a control's canvas can
// be a part of its window's buffer.
//
// The canvas also plays the part of a device context for the raster
// operations (RasterOps.h): it keeps a text colour and a background colour,
// which decide how monochrome and colour pixels convert in copies, and the
// palette selected into it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/Surface.h"
#include "platform/core/Types.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Palette.h"

namespace platform {

class TBitmap;
class TGraphic;

// Raster operations: the ternary operation codes of the system (the index in
// bits 16 to 23 is the truth table over pattern, source and destination).
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr std::uint32_t SRCPAINT = 0x00EE0086;
inline constexpr std::uint32_t SRCAND = 0x008800C6;
inline constexpr std::uint32_t SRCINVERT = 0x00660046;
inline constexpr std::uint32_t SRCERASE = 0x00440328;
inline constexpr std::uint32_t NOTSRCCOPY = 0x00330008;
inline constexpr std::uint32_t NOTSRCERASE = 0x001100A6;
inline constexpr std::uint32_t MERGECOPY = 0x00C000CA;
inline constexpr std::uint32_t MERGEPAINT = 0x00BB0226;
inline constexpr std::uint32_t PATCOPY = 0x00F00021;
inline constexpr std::uint32_t PATPAINT = 0x00FB0A09;
inline constexpr std::uint32_t PATINVERT = 0x005A0049;
inline constexpr std::uint32_t DSTINVERT = 0x00550009;
inline constexpr std::uint32_t BLACKNESS = 0x00000042;
inline constexpr std::uint32_t WHITENESS = 0x00FF0062;
// Leaves the destination as it is.
inline constexpr std::uint32_t DSTCOPY = 0x00AA0029;

using TCopyMode = std::uint32_t;
inline constexpr TCopyMode cmSrcCopy = SRCCOPY;
inline constexpr TCopyMode cmSrcAnd = SRCAND;
inline constexpr TCopyMode cmSrcPaint = SRCPAINT;
inline constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
inline constexpr TCopyMode cmBlackness = BLACKNESS;
inline constexpr TCopyMode cmWhiteness = WHITENESS;

enum class TBrushStyle { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

struct TSize {
    int cx = 0, cy = 0;
    bool operator==(const TSize&) const = default;
};

class TCanvas : public TObject {
public:
    // A memory canvas with nothing to draw on until a bitmap is selected.
    TCanvas();
    explicit TCanvas(TSurface* surface);
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    std::string ClassName() const override { return "TCanvas"; }

    // --- what is drawn on ---------------------------------------------------
    TSurface* Surface() const { return surface_; }
    void SetSurface(TSurface* surface);
    // Makes the canvas draw on bitmap (or nothing, for null); returns the
    // bitmap selected before. The bitmap must outlive the selection.
    TBitmap* SelectBitmap(TBitmap* bitmap);
    TBitmap* SelectedBitmap() const { return selectedBitmap_; }
    // Canvas point (0, 0) lies at origin on the surface.
    TPoint Origin() const { return origin_; }
    void SetOrigin(TPoint origin) { origin_ = origin; }
    // Drawing is limited to this rectangle, in surface coordinates; the
    // default is the whole surface.
    void SetClipRect(const TRect& surfaceRect) { clip_ = surfaceRect; hasClip_ = true; }
    void ResetClipRect() { hasClip_ = false; }
    // The clip rectangle in canvas coordinates.
    TRect ClipRect() const;
    // The surface rectangle drawing may touch right now.
    TRect SurfaceClip() const;
    // The device context handle of this canvas (itself).
    TCanvas* Handle() { return this; }
    bool HandleAllocated() const { return true; }

    // --- drawing tools -------------------------------------------------------
    TBrush Brush;
    TPen Pen;
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    TCopyMode CopyMode = cmSrcCopy;

    // --- drawing (each announces a change) ------------------------------------
    // clNone outside the surface or the clip rectangle, as the system's -1.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    // A line of Pen.Width pixels across; the end point itself is not drawn.
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }
    // Copies source's rectangle onto dest, scaled, with CopyMode.
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);
    void Draw(int x, int y, TGraphic& graphic);
    void StretchDraw(const TRect& rect, TGraphic& graphic);
    // Text in the font's code page (Font.h); the top-left of the text cell at
    // (x, y); an opaque background in the brush colour unless the brush is clear.
    void TextOut(int x, int y, std::string_view text);
    // TextOut limited to rect.
    void TextRect(const TRect& rect, int x, int y, std::string_view text);
    TSize TextExtent(std::string_view text);
    int TextWidth(std::string_view text) { return TextExtent(text).cx; }
    int TextHeight(std::string_view text) { return TextExtent(text).cy; }
    // The text in lines: at each '\n', and between words where a line would
    // grow wider than width in the current font (a word wider than that
    // stands alone on its line).
    std::vector<std::string> WrapText(std::string_view text, int width);

    // --- device context state --------------------------------------------------
    TColor TextColor() const { return textColor_; }
    TColor SetTextColor(TColor color);   // returns the previous one
    TColor BkColor() const { return bkColor_; }
    TColor SetBkColor(TColor color);     // returns the previous one
    // Selects a palette (null selects the stock 16-colour one) and returns the
    // one selected before.
    HPALETTE SelectPalette(HPALETTE palette, bool forceBackground);
    HPALETTE SelectedPalette() const { return palette_ ? palette_ : SystemPalette16(); }
    bool PaletteInBackground() const { return paletteBackground_; }
    // Maps the selected palette into the system palette; on a true-colour
    // display nothing needs mapping and 0 is returned.
    int RealizePalette();

    // Raised before and after drawing through the canvas's own operations;
    // the raw raster operations raise nothing (their callers do).
    TNotifyEvent OnChanging;
    TNotifyEvent OnChange;
    void Changing();
    void Changed();

private:
    friend class TBitmap;
    // Sets the text and background colours from the font and brush, as the
    // canvas's own operations draw with them.
    void RealizeColours();

    TSurface* surface_ = nullptr;
    TBitmap* selectedBitmap_ = nullptr;
    TPoint origin_;
    TRect clip_;
    bool hasClip_ = false;
    TFont font_;
    TPoint penPos_;
    TColor textColor_ = clBlack;
    TColor bkColor_ = clWhite;
    HPALETTE palette_ = nullptr;
    bool paletteBackground_ = false;
};

}  // namespace platform
