// What a key means to the window: a letter, by typed character or by its
// place; or a command: the focus frame, the function keys, Escape, and the
// writing mode's keys. A letter's press and click are Unit1.cpp's, as the
// buttons' are.
#include "alphabet/Texts.h"
#include "alphabet/Unit1.h"
#include "letters/LetterKeys.h"
#include "platform/backends/Backend.h"

namespace alphabet {

using namespace platform;

namespace {

// Buttons are 11 pixels apart; the frame keeps clear of the neighbours.
constexpr int kFocusMargin = 3;
constexpr int kRowLength = 12;
constexpr TKeyCode vkF2 = vkF1 + 1, vkF3 = vkF1 + 2, vkF4 = vkF1 + 3, vkF5 = vkF1 + 4, vkF6 = vkF1 + 5;
constexpr TKeyCode vkF7 = vkF1 + 6;

}  // namespace

int TForm1::KeyLetter(const TKeyPress& key) const {
    const int typed = LetterOfTypedText(key.text);
    if (typed >= 0) return typed;
    const int placed = LetterOfLayoutKey(key.physicalKey);
    if (placed >= 0) return placed;
    if ((key.key == vkSpace || key.key == vkReturn) && focusedLetter_ >= 0) return focusedLetter_;
    return -1;
}

void TForm1::CommandKey(const TKeyPress& key) {
    const int at = focusedLetter_ < 0 ? 0 : focusedLetter_;
    switch (key.key) {
    case vkRight: MoveFocus(focusedLetter_ < 0 ? 0 : (at + 1) % LetterCount); break;
    case vkLeft: MoveFocus(focusedLetter_ < 0 ? 0 : (at + LetterCount - 1) % LetterCount); break;
    case vkUp:
    case vkDown: MoveFocus(focusedLetter_ < 0 ? 0 : (at + kRowLength) % LetterCount); break;
    case vkTab:
        if (key.shift & ssShift) MoveFocus(focusedLetter_ < 0 ? LetterCount - 1 : (at + LetterCount - 1) % LetterCount);
        else MoveFocus(focusedLetter_ < 0 ? 0 : (at + 1) % LetterCount);
        break;
    // With a frame they press its letter (KeyLetter); the first shows it.
    case vkSpace:
    case vkReturn: MoveFocus(0); break;
    case vkF5: ReplayAnimation(); break;
    case vkF6: ToggleSoundLine(); break;
    case vkF2: StartRound(practice::TRoundKind::rkListen); break;
    case vkF3: StartRound(practice::TRoundKind::rkWatch); break;
    case vkF4: StartWriting(); break;
    case vkF7: OpenReading(); break;
    case vkEscape: EndRound(); break;
    case vkF1:
        if (TBackend* backend = Backend())
            backend->ShowMessageBox(KeysHelpCaption, KeysHelpText, TMessageBoxIcon::mbiInformation, Window());
        break;
    default: break;
    }
}

bool TForm1::WritingKey(const TKeyPress& key) {
    if (!Writing()) return false;
    switch (key.key) {
    case vkBack: WritingSheet->TakeBack(); return true;
    case vkReturn: JudgeWriting(); return true;
    case vkEscape:
    case vkF4: EndWriting(); return true;
    default: return false;
    }
}

void TForm1::MoveFocus(int letter) {
    if (LetterImages[letter] == nullptr || FocusFrame == nullptr) return;
    focusedLetter_ = letter;
    FocusFrame->Surround(*LetterImages[letter], Scaling().Apply(kFocusMargin));
}

}  // namespace alphabet
