// The window's keyboard: letters by key or by typed character, the focus
// frame, replay and the list of keys.
#include "alphabet/Texts.h"
#include "alphabet/Unit1.h"
#include "letters/AnimationFiles.h"
#include "letters/LetterKeys.h"
#include "platform/backends/Backend.h"
#include "platform/core/SysUtils.h"

namespace alphabet {

using namespace platform;

namespace {

// Buttons are 11 pixels apart; the frame keeps clear of the neighbours.
constexpr int kFocusMargin = 3;
constexpr int kRowLength = 12;
constexpr TKeyCode vkF2 = vkF1 + 1, vkF3 = vkF1 + 2, vkF4 = vkF1 + 3, vkF5 = vkF1 + 4, vkF6 = vkF1 + 5;

// A key's identity from its press to its release: its place and its code
// (a character typed through a spare key may have neither; it still pairs up).
std::uint32_t KeyId(const TKeyPress& key) { return (std::uint32_t{key.physicalKey} << 16) | key.key; }

}  // namespace

void TForm1::FormKeyDown(TObject*, const TKeyPress& key) {
    const std::uint32_t id = KeyId(key);
    // A held key presses once: the keyboard's repeats are marked. A press of
    // a key still held is one whose release went elsewhere (to a message
    // box, say): it presses anew.
    if (key.repeat) return;
    heldKeys_.erase(id);
    // Shortcuts of the desktop and of other programs are not letters.
    if (key.shift & (ssCtrl | ssAlt)) return;
    if (WritingKey(key)) return;
    int letter = LetterOfTypedText(key.text);
    if (letter < 0) letter = LetterOfLayoutKey(key.physicalKey);
    if (letter >= 0) {
        PressByKey(id, letter);
        return;
    }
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
    case vkSpace:
    case vkReturn:
        if (focusedLetter_ < 0) MoveFocus(0);
        else PressByKey(id, focusedLetter_);
        break;
    case vkF5: ReplayAnimation(); break;
    case vkF6: ToggleSoundLine(); break;
    case vkF2: StartRound(practice::TRoundKind::rkListen); break;
    case vkF3: StartRound(practice::TRoundKind::rkWatch); break;
    case vkF4: StartWriting(); break;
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

void TForm1::FormKeyUp(TObject*, const TKeyPress& key) {
    const auto held = heldKeys_.find(KeyId(key));
    if (held == heldKeys_.end()) return;
    const int letter = held->second;
    heldKeys_.erase(held);
    OnImageClick(LetterImages[letter]);
}

void TForm1::PressByKey(std::uint32_t keyId, int letter) {
    if (LetterImages[letter] == nullptr) return;
    // Held first: should the press fail, its release still restores the button.
    heldKeys_[keyId] = letter;
    OnImageMouseDown(LetterImages[letter], TMouseButton::mbLeft, 0, 0, 0);
}

void TForm1::MoveFocus(int letter) {
    if (LetterImages[letter] == nullptr || FocusFrame == nullptr) return;
    focusedLetter_ = letter;
    FocusFrame->Surround(*LetterImages[letter], Scaling().Apply(kFocusMargin));
}

void TForm1::ReplayAnimation() {
    if (shownLetter_ < 0) return;
    const std::string path = AnimationFile(shownLetter_);
    if (FileExists(path)) GifImage->Picture().LoadFromFile(path);
}

}  // namespace alphabet
