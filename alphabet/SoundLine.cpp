// The line under the name label that says how the letter sounds (F6 turns it
// on and off), and where the window speaks to the learner otherwise: the
// invitation before the first letter, a remark of a round or of the pencil.
// The phonetic alphabet's letters are in no code page, so its text stays UTF-8.
#include "alphabet/Texts.h"
#include "alphabet/Unit1.h"

namespace alphabet {

using namespace platform;

void TForm1::CreateSoundLine() {
    SoundLabel = new TLabel(this);
    SoundLabel->SetParent(this);
    SoundLabel->SetLeft(170);
    SoundLabel->SetTop(148);
    SoundLabel->SetColor(clBtnFace);
    SoundLabel->Font().SetSize(10);
    SoundLabel->Font().SetStyle(0);
    SoundLabel->Font().SetColor(clMaroon);
    SoundLabel->Font().SetName("Arial");
    SoundLabel->Font().SetCharset(UTF8_CHARSET);
    SoundLabel->SetVisible(true);

    // Not at once: the window opens as it always did, under the name only
    // the greeting; a learner who has done nothing a moment later is invited.
    InviteTimer = new TTimer(this);
    InviteTimer->SetInterval(InviteMs);
    InviteTimer->OnTimer = [this](TObject*) {
        InviteTimer->SetEnabled(false);
        if (NameLabel != nullptr && NameLabel->Caption() == FirstLabel() && Round() == nullptr && !Writing())
            ShowRemark(InvitationText);
    };
    InviteTimer->SetEnabled(true);
}

void TForm1::ShowRemark(const std::string& text) {
    if (SoundLabel != nullptr) SoundLabel->SetCaption(text);
}

void TForm1::ShowSound(int letter) {
    namedLetter_ = letter;
    if (SoundLabel == nullptr) return;
    SoundLabel->SetCaption(soundLineOn_ && letter >= 0 ? LetterSound(letter) : std::string());
}

void TForm1::ToggleSoundLine() {
    soundLineOn_ = !soundLineOn_;
    ShowSound(namedLetter_);
}

}  // namespace alphabet
