// The painter's clock: planned waits, speeds, speed changes and the drift
// correction, all in virtual time.
#include "tests/gif/PainterTestSupport.h"

using namespace giftest;
using gif::TGIFDrawOptions;

namespace {

TGIFDrawOptions WithoutAsync() {
    TGIFDrawOptions options = gif::GIFImageDefaultDrawOptions;
    options.Exclude(gif::goAsync);
    return options;
}

std::vector<FrameSpec> Delays(const std::vector<int>& delays) {
    std::vector<FrameSpec> frames;
    for (int d : delays) frames.push_back({.delay = d});
    return frames;
}

}  // namespace

// Each stored delay counts 12 ms per hundredth; positive delays below 3 are
// raised to 3, and 0 means the default 10. The first frame comes at once.
TEST_F(PainterTest, PlannedWaitsOfTheStoredDelays) {
    Load(Animation(Delays({0, 1, 2, 3, 10, 2000, 10})));
    Record();
    Play();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Waits(), (std::vector<std::uint32_t>{0, 120, 36, 36, 36, 120, 24000}));
    EXPECT_EQ(FramesPainted(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

// A synchronous painter waits before its first frame too (1 hundredth) and
// lowers delays above 1000 hundredths to 1000.
TEST_F(PainterTest, SynchronousPainterCapsTheLongestDelay) {
    Load(Animation(Delays({0, 1, 2, 3, 10, 2000, 10})));
    Record();
    EXPECT_EQ(Play(WithoutAsync()), nullptr);  // it has played to its end here
    EXPECT_EQ(Waits(), (std::vector<std::uint32_t>{12, 120, 36, 36, 36, 120, 12000}));
    EXPECT_EQ(Count("end"), 1);
    EXPECT_EQ(PainterCount(*image), 0);
}

TEST_F(PainterTest, SpeedScalesTheWait) {
    struct Case {
        int speed;
        std::uint32_t wait;
    };
    for (const Case c : {Case{200, 60}, Case{50, 240}, Case{100, 120}, Case{1000, 12}}) {
        SCOPED_TRACE(c.speed);
        events.clear();
        start = clock.Milliseconds();
        Load(Animation(Delays({10, 10, 10})));
        Record();
        image->SetAnimationSpeed(c.speed);
        Play();
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Waits(), (std::vector<std::uint32_t>{0, c.wait, c.wait}));
    }
}

// At speed 0 an asynchronous painter waits until a speed change (or Stop)
// wakes it; the woken frame is painted at once.
TEST_F(PainterTest, SpeedZeroWaitsUntilWoken) {
    Load(Animation(Delays({10, 10, 10})));
    Record();
    image->SetAnimationSpeed(0);
    gif::TGIFPainter* painter = Play();
    EXPECT_FALSE(RunToEnd());  // nothing can move: the painter waits without end
    clock.RunFor(100000);
    EXPECT_EQ(FramesPainted(), std::vector<int>{0});
    painter->SetAnimationSpeed(100);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Waits(), (std::vector<std::uint32_t>{0, 100000, 120}));
}

TEST_F(PainterTest, SynchronousSpeedZeroWaitsTwelveSecondsAFrame) {
    Load(Animation(Delays({10, 10})));
    Record();
    image->SetAnimationSpeed(0);
    Play(WithoutAsync());
    EXPECT_EQ(Waits(), (std::vector<std::uint32_t>{12000, 12000}));
}

// A speed change while the painter waits paints the next frame at once and
// starts the timing afresh at the new speed.
TEST_F(PainterTest, SpeedChangeWhileWaitingPaintsAtOnce) {
    Load(Animation(Delays({10, 10, 10})));
    Record();
    Play();
    clock.RunFor(50);
    EXPECT_EQ(FramesPainted(), std::vector<int>{0});
    image->SetAnimationSpeed(200);  // passed on to the image's ActivePainter only...
    EXPECT_EQ(FramesPainted(), std::vector<int>{0});
    {
        platform::TThreadList<gif::TGIFPainter*>::TLocked locked(image->PainterList);
        (*locked)[0]->SetAnimationSpeed(200);  // ...so this one is told directly
    }
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Waits(), (std::vector<std::uint32_t>{0, 50, 60}));
}

// On a synchronous painter the same change starts the animation again.
TEST_F(PainterTest, SynchronousSpeedChangeRestarts) {
    Load(Animation(Delays({10, 10, 10})));
    Record();
    bool changed = false;
    onHook = [&](const std::string& hook, gif::TGIFPainter& painter) {
        if (hook == "after" && painter.ActiveImage() == 1 && !changed) {
            changed = true;
            painter.SetAnimationSpeed(200);
        }
    };
    Play(WithoutAsync());
    EXPECT_EQ(FramesPainted(), (std::vector<int>{0, 1, 0, 1, 2}));
    EXPECT_EQ(Count("start"), 2);
}

// Half of each interval's overshoot comes off the next wait: painting that
// takes 20 ms makes the planned wait 120 - 10.
TEST_F(PainterTest, DriftCorrectionTakesOffHalfTheOvershoot) {
    Load(Animation(Delays({10, 10, 10})));
    Record();
    onHook = [&](const std::string& hook, gif::TGIFPainter&) {
        if (hook == "before") clock.Advance(20);  // the paint takes 20 ms of the clock
    };
    Play();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Waits(), (std::vector<std::uint32_t>{0, 20 + 110, 20 + 110}));
}

// Two graphic control extensions in front of one frame: the delay is the
// first one's, the disposal the last one's.
TEST_F(PainterTest, TwoControlExtensionsDelayFromFirstDisposalFromLast) {
    GifBytes gif;
    gif.Header().Screen(4, 4, 0x81, 0);
    for (platform::TColor c : kColours)
        gif.Byte(platform::GetRValue(c)).Byte(platform::GetGValue(c)).Byte(platform::GetBValue(c));
    gif.GraphicControl(1 << 2, 50, 0);  // no disposal, 50 hundredths
    gif.GraphicControl(2 << 2, 10, 0);  // background, 10 hundredths
    gif.Frame(4, 4, 2, Bytes(16, 1));
    gif.GraphicControl(1 << 2, 10, 0);
    gif.Frame(4, 4, 2, Bytes(16, 2));
    gif.Trailer();
    Load(gif.bytes);
    Record();
    std::vector<int> disposals;
    onHook = [&](const std::string& hook, gif::TGIFPainter& painter) {
        if (hook == "after") disposals.push_back(painter.CurrentDisposal());
    };
    Play();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Waits(), (std::vector<std::uint32_t>{0, 600}));
    EXPECT_EQ(disposals, (std::vector<int>{gif::dmBackground, gif::dmNoDisposal}));
}

// The clock wraps at 32 bits; waits measured across the wrap stay right.
TEST(PainterClock, WaitsAcrossTheClockWrap) {
    platform::SetMainThread();
    platform::TVirtualClock clock(0xFFFFFFFFu - 100);
    platform::SetTimeSource(&clock);
    auto image = LoadImage(Animation(Delays({10, 10, 10})));
    platform::TBitmap target(4, 4);
    std::vector<std::uint32_t> times;
    image->OnBeforeFrame = [&](platform::TObject*) { times.push_back(clock.Milliseconds()); };
    image->Paint(target.Canvas(), platform::Rect(0, 0, 4, 4), gif::GIFImageDefaultDrawOptions);
    ASSERT_TRUE(clock.RunUntil([&] { return PainterCount(*image) == 0; }));
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[1] - times[0], 120u);
    EXPECT_EQ(times[2] - times[1], 120u);
    image.reset();
    platform::SetTimeSource(nullptr);
}
