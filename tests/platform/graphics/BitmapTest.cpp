// The bitmap reader against BMP files made by independent encoders, the
// stored picture value, colour tables kept, keyed transparency and bad data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/Picture.h"

using namespace platform;

namespace {

// The fill colour of DrawKeyed's target, so a see-through pixel reads back as this grey.
const TColor kGrey = RGB(0xD4, 0xD0, 0xC8);

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    TMemoryStream m;
    m.LoadFromFile(path);
    // Copies the whole stream, from its memory start through Size bytes, into a vector for
    // patching or decoding.
    return {m.Memory(), m.Memory() + m.Size()};
}

struct Variant {
    const char* file;
    TPixelFormat format;
    bool mono;  // the black-and-white picture
};

class BmpVariants : public ::testing::TestWithParam<Variant> {};

// Each test picture is 8 by 4. The colour ones repeat black, white, red, blue along a row and
// shift two places per row, so (3, 1) gives (3 + 2) % 4 = 1, white. The black-and-white one is a
// checkerboard.
TEST_P(BmpVariants, ReadsEveryPixel) {
    const Variant v = GetParam();
    TBitmap b;
    b.LoadFromFile(std::string("pictures/") + v.file);
    ASSERT_EQ(b.Width(), 8);
    ASSERT_EQ(b.Height(), 4);
    EXPECT_EQ(b.PixelFormat(), v.format);
    const TColor colours[4] = {clBlack, clWhite, RGB(255, 0, 0), RGB(0, 0, 255)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const TColor want = v.mono ? colours[(x + y) % 2] : colours[(x + 2 * y) % 4];
            ASSERT_EQ(b.Pixels().Pixel(x, y), want) << v.file << " at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    IndependentEncoders, BmpVariants,
    ::testing::Values(Variant{"variant_1_pillow.bmp", TPixelFormat::pf1bit, true},
                      Variant{"variant_4_magick.bmp", TPixelFormat::pf4bit, false},
                      Variant{"variant_8_pillow.bmp", TPixelFormat::pf8bit, false},
                      Variant{"variant_16_555_magick.bmp", TPixelFormat::pf15bit, false},
                      Variant{"variant_16_565_magick.bmp", TPixelFormat::pf16bit, false},
                      Variant{"variant_24_pillow.bmp", TPixelFormat::pf24bit, false},
                      Variant{"variant_24_topdown.bmp", TPixelFormat::pf24bit, false},
                      Variant{"variant_32_pillow.bmp", TPixelFormat::pf32bit, false}));

TEST(Bitmap, StoredPictureValueIsReadToItsLastByteAndNoFurther) {
    TFileStream file("pictures/picture_value.bin", TFileMode::fmOpenRead);
    TPicture picture;
    picture.ReadData(file);
    // The stored value ends at byte 56398 and the four bytes after it spell NEXT, so reading one
    // byte too many or too few fails one of these checks.
    EXPECT_EQ(file.Position(), 56398);
    char rest[5] = {};
    ASSERT_EQ(file.Read(rest, 4), 4);
    EXPECT_STREQ(rest, "NEXT");

    auto* bitmap = dynamic_cast<TBitmap*>(picture.Graphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 192);
    EXPECT_EQ(bitmap->Height(), 144);
    EXPECT_EQ(bitmap->PixelFormat(), TPixelFormat::pf16bit);
    EXPECT_EQ(bitmap->InfoHeader().biClrUsed, 256u);
    // 192 by 144 pixels at 2 bytes each is 55296 bytes. The 256-entry colour table and the three
    // masks are kept even though the pixels hold direct colour.
    EXPECT_EQ(bitmap->InfoHeader().biSizeImage, 55296u);
    EXPECT_EQ(bitmap->ColorTable().size(), 256u);
    EXPECT_EQ((bitmap->BitMasks()), (std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F}));
    EXPECT_EQ(bitmap->Pixels().Pixel(0, 0), clBlack);           // top of the blue ramp
    EXPECT_EQ(bitmap->Pixels().Pixel(0, 143), RGB(0, 0, 255));  // its bottom
    EXPECT_EQ(bitmap->Pixels().Pixel(20, 20), RGB(255, 0, 0));
    EXPECT_EQ(bitmap->Pixels().Pixel(191, 143), clWhite);
}

TEST(Bitmap, TheProgramsOwnStoredPictureIsReadToItsLastByte) {
    TFileStream file("../../assets/form/tform1_picture.bin", TFileMode::fmOpenRead);
    TPicture picture;
    picture.ReadData(file);
    // Here the value fills the whole file, so position and size must both be 56398.
    EXPECT_EQ(file.Position(), 56398);
    EXPECT_EQ(file.Size(), 56398);
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Width(), 192);
    EXPECT_EQ(picture.Height(), 144);
}

TEST(Bitmap, TheProgramsOwnIconDecodesWithItsMask) {
    const std::vector<std::uint8_t> dib = ReadFile("../../assets/icon/mainicon.dib");
    const TIconImage icon = DecodeIconImage(dib.data(), static_cast<std::int64_t>(dib.size()));
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    // The top byte of each ARGB word is alpha; index 16 * 32 + 16 is the pixel at row 16, column
    // 16 of the 32-wide image.
    EXPECT_EQ(icon.argb[0] >> 24, 0u);             // a rounded corner: see-through
    EXPECT_EQ(icon.argb[16 * 32 + 16] >> 24, 0xFFu);  // the middle: opaque
    // The first 100 bytes alone are too few for the 32 by 32 image, so decoding throws instead of
    // reading past them.
    EXPECT_THROW(DecodeIconImage(dib.data(), 100), EInvalidGraphic);
}

TEST(Bitmap, EightBitImageKeepsItsTwoEntryColourTable) {
    TBitmap b;
    b.LoadFromFile("pictures/two_colours.bmp");
    ASSERT_EQ(b.ColorTable().size(), 2u);
    EXPECT_EQ(b.ColorTable()[0], (TRGBQuad{0, 0, 255, 0}));
    EXPECT_EQ(b.ColorTable()[1], (TRGBQuad{0, 255, 0, 0}));
    EXPECT_EQ(b.InfoHeader().biClrUsed, 2u);
    EXPECT_EQ(b.InfoHeader().biBitCount, 8);
    // Both entries are counted by biClrUsed and by the palette, and the index row 0, 1, 0, 1, 0
    // shows that the pixels keep their indexes.
    EXPECT_EQ(GetPaletteEntries(b.Palette(), 0, 0, nullptr), 2);
    EXPECT_EQ(b.Pixels().Pixel(1, 0), RGB(0, 255, 0));
    EXPECT_EQ((std::vector<std::uint8_t>(b.ColorIndexes().begin(), b.ColorIndexes().begin() + 5)),
              (std::vector<std::uint8_t>{0, 1, 0, 1, 0}));
}

TEST(Bitmap, ResourceBitmapWithoutFileHeader) {
    TBitmap b;
    // The resource carries no file header, so reading starts at the information header.
    b.LoadFromResourceName("keyy");  // names compare without case
    EXPECT_EQ(b.Width(), 6);
    EXPECT_EQ(b.Height(), 4);
    EXPECT_EQ(b.ColorTable().size(), 256u);
    try {
        b.LoadFromResourceName("5D");
        FAIL() << "a missing bitmap resource must raise";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource 5D not found");
    }
    EXPECT_EQ(b.Width(), 6);  // unchanged
}

// Draws bitmap transparently over grey and returns the canvas pixels.
TSurface DrawKeyed(TBitmap& bitmap) {
    TBitmap target(6, 4);
    target.Canvas().Brush.Color = kGrey;
    target.Canvas().FillRect({0, 0, 6, 4});
    // Transparency is switched on for the drawn picture, not the target, so its key-coloured
    // pixels leave the grey showing.
    bitmap.SetTransparent(true);
    target.Canvas().Draw(0, 0, bitmap);
    return target.Pixels();
}

TEST(Bitmap, KeyedTransparencyTakesTheKeyAnewFromEachPicture) {
    const TColor yellow = RGB(255, 255, 0), blue = RGB(0, 0, 255);
    TBitmap b;
    b.LoadFromResourceName("KEYY");
    // In both pictures the key matches the colour of the bottom-left pixel, so each load must
    // replace the key rather than keep yellow.
    EXPECT_EQ(b.TransparentColor(), yellow);
    TSurface s = DrawKeyed(b);
    EXPECT_EQ(s.Pixel(0, 3), kGrey);  // the key pixel at the bottom left
    EXPECT_EQ(s.Pixel(3, 1), kGrey);  // the key colour inside the picture too
    EXPECT_EQ(s.Pixel(1, 1), blue);

    b.LoadFromResourceName("KEYB");  // the other picture: key and face swapped
    EXPECT_EQ(b.TransparentColor(), blue);
    s = DrawKeyed(b);
    EXPECT_EQ(s.Pixel(0, 3), kGrey);
    EXPECT_EQ(s.Pixel(3, 1), kGrey);
    EXPECT_EQ(s.Pixel(1, 1), yellow);
}

struct BadCase {
    const char* name;
    std::size_t offset;  // where to patch (from the start of the file), or truncate length
    std::vector<std::uint8_t> bytes;  // the patch; empty: cut the file at offset
};

TEST(Bitmap, BadDataRaisesInvalidGraphicAndLeavesTheBitmap) {
    const std::vector<std::uint8_t> good = ReadFile("pictures/two_colours.bmp");
    auto le32 = [](std::uint32_t v) {
        return std::vector<std::uint8_t>{std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                         std::uint8_t(v >> 24)};
    };
    // Offsets follow the BMP layout: a 14-byte file header, then the information header, with its
    // size at 14, width 18, height 22, planes 26, bit count 28, compression 30, image size 34 and
    // colours used 46. All fields are little-endian, hence le32.
    const BadCase cases[] = {
        {"empty", 0, {}},
        {"wrong signature", 0, {'X', 'M'}},
        {"cut in the file header", 10, {}},
        {"cut in the information header", 30, {}},
        {"header size 7", 14, le32(7)},
        {"width 0", 18, le32(0)},
        {"height 0", 22, le32(0)},
        {"planes 2", 26, {2, 0}},
        {"7 bits per pixel", 28, {7, 0}},
        {"run-length compression", 30, le32(1)},
        {"huge size", 18, le32(0x7FFFFFFF)},
        {"image size too small", 34, le32(3)},
        {"image size beyond the data", 34, le32(1000000)},
        {"colours used beyond the data", 46, le32(60000)},
        {"cut in the pixels", good.size() - 2, {}},
    };
    for (const BadCase& c : cases) {
        std::vector<std::uint8_t> data = good;
        // An empty patch cuts the file at offset, so the first case is a zero-length stream.
        if (c.bytes.empty()) data.resize(c.offset);
        else std::copy(c.bytes.begin(), c.bytes.end(), data.begin() + c.offset);
        TBitmap b;
        // Loading a valid 6 by 4 picture first lets each case check that the failed load leaves it
        // untouched.
        b.LoadFromResourceName("KEYY");
        TMemoryStream stream(data);
        EXPECT_THROW(b.LoadFromStream(stream), EInvalidGraphic) << c.name;
        EXPECT_EQ(b.Width(), 6) << c.name;
    }
}

TEST(Bitmap, MonochromeRowsOfSixteenBitWords) {
    // 17 pixels: rows of 4 bytes; column 16 is the top bit of the third byte.
    std::vector<std::uint8_t> rows(2 * 4, 0);
    rows[0] = 0x80;       // (0, 0)
    rows[4 + 2] = 0x80;   // (16, 1)
    HBITMAP mask = CreateBitmap(17, 2, 1, 1, rows.data());
    EXPECT_TRUE(mask->Monochrome());
    // A set bit reads as white and a clear bit as black.
    EXPECT_EQ(mask->Pixels().Pixel(0, 0), clWhite);
    EXPECT_EQ(mask->Pixels().Pixel(1, 0), clBlack);
    EXPECT_EQ(mask->Pixels().Pixel(16, 1), clWhite);
    EXPECT_EQ(mask->Pixels().Pixel(15, 1), clBlack);
    // Reading the rows back gives the same bytes, padding included.
    EXPECT_EQ(GetMonochromeRows(*mask), rows);
    EXPECT_THROW(CreateBitmap(4, 4, 1, 8, nullptr), EInvalidGraphic);
    DeleteObject(mask);
}

TEST(Bitmap, SavedImageReadsBackTheSame) {
    TBitmap a;
    a.LoadFromFile("pictures/two_colours.bmp");
    TMemoryStream saved;
    a.SaveToStream(saved);
    // The stream is read from its start, so the position left after saving is set back to 0.
    saved.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(saved);
    EXPECT_EQ(b.ColorTable(), a.ColorTable());
    EXPECT_EQ(b.Pixels().Pixels(), a.Pixels().Pixels());
    a.Canvas().SetPixel(0, 0, RGB(1, 2, 3));  // no longer an indexed picture: saved as 24 bits
    TMemoryStream again;
    a.SaveToStream(again);
    again.SetPosition(0);
    b.LoadFromStream(again);
    EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(b.Pixels().Pixel(0, 0), RGB(1, 2, 3));
}

}  // namespace
