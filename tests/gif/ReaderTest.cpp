// The stream reader: signature rules, block sequence leniencies, extensions,
// the size fix-up, warnings, errors and progress.
#include <gtest/gtest.h>

#include "tests/gif/GifTestSupport.h"

using namespace giftest;
using gif::TGIFAppExtNSLoop;
using gif::TGIFCommentExtension;
using gif::TGIFGraphicControlExtension;
using gif::TGIFUnknownAppExtension;
using platform::TProgressStage;

namespace {

// One 2 x 2 frame of pixels 0 1 / 2 3.
GifBytes& OneFrame(GifBytes& g) { return g.Frame(2, 2, 2, {0, 1, 2, 3}); }

// The signature is matched without regard to case, and any three bytes are taken as the version.
// In every case the screen width 7 is read.
TEST(GifReader, SignatureInSmallLettersAndAnyVersionLoad) {
    for (const char* header : {"gif89a", "GiF87a", "GIFxyz"}) {
        GifBytes g;
        g.Header(header).Screen(7, 5);
        const Loaded l = Load(g.bytes);
        EXPECT_EQ(l.error, "") << header;
        EXPECT_EQ(l.image->Width(), 7) << header;
    }
}

// The reader looks for the signature in the first five positions. With five leading bytes it
// fails, and the stream position goes back to 0, where the load began.
TEST(GifReader, FourBytesBeforeTheSignatureAreSkippedFiveAreNot) {
    GifBytes four;
    four.Byte(1).Byte(2).Byte(3).Byte(4).Header().Screen(3, 2);
    EXPECT_EQ(Load(four.bytes).error, "");
    GifBytes five;
    five.Byte(1).Byte(2).Byte(3).Byte(4).Byte(5).Header().Screen(3, 2);
    const Loaded l = Load(five.bytes);
    EXPECT_EQ(l.error, "Invalid GIF signature");
    EXPECT_EQ(l.position, 0);
}

// 13 bytes are a 6-byte header plus a 7-byte screen descriptor with no table. That is enough for
// an empty image that takes the screen's size.
TEST(GifReader, ThirteenByteFileIsAnEmptyImageWithoutWarnings) {
    GifBytes g;
    g.Header().Screen(640, 480);
    ASSERT_EQ(g.bytes.size(), 13u);
    const Loaded l = Load(g.bytes);
    EXPECT_EQ(l.error, "");
    EXPECT_TRUE(l.warnings.empty());
    EXPECT_TRUE(l.image->Empty());
    EXPECT_EQ(l.image->Width(), 640);
    EXPECT_EQ(l.image->Height(), 480);
}

TEST(GifReader, ShortHeaderFailsWithPrematureEnd) {
    GifBytes g;
    // Flags 0x81 announce a global table with size field 1, that is 2^(1+1) = 4 entries of 3
    // bytes.
    g.Header().Screen(4, 4, 0x81).ColorTable(3);  // the table needs 4 entries
    EXPECT_EQ(Load(g.bytes).error, "Premature end of data");
}

// Stray zero bytes are skipped without a warning. The position ends at the stream's end because
// the trailer is the last byte read.
TEST(GifReader, ZeroBytesBetweenBlocksAndBeforeTheTrailerAreSkippedSilently) {
    GifBytes g = Start(2, 2);
    g.Byte(0).Byte(0);
    OneFrame(g).Byte(0).Byte(0).Byte(0);
    OneFrame(g).Byte(0).Trailer();
    const Loaded l = Load(g.bytes);
    EXPECT_EQ(l.error, "");
    EXPECT_TRUE(l.warnings.empty());
    EXPECT_EQ(l.image->Images().Count(), 2);
    EXPECT_EQ(l.position, static_cast<std::int64_t>(g.bytes.size()));
}

TEST(GifReader, MissingTrailerIsSilentAndBytesAfterTheTrailerAreNotRead) {
    GifBytes g = Start(2, 2);
    OneFrame(g);
    const Loaded noTrailer = Load(g.bytes);
    EXPECT_EQ(noTrailer.error, "");
    EXPECT_TRUE(noTrailer.warnings.empty());
    EXPECT_EQ(noTrailer.image->Images().Count(), 1);

    // The trailer's end is recorded before the two extra bytes are appended. The load must stop
    // there.
    const auto trailerEnd = static_cast<std::int64_t>(g.Trailer().bytes.size());
    g.Byte(0x42).Byte(0x99);
    const Loaded l = Load(g.bytes);
    EXPECT_TRUE(l.warnings.empty());
    EXPECT_EQ(l.position, trailerEnd);
}

// A comment with no image after it still makes a frame: one with no pixels and width 0, which
// holds only that extension.
TEST(GifReader, ExtensionsAfterTheLastImageFormAFrameOfTheirOwn) {
    GifBytes g = Start(2, 2);
    OneFrame(g).Comment({"end"}).Trailer();
    const Loaded l = Load(g.bytes);
    ASSERT_EQ(l.image->Images().Count(), 2);
    const auto& last = l.Frame(1);
    EXPECT_TRUE(last.Empty());
    EXPECT_EQ(last.Width(), 0);
    ASSERT_EQ(last.Extensions().Count(), 1);
    auto* comment = dynamic_cast<TGIFCommentExtension*>(last.Extensions().GetExtension(0));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->Text, std::vector<std::string>{"end"});
}

TEST(GifReader, ZeroSizeFrameTakesTheScreenSizeWithAWarning) {
    GifBytes g = Start(3, 2);
    // The width is 0 and the height 5. The reader replaces both with the screen's 3 x 2, warns,
    // and the six encoded pixels fill that.
    g.Descriptor(0, 0, 0, 5).ImageData(2, EncodeLZW(2, {1, 2, 3, 0, 1, 2})).Trailer();
    const Loaded l = Load(g.bytes);
    EXPECT_EQ(l.error, "");
    EXPECT_EQ(l.warnings, (std::vector<Warning>{{"TGIFSubImage", "Image exceeds Logical Screen size"}}));
    EXPECT_EQ(l.Frame(0).Width(), 3);
    EXPECT_EQ(l.Frame(0).Height(), 2);
    EXPECT_EQ(l.Pixels(0), (Bytes{1, 2, 3, 0, 1, 2}));
}

TEST(GifReader, FrameBeyondTheScreenGrowsItSilently) {
    GifBytes g = Start(50, 4);
    // Left 10 plus width 100 gives a right edge of 110. The screen widens to 110 without a
    // warning, and the height 4 stays because 1 fits.
    g.Descriptor(10, 0, 100, 1).ImageData(2, EncodeLZW(2, Bytes(100, 3))).Trailer();
    const Loaded l = Load(g.bytes);
    EXPECT_TRUE(l.warnings.empty());
    EXPECT_EQ(l.image->Width(), 110);
    EXPECT_EQ(l.image->Height(), 4);
}

// 0x42 where a block should start ends the frame list with a warning. The trailer check then finds
// 0x42 too and warns a second time. Both frames read before it are kept.
TEST(GifReader, UnknownBlockTypeEndsTheFramesThenTheTrailerCheckWarns) {
    GifBytes g = Start(2, 2);
    OneFrame(g);
    OneFrame(g).Byte(0x42).Trailer();
    const Loaded l = Load(g.bytes);
    EXPECT_EQ(l.error, "");
    EXPECT_EQ(l.warnings, (std::vector<Warning>{{"TGIFImageList", "Unknown GIF block type"},
                                                {"TGIFTrailer", "Invalid Image trailer"}}));
    EXPECT_EQ(l.image->Images().Count(), 2);
}

// An unknown extension label throws. The stream goes back to where the load started, and the one
// ending progress report is at 0 percent.
TEST(GifReader, UnknownExtensionLabelFailsTheLoadRestoresThePositionAndEndsProgressAtZero) {
    GifBytes g = Start(2, 2);
    OneFrame(g);
    g.Byte(0x21).Byte(0x99).SubBlock({1, 2}).Byte(0);
    OneFrame(g).Trailer();
    Bytes prefixed = {9, 9, 9};  // the load starts where the stream stands
    prefixed.insert(prefixed.end(), g.bytes.begin(), g.bytes.end());
    gif::TGIFImage image;
    std::vector<int> percents;
    // Only the ending reports are kept, to check their percent.
    image.OnProgress = [&](platform::TObject*, TProgressStage stage, std::uint8_t percent, bool,
                           const platform::TRect&, const std::string&) {
        if (stage == TProgressStage::psEnding) percents.push_back(percent);
    };
    platform::TReadOnlyMemoryStream stream(prefixed.data(), static_cast<std::int64_t>(prefixed.size()));
    // The load starts at 3, past the prefix, so the restored position must be 3, not 0.
    stream.SetPosition(3);
    try {
        image.LoadFromStream(stream);
        FAIL() << "no exception";
    } catch (const gif::GIFException& e) {
        EXPECT_STREQ(e.what(), "Unknown extension type");
    }
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_EQ(percents, std::vector<int>{0});
    EXPECT_EQ(image.Images().Count(), 1);  // what was read before stays
}

// A block size of 10 is accepted as well as the usual 11. In both cases GetIdentifier keeps only
// the first 8 characters. The data sub-blocks are kept one by one with their sizes.
TEST(GifReader, UnregisteredApplicationExtensionsKeepTheirBlocks) {
    for (int blockSize : {11, 10}) {
        GifBytes g = Start(2, 2);
        const std::string ident = blockSize == 11 ? "LIRVANE1.0x" : "LIRVANE1.0";
        g.Application(ident, {{1, 2, 3}, {4}, {5, 6}}, blockSize);
        OneFrame(g).Trailer();
        const Loaded l = Load(g.bytes);
        ASSERT_EQ(l.error, "") << blockSize;
        auto* ext = dynamic_cast<TGIFUnknownAppExtension*>(l.Frame(0).Extensions().GetExtension(0));
        ASSERT_NE(ext, nullptr) << blockSize;
        ASSERT_EQ(ext->Blocks.size(), 3u);
        EXPECT_EQ(ext->Blocks[0]->Size(), 3);
        EXPECT_EQ(ext->Blocks[1]->Data()[0], 4);
        EXPECT_EQ(ext->GetIdentifier(), "LIRVANE1");
        EXPECT_EQ(l.Pixels(0), (Bytes{0, 1, 2, 3}));
    }
}

TEST(GifReader, ApplicationBlockSizeBelowTenIsRefused) {
    GifBytes g = Start(2, 2);
    // The size byte 9 is refused before any identifier bytes are read.
    g.Byte(0x21).Byte(0xFF).Byte(9).Header("NETSCAPE2").Byte(0);
    EXPECT_EQ(Load(g.bytes).error, "Unsupported Application Extension block size");
}

TEST(GifReader, LoopingExtensionSubBlocks) {
    struct Case {
        Bytes subBlock;
        int loopCount;
        std::uint32_t bufferSize;
        std::string error;
    };
    const Case cases[] = {
        {{0x01, 0x00, 0x00}, 0, 0, ""},
        {{0x01, 0x05, 0x00}, 5, 0, ""},
        {{0x01, 0x05}, 0, 0, "Invalid GIF data"},                   // ID 1 needs two bytes
        {{0x07, 0xAA, 0xBB, 0xCC}, 0, 0, ""},                       // unknown ID: skipped
        {{0x02, 0x10, 0x20, 0x30, 0x40}, 0, 0x40302010, ""},        // buffer size
        {{0x02, 0x10, 0x20, 0x30}, 0, 0, "Invalid GIF data"},       // ID 2 needs four bytes
        {{0x09, 0x07, 0x00, 0xEE}, 7, 0, ""},                       // ID 9 & 7 = 1; extra byte skipped
    };
    // Each case wraps its sub-block in a NETSCAPE2.0 extension in front of one frame. The cases
    // that fail stop after checking the error.
    for (const Case& c : cases) {
        GifBytes g = Start(2, 2);
        // The values are little-endian. For ID 2, the bytes 10 20 30 40 give 0x40302010. For ID 1,
        // 05 00 gives a loop count of 5.
        g.Application("NETSCAPE2.0", {c.subBlock});
        OneFrame(g).Trailer();
        const Loaded l = Load(g.bytes);
        EXPECT_EQ(l.error, c.error) << testing::PrintToString(c.subBlock);
        if (!c.error.empty()) continue;
        auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(l.Frame(0).Extensions().GetExtension(0));
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->LoopCount, c.loopCount);
        EXPECT_EQ(loop->BufferSizeHint, c.bufferSize);
        EXPECT_EQ(l.Pixels(0), (Bytes{0, 1, 2, 3}));
    }
}

TEST(GifReader, AnimextsIsALoopingExtensionToo) {
    GifBytes g = Start(2, 2);
    g.Application("ANIMEXTS1.0", {{1, 3, 0}, {1, 9, 0}});  // the last value read counts
    OneFrame(g).Trailer();
    const Loaded l = Load(g.bytes);
    auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(l.Frame(0).Extensions().GetExtension(0));
    ASSERT_NE(loop, nullptr);
    // The second sub-block's 9 replaces the first's 3.
    EXPECT_EQ(loop->LoopCount, 9);
    EXPECT_EQ(loop->GetIdentifier(), "ANIMEXTS");
}

TEST(GifReader, BadByteAfterAnExtensionWarnsAndIsTakenAsTheDescriptor) {
    GifBytes g = Start(2, 2);
    g.GraphicControl(0, 0, 0);
    // 0x42 stands where the image separator should.
    g.Byte(0x42).Word(0).Word(0).Word(2).Word(2).Byte(0).ImageData(2, EncodeLZW(2, {3, 2, 1, 0})).Trailer();
    const Loaded l = Load(g.bytes);
    EXPECT_EQ(l.error, "");
    EXPECT_EQ(l.warnings, (std::vector<Warning>{{"TGIFExtensionList", "Invalid extension introducer"}}));
    EXPECT_EQ(Internal(l.Frame(0)).Descriptor().Separator, 0x42);
    EXPECT_EQ(l.Pixels(0), (Bytes{3, 2, 1, 0}));
}

TEST(GifReader, GraphicControlTransparencyAndCutShortControlBlock) {
    GifBytes g = Start(2, 2);
    // Flags 0x09: bit 0 is transparency, and (0x09 >> 2) & 7 = 2 is the disposal, background.
    g.GraphicControl(0x09, 25, 3);  // transparent, disposal 2
    OneFrame(g).Trailer();
    const Loaded l = Load(g.bytes);
    EXPECT_TRUE(l.Frame(0).HasTransparency);
    ASSERT_NE(l.Frame(0).ControlExtension, nullptr);
    EXPECT_EQ(l.Frame(0).ControlExtension->GetDelay(), 25);
    EXPECT_EQ(l.Frame(0).ControlExtension->GetDisposal(), gif::dmBackground);
    EXPECT_EQ(l.Frame(0).ControlExtension->GetTransparentColorIndex(), 3);

    GifBytes cut = Start(2, 2);
    // The body ends after the flags 0x01 and the delay's low byte 7. The frame keeps the extension
    // with delay 7 and a warning, but HasTransparency stays false.
    cut.Byte(0x21).Byte(0xF9).Byte(4).Byte(0x01).Byte(7);  // stream ends inside the body
    const Loaded c = Load(cut.bytes);
    EXPECT_EQ(c.error, "");
    EXPECT_EQ(c.warnings, (std::vector<Warning>{{"TGIFGraphicControlExtension", "Premature end of data"}}));
    ASSERT_EQ(c.image->Images().Count(), 1);
    ASSERT_EQ(c.Frame(0).Extensions().Count(), 1);
    EXPECT_EQ(c.Frame(0).ControlExtension->GetDelay(), 7);
    EXPECT_FALSE(c.Frame(0).HasTransparency);
}

TEST(GifReader, ControlBlockSizeIsNotChecked) {
    // The size byte says 6, the body is the usual four bytes and a terminator.
    GifBytes g = Start(2, 2);
    // Bytes after the size byte: flags 0x01, delay 40 0, index 1, terminator 0. The four-byte body
    // is read whatever the size says, so the terminator still lines up; Record keeps the 6.
    g.Byte(0x21).Byte(0xF9).Byte(6).Byte(0x01).Byte(40).Byte(0).Byte(1).Byte(0);
    OneFrame(g).Trailer();
    const Loaded l = Load(g.bytes);
    EXPECT_EQ(l.error, "");
    EXPECT_TRUE(l.warnings.empty());
    ASSERT_EQ(l.image->Images().Count(), 1);
    ASSERT_NE(l.Frame(0).ControlExtension, nullptr);
    EXPECT_EQ(l.Frame(0).ControlExtension->Record().BlockSize, 6);
    EXPECT_EQ(l.Frame(0).ControlExtension->GetDelay(), 40);
    EXPECT_TRUE(l.Frame(0).HasTransparency);
    EXPECT_EQ(l.Pixels(0), (Bytes{0, 1, 2, 3}));
}

TEST(GifReader, CommentSubBlocksAreCutAtTheirFirstZeroByte) {
    GifBytes g = Start(2, 2);
    // Each sub-block becomes one line of text. The 'c' after the zero in the first is dropped.
    g.Byte(0x21).Byte(0xFE).SubBlock({'a', 'b', 0, 'c'}).SubBlock({'x', 'y', 'z'}).Byte(0);
    OneFrame(g).Trailer();
    const Loaded l = Load(g.bytes);
    auto* comment = dynamic_cast<TGIFCommentExtension*>(l.Frame(0).Extensions().GetExtension(0));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->Text, (std::vector<std::string>{"ab", "xyz"}));
}

// There is one starting report, one running report per frame from TGIFImageList, and one ending
// report. After the second frame only the trailer byte is left, so that report is at (size - 1) *
// 100 / size.
TEST(GifReader, ProgressStartsRunsPerFrameAndEnds) {
    GifBytes g = Start(2, 2);
    OneFrame(g);
    OneFrame(g).Trailer();
    const Loaded l = Load(g.bytes);
    ASSERT_EQ(l.progress.size(), 4u);
    EXPECT_EQ(l.progress[0].stage, TProgressStage::psStarting);
    EXPECT_EQ(l.progress[0].percent, 0);
    EXPECT_EQ(l.progress[1].stage, TProgressStage::psRunning);
    EXPECT_EQ(l.progress[1].sender, "TGIFImageList");
    EXPECT_FALSE(l.progress[1].redraw);
    EXPECT_EQ(l.progress[2].percent, platform::MulDiv(static_cast<int>(g.bytes.size()) - 1, 100,
                                                      static_cast<int>(g.bytes.size())));
    EXPECT_EQ(l.progress[3].stage, TProgressStage::psEnding);
    EXPECT_EQ(l.progress[3].percent, 100);
    EXPECT_TRUE(l.progress[3].redraw);
}

TEST(GifReader, ScreensPastTheSurfaceBudgetFailWhenTheirSizeIsRead) {
    // Four 32-bit surfaces of the screen's size against 512 MiB; the frames are 1 x 1.
    struct Case {
        const char* what;
        int screenWidth, screenHeight, firstLeft, firstTop, lastLeft, lastTop;
        const char* error;
        int framesRead;
    } const cases[] = {
        {"8000 x 8000 in the header", 8000, 8000, 0, 0, 0, 0,
         "GIF image needs 1024000000 bytes of drawing surfaces for a screen of 8000 x 8000 pixels; "
         "the limit is 536870912", 0},
        {"65535 x 65535 in the header", 0xFFFF, 0xFFFF, 0, 0, 0, 0,
         "GIF image needs 68717379600 bytes of drawing surfaces for a screen of 65535 x 65535 pixels; "
         "the limit is 536870912", 0},
        {"a frame that would grow the screen", 1, 1, 0, 0, 0xFFFE, 0xFFFE,
         "GIF image needs 68717379600 bytes of drawing surfaces for a screen of 65535 x 65535 pixels; "
         "the limit is 536870912", 1},
        {"a wide frame, then a tall one: each fits alone", 1, 1, 0xFFFE, 0, 0, 0xFFFE,
         "GIF image needs 68717379600 bytes of drawing surfaces for a screen of 65535 x 65535 pixels; "
         "the limit is 536870912", 1},
        {"3840 x 2160 fits", 3840, 2160, 0, 0, 3839, 2159, "", 2},
        {"5792 x 5792, the largest square, fits", 5792, 5792, 0, 0, 0, 0, "", 2},
    };
    // Four 4-byte surfaces make 16 bytes per pixel. 8000 x 8000 x 16 = 1,024,000,000 and 65535 x
    // 65535 x 16 = 68,717,379,600 both pass 536,870,912. 5792 squared x 16 = 536,756,224 fits,
    // while 5793 would need 536,941,584.
    for (const Case& c : cases) {
        GifBytes g;
        g.Header().Screen(c.screenWidth, c.screenHeight, 0x80).ColorTable(2);
        g.Descriptor(c.firstLeft, c.firstTop, 1, 1).ImageData(2, EncodeLZW(2, {1}));
        g.Descriptor(c.lastLeft, c.lastTop, 1, 1).ImageData(2, EncodeLZW(2, {1}));
        g.Trailer();
        const Loaded l = Load(g.bytes);
        EXPECT_EQ(l.error, c.error) << c.what;
        EXPECT_EQ(l.image->Images().Count(), c.framesRead) << c.what;
        // Every frame is 1 x 1, so the pixel bytes equal the number of frames read.
        EXPECT_EQ(Internal(*l.image).PixelBytes(), c.framesRead) << c.what;
    }
}

// The face's fuzzer's find: 82 bytes whose first frame is 63777 x 12 and
// whose second is 44 x 8448. The second is refused before its pixels are
// made; the first stays, and the screen stays the header's.
TEST(GifReader, FramesGrowingTheScreenTogetherPastTheBudgetFail) {
    platform::TMemoryStream file;
    file.LoadFromFile("gif/fuzz/face-grown-screen-1.gif");
    const Loaded l = Load(file.Bytes());
    // 63777 x 8448 x 16 = 8,620,609,536. The width comes from the first frame and the height from
    // the second.
    EXPECT_EQ(l.error, "GIF image needs 8620609536 bytes of drawing surfaces for a screen of 63777 x 8448 pixels; "
                       "the limit is 536870912");
    ASSERT_EQ(l.image->Images().Count(), 1);
    EXPECT_EQ(l.Frame(0).Width(), 63777);
    EXPECT_EQ(Internal(*l.image).PixelBytes(), 63777 * 12);
    // The refused growth is not kept, so the screen stays the header's 0 x 2.
    EXPECT_EQ(l.image->Width(), 0);
    EXPECT_EQ(l.image->Height(), 2);
}

TEST(GifReader, HostileSizesFailBeforeAnyAllocation) {
    // About 1 KiB: a screen of 65535 x 65535 and frames that each take it;
    // the surfaces' budget is lifted so that the frames' own is what stops it.
    GifBytes g;
    g.Header().Screen(0xFFFF, 0xFFFF, 0x80).ColorTable(2);
    while (g.bytes.size() < 1000) g.Descriptor(0, 0, 0, 0).ImageData(2, {0x04, 0x05});
    // The surface budget is restored before any expectation can fail, so later tests see the
    // default.
    const std::int64_t savedScreen = gif::GIFImageMaxScreenBytes;
    gif::GIFImageMaxScreenBytes = INT64_MAX;
    const Loaded l = Load(g.bytes);
    gif::GIFImageMaxScreenBytes = savedScreen;
    // One 65535 x 65535 frame already needs 4,294,836,225 bytes, more than 1 GiB. The load stops
    // before any pixels are made, and the position goes back to 0.
    EXPECT_EQ(l.error, "GIF image needs 4294836225 bytes of pixel data; the limit is 1073741824");
    EXPECT_EQ(Internal(*l.image).PixelBytes(), 0);
    EXPECT_EQ(l.position, 0);

    // Under the limit frames add up until one more would pass it.
    const std::int64_t saved = gif::GIFImageMaxPixelBytes;
    // Three 10 x 10 frames add up to 100, 200, then 300 bytes. The third passes 250 and is
    // refused; the first two stay.
    gif::GIFImageMaxPixelBytes = 250;
    GifBytes small = Start(10, 10);
    for (int i = 0; i < 3; ++i) small.Frame(10, 10, 2, Bytes(100, 1));
    const Loaded s = Load(small.bytes);
    gif::GIFImageMaxPixelBytes = saved;
    EXPECT_EQ(s.error, "GIF image needs 300 bytes of pixel data; the limit is 250");
    EXPECT_EQ(s.image->Images().Count(), 2);
    EXPECT_EQ(Internal(*s.image).PixelBytes(), 200);
}

}  // namespace
