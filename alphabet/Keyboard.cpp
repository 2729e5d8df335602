// What a key means to the window: a letter, by typed character or by its
// place; or a command: the focus frame, the function keys, Escape, and the
// writing mode's keys. A letter's press and click are Unit1.cpp's, as the
// buttons' are. The frame goes round every button of the window: the letters,
// the round buttons, the chart, the book, the pencil, the review's button and
// the panel.
#include "alphabet/Texts.h"
#include "alphabet/Unit1.h"
#include "letters/LetterKeys.h"
#include "platform/backends/Backend.h"

namespace alphabet {

using namespace platform;

namespace {

// Buttons are 11 pixels apart; the frame keeps clear of the neighbours.
constexpr int kFocusMargin = 3;
// The round buttons and the pencil stand closer together.
constexpr int kButtonFocusMargin = 2;
constexpr int kRowLength = 12;
constexpr TKeyCode vkF2 = vkF1 + 1, vkF3 = vkF1 + 2, vkF4 = vkF1 + 3, vkF5 = vkF1 + 4, vkF6 = vkF1 + 5;
constexpr TKeyCode vkF7 = vkF1 + 6, vkF8 = vkF1 + 7, vkF9 = vkF1 + 8;

}  // namespace

int TForm1::KeyLetter(const TKeyPress& key) const {
    const int typed = LetterOfTypedText(key.text);
    if (typed >= 0) return typed;
    const int placed = LetterOfLayoutKey(key.physicalKey);
    if (placed >= 0) return placed;
    if ((key.key == vkSpace || key.key == vkReturn) && FocusedLetter() >= 0) return FocusedLetter();
    return -1;
}

std::vector<TControl*> TForm1::FocusOrder() const {
    std::vector<TControl*> order(LetterImages.begin(), LetterImages.end());
    // Below the letters, row by row: each button at its left, then the one at its right.
    for (TControl* c : {static_cast<TControl*>(ListenButton), static_cast<TControl*>(ProgressButton),
                        static_cast<TControl*>(ReadingButton), static_cast<TControl*>(WatchButton), static_cast<TControl*>(WriteButton),
                        static_cast<TControl*>(ReviewButton), static_cast<TControl*>(GifImage)})
        if (c != nullptr) order.push_back(c);
    return order;
}

void TForm1::CommandKey(const TKeyPress& key) {
    const int letter = FocusedLetter(), at = letter < 0 ? 0 : letter;
    const int count = static_cast<int>(FocusOrder().size());
    switch (key.key) {
    case vkRight: MoveFocus(letter < 0 ? 0 : (at + 1) % LetterCount); break;
    case vkLeft: MoveFocus(letter < 0 ? 0 : (at + LetterCount - 1) % LetterCount); break;
    case vkUp:
    case vkDown: MoveFocus(letter < 0 ? 0 : (at + kRowLength) % LetterCount); break;
    case vkTab:
        if (key.shift & ssShift) MoveFocus(focused_ < 0 ? count - 1 : (focused_ + count - 1) % count);
        else MoveFocus(focused_ < 0 ? 0 : (focused_ + 1) % count);
        break;
    // A framed letter is pressed by KeyLetter; another button here, at the
    // press; with no frame the first press shows it.
    case vkSpace:
    case vkReturn:
        if (focused_ < 0) MoveFocus(0);
        else if (TControl* framed = FocusOrder()[focused_]; framed->OnClick) framed->OnClick(framed);
        break;
    case vkF5: ReplayPanel(); break;
    case vkF6: ToggleSoundLine(); break;
    case vkF2: StartRound(practice::TRoundKind::rkListen); break;
    case vkF3: StartRound(practice::TRoundKind::rkWatch); break;
    case vkF4: StartWriting(); break;
    case vkF7: OpenReading(); break;
    case vkF8: StartReview(); break;
    case vkF9: ToggleProgress(); break;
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

void TForm1::MoveFocus(int index) {
    const std::vector<TControl*> order = FocusOrder();
    if (index < 0 || index >= static_cast<int>(order.size()) || order[index] == nullptr || FocusFrame == nullptr)
        return;
    focused_ = index;
    TControl& framed = *order[index];
    // The frame stands among the framed control's neighbours.
    if (FocusFrame->Parent() != framed.Parent()) FocusFrame->SetParent(framed.Parent());
    FocusFrame->Surround(framed, Scaling().Apply(index < LetterCount ? kFocusMargin : kButtonFocusMargin));
    // A screen reader speaks the control the frame moved to.
    SetFocusedControl(&framed);
}

void TForm1::ReplayPanel() {
    if (Round() != nullptr) return RepeatQuestion();
    if (Writing()) return ReplayOverSheet();
    ReplayAnimation();
}

}  // namespace alphabet
