// Pictures written as PNG files read back the same through libpng.
#include <gtest/gtest.h>

#include <png.h>

#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngWriter.h"

using namespace platform;

namespace {

// Colour i goes to (i % 3, i / 3), row by row, which is the order of libpng's packed RGB output.
// So byte triple i must equal colours[i]; for example, i = 4 is (1, 1), white, at bytes 12 to 14.
TEST(PngWriter, ABitmapReadsBackPixelForPixel) {
    TBitmap b(3, 2);
    const TColor colours[6] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                               RGB(1, 2, 3),   clWhite,        RGB(200, 100, 50)};
    for (int i = 0; i < 6; ++i) b.Pixels().SetPixel(i % 3, i / 3, colours[i]);
    const std::string path = ::testing::TempDir() + "shot.png";
    SaveBitmapToPng(b, path);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The format is set after begin_read and before PNG_IMAGE_SIZE, so the buffer is sized for
    // three bytes a pixel. A stride of 0 in finish_read means tightly packed rows.
    image.format = PNG_FORMAT_RGB;
    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 2u);
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(RGB(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]), colours[i]) << i;
}

// Both an unreachable folder and a bitmap with no size end in EStreamError.
TEST(PngWriter, AnUnwritablePlaceRaises) {
    TBitmap b(1, 1);
    EXPECT_THROW(SaveBitmapToPng(b, "/nonexistent-folder/x.png"), EStreamError);
    TBitmap empty;
    EXPECT_THROW(SaveBitmapToPng(empty, ::testing::TempDir() + "empty.png"), EStreamError);
}

}  // namespace
