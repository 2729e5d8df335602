// The engine's process-wide side: defaults copied by new images, start-up
// registrations, the display probe, the idle thread object, shut-down.
#include <gtest/gtest.h>

#include <filesystem>

#include "gif/GIFImage.h"
#include "gif/GIFModel.h"
#include "gif/GIFRegistration.h"
#include "platform/backends/Backend.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/core/Threads.h"
#include "platform/graphics/Picture.h"

namespace fs = std::filesystem;

namespace {

TEST(GifDefaults, InitialValues) {
    // GIFDelayExp of 12 is the 12 ms each hundredth of a delay is played as.
    EXPECT_EQ(gif::GIFImageDefaultDrawOptions.Bits, 0x068F);
    EXPECT_EQ(gif::GIFDelayExp, 12);
    EXPECT_EQ(gif::GIFDefaultDelay, 10);
    EXPECT_EQ(gif::GIFMinimumDelay, 3);
    EXPECT_EQ(gif::GIFMaximumDelay, 1000);
    EXPECT_EQ(gif::GIFImageDefaultColorReduction, gif::rmNetscape);
    EXPECT_EQ(gif::GIFImageDefaultColorReductionBits, 8);
    EXPECT_EQ(gif::GIFImageDefaultDitherMode, gif::dmNearest);
    EXPECT_EQ(gif::GIFImageDefaultCompression, gif::gcLZW);
    EXPECT_EQ(gif::GIFImageDefaultThreadPriority, platform::TThreadPriority::tpNormal);
    EXPECT_EQ(gif::GIFImageDefaultAnimationSpeed, 100);
    EXPECT_FALSE(gif::GIFImageRenderOnLoad);
    EXPECT_EQ(gif::GIFImageMaxPixelBytes, std::int64_t{1} << 30);
    EXPECT_EQ(gif::GIFImageMaxScreenBytes, std::int64_t{512} << 20);
    EXPECT_STREQ(gif::GIFVersions[gif::gv87a], "87a");
    EXPECT_STREQ(gif::GIFVersions[gif::gv89a], "89a");
}

// Each image copies the defaults when it is constructed. before keeps speed 100 and no goTile,
// even though the defaults change later. The defaults are put back before the checks so that later
// tests start from the initial values.
TEST(GifDefaults, NewImagesCopyTheDefaultsOnceAtConstruction) {
    gif::TGIFImage before;
    gif::GIFImageDefaultAnimationSpeed = 50;
    gif::GIFImageDefaultDrawOptions.Include(gif::goTile);
    gif::TGIFImage after;
    gif::GIFImageDefaultAnimationSpeed = 100;
    gif::GIFImageDefaultDrawOptions.Exclude(gif::goTile);
    EXPECT_EQ(before.AnimationSpeed, 100);
    EXPECT_EQ(after.AnimationSpeed, 50);
    EXPECT_FALSE(before.DrawOptions.Contains(gif::goTile));
    EXPECT_TRUE(after.DrawOptions.Contains(gif::goTile));
    EXPECT_EQ(after.ForceFrame, -1);
    EXPECT_EQ(Internal(after).BackgroundOverride(), platform::clNone);
    EXPECT_EQ(Internal(after).PainterPriority(), platform::TThreadPriority::tpNormal);
}

TEST(GifDefaults, RegisterDropsLoopFromTheDefaults) {
    gif::Register();
    // Register clears goLoop from the defaults. The next line puts it back for the tests that
    // follow.
    EXPECT_EQ(gif::GIFImageDefaultDrawOptions.Bits, 0x068F & ~(1 << gif::goLoop));
    gif::GIFImageDefaultDrawOptions.Include(gif::goLoop);
}

TEST(GifStartUp, DisplayProbeSaysPaletteDeviceForEightBitsOrLess) {
    const std::pair<int, bool> cases[] = {{8, true}, {4, true}, {16, false}, {24, false}, {32, false}};
    // Each case installs a headless backend with that colour depth. Eight bits or fewer make a
    // palette device and turn on automatic dithering.
    for (const auto& [bits, palette] : cases) {
        auto backend = std::make_unique<platform::THeadlessBackend>();
        backend->SetDisplay({bits, 1, 96, {0, 0, 800, 600}});
        platform::SetBackend(std::move(backend));
        gif::ProbeDisplay();
        EXPECT_EQ(gif::PaletteDevice, palette) << bits;
        EXPECT_EQ(gif::DoAutoDither, palette) << bits;
    }
    // With no backend, the probe reports no palette device.
    platform::SetBackend(nullptr);
    gif::ProbeDisplay();
    EXPECT_FALSE(gif::PaletteDevice);
}

TEST(GifStartUp, RegistersGifFilesAndTheClipboardFormatUntilShutDown) {
    EXPECT_EQ(platform::TPicture::FileFormatClass("gif"), nullptr);
    EXPECT_FALSE(platform::HandOff::Exists());
    // StartUp registers the gif file format and the clipboard format, and creates the idle thread
    // object.
    gif::StartUp();
    ASSERT_NE(platform::TPicture::FileFormatClass("gif"), nullptr);
    // The lookup ignores case and a leading dot.
    EXPECT_EQ(platform::TPicture::FileFormatClass(".GIF"), platform::TPicture::FileFormatClass("gif"));
    EXPECT_EQ(platform::TPicture::FileFormatDescription("gif"), "GIF Image");
    EXPECT_NE(gif::CF_GIF, 0);
    EXPECT_TRUE(platform::TPicture::SupportsClipboardFormat(gif::CF_GIF));
    // The idle thread object keeps the hand-off to the GUI thread alive.
    EXPECT_TRUE(platform::HandOff::Exists());

    const fs::path folder = fs::temp_directory_path() / "lirvane-gif-startup";
    fs::create_directories(folder);
    // Both spellings of the extension load as a TGIFImage from the same two-colour file.
    for (const char* name : {"a.GIF", "a.gif"}) {
        fs::copy_file("gif/im_two_colors.gif", folder / name, fs::copy_options::overwrite_existing);
        platform::TPicture picture;
        picture.LoadFromFile((folder / name).string());
        ASSERT_NE(picture.Graphic(), nullptr) << name;
        EXPECT_EQ(picture.Graphic()->ClassName(), "TGIFImage") << name;
        EXPECT_EQ(picture.Width(), 40);
    }
    fs::remove_all(folder);

    // ShutDown removes the hand-off, the file format and the clipboard format.
    gif::ShutDown();
    EXPECT_FALSE(platform::HandOff::Exists());
    EXPECT_EQ(platform::TPicture::FileFormatClass("gif"), nullptr);
    EXPECT_FALSE(platform::TPicture::SupportsClipboardFormat(gif::CF_GIF));
    // A second StartUp in the same process registers nothing, so the format stays absent.
    gif::StartUp();  // start-up runs once per process
    EXPECT_EQ(platform::TPicture::FileFormatClass("gif"), nullptr);
}

}  // namespace
