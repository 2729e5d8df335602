// Practice in the window: "listen and find" asks with a letter's recording,
// "watch and find" with its handwriting, a review each item by its skill;
// the learner answers with a letter button or key (Unit1.cpp hands the
// answer to the session), or on the sheet (Writing.cpp). Here the round
// is started and ended and what the session reports is drawn. The rules of
// a round and the progress file are in practice/.
#include "alphabet/Texts.h"
#include "alphabet/Unit1.h"
#include "letters/AnimationFiles.h"
#include "platform/backends/Backend.h"
#include "platform/core/SysUtils.h"
#include "sound/Feedback.h"
#include "sound/Pronunciation.h"

namespace alphabet {

using namespace platform;
using practice::TAnswerResult;
using practice::TRound;
using practice::TRoundKind;

namespace {

// The free area below the letters (the group box ends at 105) and left of
// the name label (at 170), in the description's pixels.
constexpr TRect kListenButton{8, 112, 8 + 110, 112 + 24};
constexpr TRect kWatchButton{8, 144, 8 + 110, 144 + 24};
constexpr TPoint kScore{124, 131};
// Under each button, in the 11 pixels before the next row.
constexpr int kBarGap = 2, kBarHeight = 3;
// A round with at least this many in ten found at once ends with "good".
constexpr int kGoodScore = 8;

}  // namespace

void TForm1::CreatePracticeControls() {
    const auto button = [this](const TRect& r, const std::string& caption) {
        auto* b = new TPushButton(this);
        b->SetParent(this);
        b->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        b->Font().SetName("Arial");
        b->Font().SetSize(8);
        b->Font().SetColor(clBlack);
        b->Font().SetStyle(0);
        b->Font().SetCharset(DEFAULT_CHARSET);
        b->SetCaption(Utf8ToWin1251(caption));
        return b;
    };
    ListenButton = button(kListenButton, ListenCaption);
    WatchButton = button(kWatchButton, WatchCaption);
    ListenButton->OnClick = [this](TObject*) { StartRound(TRoundKind::rkListen); };
    WatchButton->OnClick = [this](TObject*) { StartRound(TRoundKind::rkWatch); };
    ListenButton->Hint = ListenHint;
    WatchButton->Hint = WatchHint;

    ScoreLabel = new TLabel(this);
    ScoreLabel->SetParent(this);
    ScoreLabel->SetLeft(kScore.X);
    ScoreLabel->SetTop(kScore.Y);
    ScoreLabel->Font().SetName("Arial");
    ScoreLabel->Font().SetSize(9);
    ScoreLabel->Font().SetColor(clMaroon);
    ScoreLabel->Font().SetCharset(DEFAULT_CHARSET);
    ScoreLabel->SetCaption("");
    ScoreLabel->SetVisible(false);

    for (int i = 0; i < LetterCount; ++i) {
        auto* bar = new TBoxBar(this);
        bar->SetParent(GroupBox1);
        const TImage& b = *LetterImages[i];
        bar->SetBounds(b.Left(), b.Top() + b.Height() + kBarGap, b.Width(), kBarHeight);
        BoxBars[i] = bar;
    }

    PauseTimer = new TTimer(this);
    PauseTimer->SetInterval(PauseMs);
    PauseTimer->OnTimer = [this](TObject*) { NextQuestion(); };

    // Told once the event that brought them is done, all in one box.
    NoticeTimer = new TTimer(this);
    NoticeTimer->SetInterval(0);
    NoticeTimer->OnTimer = [this](TObject*) { ShowNotices(); };
}

void TForm1::TellLearner(const std::string& line) {
    notices_.push_back(line);
    if (NoticeTimer != nullptr) NoticeTimer->SetEnabled(true);
}

void TForm1::ShowNotices() {
    NoticeTimer->SetEnabled(false);
    if (notices_.empty()) return;
    const std::string text = ProgressNoticeText(notices_);
    notices_.clear();
    if (TBackend* backend = Backend())
        backend->ShowMessageBox(ProgressNoticeCaption, text, TMessageBoxIcon::mbiWarning, Window());
}

void TForm1::StartRound(TRoundKind kind) {
    // A window whose creation failed part-way has no practice.
    if (PauseTimer == nullptr) return;
    const bool same = Round() != nullptr && Round()->Kind() == kind;
    EndRound();
    // The running round's button stops it.
    if (same) return;
    EndWriting();
    practice::TQuestionDrawer::TLetterSet allowed;
    for (int i = 0; i < LetterCount; ++i)
        allowed[i] = kind == TRoundKind::rkListen || FileExists(AnimationFile(i));
    if (!Session().StartRound(kind, allowed)) return;
    SetPracticeCaptions();
    ShowBoxes();
    for (TBoxBar* bar : BoxBars) bar->SetVisible(true);
    ScoreLabel->SetVisible(true);
    AskQuestion();
}

void TForm1::HideResult() {
    for (TBoxBar* bar : BoxBars)
        if (bar != nullptr) bar->SetVisible(false);
}

void TForm1::EndRound() {
    if (Round() == nullptr) return HideResult();
    PauseTimer->SetEnabled(false);
    ReleaseMissed();
    const practice::TRoundSummary summary = *Session().EndRound();
    SetPracticeCaptions();
    if (summary.Completed) return ShowRoundEnd(summary);
    // Stopped: nothing of the round stays; the panel's letter is named again.
    ScoreLabel->SetVisible(false);
    HideResult();
    ShowName(shownLetter_ >= 0 ? LetterNames[shownLetter_] : FirstLabel());
    ShowSound(shownLetter_);
    ShowDue();
}

void TForm1::ShowRoundEnd(const practice::TRoundSummary& summary) {
    // The score stays beside the control until the next round, the boxes
    // until the next letter or Escape; the summary until the next letter.
    ScoreLabel->SetCaption(ScoreText(summary.Score, summary.Questions));
    ShowName(RoundEndText(summary.Score, summary.Questions), UTF8_CHARSET);
    ShowRemark(MissedText(summary.Missed));
    const bool good = summary.Score * 10 >= kGoodScore * summary.Questions;
    sound::PlayFeedback(good ? sound::TFeedback::fbGood : sound::TFeedback::fbAgain);
    ShowDue();
}

void TForm1::SetPracticeCaptions() {
    const bool listening = Round() != nullptr && Round()->Kind() == TRoundKind::rkListen;
    const bool watching = Round() != nullptr && Round()->Kind() == TRoundKind::rkWatch;
    ListenButton->SetCaption(Utf8ToWin1251(listening ? StopCaption : ListenCaption));
    WatchButton->SetCaption(Utf8ToWin1251(watching ? StopCaption : WatchCaption));
}

void TForm1::ShowBoxes() {
    // The skill of the question asked (or just answered).
    const practice::TSkill skill = Round() != nullptr ? Round()->Skill() : practice::TSkill::skListen;
    for (int i = 0; i < LetterCount; ++i) BoxBars[i]->SetRecall(Session().Recall(i, skill));
}

void TForm1::AskQuestion() {
    const int q = Round()->Question();
    ScoreLabel->SetCaption(ScoreText(Round()->Score(), Round()->Questions()));
    if (Round()->Skill() == practice::TSkill::skWrite) return AskWriting(q);
    EndWriting();  // after a review's question to write
    ShowName(QuestionLabel);
    ShowSound(-1);
    if (Round()->Skill() == practice::TSkill::skListen) sound::SpeakLetter(q);
    else LoadAnimation(q);
}

void TForm1::RepeatQuestion() {
    const TRound& round = *Round();
    // Answered: the panel shows the letter asked; it writes it again.
    if (round.Waiting()) return ReplayAnimation();
    // A letter to write is asked by its name and its recording.
    if (round.Skill() == practice::TSkill::skWatch) LoadAnimation(round.Question());
    else sound::SpeakLetter(round.Question());
}

void TForm1::ReleaseMissed() {
    if (missedShown_ < 0) return;
    const int letter = missedShown_;
    missedShown_ = -1;
    ShowButton(letter, TButtonLook::blReleased);
}

void TForm1::ShowAnswer(const practice::TAnswerReport& answer) {
    if (!answer.Taken) return;
    const int q = answer.Question;
    ShowBoxes();
    ScoreLabel->SetCaption(ScoreText(Round()->Score(), Round()->Questions()));
    if (answer.Result == TAnswerResult::arTryAgain) {
        // The sign on the chosen button: its bar turns black until the
        // question is answered; then the question again.
        BoxBars[answer.Chosen]->MarkWrong();
        ShowRemark(WrongAnswerText(answer.Chosen));
        // A listening round's question is heard again at once; a watching
        // round's is silent, so a short sign says the answer was wrong.
        if (Round()->Skill() == practice::TSkill::skListen) {
            sound::SpeakLetter(q);
        } else {
            sound::PlayFeedback(sound::TFeedback::fbWrong);
            LoadAnimation(q);
        }
        return;
    }
    ShowName(LetterNames[q]);
    ShowSound(q);
    if (answer.Result == TAnswerResult::arMissed) {
        missedShown_ = q;
        ShowButton(q, TButtonLook::blPressed);
    }
    LoadAnimation(q);
    sound::SpeakLetter(q);
    PauseTimer->SetEnabled(true);
    ShowDue();
}

void TForm1::NextQuestion() {
    PauseTimer->SetEnabled(false);
    if (Round() == nullptr) return;
    ReleaseMissed();
    const bool asking = Session().NextQuestion();
    ShowBoxes();
    if (!asking) return EndRound();
    AskQuestion();
}

}  // namespace alphabet
