// Frame bitmaps: the 8-bit image handed to the platform bitmap, the mask built
// in the same pass, progress and cancelling, and what drops the caches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gif/DIBWriter.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "tests/gif/render/TestFrames.h"

using namespace gif;
using platform::RGB;
using platform::TBitmap;
using platform::TProgressStage;
using testframes::AddFrame;
using testframes::SetScreen;

namespace {

// Dithering on regardless of the display.
void ForceDither(TGIFImage& image) {
    // Copies the options, turns forced dithering on and automatic dithering off, then applies them
    // through SetDrawOptions; with goAutoDither left on, the display would decide whether
    // dithering happens (see DoDitherFollowsTheOptionsAndTheDisplay).
    TGIFDrawOptions options = image.DrawOptions;
    options.Include(goDither);
    options.Exclude(goAutoDither);
    image.SetDrawOptions(options);
}

// A 3 x 2 frame with a two-colour local table: the bitmap keeps the raw indices in an 8-bit image
// whose colour table is 256 entries long, the used colours first and the rest zero.
TEST(FrameBitmap, TwoColourFrameBecomesAn8BitImageWithA256EntryTable) {
    TGIFImage image;
    SetScreen(image, 3, 2);
    TGIFSubImage* frame = AddFrame(image, 0, 0, 3, 2, {RGB(255, 0, 0), RGB(0, 0, 255)}, {0, 1, 1, 1, 0, 0});
    TBitmap* bitmap = frame->GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->InfoHeader().biBitCount, 8);
    EXPECT_EQ(bitmap->InfoHeader().biClrUsed, 256u);
    // biClrImportant counts the frame's real colours, here the two of its local table, while
    // biClrUsed stays at 256.
    EXPECT_EQ(bitmap->InfoHeader().biClrImportant, 2u);
    ASSERT_EQ(bitmap->ColorTable().size(), 256u);
    // TRGBQuad holds blue, green, red, reserved, so index 0, RGB(255, 0, 0), reads {0, 0, 255, 0}.
    EXPECT_EQ(bitmap->ColorTable()[0], (platform::TRGBQuad{0, 0, 255, 0}));
    EXPECT_EQ(bitmap->ColorTable()[1], (platform::TRGBQuad{255, 0, 0, 0}));
    for (int i = 2; i < 256; ++i) EXPECT_EQ(bitmap->ColorTable()[i], platform::TRGBQuad{}) << i;
    // Indices pass through unchanged in row order: {0, 1, 1, 1, 0, 0} is row 0 then row 1, so
    // Pixel(0, 0) is index 0 (red) and Pixel(2, 0) is index 1 (blue).
    EXPECT_EQ(bitmap->ColorIndexes(), (std::vector<std::uint8_t>{0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(bitmap->Pixels().Pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(bitmap->Pixels().Pixel(2, 0), RGB(0, 0, 255));
    // Cached: asked again, the same bitmap.
    EXPECT_EQ(frame->GetBitmap(), bitmap);
}

// Index 9 against a two-entry table lands in the zero-filled padding of the 256-entry colour
// table, so the pixel reads as black instead of failing.
TEST(FrameBitmap, IndicesBeyondThePaletteShowBlack) {
    TGIFImage image;
    SetScreen(image, 2, 1);
    TGIFSubImage* frame = AddFrame(image, 0, 0, 2, 1, {RGB(255, 255, 255), RGB(1, 2, 3)}, {1, 9});
    EXPECT_EQ(frame->GetBitmap()->Pixels().Pixel(1, 0), platform::clBlack);
}

// One mask case: the frame width, for each of its two rows the columns holding the transparent
// index, and the expected mask bytes.
struct TMaskCase {
    int width;
    std::vector<std::vector<int>> transparentColumns;  // per row
    // Each row is padded to whole 16-bit words, most significant bit first: width 1 gives 2 bytes
    // per row, and width 17 needs 3 bytes and so takes 4.
    std::vector<std::uint8_t> expected;                // rows of 16-bit words
};

// Builds each case once without and once with forced dithering and checks that both paths give the
// same monochrome mask, a set bit marking a transparent pixel.
TEST(FrameBitmap, MaskBitLayoutOnBothPaths) {
    // Worked case for width 8: row 0 transparent at columns 0 and 7 sets bits 7 and 0 of byte 0,
    // 0x81; row 1 at column 3 sets bit 4, 0x10; each row's second byte is padding.
    const TMaskCase cases[] = {
        {1, {{0}, {}}, {0x80, 0x00, 0x00, 0x00}},
        {8, {{0, 7}, {3}}, {0x81, 0x00, 0x10, 0x00}},
        {16, {{8, 15}, {0}}, {0x00, 0x81, 0x80, 0x00}},
        // Column 16 of a 17-pixel row is bit 7 of the third byte.
        {17, {{16}, {0, 16}}, {0x00, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00}},
    };
    for (bool dither : {false, true}) {
        for (const auto& c : cases) {
            TGIFImage image;
            if (dither) ForceDither(image);
            SetScreen(image, c.width, 2, {RGB(10, 20, 30), RGB(255, 255, 255)});
            // Every pixel starts at index 0, the opaque colour; the listed columns are then set to
            // index 1.
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * 2, 0);
            for (int y = 0; y < 2; ++y)
                for (int x : c.transparentColumns[y]) pixels[y * c.width + x] = 1;
            // No local table, so the frame uses the screen's two colours; the trailing 1 names
            // index 1 as transparent, matching the pixels set above.
            TGIFSubImage* frame = AddFrame(image, 0, 0, c.width, 2, {}, pixels, 1);
            // HasMask can render the frame to build a missing mask (see CacheRules), so it is
            // asked before TransparencyMask.
            ASSERT_TRUE(Internal(*frame).HasMask()) << "width " << c.width;
            const TBitmap* mask = Internal(*frame).TransparencyMask();
            EXPECT_TRUE(mask->Monochrome());
            EXPECT_EQ(mask->Width(), c.width);
            EXPECT_EQ(platform::GetMonochromeRows(*mask), c.expected)
                << "width " << c.width << (dither ? " dithered" : " direct");
        }
    }
}

// A mask needs both the transparency flag and at least one pixel with that index; either one
// missing leaves the frame with a bitmap but no mask.
TEST(FrameBitmap, NoMaskWithoutATransparentPixelOrWithoutTheFlag) {
    TGIFImage image;
    SetScreen(image, 4, 1, {RGB(0, 0, 0), RGB(9, 9, 9), RGB(200, 0, 0)});
    // The flag, but index 2 appears nowhere.
    TGIFSubImage* noPixel = AddFrame(image, 0, 0, 4, 1, {}, {0, 1, 1, 0}, 2);
    EXPECT_NE(noPixel->GetBitmap(), nullptr);
    EXPECT_FALSE(Internal(*noPixel).HasMask());
    EXPECT_EQ(Internal(*noPixel).TransparencyMask(), nullptr);
    // A control extension with index 1 stored but no transparency flag.
    TGIFSubImage* noFlag = AddFrame(image, 0, 0, 4, 1, {}, {1, 1, 1, 1}, -1, true);
    noFlag->ControlExtension->SetTransparentColorIndex(1);
    EXPECT_NE(noFlag->GetBitmap(), nullptr);
    EXPECT_FALSE(Internal(*noFlag).HasMask());
    EXPECT_EQ(Internal(*noFlag).TransparencyMask(), nullptr);
}

// One OnProgress call as the listener saw it, copied so the test can check order and values after
// rendering.
struct TProgressRecord {
    TObject* sender;
    TProgressStage stage;
    int percent;
    bool redraw;
    std::string message;
};

// Installs a listener that appends every progress report to log; the lambda holds log by
// reference, so log must stay alive while this image renders.
std::vector<TProgressRecord>* Record(TGIFImage& image, std::vector<TProgressRecord>& log) {
    image.OnProgress = [&log](TObject* sender, TProgressStage stage, std::uint8_t percent, bool redraw,
                              const platform::TRect&, const std::string& message) {
        log.push_back({sender, stage, percent, redraw, message});
    };
    return &log;
}

// A 70-row frame reports Starting, then Running at rows 0, 32 and 64, then Ending: five reports in
// all.
TEST(FrameBitmap, ReportsRenderingProgressEvery32Rows) {
    TGIFImage image;
    SetScreen(image, 2, 70, {RGB(1, 1, 1)});
    TGIFSubImage* frame = AddFrame(image, 0, 0, 2, 70);
    std::vector<TProgressRecord> log;
    Record(image, log);
    frame->GetBitmap();
    ASSERT_EQ(log.size(), 5u);
    const TProgressStage stages[] = {TProgressStage::psStarting, TProgressStage::psRunning,
                                     TProgressStage::psRunning, TProgressStage::psRunning,
                                     TProgressStage::psEnding};
    // 32 * 100 / 70 = 45.7 rounds to 46 and 64 * 100 / 70 = 91.4 rounds to 91; Ending reports 100.
    const int percents[] = {0, 0, 46, 91, 100};  // rows 0, 32, 64 of 70, rounded
    for (int i = 0; i < 5; ++i) {
        // The sender is the frame being rendered, not the image that holds the listener.
        EXPECT_EQ(log[i].sender, frame);
        EXPECT_EQ(log[i].stage, stages[i]) << i;
        EXPECT_EQ(log[i].percent, percents[i]) << i;
        EXPECT_EQ(log[i].message, "Rendering...");
    }
    // A second request finds the bitmap cached and renders nothing.
    log.clear();
    frame->GetBitmap();
    EXPECT_TRUE(log.empty());
}

// A frame of width 0 yields a null bitmap before any progress is reported, so listeners see
// nothing.
TEST(FrameBitmap, EmptyFrameGivesNoBitmapAndNoProgress) {
    TGIFImage image;
    SetScreen(image, 4, 4, {RGB(1, 1, 1)});
    TGIFSubImage* frame = AddFrame(image, 1, 1, 0, 3);
    std::vector<TProgressRecord> log;
    Record(image, log);
    EXPECT_EQ(frame->GetBitmap(), nullptr);
    EXPECT_TRUE(log.empty());
}

// An abort raised by the listener at any of the three stages never reaches the caller; GetBitmap
// returns normally each time.
TEST(FrameBitmap, AbortFromAListenerIsSwallowed) {
    for (TProgressStage abortAt : {TProgressStage::psStarting, TProgressStage::psRunning,
                                   TProgressStage::psEnding}) {
        TGIFImage image;
        SetScreen(image, 2, 2, {RGB(1, 1, 1)});
        TGIFSubImage* frame = AddFrame(image, 0, 0, 2, 2);
        image.OnProgress = [abortAt](TObject*, TProgressStage stage, std::uint8_t, bool, const platform::TRect&,
                                     const std::string&) {
            if (stage == abortAt) platform::Abort();
        };
        TBitmap* bitmap = frame->GetBitmap();
        // Only an abort after the bitmap was stored leaves one.
        const bool stored = abortAt == TProgressStage::psEnding;
        EXPECT_EQ(bitmap != nullptr, stored) << int(abortAt);
        EXPECT_EQ(Internal(*frame).GetHasBitmap(), stored) << int(abortAt);
    }
}

// Any other exception from a listener propagates out of GetBitmap, but first the listener gets an
// Ending report with percent 0, and no bitmap is kept.
TEST(FrameBitmap, OtherErrorsPassAfterAnEndingReportAtZero) {
    TGIFImage image;
    SetScreen(image, 2, 2, {RGB(1, 1, 1)});
    TGIFSubImage* frame = AddFrame(image, 0, 0, 2, 2);
    std::vector<int> endings;
    image.OnProgress = [&](TObject*, TProgressStage stage, std::uint8_t percent, bool, const platform::TRect&,
                           const std::string&) {
        if (stage == TProgressStage::psRunning) throw platform::Exception("listener failed");
        if (stage == TProgressStage::psEnding) endings.push_back(percent);
    };
    EXPECT_THROW(frame->GetBitmap(), platform::Exception);
    EXPECT_EQ(endings, std::vector<int>{0});
    EXPECT_FALSE(Internal(*frame).GetHasBitmap());
}

// Walks the frame's caches: bitmap and transparency mask are dropped by different calls, and a
// pending mask is rebuilt by rendering again.
TEST(FrameBitmap, CacheRules) {
    TGIFImage image;
    SetScreen(image, 3, 1, {RGB(0, 0, 0), RGB(255, 255, 255)});
    TGIFSubImage* frame = AddFrame(image, 0, 0, 3, 1, {}, {0, 1, 0}, 1);
    ASSERT_TRUE(Internal(*frame).HasMask());
    const TBitmap* mask = Internal(*frame).TransparencyMask();
    EXPECT_FALSE(Internal(*frame).MaskPending());

    // Dropping the bitmap keeps the mask, and the next build makes no new one.
    frame->FreeBitmap();
    // FreeBitmap leaves the mask in place; setting HasBitmap back to true renders again and keeps
    // the same mask object instead of building a new one.
    EXPECT_FALSE(Internal(*frame).GetHasBitmap());
    EXPECT_EQ(Internal(*frame).TransparencyMask(), mask);
    Internal(*frame).SetHasBitmap(true);
    EXPECT_TRUE(Internal(*frame).GetHasBitmap());
    EXPECT_EQ(Internal(*frame).TransparencyMask(), mask);

    // A pending mask on a transparent frame makes HasMask render again.
    Internal(*frame).FreeMask();
    // FreeMask marks the mask pending; the next HasMask renders the frame again, which rebuilds
    // the mask and clears the pending state.
    EXPECT_TRUE(Internal(*frame).MaskPending());
    EXPECT_EQ(Internal(*frame).TransparencyMask(), nullptr);
    TBitmap* before = Internal(*frame).RenderedBitmap();
    EXPECT_TRUE(Internal(*frame).HasMask());
    EXPECT_FALSE(Internal(*frame).MaskPending());
    EXPECT_NE(Internal(*frame).RenderedBitmap(), nullptr);
    (void)before;

    // A new palette drops the bitmap and tells the image.
    int changes = 0;
    image.OnChange = [&](TObject*) { ++changes; };
    // PaletteModified is cleared first so the check below shows that SetPalette itself set it;
    // OnChange fires once for the new palette.
    image.PaletteModified = false;
    Internal(*frame).SetPalette(platform::CreatePalette(0x300, {{1, 2, 3, 0}, {4, 5, 6, 0}}));
    EXPECT_FALSE(Internal(*frame).GetHasBitmap());
    EXPECT_TRUE(image.PaletteModified);
    EXPECT_EQ(changes, 1);

    // A change of size drops bitmap and mask.
    frame->GetBitmap();
    // Changing the size from 3 x 1 to 2 x 1 through DoSetBounds drops both the bitmap and the mask
    // and leaves the mask pending.
    Internal(*frame).DoSetBounds(0, 0, 2, 1);
    EXPECT_FALSE(Internal(*frame).GetHasBitmap());
    EXPECT_EQ(Internal(*frame).TransparencyMask(), nullptr);
    EXPECT_TRUE(Internal(*frame).MaskPending());

    // NewBitmap leaves an empty bitmap in place of the rendered one.
    Internal(*frame).NewBitmap();
    ASSERT_TRUE(Internal(*frame).GetHasBitmap());
    EXPECT_TRUE(Internal(*frame).RenderedBitmap()->Empty());
    Internal(*frame).SetHasBitmap(false);
    EXPECT_FALSE(Internal(*frame).GetHasBitmap());
}

// 1001 x 500 = 500500 pixels passes the 500000 mark described above; the check is that the result
// still arrives as 8-bit colour, not monochrome.
TEST(FrameBitmap, LargeFrameStillRendersEightBits) {
    // Past 500000 pixels the fresh bitmap is made monochrome before the image arrives.
    TGIFImage image;
    SetScreen(image, 1001, 500, {RGB(0, 0, 0), RGB(0, 200, 0)});
    TGIFSubImage* frame = AddFrame(image, 0, 0, 1001, 500);
    // Sets the last pixel, column 1000 of row 499, to index 1 so the bottom-right corner shows the
    // green entry.
    frame->PixelData()[1001 * 499 + 1000] = 1;
    TBitmap* bitmap = frame->GetBitmap();
    EXPECT_FALSE(bitmap->Monochrome());
    EXPECT_EQ(bitmap->InfoHeader().biBitCount, 8);
    EXPECT_EQ(bitmap->Pixels().Pixel(1000, 499), RGB(0, 200, 0));
}

// ---------------------------------------------------------------- dithered path

TEST(DitherBitmap, WebPaletteTableAndTransparentWhiteFilledWith215) {
    // With dithering the table is the 216-colour web palette, indexed red * 36 + green * 6 + blue
    // with each level a step of 51, and biClrImportant is 216.
    TGIFImage image;
    ForceDither(image);
    SetScreen(image, 5, 2, {RGB(255, 255, 255), RGB(0, 0, 0), RGB(102, 153, 51)});
    const std::vector<std::uint8_t> pixels = {0, 1, 2, 0, 0, 2, 0, 1, 0, 2};
    TGIFSubImage* frame = AddFrame(image, 0, 0, 5, 2, {}, pixels, 0);
    TBitmap* bitmap = frame->GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->InfoHeader().biClrImportant, 216u);
    // White has levels 5, 5, 5 and so is entry 5 * 36 + 5 * 6 + 5 = 215.
    EXPECT_EQ(bitmap->ColorTable()[215], (platform::TRGBQuad{255, 255, 255, 0}));
    // Levels red 1, green 2, blue 3 give red 51, green 102, blue 153, stored blue first as {153,
    // 102, 51, 0}.
    EXPECT_EQ(bitmap->ColorTable()[1 * 36 + 2 * 6 + 3], (platform::TRGBQuad{153, 102, 51, 0}));
    // RGB(102, 153, 51) has levels 2, 3, 1, so its index is 2 * 36 + 3 * 6 + 1 = 91.
    const std::uint8_t green = 2 * 36 + 3 * 6 + 1;
    // Index 0 is the transparent one here, so its pixels are written as 215 (white); black maps to
    // entry 0.
    EXPECT_EQ(bitmap->ColorIndexes(), (std::vector<std::uint8_t>{215, 0, green, 215, 215, green, 215, 0, 215, green}));
    // The same mask bits as the direct path gives.
    const auto ditheredMask = platform::GetMonochromeRows(*Internal(*frame).TransparencyMask());
    // A second image with the same screen and pixels but no dithering supplies the direct path's
    // mask to compare against.
    TGIFImage direct;
    SetScreen(direct, 5, 2, {RGB(255, 255, 255), RGB(0, 0, 0), RGB(102, 153, 51)});
    TGIFSubImage* plain = AddFrame(direct, 0, 0, 5, 2, {}, pixels, 0);
    ASSERT_TRUE(Internal(*plain).HasMask());
    EXPECT_EQ(ditheredMask, platform::GetMonochromeRows(*Internal(*plain).TransparencyMask()));
}

// With dithering and no colour table anywhere, rendering throws a GIFException with the no-table
// message and leaves no bitmap.
TEST(DitherBitmap, EmptyActiveTableFailsWithoutReadingColours) {
    TGIFImage image;
    ForceDither(image);
    SetScreen(image, 2, 2);
    TGIFSubImage* frame = AddFrame(image, 0, 0, 2, 2);
    try {
        frame->GetBitmap();
        FAIL() << "rendered without colours";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "No global or local color table defined");
    }
    EXPECT_FALSE(Internal(*frame).GetHasBitmap());
}

TEST(DitherBitmap, NeverTakenOnATrueColourDisplayWithDefaultOptions) {
    TGIFImage image;  // DoAutoDither stays false: the test display has 32 bits
    ASSERT_FALSE(DoAutoDither);
    SetScreen(image, 1, 1, {RGB(10, 20, 30)});
    TGIFSubImage* frame = AddFrame(image, 0, 0, 1, 1);
    EXPECT_FALSE(Internal(image).GetDoDither());
    // With DoAutoDither false the default options give no dithering, so the table holds the screen
    // colour itself: RGB(10, 20, 30) appears as {30, 20, 10, 0}.
    EXPECT_EQ(frame->GetBitmap()->ColorTable()[0], (platform::TRGBQuad{30, 20, 10, 0}));
}

// ---------------------------------------------------------------- the writer

TEST(DIBWriter, RefusesOtherFormatsAndNoSize) {
    TBitmap bitmap;
    // Constructs a writer for the format and size and returns the exception text, or an empty
    // string when construction succeeds.
    auto message = [&](platform::TPixelFormat format, int w, int h) -> std::string {
        try {
            TDIBWriter writer(&bitmap, format, w, h, nullptr);
        } catch (const GIFException& e) {
            return e.what();
        }
        return "";
    };
    // Only pf8bit and pf24bit are accepted here; the 32-bit and 1-bit formats are refused, as is a
    // zero width or height.
    EXPECT_EQ(message(platform::TPixelFormat::pf32bit, 2, 2), "Unsupported PixelFormat");
    EXPECT_EQ(message(platform::TPixelFormat::pf1bit, 2, 2), "Unsupported PixelFormat");
    EXPECT_EQ(message(platform::TPixelFormat::pf8bit, 0, 2), "Invalid image dimensions");
    EXPECT_EQ(message(platform::TPixelFormat::pf8bit, 2, 0), "Invalid image dimensions");
    EXPECT_EQ(message(platform::TPixelFormat::pf24bit, 2, 2), "");
}

TEST(DIBWriter, RowsAreStoredBottomUpAndPadded) {
    TBitmap bitmap;
    platform::HPALETTE palette = platform::CreatePalette(0x300, {{10, 20, 30, 4}});
    {
        // The writer lives in its own scope, so it is destroyed after Finish and before the bitmap
        // is inspected.
        TDIBWriter writer(&bitmap, platform::TPixelFormat::pf8bit, 5, 3, palette);
        // An 8-bit row of width 5 is padded to a multiple of 4 bytes, giving 8.
        EXPECT_EQ(writer.RowSize(), 8);
        // A 40-byte header followed by 256 four-byte colour entries, 1024 bytes.
        EXPECT_EQ(writer.HeaderBlockSize(), 40 + 1024);
        std::uint8_t* top = writer.RowPointer(0);
        std::uint8_t* bottom = writer.RowPointer(2);
        // Rows are stored bottom up: row 0 lies two rows of 8 bytes past row 2 in memory, and a
        // positive biHeight marks that order.
        EXPECT_EQ(top - bottom, 2 * 8);  // the top row lies last in memory
        // RowPointer accepts only rows 0 to height - 1 and throws outside that range.
        EXPECT_THROW(writer.RowPointer(3), platform::EInvalidGraphicOperation);
        EXPECT_THROW(writer.RowPointer(-1), platform::EInvalidGraphicOperation);
        // Writes index 0 everywhere except column 4 of row 1, which gets index 1.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) writer.RowPointer(y)[x] = static_cast<std::uint8_t>(y == 1 && x == 4);
        writer.Finish();
    }
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.Height(), 3);
    EXPECT_GT(bitmap.InfoHeader().biHeight, 0);
    // The palette has one entry, so one important colour; index 1 reads from the zero padding.
    EXPECT_EQ(bitmap.InfoHeader().biClrImportant, 1u);
    EXPECT_EQ(bitmap.Pixels().Pixel(4, 1), platform::clBlack);  // entry 1 is padding: black
    EXPECT_EQ(bitmap.Pixels().Pixel(0, 0), RGB(10, 20, 30));
    platform::DeleteObject(palette);
}

}  // namespace

namespace {

// The global GIFImageRenderOnLoad makes loading build each frame's bitmap and mask; TRestore
// clears it even if an assertion ends the test early.
TEST(FrameBitmap, RenderOnLoadBuildsEveryFramesBitmapWhileReading) {
    struct TRestore {
        ~TRestore() { GIFImageRenderOnLoad = false; }
    } restore;
    GIFImageRenderOnLoad = true;
    TGIFImage image;
    image.LoadFromFile("gifrender/anim_imagemagick.gif");
    ASSERT_EQ(image.Images().Count(), 4);
    for (int i = 0; i < 4; ++i) {
        TGIFSubImage* frame = image.Images().GetImage(i);
        EXPECT_TRUE(Internal(*frame).GetHasBitmap()) << i;
        EXPECT_EQ(Internal(*frame).RenderedBitmap()->Width(), frame->Width());
        // Frames 1 to 3 have transparent pixels: their masks came with the bitmaps.
        EXPECT_EQ(Internal(*frame).TransparencyMask() != nullptr, i > 0) << i;
    }
    // With the flag off, a freshly loaded frame has no bitmap until one is asked for.
    GIFImageRenderOnLoad = false;
    TGIFImage lazy;
    lazy.LoadFromFile("gifrender/anim_imagemagick.gif");
    EXPECT_FALSE(Internal(*lazy.Images().GetImage(0)).GetHasBitmap());
}

}  // namespace
