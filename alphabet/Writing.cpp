// Writing in the window: the writing panel becomes a sheet on which the
// learner writes the shown letter, or the letter a review asks; the session
// judges it (the rules are in practice/StrokeJudge.h) and logs the mark as a
// review of the letter's writing. The way back to the animation is LetterView.cpp's.
#include "alphabet/Texts.h"
#include "alphabet/Unit1.h"
#include "gif/GIFImage.h"
#include "platform/core/SysUtils.h"
#include "sound/Feedback.h"

namespace alphabet {

using namespace platform;

namespace {

// Beside the practice control, below the score (which ends near 147) and
// left of the name label's area (from 150), in the description's pixels.
constexpr TRect kWriteButton{121, 150, 121 + 28, 150 + 24};
// Over the writing panel's picture, in the group box.
constexpr TRect kSheet{10, 20, 10 + TWritingSheet::DesignWidth, 20 + TWritingSheet::DesignHeight};

}  // namespace

void TForm1::CreateWritingControls() {
    WriteButton = new TPenButton(this);
    WriteButton->SetParent(this);
    WriteButton->SetBounds(kWriteButton.Left, kWriteButton.Top, kWriteButton.Width(), kWriteButton.Height());
    WriteButton->OnClick = [this](TObject*) { StartWriting(); };
    WriteButton->Hint = WriteHint;
    WriteButton->AccessibleRole = TAccessibleRole::arToggleButton;

    WritingSheet = new TWritingSheet(this);
    WritingSheet->SetParent(GroupBox2);
    WritingSheet->SetBounds(kSheet.Left, kSheet.Top, kSheet.Width(), kSheet.Height());
    WritingSheet->OnStrokeWritten = [this] {
        const practice::TLetterModel* letter = WritingSheet->Letter();
        if (letter != nullptr && static_cast<int>(WritingSheet->Strokes().size()) == letter->StrokeCount())
            JudgeWriting();
    };
    // A new try (or a stroke taken back) after a mark: the name comes back.
    WritingSheet->OnJudgementDropped = [this] { ShowName(LetterNames[shownLetter_]); };

    ReplayTimer = new TTimer(this);
    ReplayTimer->SetInterval(ReplayHoldMs);
    ReplayTimer->OnTimer = [this](TObject*) { BackToSheet(); };
}

void TForm1::StartWriting() {
    if (WritingSheet == nullptr) return;
    // The button and F4 leave the mode as they entered it.
    if (Writing()) return EndWriting();
    if (Round() != nullptr) return ShowRemark(NotInRoundText);
    const practice::TStrokeModel* model = practice::TStrokeModel::Embedded();
    if (model == nullptr) return;
    if (shownLetter_ < 0 || shownLetter_ >= model->LetterCount()) return ShowRemark(ChooseLetterText);
    const practice::TLetterModel& letter = model->Letter(shownLetter_);
    WritingSheet->Start(letter, SheetHeading(shownLetter_, letter.StrokeCount()));
    writing_ = true;
    GifImage->SetVisible(false);
    WritingSheet->SetVisible(true);
    WriteButton->SetDown(true);
    Session().StartWriting();
}

void TForm1::JudgeWriting() {
    if (!Writing() || WritingSheet->Strokes().empty() || WritingSheet->Judgement()) return;
    const practice::TWritingReport report = Session().JudgeWriting(*WritingSheet->Letter(), WritingSheet->Strokes());
    WritingSheet->ShowJudgement(report.Judgement);
    const practice::TJudgement& j = report.Judgement;
    ShowName(MarkText(j.Mark, shownLetter_, j.FormsInOrder), UTF8_CHARSET);
    sound::PlayFeedback(j.Right() ? sound::TFeedback::fbGood : sound::TFeedback::fbAgain);
    if (report.RoundAnswer) ShowWrittenAnswer(*report.RoundAnswer);
    else ShowDue();
}

void TForm1::ReplayOverSheet() {
    if (!writing_ || replaying_) return BackToSheet();
    // The animation takes the sheet's place until its first pass is over;
    // then the sheet comes back with the strokes as they were.
    replaying_ = true;
    WritingSheet->SetVisible(false);
    GifImage->SetVisible(true);
    ReplayAnimation();
    auto* image = dynamic_cast<gif::TGIFImage*>(GifImage->Picture().Graphic());
    if (image == nullptr || image->Images().Count() < 2) return ReplayTimer->SetEnabled(true);
    // From the painter, on this thread: the last frame stands a moment first.
    image->OnAnimationEnd = image->OnLoopPass = [this](TObject*) {
        if (replaying_) ReplayTimer->SetEnabled(true);
    };
}

void TForm1::BackToSheet() {
    ReplayTimer->SetEnabled(false);
    if (!replaying_) return;
    replaying_ = false;
    if (!writing_) return;
    GifImage->SetVisible(false);
    WritingSheet->SetVisible(true);
}

}  // namespace alphabet
