// A Greek word typed on the keyboard, whatever layout is active: a key that
// types a Greek character types it; any other letter key types the Greek
// letter at its place on the Greek layout (LetterKeys.h; Shift for a
// capital). The stress mark is the Greek layout's dead key, right of L: it
// marks the next vowel typed (with Shift, the diaeresis). A desktop's input
// method may compose the mark itself and send the marked vowel; a lone mark
// typed as a character (΄ ¨ ΅ ´) works as the dead key does.
#pragma once

#include <string>

#include "platform/core/Input.h"

namespace alphabet {

class TGreekTyping {
public:
    // Takes a key press: true when it typed, erased (Backspace) or armed a
    // mark; false for a key that is none of these (it is left to the caller).
    bool Key(const platform::TKeyPress& key);
    // What is typed so far (UTF-8).
    const std::string& Text() const { return text_; }
    void Clear();
    // Whether the dead key waits for its vowel.
    bool MarkPending() const { return tonos_ || diaeresis_; }

private:
    void Type(char32_t letter);

    std::string text_;
    bool tonos_ = false, diaeresis_ = false;
};

}  // namespace alphabet
