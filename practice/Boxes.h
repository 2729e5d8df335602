// How well the learner knows each letter: every letter is in one of five
// boxes. A right answer at the first try moves it up a box; a miss or a
// second try sends it back to the first.
#pragma once

#include <array>

#include "letters/LetterCatalogue.h"

namespace practice {

inline constexpr int FirstBox = 1;
inline constexpr int TopBox = 5;

class TLetterBoxes {
public:
    // A learner's first start: every letter in the first box.
    TLetterBoxes() { boxes_.fill(FirstBox); }
    int Box(int letter) const { return boxes_.at(letter); }
    void SetBox(int letter, int box);
    void Promote(int letter);
    void SendBack(int letter) { SetBox(letter, FirstBox); }
    bool operator==(const TLetterBoxes&) const = default;

private:
    std::array<int, alphabet::LetterCount> boxes_{};
};

}  // namespace practice
