// The line under the name label that says how the letter sounds (F6 turns it
// on and off). The phonetic alphabet's letters are in no code page, so its
// text stays UTF-8.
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
