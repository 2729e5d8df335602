// Frame and image palettes in their order of rules, the dithering decision,
// the image-level bitmap, Pack, transparency and pixel access.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "tests/gif/render/TestFrames.h"

using namespace gif;
using platform::RGB;
using platform::TBitmap;
using platform::TPaletteEntry;
using testframes::AddFrame;
using testframes::SetScreen;

namespace {

// Asks for the entry count first by passing 0 and nullptr, then reads that many entries.
std::vector<TPaletteEntry> EntriesOf(platform::HPALETTE palette) {
    std::vector<TPaletteEntry> entries(static_cast<std::size_t>(platform::GetPaletteEntries(palette, 0, 0, nullptr)));
    platform::GetPaletteEntries(palette, 0, static_cast<int>(entries.size()), entries.data());
    return entries;
}

// Runs action and returns the text of any std::exception it throws, or an empty string if nothing
// is thrown.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// A frame with its own colour table builds and keeps its own palette; a frame without one borrows
// the image's palette and keeps none.
TEST(Palettes, FrameUsesItsLocalTableElseTheImages) {
    TGIFImage image;
    SetScreen(image, 2, 1, {RGB(1, 2, 3), RGB(4, 5, 6)});
    TGIFSubImage* local = AddFrame(image, 0, 0, 2, 1, {RGB(200, 100, 50)});
    TGIFSubImage* global = AddFrame(image, 0, 0, 2, 1);
    platform::HPALETTE p = Internal(*local).GetPalette();
    EXPECT_EQ(p, Internal(*local).FramePalette());
    EXPECT_EQ(platform::GetPaletteEntries(p, 0, 0, nullptr), 1);
    // The frame palette holds exactly the local table's one colour, flagged PC_NOCOLLAPSE.
    EXPECT_EQ(EntriesOf(p), (std::vector<TPaletteEntry>{{200, 100, 50, platform::PC_NOCOLLAPSE}}));
    // Without a table of its own, the image's palette; the frame keeps none.
    EXPECT_EQ(Internal(*global).GetPalette(), Internal(image).GetPalette());
    EXPECT_EQ(Internal(*global).FramePalette(), nullptr);
    EXPECT_EQ(EntriesOf(Internal(image).GetPalette()),
              (std::vector<TPaletteEntry>{{1, 2, 3, 4}, {4, 5, 6, 4}}));
    // Once rendered, the bitmap's palette comes first.
    TBitmap* bitmap = global->GetBitmap();
    // After rendering, GetPalette returns the bitmap's palette ahead of the frame's or the
    // image's.
    EXPECT_EQ(Internal(*global).GetPalette(), bitmap->Palette());
}

// Only goAutoDither is excluded; the frame and the image then both report the 216-entry web
// palette, ignoring the local and screen colours.
TEST(Palettes, DitheringGivesTheWebPaletteToFramesAndImage) {
    TGIFImage image;
    TGIFDrawOptions options = image.DrawOptions;
    options.Exclude(goAutoDither);
    image.SetDrawOptions(options);
    SetScreen(image, 1, 1, {RGB(1, 2, 3)});
    TGIFSubImage* frame = AddFrame(image, 0, 0, 1, 1, {RGB(7, 7, 7)});
    for (platform::HPALETTE p : {Internal(*frame).GetPalette(), Internal(image).GetPalette()}) {
        const auto entries = EntriesOf(p);
        ASSERT_EQ(entries.size(), 216u);
        EXPECT_EQ(entries[0], (TPaletteEntry{0, 0, 0, 0}));
        // Entry 36 * 1 + 6 * 4 + 5 = 65 has levels red 1, green 4, blue 5, so red 51, green 204,
        // blue 255.
        EXPECT_EQ(entries[36 * 1 + 6 * 4 + 5], (TPaletteEntry{51, 204, 255, 0}));
        EXPECT_EQ(entries[215], (TPaletteEntry{255, 255, 255, 0}));
    }
}

// Each case sets goDither, goAutoDither and the global DoAutoDither standing for a palette
// display; dithering happens only with goDither, and then either without goAutoDither or on a
// palette display.
TEST(Palettes, DoDitherFollowsTheOptionsAndTheDisplay) {
    struct TCase {
        bool dither, autoDither, paletteDisplay, expected;
    };
    const TCase cases[] = {
        {true, true, false, false}, {true, true, true, true},   {true, false, false, true},
        {true, false, true, true},  {false, true, true, false}, {false, false, false, false},
    };
    // DoAutoDither is global, so it is saved and restored around the cases.
    const bool saved = DoAutoDither;
    for (const auto& c : cases) {
        DoAutoDither = c.paletteDisplay;
        TGIFImage image;
        TGIFDrawOptions options = image.DrawOptions;
        c.dither ? options.Include(goDither) : options.Exclude(goDither);
        c.autoDither ? options.Include(goAutoDither) : options.Exclude(goAutoDither);
        image.DrawOptions = options;
        EXPECT_EQ(Internal(image).GetDoDither(), c.expected) << c.dither << c.autoDither << c.paletteDisplay;
    }
    DoAutoDither = saved;
}

// With no global or local table GetPalette throws, yet its lookup guard is cleared afterwards; the
// same error comes from GetBitmap and from Draw, which also leaves InDraw false.
TEST(Palettes, NoTableAnywhereFailsAndTheGuardIsReleased) {
    TGIFImage image;
    SetScreen(image, 2, 2);
    TGIFSubImage* frame = AddFrame(image, 0, 0, 2, 2);
    const std::string expected = "No global or local color table defined";
    EXPECT_EQ(MessageOf([&] { Internal(image).GetPalette(); }), expected);
    EXPECT_FALSE(Internal(image).PaletteLookupActive());
    EXPECT_EQ(MessageOf([&] { frame->GetBitmap(); }), expected);
    EXPECT_FALSE(Internal(*frame).GetHasBitmap());
    // Drawing is where the error reaches the program.
    TBitmap target(2, 2);
    EXPECT_EQ(MessageOf([&] { image.Draw(target.Canvas(), platform::Rect(0, 0, 2, 2)); }), expected);
    EXPECT_FALSE(Internal(image).InDraw());
}

// The screen has no table, yet a later frame without a local table renders with the first frame's
// three colours: index 2 gives RGB(0, 0, 30) and index 1 RGB(0, 20, 0).
TEST(Palettes, LaterFrameWithoutTableRendersWithTheFirstFramesColours) {
    TGIFImage image;
    SetScreen(image, 2, 1);
    AddFrame(image, 0, 0, 2, 1, {RGB(10, 0, 0), RGB(0, 20, 0), RGB(0, 0, 30)});
    TGIFSubImage* later = AddFrame(image, 0, 0, 2, 1, {}, {2, 1});
    TBitmap* bitmap = later->GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->InfoHeader().biClrImportant, 3u);
    EXPECT_EQ(bitmap->Pixels().Pixel(0, 0), RGB(0, 0, 30));
    EXPECT_EQ(bitmap->Pixels().Pixel(1, 0), RGB(0, 20, 0));
}

// A new palette on the image drops its bitmap, sets PaletteModified and fires OnChange with the
// image as sender; setting the same handle again changes nothing.
TEST(Palettes, SetPaletteOfTheImageDropsItsBitmapAndTellsListeners) {
    TGIFImage image;
    SetScreen(image, 2, 1, {RGB(1, 1, 1)});
    AddFrame(image, 0, 0, 2, 1);
    ASSERT_NE(Internal(image).GetBitmap(), nullptr);
    int changes = 0;
    image.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &image);
        ++changes;
    };
    image.PaletteModified = false;
    platform::HPALETTE palette = platform::CreatePalette(0x300, {{9, 9, 9, 0}});
    image.SetPalette(palette);
    EXPECT_EQ(Internal(image).ImageBitmap(), nullptr);
    EXPECT_TRUE(image.PaletteModified);
    EXPECT_EQ(changes, 1);
    image.SetPalette(palette);  // the same handle: nothing
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Internal(image).GetPalette(), palette);
}

// When the first frame covers the whole screen, the image bitmap is a separate copy with the same
// pixels, cached for later calls.
TEST(ImageBitmap, FirstFrameCoveringTheScreenIsCopied) {
    TGIFImage image;
    SetScreen(image, 2, 2, {RGB(10, 20, 30), RGB(40, 50, 60)});
    TGIFSubImage* frame = AddFrame(image, 0, 0, 2, 2, {}, {0, 1, 1, 0});
    TBitmap* bitmap = Internal(image).GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_NE(bitmap, Internal(*frame).RenderedBitmap());
    EXPECT_EQ(bitmap->Pixels().Pixels(), Internal(*frame).RenderedBitmap()->Pixels().Pixels());
    EXPECT_EQ(Internal(image).GetBitmap(), bitmap);
}

// A first frame smaller than the screen is drawn at its offset on a white surface; the second,
// full-size frame plays no part.
TEST(ImageBitmap, SmallerFirstFrameIsDrawnAtItsPlaceOnTheScreen) {
    TGIFImage image;
    SetScreen(image, 4, 3, {RGB(10, 20, 30), RGB(40, 50, 60)});
    AddFrame(image, 1, 1, 2, 1, {}, {1, 0});
    AddFrame(image, 0, 0, 4, 3);  // later frames are never composed here
    TBitmap* bitmap = Internal(image).GetBitmap();
    ASSERT_EQ(bitmap->Width(), 4);
    ASSERT_EQ(bitmap->Height(), 3);
    EXPECT_EQ(bitmap->Pixels().Pixel(1, 1), RGB(40, 50, 60));
    EXPECT_EQ(bitmap->Pixels().Pixel(2, 1), RGB(10, 20, 30));
    EXPECT_EQ(bitmap->Pixels().Pixel(0, 0), platform::clWhite);
    EXPECT_EQ(bitmap->Pixels().Pixel(3, 2), platform::clWhite);
    // Every change of it is a change of the image.
    int changes = 0;
    // The image bitmap's canvas reports its changes, so drawing on it raises OnChange on the
    // image.
    image.OnChange = [&](TObject*) { ++changes; };
    bitmap->Canvas().SetPixel(0, 0, platform::clBlack);
    EXPECT_GT(changes, 0);
}

// An image without frames has no bitmap; NewBitmap makes a screen-sized one, returns it again on a
// second call, and GetBitmap returns it too.
TEST(ImageBitmap, NewBitmapIsTheScreenSizedSurfaceAndNoFramesGiveNone) {
    TGIFImage empty;
    EXPECT_EQ(Internal(empty).GetBitmap(), nullptr);
    TGIFImage image;
    SetScreen(image, 5, 4, {RGB(1, 2, 3)});
    AddFrame(image, 0, 0, 1, 1);
    TBitmap* bitmap = Internal(image).NewBitmap();
    EXPECT_EQ(bitmap->Width(), 5);
    EXPECT_EQ(bitmap->Height(), 4);
    EXPECT_EQ(Internal(image).NewBitmap(), bitmap);
    EXPECT_EQ(Internal(image).GetBitmap(), bitmap);
    Internal(image).FreeBitmap();
    EXPECT_EQ(Internal(image).ImageBitmap(), nullptr);
}

// Pack drops the image bitmap and the frame bitmaps but keeps masks, and a lone frame's local
// table becomes the image's global table.
TEST(Pack, DropsRenderingAndMovesALoneFramesTableIntoTheImage) {
    TGIFImage image;
    SetScreen(image, 2, 1);
    TGIFSubImage* frame = AddFrame(image, 0, 0, 2, 1, {RGB(1, 1, 1), RGB(2, 2, 2)}, {0, 1}, 1);
    Internal(image).GetBitmap();
    ASSERT_TRUE(Internal(*frame).HasMask());
    const TBitmap* mask = Internal(*frame).TransparencyMask();
    Internal(image).Pack();
    EXPECT_EQ(Internal(image).ImageBitmap(), nullptr);
    EXPECT_FALSE(Internal(*frame).GetHasBitmap());
    EXPECT_EQ(Internal(*frame).FramePalette(), nullptr);
    EXPECT_EQ(Internal(*frame).TransparencyMask(), mask);  // masks stay
    EXPECT_EQ(image.ColorMap().Count(), 2);
    EXPECT_EQ(frame->ColorMap().Count(), 0);
    // Rendering after Pack uses the moved table: index 1 still shows RGB(2, 2, 2).
    EXPECT_EQ(frame->GetBitmap()->Pixels().Pixel(1, 0), RGB(2, 2, 2));
}

// With two frames each holding a local table, Pack leaves both tables in place and adds no global
// one.
TEST(Pack, KeepsLocalTablesOfSeveralFrames) {
    TGIFImage image;
    SetScreen(image, 1, 1);
    TGIFSubImage* a = AddFrame(image, 0, 0, 1, 1, {RGB(1, 1, 1)});
    AddFrame(image, 0, 0, 1, 1, {RGB(2, 2, 2)});
    Internal(image).Pack();
    EXPECT_EQ(image.ColorMap().Count(), 0);
    EXPECT_EQ(a->ColorMap().Count(), 1);
}

// A control extension alone does not make the image transparent; a frame with a transparent index
// does.
TEST(Transparency, AnyFrameWithTheFlagMakesTheImageTransparent) {
    TGIFImage image;
    EXPECT_FALSE(Internal(image).GetIsTransparent());
    SetScreen(image, 1, 1, {RGB(1, 1, 1), RGB(2, 2, 2)});
    AddFrame(image, 0, 0, 1, 1, {}, {}, -1, true);
    EXPECT_FALSE(Internal(image).GetIsTransparent());
    AddFrame(image, 0, 0, 1, 1, {}, {}, 1);
    EXPECT_TRUE(Internal(image).GetIsTransparent());
}

// Pixel reads and writes are checked against the frame size, and SetPixel also checks the index
// against the active colour table.
TEST(PixelAccess, CoordinatesAndIndicesAreChecked) {
    TGIFImage image;
    SetScreen(image, 3, 2, {RGB(1, 1, 1), RGB(2, 2, 2)});
    TGIFSubImage* frame = AddFrame(image, 0, 0, 3, 2, {}, {0, 1, 0, 1, 1, 0});
    EXPECT_EQ(Internal(*frame).GetPixel(1, 0), 1);
    EXPECT_EQ(Internal(*frame).GetScanline(1), frame->PixelData() + 3);
    TBitmap* bitmap = frame->GetBitmap();
    // SetPixel changes the index data but leaves the rendered bitmap cached.
    Internal(*frame).SetPixel(2, 1, 1);
    EXPECT_EQ(Internal(*frame).GetPixel(2, 1), 1);
    EXPECT_EQ(Internal(*frame).RenderedBitmap(), bitmap);  // not dropped
    const std::string coords = "Invalid pixel coordinates";
    EXPECT_EQ(MessageOf([&] { Internal(*frame).GetPixel(3, 0); }), coords);
    EXPECT_EQ(MessageOf([&] { Internal(*frame).GetPixel(-1, 0); }), coords);
    EXPECT_EQ(MessageOf([&] { Internal(*frame).GetPixel(0, 2); }), coords);
    EXPECT_EQ(MessageOf([&] { Internal(*frame).GetScanline(-1); }), coords);
    EXPECT_EQ(MessageOf([&] { Internal(*frame).SetPixel(0, 5, 0); }), coords);
    // With a two-colour table, index 2 is out of range.
    EXPECT_EQ(MessageOf([&] { Internal(*frame).SetPixel(0, 0, 2); }), "Invalid color index");
    TGIFSubImage* empty = AddFrame(image, 0, 0, 3, 0);
    // NeedImage throws on a frame of height 0.
    EXPECT_EQ(MessageOf([&] { Internal(*empty).NeedImage(); }), "Image is empty");
    TGIFImage noColours;
    SetScreen(noColours, 1, 1);
    TGIFSubImage* bare = AddFrame(noColours, 0, 0, 1, 1);
    // With no colour table at all, even index 0 is refused.
    EXPECT_EQ(MessageOf([&] { Internal(*bare).SetPixel(0, 0, 0); }), "Invalid color index");
}

}  // namespace
