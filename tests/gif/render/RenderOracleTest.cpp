// `lirvane-gif render` against giflib: every frame of animations made by
// independent encoders (tests/data/gifrender/make_render_fixtures.sh), drawn
// on a magenta canvas, must show exactly what giflib's indices and colour
// tables say: the frame's colours at its place, the canvas under its
// transparent pixels and everywhere outside it. giflib is a test oracle only.
// And against the engine's still image: the tool reads through the C face,
// yet every GIF the tests and the program have draws as TGIFImage::Draw does.
#include <gtest/gtest.h>
#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <sys/wait.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/core/Streams.h"
#include "tests/gif/render/DitherFixture.h"

#ifndef LIRVANE_GIF_TOOL
#error "LIRVANE_GIF_TOOL must name the lirvane-gif executable"
#endif

namespace {

// A comparable RGB pixel; the defaulted equality compares all three channels.
struct TRgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const TRgb&) const = default;
};

struct TPicture {
    int width = 0, height = 0;
    std::vector<TRgb> pixels;
};

// An 8-bit RGB or RGBA PNG through libpng's simplified reader.
TPicture ReadPng(const std::string& path) {
    // libpng's simplified API needs a zeroed png_image with its version set before begin_read.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    TPicture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return picture;
    }
    // Requesting PNG_FORMAT_RGB makes libpng return three bytes per pixel whatever the file holds,
    // so the loop below steps by 3.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng derive it from the width and format.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) picture.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    return picture;
}

// What frame index of the file should look like drawn alone on the canvas.
TPicture Expected(GifFileType* gif, int index, TRgb canvas) {
    // Starts with the whole logical screen in the canvas colour, then paints only the chosen
    // frame, with no earlier frames or disposal.
    TPicture picture{gif->SWidth, gif->SHeight,
                     std::vector<TRgb>(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, canvas)};
    const SavedImage& frame = gif->SavedImages[index];
    // The frame's local table wins over the global one; either may be null.
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    GraphicsControlBlock gcb{};
    // Preset to NO_TRANSPARENT_COLOR so a frame without a graphics control block has no index
    // skipped.
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, index, &gcb);
    const GifImageDesc& d = frame.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
        for (int x = 0; x < d.Width; ++x) {
            const int sx = d.Left + x, sy = d.Top + y;
            // Frame pixels falling outside the logical screen are clipped.
            if (sx >= gif->SWidth || sy >= gif->SHeight) continue;
            const int i = frame.RasterBits[y * d.Width + x];
            if (i == gcb.TransparentColor) continue;
            TRgb c;  // beyond the table: black
            // An index at or past the table's ColorCount, or any index when there is no table,
            // stays black.
            if (map && i < map->ColorCount) c = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue};
            picture.pixels[static_cast<std::size_t>(sy) * gif->SWidth + sx] = c;
        }
    }
    return picture;
}

// Runs `lirvane-gif render` with the arguments; its exit code.
int RunTool(const std::string& arguments) {
    // Runs the tool's render subcommand through the shell; a status that is not a normal exit, as
    // after a signal, gives -1.
    const std::string command = std::string(LIRVANE_GIF_TOOL) + " render " + arguments;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TempPng(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    // TMPDIR when set and non-empty, else /tmp; the process id keeps concurrent test runs from
    // sharing files.
    return std::string(dir && *dir ? dir : "/tmp") + "/lirvane-render-" + std::to_string(::getpid()) + "-" + name + ".png";
}

// Deleter for unique_ptr, so the giflib handle is closed on every exit path, failed assertions
// included.
struct TGifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// For each fixture, every frame is rendered by the tool over magenta and compared pixel for pixel
// with the picture built from giflib's decoded indices.
TEST(RenderTool, EveryFrameMatchesGiflib) {
    const TRgb magenta{255, 0, 255};
    for (const char* name : {"anim_imagemagick", "anim_gifsicle", "anim_pillow", "anim_ffmpeg", "dither8x8",
                             "dither8x8_transparent"}) {
        const std::string path = std::string("gifrender/") + name + ".gif";
        int error = 0;
        std::unique_ptr<GifFileType, TGifCloser> gif(DGifOpenFileName(path.c_str(), &error));
        ASSERT_TRUE(gif) << path << ": " << GifErrorString(error);
        ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK) << path;
        ASSERT_GT(gif->ImageCount, 0);
        for (int frame = 0; frame < gif->ImageCount; ++frame) {
            const std::string out = TempPng(std::string(name) + "-" + std::to_string(frame));
            // The canvas is given in mixed case and must still come out as {255, 0, 255}.
            ASSERT_EQ(RunTool(path + " " + out + " --frame " + std::to_string(frame) + " --canvas '#FF00ff'"), 0)
                << path << " frame " << frame;
            const TPicture ours = ReadPng(out);
            std::remove(out.c_str());
            const TPicture theirs = Expected(gif.get(), frame, magenta);
            ASSERT_EQ(ours.width, theirs.width) << path;
            ASSERT_EQ(ours.height, theirs.height) << path;
            int differing = 0, first = -1;
            for (std::size_t i = 0; i < ours.pixels.size(); ++i)
                if (!(ours.pixels[i] == theirs.pixels[i]) && differing++ == 0) first = static_cast<int>(i);
            EXPECT_EQ(differing, 0) << path << " frame " << frame << ": first at (" << first % theirs.width << ", "
                                    << first / std::max(theirs.width, 1) << ")";
        }
    }
}

TEST(RenderTool, DitherDrawsTheWebPaletteResultOnWhite) {
    // The 8 x 8 fixture's dithered indices, as the independent script computed
    // them, shown in web palette colours; the default white canvas shows
    // under the transparent pixels.
    const auto f = ReadFixture("gifrender/dither8x8_transparent.txt");
    // The fixture holds 64 expected web palette indices, one per pixel of the 8 x 8 image.
    ASSERT_EQ(f.expected.size(), 64u);
    const std::string out = TempPng("dither");
    ASSERT_EQ(RunTool("gifrender/dither8x8_transparent.gif " + out + " --dither"), 0);
    const TPicture picture = ReadPng(out);
    std::remove(out.c_str());
    ASSERT_EQ(picture.pixels.size(), 64u);
    for (int i = 0; i < 64; ++i) {
        const int index = f.expected[i];
        // A pixel whose source index is the transparent one shows white; any other shows the web
        // colour whose levels index / 36, index / 6 % 6 and index % 6 are each multiplied by 51.
        const TRgb want = f.pixels[i] == f.transparent
                              ? TRgb{255, 255, 255}
                              : TRgb{static_cast<std::uint8_t>(51 * (index / 36)),
                                     static_cast<std::uint8_t>(51 * (index / 6 % 6)),
                                     static_cast<std::uint8_t>(51 * (index % 6))};
        EXPECT_EQ(picture.pixels[i], want) << "pixel " << i % 8 << "," << i / 8;
    }
}

// Frame index of the file as the engine's static road draws it over canvas,
// dithered or not; empty when the engine refuses the file or the frame.
std::vector<platform::TColor> EnginesStillImage(const std::string& path, int index, bool dither,
                                                platform::TColor canvas, int& frames) {
    // Mirrors the tool: load, turn animation off, force the frame and draw over a canvas-filled
    // bitmap of screen size; frames holds the count even when drawing later fails.
    gif::TGIFImage image;
    platform::TFileStream file(path, platform::TFileMode::fmOpenRead);
    frames = 0;
    try {
        image.LoadFromStream(file);
    } catch (const std::exception&) {
        return {};
    }
    frames = image.Images().Count();
    // An image with no frames or a zero width or height counts as refused.
    if (frames == 0 || image.Width() == 0 || image.Height() == 0) return {};
    gif::TGIFDrawOptions options = image.DrawOptions;
    options.Exclude(gif::goAnimate);
    if (dither) {
        options.Include(gif::goDither);
        options.Exclude(gif::goAutoDither);
    }
    image.SetDrawOptions(options);
    image.SetForceFrame(index);
    platform::TBitmap target(image.Width(), image.Height());
    target.Pixels().Fill(canvas);
    try {
        image.Draw(target.Canvas(), platform::Rect(0, 0, image.Width(), image.Height()));
    } catch (const std::exception&) {
        return {};
    }
    return target.Pixels().Pixels();
}

// Walks every .gif under the working folder and ../../Gifs, comparing the tool's PNG with the
// engine's Draw for the first and last frame, with and without dithering.
TEST(RenderTool, EveryFileDrawsAsTheEnginesStillImage) {
    const platform::TColor canvas = platform::RGB(0x33, 0x66, 0xCC);
    int compared = 0;
    for (const char* folder : {".", "../../Gifs"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".gif") continue;
            const std::string path = entry.path().string();
            // The first frame and the last; a file the engine refuses, once.
            int frames = 0;
            // This first call only learns the frame count.
            EnginesStillImage(path, 0, false, canvas, frames);
            std::vector<int> picked{0};
            if (frames > 1) picked.push_back(frames - 1);
            for (int frame : picked) {
                for (bool dither : {false, true}) {
                    const std::vector<platform::TColor> engine = EnginesStillImage(path, frame, dither, canvas, frames);
                    const std::string out = TempPng("still");
                    const int code = RunTool(path + " " + out + " --frame " + std::to_string(frame) +
                                             " --canvas '#3366CC'" + (dither ? " --dither" : "") + " 2>/dev/null");
                    const std::string what = path + " frame " + std::to_string(frame) + (dither ? " dithered" : "");
                    // When the engine refuses a file, the tool must exit with code 1 and no
                    // picture is compared.
                    if (engine.empty()) {
                        EXPECT_EQ(code, 1) << what;
                        continue;
                    }
                    ASSERT_EQ(code, 0) << what;
                    const TPicture ours = ReadPng(out);
                    std::remove(out.c_str());
                    ASSERT_EQ(ours.pixels.size(), engine.size()) << what;
                    int differing = 0;
                    for (std::size_t i = 0; i < engine.size(); ++i) {
                        const TRgb& p = ours.pixels[i];
                        differing += platform::RGB(p.r, p.g, p.b) != engine[i];
                    }
                    EXPECT_EQ(differing, 0) << what;
                    ++compared;
                }
            }
        }
    // More than 100 comparisons shows the folders were found and held files.
    EXPECT_GT(compared, 100);
}

// A missing input, a bad frame or canvas argument, a missing output path and an unwritable output
// give exit code 2; input that is not a GIF gives 1.
TEST(RenderTool, ErrorsAsForInfo) {
    struct TCase {
        std::string arguments;
        int code;
    };
    const TCase cases[] = {
        {"gifrender/no-such-file.gif " + TempPng("x"), 2},
        {"gifrender/dither8x8.txt " + TempPng("x"), 1},  // not a GIF
        {"gifrender/anim_pillow.gif " + TempPng("x") + " --frame 3", 2},
        {"gifrender/anim_pillow.gif " + TempPng("x") + " --canvas red", 2},
        {"gifrender/anim_pillow.gif", 2},
        {"gifrender/anim_pillow.gif /no-such-folder/out.png", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(RunTool(c.arguments + " 2>/dev/null"), c.code) << c.arguments;
}

}  // namespace
