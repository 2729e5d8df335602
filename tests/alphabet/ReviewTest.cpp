// The review and the progress window in the window, in virtual time on both
// clocks (the timers' and the learner's): the button counts what is due once
// the window shows; F8 asks a new learner's first items each by its skill
// (heard and found, written on the sheet, watched and found), every answer
// lands in the log with its grade and its time; leaving the sheet ends the
// review; the count grows when a missed letter falls due. F9 opens the
// progress window over the main one, coloured by the answers; Esc or F9
// closes it; it grows with the desktop's density as the main window does.
#include <fstream>
#include <sstream>

#include "alphabet/RecallColour.h"
#include "alphabet/Texts.h"
#include "platform/core/TimeSource.h"
#include "practice/Clock.h"
#include "practice/ReviewLog.h"
#include "practice/StrokeModel.h"
#include "tests/alphabet/AlphabetWindow.h"

using namespace platform;
using namespace alphabettest;
using practice::TSkill;

namespace {

constexpr TKeyCode vkF2 = vkF1 + 1, vkF8 = vkF1 + 7, vkF9 = vkF1 + 8;
constexpr int kAlpha = 0, kBeta = 1;

class Review : public AlphabetWindow {
protected:
    void SetUp() override {
        SetTimeSource(&clock);
        practice::SetWallClock(&wall);
        AlphabetWindow::SetUp();
        // Not GIFs the engine reads: a round that watched them would meet its error box.
        for (const char* refused : {"Gifs/8.gif", "Gifs/13.gif", "Gifs/14.gif"}) fs::remove(refused);
    }
    void TearDown() override {
        AlphabetWindow::TearDown();
        practice::SetWallClock(nullptr);
        SetTimeSource(nullptr);
    }
    void PressKey(TKeyCode code, const TForm* to = nullptr) {
        const std::uint32_t window = (to ? to : form)->Window()->Id();
        backend->PostEvent({.kind = TEventKind::evKeyDown, .window = window, .key = code});
        backend->PostEvent({.kind = TEventKind::evKeyUp, .window = window, .key = code});
        HandleQueued();
    }
    // Both clocks on by ms.
    void Wait(std::uint32_t ms) {
        clock.Advance(ms);
        wall.Advance(std::chrono::milliseconds(ms));
        HandleQueued();
    }
    // The letter's model written on the sheet with the mouse, stroke by stroke.
    void WriteLetter(int letter) {
        const auto at = [](practice::TPenPoint p) {
            return TPoint{kPanel.X + static_cast<int>(p.X + 0.5), kPanel.Y + static_cast<int>(p.Y + 0.5)};
        };
        for (const practice::TLetterForm& f : practice::TStrokeModel::Embedded()->Letter(letter).Forms)
            for (const practice::TStroke& stroke : f.Strokes) {
                Post(TEventKind::evMouseDown, at(stroke.front()));
                for (const practice::TPenPoint& p : stroke) Post(TEventKind::evMouseMove, at(p));
                Post(TEventKind::evMouseUp, at(stroke.back()));
            }
        HandleQueued();
    }
    // The one recording started since the last look, as a letter; -1 for none.
    int HeardLetter() {
        const auto sounds = NewSounds();
        for (int i = 0; i < alphabet::LetterCount; ++i)
            if (sounds.size() == 1 && sounds[0] == alphabet::PronunciationName(i)) return i;
        return -1;
    }
    std::string Name(int letter) const { return CharsetToUtf8(alphabet::LetterNames[letter], GREEK_CHARSET); }
    std::string Button() const { return form->ReviewButton->Caption(); }
    std::string Score() const { return LabelText(*form->ScoreLabel); }
    // The answers in the log: "item grade milliseconds".
    std::vector<std::string> Logged() const {
        std::ifstream in(fs::current_path() / "data" / "lirvane" / "progress.txt");
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<std::string> entries;
        for (const practice::TReview& r : practice::ParseLog(text.str()).value_or(practice::TLogText{}).reviews)
            entries.push_back(r.item + " " + std::to_string(r.grade) + " " + std::to_string(r.durationMs));
        return entries;
    }

    TVirtualClock clock{1000};
    practice::TVirtualWallClock wall{std::chrono::sys_days{std::chrono::year{2025} / 3 / 14} + std::chrono::hours(9)};
};

TEST_F(Review, F8AsksEachItemByItsSkillAndLogsEveryAnswerWithItsGradeAndTime) {
    EXPECT_EQ(Button(), "");  // the progress is read once the window shows
    ShowWindow();
    EXPECT_EQ(Button(), alphabet::DueText(10));  // a new learner: ten new items a day

    PressKey(vkF8);
    ASSERT_NE(form->Round(), nullptr);
    EXPECT_EQ(form->Round()->Kind(), practice::TRoundKind::rkReview);
    EXPECT_EQ(Score(), "0 / 10");
    EXPECT_EQ(Button(), alphabet::StopCaption);
    std::vector<std::string> expected;

    // Alpha heard, found at the first try after 1.2 s.
    EXPECT_EQ(HeardLetter(), kAlpha);
    EXPECT_EQ(LabelText(*Label()), "?");
    EXPECT_FALSE(form->Writing());
    wall.Advance(std::chrono::milliseconds(1200));
    Click(kAlpha);
    EXPECT_EQ(HeardLetter(), kAlpha);  // named and heard, as in every round
    expected.push_back("letter:alpha:listen 3 1200");
    EXPECT_EQ(Logged(), expected);
    Wait(alphabet::TForm1::PauseMs);

    // Alpha written: the sheet opens for it, named and heard; the model
    // written after 5 s gets 5, Good; the judgement stays a while.
    EXPECT_TRUE(form->Writing());
    EXPECT_EQ(LabelText(*Label()), Name(kAlpha));
    EXPECT_EQ(HeardLetter(), kAlpha);
    Click(kBeta);  // no letter answers a question to write...
    EXPECT_EQ(form->Round(), nullptr);  // ...and leaving the sheet ends the review
    EXPECT_FALSE(form->Writing());
    EXPECT_EQ(Logged(), expected);
    PressKey(vkF8);  // the new items left, alpha's writing first
    EXPECT_EQ(form->Round()->Questions(), 9);
    EXPECT_TRUE(form->Writing());
    NewSounds();
    wall.Advance(std::chrono::milliseconds(5000));
    WriteLetter(kAlpha);
    EXPECT_EQ(LabelText(*Label()), alphabet::MarkText(5));
    EXPECT_EQ(NewSounds(), std::vector<std::string>{"FEEDBACK_GOOD"});
    expected.push_back("letter:alpha:write 3 5000");
    EXPECT_EQ(Logged(), expected);
    EXPECT_EQ(Score(), "1 / 9");
    Wait(alphabet::TForm1::PauseMs);
    EXPECT_TRUE(form->Writing());
    Wait(alphabet::TForm1::WrittenPauseMs - alphabet::TForm1::PauseMs);

    // Beta heard, missed: Again, timed from the question.
    EXPECT_FALSE(form->Writing());
    EXPECT_EQ(HeardLetter(), kBeta);
    wall.Advance(std::chrono::milliseconds(800));
    Click(kAlpha);
    wall.Advance(std::chrono::milliseconds(700));
    Click(kAlpha);
    expected.push_back("letter:beta:listen 1 1500");
    EXPECT_EQ(Logged(), expected);
    Wait(alphabet::TForm1::PauseMs);

    // Beta to write; Escape leaves the sheet and the review.
    EXPECT_TRUE(form->Writing());
    PressKey(vkEscape);
    EXPECT_EQ(form->Round(), nullptr);
    EXPECT_FALSE(form->Writing());
    EXPECT_EQ(Score(), "1 / 9");
    EXPECT_EQ(Logged(), expected);
    // Seven new left today; beta comes back a minute after its miss, by itself.
    EXPECT_EQ(Button(), alphabet::DueText(7));
    Wait(60'000);
    EXPECT_EQ(Button(), alphabet::DueText(8));
    EXPECT_TRUE(NewBoxes().empty());
}

TEST_F(Review, F9OpensTheProgressWindowColouredByTheAnswersAndEscOrF9ClosesIt) {
    ShowWindow();
    PressKey(vkF2);
    const int q = form->Round()->Question();
    Click(q);
    const double recall = form->BoxBars[q]->Recall();
    EXPECT_GT(recall, 0.9);
    PressKey(vkEscape);

    PressKey(vkF9);
    alphabet::TProgressWindow* progress = form->ProgressWindow;
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->Visible());
    const auto& window = *static_cast<THeadlessWindow*>(progress->Window());
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.title, alphabet::ProgressCaption);
    EXPECT_EQ(progress->ClientWidth(), alphabet::TProgressWindow::DesignWidth);
    EXPECT_EQ(progress->ClientHeight(), alphabet::TProgressWindow::DesignHeight);
    // Over the main window.
    EXPECT_EQ(window.position.X + window.clientWidth / 2, Window().position.X + Window().clientWidth / 2);

    const auto pixel = [&](TPoint p) { return progress->BackBuffer().Pixel(p.X, p.Y); };
    const auto inside = [](const TRect& r) { return TPoint{r.Left + 2, r.Top + 2}; };
    EXPECT_EQ(pixel(inside(progress->CellRect(q, TSkill::skListen))), alphabet::RecallColour(recall));
    EXPECT_EQ(pixel(inside(progress->CellRect(q, TSkill::skWrite))), clWhite);  // never asked
    // Due today (its next step), answered today.
    const TRect coming = progress->ComingColumn(0), past = progress->PastColumn(practice::PastDays - 1);
    EXPECT_EQ(pixel({coming.Left + 2, coming.Bottom - 2}), alphabet::TProgressWindow::DueColour);
    EXPECT_EQ(pixel({past.Left + 2, past.Bottom - 2}), alphabet::TProgressWindow::AnswersColour);
    const TRect tomorrow = progress->ComingColumn(1);
    EXPECT_EQ(pixel({tomorrow.Left + 2, tomorrow.Bottom - 2}), clBtnFace);
    EXPECT_LE(progress->CellRect(alphabet::LetterCount - 1, TSkill::skWrite).Right, progress->ClientWidth());

    PressKey(vkEscape, progress);
    EXPECT_FALSE(progress->Visible());
    EXPECT_FALSE(window.visible);
    EXPECT_NE(form->NameLabel, nullptr);  // the main window goes on
    PressKey(vkF9);
    EXPECT_TRUE(progress->Visible());
    EXPECT_EQ(form->ProgressWindow, progress);  // the same window again
    PressKey(vkF9, progress);
    EXPECT_FALSE(progress->Visible());
}

// The rows of ink of a colour in an area of a form's back buffer.
int InkRows(const TForm& f, const TRect& area, TColor colour) {
    int rows = 0;
    for (int y = area.Top; y < area.Bottom; ++y) {
        bool ink = false;
        for (int x = area.Left; x < area.Right && !ink; ++x) ink = f.BackBuffer().Pixel(x, y) == colour;
        rows += ink;
    }
    return rows;
}

TEST_F(Review, TheProgressWindowGrowsWithTheDesktopAsOne) {
    ShowWindow();
    PressKey(vkF9);
    const alphabet::TProgressWindow& normal = *form->ProgressWindow;
    TDisplayInfo dense = backend->Display();
    dense.pixelsPerInch = 192;
    backend->SetDisplay(dense);
    auto* twice = new alphabet::TProgressWindow(&Application);
    twice->ShowFigures(normal.Figures());
    twice->Show();
    HandleQueued();

    const double factor = static_cast<double>(twice->ClientWidth()) / normal.ClientWidth();
    EXPECT_NEAR(factor, 2.0, 0.15);
    EXPECT_NEAR(twice->ClientHeight(), normal.ClientHeight() * factor, 2);
    const TRect cell = normal.CellRect(23, TSkill::skWrite), bigCell = twice->CellRect(23, TSkill::skWrite);
    EXPECT_NEAR(bigCell.Right, cell.Right * factor, 2);
    EXPECT_NEAR(bigCell.Height(), cell.Height() * factor, 2);
    // The letters' row of capitals, its ink as tall again.
    const TRect capitals = Rect(0, normal.CellRect(0, TSkill::skListen).Top - 20, normal.ClientWidth(),
                                normal.CellRect(0, TSkill::skListen).Top);
    const TRect bigCapitals = Rect(0, twice->CellRect(0, TSkill::skListen).Top - 40, twice->ClientWidth(),
                                   twice->CellRect(0, TSkill::skListen).Top);
    const int rows = InkRows(normal, capitals, clMaroon), bigRows = InkRows(*twice, bigCapitals, clMaroon);
    EXPECT_GT(rows, 8);
    EXPECT_NEAR(bigRows, rows * factor, rows * 0.2);
}

}  // namespace
