// Frames' pixel buffers: from the heap for an image's first 2 MiB of pixels,
// then carved from mapped chunks of huge pages that are given back with their
// last buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <utility>

#include "gif/LZWDecoder.h"
#include "gif/PixelArena.h"
#include "tests/gif/GifTestSupport.h"

using namespace giftest;
using gif::MappedPixelBytes;
using gif::TGIFImage;
using gif::TGIFSubImage;

namespace {

// Chunk sizes are counted in these units: the tests expect MappedPixelBytes to move in steps of 2
// MiB, one huge page each.
constexpr std::int64_t kMiB = std::int64_t{1} << 20;

// The bare if lets GTEST_SKIP return from the test body it is placed in. Without chunks
// MappedPixelBytes would never move, and every count below would fail.
#define SKIP_WITHOUT_CHUNKS()                                                        \
    if (!gif::kPixelChunksEnabled) {                                                 \
        GTEST_SKIP() << "under AddressSanitizer every buffer comes from the heap"; \
    }

// A frame of width x height added to the image, its buffer made.
TGIFSubImage& AddFrame(TGIFImage& image, int width, int height) {
    // The frame joins the image's list before DoSetBounds makes its buffer. The returned reference
    // is to that listed frame, so later calls act on the image's own copy.
    auto* frame = gif::TInternal<TGIFSubImage>::NewFrame(&image);
    Internal(image.Images()).Add(frame);
    Internal(*frame).DoSetBounds(0, 0, width, height);
    return *frame;
}

// Frames of 512 KiB until the image holds the pixels that come from the heap.
void FillHeapShare(TGIFImage& image) {
    while (Internal(image).PixelBytes() < gif::kPixelChunkThreshold) AddFrame(image, 1024, 512);
}

// Gives the buffer's address as an integer, so its alignment can be checked with %.
std::uintptr_t Address(const std::uint8_t* pixels) { return reinterpret_cast<std::uintptr_t>(pixels); }

// Holds when each of the kLZWSlack bytes after the pixel data is zero. A new buffer must zero its
// slack as well as its pixels, because the decoder may write there.
bool SlackIsZero(const TGIFSubImage& frame) {
    const std::uint8_t* end = frame.PixelData() + frame.PixelDataSize();
    return std::all_of(end, end + gif::kLZWSlack, [](std::uint8_t b) { return b == 0; });
}

// The first frame of an image comes from the heap whatever its size. After the 2,250,000 bytes of
// a 1500 x 1500 frame, the image is past its heap share. Every 512 KiB frame from then on is
// carved from a chunk.
TEST(GifPixelArena, FramesPastTheImagesFirst2MiBAreCarvedFromHugePageChunks) {
    SKIP_WITHOUT_CHUNKS();
    const std::int64_t before = MappedPixelBytes();
    {
        TGIFImage image;
        // A still picture of any size comes from the heap.
        AddFrame(image, 1500, 1500);
        EXPECT_EQ(MappedPixelBytes(), before);

        // This is the first buffer carved after the heap share. It opens a chunk, and its pixels
        // start on a 2 MiB boundary.
        const TGIFSubImage& first = AddFrame(image, 1024, 512);
        EXPECT_EQ(MappedPixelBytes(), before + 2 * kMiB);
        EXPECT_EQ(Address(first.PixelData()) % (2 * kMiB), 0u);
        const TGIFSubImage& second = AddFrame(image, 1024, 512);
        // Each buffer in a chunk starts at least kLZWSlack bytes past the end of the one before.
        // One frame's slack therefore never covers the next frame's pixels.
        EXPECT_GE(second.PixelData(), first.PixelData() + first.PixelDataSize() + gif::kLZWSlack);
        AddFrame(image, 1024, 512);
        EXPECT_EQ(MappedPixelBytes(), before + 2 * kMiB) << "three frames share a chunk";

        // Four buffers of 524288 bytes alone would fill the 2 MiB chunk. With their slack and
        // alignment added, only three fit.
        AddFrame(image, 1024, 512);
        EXPECT_EQ(MappedPixelBytes(), before + 4 * kMiB) << "the fourth starts a chunk";
        const TGIFSubImage& large = AddFrame(image, 1500, 1500);
        // 1500 x 1500 is 2,250,000 bytes, more than one huge page. The new chunk is therefore 4
        // MiB, which takes the total from 4 to 8 MiB.
        EXPECT_EQ(MappedPixelBytes(), before + 8 * kMiB) << "2.25 MB take a chunk of two huge pages";
        EXPECT_EQ(Address(large.PixelData()) % (2 * kMiB), 0u);
    }
    // Leaving the scope destroys the image and all its frames, so each chunk is unmapped again.
    EXPECT_EQ(MappedPixelBytes(), before);
}

// The odd sizes leave the carving offset off any natural boundary, which puts the alignment
// rounding to the test. The second pass checks a buffer made again in a chunk that already held
// one.
TEST(GifPixelArena, BuffersAreAlignedWithZeroSlackAlsoWhereAChunkIsCarvedAgain) {
    SKIP_WITHOUT_CHUNKS();
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {3, 7}, {1000, 999}, {1024, 512}};
    for (const auto& size : sizes) {
        TGIFImage image;
        FillHeapShare(image);
        TGIFSubImage& frame = AddFrame(image, size.width, size.height);
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " pass " << pass);
            EXPECT_EQ(Address(frame.PixelData()) % gif::kPixelBufferAlignment, 0u);
            EXPECT_TRUE(SlackIsZero(frame));
            const std::uint8_t *start = frame.PixelData(), *end = start + frame.PixelDataSize();
            EXPECT_TRUE(std::all_of(start, end, [](std::uint8_t b) { return b == 0; }));
            // The decoder may write into the slack; the next buffer there must not see it.
            std::fill(frame.PixelData(), frame.PixelData() + frame.PixelDataSize() + gif::kLZWSlack, 0xFF);
            Internal(frame).NewImage();
        }
    }
}

// a and b share one 2 MiB chunk, and the large frame maps a 4 MiB chunk of its own. Each chunk
// goes away only when its last buffer is freed.
TEST(GifPixelArena, AChunkIsUnmappedWhenItsLastBufferGoes) {
    SKIP_WITHOUT_CHUNKS();
    const std::int64_t before = MappedPixelBytes();
    TGIFImage image;
    FillHeapShare(image);
    TGIFSubImage* a = &AddFrame(image, 1024, 512);
    TGIFSubImage* b = &AddFrame(image, 1024, 512);
    delete a;
    EXPECT_EQ(MappedPixelBytes(), before + 2 * kMiB) << "b still lives in the chunk";
    AddFrame(image, 1500, 1500);
    EXPECT_EQ(MappedPixelBytes(), before + 6 * kMiB);
    // b is the last buffer in the first chunk. Freeing it unmaps that chunk, so 6 MiB drops to 4
    // MiB.
    Internal(*b).FreeImage();
    EXPECT_EQ(MappedPixelBytes(), before + 4 * kMiB) << "the first chunk went with b's buffer";
    Internal(image).Clear();
    EXPECT_EQ(MappedPixelBytes(), before) << "a cleared image keeps no chunk";
}

TEST(GifPixelArena, ABufferOutlivesItsImageAndMayBeFreedOnAnotherThread) {
    SKIP_WITHOUT_CHUNKS();
    const std::int64_t before = MappedPixelBytes();
    gif::TPixelChunk* current = nullptr;
    // The request is made as if the image already held kPixelChunkThreshold bytes. The next
    // expectation shows that it lands in a new 2 MiB chunk.
    gif::TPixelBuffer buffer = gif::AllocatePixels(&current, 1000, gif::kPixelChunkThreshold);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(MappedPixelBytes(), before + 2 * kMiB);
    // Giving up the image's current chunk does not unmap it while a buffer still lives in it.
    gif::ReleasePixelChunk(current);  // the image is gone
    EXPECT_EQ(MappedPixelBytes(), before + 2 * kMiB);
    // After the image has let go, all 1000 + kLZWSlack bytes can still be written.
    std::fill_n(buffer.get(), 1000 + gif::kLZWSlack, 7);
    // The buffer is moved to another thread and freed there. Because it is the chunk's last
    // buffer, the chunk is unmapped from that thread.
    std::thread([owned = std::move(buffer)]() mutable { owned.reset(); }).join();
    EXPECT_EQ(MappedPixelBytes(), before);
}

TEST(GifPixelArena, AFrameMadeAgainAndAgainDoesNotGrowTheMappings) {
    SKIP_WITHOUT_CHUNKS();
    const std::int64_t before = MappedPixelBytes();
    TGIFImage image;
    FillHeapShare(image);
    TGIFSubImage& alone = AddFrame(image, 1024, 512);
    // The frame is alone in its chunk, so each NewImage carves the same chunk again. The mapping
    // stays at one 2 MiB chunk.
    for (int i = 0; i < 100; ++i) Internal(alone).NewImage();
    EXPECT_EQ(MappedPixelBytes(), before + 2 * kMiB) << "a chunk with no other buffer is carved again";

    // A frame that stays keeps its chunk; the one made again moves on through
    // new chunks, and each is given back as it leaves.
    AddFrame(image, 1024, 512);
    std::int64_t most = 0;
    for (int i = 0; i < 100; ++i) {
        // i % 3 cycles through heights of 400, 450 and 500, so the buffer changes size on every
        // pass. most records the peak of the mapped bytes.
        Internal(alone).SetBounds(4, 400 + i % 3 * 50);
        most = std::max(most, MappedPixelBytes() - before);
    }
    // The peak is at most the kept frame's chunk plus one chunk for the frame being made again.
    EXPECT_LE(most, 4 * kMiB);
}

TEST(GifPixelArena, FramesDecodedIntoChunksKeepTheirPixels) {
    constexpr int kWidth = 1024, kHeight = 512, kFrames = 6;
    GifBytes g = Start(kWidth, kHeight);
    std::vector<Bytes> expected;
    for (int f = 0; f < kFrames; ++f) {
        Bytes pixels(kWidth * kHeight);
        // Each frame gets its own pattern: the column is divided by f + 1 and offset by f. Taking
        // mod 4 keeps every value within 2-bit codes.
        for (int i = 0; i < kWidth * kHeight; ++i)
            pixels[i] = static_cast<std::uint8_t>((i / kWidth * 3 + i % kWidth / (f + 1) + f) % 4);
        g.Frame(kWidth, kHeight, 2, pixels);
        expected.push_back(std::move(pixels));
    }
    g.Trailer();
    const std::int64_t before = MappedPixelBytes();
    const Loaded loaded = LoadBoth(g.bytes);
    ASSERT_EQ(loaded.error, "");
    ASSERT_EQ(loaded.image->Images().Count(), kFrames);
    // Six frames of 512 KiB each: the first four fill the heap share, and the last two share one
    // chunk.
    if (gif::kPixelChunksEnabled) {
        EXPECT_EQ(MappedPixelBytes(), before + 2 * kMiB) << "the last two frames share a chunk";
    }
    // Each decoded frame must equal its source. This shows that writes into one frame's slack
    // never reach a neighbouring frame's pixels.
    for (int f = 0; f < kFrames; ++f) EXPECT_EQ(loaded.Pixels(f), expected[f]) << "frame " << f;
}

}  // namespace
