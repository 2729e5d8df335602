// The object model: colour table rules, bounds and versions, ownership, the
// warning route, the extension accessors and the two registries.
#include <gtest/gtest.h>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/gif/GifTestSupport.h"

using namespace giftest;
using gif::TGIFColor;
using gif::TGIFImage;
using gif::TGIFSubImage;
using platform::RGB;

namespace {

// An image that records its warnings.
struct Recorded {
    // The image whose warnings are recorded; its OnWarning handler is set in the constructor
    // below.
    TGIFImage image;
    std::vector<Warning> warnings;
    // The handler captures this, so a Recorded must stay where it was built: a copy's handler
    // would still push into the original's list.
    Recorded() {
        image.OnWarning = [this](platform::TObject* sender, gif::TGIFSeverity severity, const std::string& message) {
            // Every warning must arrive with gsWarning severity, so a warning raised at any other
            // severity fails the test that caused it.
            EXPECT_EQ(severity, gif::gsWarning);
            // The sender's class name is kept beside the text, so tests can tell which object
            // warned, such as TGIFGlobalColorMap for the image's own table or TGIFHeader for the
            // background index.
            warnings.push_back({sender->ClassName(), message});
        };
    }
};

// Adds count entries where entry i is RGB(i, 0, 0). Later checks rely on this, such as GetColor(1)
// giving RGB(2, 0, 0) after entry 1 is deleted.
void Fill(gif::TGIFColorMap& map, int count) {
    for (int i = 0; i < count; ++i) Internal(map).Add(RGB(static_cast<std::uint8_t>(i), 0, 0));
}

// Each test's table, with the calls the engine keeps to itself.
using TTable = gif::TInternal<gif::TGIFColorMap>;

// Entries 3 and 7 get the same colour. Unsorted, IndexOf reports the highest match, 7. Once
// Optimized is set it reports the first, 3. A colour that is absent gives -1 either way.
TEST(GifColorMap, IndexOfFindsTheHighestMatchUnlessSorted) {
    Recorded r;
    Fill(r.image.ColorMap(), 10);
    const TTable map(r.image.ColorMap());
    map.SetColor(3, RGB(9, 9, 9));
    map.SetColor(7, RGB(9, 9, 9));
    EXPECT_EQ(map.IndexOf(RGB(9, 9, 9)), 7);
    map.SetOptimized(true);
    EXPECT_EQ(map.IndexOf(RGB(9, 9, 9)), 3);
    EXPECT_EQ(map.IndexOf(RGB(1, 2, 3)), -1);
}

// Four entries, so index 5 is out of range. The read warns once and falls back to entry 0's
// colour.
TEST(GifColorMap, OutOfRangeReadWarnsAndGivesEntryZeroOrFailsWhenEmpty) {
    Recorded r;
    Fill(r.image.ColorMap(), 4);
    const TTable map(r.image.ColorMap());
    map.SetColor(0, RGB(10, 20, 30));
    EXPECT_EQ(map.GetColor(5), RGB(10, 20, 30));
    EXPECT_EQ(r.warnings, (std::vector<Warning>{{"TGIFGlobalColorMap", "Invalid color index"}}));
    map.Clear();
    try {
        map.GetColor(0);
        FAIL();
    } catch (const gif::GIFException& e) {
        EXPECT_STREQ(e.what(), "Color table is empty");
    }
    // The second warning comes from the read of the empty table, which warns as well as throwing.
    EXPECT_EQ(r.warnings.size(), 2u);
}

// A full table of 256 entries refuses a 257th with "Color table overflow" and keeps its count.
TEST(GifColorMap, AddStopsAt256AndCapacityGrowsInSteps) {
    Recorded r;
    Fill(r.image.ColorMap(), 256);
    const TTable map(r.image.ColorMap());
    EXPECT_THROW(
        {
            try {
                map.Add(RGB(1, 1, 1));
            } catch (const gif::GIFException& e) {
                EXPECT_STREQ(e.what(), "Color table overflow");
                throw;
            }
        },
        gif::GIFException);
    EXPECT_EQ(r.image.ColorMap().Count(), 256);
    // Requested size and the capacity it yields: 1 gives 16, 16 stays 16, 17 gives 32, 200 gives
    // 224, and 300 is held to 256.
    const std::pair<int, int> steps[] = {{1, 16}, {16, 16}, {17, 32}, {200, 224}, {300, 256}};
    for (const auto& [size, capacity] : steps) {
        map.Clear();
        map.SetCapacity(size);
        EXPECT_EQ(map.Capacity(), capacity) << size;
    }
    // The 256 left by the last step survives both smaller requests, because capacity only grows.
    map.SetCapacity(100);
    map.SetCapacity(20);  // never shrinks
    EXPECT_EQ(map.Capacity(), 256);
}

TEST(GifColorMap, BitsPerPixel) {
    // Entry count and the bits needed to index it: 3 entries use indexes 0..2 and need 2 bits, 17
    // need 5, 256 need 8. A lone entry still takes 1 bit, and an empty table takes 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {17, 5}, {256, 8}};
    for (const auto& [count, bits] : cases) {
        Recorded r;
        Fill(r.image.ColorMap(), count);
        EXPECT_EQ(Internal(r.image.ColorMap()).BitsPerPixel(), bits) << count;
        // The image's BitsPerPixel follows its global table.
        EXPECT_EQ(Internal(r.image).BitsPerPixel(), bits) << count;
    }
}

TEST(GifColorMap, ConversionsKeepTheLowThreeBytes) {
    // The top byte 0xFF is dropped. The lowest byte is red, so 0xFF332211 gives red 0x11, green
    // 0x22 and blue 0x33.
    EXPECT_EQ(TTable::Color2RGB(0xFF332211), (TGIFColor{0x11, 0x22, 0x33}));
    // The way back leaves the top byte zero.
    EXPECT_EQ(TTable::RGB2Color({0x11, 0x22, 0x33}), 0x00332211u);
}

TEST(GifColorMap, DeleteShiftsAndRefusesBadIndexes) {
    Recorded r;
    Fill(r.image.ColorMap(), 5);
    const TTable map(r.image.ColorMap());
    map.SetOptimized(true);
    // Deleting entry 1 of five shifts the rest down, so entry 1 now holds the old entry 2, RGB(2,
    // 0, 0). It also clears the Optimized flag.
    map.Delete(1);
    EXPECT_EQ(r.image.ColorMap().Count(), 4);
    EXPECT_EQ(map.GetColor(1), RGB(2, 0, 0));
    EXPECT_FALSE(map.Optimized());
    // After the delete only four entries remain, so index 4 is past the end; a negative index is
    // refused as well.
    EXPECT_THROW(map.Delete(4), gif::GIFException);
    EXPECT_THROW(map.SetColor(-1, 0), gif::GIFException);
}

TEST(GifFrame, ActiveColorMapPrefersTheLocalTable) {
    Recorded r;
    Fill(r.image.ColorMap(), 256);
    auto* frame = gif::TInternal<TGIFSubImage>::NewFrame(&r.image);
    Internal(r.image.Images()).Add(frame);
    Fill(frame->ColorMap(), 4);
    // The local table is chosen while it has entries. With it empty, the global table is used.
    // With both empty, the result is the local table again.
    EXPECT_EQ(&frame->ActiveColorMap(), &frame->ColorMap());
    Internal(frame->ColorMap()).Clear();
    EXPECT_EQ(&frame->ActiveColorMap(), &r.image.ColorMap());
    Internal(r.image.ColorMap()).Clear();
    EXPECT_EQ(&frame->ActiveColorMap(), &frame->ColorMap());
}

// A header with no frames gives an empty image of unknown version, whose size still comes from the
// logical screen.
TEST(GifImage, ImageWithoutFramesIsEmptyOfUnknownVersion) {
    GifBytes g;
    g.Header().Screen(33, 44);
    const Loaded l = Load(g.bytes);
    EXPECT_TRUE(l.image->Empty());
    EXPECT_EQ(Internal(*l.image).GetVersion(), gif::gvUnknown);
    EXPECT_EQ(l.image->Width(), 33);
    EXPECT_EQ(l.image->Height(), 44);
}

TEST(GifImage, VersionFollowsTheFramesExtensions) {
    GifBytes plain = Start(2, 2);
    plain.Frame(2, 2, 2, {0, 1, 2, 3}).Trailer();
    // A single frame with no extensions reports 87a; adding a comment extension makes it 89a.
    EXPECT_EQ(Internal(*Load(plain.bytes).image).GetVersion(), gif::gv87a);
    GifBytes withComment = Start(2, 2);
    withComment.Frame(2, 2, 2, {0, 1, 2, 3}).Comment({"x"}).Frame(2, 2, 2, {0, 1, 2, 3}).Trailer();
    EXPECT_EQ(Internal(*Load(withComment.bytes).image).GetVersion(), gif::gv89a);
}

TEST(GifFrame, GrowingBoundsWidenTheImageWithWarningsUnlessItWasZeroWide) {
    Recorded r;
    r.image.SetWidth(120);
    r.image.SetHeight(10);
    auto* frame = gif::TInternal<TGIFSubImage>::NewFrame(&r.image);
    Internal(r.image.Images()).Add(frame);
    Internal(*frame).DoSetBounds(50, 0, 10, 10);
    // The DoSetBounds call above may have warned; clearing here leaves only the warnings from
    // SetBounds.
    r.warnings.clear();
    // Index 3 set to 100 makes the frame 100 wide at left 50. It then reaches 150, past the
    // image's 120, so the image widens with two warnings. The pixel data grows to 100 x 10 = 1000
    // bytes.
    Internal(*frame).SetBounds(3, 100);
    EXPECT_EQ(r.warnings, (std::vector<Warning>{{"TGIFSubImage", "Image width too small for contained frames"},
                                                {"TGIFSubImage", "Image exceeds Logical Screen size"}}));
    EXPECT_EQ(r.image.Width(), 150);
    EXPECT_EQ(frame->PixelDataSize(), 1000);

    Recorded zero;
    auto* f2 = gif::TInternal<TGIFSubImage>::NewFrame(&zero.image);
    Internal(zero.image.Images()).Add(f2);
    // An image that is still zero by zero takes the frame's extent of 150 x 10 silently.
    Internal(*f2).DoSetBounds(50, 0, 100, 10);
    EXPECT_TRUE(zero.warnings.empty());
    EXPECT_EQ(zero.image.Width(), 150);
    EXPECT_EQ(zero.image.Height(), 10);
}

TEST(GifImage, SetWidthRefusesToCutAFrame) {
    Recorded r;
    auto* frame = gif::TInternal<TGIFSubImage>::NewFrame(&r.image);
    Internal(r.image.Images()).Add(frame);
    // The frame spans 50..110, so the image becomes 110 wide and 5 high.
    Internal(*frame).DoSetBounds(50, 0, 60, 5);
    ASSERT_EQ(r.image.Width(), 110);
    try {
        // Shrinking below a frame's right or bottom edge throws and leaves the size unchanged.
        r.image.SetWidth(100);
        FAIL();
    } catch (const gif::GIFException& e) {
        EXPECT_STREQ(e.what(), "Image width too small for contained frames");
    }
    EXPECT_EQ(r.image.Width(), 110);
    EXPECT_THROW(r.image.SetHeight(4), gif::GIFException);
    EXPECT_EQ(r.image.Height(), 5);
}

TEST(GifFrame, BoundsRectIsExclusiveOnReadAndInclusiveOnWrite) {
    // A frame with no image, freed by the unique_ptr.
    const std::unique_ptr<TGIFSubImage> owned(gif::TInternal<TGIFSubImage>::NewFrame(nullptr));
    TGIFSubImage& frame = *owned;
    // The rectangle written is inclusive: 11 - 2 + 1 = 10 wide and 7 - 3 + 1 = 5 high. Read back
    // it is exclusive, 12 and 8.
    Internal(frame).SetBoundsRect(platform::Rect(2, 3, 11, 7));
    EXPECT_EQ(frame.Width(), 10);
    EXPECT_EQ(frame.Height(), 5);
    EXPECT_EQ(Internal(frame).GetBoundsRect(), platform::Rect(2, 3, 12, 8));
    // An index outside the bounds fields reads as 0.
    EXPECT_EQ(Internal(frame).GetBounds(5), 0);
    Internal(frame).SetInterlaced(true);
    // Interlacing is bit 0x40 of the descriptor's packed fields.
    EXPECT_EQ(Internal(frame).Descriptor().PackedFields, 0x40);
}

// Counts destructions, to show each frame is freed exactly once.
int destroyed = 0;
struct CountedFrame : TGIFSubImage {
    explicit CountedFrame(gif::TGIFImage* image) : TGIFSubImage(image) {}
    ~CountedFrame() override { ++destroyed; }
};

TEST(GifFrame, DestroyingAFrameTakesItOutOfTheListAndDeletingFreesItOnce) {
    Recorded r;
    auto* a = new CountedFrame(&r.image);
    auto* b = new CountedFrame(&r.image);
    Internal(r.image.Images()).Add(a);
    Internal(r.image.Images()).Add(b);
    destroyed = 0;
    // Deleting a frame directly also takes it out of its image's list; b is left as the only item.
    delete a;
    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(r.image.Images().Count(), 1);
    EXPECT_EQ(r.image.Images().GetImage(0), b);
    // Deleting through the list frees the frame it holds, so the count reaches 2 with nothing
    // freed twice.
    Internal(r.image.Images()).Delete(0);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(r.image.Images().Count(), 0);
    EXPECT_THROW(Internal(r.image.Images()).GetItem(0), platform::EListError);
}

TEST(GifImage, WarningsWithoutAHandlerHaveNoEffect) {
    TGIFImage image;
    gif::TGIFColorMap& map = image.ColorMap();
    // With no OnWarning set, the out-of-range read below still falls back to entry 0 and nothing
    // is thrown.
    Internal(map).Add(RGB(1, 2, 3));
    EXPECT_EQ(Internal(map).GetColor(9), RGB(1, 2, 3));
}

TEST(GifImage, BackgroundColorIndexIsCheckedAgainstTheGlobalTable) {
    Recorded r;
    Fill(r.image.ColorMap(), 4);
    // Index 9 is past the four entries, so it warns from TGIFHeader and the index stays 0.
    Internal(r.image).SetBackgroundColorIndex(9);
    EXPECT_EQ(r.image.BackgroundColorIndex(), 0);
    EXPECT_EQ(r.warnings, (std::vector<Warning>{{"TGIFHeader", "Invalid color index"}}));
    // RGB(3, 0, 0) is already entry 3, so it is found rather than added.
    Internal(r.image).SetBackgroundColor(RGB(3, 0, 0));
    EXPECT_EQ(r.image.BackgroundColorIndex(), 3);
    // A colour that is not in the table takes index 4, the next after the four filled entries.
    Internal(r.image).SetBackgroundColor(RGB(7, 7, 7));
    EXPECT_EQ(r.image.BackgroundColorIndex(), 4);
}

// ---------------------------------------------------------------- extensions

Loaded LoadWithGraphicControl(int packed, int localColors) {
    GifBytes g = Start(2, 2);
    // Descriptor packed 0x80 | 3 sets the local table flag with size field 3, which in GIF means
    // 2^(3+1) = 16 entries, written on the next line.
    g.GraphicControl(packed, 0, 0).Descriptor(0, 0, 2, 2, localColors ? 0x80 | 3 : 0);
    if (localColors) g.ColorTable(16);
    g.ImageData(2, EncodeLZW(2, {0, 1, 2, 3})).Trailer();
    return Load(g.bytes);
}

TEST(GifExtensions, FirstGraphicControlCountsAndDestroyingAnotherLeavesIt) {
    GifBytes g = Start(2, 2);
    // Two transparent graphic controls with delays 5 and 9; the first one read becomes
    // ControlExtension.
    g.GraphicControl(0x01, 5, 1).GraphicControl(0x01, 9, 2).Frame(2, 2, 2, {0, 1, 2, 3}).Trailer();
    const Loaded l = Load(g.bytes);
    auto& frame = l.Frame(0);
    ASSERT_EQ(frame.Extensions().Count(), 2);
    EXPECT_EQ(frame.ControlExtension, frame.Extensions().GetExtension(0));
    EXPECT_EQ(frame.ControlExtension->GetDelay(), 5);
    delete frame.Extensions().GetExtension(1);
    EXPECT_EQ(frame.Extensions().Count(), 1);
    EXPECT_EQ(frame.ControlExtension->GetDelay(), 5);
    // The second one was transparent too: destroying it cleared the flag.
    EXPECT_FALSE(frame.HasTransparency);
    // Removing the remaining one through the list clears ControlExtension.
    Internal(frame.Extensions()).Delete(0);
    EXPECT_EQ(frame.ControlExtension, nullptr);
}

TEST(GifExtensions, DisposalBits) {
    const Loaded l = LoadWithGraphicControl(0xFF, 0);
    auto* gce = l.Frame(0).ControlExtension;
    // From packed 0xFF, disposal occupies bits 2..4 (mask 0x1C). 0xFF with that field cleared is
    // 0xE3, and dmPrevious put there as 3 << 2 = 0x0C gives 0xEF; other bits are untouched.
    gce->SetDisposal(gif::dmPrevious);
    EXPECT_EQ(gce->Record().PackedFields, 0xEF);
    const Loaded seven = LoadWithGraphicControl(0x1C, 0);
    // 0x1C sets all three disposal bits; value 7 is kept as read even though it names no mode.
    EXPECT_EQ(seven.Frame(0).ControlExtension->GetDisposal(), 7);
}

TEST(GifExtensions, TransparentIndexIsCheckedAgainstTheActiveTable) {
    {
        const Loaded l = LoadWithGraphicControl(0, 16);
        std::vector<Warning> warnings;
        l.image->OnWarning = [&](platform::TObject* s, gif::TGIFSeverity, const std::string& m) {
            warnings.push_back({s->ClassName(), m});
        };
        // The frame's local table has 16 entries, so 200 is refused with a warning and the index
        // keeps its loaded value 0.
        l.Frame(0).ControlExtension->SetTransparentColorIndex(200);
        EXPECT_EQ(l.Frame(0).ControlExtension->GetTransparentColorIndex(), 0);
        EXPECT_EQ(warnings, (std::vector<Warning>{{"TGIFGraphicControlExtension", "Invalid color index"}}));
    }
    GifBytes g;
    // This screen has no global table and the frame no local one; with no active table, 200 is
    // stored unchecked.
    g.Header().Screen(2, 2).GraphicControl(0, 0, 0).Frame(2, 2, 2, {0, 1, 2, 3}).Trailer();
    const Loaded empty = Load(g.bytes);
    empty.Frame(0).ControlExtension->SetTransparentColorIndex(200);
    EXPECT_EQ(empty.Frame(0).ControlExtension->GetTransparentColorIndex(), 200);
    // Setting the transparent flag on the extension shows through the frame's HasTransparency.
    empty.Frame(0).ControlExtension->SetTransparent(true);
    EXPECT_TRUE(empty.Frame(0).HasTransparency);
}

TEST(GifExtensions, ApplicationIdentificationText) {
    const std::unique_ptr<TGIFSubImage> frame(gif::TInternal<TGIFSubImage>::NewFrame(nullptr));
    gif::TGIFAppExtNSLoop loop(frame.get());
    EXPECT_EQ(loop.GetIdentifier(), "NETSCAPE");
    EXPECT_EQ(loop.GetAuthentication(), "2.0");
    gif::TGIFUnknownAppExtension unknown(frame.get());
    // A fresh unknown application extension has an empty identifier.
    EXPECT_EQ(unknown.GetIdentifier(), "");
    unknown.SetIdentifier("abc");
    // Identifiers are padded with spaces to eight characters and cut to eight. The authentication
    // code is held apart, so setting the identifier leaves "1.0" in place.
    EXPECT_EQ(unknown.GetIdentifier(), "abc     ");
    unknown.SetAuthentication("1.0");
    unknown.SetIdentifier("abcdefghij");
    EXPECT_EQ(unknown.GetIdentifier(), "abcdefgh");
    EXPECT_EQ(unknown.GetAuthentication(), "1.0");
}

// Classes registered by a user of the engine.
struct MyComment : gif::TGIFCommentExtension {
    static constexpr const char* StaticClassName = "MyComment";
    using TGIFCommentExtension::TGIFCommentExtension;
    std::string ClassName() const override { return StaticClassName; }
};
struct MyLoop : gif::TGIFAppExtNSLoop {
    static constexpr const char* StaticClassName = "MyLoop";
    using TGIFAppExtNSLoop::TGIFAppExtNSLoop;
    std::string ClassName() const override { return StaticClassName; }
};

TEST(GifExtensions, NewestRegistrationWins) {
    GifBytes g = Start(2, 2);
    g.Comment({"hi"}).Loop(2).Frame(2, 2, 2, {0, 1, 2, 3}).Trailer();
    // Comment extensions are registered by block label 0xFE, application extensions by their
    // eleven identification bytes. The later registration replaces the built-in class for loads
    // that follow.
    gif::TGIFExtension::RegisterExtension(0xFE, gif::ExtensionClassOf<MyComment>());
    gif::TGIFApplicationExtension::RegisterExtension(
        {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'}, gif::ExtensionClassOf<MyLoop>());
    const Loaded l = Load(g.bytes);
    // Extensions already loaded keep the classes they were made with. The reload on the last line
    // shows the built-in comment class back in use.
    gif::FreeExtensionRegistries();  // back to the built-in entries
    ASSERT_EQ(l.Frame(0).Extensions().Count(), 2);
    EXPECT_EQ(l.Frame(0).Extensions().GetExtension(0)->ClassName(), "MyComment");
    EXPECT_EQ(dynamic_cast<MyComment*>(l.Frame(0).Extensions().GetExtension(0))->Text, std::vector<std::string>{"hi"});
    auto* loop = dynamic_cast<MyLoop*>(l.Frame(0).Extensions().GetExtension(1));
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->LoopCount, 2);
    EXPECT_EQ(Load(g.bytes).Frame(0).Extensions().GetExtension(0)->ClassName(), "TGIFCommentExtension");
}

TEST(GifExtensions, TextExtensionAccessors) {
    GifBytes g = Start(2, 2);
    // Plain text extension: label 0x01 and block size 12. Then left 1, top 2, width 30, height 40,
    // cells 8 x 9, foreground 3, background 1.
    g.Byte(0x21).Byte(0x01).Byte(12).Word(1).Word(2).Word(30).Word(40).Byte(8).Byte(9).Byte(3).Byte(1);
    g.SubBlock({'h', 'e', 'y'}).Byte(0).Frame(2, 2, 2, {0, 1, 2, 3}).Trailer();
    const Loaded l = Load(g.bytes);
    auto* text = dynamic_cast<gif::TGIFTextExtension*>(l.Frame(0).Extensions().GetExtension(0));
    ASSERT_NE(text, nullptr);
    // GetBounds(3) reads the third word, 30.
    EXPECT_EQ(text->GetBounds(3), 30);
    // Index 2 gives the cell height, 9.
    EXPECT_EQ(text->GetCharWidthHeight(2), 9);
    EXPECT_EQ(text->GetColorIndex(1), 3);
    // An index outside the two colour fields gives 0.
    EXPECT_EQ(text->GetColorIndex(3), 0);
    EXPECT_EQ(text->GetForegroundColor(), RGB(3, 252, 21));  // entry 3 of the helper's table
    EXPECT_EQ(text->Text, std::vector<std::string>{"hey"});
}

}  // namespace

namespace {

TEST(GifColorMap, PalettesGoOutAndComeBackAndDropTheImagePalette) {
    Recorded r;
    auto& map = r.image.ColorMap();
    // An empty table exports no palette.
    EXPECT_EQ(Internal(map).ExportPalette(), nullptr);
    Internal(map).Add(RGB(1, 2, 3));
    Internal(map).Add(RGB(4, 5, 6));
    Internal(map).Add(RGB(7, 8, 9));
    platform::HPALETTE palette = Internal(map).ExportPalette();
    ASSERT_NE(palette, nullptr);
    // Each exported entry carries PC_NOCOLLAPSE, and the palette version is 0x300.
    EXPECT_EQ(palette->Version(), 0x300);
    ASSERT_EQ(palette->EntryCount(), 3);
    EXPECT_EQ(palette->Entries()[1], (platform::TPaletteEntry{4, 5, 6, platform::PC_NOCOLLAPSE}));

    r.image.SetPalette(platform::CreatePalette(0x300, {{9, 9, 9, 0}}));
    ASSERT_NE(r.image.Palette(), nullptr);
    Internal(map).Clear();
    // Importing into the table fires its change notification, which drops the palette set on the
    // image just above.
    Internal(map).ImportPalette(palette);
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(Internal(map).GetColor(2), RGB(7, 8, 9));
    // The change notification dropped the old palette: the image's palette
    // now comes from the table.
    ASSERT_NE(r.image.Palette(), nullptr);
    EXPECT_EQ(r.image.Palette()->EntryCount(), 3);
    // The exported palette is the caller's to delete.
    platform::DeleteObject(palette);
}

TEST(GifColorMap, ImportsTheColourTableOfTheSelectedBitmap) {
    // A 1 x 1 BMP of 8 bits with a two-entry colour table (blue, green, red, reserved).
    const Bytes bmp = {'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,  // file header
                       40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0,  // size, width, height, planes, bits
                       0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // compression, image size, resolution
                       2, 0, 0, 0, 0, 0, 0, 0,                           // colours used, important
                       30, 20, 10, 0, 60, 50, 40, 0,                     // the colour table
                       1, 0, 0, 0};                                      // one pixel, padded row
    platform::TBitmap bitmap;
    platform::TReadOnlyMemoryStream stream(bmp.data(), static_cast<std::int64_t>(bmp.size()));
    bitmap.LoadFromStream(stream);
    Recorded r;
    // The colours come from the bitmap selected into the canvas. BMP stores each entry as blue,
    // green, red, so 30, 20, 10 comes back as RGB(10, 20, 30).
    Internal(r.image.ColorMap()).ImportDIBColors(&bitmap.Canvas());
    ASSERT_EQ(r.image.ColorMap().Count(), 2);
    EXPECT_EQ(Internal(r.image.ColorMap()).GetColor(0), RGB(10, 20, 30));
    EXPECT_EQ(Internal(r.image.ColorMap()).GetColor(1), RGB(40, 50, 60));
}

}  // namespace
