// The C face against the engine's object model on every GIF the tests and
// the program have: the same frames, pixels, warnings and error, and every
// frame the painter shows composed alike, pixel for pixel, over two canvas
// colours (so that transparent and opaque cannot pass for each other).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "lirvane/gif.h"
#include "tests/gif/GifTestSupport.h"
#include "tests/gif/PainterTestSupport.h"

namespace {

using giftest::Bytes;
namespace fs = std::filesystem;

// A sample pairs its bytes with a name. The name labels every failure and fixes the order in which
// the corpus is visited.
struct TSample {
    std::string name;
    Bytes bytes;
};

// Every GIF under the test data and the program's animations, and the
// disposal table's cases written out (each disposal after each).
std::vector<TSample> Corpus() {
    std::vector<TSample> out;
    // Both folders are taken relative to the working directory. Only the exact extension ".gif" is
    // read, so a file ending in ".GIF" is passed over.
    for (const char* folder : {".", "../../Gifs"})
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".gif") continue;
            platform::TMemoryStream file;
            file.LoadFromFile(entry.path().string());
            out.push_back({entry.path().string(), file.Bytes()});
        }
    // Each value runs from 0 to 7, every value the three-bit disposal field of a GIF graphic
    // control block can hold, reserved ones included. 8 x 8 gives 64 built animations.
    for (int before = 0; before < 8; ++before)
        for (int after = 0; after < 8; ++after)
            out.push_back({"disposal " + std::to_string(before) + " then " + std::to_string(after),
                           giftest::Animation({{10, 1, 1},
                                               {10, before, 2, 1, 1, 3, 2, 2},
                                               {10, after, 3, 0, 2, 2, 2},
                                               {10, 2, 1, 2, 0, 2, 3, 1},
                                               {10, 1, 2, 3, 3, 1, 1}})});
    // Directory iteration has no set order. Sorting by name makes both tests walk the same samples
    // in the same order on every run.
    std::sort(out.begin(), out.end(), [](const TSample& a, const TSample& b) { return a.name < b.name; });
    return out;
}

// frames[k] is the image index the painter had active when pictures[k] was copied. error keeps the
// text of an exception that ended the pass.
struct TPainted {
    std::vector<int> frames;
    std::vector<std::vector<platform::TColor>> pictures;
    std::string error;
};

// The painter in its default options over one pass, in virtual time, as
// lirvane-gif frames plays: the target after every painted frame.
TPainted Play(gif::TGIFImage& image, platform::TColor canvas) {
    TPainted out;
    platform::TVirtualClock clock;
    // The painter's timers run on this virtual clock, so the pass takes no wall time. The source
    // is set back to nullptr before returning.
    platform::SetTimeSource(&clock);
    platform::TBitmap target(image.Width(), image.Height());
    // Filling with the canvas colour first lets a transparent pixel show as that colour, which is
    // what Over gives the face's alpha of 0.
    target.Pixels().Fill(canvas);
    // passes starts at 1, so the first loop pass raises it to 2 and stops the painter: exactly one
    // pass is recorded.
    int passes = 1;
    image.OnAfterFrame = [&](platform::TObject* sender) {
        out.frames.push_back(static_cast<gif::TGIFPainter*>(sender)->ActiveImage());
        // The whole target is copied after each frame, so each picture is the screen as it stood
        // at that moment.
        out.pictures.push_back(target.Pixels().Pixels());
    };
    image.OnLoopPass = [&](platform::TObject* sender) {
        if (++passes > 1) static_cast<gif::TGIFPainter*>(sender)->Stop();
    };
    try {
        // The painter may come back null; then nothing is started and the clock runs straight to
        // its end condition.
        gif::TGIFPainter* painter = image.InternalPaint(
            nullptr, target.Canvas(), platform::Rect(0, 0, image.Width(), image.Height()), image.DrawOptions);
        if (painter) painter->Start();
        // Virtual time advances until PainterCount reports no painter left for this image.
        clock.RunUntil([&] { return giftest::PainterCount(image) == 0; });
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    platform::SetTimeSource(nullptr);
    return out;
}

// Maps the face's RGBA to the painter's colours. Alpha 255 gives the pixel's own colour, alpha 0
// gives the canvas, and any other alpha gives one fixed value rather than a blend. rgba must hold
// 4 x pixels bytes.
std::vector<platform::TColor> Over(const std::uint8_t* rgba, int pixels, platform::TColor canvas) {
    std::vector<platform::TColor> out(static_cast<std::size_t>(pixels));
    for (int i = 0; i < pixels; ++i) {
        const std::uint8_t* p = rgba + 4 * i;
        out[i] = p[3] == 255 ? platform::RGB(p[0], p[1], p[2]) : p[3] == 0 ? canvas : 0xFF000000u;
    }
    return out;
}

class GifFaceConformance : public ::testing::Test {
protected:
    // Marks the test's thread as the main thread before each test, ahead of any painter or face
    // call.
    void SetUp() override { platform::SetMainThread(); }
};

TEST_F(GifFaceConformance, FramesPixelsWarningsAndErrorsAreTheObjectModels) {
    int files = 0;
    for (const TSample& s : Corpus()) {
        const giftest::Loaded model = giftest::Load(s.bytes);
        lirvane_gif* face = nullptr;
        // The face gets the same bytes with nullptr limits. A handle is expected back even when
        // loading fails, so its error text can be compared.
        const int code = lirvane_gif_open_memory(s.bytes.data(), s.bytes.size(), nullptr, &face);
        ASSERT_NE(face, nullptr) << s.name;
        EXPECT_EQ(lirvane_gif_error_text(face), model.error) << s.name;
        // The face reports OK exactly when the model's error text is empty.
        EXPECT_EQ(code == LIRVANE_GIF_OK, model.error.empty()) << s.name;
        EXPECT_NE(code, LIRVANE_GIF_INTERNAL) << s.name;
        // Asserting the count first keeps model.warnings[i] within range in the loop below.
        ASSERT_EQ(lirvane_gif_warning_count(face), static_cast<int>(model.warnings.size())) << s.name;
        for (int i = 0; i < lirvane_gif_warning_count(face); ++i) {
            lirvane_gif_warning w;
            lirvane_gif_get_warning(face, i, &w);
            EXPECT_EQ(w.text, model.warnings[i].message) << s.name;
            EXPECT_NE(w.code, LIRVANE_GIF_INTERNAL) << s.name;
        }
        lirvane_gif_screen screen;
        lirvane_gif_get_screen(face, &screen);
        EXPECT_EQ(screen.width, model.image->Width()) << s.name;
        EXPECT_EQ(screen.height, model.image->Height()) << s.name;
        ASSERT_EQ(screen.frame_count, model.image->Images().Count()) << s.name;
        for (int i = 0; i < screen.frame_count; ++i) {
            const std::uint8_t* pixels = nullptr;
            ASSERT_EQ(lirvane_gif_indices(face, i, &pixels), LIRVANE_GIF_OK);
            const Bytes expected = model.Pixels(i);
            // Only expected.size() bytes are read from the face. An empty model frame expects no
            // bytes, so any pointer passes. A frame with pixels needs a non-null pointer to the
            // same indices.
            EXPECT_EQ(pixels ? Bytes(pixels, pixels + expected.size()) : Bytes(), model.Frame(i).Empty() ? Bytes() : expected)
                << s.name << " frame " << i;
        }
        lirvane_gif_close(face);
        ++files;
    }
    // The corpus builds 64 samples of its own, so more than 100 proves the folders were found and
    // read.
    EXPECT_GT(files, 100);
}

TEST_F(GifFaceConformance, EveryFrameThePainterShowsIsComposedAlike) {
    int compared = 0;
    for (const TSample& s : Corpus()) {
        for (platform::TColor canvas : {platform::RGB(1, 2, 3), platform::RGB(250, 251, 252)}) {
            // The model is loaded afresh for each canvas, because Play sets its handlers on the
            // image and plays it through.
            giftest::Loaded model = giftest::Load(s.bytes);
            // Play needs a target bitmap of the image's size, so samples that failed to load or
            // have no size are left out.
            if (!model.error.empty() || model.image->Empty() || model.image->Width() == 0 ||
                model.image->Height() == 0)
                continue;
            const TPainted painted = Play(*model.image, canvas);
            lirvane_gif* face = nullptr;
            lirvane_gif_open_memory(s.bytes.data(), s.bytes.size(), nullptr, &face);
            const int pixels = model.image->Width() * model.image->Height();
            for (std::size_t k = 0; k < painted.frames.size(); ++k) {
                const std::uint8_t* rgba = nullptr;
                // Frames are composed in the order the painter showed them, by the indices it
                // reported.
                ASSERT_EQ(lirvane_gif_compose(face, painted.frames[k], &rgba), LIRVANE_GIF_OK) << s.name;
                EXPECT_TRUE(Over(rgba, pixels, canvas) == painted.pictures[k])
                    << s.name << " frame " << painted.frames[k];
                ++compared;
            }
            // The painter stopped at a frame it could not draw: so does the face.
            if (!painted.error.empty()) {
                // The frame after the last one painted, or frame 0 when none was painted, is the
                // one the painter could not draw. The face must refuse it for want of a colour
                // table.
                const int next = painted.frames.empty() ? 0 : painted.frames.back() + 1;
                const std::uint8_t* rgba = nullptr;
                EXPECT_EQ(lirvane_gif_compose(face, next, &rgba), LIRVANE_GIF_NO_COLOR_TABLE) << s.name;
            }
            lirvane_gif_close(face);
        }
    }
    // Both canvases count, so each frame shown is compared twice.
    EXPECT_GT(compared, 1000);
}

}  // namespace
