// The LZW decoder: code widths, the table limits, the string being defined,
// interlacing, short and damaged data, and where the stream is left. Every
// case runs through both paths of the decoder and must come out the same.
#include <gtest/gtest.h>

#include "tests/gif/GifTestSupport.h"

using namespace giftest;

namespace {

// A 4-colour GIF with one frame of the given size whose image data is built
// from raw codes (or bytes) by the caller.
Bytes WithImageData(int width, int height, const Bytes& data, int minCodeSize = 2, int packed = 0,
                    int chunk = 255, bool terminator = true) {
    GifBytes g = Start(width, height);
    g.Descriptor(0, 0, width, height, packed).ImageData(minCodeSize, data, chunk, terminator).Trailer();
    return g.bytes;
}

TEST(LZWDecoder, DataWithoutALeadingClearOrWithSeveralClearsDecodesTheSame) {
    const Bytes pixels = {0, 1, 2, 3, 3, 3, 3, 2, 1, 0, 0, 1};
    CodeWriter without;  // min code size 2: clear 4, end 5, codes 3 bits wide
    // 0 1 2 at 3 bits make entries 6 (0 1) and 7 (1 2): the width is 4 from here.
    without.Put(0, 3).Put(1, 3).Put(2, 3).Put(3, 4).Put(3, 4);  // entries 8 (2 3), 9 (3 3)
    without.Put(9, 4).Put(2, 4).Put(1, 4).Put(0, 4).Put(6, 4).Put(5, 4);
    const Loaded a = LoadBoth(WithImageData(12, 1, without.Data()));
    EXPECT_EQ(a.Pixels(0), pixels);

    CodeWriter clears;
    clears.Put(4, 3).Put(4, 3).Put(4, 3);
    clears.Put(0, 3).Put(1, 3).Put(2, 3).Put(3, 4).Put(3, 4);
    clears.Put(9, 4).Put(2, 4).Put(1, 4).Put(0, 4).Put(6, 4).Put(5, 4);
    EXPECT_EQ(LoadBoth(WithImageData(12, 1, clears.Data())).Pixels(0), pixels);
}

TEST(LZWDecoder, CodeWidthsForMinimumCodeSizeTwo) {
    // Clear 4 and end 5 at 3 bits; the width grows to 4 once entry 7 is made
    // (next free code 8) and to 5 once entry 15 is made.
    CodeWriter w;
    w.Put(4, 3).Put(1, 3);               // first code: no entry
    w.Put(2, 3).Put(3, 3);               // entries 6 (1 2) and 7 (2 3): next free 8, width 4
    for (int i = 0; i < 8; ++i) w.Put(i % 4, 4);  // entries 8..15: next free 16, width 5
    w.Put(6, 5).Put(5, 5);
    const Loaded l = LoadBoth(WithImageData(13, 1, w.Data()));
    EXPECT_EQ(l.error, "");
    EXPECT_TRUE(l.warnings.empty());
    EXPECT_EQ(l.Pixels(0), (Bytes{1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 1, 2}));
}

// Codes for min code size 8 written with the widths the table growth asks for.
struct Growing {
    CodeWriter w;
    int next = 258, width = 9;
    bool first = true;
    void Data(int code) {
        w.Put(code, width);
        if (first) {
            first = false;
            return;
        }
        if (next <= 4095) {
            ++next;
            if (next >= (1 << width) && (1 << width) <= 4095) ++width;
        }
    }
};

TEST(LZWDecoder, CodeWidthsForMinimumCodeSizeEightAndTheFullTable) {
    Growing g;
    g.w.Put(256, 9);
    Bytes expected;
    // 3839 root codes define entries 258 .. 4095 with widths 9, 10, 11, 12.
    for (int i = 0; i < 3839; ++i) {
        g.Data(i % 200);
        expected.push_back(static_cast<std::uint8_t>(i % 200));
    }
    EXPECT_EQ(g.next, 4096);
    EXPECT_EQ(g.width, 12);
    // Entry 4095 holds the last two roots; the table is full, so these make
    // no entries and stay 12 bits wide.
    g.Data(4095);
    expected.insert(expected.end(), {static_cast<std::uint8_t>(3837 % 200), static_cast<std::uint8_t>(3838 % 200)});
    g.Data(7);
    expected.push_back(7);
    g.Data(258);  // entry 258 = roots 0 1
    expected.insert(expected.end(), {0, 1});
    g.w.Put(257, 12);
    GifBytes gif;
    gif.Header().Screen(static_cast<int>(expected.size()), 1, 0x87).ColorTable(256);
    gif.Descriptor(0, 0, static_cast<int>(expected.size()), 1).ImageData(8, g.w.Data()).Trailer();
    const Loaded l = LoadBoth(gif.bytes);
    EXPECT_EQ(l.error, "");
    EXPECT_TRUE(l.warnings.empty());
    EXPECT_EQ(l.Pixels(0), expected);
}

TEST(LZWDecoder, MinimumCodeSizeAboveEightBehavesLikeEight) {
    const Bytes pixels = {10, 200, 10, 200, 10, 200, 7};
    const Bytes codes = EncodeLZW(8, pixels);
    for (int size : {9, 12, 255}) {
        GifBytes g;
        g.Header().Screen(7, 1, 0x87).ColorTable(256);
        g.Descriptor(0, 0, 7, 1).ImageData(size, codes).Trailer();
        const Loaded l = LoadBoth(g.bytes);
        EXPECT_EQ(l.Pixels(0), pixels) << size;
        EXPECT_TRUE(l.warnings.empty());
    }
}

TEST(LZWDecoder, CodeEqualToTheNextFreeCodeIsThePreviousStringAndItsFirstByte) {
    CodeWriter w;
    w.Put(4, 3).Put(1, 3).Put(2, 3);  // 1, 2; entry 6 = 1 2
    w.Put(6, 3);                      // 1 2; entry 7 = 2 1; next free 8, width 4
    w.Put(8, 4);                      // the entry being defined: 1 2 1
    w.Put(5, 4);
    EXPECT_EQ(LoadBoth(WithImageData(7, 1, w.Data())).Pixels(0), (Bytes{1, 2, 1, 2, 1, 2, 1}));
}

TEST(LZWDecoder, InterlacedRowsArriveInPassOrder) {
    const std::pair<int, Bytes> cases[] = {
        {1, {0}}, {2, {0, 1}}, {3, {0, 2, 1}}, {5, {0, 4, 2, 1, 3}},
        {11, {0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9}},
    };
    for (const auto& [height, order] : cases) {
        // Row r of the data (in arrival order) is filled with the value r.
        Bytes data;
        for (int r = 0; r < height; ++r) data.insert(data.end(), 3, static_cast<std::uint8_t>(r));
        GifBytes g;
        g.Header().Screen(3, height, 0x87).ColorTable(256);
        g.Descriptor(0, 0, 3, height, 0x40).ImageData(8, EncodeLZW(8, data)).Trailer();
        const Loaded l = LoadBoth(g.bytes);
        Bytes expected(3 * height);
        for (int i = 0; i < height; ++i)
            for (int c = 0; c < 3; ++c) expected[order[i] * 3 + c] = static_cast<std::uint8_t>(i);
        EXPECT_EQ(l.Pixels(0), expected) << "height " << height;
    }
}

TEST(LZWDecoder, ShortDataLeavesTheFillIndex) {
    // Five pixels for a 3 x 3 frame, then the end code.
    const Bytes codes = EncodeLZW(2, {1, 1, 2, 2, 3});
    for (bool transparent : {false, true}) {
        GifBytes g = Start(3, 3);
        if (transparent) g.GraphicControl(0x01, 0, 2);
        g.Descriptor(0, 0, 3, 3).ImageData(2, codes).Trailer();
        const Loaded l = LoadBoth(g.bytes);
        EXPECT_TRUE(l.warnings.empty());
        const std::uint8_t fill = transparent ? 2 : 0;
        EXPECT_EQ(l.Pixels(0), (Bytes{1, 1, 2, 2, 3, fill, fill, fill, fill})) << transparent;
    }
}

TEST(LZWDecoder, TerminatorBeforeTheEndCodeReportsUnderRuns) {
    // Four pixels' codes and no end code, for a frame of eight pixels.
    CodeWriter w;
    w.Put(4, 3).Put(1, 3).Put(2, 3).Put(3, 3).Put(0, 3);  // 12 bits: two bytes
    const Loaded l = LoadBoth(WithImageData(4, 2, w.Data()));
    EXPECT_EQ(l.error, "");
    EXPECT_EQ(l.Pixels(0), (Bytes{1, 2, 3, 0, 0, 0, 0, 0}));
    const Warning underRun{"TGIFSubImage", "Decoder bit buffer under-run"};
    EXPECT_EQ(l.warnings, (std::vector<Warning>{underRun, underRun}));
}

TEST(LZWDecoder, SubBlockLongerThanTheStreamWarnsAndUsesWhatIsLeft) {
    Bytes bytes = WithImageData(4, 1, EncodeLZW(2, {1, 2, 3, 1}), 2, 0, 255, false);
    bytes[bytes.size() - 2 - EncodeLZW(2, {1, 2, 3, 1}).size()] = 40;  // announce 40 bytes
    const Loaded l = LoadBoth(bytes);
    EXPECT_EQ(l.Pixels(0), (Bytes{1, 2, 3, 1}));
    ASSERT_FALSE(l.warnings.empty());
    EXPECT_EQ(l.warnings[0], (Warning{"TGIFSubImage", "Premature end of data"}));
}

TEST(LZWDecoder, MissingMinimumCodeSizeLeavesTheFill) {
    GifBytes g = Start(2, 2);
    g.GraphicControl(0x01, 0, 3).Descriptor(0, 0, 2, 2);
    const Loaded l = LoadBoth(g.bytes);
    EXPECT_EQ(l.error, "");
    EXPECT_TRUE(l.warnings.empty());
    EXPECT_EQ(l.Pixels(0), (Bytes{3, 3, 3, 3}));
}

TEST(LZWDecoder, EndCodeAtTheLastBitLeavesTheStreamAfterTheTerminator) {
    // 1 2 3 at 3 bits (entry 7 makes the width 4), 0 1 at 4 bits, end code at
    // 4 bits: the end code's last bit is bit 24, the last bit of the data.
    CodeWriter w;
    w.Put(4, 3).Put(1, 3).Put(2, 3).Put(3, 3).Put(0, 4).Put(1, 4).Put(5, 4);
    ASSERT_EQ(w.BitCount(), 24);
    for (int chunk : {1, 2, 3}) {
        GifBytes g = Start(5, 1);
        g.Descriptor(0, 0, 5, 1).ImageData(2, w.Data(), chunk);
        const auto frameEnd = static_cast<std::int64_t>(g.bytes.size());
        g.Byte(0x42);  // the frame must not read this
        for (gif::TLZWPath path : {gif::lpFast, gif::lpExact}) {
            platform::TReadOnlyMemoryStream stream(g.bytes.data(), static_cast<std::int64_t>(g.bytes.size()));
            gif::TGIFImage image;
            Internal(image).DecoderPath() = path;
            Internal(image).Header().LoadFromStream(stream);
            const std::unique_ptr<gif::TGIFSubImage> owned(gif::TInternal<gif::TGIFSubImage>::NewFrame(&image));
            gif::TGIFSubImage& frame = *owned;
            Internal(frame).LoadFromStream(stream);
            EXPECT_EQ(stream.Position(), frameEnd) << "chunk " << chunk << " path " << path;
            EXPECT_EQ(Bytes(frame.PixelData(), frame.PixelData() + 5), (Bytes{1, 2, 3, 0, 1}));
        }
    }
}

TEST(LZWDecoder, MoreCodesThanPixelsLeaveTheRestOfTheDataUnread) {
    // Codes for sixteen pixels into a frame of four, one byte per sub-block;
    // the final request reads one more code and the reader then meets the
    // rest of the data, whose first size byte is no block type.
    GifBytes g = Start(4, 1);
    g.Descriptor(0, 0, 4, 1).ImageData(2, EncodeLZW(2, {1, 2, 3, 0, 1, 2, 3, 0, 3, 3, 2, 2, 1, 1, 0, 0}), 1).Trailer();
    const Loaded l = LoadBoth(g.bytes);
    EXPECT_EQ(l.Pixels(0), (Bytes{1, 2, 3, 0}));
    ASSERT_FALSE(l.warnings.empty());
    EXPECT_EQ(l.warnings[0], (Warning{"TGIFImageList", "Unknown GIF block type"}));
    EXPECT_EQ(l.image->Images().Count(), 1);
}

TEST(LZWDecoder, PixelValuesAboveTwoFiftyFiveKeepTheirLowByte) {
    // With min code size 8 the first code after a clear is taken as a pixel
    // even when it is no root: 300 is stored as 44.
    CodeWriter w;
    w.Put(256, 9).Put(300, 9).Put(257, 9);
    GifBytes g;
    g.Header().Screen(1, 1, 0x87).ColorTable(256);
    g.Descriptor(0, 0, 1, 1).ImageData(8, w.Data()).Trailer();
    const Loaded l = LoadBoth(g.bytes);
    EXPECT_EQ(l.Pixels(0), Bytes{44});
}

TEST(LZWDecoder, SelfReferencingEntryFailsAsCircular) {
    CodeWriter w;
    w.Put(4, 3).Put(0, 3);  // first code 0
    w.Put(7, 3);            // beyond the table: 0 0; entry 6 = 0 0; previous code 7
    w.Put(1, 3);            // entry 7 gets prefix 7: itself; width 4
    w.Put(7, 4);            // walking entry 7 meets itself
    w.Put(5, 4);
    const Loaded l = LoadBoth(WithImageData(8, 1, w.Data()));
    EXPECT_EQ(l.error, "Circular decoder table entry");
    EXPECT_EQ(l.image->Images().Count(), 0);
    EXPECT_EQ(l.position, 0);
}

TEST(LZWDecoder, LoopThroughSeveralEntriesEndsAtTheStackLimit) {
    // Min code size 3: clear 8, end 9, codes 4 bits wide throughout.
    CodeWriter w;
    w.Put(8, 4).Put(0, 4);  // first code 0
    w.Put(12, 4);           // beyond the table; entry 10; previous code 12
    w.Put(11, 4);           // the entry being defined: entry 11 gets prefix 12
    w.Put(1, 4);            // entry 12 gets prefix 11: 11 and 12 lead to each other
    w.Put(11, 4);           // walking 11 never reaches a root
    w.Put(9, 4);
    GifBytes g;
    g.Header().Screen(64, 1, 0x82).ColorTable(8);
    g.Descriptor(0, 0, 64, 1).ImageData(3, w.Data()).Trailer();
    const Loaded l = LoadBoth(g.bytes);
    EXPECT_EQ(l.error, "Circular decoder table entry");
}

TEST(LZWDecoder, EveryTruncationOfARealFileDecodesAlikeOnBothPaths) {
    GifBytes g = Start(16, 16);
    Bytes pixels(256);
    for (int i = 0; i < 256; ++i) pixels[i] = static_cast<std::uint8_t>((i * 7 / 5 + i / 16) % 4);
    g.GraphicControl(0x01, 10, 1).Frame(16, 16, 2, pixels, 0x40).Frame(16, 16, 2, pixels).Trailer();
    for (std::size_t size = 0; size <= g.bytes.size(); ++size) {
        SCOPED_TRACE(size);
        LoadBoth(Bytes(g.bytes.begin(), g.bytes.begin() + static_cast<std::ptrdiff_t>(size)));
    }
}

TEST(LZWDecoder, SmallSubBlocksAndEveryByteFlippedDecodeAlikeOnBothPaths) {
    Bytes pixels(300);
    for (int i = 0; i < 300; ++i) pixels[i] = static_cast<std::uint8_t>((i / 3 + i % 5) % 4);
    for (int chunk : {1, 2, 3, 7}) {
        GifBytes g = Start(20, 15);
        g.Descriptor(0, 0, 20, 15).ImageData(2, EncodeLZW(2, pixels), chunk).Trailer();
        EXPECT_EQ(LoadBoth(g.bytes).Pixels(0), pixels) << chunk;
    }
    GifBytes g = Start(20, 15);
    g.Descriptor(0, 0, 20, 15).ImageData(2, EncodeLZW(2, pixels), 40).Trailer();
    for (std::size_t at = 22; at < g.bytes.size(); ++at) {
        for (int bit : {0, 3, 7}) {
            Bytes damaged = g.bytes;
            damaged[at] ^= static_cast<std::uint8_t>(1 << bit);
            SCOPED_TRACE(testing::Message() << "byte " << at << " bit " << bit);
            LoadBoth(damaged);
        }
    }
}

}  // namespace

// Image data of many KiB in sub-blocks whose sizes follow a pattern, so that
// codes meet the ends of short sub-blocks and of the read window everywhere.
Bytes NoiseFrameInSubBlocks(const Bytes& pixels, int side, const std::vector<int>& sizes, std::size_t cut = 0) {
    GifBytes g;
    g.Header().Screen(side, side, 0x87).ColorTable(256);
    g.Descriptor(0, 0, side, side).Byte(8);
    const Bytes codes = EncodeLZW(8, pixels);
    for (std::size_t at = 0, k = 0; at < codes.size(); ++k) {
        const std::size_t n = std::min<std::size_t>(sizes[k % sizes.size()], codes.size() - at);
        g.SubBlock(Bytes(codes.begin() + static_cast<std::ptrdiff_t>(at), codes.begin() + static_cast<std::ptrdiff_t>(at + n)));
        at += n;
    }
    g.Byte(0).Trailer();
    if (cut) g.bytes.resize(cut);
    return g.bytes;
}

TEST(LZWDecoder, LongDataInSubBlocksOfEverySizeDecodesAlikeOnBothPaths) {
    constexpr int kSide = 96;
    Bytes pixels(kSide * kSide);
    std::uint32_t seed = 12345;
    for (std::uint8_t& p : pixels) p = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 24);
    // With sub-blocks of two bytes or more every code fits what the exact path
    // has read, so the pixels are the picture's; one-byte sub-blocks bring the
    // exact path's quirks, which the fast path must show alike.
    const struct {
        std::vector<int> sizes;
        bool wellFormed;
    } cases[] = {{{255}, true}, {{2}, true}, {{254, 3, 255, 17}, true},
                 {{255, 1, 255, 2}, false}, {{3, 1, 1, 254}, false}, {{16, 1}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first size " << c.sizes[0] << " of " << c.sizes.size());
        const Bytes bytes = NoiseFrameInSubBlocks(pixels, kSide, c.sizes);
        const Loaded l = LoadBoth(bytes);
        if (c.wellFormed) {
            EXPECT_EQ(l.Pixels(0), pixels);
        }
        // Cut short at places spread over the data: the fast path's window
        // meets the end of the file in every state.
        for (std::size_t cut = 800; cut < bytes.size(); cut += 1531) LoadBoth(NoiseFrameInSubBlocks(pixels, kSide, c.sizes, cut));
    }
}

TEST(LZWDecoder, FramesWithOtherCodeSizesShareNothingThroughTheTables) {
    // The first frame's entries 6 and up lie where the second frame's roots are.
    Bytes small(400), large(400);
    for (int i = 0; i < 400; ++i) {
        small[i] = static_cast<std::uint8_t>((i / 2 + i / 7) % 4);
        large[i] = static_cast<std::uint8_t>(i * 13 % 256);
    }
    GifBytes g;
    g.Header().Screen(20, 20, 0x87).ColorTable(256);
    g.Frame(20, 20, 2, small).Frame(20, 20, 8, large).Frame(20, 20, 2, small).Trailer();
    const Loaded l = LoadBoth(g.bytes);
    EXPECT_EQ(l.Pixels(0), small);
    EXPECT_EQ(l.Pixels(1), large);
    EXPECT_EQ(l.Pixels(2), small);
}
