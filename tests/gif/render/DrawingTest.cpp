// Frame drawing: placement by ScaleRect, plain and masked copies, tiling,
// and the static road of TGIFImage::Draw with ForceFrame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "gif/MaskedCopy.h"
#include "platform/graphics/Bitmap.h"
#include "tests/gif/render/TestFrames.h"

using namespace gif;
using platform::RGB;
using platform::TBitmap;
using platform::TColor;
using platform::TRect;
using testframes::AddFrame;
using testframes::SetScreen;

namespace {

// No test frame uses this colour, so any pixel still equal to it was left untouched by the draw.
constexpr TColor kCanvas = RGB(1, 2, 3);
constexpr TColor kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

// A canvas filled with kCanvas.
struct TTarget {
    TBitmap bitmap;
    // The fill happens at construction, before any drawing, so 'c' in Picture() always means "not
    // written".
    TTarget(int w, int h) : bitmap(w, h) { bitmap.Pixels().Fill(kCanvas); }
    platform::TCanvas& Canvas() { return bitmap.Canvas(); }
    TColor At(int x, int y) const { return bitmap.Pixels().Pixel(x, y); }
    // Rows of 'c' (canvas), 'r', 'b', 'g' or '?' per pixel, for readable failures.
    std::string Picture() const {
        std::string s;
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                const TColor c = At(x, y);
                // A colour outside the four known ones prints as '?', so a blended or wrong colour
                // stays visible in a failure.
                s += c == kCanvas ? 'c' : c == kRed ? 'r' : c == kBlue ? 'b' : c == kGreen ? 'g' : '?';
            }
            s += '\n';
        }
        return s;
    }
};

TEST(ScaleRect, NaturalSizeShiftsDoubledScales) {
    TGIFImage image;
    SetScreen(image, 20, 16, {kRed});
    TGIFSubImage* frame = AddFrame(image, 5, 7, 6, 4);
    // Bounds takes left, top, width and height; at the screen's own size the frame only shifts by
    // the origin: (10 + 5, 20 + 7), still 6 x 4.
    EXPECT_EQ(frame->ScaleRect(platform::Bounds(10, 20, 20, 16)), platform::Bounds(15, 27, 6, 4));
    // At twice the screen size the offset and size both double: 10 + 2 x 5 = 20, 20 + 2 x 7 = 34,
    // and 12 x 8.
    EXPECT_EQ(frame->ScaleRect(platform::Bounds(10, 20, 40, 32)), platform::Bounds(20, 34, 12, 8));
    // Quotients round to nearest: 5 x 10 / 20 = 2.5 -> 3, (5 + 6) x 10 / 20 = 5.5 -> 6.
    EXPECT_EQ(frame->ScaleRect(platform::Rect(0, 0, 10, 8)), platform::Rect(3, 4, 6, 6));
}

TEST(FrameDraw, LandsAtItsPlaceScaledWithTheScreen) {
    TGIFImage image;
    SetScreen(image, 4, 2, {kRed, kBlue});
    // A 2 x 1 frame at (1, 0) with indices 0 and 1, drawn red then blue.
    TGIFSubImage* frame = AddFrame(image, 1, 0, 2, 1, {}, {0, 1});
    TTarget natural(6, 3);
    // At natural size inside Bounds(1, 1, 4, 2), the frame's column 1 becomes canvas x 2 and its
    // row 0 becomes canvas y 1.
    frame->Draw(natural.Canvas(), platform::Bounds(1, 1, 4, 2), false, false);
    EXPECT_EQ(natural.Picture(), "cccccc\nccrbcc\ncccccc\n");
    TTarget doubled(8, 4);
    // Twice the screen size makes each frame pixel 2 x 2, starting at x 2.
    frame->Draw(doubled.Canvas(), platform::Rect(0, 0, 8, 4), false, false);
    EXPECT_EQ(doubled.Picture(), "ccrrbbcc\nccrrbbcc\ncccccccc\ncccccccc\n");
}

TEST(FrameDraw, MaskedDrawLeavesTransparentPixelsUntouched) {
    TGIFImage image;
    SetScreen(image, 3, 2, {kRed, kBlue, kGreen});
    // Index 2 is transparent.
    TGIFSubImage* frame = AddFrame(image, 0, 0, 3, 2, {}, {0, 2, 1, 2, 2, 0}, 2);
    // The text and background colours are set first so the test can check that a masked draw
    // restores them afterwards.
    TTarget unscaled(3, 2);
    unscaled.Canvas().SetTextColor(RGB(7, 7, 7));
    unscaled.Canvas().SetBkColor(RGB(8, 8, 8));
    frame->Draw(unscaled.Canvas(), platform::Rect(0, 0, 3, 2), true, false);
    // Indices 0 2 1 / 2 2 0 with index 2 skipped give r c b / c c r.
    EXPECT_EQ(unscaled.Picture(), "rcb\nccr\n");
    EXPECT_EQ(unscaled.Canvas().TextColor(), RGB(7, 7, 7));
    EXPECT_EQ(unscaled.Canvas().BkColor(), RGB(8, 8, 8));

    TTarget scaled(6, 4);
    scaled.Canvas().SetTextColor(RGB(7, 7, 7));
    scaled.Canvas().SetBkColor(RGB(8, 8, 8));
    frame->Draw(scaled.Canvas(), platform::Rect(0, 0, 6, 4), true, false);
    EXPECT_EQ(scaled.Picture(), "rrccbb\nrrccbb\nccccrr\nccccrr\n");
    EXPECT_EQ(scaled.Canvas().TextColor(), RGB(7, 7, 7));
    EXPECT_EQ(scaled.Canvas().BkColor(), RGB(8, 8, 8));

    // Without the transparent flag the transparent colour is drawn.
    TTarget opaque(3, 2);
    frame->Draw(opaque.Canvas(), platform::Rect(0, 0, 3, 2), false, false);
    // Without masking, index 2 paints green.
    EXPECT_EQ(opaque.Picture(), "rgb\nggr\n");
}

TEST(FrameDraw, TilesRepeatTheScreenColumnsFirst) {
    TGIFImage image;
    SetScreen(image, 4, 3, {kRed, kBlue, kGreen});
    // The frame sits at (1, 1) on a 4 x 3 screen, so tiling repeats it every 4 columns and 3 rows:
    // red lands at x 1, 5 and 9 on rows 1 and 4, and green at x 2 and 6.
    TGIFSubImage* frame = AddFrame(image, 1, 1, 2, 1, {}, {0, 2}, 2);
    TTarget plain(10, 7);
    frame->Draw(plain.Canvas(), platform::Rect(0, 0, 10, 7), false, true);
    EXPECT_EQ(plain.Picture(),
              "cccccccccc\n"
              "crgccrgccr\n"
              "cccccccccc\n"
              "cccccccccc\n"
              "crgccrgccr\n"
              "cccccccccc\n"
              "cccccccccc\n");
    TTarget masked(10, 7);
    // Masked tiling drops green, which is the transparent index, leaving only the red columns.
    frame->Draw(masked.Canvas(), platform::Rect(0, 0, 10, 7), true, true);
    EXPECT_EQ(masked.Picture(),
              "cccccccccc\n"
              "crcccrcccr\n"
              "cccccccccc\n"
              "cccccccccc\n"
              "crcccrcccr\n"
              "cccccccccc\n"
              "cccccccccc\n");
}

TEST(MaskedStretchCopy, KeepsTheDestinationUnderOneBits) {
    TBitmap source(2, 2);
    source.Pixels().Fill(kRed);
    // Each mask row is one bit per pixel, highest bit first, padded to two bytes: 0x40 marks x 1
    // of row 0 and 0x80 marks x 0 of row 1.
    const std::uint8_t rows[] = {0x40, 0, 0x80, 0};  // (1,0) and (0,1) transparent
    platform::HBITMAP mask = platform::CreateBitmap(2, 2, 1, 1, rows);
    platform::TCanvas maskDC;
    maskDC.SelectBitmap(mask);
    // At scale 2 the mask is stretched with the source, so each transparent pixel keeps a 2 x 2
    // block of canvas.
    for (int scale : {1, 2}) {
        TTarget dest(2 * scale, 2 * scale);
        EXPECT_TRUE(MaskedStretchCopy(&dest.Canvas(), 0, 0, 2 * scale, 2 * scale, &source.Canvas(), 0, 0, 2, 2,
                                      &maskDC, 0, 0));
        EXPECT_EQ(dest.Picture(), scale == 1 ? "rc\ncr\n" : "rrcc\nrrcc\nccrr\nccrr\n");
    }
    // The mask is deselected from maskDC before DeleteObject frees it.
    maskDC.SelectBitmap(nullptr);
    platform::DeleteObject(mask);
}

// Three frames covering a 2 x 1 screen, each of its own colour.
void ThreeFrames(TGIFImage& image) {
    SetScreen(image, 2, 1, {kRed, kBlue, kGreen});
    // Frame i paints both pixels with colour i, so the drawn colour tells which frame was chosen.
    for (std::uint8_t i = 0; i < 3; ++i) AddFrame(image, 0, 0, 2, 1, {}, {i, i});
}

TEST(ImageDraw, StaticRoadDrawsForceFrameOrTheFirst) {
    struct TCase {
        bool animate;
        int forceFrame;
        const char* expected;
    };
    // ForceFrame 3 and -5 lie outside the three frames and fall back to the first; no case builds
    // the image bitmap.
    const TCase cases[] = {
        {false, -1, "rr\n"}, {false, 2, "gg\n"}, {false, 3, "rr\n"}, {false, -5, "rr\n"}, {false, 1, "bb\n"},
    };
    for (const auto& c : cases) {
        TGIFImage image;
        ThreeFrames(image);
        Internal(image).SetAnimate(c.animate);
        image.SetForceFrame(c.forceFrame);
        TTarget target(2, 1);
        image.Draw(target.Canvas(), platform::Rect(0, 0, 2, 1));
        EXPECT_EQ(target.Picture(), c.expected) << "force " << c.forceFrame;
        EXPECT_EQ(Internal(image).ImageBitmap(), nullptr);
    }
}

TEST(ImageDraw, OneFrameDrawsAtOnceWhateverTheOptions) {
    TGIFImage image;
    SetScreen(image, 2, 1, {kRed, kBlue});
    // Index 1 is transparent, so the default options leave the second pixel as canvas.
    AddFrame(image, 0, 0, 2, 1, {}, {0, 1}, 1);
    TTarget target(2, 1);
    image.Draw(target.Canvas(), platform::Rect(0, 0, 2, 1));  // default options: transparent
    EXPECT_EQ(target.Picture(), "rc\n");
    EXPECT_EQ(Internal(image).ImageBitmap(), nullptr);
    TGIFDrawOptions options = image.DrawOptions;
    options.Exclude(goTransparent);
    image.SetDrawOptions(options);
    image.Draw(target.Canvas(), platform::Rect(0, 0, 2, 1));
    EXPECT_EQ(target.Picture(), "rb\n");
}

TEST(ImageDraw, NothingToDrawWithoutFramesAndNestedCallsReturn) {
    TGIFImage empty;
    TTarget target(2, 1);
    empty.Draw(target.Canvas(), platform::Rect(0, 0, 2, 1));
    EXPECT_EQ(target.Picture(), "cc\n");

    TGIFImage image;
    SetScreen(image, 2, 1, {kRed});
    AddFrame(image, 0, 0, 2, 1);
    int nested = 0;
    // Draw reports progress while rendering, so this handler makes the nested draw happen during
    // the outer one; the nested call must return without painting.
    image.OnProgress = [&](TObject*, platform::TProgressStage, std::uint8_t, bool, const TRect&,
                           const std::string&) {
        // A repaint arriving while the frame renders.
        TTarget other(2, 1);
        image.Draw(other.Canvas(), platform::Rect(0, 0, 2, 1));
        EXPECT_EQ(other.Picture(), "cc\n");
        ++nested;
    };
    image.Draw(target.Canvas(), platform::Rect(0, 0, 2, 1));
    EXPECT_GT(nested, 0);
    EXPECT_EQ(target.Picture(), "rr\n");
    // The in-draw flag must be cleared again once the outer draw ends.
    EXPECT_FALSE(Internal(image).InDraw());
}

TEST(ImageDraw, RepaintOfACachedFrameRendersNothing) {
    TGIFImage image;
    SetScreen(image, 2, 1, {kRed});
    AddFrame(image, 0, 0, 2, 1);
    int reports = 0;
    image.OnProgress = [&](TObject*, platform::TProgressStage, std::uint8_t, bool, const TRect&,
                           const std::string&) { ++reports; };
    TTarget target(2, 1);
    image.Draw(target.Canvas(), platform::Rect(0, 0, 2, 1));
    const int first = reports;
    EXPECT_GT(first, 0);
    // The second Draw reuses the frame rendered by the first, so no further progress is reported.
    image.Draw(target.Canvas(), platform::Rect(0, 0, 2, 1));
    EXPECT_EQ(reports, first);
}

TEST(ImageDraw, SetDrawOptionsRendersAgainOnlyOnAChange) {
    TGIFImage image;
    SetScreen(image, 1, 1, {kRed});
    TGIFSubImage* frame = AddFrame(image, 0, 0, 1, 1);
    // Renders the frame's bitmap first, so the test can see whether an option change discards it.
    frame->GetBitmap();
    int changes = 0;
    image.OnChange = [&](TObject*) { ++changes; };
    // Setting the same options again fires no change and keeps the frame's bitmap.
    image.SetDrawOptions(image.DrawOptions);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(Internal(*frame).GetHasBitmap());
    TGIFDrawOptions options = image.DrawOptions;
    options.Include(goTile);
    // Adding goTile is a real change: it fires OnChange once, discards the frame's bitmap and
    // leaves animation on.
    image.SetDrawOptions(options);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Internal(*frame).GetHasBitmap());
    EXPECT_TRUE(image.DrawOptions.Contains(goTile));
    EXPECT_TRUE(Internal(image).GetAnimate());
    // SetForceFrame also fires OnChange, even with an index beyond the frame count.
    image.SetForceFrame(7);
    EXPECT_EQ(image.ForceFrame, 7);
    EXPECT_EQ(changes, 2);
}

}  // namespace
