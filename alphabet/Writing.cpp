// Writing in the window: the writing panel becomes a sheet on which the
// learner writes the shown letter; the judge (practice/StrokeJudge.h) marks
// it, and the mark counts for the letter's box like an answer in a round.
#include "alphabet/Texts.h"
#include "alphabet/Unit1.h"
#include "platform/core/SysUtils.h"
#include "practice/StrokeJudge.h"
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

    WritingSheet = new TWritingSheet(this);
    WritingSheet->SetParent(GroupBox2);
    WritingSheet->SetBounds(kSheet.Left, kSheet.Top, kSheet.Width(), kSheet.Height());
    WritingSheet->OnStrokeWritten = [this] {
        const practice::TLetterModel* letter = WritingSheet->Letter();
        if (letter != nullptr && static_cast<int>(WritingSheet->Strokes().size()) == letter->StrokeCount())
            JudgeWriting();
    };
}

void TForm1::StartWriting() {
    if (WritingSheet == nullptr) return;
    // The button and F4 leave the mode as they entered it.
    if (Writing()) return EndWriting();
    const practice::TStrokeModel* model = practice::TStrokeModel::Embedded();
    if (model == nullptr || shownLetter_ < 0 || shownLetter_ >= model->LetterCount()) return;
    EndRound();
    WritingSheet->Start(model->Letter(shownLetter_));
    GifImage->SetVisible(false);
    WritingSheet->SetVisible(true);
}

void TForm1::EndWriting() {
    if (!Writing()) return;
    WritingSheet->SetVisible(false);
    GifImage->SetVisible(true);
    // The mark gives the name back its place.
    if (NameLabel != nullptr && NameLabel->Font().Charset() != GREEK_CHARSET) ShowName(LetterNames[shownLetter_]);
    ReplayAnimation();
}

void TForm1::JudgeWriting() {
    if (!Writing() || WritingSheet->Strokes().empty() || WritingSheet->Judgement()) return;
    const practice::TLetterModel& letter = *WritingSheet->Letter();
    const practice::TJudgement judgement = practice::JudgeLetter(letter, WritingSheet->Strokes());
    WritingSheet->ShowJudgement(judgement);
    ShowName(Utf8ToWin1251(MarkText(judgement.Mark)), RUSSIAN_CHARSET);
    LoadProgress();
    if (judgement.Right()) boxes_.Promote(letter.Index);
    else boxes_.SendBack(letter.Index);
    progress_->Save(boxes_);
    sound::PlayFeedback(judgement.Right() ? sound::TFeedback::fbGood : sound::TFeedback::fbAgain);
}

}  // namespace alphabet
