// Composition by the disposal method of the frame before, checked by pixels.
#include "tests/gif/PainterTestSupport.h"

using namespace giftest;

// Frame 0 fills the screen red; frame 1 puts green into the top-left quarter
// with the disposal under test; frame 2 puts blue into the bottom-right
// quarter. What frame 1 leaves behind shows at (0, 0) once frame 2 is up.
TEST_F(PainterTest, DisposalOfTheFrameBeforeDecidesWhatFrameTwoIsDrawnOver) {
    const platform::TColor under = platform::RGB(1, 2, 3);
    struct Case {
        const char* name;
        int disposal;
        bool transparentOption;
        platform::TColor afterFrame2;
    };
    const Case cases[] = {
        {"none", gif::dmNone, true, kColours[2]},
        {"no disposal", gif::dmNoDisposal, true, kColours[2]},
        // Back to background: what lay under the image, or the background colour.
        {"background", gif::dmBackground, true, under},
        {"background, opaque", gif::dmBackground, false, kColours[0]},
        {"previous", gif::dmPrevious, true, kColours[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        Load(Animation({{.disposal = gif::dmNone, .colour = 1},
                        {.disposal = c.disposal, .colour = 2, .width = 2, .height = 2},
                        {.disposal = gif::dmNone, .colour = 3, .left = 2, .top = 2, .width = 2, .height = 2}}));
        std::vector<std::vector<platform::TColor>> shown;
        onHook = [&](const std::string& hook, gif::TGIFPainter&) {
            if (hook == "after") shown.push_back({Pixel(0, 0), Pixel(3, 3), Pixel(3, 0)});
        };
        Record();
        gif::TGIFDrawOptions options = gif::GIFImageDefaultDrawOptions;
        if (!c.transparentOption) options.Exclude(gif::goTransparent);
        Play(options);
        ASSERT_TRUE(RunToEnd());
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[1], (std::vector<platform::TColor>{kColours[2], kColours[1], kColours[1]}));
        EXPECT_EQ(shown[2], (std::vector<platform::TColor>{c.afterFrame2, kColours[3], kColours[1]}));
    }
}

// Two dmPrevious frames in a row after a dmBackground one: each is drawn over
// the picture from before it, never kept.
TEST_F(PainterTest, PreviousAfterBackgroundAndPrevious) {
    const platform::TColor under = platform::RGB(1, 2, 3);
    Load(Animation({{.disposal = gif::dmBackground, .colour = 1},
                    {.disposal = gif::dmPrevious, .colour = 2, .width = 2, .height = 2},
                    {.disposal = gif::dmPrevious, .colour = 3, .left = 2, .top = 2, .width = 2, .height = 2},
                    {.disposal = gif::dmNone, .colour = 1, .left = 2, .width = 2, .height = 2}}));
    std::vector<std::vector<platform::TColor>> shown;
    onHook = [&](const std::string& hook, gif::TGIFPainter&) {
        if (hook == "after") shown.push_back({Pixel(0, 0), Pixel(3, 3), Pixel(3, 0)});
    };
    Record();
    Play();
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], (std::vector<platform::TColor>{kColours[1], kColours[1], kColours[1]}));
    EXPECT_EQ(shown[1], (std::vector<platform::TColor>{kColours[2], under, under}));
    EXPECT_EQ(shown[2], (std::vector<platform::TColor>{under, kColours[3], under}));
    EXPECT_EQ(shown[3], (std::vector<platform::TColor>{under, under, kColours[1]}));
}

// Disposals 4 to 7 are not drawn; the loop goes on after the frame's delay.
TEST_F(PainterTest, UndefinedDisposalIsNotDrawn) {
    Load(Animation({{.disposal = gif::dmBackground, .colour = 1},
                    {.disposal = 5, .colour = 2},
                    {.disposal = gif::dmNone, .colour = 3, .width = 2, .height = 2}}));
    std::vector<platform::TColor> shown;
    onHook = [&](const std::string& hook, gif::TGIFPainter&) {
        if (hook == "after") shown.push_back(Pixel(3, 3));
    };
    Record();
    Play();
    ASSERT_TRUE(RunToEnd());
    // Frame 2 goes over the composed picture, which frame 0 left cleared.
    const platform::TColor under = platform::RGB(1, 2, 3);
    EXPECT_EQ(shown, (std::vector<platform::TColor>{kColours[1], kColours[1], under}));
    EXPECT_EQ(Waits(), (std::vector<std::uint32_t>{0, 120, 120}));
}

// With goValidateCanvas a painter whose canvas has gone ends at its next
// frame without painting.
TEST_F(PainterTest, ValidateCanvasEndsThePainterWhenTheCanvasIsGone) {
    Load(Animation({{.disposal = gif::dmBackground, .colour = 1}, {.colour = 2}, {.colour = 3}}));
    Record();
    gif::TGIFDrawOptions options = gif::GIFImageDefaultDrawOptions;
    options.Include(gif::goValidateCanvas);
    Play(options);
    clock.RunUntilIdle();
    EXPECT_EQ(Pixel(0, 0), kColours[1]);
    target.reset();
    ASSERT_TRUE(RunToEnd());
    // Frame 1's paint found the canvas gone: the painter ended there.
    EXPECT_EQ(FramesPainted(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Count("after"), 1);
    EXPECT_EQ(Count("end"), 0);
}
