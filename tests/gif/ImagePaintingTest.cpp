// The image's side of animation: Draw's animated road, StopDraw, PaintStop
// and its forced end, quits met while waiting, option changes.
#include "tests/gif/PainterTestSupport.h"

using namespace giftest;
using platform::HandOff::QuitPending;
using platform::HandOff::TakeQuit;

namespace {

std::vector<FrameSpec> ThreeFrames(int loop = -1) {
    return {{.colour = 1, .loop = loop}, {.colour = 2}, {.colour = 3}};
}

}  // namespace

class ImagePaintingTest : public PainterTest {
protected:
    void DrawOnScreen() { image->Draw(screen.Canvas(), platform::Rect(0, 0, 4, 4)); }
    platform::TBitmap screen{4, 4};
};

// Draw starts a painter on the image's own bitmap, waits for its first frame
// and copies it; repaints only copy; the last picture stays after the end.
TEST_F(ImagePaintingTest, DrawAnimatesThroughTheImageBitmap) {
    Load(Animation(ThreeFrames()));
    int changes = 0;
    image->OnChange = [&](platform::TObject*) { ++changes; };
    DrawOnScreen();
    ASSERT_NE(image->ActivePainter, nullptr);
    ASSERT_NE(Internal(*image).ImageBitmap(), nullptr);
    EXPECT_EQ(screen.Canvas().Pixel(0, 0), kColours[1]);
    gif::TGIFPainter* first = image->ActivePainter;

    clock.RunFor(120);
    EXPECT_GT(changes, 0);  // every composed frame is a change of the image
    EXPECT_EQ(screen.Canvas().Pixel(0, 0), kColours[1]);  // the screen changes only by a repaint
    DrawOnScreen();
    EXPECT_EQ(screen.Canvas().Pixel(0, 0), kColours[2]);
    EXPECT_EQ(image->ActivePainter, first);
    EXPECT_EQ(PainterCount(*image), 1);

    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(image->ActivePainter, nullptr);
    screen.Pixels().Fill(platform::clWhite);
    DrawOnScreen();
    EXPECT_EQ(screen.Canvas().Pixel(0, 0), kColours[3]);
    EXPECT_EQ(PainterCount(*image), 0);  // no painter started again
}

TEST_F(ImagePaintingTest, OneFrameDrawsAtOnceWithoutPainter) {
    Load(Animation({{.colour = 2}}));
    DrawOnScreen();
    EXPECT_EQ(screen.Canvas().Pixel(0, 0), kColours[2]);
    EXPECT_EQ(image->ActivePainter, nullptr);
    EXPECT_EQ(Internal(*image).ImageBitmap(), nullptr);
    EXPECT_EQ(PainterCount(*image), 0);
}

// The painter's buffers and the image's bitmap take the area's or the
// screen's size: past the surfaces' budget neither is made.
TEST_F(ImagePaintingTest, SurfacesPastTheBudgetAreRefusedBeforeTheyAreMade) {
    Load(Animation(ThreeFrames()));
    const std::string message =
        "GIF image needs 1024000000 bytes of drawing surfaces for a screen of 8000 x 8000 pixels; "
        "the limit is 536870912";
    try {
        image->Paint(screen.Canvas(), platform::Rect(0, 0, 8000, 8000), image->DrawOptions);
        ADD_FAILURE() << "the painter was made";
    } catch (const gif::GIFException& e) {
        EXPECT_EQ(e.Message(), message);
    }
    EXPECT_EQ(PainterCount(*image), 0);
    EXPECT_EQ(image->ActivePainter, nullptr);

    image->SetWidth(8000);
    image->SetHeight(8000);
    try {
        Internal(*image).GetBitmap();
        ADD_FAILURE() << "the bitmap was made";
    } catch (const gif::GIFException& e) {
        EXPECT_EQ(e.Message(), message);
    }
    EXPECT_EQ(Internal(*image).ImageBitmap(), nullptr);
}

TEST_F(ImagePaintingTest, StopDrawEndsTheAnimationAndDropsTheBitmap) {
    Load(Animation(ThreeFrames(0)));
    DrawOnScreen();
    clock.RunFor(130);
    Internal(*image).StopDraw();
    EXPECT_EQ(image->ActivePainter, nullptr);
    EXPECT_EQ(Internal(*image).ImageBitmap(), nullptr);
    EXPECT_EQ(PainterCount(*image), 0);
}

// Turning animation off stops the painter (not waited for); the next Draw
// waits for it and takes the static road.
TEST_F(ImagePaintingTest, SetAnimateFalseShowsTheForcedFrame) {
    Load(Animation(ThreeFrames(0)));
    DrawOnScreen();
    clock.RunFor(130);
    Internal(*image).SetAnimate(false);
    image->SetForceFrame(2);
    DrawOnScreen();
    EXPECT_EQ(screen.Canvas().Pixel(0, 0), kColours[3]);
    clock.RunUntilIdle();
    EXPECT_EQ(PainterCount(*image), 0);
}

// A quit met while Draw waits for the first frame stays for the main loop and
// Draw returns at once.
TEST_F(ImagePaintingTest, QuitDuringDrawsWaitIsLeftForTheMainLoop) {
    Load(Animation(ThreeFrames()));
    platform::HandOff::PostQuit(3);
    DrawOnScreen();
    EXPECT_TRUE(QuitPending());
    EXPECT_EQ(screen.Canvas().Pixel(0, 0), platform::clWhite);  // nothing shown in this call
    EXPECT_EQ(TakeQuit(), 3);
}

// A quit met while PaintStop waits ends the painters forcibly and is taken.
TEST_F(ImagePaintingTest, QuitDuringPaintStopEndsPaintersForcibly) {
    Load(Animation(ThreeFrames(0)));
    Play();
    Play();
    clock.RunUntilIdle();
    platform::HandOff::PostQuit(0);
    image->PaintStop();
    EXPECT_EQ(PainterCount(*image), 0);
    EXPECT_FALSE(QuitPending());
    clock.RunUntilIdle();  // the let-go painters end by themselves
    EXPECT_EQ(platform::HandOff::RunningWorkers(), 0);
}

// With the hand-off gone, PaintStop cannot wait: it returns at once and
// leaves no asynchronous painter; the painter, blocked in its hand-off, never
// touches the image or its target again.
TEST_F(ImagePaintingTest, PaintStopWithTheHandOffGoneEndsPaintersForcibly) {
    Load(Animation(ThreeFrames(0)));
    Record();
    Play();
    clock.RunUntilIdle();
    EXPECT_EQ(FramesPainted(), std::vector<int>{0});
    // The painter wakes for frame 1 and asks for the GUI thread, which does
    // not answer.
    clock.Advance(120);
    ASSERT_TRUE(platform::HandOff::WaitForRequestOrIdle());
    platform::HandOff::Close();
    EXPECT_FALSE(platform::HandOff::Exists());
    image->PaintStop();
    EXPECT_EQ(PainterCount(*image), 0);
    platform::HandOff::Open();
    const platform::TColor shown = Pixel(0, 0);
    image.reset();  // the frames go while the painter thread still lives
    clock.RunFor(10000);
    EXPECT_EQ(platform::HandOff::RunningWorkers(), 0);
    EXPECT_EQ(target->Canvas().Pixel(0, 0), shown);
    EXPECT_EQ(FramesPainted(), std::vector<int>{0});
}

// Destroying an image mid-animation stops and waits for its painters first.
TEST_F(ImagePaintingTest, DestroyingTheImageEndsItsAnimation) {
    Load(Animation(ThreeFrames(0)));
    Record();
    DrawOnScreen();
    Play();
    clock.RunFor(300);
    image.reset();
    const std::size_t seen = events.size();
    EXPECT_EQ(Count("end"), 0);  // both were stopped: no OnAnimationEnd
    clock.RunFor(10000);
    EXPECT_EQ(events.size(), seen);
    EXPECT_EQ(platform::HandOff::RunningWorkers(), 0);
}

// Loading another GIF into the same image stops its painters before the
// frames change.
TEST_F(ImagePaintingTest, ReloadingStopsThePainters) {
    Load(Animation(ThreeFrames(0)));
    DrawOnScreen();
    clock.RunFor(130);
    const Bytes other = Animation({{.colour = 3}});
    platform::TReadOnlyMemoryStream stream(other.data(), static_cast<std::int64_t>(other.size()));
    image->LoadFromStream(stream);
    EXPECT_EQ(PainterCount(*image), 0);
    EXPECT_EQ(image->ActivePainter, nullptr);
    DrawOnScreen();
    EXPECT_EQ(screen.Canvas().Pixel(0, 0), kColours[3]);
}
