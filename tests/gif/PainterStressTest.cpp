// Many painters under fire from the GUI thread: starts, pauses, resumes,
// restarts, speed changes, option changes, stops and destruction while the
// painter threads run. Meant for the ThreadSanitizer build (races,
// lock-order inversions), and it must end: no deadlock. The sequence comes
// from a fixed seed, so a failure repeats; nothing sleeps.
#include <random>

#include "tests/gif/PainterTestSupport.h"

using namespace giftest;

TEST_F(PainterTest, StressFromTheGuiThreadWhilePaintersRun) {
    const Bytes bytes = Animation({{.delay = 3, .disposal = gif::dmBackground, .colour = 1, .loop = 0},
                                   {.delay = 1, .disposal = gif::dmPrevious, .colour = 2, .width = 2, .height = 2},
                                   {.delay = 5, .disposal = gif::dmNone, .colour = 3, .left = 2, .top = 2,
                                    .width = 2, .height = 2, .transparent = 0},
                                   {.delay = 2, .disposal = gif::dmBackground, .colour = 2}});
    constexpr int kImages = 3;
    std::vector<std::unique_ptr<gif::TGIFImage>> images;
    std::vector<std::unique_ptr<platform::TBitmap>> screens;
    int hooks = 0;
    for (int i = 0; i < kImages; ++i) {
        images.push_back(LoadImage(bytes));
        screens.push_back(std::make_unique<platform::TBitmap>(4, 4));
    }
    auto draw = [&](int i) { images[i]->Draw(screens[i]->Canvas(), platform::Rect(0, 0, 4, 4)); };
    std::mt19937 random(20261215);
    for (int step = 0; step < 3000; ++step) {
        const int i = static_cast<int>(random() % kImages);
        gif::TGIFImage& image = *images[i];
        switch (random() % 13) {
        case 0: draw(i); break;
        case 1: image.Paint(screens[i]->Canvas(), platform::Rect(0, 0, 4, 4), image.DrawOptions); break;
        case 2: image.PaintPause(); break;
        case 3: image.PaintResume(); break;
        case 4: image.PaintRestart(); break;
        case 5: image.SetAnimationSpeed(static_cast<int>(random() % 400)); break;
        case 6: Internal(image).StopDraw(); break;
        case 7: image.PaintStop(); break;
        case 8: Internal(image).SetAnimate(random() % 2 == 0); break;
        case 9:
            images[i] = LoadImage(bytes);  // destroys the old one mid-animation
            images[i]->OnAfterFrame = [&](platform::TObject*) { ++hooks; };
            break;
        case 10: clock.Advance(static_cast<std::uint32_t>(random() % 80)); break;  // painters run meanwhile
        case 11: clock.RunFor(static_cast<std::uint32_t>(random() % 200)); break;
        case 12: platform::HandOff::CheckSynchronize(); break;
        }
    }
    for (auto& image : images) image->PaintStop();
    for (auto& image : images) EXPECT_EQ(PainterCount(*image), 0);
    images.clear();
    clock.RunUntilIdle();
    EXPECT_EQ(platform::HandOff::RunningWorkers(), 0);
    EXPECT_GT(hooks, 0);
}
