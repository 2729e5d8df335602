// How the review shows in the window: how many items are due, on the review's
// button, kept true as answers come and as items fall due by themselves; and
// a question to write, the sheet open for the letter asked.
#include <algorithm>

#include "alphabet/Texts.h"
#include "alphabet/Unit1.h"
#include "letters/AnimationFiles.h"
#include "platform/core/SysUtils.h"
#include "sound/Pronunciation.h"

namespace alphabet {

using namespace platform;

namespace {

// The count is checked at least this often, so that it follows the wall
// clock when the timers' steady clock did not run (a machine asleep).
constexpr std::uint32_t kLongestWaitMs = 10 * 60 * 1000;
constexpr std::uint32_t kShortestWaitMs = 1000;

}  // namespace

practice::TSkillLetters TForm1::AskableLetters() const {
    practice::TSkillLetters askable;
    const practice::TStrokeModel* model = practice::TStrokeModel::Embedded();
    for (int i = 0; i < LetterCount; ++i) {
        askable[static_cast<int>(practice::TSkill::skListen)][i] = true;
        askable[static_cast<int>(practice::TSkill::skWatch)][i] = FileExists(AnimationFile(i));
        askable[static_cast<int>(practice::TSkill::skWrite)][i] = model != nullptr && i < model->LetterCount();
    }
    return askable;
}

void TForm1::ShowDue() {
    if (ReviewButton == nullptr) return;
    const practice::TSkillLetters askable = AskableLetters();
    const bool reviewing = Round() != nullptr && Round()->Kind() == practice::TRoundKind::rkReview;
    ReviewButton->SetCaption(reviewing ? StopCaption : DueText(Session().DueCount(askable)));
    const auto until = Session().UntilDueChange(askable).count();
    DueTimer->SetInterval(static_cast<std::uint32_t>(
        std::clamp<decltype(until)>(until, kShortestWaitMs, kLongestWaitMs)));
    DueTimer->SetEnabled(true);
    if (ProgressWindow != nullptr && ProgressWindow->Visible()) ProgressWindow->ShowFigures(Session().Figures());
}

void TForm1::AskWriting(int letter) {
    const practice::TStrokeModel* model = practice::TStrokeModel::Embedded();
    if (model == nullptr || letter >= model->LetterCount()) return;
    // The letter stays the one shown: its animation and name come back with the panel.
    shownLetter_ = letter;
    ShowName(LetterNames[letter]);
    ShowSound(letter);
    sound::SpeakLetter(letter);
    const practice::TLetterModel& asked = model->Letter(letter);
    WritingSheet->Start(asked, SheetHeading(letter, asked.StrokeCount()));
    writing_ = true;
    GifImage->SetVisible(false);
    WritingSheet->SetVisible(true);
    WriteButton->SetDown(true);
}

}  // namespace alphabet
