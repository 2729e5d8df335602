// The C face as a C program meets it: opening from memory, a descriptor and a
// path; limits of its own per handle; errors and warnings as codes with the
// engine's texts; the extensions; indices and the composed screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "lirvane/gif.h"
#include "tests/gif/GifTestSupport.h"
#include "tests/gif/PainterTestSupport.h"

namespace {

using giftest::Bytes;
using giftest::GifBytes;

// Closes the handle when the case ends, whether or not the open gave one. The code stays -1 until
// something assigns it.
struct Opened {
    int code = -1;
    lirvane_gif* gif = nullptr;
    ~Opened() { lirvane_gif_close(gif); }
};

void OpenBytes(Opened& o, const Bytes& bytes, const lirvane_gif_limits* limits = nullptr) {
    // nullptr limits is what most tests pass. The error cases pass a filled lirvane_gif_limits.
    o.code = lirvane_gif_open_memory(bytes.data(), bytes.size(), limits, &o.gif);
}

int Frames(const lirvane_gif* gif) {
    lirvane_gif_screen screen;
    // A failing get_screen is recorded without stopping the test, and the count is still returned.
    EXPECT_EQ(lirvane_gif_get_screen(gif, &screen), LIRVANE_GIF_OK);
    return screen.frame_count;
}

// Three 10 x 10 frames of index 1.
Bytes ThreeFrames() {
    // Each frame holds 100 pixel bytes, 300 for all three: the number the pixel-limit case below
    // quotes.
    GifBytes g = giftest::Start(10, 10);
    for (int i = 0; i < 3; ++i) g.Frame(10, 10, 2, Bytes(100, 1));
    return g.Trailer().bytes;
}

TEST(GifFace, MemoryDescriptorAndPathOpenAlike) {
    // The path is relative to the working directory. The compare below reads 30 x 20 x 4 = 2400
    // bytes per frame, so the file's screen is taken to be 30 x 20.
    const std::string path = "gif/pil_anim_comment.gif";
    Opened fromPath;
    fromPath.code = lirvane_gif_open_path(path.c_str(), nullptr, &fromPath.gif);
    ASSERT_EQ(fromPath.code, LIRVANE_GIF_OK);

    Opened fromFd;
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    fromFd.code = lirvane_gif_open_fd(fd, nullptr, &fromFd.gif);
    // The descriptor is closed as soon as open_fd returns, so the handle must not need it
    // afterwards.
    close(fd);
    ASSERT_EQ(fromFd.code, LIRVANE_GIF_OK);

    platform::TMemoryStream file;
    file.LoadFromFile(path);
    Opened fromMemory;
    OpenBytes(fromMemory, file.Bytes());
    ASSERT_EQ(fromMemory.code, LIRVANE_GIF_OK);

    ASSERT_EQ(Frames(fromPath.gif), 4);
    for (const Opened* o : {&fromFd, &fromMemory}) {
        ASSERT_EQ(Frames(o->gif), 4);
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t *a = nullptr, *b = nullptr;
            // Each frame from the path handle is compared with the same frame from the descriptor
            // and memory handles, composed in order on each.
            ASSERT_EQ(lirvane_gif_compose(fromPath.gif, i, &a), LIRVANE_GIF_OK);
            ASSERT_EQ(lirvane_gif_compose(o->gif, i, &b), LIRVANE_GIF_OK);
            EXPECT_EQ(Bytes(a, a + 30 * 20 * 4), Bytes(b, b + 30 * 20 * 4)) << "frame " << i;
        }
    }
}

// A descriptor is read from where it stands to its end, whatever it is: a
// file past a prefix of other bytes, or a pipe whose writer sends more than
// the first buffer holds.
TEST(GifFace, ADescriptorIsReadFromItsPositionToItsEnd) {
    // A 300 x 300 screen gives 90000 index bytes per frame.
    GifBytes g = giftest::Start(300, 300);
    std::uint32_t noise = 12345;
    for (int i = 0; i < 3; ++i) {
        Bytes pixels(90000);
        // A fixed seed and a linear congruential step give the same noise on every run. Two bits
        // of the top byte give indices 0 to 3, so the LZW data stays large.
        for (std::uint8_t& p : pixels) p = static_cast<std::uint8_t>((noise = noise * 1103515245u + 12345u) >> 24) & 3;
        g.Frame(300, 300, 2, pixels);
    }
    const Bytes gif = g.Trailer().bytes;
    // At more than 64 KiB, neither a single read nor a default Linux pipe holds the data whole.
    ASSERT_GT(gif.size(), 64u * 1024);
    Opened expected;
    OpenBytes(expected, gif);
    ASSERT_EQ(expected.code, LIRVANE_GIF_OK);
    const std::uint8_t* want = nullptr;
    // Frame 2 composed from memory is the reference for both descriptors.
    ASSERT_EQ(lirvane_gif_compose(expected.gif, 2, &want), LIRVANE_GIF_OK);

    const std::string path = ::testing::TempDir() + "face-prefixed.gif";
    {
        std::ofstream out(path, std::ios::binary);
        // "prefix" is six bytes, which is why the descriptor is moved to offset 6.
        out << "prefix";
        out.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    }
    const int file = open(path.c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
    // The file position stands at the GIF's first byte, so the face must read from there and not
    // from the start of the file.
    ASSERT_EQ(lseek(file, 6, SEEK_SET), 6);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The writer runs beside open_fd because write blocks once the pipe is full, until the face
    // reads. Closing the write end gives the reader its end of data.
    std::thread writer([&] {
        for (std::size_t at = 0; at < gif.size(); at += 4096)
            EXPECT_GT(write(ends[1], gif.data() + at, std::min<std::size_t>(4096, gif.size() - at)), 0);
        close(ends[1]);
    });
    for (const int fd : {file, ends[0]}) {
        Opened o;
        o.code = lirvane_gif_open_fd(fd, nullptr, &o.gif);
        // The test closes each descriptor right after opening: first the file's, then the pipe's
        // read end.
        close(fd);
        ASSERT_EQ(o.code, LIRVANE_GIF_OK) << "descriptor " << fd;
        ASSERT_EQ(Frames(o.gif), 3);
        const std::uint8_t* got = nullptr;
        ASSERT_EQ(lirvane_gif_compose(o.gif, 2, &got), LIRVANE_GIF_OK);
        // 300 x 300 x 4 = 360000 bytes of composed RGBA must match the reference.
        EXPECT_EQ(Bytes(got, got + 300 * 300 * 4), Bytes(want, want + 300 * 300 * 4));
    }
    writer.join();
    std::remove(path.c_str());
}

TEST(GifFace, WhatCannotBeOpenedGivesNoHandle) {
    Opened missing;
    missing.code = lirvane_gif_open_path("gif/no-such-file.gif", nullptr, &missing.gif);
    EXPECT_EQ(missing.code, LIRVANE_GIF_CANNOT_OPEN);
    // errno is left by the failed open: ENOENT for a missing file, EISDIR for a folder.
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(missing.gif, nullptr);

    Opened folder;
    folder.code = lirvane_gif_open_path("gif", nullptr, &folder.gif);
    EXPECT_EQ(folder.code, LIRVANE_GIF_CANNOT_OPEN);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(folder.gif, nullptr);

    // A non-null marker proves that an invalid-argument call writes nullptr back instead of
    // leaving the old value.
    lirvane_gif* gif = reinterpret_cast<lirvane_gif*>(1);
    EXPECT_EQ(lirvane_gif_open_memory(nullptr, 5, nullptr, &gif), LIRVANE_GIF_INVALID_ARGUMENT);
    EXPECT_EQ(gif, nullptr);
    EXPECT_EQ(lirvane_gif_open_fd(-1, nullptr, &gif), LIRVANE_GIF_INVALID_ARGUMENT);
    EXPECT_EQ(lirvane_gif_open_path(nullptr, nullptr, &gif), LIRVANE_GIF_INVALID_ARGUMENT);
    // A null output pointer is refused like a null source.
    EXPECT_EQ(lirvane_gif_open_memory("GIF", 3, nullptr, nullptr), LIRVANE_GIF_INVALID_ARGUMENT);
}

// An error keeps the frames read before it, as the engine does, and its
// code, with the engine's full text.
TEST(GifFace, ErrorsComeWithCodeTextAndTheFramesBefore) {
    struct Case {
        const char* name;
        Bytes bytes;
        lirvane_gif_limits limits;
        int code;
        std::string text;
        int frames;
    };
    // Each limit set copies the defaults and lowers one field, so only that limit can trip.
    lirvane_gif_limits defaults;
    lirvane_gif_default_limits(&defaults);
    lirvane_gif_limits pixels = defaults, frames = defaults, screen = defaults;
    // Two 100-byte frames fit in 250. The third would bring the total to 300, so two frames are
    // kept.
    pixels.max_pixel_bytes = 250;
    frames.max_frames = 2;
    screen.max_screen_bytes = 1599;  // four surfaces of 10 x 10 at 4 bytes take 1600
    GifBytes cut = giftest::Start(10, 10);
    // After one whole frame, an image separator and one 16-bit field end the data inside a
    // descriptor, leaving one frame.
    cut.Frame(10, 10, 2, Bytes(100, 1)).Byte(0x2C).Word(0);
    // The face's fuzzer's find: a wide frame, then a tall one, each within
    // the limit with the header's screen, together far past it.
    platform::TMemoryStream grown;
    // The path is relative to the working directory.
    grown.LoadFromFile("gif/fuzz/face-grown-screen-1.gif");
    // The screen limit fails before any frame is kept. The pixel and frame limits keep the frames
    // read before the breach. The grown case's 8620609536 is 63777 x 8448 = 538788096 pixels times
    // four surfaces of 4 bytes.
    const Case cases[] = {
        {"signature", Bytes{'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, defaults, LIRVANE_GIF_BAD_SIGNATURE,
         "Invalid GIF signature", 0},
        {"pixel limit", ThreeFrames(), pixels, LIRVANE_GIF_PIXEL_LIMIT,
         "GIF image needs 300 bytes of pixel data; the limit is 250", 2},
        {"frame limit", ThreeFrames(), frames, LIRVANE_GIF_FRAME_LIMIT,
         "GIF image has more frames than its limit of 2", 2},
        {"screen limit", ThreeFrames(), screen, LIRVANE_GIF_SCREEN_LIMIT,
         "GIF image needs 1600 bytes of drawing surfaces for a screen of 10 x 10 pixels; the limit is 1599", 0},
        {"cut descriptor", cut.bytes, defaults, LIRVANE_GIF_OUT_OF_DATA, "Premature end of data", 1},
        {"frames growing the screen together", grown.Bytes(), defaults, LIRVANE_GIF_SCREEN_LIMIT,
         "GIF image needs 8620609536 bytes of drawing surfaces for a screen of 63777 x 8448 pixels; "
         "the limit is 536870912", 1},
    };
    for (const Case& c : cases) {
        Opened o;
        OpenBytes(o, c.bytes, &c.limits);
        EXPECT_EQ(o.code, c.code) << c.name;
        // A failing open still gives a handle. Its error repeats the returned code and carries the
        // engine's full text.
        ASSERT_NE(o.gif, nullptr) << c.name;
        EXPECT_EQ(lirvane_gif_error(o.gif), c.code) << c.name;
        EXPECT_EQ(lirvane_gif_error_text(o.gif), c.text) << c.name;
        EXPECT_EQ(Frames(o.gif), c.frames) << c.name;
    }
}

// Limits belong to the handle: images loading at once on other threads with
// other limits neither see nor change them.
TEST(GifFace, HandlesOnSeveralThreadsKeepTheirOwnLimits) {
    const Bytes bytes = ThreeFrames();
    // Each thread writes only its own slot.
    std::vector<int> codes(8, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            lirvane_gif_limits limits;
            lirvane_gif_default_limits(&limits);
            // Odd threads lower max_frames to 2 and should hit the frame limit. Even threads keep
            // the defaults and load all three frames.
            if (t % 2) limits.max_frames = 2;
            for (int round = 0; round < 50; ++round) {
                Opened o;
                OpenBytes(o, bytes, &limits);
                // Round 0 records the code. Any later round that differs sets -2, which no code
                // equals, so one stray round fails the check.
                if (round == 0 || o.code != codes[t]) codes[t] = round == 0 ? o.code : -2;
            }
        });
    for (auto& t : threads) t.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(codes[t], t % 2 ? LIRVANE_GIF_FRAME_LIMIT : LIRVANE_GIF_OK) << t;
    // After all threads, the engine's global pixel limit still holds 1 << 30, so per-handle limits
    // did not write through to it.
    EXPECT_EQ(gif::GIFImageMaxPixelBytes, std::int64_t{1} << 30);
}

TEST(GifFace, WarningsTellCodeTextPartAndFrame) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<lirvane_gif_warning> expected;
    };
    GifBytes junk = giftest::Start(4, 4);
    // One stray byte follows the frame, and no trailer is written.
    junk.Frame(4, 4, 2, Bytes(16, 1)).Byte(0x3A);
    GifBytes zeroSize = giftest::Start(4, 4);
    // A descriptor of 0 x 0 still carries 16 pixels of data.
    zeroSize.Descriptor(0, 0, 0, 0).ImageData(2, giftest::EncodeLZW(2, Bytes(16, 1))).Trailer();
    GifBytes underrun = giftest::Start(4, 4);
    underrun.Frame(4, 4, 2, Bytes(16, 1));
    const Bytes codes = giftest::EncodeLZW(2, Bytes(16, 2));
    // Only the first two bytes of the second frame's LZW data are kept.
    underrun.Descriptor(0, 0, 4, 4).ImageData(2, Bytes(codes.begin(), codes.begin() + 2)).Trailer();
    GifBytes cutControl = giftest::Start(4, 4);
    // A graphic control block whose size byte says 4 is cut after one byte of its data.
    cutControl.Frame(4, 4, 2, Bytes(16, 1)).Byte(0x21).Byte(0xF9).Byte(4).Byte(1);
    const Case cases[] = {
        {"junk after the frames", junk.bytes,
         {{LIRVANE_GIF_UNKNOWN_BLOCK_TYPE, "Unknown GIF block type", LIRVANE_GIF_FROM_FRAME_LIST, 0, -1},
          {LIRVANE_GIF_BAD_TRAILER, "Invalid Image trailer", LIRVANE_GIF_FROM_TRAILER, 0, -1}}},
        {"zero size", zeroSize.bytes,
         {{LIRVANE_GIF_SCREEN_SIZE_EXCEEDED, "Image exceeds Logical Screen size", LIRVANE_GIF_FROM_FRAME, 0, 0}}},
        {"underrun, told for each code cut", underrun.bytes,
         {{LIRVANE_GIF_DECODE_UNDERRUN, "Decoder bit buffer under-run", LIRVANE_GIF_FROM_FRAME, 0, 1},
          {LIRVANE_GIF_DECODE_UNDERRUN, "Decoder bit buffer under-run", LIRVANE_GIF_FROM_FRAME, 0, 1}}},
        {"cut control block", cutControl.bytes,
         {{LIRVANE_GIF_OUT_OF_DATA, "Premature end of data", LIRVANE_GIF_FROM_EXTENSION,
           LIRVANE_GIF_GRAPHIC_CONTROL, 1}}},
    };
    for (const Case& c : cases) {
        Opened o;
        OpenBytes(o, c.bytes);
        // Each case loads with warnings only. The error text is shown if one turns up.
        EXPECT_EQ(o.code, LIRVANE_GIF_OK) << c.name << ": " << lirvane_gif_error_text(o.gif);
        // Flattening a warning into one line lets a mismatch show every field of both lists.
        auto line = [](const lirvane_gif_warning& w) {
            return std::to_string(w.code) + " " + w.text + " from " + std::to_string(w.source) + "/" +
                   std::to_string(w.extension_kind) + " frame " + std::to_string(w.frame);
        };
        std::vector<std::string> expected, actual;
        for (const lirvane_gif_warning& w : c.expected) expected.push_back(line(w));
        for (int i = 0; i < lirvane_gif_warning_count(o.gif); ++i) {
            lirvane_gif_warning w;
            ASSERT_EQ(lirvane_gif_get_warning(o.gif, i, &w), LIRVANE_GIF_OK);
            actual.push_back(line(w));
        }
        EXPECT_EQ(actual, expected) << c.name;
        lirvane_gif_warning past;
        // The index equal to the count is the first one past the end.
        EXPECT_EQ(lirvane_gif_get_warning(o.gif, static_cast<int>(actual.size()), &past), LIRVANE_GIF_NO_SUCH_ITEM);
    }
}

TEST(GifFace, ScreenFramesAndExtensions) {
    GifBytes g;
    // Flags 0x81 mark a global table whose size field of 1 gives 2^(1+1) = 4 colours. 2 is the
    // background index and 49 the aspect byte.
    g.Header().Screen(8, 6, 0x81, 2, 49).ColorTable(4);
    g.Loop(3).Comment({"first", std::string("cut\0here", 8)});
    // The first block packs disposal 2, the user-input bit and the transparency bit, with delay 7
    // and transparent index 3. The second holds disposal 3 and delay 9.
    g.GraphicControl((2 << 2) | 2 | 1, 7, 3).GraphicControl(3 << 2, 9, 0);
    // The eleven characters split into an eight-character identifier and a three-character
    // authentication code.
    g.Application("LIRVANEX1.0", {{1, 2, 3}, {4}});
    // Flag 0x80 gives a local table of two colours. The frame stands at 2,1 and is 4 x 3, 12
    // pixels.
    g.Descriptor(2, 1, 4, 3, 0x80).ColorTable(2).ImageData(2, giftest::EncodeLZW(2, Bytes(12, 1)));
    // Flag 0x40 marks the frame interlaced, with no local table.
    g.Descriptor(0, 0, 8, 6, 0x40).ImageData(2, giftest::EncodeLZW(2, Bytes(48, 2))).Trailer();
    Opened o;
    OpenBytes(o, g.bytes);
    ASSERT_EQ(o.code, LIRVANE_GIF_OK);

    lirvane_gif_screen s;
    ASSERT_EQ(lirvane_gif_get_screen(o.gif, &s), LIRVANE_GIF_OK);
    EXPECT_EQ(std::vector<int>({s.width, s.height, s.background_index, s.aspect_ratio, s.global_colors,
                                s.frame_count, s.loop_count}),
              std::vector<int>({8, 6, 2, 49, 4, 2, 3}));
    EXPECT_EQ(Bytes(s.global_table, s.global_table + 12), Bytes({0, 255, 0, 1, 254, 7, 2, 253, 14, 3, 252, 21}));

    lirvane_gif_frame f;
    ASSERT_EQ(lirvane_gif_get_frame(o.gif, 0, &f), LIRVANE_GIF_OK);
    // The first frame owns the five extensions read before it, at indices 0 to 4: looping,
    // comment, both graphic control blocks and the application block.
    EXPECT_EQ(std::vector<int>({f.left, f.top, f.width, f.height, f.interlaced, f.local_colors, f.has_pixels,
                                f.delay, f.disposal, f.transparent, f.transparent_index, f.user_input,
                                f.extension_count}),
              std::vector<int>({2, 1, 4, 3, 0, 2, 1, 7, 3, 1, 3, 1, 5}));
    ASSERT_EQ(lirvane_gif_get_frame(o.gif, 1, &f), LIRVANE_GIF_OK);
    EXPECT_EQ(std::vector<int>({f.interlaced, f.local_colors, f.delay, f.disposal, f.transparent,
                                f.extension_count}),
              std::vector<int>({1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(f.local_table, nullptr);
    // The frame count is 2, so index 2 is past the end.
    EXPECT_EQ(lirvane_gif_get_frame(o.gif, 2, &f), LIRVANE_GIF_NO_SUCH_FRAME);

    lirvane_gif_extension e;
    ASSERT_EQ(lirvane_gif_get_extension(o.gif, 0, 0, &e), LIRVANE_GIF_OK);
    EXPECT_EQ(e.kind, LIRVANE_GIF_LOOPING);
    EXPECT_EQ(e.loop_count, 3);
    EXPECT_STREQ(e.identifier, "NETSCAPE");
    EXPECT_STREQ(e.authentication, "2.0");
    ASSERT_EQ(lirvane_gif_get_extension(o.gif, 0, 1, &e), LIRVANE_GIF_OK);
    EXPECT_EQ(e.kind, LIRVANE_GIF_COMMENT);
    ASSERT_EQ(e.block_count, 2);
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    ASSERT_EQ(lirvane_gif_get_extension_block(o.gif, 0, 1, 1, &data, &size), LIRVANE_GIF_OK);
    // The comment's second block was written with a NUL inside, and only the three bytes before it
    // come back.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "cut");
    ASSERT_EQ(lirvane_gif_get_extension(o.gif, 0, 2, &e), LIRVANE_GIF_OK);
    // Extension 2 is the first graphic control block, read as written.
    EXPECT_EQ(std::vector<int>({e.kind, e.disposal, e.delay, e.transparent, e.transparent_index, e.user_input}),
              std::vector<int>({LIRVANE_GIF_GRAPHIC_CONTROL, 2, 7, 1, 3, 1}));
    ASSERT_EQ(lirvane_gif_get_extension(o.gif, 0, 4, &e), LIRVANE_GIF_OK);
    EXPECT_EQ(e.kind, LIRVANE_GIF_APPLICATION);
    EXPECT_STREQ(e.identifier, "LIRVANEX");
    ASSERT_EQ(e.block_count, 2);
    ASSERT_EQ(lirvane_gif_get_extension_block(o.gif, 0, 4, 0, &data, &size), LIRVANE_GIF_OK);
    EXPECT_EQ(Bytes(data, data + size), Bytes({1, 2, 3}));
    EXPECT_EQ(lirvane_gif_get_extension_block(o.gif, 0, 4, 2, &data, &size), LIRVANE_GIF_NO_SUCH_ITEM);
    EXPECT_EQ(lirvane_gif_get_extension(o.gif, 0, 5, &e), LIRVANE_GIF_NO_SUCH_ITEM);
    // With the frame out of range, the call reports the frame and not the item.
    EXPECT_EQ(lirvane_gif_get_extension(o.gif, 2, 0, &e), LIRVANE_GIF_NO_SUCH_FRAME);
}

TEST(GifFace, IndicesIntoEitherBuffer) {
    GifBytes g = giftest::Start(3, 2);
    g.Frame(3, 2, 2, Bytes({0, 1, 2, 3, 2, 1})).Trailer();
    Opened o;
    OpenBytes(o, g.bytes);
    const std::uint8_t* pixels = nullptr;
    // indices gives a pointer into the handle. copy_indices fills the caller's buffer instead.
    ASSERT_EQ(lirvane_gif_indices(o.gif, 0, &pixels), LIRVANE_GIF_OK);
    EXPECT_EQ(Bytes(pixels, pixels + 6), Bytes({0, 1, 2, 3, 2, 1}));
    Bytes copy(6);
    // The buffer must hold width x height bytes: 5 is one short of 3 x 2 = 6.
    EXPECT_EQ(lirvane_gif_copy_indices(o.gif, 0, copy.data(), 5), LIRVANE_GIF_BUFFER_TOO_SMALL);
    ASSERT_EQ(lirvane_gif_copy_indices(o.gif, 0, copy.data(), copy.size()), LIRVANE_GIF_OK);
    EXPECT_EQ(copy, Bytes({0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(lirvane_gif_indices(o.gif, 1, &pixels), LIRVANE_GIF_NO_SUCH_FRAME);
    EXPECT_EQ(lirvane_gif_indices(o.gif, -1, &pixels), LIRVANE_GIF_NO_SUCH_FRAME);
    EXPECT_EQ(lirvane_gif_indices(nullptr, 0, &pixels), LIRVANE_GIF_INVALID_ARGUMENT);
}

// Composed out of order, into a buffer with a stride of its own, the screen
// is what composing in order gives.
TEST(GifFace, ComposedInAnyOrderAndIntoTheCallersRows) {
    // The composed screen here is 4 x 4, so each RGBA picture is 4 x 4 x 4 = 64 bytes.
    const Bytes bytes = giftest::Animation({{10, 2, 1}, {10, 3, 2, 1, 1, 2, 2}, {10, 1, 3, 2, 2, 2, 2}});
    Opened o;
    OpenBytes(o, bytes);
    std::vector<Bytes> inOrder;
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t* rgba = nullptr;
        ASSERT_EQ(lirvane_gif_compose(o.gif, i, &rgba), LIRVANE_GIF_OK);
        inOrder.emplace_back(rgba, rgba + 4 * 4 * 4);
    }
    // Frames 1 and 2 must differ, or a wrong result from composing out of order could not show.
    EXPECT_NE(inOrder[1], inOrder[2]);
    // Going back from 2 to 0, then asking for 1 twice, must still give the in-order screens.
    for (int i : {2, 0, 1, 1}) {
        // Rows of 20 bytes hold 16 bytes of pixels and 4 of padding. The 0xEE padding must stay
        // untouched.
        Bytes rows(4 * 20, 0xEE);
        ASSERT_EQ(lirvane_gif_compose_into(o.gif, i, rows.data(), 20), LIRVANE_GIF_OK);
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(Bytes(rows.begin() + 20 * y, rows.begin() + 20 * y + 16),
                      Bytes(inOrder[i].begin() + 16 * y, inOrder[i].begin() + 16 * y + 16)) << i;
            EXPECT_EQ(Bytes(rows.begin() + 20 * y + 16, rows.begin() + 20 * y + 20), Bytes(4, 0xEE));
        }
    }
    Bytes rows(64);
    // A stride of 15 is one byte short of a row of 16.
    EXPECT_EQ(lirvane_gif_compose_into(o.gif, 0, rows.data(), 15), LIRVANE_GIF_BUFFER_TOO_SMALL);
    const std::uint8_t* rgba = nullptr;
    EXPECT_EQ(lirvane_gif_compose(o.gif, 3, &rgba), LIRVANE_GIF_NO_SUCH_FRAME);
}

TEST(GifFace, NoColoursAnywhereFailsTheFrameThatDraws) {
    GifBytes g;
    // Screen(2, 2) with no flags gives no global table, and the frame brings no local one.
    g.Header().Screen(2, 2).Frame(2, 2, 2, Bytes(4, 1)).Trailer();
    Opened o;
    OpenBytes(o, g.bytes);
    ASSERT_EQ(o.code, LIRVANE_GIF_OK);
    const std::uint8_t* rgba = nullptr;
    // Opening succeeds; only composing the frame finds no colours.
    EXPECT_EQ(lirvane_gif_compose(o.gif, 0, &rgba), LIRVANE_GIF_NO_COLOR_TABLE);
}

TEST(GifFace, CodesHaveStableNamesAndTheEnginesTexts) {
    EXPECT_STREQ(lirvane_gif_code_text(LIRVANE_GIF_OUT_OF_DATA), "Premature end of data");
    // The text is the template with its %s marks, not a filled message.
    EXPECT_STREQ(lirvane_gif_code_text(LIRVANE_GIF_PIXEL_LIMIT),
                 "GIF image needs %s bytes of pixel data; the limit is %s");
    EXPECT_STREQ(lirvane_gif_code_text(12345), "Unknown code");
    EXPECT_STREQ(lirvane_gif_code_name(LIRVANE_GIF_DECODE_UNDERRUN), "decode-underrun");
    EXPECT_STREQ(lirvane_gif_code_name(LIRVANE_GIF_CANNOT_OPEN), "cannot-open");
    // Unknown codes, negative or large, get fixed fallback texts and names.
    EXPECT_STREQ(lirvane_gif_code_name(-3), "unknown");
    EXPECT_STREQ(lirvane_gif_version(), "1.0.0");
}

}  // namespace
