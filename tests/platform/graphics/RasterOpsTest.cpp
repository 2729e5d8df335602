// Block, stretched and masked copies with the system's raster operations,
// and the nearest-neighbour mapping of every stretch.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/RasterOps.h"

using namespace platform;

namespace {

// A bitmap whose pixel (x, y) has a colour that names its place.
TColor Tag(int x, int y) { return RGB(10 + x, 100 + y, 200); }

// Each pixel gets its Tag colour, so a copied pixel's colour tells which source pixel it came
// from; the channels stay in byte range only up to 245 wide and 155 high.
std::unique_ptr<TBitmap> Tagged(int w, int h) {
    auto b = std::make_unique<TBitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->Pixels().SetPixel(x, y, Tag(x, y));
    return b;
}

std::unique_ptr<TBitmap> Filled(int w, int h, TColor c) {
    auto b = std::make_unique<TBitmap>(w, h);
    b->Pixels().Fill(c);
    return b;
}

// For one source length and one destination length, the source index expected at each destination
// index.
struct StretchCase {
    int source, dest;
    std::vector<int> indexes;
};

// Every expected index equals floor((i + 0.5) * source / dest), the source pixel under the centre
// of destination pixel i. For example, 7 onto 4 gives 0.875, 2.625, 4.375 and 6.125, so 0, 2, 4,
// 6; 3 onto 5 gives 0.3, 0.9, 1.5, 2.1, 2.7, so 0, 0, 1, 2, 2.
TEST(RasterOps, StretchMapsEachDestinationPixelToTheSourcePixelUnderItsCentre) {
    const StretchCase cases[] = {
        {3, 3, {0, 1, 2}},          {1, 3, {0, 0, 0}},       {2, 4, {0, 0, 1, 1}},
        {3, 5, {0, 0, 1, 2, 2}},    {4, 2, {1, 3}},          {5, 3, {0, 2, 4}},
        {3, 2, {0, 2}},             {2, 3, {0, 1, 1}},       {4, 1, {2}},
        {7, 4, {0, 2, 4, 6}},
    };
    for (const StretchCase& c : cases) {
        std::vector<int> got;
        for (int i = 0; i < c.dest; ++i) got.push_back(StretchSourceIndex(i, c.dest, c.source));
        EXPECT_EQ(got, c.indexes) << c.source << " onto " << c.dest;

        // The same mapping in both directions of a real copy.
        auto src = Tagged(c.source, c.source);
        auto dst = Filled(c.dest, c.dest, clBlack);
        ASSERT_TRUE(StretchBlt(&dst->Canvas(), 0, 0, c.dest, c.dest, &src->Canvas(), 0, 0, c.source, c.source, SRCCOPY));
        for (int y = 0; y < c.dest; ++y)
            for (int x = 0; x < c.dest; ++x)
                ASSERT_EQ(dst->Pixels().Pixel(x, y), Tag(c.indexes[x], c.indexes[y]));
    }
}

// Each operation is checked twice: through BitBlt on 2x2 bitmaps, and through ApplyRop3 with a
// black pattern. Inverted expectations are masked to 24 bits so the top byte of the TColor stays
// zero.
TEST(RasterOps, TheFourOperationsOnColours) {
    const TColor s = RGB(0xF0, 0x0F, 0x55), d = RGB(0xCC, 0x33, 0xAA);
    struct Case {
        std::uint32_t rop;
        TColor want;
    } cases[] = {
        {SRCCOPY, s},
        {SRCAND, s & d},
        {SRCPAINT, s | d},
        {NOTSRCCOPY, ~s & 0xFFFFFF},
        {SRCINVERT, s ^ d},
        {DSTINVERT, ~d & 0xFFFFFF},
        {MERGEPAINT, (~s | d) & 0xFFFFFF},
        {BLACKNESS, clBlack},
        {WHITENESS, clWhite},
        {DSTCOPY, d},
    };
    for (const Case& c : cases) {
        auto src = Filled(2, 2, s);
        auto dst = Filled(2, 2, d);
        ASSERT_TRUE(BitBlt(&dst->Canvas(), 0, 0, 2, 2, &src->Canvas(), 0, 0, c.rop));
        EXPECT_EQ(dst->Pixels().Pixel(1, 1), c.want) << std::hex << c.rop;
        EXPECT_EQ(ApplyRop3(c.rop, clBlack, s, d), c.want) << std::hex << c.rop;
    }
}

// A 1 bit in the source (0x80 is the leftmost pixel) takes the destination's background colour and
// a 0 bit takes its text colour. In the other direction, source pixels equal to the source
// canvas's background colour become white and all others black.
TEST(RasterOps, MonochromeAndColourConvertThroughTextAndBackgroundColours) {
    const TColor red = RGB(255, 0, 0), green = RGB(0, 255, 0);
    std::uint8_t bits[2] = {0x80, 0};  // one row, (0, 0) white, (1, 0) black
    HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
    auto colour = Filled(2, 1, clBlack);
    colour->Canvas().SetTextColor(red);   // 0 bits
    colour->Canvas().SetBkColor(green);   // 1 bits
    BitBlt(&colour->Canvas(), 0, 0, 2, 1, &mono->Canvas(), 0, 0, SRCCOPY);
    EXPECT_EQ(colour->Pixels().Pixel(0, 0), green);
    EXPECT_EQ(colour->Pixels().Pixel(1, 0), red);

    // Colour into monochrome: the source's background colour becomes white.
    auto source = Filled(2, 1, red);
    source->Pixels().SetPixel(1, 0, green);
    source->Canvas().SetBkColor(green);
    BitBlt(&mono->Canvas(), 0, 0, 2, 1, &source->Canvas(), 0, 0, SRCCOPY);
    EXPECT_EQ(mono->Pixels().Pixel(0, 0), clBlack);
    EXPECT_EQ(mono->Pixels().Pixel(1, 0), clWhite);
    DeleteObject(mono);
}

// A mask with an irregular pattern of 1 bits.
HBITMAP PatternMask(int w, int h) {
    // Rows are padded to a multiple of 16 bits, two bytes for 9 pixels. Within a byte the leftmost
    // pixel is the high bit, 0x80 >> (x % 8).
    const int rowBytes = (w + 15) / 16 * 2;
    std::vector<std::uint8_t> rows(rowBytes * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x * 3 + y * 5) % 7 < 3) rows[y * rowBytes + x / 8] |= 0x80 >> (x % 8);
    return CreateBitmap(w, h, 1, 1, rows.data());
}

// The sizes cover same size, doubled and shrunk, with a one-pixel grey border that must not
// change. Inside the block, a destination pixel keeps grey where the mask pixel under its
// stretched source point is white (a 1 bit). Otherwise it takes that source pixel. The canvas's
// text and background colours must be the same after the call.
TEST(RasterOps, MaskedCopyLeavesExactlyTheMaskedPixelsUntouched) {
    const TColor grey = RGB(0xD4, 0xD0, 0xC8);
    for (auto [dw, dh] : {std::pair{9, 6}, std::pair{18, 12}, std::pair{5, 4}}) {
        auto src = Tagged(9, 6);
        HBITMAP mask = PatternMask(9, 6);
        TCanvas maskDC;
        maskDC.SelectBitmap(mask);
        auto dst = Filled(dw + 2, dh + 2, grey);
        dst->Canvas().SetTextColor(RGB(1, 2, 3));
        dst->Canvas().SetBkColor(RGB(4, 5, 6));
        ASSERT_TRUE(MaskedCopy(&dst->Canvas(), 1, 1, dw, dh, &src->Canvas(), 0, 0, 9, 6, &maskDC, 0, 0));
        for (int y = 0; y < dh + 2; ++y)
            for (int x = 0; x < dw + 2; ++x) {
                // The copied block spans (1, 1) through (dw, dh) inclusive.
                const bool inside = x >= 1 && y >= 1 && x <= dw && y <= dh;
                TColor want = grey;
                if (inside) {
                    const int sx = StretchSourceIndex(x - 1, dw, 9), sy = StretchSourceIndex(y - 1, dh, 6);
                    if (mask->Pixels().Pixel(sx, sy) != clWhite) want = Tag(sx, sy);
                }
                ASSERT_EQ(dst->Pixels().Pixel(x, y), want) << dw << "x" << dh << " at " << x << "," << y;
            }
        EXPECT_EQ(dst->Canvas().TextColor(), RGB(1, 2, 3));
        EXPECT_EQ(dst->Canvas().BkColor(), RGB(4, 5, 6));
        maskDC.SelectBitmap(nullptr);
        DeleteObject(mask);
    }
}

TEST(RasterOps, MaskedCopyAgreesWithTheRasterOperationRoad) {
    // The road through raster operations alone: clear the opaque area with the
    // mask (SRCAND), then fill it with the source blacked out under the mask (SRCPAINT).
    auto src = Tagged(9, 6);
    HBITMAP mask = PatternMask(9, 6);
    auto direct = Filled(14, 10, RGB(50, 60, 70));
    auto viaRops = Filled(14, 10, RGB(50, 60, 70));
    TCanvas maskDC;
    maskDC.SelectBitmap(mask);
    MaskedCopy(&direct->Canvas(), 0, 0, 14, 10, &src->Canvas(), 0, 0, 9, 6, &maskDC, 0, 0);

    // The inverse mask becomes white where the mask is 0, and ANDing the source onto that colour
    // copy leaves the source there and black elsewhere. With black text and white background,
    // ANDing the mask into the destination blacks out exactly the copied area; ORing the
    // blacked-out source then fills it and leaves the rest unchanged.
    HBITMAP inverted = CreateBitmap(9, 6, 1, 1, nullptr);
    BitBlt(&inverted->Canvas(), 0, 0, 9, 6, &maskDC, 0, 0, NOTSRCCOPY);
    auto colour = Filled(9, 6, clBlack);
    BitBlt(&colour->Canvas(), 0, 0, 9, 6, &inverted->Canvas(), 0, 0, SRCCOPY);  // black text, white back
    BitBlt(&colour->Canvas(), 0, 0, 9, 6, &src->Canvas(), 0, 0, SRCAND);
    TCanvas& d = viaRops->Canvas();
    d.SetTextColor(clBlack);
    d.SetBkColor(clWhite);
    StretchBlt(&d, 0, 0, 14, 10, &maskDC, 0, 0, 9, 6, SRCAND);
    StretchBlt(&d, 0, 0, 14, 10, &colour->Canvas(), 0, 0, 9, 6, SRCPAINT);
    EXPECT_EQ(viaRops->Pixels().Pixels(), direct->Pixels().Pixels());

    // And the unscaled masked block transfer with a four-operand operation.
    auto blt = Filled(14, 10, RGB(50, 60, 70));
    // With DSTCOPY as the first operand and SRCCOPY as the second, MaskBlt gives the same pixels
    // as MaskedCopy at scale 1. So set mask bits keep the destination and clear bits take the
    // source.
    MaskBlt(&blt->Canvas(), 0, 0, 9, 6, &src->Canvas(), 0, 0, *mask, 0, 0, MAKEROP4(DSTCOPY, SRCCOPY));
    auto plain = Filled(14, 10, RGB(50, 60, 70));
    MaskedCopy(&plain->Canvas(), 0, 0, 9, 6, &src->Canvas(), 0, 0, 9, 6, &maskDC, 0, 0);
    EXPECT_EQ(blt->Pixels().Pixels(), plain->Pixels().Pixels());
    maskDC.SelectBitmap(nullptr);
    DeleteObject(mask);
    DeleteObject(inverted);
}

// Even though the destination rectangle, with the origin applied, covers more of the bitmap, only
// the 2x2 block at (3, 3) to (4, 4) changes, so clipping limits the copy to 4 pixels.
TEST(RasterOps, CopiesStayInsideTheClipRectangleAndTheOrigin) {
    auto src = Filled(4, 4, RGB(9, 9, 9));
    auto dst = Filled(10, 10, clWhite);
    TCanvas part(&dst->Pixels());
    part.SetOrigin({3, 3});
    part.SetClipRect({3, 3, 5, 5});
    StretchBlt(&part, -1, -1, 6, 6, &src->Canvas(), 0, 0, 4, 4, SRCCOPY);
    int changed = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (dst->Pixels().Pixel(x, y) != clWhite) {
                ++changed;
                EXPECT_TRUE(x >= 3 && x < 5 && y >= 3 && y < 5) << x << "," << y;
            }
    EXPECT_EQ(changed, 4);
    // A zero-width destination makes StretchBlt return false.
    EXPECT_FALSE(StretchBlt(&part, 0, 0, 0, 3, &src->Canvas(), 0, 0, 4, 4, SRCCOPY));
}

// Not a raster operation, but a canvas's own drawing: a pen of width 3 is a
// square of three pixels around every point of the line, clipped.
TEST(CanvasLines, AWidePenCoversItsWidthAroundTheLine) {
    // The wide line at y = 0 covers rows -1 to 1, clipped to 0 and 1, and x from 0 to 10, one
    // pixel past each end. The thin line covers only x 1 to 9, so LineTo leaves its end point
    // undrawn.
    auto b = Filled(12, 8, clWhite);
    TCanvas& c = b->Canvas();
    c.Pen = TPen{clBlack, 3};
    c.MoveTo(1, 0);
    c.LineTo(10, 0);
    c.Pen.Width = 1;
    c.MoveTo(1, 5);
    c.LineTo(10, 5);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool wide = y <= 1 && x >= 0 && x <= 10, thin = y == 5 && x >= 1 && x <= 9;
            EXPECT_EQ(b->Pixels().Pixel(x, y), wide || thin ? clBlack : clWhite) << x << "," << y;
        }
}

}  // namespace
