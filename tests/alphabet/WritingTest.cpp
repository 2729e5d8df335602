// Writing in the window: F4 and the pen button turn the writing panel into
// the sheet for the shown letter (and stay down), with the order of its
// forms and its strokes at the top; strokes written with the mouse are judged
// when the model's count is reached (or on Enter), a click is none; the mark
// stands in the name label until the next try and "good" or "again" plays;
// the forms written in another order cost a point and say so; Backspace and
// the right button take strokes back; F5 shows the animation over the sheet
// and then the strokes again; Escape, F4, a letter or a round leave the
// sheet for the animation. What a mark does to the letter's box is the session's
// (tests/practice/SessionTest.cpp).
#include <stdlib.h>

#include <optional>

#include "alphabet/Texts.h"
#include "platform/core/TimeSource.h"
#include "practice/StrokeModel.h"
#include "tests/alphabet/AlphabetWindow.h"

using namespace platform;
using namespace alphabettest;

namespace {

constexpr TColor kPaper = RGB(251, 248, 238);
constexpr TColor kInk = RGB(28, 44, 112);
// Letters with an animation in the scratch folder: zeta (one stroke in each
// form) and kappa (three and two).
constexpr int kZeta = 5, kKappa = 9;
constexpr TKeyCode vkF4 = vkF1 + 3;

class Writing : public AlphabetWindow {
protected:
    void SetUp() override {
        SetTimeSource(&clock);
        AlphabetWindow::SetUp();
        ShowWindow();
    }
    void TearDown() override {
        AlphabetWindow::TearDown();
        SetTimeSource(nullptr);
    }
    void PressKey(TKeyCode code) {
        backend->PostEvent({.kind = TEventKind::evKeyDown, .window = form->Window()->Id(), .key = code});
        backend->PostEvent({.kind = TEventKind::evKeyUp, .window = form->Window()->Id(), .key = code});
        HandleQueued();
    }
    static TPoint OnPanel(practice::TPenPoint p) {
        return {kPanel.X + static_cast<int>(p.X + 0.5), kPanel.Y + static_cast<int>(p.Y + 0.5)};
    }
    // A press, a move to every point of the stroke and a release.
    void Write(const practice::TStroke& stroke, TMouseButton button = TMouseButton::mbLeft) {
        Post(TEventKind::evMouseDown, OnPanel(stroke.front()), button);
        for (const practice::TPenPoint& p : stroke) Post(TEventKind::evMouseMove, OnPanel(p), button);
        Post(TEventKind::evMouseUp, OnPanel(stroke.back()), button);
        HandleQueued();
    }
    static const practice::TLetterModel& Model(int letter) { return practice::TStrokeModel::Embedded()->Letter(letter); }
    void WriteModel(int letter, int strokes = -1) {
        int written = 0;
        for (const practice::TLetterForm& form : Model(letter).Forms)
            for (const practice::TStroke& s : form.Strokes)
                if (strokes < 0 || written++ < strokes) Write(s);
    }
    int PanelPixels(TColor colour) const {
        int count = 0;
        for (int y = 0; y < kPanelHeight; ++y)
            for (int x = 0; x < kPanelWidth; ++x) count += Pixel(kPanel.X + x, kPanel.Y + y) == colour;
        return count;
    }
    bool ShowsSheet() const { return Pixel(kPanel.X + 2, kPanel.Y + 2) == kPaper; }
    void ClickOnSheet(practice::TPenPoint p) {
        Post(TEventKind::evMouseDown, OnPanel(p));
        Post(TEventKind::evMouseUp, OnPanel(p));
        HandleQueued();
    }
    std::string Name(int letter) const { return CharsetToUtf8(alphabet::LetterNames[letter], GREEK_CHARSET); }

    TVirtualClock clock{1000};
};

TEST_F(Writing, TheModelWrittenOnTheSheetGetsFiveAndGood) {
    PressKey(vkF4);
    EXPECT_FALSE(form->Writing()) << "no letter shown yet";
    EXPECT_EQ(LabelText(*form->SoundLabel), "Сначала выбери букву");
    Click(kZeta);
    NewSounds();
    PressKey(vkF4);
    ASSERT_TRUE(form->Writing());
    EXPECT_TRUE(ShowsSheet());
    EXPECT_TRUE(form->WriteButton->Down());
    EXPECT_EQ(PanelPixels(kInk), 0);
    EXPECT_EQ(form->WritingSheet->Heading(), "Ζ, затем ζ · 2 черты");
    int heading = 0;
    for (int y = 2; y < 18; ++y)
        for (int x = 14; x < 120; ++x) heading += Pixel(kPanel.X + x, kPanel.Y + y) != kPaper;
    EXPECT_GT(heading, 20) << "the heading is drawn at the top";
    // A click is no stroke: no ink, nothing counted.
    ClickOnSheet({100, 70});
    EXPECT_TRUE(form->WritingSheet->Strokes().empty());
    EXPECT_EQ(PanelPixels(kInk), 0);

    const practice::TStroke& capital = Model(kZeta).Forms[0].Strokes[0];
    Write(capital);
    EXPECT_GT(PanelPixels(kInk), 100) << "the first stroke in ink";
    EXPECT_EQ(LabelText(*Label()), CharsetToUtf8(alphabet::LetterNames[kZeta], GREEK_CHARSET));
    EXPECT_EQ(NewSounds(), std::vector<std::string>{});

    Write(Model(kZeta).Forms[1].Strokes[0]);
    EXPECT_EQ(LabelText(*Label()), "Оценка: 5");
    EXPECT_EQ(NewSounds(), std::vector<std::string>{"FEEDBACK_GOOD"});
    EXPECT_EQ(PanelPixels(kInk), 0) << "judged strokes take their result's colour";
    EXPECT_GT(PanelPixels(alphabet::TWritingSheet::ResultColour(practice::TStrokeResult::srRight)), 200);
}

TEST_F(Writing, EnterJudgesWhatIsWrittenAndAMissingStrokeSaysAgain) {
    Click(kKappa);
    PressKey(vkF4);
    NewSounds();
    WriteModel(kKappa, 4);  // the small form's second stroke left out
    EXPECT_TRUE(form->WritingSheet->Judgement() == std::nullopt);
    PressKey(vkReturn);
    ASSERT_TRUE(form->WritingSheet->Judgement());
    EXPECT_FALSE(form->WritingSheet->Judgement()->Right());
    EXPECT_EQ(LabelText(*Label()), "Оценка: 2");
    EXPECT_EQ(NewSounds(), std::vector<std::string>{"FEEDBACK_AGAIN"});
}

TEST_F(Writing, BackspaceAndTheRightButtonTakeStrokesBack) {
    Click(kKappa);
    PressKey(vkF4);
    WriteModel(kKappa, 2);
    const int two = PanelPixels(kInk);
    PressKey(vkBack);
    EXPECT_EQ(form->WritingSheet->Strokes().size(), 1u);
    const int one = PanelPixels(kInk);
    EXPECT_LT(one, two);
    EXPECT_GT(one, 0);
    Post(TEventKind::evMouseDown, OnPanel({100, 70}), TMouseButton::mbRight);
    Post(TEventKind::evMouseUp, OnPanel({100, 70}), TMouseButton::mbRight);
    HandleQueued();
    EXPECT_TRUE(form->WritingSheet->Strokes().empty());
    EXPECT_EQ(PanelPixels(kInk), 0);
    // Writing on after taking back: the whole letter is judged as usual.
    WriteModel(kKappa);
    EXPECT_EQ(LabelText(*Label()), "Оценка: 5");
    // The next try's first stroke takes the mark away.
    Write(Model(kKappa).Forms[0].Strokes[0]);
    EXPECT_EQ(LabelText(*Label()), Name(kKappa));
    EXPECT_EQ(form->WritingSheet->Strokes().size(), 1u);
}

TEST_F(Writing, TheSmallFormFirstCostsAPointAndSaysTheOrder) {
    Click(kKappa);
    PressKey(vkF4);
    NewSounds();
    for (const practice::TStroke& s : Model(kKappa).Forms[1].Strokes) Write(s);
    for (const practice::TStroke& s : Model(kKappa).Forms[0].Strokes) Write(s);
    ASSERT_TRUE(form->WritingSheet->Judgement());
    EXPECT_FALSE(form->WritingSheet->Judgement()->FormsInOrder);
    EXPECT_EQ(LabelText(*Label()), "Оценка: 4 — пиши Κ, затем κ");
    EXPECT_EQ(NewSounds(), std::vector<std::string>{"FEEDBACK_GOOD"});
}

TEST_F(Writing, F5ShowsTheAnimationOverTheSheetAndThenTheStrokesAgain) {
    Click(kZeta);
    PressKey(vkF4);
    Write(Model(kZeta).Forms[0].Strokes[0]);
    const int ink = PanelPixels(kInk);
    PressKey(vkF1 + 4);
    EXPECT_TRUE(form->Writing());
    EXPECT_TRUE(form->WriteButton->Down());
    EXPECT_EQ(PanelShows(), "green") << "zeta's animation in the sheet's place";
    clock.Advance(alphabet::TForm1::ReplayHoldMs);
    HandleQueued();
    EXPECT_TRUE(ShowsSheet());
    EXPECT_EQ(PanelPixels(kInk), ink);
    Write(Model(kZeta).Forms[1].Strokes[0]);
    EXPECT_EQ(LabelText(*Label()), "Оценка: 5");
}

TEST_F(Writing, EscapeF4TheButtonALetterAndARoundLeaveTheSheet) {
    const TPoint pen{121 + 14, 150 + 12};
    const std::vector<std::pair<std::string, std::function<void()>>> ways{
        {"Escape", [&] { PressKey(vkEscape); }},
        {"F4", [&] { PressKey(vkF4); }},
        {"the pen button", [&] {
             Post(TEventKind::evMouseDown, pen);
             Post(TEventKind::evMouseUp, pen);
             HandleQueued();
         }},
        {"a letter", [&] { Click(6); }},
        {"a round", [&] { PressKey(vkF1 + 1); }},
    };
    for (const auto& [name, leave] : ways) {
        PressKey(vkEscape);  // ends a round the last way started
        Click(kZeta);
        Post(TEventKind::evMouseDown, pen);
        Post(TEventKind::evMouseUp, pen);
        HandleQueued();
        ASSERT_TRUE(form->Writing()) << name;
        Write(Model(kZeta).Forms[0].Strokes[0]);
        PressKey(vkReturn);
        EXPECT_EQ(LabelText(*Label()), "Оценка: 2") << name;
        leave();
        EXPECT_FALSE(form->Writing()) << name;
        EXPECT_FALSE(ShowsSheet()) << name;
        EXPECT_NE(LabelText(*Label()), "Оценка: 2") << name << ": the mark gives way to the letter";
    }
    EXPECT_EQ(PanelShows(), "green") << "zeta's animation after the last round's question";
}

TEST_F(Writing, AWrongAnswerInWatchAndFindGivesItsSign) {
    PressKey(vkF1 + 2);
    ASSERT_NE(form->Round(), nullptr);
    const int q = form->Round()->Question();
    NewSounds();
    Click(q == 0 ? 1 : 0);
    EXPECT_EQ(NewSounds(), std::vector<std::string>{"FEEDBACK_WRONG"});
}

}  // namespace
