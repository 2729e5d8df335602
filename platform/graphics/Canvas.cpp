/*
 * Draws on a borrowed surface: each operation shifts canvas coordinates by the origin into surface
 * coordinates and keeps to SurfaceClip, the surface bounds cut down to the optional clip
 * rectangle. Drawing operations wrap their work in Changing and Changed, so OnChanging and
 * OnChange listeners hear of it, even when nothing lands inside the clip. FrameRect, TextRect and
 * Draw are built on FillRect, TextOut and the graphic's own Draw. Text needs MeasureText from the
 * desktop part, and TextOut, TextExtent and the text measures throw without it.
 */
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Handles.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/TextRenderer.h"

namespace platform {

TCanvas::TCanvas() { RegisterHandle(this, OBJ_MEMDC); }

TCanvas::TCanvas(TSurface* surface) : surface_(surface) { RegisterHandle(this, OBJ_MEMDC); }

TCanvas::~TCanvas() { UnregisterHandle(this); }

void TCanvas::SetSurface(TSurface* surface) {
    surface_ = surface;
    // The new surface is no longer the selected bitmap's pixels, so the selection is dropped.
    selectedBitmap_ = nullptr;
}

TBitmap* TCanvas::SelectBitmap(TBitmap* bitmap) {
    TBitmap* previous = selectedBitmap_;
    // The canvas draws straight into the bitmap's pixels. With a null bitmap the surface is null,
    // SurfaceClip is empty, and every drawing call draws nothing.
    surface_ = bitmap ? &bitmap->Pixels() : nullptr;
    selectedBitmap_ = bitmap;
    return previous;
}

TRect TCanvas::SurfaceClip() const {
    if (!surface_) return {};
    TRect r = surface_->BoundsRect();
    // clip_ is already in surface coordinates. For example, a 100x50 surface with clip
    // (90,40,200,200) gives (90,40,100,50).
    return hasClip_ ? IntersectRect(r, clip_) : r;
}

TRect TCanvas::ClipRect() const {
    TRect r = SurfaceClip();
    // With origin (10,5), the surface clip (0,0,100,50) becomes (-10,-5,90,45) in canvas
    // coordinates.
    return {r.Left - origin_.X, r.Top - origin_.Y, r.Right - origin_.X, r.Bottom - origin_.Y};
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

void TCanvas::RealizeColours() {
    textColor_ = font_.Color();
    bkColor_ = Brush.Color;
}

TColor TCanvas::Pixel(int x, int y) const {
    const TPoint p{x + origin_.X, y + origin_.Y};
    if (!SurfaceClip().Contains(p)) return clNone;
    return surface_->Pixel(p.X, p.Y);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    // The events are raised even when the point falls outside the clip.
    Changing();
    const TPoint p{x + origin_.X, y + origin_.Y};
    if (SurfaceClip().Contains(p)) surface_->SetPixel(p.X, p.Y, color);
    Changed();
}

void TCanvas::FillRect(const TRect& rect) {
    Changing();
    // A clear brush fills nothing, but both events are still raised.
    if (Brush.Style != TBrushStyle::bsClear && surface_) {
        TRect r = IntersectRect({rect.Left + origin_.X, rect.Top + origin_.Y, rect.Right + origin_.X,
                                 rect.Bottom + origin_.Y},
                                SurfaceClip());
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) surface_->SetPixel(x, y, Brush.Color);
    }
    Changed();
}

void TCanvas::FrameRect(const TRect& rect) {
    if (rect.IsEmpty()) return;
    // FillRect skips a clear brush, so the style is forced to solid for the four one-pixel strips
    // and restored afterwards. Corner pixels are drawn twice, and each strip raises its own pair
    // of events.
    const TBrushStyle style = Brush.Style;
    Brush.Style = TBrushStyle::bsSolid;
    FillRect({rect.Left, rect.Top, rect.Right, rect.Top + 1});
    FillRect({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
    FillRect({rect.Left, rect.Top, rect.Left + 1, rect.Bottom});
    FillRect({rect.Right - 1, rect.Top, rect.Right, rect.Bottom});
    Brush.Style = style;
}

void TCanvas::LineTo(int x, int y) {
    Changing();
    if (surface_) {
        const TRect clip = SurfaceClip();
        int x0 = penPos_.X, y0 = penPos_.Y;
        // This is Bresenham's line with dy kept negative, so err = dx + dy weighs the two axes
        // against each other.
        const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
        const int stepX = x0 < x ? 1 : -1, stepY = y0 < y ? 1 : -1;
        int err = dx + dy;
        // A wider pen is a square of its width around each point of the line.
        const int before = (std::max(Pen.Width, 1) - 1) / 2, after = std::max(Pen.Width, 1) / 2;
        // The loop stops on reaching (x, y), so the end point is not drawn, and a line from a
        // point to itself draws nothing.
        while (x0 != x || y0 != y) {
            for (int py = y0 - before; py <= y0 + after; ++py)
                for (int px = x0 - before; px <= x0 + after; ++px) {
                    const TPoint p{px + origin_.X, py + origin_.Y};
                    if (clip.Contains(p)) surface_->SetPixel(p.X, p.Y, Pen.Color);
                }
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x0 += stepX; }
            if (e2 <= dx) { err += dx; y0 += stepY; }
        }
    }
    // The pen moves even when there is no surface.
    penPos_ = {x, y};
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
    Changing();
    // Both canvases copy font and brush colours into text and background colours, which the raster
    // copy uses to convert between monochrome and colour pixels.
    RealizeColours();
    source.RealizeColours();
    StretchBlt(this, dest.Left, dest.Top, dest.Width(), dest.Height(), &source, sourceRect.Left,
               sourceRect.Top, sourceRect.Width(), sourceRect.Height(), CopyMode);
    Changed();
}

void TCanvas::Draw(int x, int y, TGraphic& graphic) {
    // An empty graphic raises no events.
    if (graphic.Empty()) return;
    Changing();
    graphic.Draw(*this, Bounds(x, y, graphic.Width(), graphic.Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic& graphic) {
    if (graphic.Empty()) return;
    Changing();
    graphic.Draw(*this, rect);
    Changed();
}

namespace {
// Text comes from the desktop part of the platform, which a command-line
// program goes without.
void NeedFonts() {
    // MeasureText is null when the desktop part is absent.
    if (!MeasureText) throw EOSError("no fonts: this program was built without the desktop");
}
}  // namespace

void TCanvas::TextOut(int x, int y, std::string_view text) {
    NeedFonts();
    Changing();
    // The text is converted from the font's code page to UTF-8 once, for measuring and for
    // rendering.
    const std::string utf8 = CharsetToUtf8(text, font_.Charset());
    const TSize size = MeasureText(font_, utf8);
    if (surface_) {
        const TRect clip = SurfaceClip();
        const int sx = x + origin_.X, sy = y + origin_.Y;
        if (Brush.Style != TBrushStyle::bsClear) {
            TRect cell = IntersectRect(Bounds(sx, sy, size.cx, size.cy), clip);
            for (int py = cell.Top; py < cell.Bottom; ++py)
                for (int px = cell.Left; px < cell.Right; ++px) surface_->SetPixel(px, py, Brush.Color);
        }
        RenderText(*surface_, clip, sx, sy, font_, utf8, font_.Color());
    }
    // The pen advances by the measured width, in canvas coordinates.
    penPos_ = {x + size.cx, y};
    Changed();
}

std::vector<std::string> TCanvas::WrapText(std::string_view text, int width) {
    std::vector<std::string> lines;
    std::istringstream paragraphs{std::string(text)};
    // getline splits at each '\n'; an empty paragraph still adds an empty line.
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        std::istringstream words(paragraph);
        std::string line;
        // Words split on whitespace, so runs of spaces shrink to one space.
        for (std::string word; words >> word;) {
            const std::string longer = line.empty() ? word : line + " " + word;
            // A line with no words yet always takes the next word, however wide it is.
            if (!line.empty() && TextWidth(longer) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
    const bool hadClip = hasClip_;
    const TRect oldClip = clip_;
    const TRect r{rect.Left + origin_.X, rect.Top + origin_.Y, rect.Right + origin_.X, rect.Bottom + origin_.Y};
    // The temporary clip is rect moved by the origin, cut down to any existing clip, so the
    // background fill is limited too; the old clip is put back afterwards.
    clip_ = hadClip ? IntersectRect(oldClip, r) : r;
    hasClip_ = true;
    if (Brush.Style != TBrushStyle::bsClear) FillRect(rect);
    TextOut(x, y, text);
    clip_ = oldClip;
    hasClip_ = hadClip;
}

TSize TCanvas::TextExtent(std::string_view text) {
    NeedFonts();
    return MeasureText(font_, CharsetToUtf8(text, font_.Charset()));
}

TColor TCanvas::SetTextColor(TColor color) {
    TColor old = textColor_;
    textColor_ = color;
    return old;
}

TColor TCanvas::SetBkColor(TColor color) {
    TColor old = bkColor_;
    bkColor_ = color;
    return old;
}

HPALETTE TCanvas::SelectPalette(HPALETTE palette, bool forceBackground) {
    // An empty selection is reported as the stock palette, so the returned value can be selected
    // again.
    HPALETTE old = palette_ ? palette_ : SystemPalette16();
    palette_ = palette ? palette : SystemPalette16();
    paletteBackground_ = forceBackground;
    return old;
}

int TCanvas::RealizePalette() { return 0; }

}  // namespace platform
