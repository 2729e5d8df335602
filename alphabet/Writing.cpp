// Writing in the window: the writing panel becomes a sheet on which the
// learner writes the shown letter, or the letter a review asks; the session
// judges it (the rules are in practice/StrokeJudge.h) and logs the mark as a
// review of the letter's writing. The way back to the animation is LetterView.cpp's.
#include "alphabet/Texts.h"
#include "alphabet/Unit1.h"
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
    Session().StartWriting();
}

void TForm1::JudgeWriting() {
    if (!Writing() || WritingSheet->Strokes().empty() || WritingSheet->Judgement()) return;
    const practice::TWritingReport report = Session().JudgeWriting(*WritingSheet->Letter(), WritingSheet->Strokes());
    WritingSheet->ShowJudgement(report.Judgement);
    ShowName(Utf8ToWin1251(MarkText(report.Judgement.Mark)), RUSSIAN_CHARSET);
    sound::PlayFeedback(report.Judgement.Right() ? sound::TFeedback::fbGood : sound::TFeedback::fbAgain);
    if (report.RoundAnswer) ShowWrittenAnswer(*report.RoundAnswer);
    else ShowDue();
}

}  // namespace alphabet
