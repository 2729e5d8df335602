// Real GIFs from independent encoders load with the pixels giflib finds in
// them, and every file (fixtures and the fuzzer's findings) decodes the same
// on both paths of the decoder. giflib is an oracle here and nowhere else.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/gif/GifTestSupport.h"

using namespace giftest;
namespace fs = std::filesystem;

namespace {

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Only regular files ending in ".gif" directly in the folder, without recursion, sorted so that
// run order and failure traces stay stable.
std::vector<fs::path> Files(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".gif") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(GifFixtures, EncodersFilesMatchGiflib) {
    const auto files = Files("gif");
    // Guards against an empty or misplaced folder letting the test pass with nothing checked.
    ASSERT_GE(files.size(), 10u);
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const Loaded ours = Load(ReadFile(path));
        ASSERT_EQ(ours.error, "");
        // These files are expected to load cleanly, without a single warning.
        EXPECT_TRUE(ours.warnings.empty());

        int error = 0;
        GifFileType* theirs = DGifOpenFileName(path.c_str(), &error);
        ASSERT_NE(theirs, nullptr) << GifErrorString(error);
        ASSERT_EQ(DGifSlurp(theirs), GIF_OK) << GifErrorString(theirs->Error);
        EXPECT_EQ(ours.image->Width(), theirs->SWidth);
        EXPECT_EQ(ours.image->Height(), theirs->SHeight);
        // When giflib has no global map, ours must report zero colours.
        EXPECT_EQ(ours.image->ColorMap().Count(), theirs->SColorMap ? theirs->SColorMap->ColorCount : 0);

        // Frames with an image, in order; extension-only frames have no counterpart.
        std::vector<gif::TGIFSubImage*> frames;
        // Frames whose Empty() is true are skipped.
        for (int i = 0; i < ours.image->Images().Count(); ++i)
            if (!ours.Frame(i).Empty()) frames.push_back(&ours.Frame(i));
        ASSERT_EQ(static_cast<int>(frames.size()), theirs->ImageCount);
        for (int i = 0; i < theirs->ImageCount; ++i) {
            const SavedImage& saved = theirs->SavedImages[i];
            const gif::TGIFSubImage& frame = *frames[i];
            EXPECT_EQ(frame.Left(), saved.ImageDesc.Left);
            EXPECT_EQ(frame.Top(), saved.ImageDesc.Top);
            ASSERT_EQ(frame.Width(), saved.ImageDesc.Width);
            ASSERT_EQ(frame.Height(), saved.ImageDesc.Height);
            EXPECT_EQ(frame.Interlaced(), static_cast<bool>(saved.ImageDesc.Interlace));
            // Width × height index bytes, the size of giflib's raster for one frame.
            const auto size = static_cast<std::size_t>(saved.ImageDesc.Width) * saved.ImageDesc.Height;
            EXPECT_EQ(Bytes(frame.PixelData(), frame.PixelData() + frame.PixelDataSize()),
                      Bytes(saved.RasterBits, saved.RasterBits + size))
                << "frame " << i;
            GraphicsControlBlock gcb;
            // Timing, disposal and transparency are compared only when giflib found a control
            // block for frame i and ours attached one.
            if (DGifSavedExtensionToGCB(theirs, i, &gcb) == GIF_OK && frame.ControlExtension) {
                EXPECT_EQ(frame.ControlExtension->GetDelay(), gcb.DelayTime);
                EXPECT_EQ(frame.ControlExtension->GetDisposal(), gcb.DisposalMode);
                EXPECT_EQ(frame.HasTransparency, gcb.TransparentColor != NO_TRANSPARENT_COLOR);
            }
        }
        DGifCloseFile(theirs, &error);
        // Once giflib's view has been checked, the fast and exact decoder paths must also agree on
        // this file.
        LoadBoth(ReadFile(path), path.string());
    }
}

TEST(GifFixtures, FuzzerFindingsDecodeAlikeOnBothPaths) {
    // Only agreement between the two paths is checked here, not success or failure; a folder with
    // no .gif files passes.
    for (const auto& path : Files("gif/fuzz")) LoadBoth(ReadFile(path), path.string());
}

}  // namespace
