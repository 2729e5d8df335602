// Practice in the window, in virtual time: a whole "listen and find" round
// with right, once-wrong and twice-wrong answers (what is shown and played at
// each step, the score and the bars of recall) and its summary, a "watch and
// find" question that names nothing before its answer, the question asked
// again, F4 refused, the control and Escape that start and end rounds (a
// stopped round leaving nothing), the invitation before the first letter,
// the tooltips and the box that tells of a damaged progress file. What
// answers do to the review log is the session's
// (tests/practice/SessionTest.cpp); the window's data folder is a scratch one
// all the same.
#include <stdlib.h>

#include <fstream>

#include "alphabet/RecallColour.h"
#include "alphabet/Texts.h"
#include "platform/controls/Tooltip.h"
#include "platform/core/TimeSource.h"
#include "practice/Clock.h"
#include "tests/alphabet/AlphabetWindow.h"

using namespace platform;
using namespace alphabettest;

namespace {

class Practice : public AlphabetWindow {
protected:
    void SetUp() override {
        SetTimeSource(&clock);
        practice::SetWallClock(&wall);
        AlphabetWindow::SetUp();
        // Not a GIF, and GIFs the engine refuses: "watch and find" would ask
        // them and meet the engine's error box.
        for (const char* refused : {"Gifs/8.gif", "Gifs/13.gif", "Gifs/14.gif"}) fs::remove(refused);
        BeforeShow();
        ShowWindow();
    }
    // The learner's files as they are before the window opens (it reads them as it comes up).
    virtual void BeforeShow() {}
    void TearDown() override {
        AlphabetWindow::TearDown();
        practice::SetWallClock(nullptr);
        SetTimeSource(nullptr);
    }
    void PressKey(TKeyCode code) {
        backend->PostEvent({.kind = TEventKind::evKeyDown, .window = form->Window()->Id(), .key = code});
        backend->PostEvent({.kind = TEventKind::evKeyUp, .window = form->Window()->Id(), .key = code});
        HandleQueued();
    }
    void Pause() {
        clock.Advance(alphabet::TForm1::PauseMs);
        wall.Advance(std::chrono::milliseconds(alphabet::TForm1::PauseMs));
        HandleQueued();
    }
    std::string Name(int letter) const { return CharsetToUtf8(alphabet::LetterNames[letter], GREEK_CHARSET); }
    std::string Score() const { return form->ScoreLabel->Visible() ? LabelText(*form->ScoreLabel) : "hidden"; }
    std::string Line() const { return LabelText(*form->SoundLabel); }
    static std::string Forms(int letter) { return alphabet::LetterForms(letter); }
    // The colour drawn under a button, where its box bar is.
    TColor Bar(int letter) const {
        const TPoint b = ButtonOrigin(letter);
        return Pixel(b.X + 14, b.Y + 31);
    }
    // The recall the bar under a button shows, checked against its colour.
    double ShownRecall(int letter) const {
        const double recall = form->BoxBars[letter]->Recall();
        EXPECT_EQ(Bar(letter), alphabet::RecallColour(recall)) << letter;
        return recall;
    }
    // The one recording started since the last look, as a letter; -1 for none.
    int HeardLetter() {
        const auto sounds = NewSounds();
        if (sounds.size() != 1) return -1;
        for (int i = 0; i < alphabet::LetterCount; ++i)
            if (sounds[0] == alphabet::PronunciationName(i)) return i;
        return -1;
    }

    TVirtualClock clock{1000};
    // The learner's clock, moving with the pauses.
    practice::TVirtualWallClock wall{std::chrono::sys_days{std::chrono::year{2025} / 3 / 14} + std::chrono::hours(9)};
};

TEST_F(Practice, AListenAndFindRoundFromItsFirstQuestionToItsResult) {
    PressKey(vkF1 + 1);  // a first start: every letter new
    ASSERT_NE(form->Round(), nullptr);
    EXPECT_EQ(Score(), "0 / 10");
    EXPECT_EQ(Bar(0), alphabet::RecallColour(0));

    // 1: right at the first try.
    int q = HeardLetter();
    ASSERT_GE(q, 0);
    EXPECT_EQ(LabelText(*Label()), "?");
    Click(q);
    EXPECT_EQ(LabelText(*Label()), Name(q));
    EXPECT_EQ(HeardLetter(), q);
    EXPECT_EQ(Score(), "1 / 10");
    const double right = ShownRecall(q);
    EXPECT_GT(right, 0.9);
    // An answer during the pause is not taken.
    Click((q + 1) % 24);
    EXPECT_EQ(HeardLetter(), -1);
    Pause();

    // 2: wrong, then right.
    const int previous = q;
    EXPECT_EQ(Line(), "");
    q = HeardLetter();
    ASSERT_GE(q, 0);
    EXPECT_NE(q, previous);
    EXPECT_EQ(LabelText(*Label()), "?");
    const int wrong = (q + 1) % 24;
    Click(wrong);
    EXPECT_EQ(LabelText(*Label()), "?");
    EXPECT_EQ(Line(), "Это " + Forms(wrong) + " — ещё раз");
    EXPECT_EQ(HeardLetter(), q);  // the question again
    EXPECT_EQ(Bar(wrong), clBlack);
    EXPECT_EQ(ButtonShows(wrong), "released");
    Click(q);
    EXPECT_EQ(LabelText(*Label()), Name(q));
    EXPECT_EQ(HeardLetter(), q);
    EXPECT_EQ(Score(), "1 / 10");
    const double secondTry = ShownRecall(q);
    EXPECT_LT(secondTry, right);
    EXPECT_NE(Bar(wrong), clBlack);
    Pause();

    // 3: wrong twice: missed, and the right letter shown pressed until the next.
    const int second = q;
    q = HeardLetter();
    const int third = q;
    ASSERT_GE(q, 0);
    Click((q + 1) % 24);
    EXPECT_EQ(HeardLetter(), q);
    Click((q + 2) % 24);
    EXPECT_EQ(LabelText(*Label()), Name(q));
    EXPECT_EQ(ButtonShows(q), "pressed");
    EXPECT_EQ(HeardLetter(), q);
    EXPECT_EQ(Score(), "1 / 10");
    EXPECT_LT(ShownRecall(q), 0.8);
    EXPECT_LT(ShownRecall(q), secondTry);
    Pause();
    EXPECT_EQ(ButtonShows(q), "released");

    // 4 to 10: right, the keyboard's way for a change.
    for (int n = 4; n <= 10; ++n) {
        SCOPED_TRACE(n);
        q = HeardLetter();
        ASSERT_GE(q, 0);
        EXPECT_EQ(LabelText(*Label()), "?");
        const char place = "ABGDEZHUIKLMNJOPRSTYFXCV"[q];
        backend->PostEvent({.kind = TEventKind::evKeyDown, .window = form->Window()->Id(), .physicalKey = TKeyCode(place)});
        backend->PostEvent({.kind = TEventKind::evKeyUp, .window = form->Window()->Id(), .physicalKey = TKeyCode(place)});
        HandleQueued();
        EXPECT_EQ(LabelText(*Label()), Name(q));
        EXPECT_EQ(HeardLetter(), q);
        Pause();
    }
    // The round is over and says so; the result and the boxes stay.
    EXPECT_EQ(form->Round(), nullptr);
    EXPECT_EQ(Score(), "8 / 10");
    EXPECT_EQ(LabelText(*Label()), "Итог: 8 из 10");
    EXPECT_EQ(Line(), "Не сразу: " + Forms(second).substr(0, Forms(second).find(',')) + ", " +
                          Forms(third).substr(0, Forms(third).find(',')));
    EXPECT_EQ(NewSounds(), std::vector<std::string>{"FEEDBACK_GOOD"});
    for (int i = 0; i < 24; ++i) ShownRecall(i);
    // Outside a round a click is a click again, and the boxes go.
    Click(5);
    EXPECT_EQ(LabelText(*Label()), Name(5));
    EXPECT_EQ(HeardLetter(), 5);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(Bar(i), clBtnFace) << i;
    EXPECT_EQ(Score(), "8 / 10");
}

TEST_F(Practice, AWatchAndFindQuestionNamesNothingBeforeItsAnswer) {
    PressKey(vkF1 + 2);
    ASSERT_NE(form->Round(), nullptr);
    const int q = form->Round()->Question();
    const std::map<int, std::string> colours{{4, "red"}, {5, "green"}, {6, "blue"}, {9, "green"}, {17, "blue"}};
    ASSERT_TRUE(colours.count(q)) << q;  // only letters with an animation are asked
    EXPECT_EQ(PanelShows(), colours.at(q));
    EXPECT_EQ(LabelText(*Label()), "?");
    EXPECT_EQ(HeardLetter(), -1);
    // A wrong answer: still no name and no sound; the handwriting again.
    const TGraphic* shown = form->GifImage->Picture().Graphic();
    Click(q == 0 ? 1 : 0);
    EXPECT_EQ(LabelText(*Label()), "?");
    EXPECT_EQ(HeardLetter(), -1);
    EXPECT_NE(form->GifImage->Picture().Graphic(), shown);
    Click(q);
    EXPECT_EQ(LabelText(*Label()), Name(q));
    EXPECT_EQ(HeardLetter(), q);
}

// With the sound line on, a question does not give its letter away there
// either: the line is empty until the answer names the letter.
TEST_F(Practice, TheSoundLineStaysEmptyUntilTheAnswer) {
    Click(1);
    PressKey(vkF1 + 5);
    EXPECT_EQ(LabelText(*form->SoundLabel), "[v] — в, как русская В (не б)");
    PressKey(vkF1 + 1);
    ASSERT_NE(form->Round(), nullptr);
    const int q = form->Round()->Question();
    EXPECT_EQ(LabelText(*form->SoundLabel), "");
    // A wrong answer names the letter chosen, never how the asked one sounds.
    Click(q == 0 ? 1 : 0);
    EXPECT_EQ(LabelText(*form->SoundLabel), "Это " + Forms(q == 0 ? 1 : 0) + " — ещё раз");
    Click(q);
    EXPECT_EQ(LabelText(*form->SoundLabel), alphabet::LetterSound(q));
}

TEST_F(Practice, TheControlAndEscapeStartAndEndRounds) {
    const TPoint listen{8 + 55, 112 + 12}, watch{8 + 55, 144 + 12};
    const auto click = [&](TPoint p) {
        Post(TEventKind::evMouseDown, p);
        Post(TEventKind::evMouseUp, p);
        HandleQueued();
    };
    click(listen);
    ASSERT_NE(form->Round(), nullptr);
    EXPECT_EQ(form->Round()->Kind(), practice::TRoundKind::rkListen);
    click(listen);  // its own button stops it, and nothing of it stays
    EXPECT_EQ(form->Round(), nullptr);
    EXPECT_EQ(Score(), "hidden");
    EXPECT_EQ(LabelText(*Label()), "Αλφάβητο");
    click(watch);
    ASSERT_NE(form->Round(), nullptr);
    EXPECT_EQ(form->Round()->Kind(), practice::TRoundKind::rkWatch);
    click(listen);  // the other kind starts afresh
    ASSERT_NE(form->Round(), nullptr);
    EXPECT_EQ(form->Round()->Kind(), practice::TRoundKind::rkListen);
    Click((form->Round()->Question() + 1) % 24);  // a wrong answer's marks
    PressKey(vkEscape);
    EXPECT_EQ(form->Round(), nullptr);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(Bar(i), clBtnFace) << i;
    EXPECT_EQ(Score(), "hidden");
    EXPECT_EQ(Line(), "");
    // The letter the panel shows (the watching round's last question) is named again.
    EXPECT_NE(LabelText(*Label()), "?");
    EXPECT_TRUE(NewBoxes().empty());
}

// F5, a click on the panel and Space on the framed panel ask the question
// again in the round's own way: the recording, or the handwriting.
TEST_F(Practice, TheQuestionIsAskedAgainByF5AClickAndSpaceOnThePanel) {
    Click(4);  // an animation before the round, which the panel keeps showing
    HeardLetter();
    const TGraphic* before = form->GifImage->Picture().Graphic();
    PressKey(vkF1 + 1);
    const int q = HeardLetter();
    ASSERT_GE(q, 0);
    PressKey(vkF1 + 4);
    EXPECT_EQ(HeardLetter(), q);
    Post(TEventKind::evMouseDown, Plus(kPanel, 50, 50));
    Post(TEventKind::evMouseUp, Plus(kPanel, 50, 50));
    HandleQueued();
    EXPECT_EQ(HeardLetter(), q);
    for (std::size_t i = 0; i < form->FocusOrder().size(); ++i) PressKey(vkTab);  // the panel is last in Tab's order
    PressKey(vkSpace);
    EXPECT_EQ(HeardLetter(), q);
    EXPECT_EQ(form->GifImage->Picture().Graphic(), before) << "not the animation of before";
    EXPECT_EQ(LabelText(*Label()), "?");

    PressKey(vkF1 + 2);
    const int w = form->Round()->Question();
    const TGraphic* asked = form->GifImage->Picture().Graphic();
    PressKey(vkF1 + 4);
    EXPECT_NE(form->GifImage->Picture().Graphic(), asked) << "the question's animation anew";
    EXPECT_EQ(form->Round()->Question(), w);
    EXPECT_EQ(HeardLetter(), -1);
}

TEST_F(Practice, F4InARoundIsRefusedWithAWord) {
    Click(4);
    PressKey(vkF1 + 1);
    ASSERT_NE(form->Round(), nullptr);
    PressKey(vkF1 + 3);
    EXPECT_FALSE(form->Writing());
    EXPECT_NE(form->Round(), nullptr);
    EXPECT_EQ(LabelText(*Label()), "?");
    EXPECT_EQ(Line(), "Писать — после упражнения");
}

// Under the name, a moment after the window opens, while no letter has been
// pressed; the name label itself keeps its described text.
TEST_F(Practice, ABeginnerIsInvitedUnderTheNameUntilTheFirstLetter) {
    EXPECT_EQ(Line(), "");
    clock.Advance(alphabet::TForm1::InviteMs);
    HandleQueued();
    EXPECT_EQ(LabelText(*Label()), "Αλφάβητο");
    EXPECT_EQ(Line(), "Нажми на букву или F1");
    Click(5);
    EXPECT_EQ(Line(), "");
}

// The pointer resting on a round button, the pencil, the chart or the book
// says what it does and its key.
TEST_F(Practice, TheRoundButtonsAndThePencilSayWhatTheyDo) {
    const std::pair<TControl*, const char*> buttons[] = {{form->ListenButton, "F2"}, {form->WatchButton, "F3"},
                                                         {form->WriteButton, "F4"},  {form->ReviewButton, "F8"},
                                                         {form->ProgressButton, "F9"}, {form->ReadingButton, "F7"}};
    for (const auto& [button, key] : buttons) {
        const TPoint o = button->WindowOrigin();
        Post(TEventKind::evMouseMove, Plus(o, button->Width() / 2, button->Height() / 2));
        HandleQueued();
        clock.Advance(TTooltip::HintPause);
        HandleQueued();
        ASSERT_NE(form->Tooltip(), nullptr);
        EXPECT_EQ(form->Tooltip()->Showing(), button) << key;
        EXPECT_EQ(form->Tooltip()->Caption().rfind(std::string(key) + ": ", 0), 0u) << form->Tooltip()->Caption();
    }
    Post(TEventKind::evMouseMove, Plus(ButtonOrigin(0), 14, 14));
    HandleQueued();
    EXPECT_EQ(form->Tooltip()->Showing(), nullptr) << "a letter has no tooltip";
}

class PracticeOnADamagedFile : public Practice {
protected:
    void BeforeShow() override {
        fs::create_directories("data/lirvane");
        std::ofstream("data/lirvane/progress.txt") << "lirvane-progress 1\nalpha 4\nbeta 9\n";
    }
};

TEST_F(PracticeOnADamagedFile, IsToldInOneBoxAndItsGoodLinesKept) {
    PressKey(vkF1 + 1);
    ASSERT_NE(form->Round(), nullptr);
    const auto boxes = NewBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Файл прогресса: ", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("progress.txt.damaged-"), std::string::npos) << boxes[0];
    EXPECT_GT(form->BoxBars[0]->Recall(), form->BoxBars[1]->Recall()) << "alpha's good line kept";
    for (int n = 0; n < 3; ++n) {
        Click(form->Round()->Question());
        Pause();
    }
    PressKey(vkEscape);
    PressKey(vkF1 + 1);
    EXPECT_TRUE(NewBoxes().empty()) << "told once";
}

}  // namespace
