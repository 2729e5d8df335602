// How the window shows a letter: its name in the label, its button's picture
// and its handwriting in the writing panel, which the sheet covers while the
// learner writes. Every room above shows letters through these; they call
// no room above them.
#include "alphabet/Texts.h"
#include "alphabet/Unit1.h"
#include "letters/AnimationFiles.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"

namespace alphabet {

using namespace platform;

void TForm1::ShowName(const std::string& text, TFontCharset charset) {
    if (NameLabel == nullptr) return;
    NameLabel->Font().SetCharset(charset);
    NameLabel->SetCaption(text);
}

void TForm1::ShowButton(int letter, TButtonLook look) {
    PictureName = look == TButtonLook::blPressed ? PressedPictureName(letter) : ReleasedPictureName(letter);
    LetterImages[letter]->Picture().Bitmap().LoadFromResourceName(PictureName);
}

void TForm1::LoadAnimation(int letter) {
    const std::string path = AnimationFile(letter);
    if (!FileExists(path)) return;
    GifImage->Picture().LoadFromFile(path);
    GifImage->AccessibleDescription = PanelDescription(letter);
    shownLetter_ = letter;
}

void TForm1::ReplayAnimation() {
    if (shownLetter_ >= 0) LoadAnimation(shownLetter_);
}

void TForm1::EndWriting() {
    if (!Writing()) return;
    writing_ = replaying_ = false;
    WritingSheet->SetVisible(false);
    GifImage->SetVisible(true);
    WriteButton->SetDown(false);
    // The mark gives the name back its place.
    if (NameLabel != nullptr && NameLabel->Font().Charset() != GREEK_CHARSET) ShowName(LetterNames[shownLetter_]);
    ReplayAnimation();
}

}  // namespace alphabet
