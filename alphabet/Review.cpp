// The review and the progress window in the window: F8 or the button that
// reads how many items are due starts "Повторение" (or stops it), F9 or the
// chart button opens the progress window (or closes it). The review is a
// round like the others (Practice.cpp asks and answers it); a question to
// write is answered on the sheet, and its judgement comes here from
// Writing.cpp.
#include "alphabet/ReviewControls.h"
#include "alphabet/Texts.h"
#include "alphabet/Unit1.h"
#include "platform/controls/Application.h"
#include "platform/core/SysUtils.h"

namespace alphabet {

using namespace platform;
using practice::TRoundKind;

namespace {

// Below "watch and find" (which ends at 168), to the window's edge; above the
// score (from 131) in the pen button's column, its left half (the book has
// the right, Reading.cpp): the only room left of the name label's area, which
// stays the label's alone.
constexpr TRect kReviewButton{8, 169, 8 + 110, 169 + 13};
constexpr TRect kProgressButton{121, 107, 121 + 14, 107 + 22};

}  // namespace

void TForm1::CreateReviewControls() {
    ReviewButton = new TPushButton(this);
    ReviewButton->SetParent(this);
    ReviewButton->SetBounds(kReviewButton.Left, kReviewButton.Top, kReviewButton.Width(), kReviewButton.Height());
    ReviewButton->Font().SetName("Arial");
    ReviewButton->Font().SetSize(7);
    ReviewButton->Font().SetColor(clBlack);
    ReviewButton->Font().SetStyle(0);
    ReviewButton->Font().SetCharset(UTF8_CHARSET);
    ReviewButton->OnClick = [this](TObject*) { StartReview(); };
    ReviewButton->Hint = ReviewHint;

    ProgressButton = new TChartButton(this);
    ProgressButton->SetParent(this);
    ProgressButton->SetBounds(kProgressButton.Left, kProgressButton.Top, kProgressButton.Width(),
                              kProgressButton.Height());
    ProgressButton->OnClick = [this](TObject*) { ToggleProgress(); };
    ProgressButton->Hint = ProgressHint;

    DueTimer = new TTimer(this);
    DueTimer->SetInterval(0);
    DueTimer->OnTimer = [this](TObject*) {
        // Another program may have answered meanwhile.
        if (session_) session_->Refresh();
        ShowDue();
    };
    DueTimer->SetEnabled(true);

    WrittenPauseTimer = new TTimer(this);
    WrittenPauseTimer->SetInterval(WrittenPauseMs);
    WrittenPauseTimer->OnTimer = [this](TObject*) {
        WrittenPauseTimer->SetEnabled(false);
        if (Round() != nullptr && Round()->Waiting() && Round()->Skill() == practice::TSkill::skWrite) NextQuestion();
    };

    // Leaving the sheet while a review waits for a letter written on it ends
    // the review: the question could not be answered any more.
    WritingSheet->OnHidden = [this] {
        if (Round() != nullptr && Round()->AsksWriting()) EndRound();
    };
}

void TForm1::StartReview() {
    // A window whose creation failed part-way has no practice.
    if (PauseTimer == nullptr || ReviewButton == nullptr) return;
    const bool same = Round() != nullptr && Round()->Kind() == TRoundKind::rkReview;
    EndRound();
    EndWriting();
    // The running review's button stops it.
    if (same) return;
    if (!Session().StartReview(AskableLetters())) return ShowDue();
    SetPracticeCaptions();
    ShowBoxes();
    for (TBoxBar* bar : BoxBars) bar->SetVisible(true);
    ScoreLabel->SetVisible(true);
    ShowDue();
    AskQuestion();
}

void TForm1::ShowWrittenAnswer(const practice::TAnswerReport& answer) {
    if (!answer.Taken) return;
    ShowBoxes();
    ScoreLabel->SetCaption(ScoreText(Round()->Score(), Round()->Questions()));
    WrittenPauseTimer->SetEnabled(true);
    ShowDue();
}

void TForm1::ToggleProgress() {
    if (ProgressWindow != nullptr && ProgressWindow->Visible()) return ProgressWindow->Close();
    if (ProgressWindow == nullptr) Application.CreateForm(ProgressWindow);
    Session().Refresh();
    ProgressWindow->ShowFigures(Session().Figures());
    ProgressWindow->Show();
}

}  // namespace alphabet
