// The writing panel with real animations, on the headless backend and in
// virtual time: the letter's animation plays, a second press starts it again,
// a letter without a file leaves it running, a large GIF is cut at the
// panel's edge and a small one sits in its corner, a finished animation keeps
// its last picture, and closing the window mid-animation ends cleanly.
#include "platform/core/Threads.h"
#include "platform/core/TimeSource.h"
#include "tests/alphabet/AlphabetWindow.h"

using namespace platform;
using namespace alphabettest;

namespace {

const fs::path kAnimations = fs::path(LIRVANE_ALPHABET_DATA).parent_path() / "painter";

class WritingPanel : public AlphabetWindow {
protected:
    void SetUp() override {
        SetMainThread();
        SetTimeSource(&clock);
        AlphabetWindow::SetUp();
        // 300 x 200, red with a blue corner outside the panel, then green; once.
        fs::copy_file(kAnimations / "im_large_once.gif", "Gifs/11.gif");
        // 20 x 20, four frames, looping without end.
        fs::copy_file(kAnimations / "im_previous.gif", "Gifs/12.gif");
        ShowWindow();
    }
    void TearDown() override {
        AlphabetWindow::TearDown();
        clock.RunUntilIdle();  // painters' threads end just after their clean-up
        EXPECT_EQ(HandOff::RunningWorkers(), 0);
        SetTimeSource(nullptr);
    }
    // Lets ms of the clock pass with the program's loop running, then paints.
    void Play(std::uint32_t ms) {
        clock.RunFor(ms);
        HandleQueued();
    }
    TColor PanelAt(int x, int y) const { return Pixel(kPanel.X + x, kPanel.Y + y); }
    void RepaintAll() {
        form->Invalidate();
        HandleQueued();
    }

    TVirtualClock clock{1000};
};

}  // namespace

TEST_F(WritingPanel, PlaysTheLettersAnimationAndKeepsItsLastPicture) {
    Click(11);
    EXPECT_EQ(PanelAt(0, 0), kRed);
    Play(120);
    EXPECT_EQ(PanelAt(0, 0), kGreen);
    Play(100000);  // one pass only: it has ended
    RepaintAll();
    EXPECT_EQ(PanelAt(0, 0), kGreen);
    EXPECT_EQ(PanelAt(191, 143), kGreen);
}

TEST_F(WritingPanel, SecondPressStartsAgainFromTheFirstFrame) {
    Click(11);
    Play(120);
    EXPECT_EQ(PanelAt(0, 0), kGreen);
    Click(11);
    EXPECT_EQ(PanelAt(0, 0), kRed);
    Play(120);
    EXPECT_EQ(PanelAt(0, 0), kGreen);
}

// The logical screen lands at natural size in the corner: the blue corner
// at (192, 144) of the GIF lies outside the 192 x 144 panel.
TEST_F(WritingPanel, LargeGifIsCutAtThePanelsEdges) {
    Click(11);
    EXPECT_EQ(PanelAt(191, 143), kRed);
    EXPECT_NE(Pixel(kPanel.X + 192, kPanel.Y + 143), TColor{RGB(0x20, 0x40, 0xC0)});
    EXPECT_EQ(Pixel(kPanel.X + 192, kPanel.Y + 143), clBtnFace);
    EXPECT_EQ(Pixel(kPanel.X + 100, kPanel.Y + 144), clBtnFace);
}

TEST_F(WritingPanel, SmallGifSitsInTheCornerWithTheGroupBoxAround) {
    Click(12);
    EXPECT_EQ(PanelAt(0, 10), TColor{RGB(0xD0, 0x20, 0x20)});  // the red left half of frame 0
    EXPECT_EQ(PanelAt(100, 100), clBtnFace);
    EXPECT_EQ(PanelAt(25, 5), clBtnFace);
}

TEST_F(WritingPanel, LetterWithoutAFileLeavesTheAnimationRunning) {
    Click(12);
    const TGraphic* playing = form->GifImage->Picture().Graphic();
    Click(7);
    EXPECT_EQ(form->GifImage->Picture().Graphic(), playing);
    // Frame 1 (a green disc, restored to previous) comes 15 hundredths later.
    const TColor before = PanelAt(10, 10);
    Play(180);
    EXPECT_NE(PanelAt(10, 10), before);
    EXPECT_EQ(PanelAt(10, 10), TColor{RGB(0x20, 0xD0, 0x20)});
}

TEST_F(WritingPanel, ClosingMidAnimationEndsCleanly) {
    Click(12);
    Play(500);
    Post(TEventKind::evClose, {0, 0});
    HandleQueued();
    EXPECT_TRUE(Application.Terminated());
    Application.DestroyForms();  // the panel's image stops its painter here
    clock.RunUntilIdle();
    EXPECT_EQ(HandOff::RunningWorkers(), 0);
    EXPECT_TRUE(NewBoxes().empty());
}

// A file that loads but has no colour table to draw with: one box for the
// press that shows it, and the press of another letter afterwards plays that
// letter with no box of the old file's.
TEST_F(WritingPanel, FileWithoutColoursGivesOneBoxAndTheNextLetterPlays) {
    const fs::path hostile = fs::path(LIRVANE_ALPHABET_DATA).parent_path() / "gif" / "hostile";
    for (const char* name : {"no_table_one.gif", "no_table_two.gif"}) {
        SCOPED_TRACE(name);
        fs::copy_file(hostile / name, "Gifs/13.gif", fs::copy_options::overwrite_existing);
        Click(13);
        Play(300);
        EXPECT_EQ(NewBoxes(), std::vector<std::string>{"Lirvane: No global or local color table defined."});
        Click(11);
        Play(300);
        EXPECT_EQ(NewBoxes(), std::vector<std::string>{});
        EXPECT_EQ(PanelAt(0, 0), kGreen);
    }
}
