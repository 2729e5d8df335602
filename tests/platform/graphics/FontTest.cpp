// Fonts found by family name, text measured and drawn in the code page of
// the font's character set.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextRenderer.h"

using namespace platform;

namespace {

TEST(Font, FamilyNamesResolveThroughFontconfig) {
    const TResolvedFont arial = ResolveFont("Arial", true, false);
    EXPECT_EQ(arial.family, "Liberation Sans");
    EXPECT_EQ(arial.style, "Bold");
    EXPECT_TRUE(arial.bold);
    EXPECT_TRUE(std::filesystem::exists(arial.file));

    const TResolvedFont sans = ResolveFont("MS Sans Serif", false, false);
    EXPECT_FALSE(sans.family.empty());
    EXPECT_TRUE(std::filesystem::exists(sans.file));
}

TEST(Font, PointSizesBecomeNegativePixelHeights) {
    EXPECT_EQ(PointsToHeight(14, 96), -19);
    EXPECT_EQ(PointsToHeight(14, 120), -23);
    EXPECT_EQ(PointsToHeight(10, 96), -13);
    EXPECT_EQ(PointsToHeight(8, 96), -11);
    EXPECT_EQ(HeightToPoints(-19, 96), 14);
    TFont f;
    f.SetPixelsPerInch(96);
    f.SetSize(14);
    EXPECT_EQ(f.Height(), -19);
    EXPECT_EQ(f.Size(), 14);
}

TEST(Font, TheCharacterSetChoosesTheCodePage) {
    // Byte 0xE1 is alpha in the Greek code page and be in the Cyrillic one.
    EXPECT_EQ(CharsetToUtf8("\xE1", GREEK_CHARSET), "α");
    EXPECT_EQ(CharsetToUtf8("\xE1", DEFAULT_CHARSET), "б");
    EXPECT_EQ(CharsetToUtf8("\xE1", RUSSIAN_CHARSET), "б");
}

TEST(Font, GreekNameInArialFourteenPointBoldMeasuresPlausibly) {
    TCanvas c;
    c.Font().SetPixelsPerInch(96);
    c.Font().SetName("Arial");
    c.Font().SetSize(14);
    c.Font().SetStyle(fsBold);
    c.Font().SetCharset(GREEK_CHARSET);
    const TSize s = c.TextExtent(Utf8ToWin1253("Αλφαβιτο"));
    // Eight letters of a 19-pixel bold face.
    EXPECT_GT(s.cx, 70);
    EXPECT_LT(s.cx, 110);
    EXPECT_GE(s.cy, 19);
    EXPECT_LE(s.cy, 26);
    // The same bytes read as Cyrillic are other letters with another width.
    c.Font().SetCharset(DEFAULT_CHARSET);
    EXPECT_NE(c.TextExtent(Utf8ToWin1253("Αλφαβιτο")).cx, s.cx);
}

TEST(Font, TextIsDrawnInTheFontColourInsideItsCell) {
    TBitmap b(120, 40);
    b.Pixels().Fill(clWhite);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-19);
    c.Font().SetColor(clMaroon);
    c.Brush.Style = TBrushStyle::bsClear;
    const TSize s = c.TextExtent("Wb");
    c.TextOut(10, 5, "Wb");
    int maroon = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const TColor p = b.Pixels().Pixel(x, y);
            if (p == clWhite) continue;
            EXPECT_TRUE(Bounds(10, 5, s.cx, s.cy).Contains({x, y})) << x << "," << y;
            maroon += p == clMaroon;
        }
    EXPECT_GT(maroon, 20);
    EXPECT_EQ(c.PenPos(), (TPoint{10 + s.cx, 5}));
}

}  // namespace
