// Passes, loop counts, hooks and the error trap of the painter.
#include "tests/gif/PainterTestSupport.h"

using namespace giftest;

namespace {

std::vector<FrameSpec> Colours(const std::vector<int>& colours, int loopOnFrame = -1, int loopCount = 0) {
    std::vector<FrameSpec> frames;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        FrameSpec f{.colour = colours[i]};
        if (static_cast<int>(i) == loopOnFrame) f.loop = loopCount;
        frames.push_back(f);
    }
    return frames;
}

}  // namespace

TEST_F(PainterTest, WithoutLoopingExtensionPlaysOnceAndKeepsTheLastFrame) {
    Load(Animation(Colours({1, 2, 3})));
    Record();
    Play();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(FramesPainted(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Count("end"), 1);
    EXPECT_EQ(Count("pass"), 0);
    EXPECT_EQ(Pixel(0, 0), kColours[3]);
    // Nothing more happens however long the clock runs.
    clock.RunFor(100000);
    EXPECT_EQ(Pixel(0, 0), kColours[3]);
    EXPECT_EQ(FramesPainted().size(), 3u);
}

TEST_F(PainterTest, LoopCountIsTheNumberOfPasses) {
    struct Case {
        int loopCount;
        std::vector<int> frames;
    };
    for (const Case& c : {Case{1, {0, 1}}, Case{3, {0, 1, 0, 1, 0, 1}}}) {
        SCOPED_TRACE(c.loopCount);
        events.clear();
        Load(Animation(Colours({1, 2}, 0, c.loopCount)));
        Record();
        Play();
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(FramesPainted(), c.frames);
        EXPECT_EQ(Count("pass"), c.loopCount - 1);
        EXPECT_EQ(Count("end"), 1);
    }
}

TEST_F(PainterTest, LoopCountZeroLoopsUntilStopped) {
    Load(Animation(Colours({1, 2}, 0, 0)));
    Record();
    Play();
    clock.RunFor(120 * 99);  // 100 frames
    EXPECT_EQ(FramesPainted().size(), 100u);
    image->PaintStop();
    EXPECT_EQ(PainterCount(*image), 0);
    EXPECT_EQ(Count("end"), 0);  // a stopped painter fires nothing more
    clock.RunFor(100000);
    EXPECT_EQ(FramesPainted().size(), 100u);
}

// Passes after the first start at the frame that carries the looping extension.
TEST_F(PainterTest, LaterPassesStartAtTheLoopingFrame) {
    Load(Animation(Colours({1, 2, 3}, 1, 2)));
    Record();
    Play();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(FramesPainted(), (std::vector<int>{0, 1, 2, 1, 2}));
}

// goClearOnLoop: frame 0's area goes back to what lay under the image before
// frame 0 is drawn, in every pass.
TEST_F(PainterTest, ClearOnLoopClearsFrameZeroEveryPass) {
    const platform::TColor under = platform::RGB(1, 2, 3);
    for (bool clearOnLoop : {true, false}) {
        SCOPED_TRACE(clearOnLoop);
        events.clear();
        // Frame 0 is wholly transparent; frame 1 paints everything green.
        Load(Animation({{.colour = 0, .transparent = 0, .loop = 2}, {.colour = 2}}));
        std::vector<platform::TColor> after;
        onHook = [&](const std::string& hook, gif::TGIFPainter&) {
            if (hook == "after") after.push_back(Pixel(1, 1));
        };
        Record();
        gif::TGIFDrawOptions options = gif::GIFImageDefaultDrawOptions;
        if (!clearOnLoop) options.Exclude(gif::goClearOnLoop);
        Play(options);
        ASSERT_TRUE(RunToEnd());
        const platform::TColor second = clearOnLoop ? under : kColours[2];
        EXPECT_EQ(after, (std::vector<platform::TColor>{under, kColours[2], second, kColours[2]}));
    }
}

// An OnAfterFrame hook that always goes back to frame 0 makes the painter
// alternate 0 and 1: after frame 0 the index is unchanged, so 1 follows.
TEST_F(PainterTest, AfterFrameHookChoosesTheNextFrame) {
    Load(Animation(Colours({1, 2, 3}, 0, 0)));
    Record();
    onHook = [&](const std::string& hook, gif::TGIFPainter& painter) {
        if (hook == "after") painter.SetActiveImage(0);
    };
    Play();
    clock.RunFor(120 * 5);
    EXPECT_EQ(FramesPainted(), (std::vector<int>{0, 1, 0, 1, 0, 1}));
}

// An error raised by a hook ends the painter without OnAnimationEnd; the
// error stays on the painter's side.
TEST_F(PainterTest, RaisingHookEndsThePainterWithoutAnimationEnd) {
    Load(Animation(Colours({1, 2, 3})));
    Record();
    onHook = [&](const std::string& hook, gif::TGIFPainter& painter) {
        if (hook == "before" && painter.ActiveImage() == 1) throw gif::GIFException("hook failed");
    };
    Play();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(FramesPainted(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Count("end"), 0);
    EXPECT_EQ(Pixel(0, 0), kColours[1]);  // frame 1 never painted
}

// A synchronous painter's caller gets the error after the clean-up.
TEST_F(PainterTest, SynchronousPainterRaisesTheHookErrorToItsCaller) {
    Load(Animation(Colours({1, 2, 3})));
    Record();
    onHook = [&](const std::string& hook, gif::TGIFPainter& painter) {
        if (hook == "before" && painter.ActiveImage() == 1) throw gif::GIFException("hook failed");
    };
    gif::TGIFDrawOptions options = gif::GIFImageDefaultDrawOptions;
    options.Exclude(gif::goAsync);
    try {
        Play(options);
        ADD_FAILURE() << "no error";
    } catch (const gif::GIFException& e) {
        EXPECT_STREQ(e.what(), "hook failed");
    }
    EXPECT_EQ(PainterCount(*image), 0);
    EXPECT_EQ(Count("end"), 0);
}

// A paused painter does nothing until resumed; stopping it resumes it so
// that it can end.
TEST_F(PainterTest, PausedPainterDoesNothingAndStopEndsIt) {
    Load(Animation(Colours({1, 2, 3})));
    Record();
    Play();
    clock.RunUntilIdle();
    EXPECT_EQ(FramesPainted(), std::vector<int>{0});
    image->PaintPause();
    clock.RunFor(10000);
    EXPECT_EQ(FramesPainted(), std::vector<int>{0});
    EXPECT_EQ(Pixel(0, 0), kColours[1]);
    image->PaintStop();
    EXPECT_EQ(PainterCount(*image), 0);
    EXPECT_EQ(FramesPainted(), std::vector<int>{0});
}

TEST_F(PainterTest, ResumedPainterGoesOn) {
    Load(Animation(Colours({1, 2, 3})));
    Record();
    Play();
    clock.RunUntilIdle();
    image->PaintPause();
    clock.RunFor(1000);
    image->PaintResume();
    ASSERT_TRUE(RunToEnd());
    // Frame 1 comes late, as soon as the pause ends; frame 2 keeps the pace.
    EXPECT_EQ(FramesPainted(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Waits()[1], 1000u);
}

TEST_F(PainterTest, RestartGoesBackToFrameZero) {
    Load(Animation(Colours({1, 2, 3})));
    Record();
    Play();
    clock.RunFor(130);
    EXPECT_EQ(FramesPainted(), (std::vector<int>{0, 1}));
    image->PaintRestart();
    ASSERT_TRUE(RunToEnd());
    // The frame it was waiting for still comes; then it starts again.
    EXPECT_EQ(FramesPainted(), (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(Count("start"), 2);
}
