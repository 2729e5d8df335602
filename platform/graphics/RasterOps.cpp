#include "platform/graphics/RasterOps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/graphics/Bitmap.h"

namespace platform {
namespace {

std::uint8_t RopIndex(std::uint32_t rop) { return static_cast<std::uint8_t>(rop >> 16); }

// Whether the truth table depends on the source operand.
bool UsesSource(std::uint32_t rop) {
    const std::uint8_t i = RopIndex(rop);
    return ((i >> 2) ^ i) & 0x33;
}

TColor Mono(TColor c) { return (c & 0xFFFFFF) == clWhite ? clWhite : clBlack; }

// The source pixel as the destination sees it, after the conversions between
// monochrome and colour that the system's device contexts make.
struct SourceConversion {
    bool monoToColour = false, colourToMono = false;
    TColor text = clBlack, back = clWhite, sourceBack = clWhite;

    SourceConversion(const TCanvas& dest, const TCanvas& source) {
        const bool dm = dest.Surface()->Monochrome(), sm = source.Surface()->Monochrome();
        monoToColour = sm && !dm;
        colourToMono = !sm && dm;
        text = dest.TextColor();
        back = dest.BkColor();
        sourceBack = source.BkColor();
    }
    TColor operator()(TColor s) const {
        if (monoToColour) return s == clWhite ? back : text;
        if (colourToMono) return (s & 0xFFFFFF) == (sourceBack & 0xFFFFFF) ? clWhite : clBlack;
        return s;
    }
};

bool Drawable(HDC dc) { return dc && dc->Surface() && dc->Surface()->Width() > 0; }

}  // namespace

TColor ApplyRop3(std::uint32_t rop, TColor p, TColor s, TColor d) {
    switch (rop) {
    case SRCCOPY: return s;
    case SRCAND: return s & d;
    case SRCPAINT: return s | d;
    case NOTSRCCOPY: return ~s & 0xFFFFFF;
    case DSTCOPY: return d;
    }
    // The index's bit number (p s d as three bits) says whether that
    // combination of operand bits gives a 1.
    const std::uint8_t index = RopIndex(rop);
    std::uint32_t r = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (!((index >> bit) & 1)) continue;
        r |= ((bit & 4) ? p : ~p) & ((bit & 2) ? s : ~s) & ((bit & 1) ? d : ~d);
    }
    return r & 0xFFFFFF;
}

int StretchSourceIndex(int i, int destLength, int sourceLength) {
    if (destLength == sourceLength) return i;
    return static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * sourceLength / (2 * static_cast<std::int64_t>(destLength)));
}

namespace {

// One transfer's destination: the rectangle's corner on the surface, its
// size, and the part of the surface that may change.
struct TDestArea {
    TSurface* surface;
    TRect clip;
    int left, top, width, height;
};

// Where the stretched source's pixels come from: its surface (a copy when it
// is the destination's), a source column for each destination column, and
// the source rows for the destination's.
struct TSourceGrid {
    const TSurface* surface;
    std::vector<int> columns;
    int left, top, sourceHeight, destHeight;

    int Row(int j) const { return top + StretchSourceIndex(j, destHeight, sourceHeight); }
};

// The loops below take the areas' values into locals: a pixel stored through
// a row pointer could otherwise be the structure's field, read again.

// An operation without a source: the brush's pattern against each pixel.
void PatternRows(const TDestArea& area, std::uint32_t rop, TColor pattern) {
    const TRect clip = area.clip;
    const int left = area.left, top = area.top, w = area.width, h = area.height;
    for (int j = 0; j < h; ++j) {
        const int dy = top + j;
        if (dy < clip.Top || dy >= clip.Bottom) continue;
        TColor* row = area.surface->Row(dy);
        for (int i = 0; i < w; ++i) {
            const int dx = left + i;
            if (dx < clip.Left || dx >= clip.Right) continue;
            row[dx] = ApplyRop3(rop, pattern, 0, row[dx]);
        }
    }
}

// A plain colour copy (the usual drawing of a picture) moves whole runs of
// pixels; the columns outside the clip or the source are cut off once.
void CopyRows(const TDestArea& area, const TSourceGrid& grid, bool unscaledRow) {
    const TRect clip = area.clip;
    const int left = area.left, top = area.top, w = area.width, h = area.height;
    const TSurface& src = *grid.surface;
    const int* const columns = grid.columns.data();
    int i0 = std::max(0, clip.Left - left), i1 = std::min(w, clip.Right - left);
    if (unscaledRow) {
        i0 = std::max(i0, -grid.left);
        i1 = std::min(i1, src.Width() - grid.left);
    }
    const int sourceWidth = src.Width();
    for (int j = 0; j < h; ++j) {
        const int dy = top + j;
        if (dy < clip.Top || dy >= clip.Bottom) continue;
        const int syy = grid.Row(j);
        if (syy < 0 || syy >= src.Height()) continue;
        const TColor* srow = src.Row(syy);
        TColor* drow = area.surface->Row(dy);
        if (unscaledRow) {
            if (i1 > i0)
                std::memmove(drow + left + i0, srow + columns[i0], static_cast<std::size_t>(i1 - i0) * sizeof(TColor));
            continue;
        }
        for (int i = i0; i < i1; ++i) {
            const int sxx = columns[i];
            if (sxx >= 0 && sxx < sourceWidth) drow[left + i] = srow[sxx];
        }
    }
}

// Any other operation with a source: pixel by pixel, the source as the
// destination sees it, the result made black or white on a monochrome one.
void CombineRows(const TDestArea& area, const TSourceGrid& grid, std::uint32_t rop, TColor pattern,
                 const SourceConversion& convert, bool destMono) {
    const TRect clip = area.clip;
    const int left = area.left, top = area.top, w = area.width, h = area.height;
    const TSurface& src = *grid.surface;
    const int* const columns = grid.columns.data();
    const int sourceWidth = src.Width();
    for (int j = 0; j < h; ++j) {
        const int dy = top + j;
        if (dy < clip.Top || dy >= clip.Bottom) continue;
        const int syy = grid.Row(j);
        if (syy < 0 || syy >= src.Height()) continue;
        const TColor* srow = src.Row(syy);
        TColor* drow = area.surface->Row(dy);
        for (int i = 0; i < w; ++i) {
            const int dx = left + i;
            const int sxx = columns[i];
            if (dx < clip.Left || dx >= clip.Right || sxx < 0 || sxx >= sourceWidth) continue;
            TColor r = ApplyRop3(rop, pattern, convert(srow[sxx]), drow[dx]);
            drow[dx] = destMono ? Mono(r) : r;
        }
    }
}

}  // namespace

bool StretchBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
                std::uint32_t rop) {
    if (!Drawable(dest) || w < 1 || h < 1) return false;
    const bool usesSource = UsesSource(rop);
    if (usesSource && (!Drawable(source) || sw < 1 || sh < 1)) return false;

    const TPoint dOrg = dest->Origin();
    const TDestArea area{dest->Surface(), dest->SurfaceClip(), x + dOrg.X, y + dOrg.Y, w, h};
    const bool destMono = area.surface->Monochrome();
    const TColor pattern = destMono ? Mono(dest->Brush.Color) : dest->Brush.Color;
    if (!usesSource) {
        PatternRows(area, rop, pattern);
        return true;
    }

    // Copying within one surface must read the source before it is overwritten.
    const TSurface& S = *source->Surface();
    TSurface copy;
    if (&S == area.surface) copy = S;
    const TPoint sOrg = source->Origin();
    TSourceGrid grid{&S == area.surface ? &copy : &S, {}, sx + sOrg.X, sy + sOrg.Y, sh, h};
    // Source columns, worked out once for all rows.
    grid.columns.resize(w);
    for (int i = 0; i < w; ++i) grid.columns[i] = grid.left + StretchSourceIndex(i, w, sw);

    const SourceConversion convert(*dest, *source);
    if (rop == SRCCOPY && !destMono && !convert.monoToColour && !convert.colourToMono)
        CopyRows(area, grid, sw == w);
    else
        CombineRows(area, grid, rop, pattern, convert, destMono);
    return true;
}

bool BitBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, std::uint32_t rop) {
    return StretchBlt(dest, x, y, w, h, source, sx, sy, w, h, rop);
}

bool PatBlt(HDC dest, int x, int y, int w, int h, std::uint32_t rop) {
    if (UsesSource(rop)) return false;
    return StretchBlt(dest, x, y, w, h, nullptr, 0, 0, 0, 0, rop);
}

bool MaskBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, TBitmap& mask, int mx,
             int my, std::uint32_t rop4) {
    if (!Drawable(dest) || !Drawable(source) || w < 1 || h < 1 || !mask.Monochrome()) return false;
    const std::uint32_t fore = rop4 & 0x00FFFFFF;
    const std::uint32_t back = (rop4 >> 8) & 0x00FF0000;  // only the index counts
    TSurface& D = *dest->Surface();
    const TSurface& S = *source->Surface();
    const TSurface& M = mask.Pixels();
    const TRect clip = dest->SurfaceClip();
    const TPoint dOrg = dest->Origin(), sOrg = source->Origin();
    const SourceConversion convert(*dest, *source);
    const TColor pattern = D.Monochrome() ? Mono(dest->Brush.Color) : dest->Brush.Color;
    for (int j = 0; j < h; ++j) {
        const int dy = y + j + dOrg.Y, syy = sy + j + sOrg.Y, myy = my + j;
        if (dy < clip.Top || dy >= clip.Bottom || syy < 0 || syy >= S.Height()) continue;
        for (int i = 0; i < w; ++i) {
            const int dx = x + i + dOrg.X, sxx = sx + i + sOrg.X, mxx = mx + i;
            if (dx < clip.Left || dx >= clip.Right || sxx < 0 || sxx >= S.Width()) continue;
            const bool bit = M.Contains(mxx, myy) && M.Pixel(mxx, myy) == clWhite;
            TColor& d = D.Row(dy)[dx];
            TColor r = ApplyRop3(bit ? fore : back, pattern, convert(S.Pixel(sxx, syy)), d);
            d = D.Monochrome() ? Mono(r) : r;
        }
    }
    return true;
}

bool MaskedCopy(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
                HDC maskDC, int mx, int my) {
    if (!Drawable(dest) || !Drawable(source) || !Drawable(maskDC) || w < 1 || h < 1 || sw < 1 || sh < 1)
        return false;
    TSurface& D = *dest->Surface();
    const TSurface& S = *source->Surface();
    const TSurface& M = *maskDC->Surface();
    const TRect clip = dest->SurfaceClip();
    const TPoint dOrg = dest->Origin(), sOrg = source->Origin(), mOrg = maskDC->Origin();
    const SourceConversion convert(*dest, *source);
    for (int j = 0; j < h; ++j) {
        const int dy = y + j + dOrg.Y;
        if (dy < clip.Top || dy >= clip.Bottom) continue;
        const int row = StretchSourceIndex(j, h, sh);
        const int syy = sy + row + sOrg.Y, myy = my + row + mOrg.Y;
        if (syy < 0 || syy >= S.Height()) continue;
        for (int i = 0; i < w; ++i) {
            const int dx = x + i + dOrg.X;
            if (dx < clip.Left || dx >= clip.Right) continue;
            const int col = StretchSourceIndex(i, w, sw);
            const int sxx = sx + col + sOrg.X, mxx = mx + col + mOrg.X;
            if (sxx < 0 || sxx >= S.Width()) continue;
            const bool keep = M.Contains(mxx, myy) && (M.Pixel(mxx, myy) & 0xFFFFFF) == clWhite;
            if (!keep) {
                TColor r = convert(S.Pixel(sxx, syy));
                D.Row(dy)[dx] = D.Monochrome() ? Mono(r) : r;
            }
        }
    }
    return true;
}

}  // namespace platform
