// Which letter a round asks next: mostly from the lower boxes, never the one
// asked just before, and still a mix when every letter is in the top box.
#pragma once

#include <bitset>
#include <cstdint>
#include <random>

#include "practice/Boxes.h"

namespace practice {

class TQuestionDrawer {
public:
    // The same seed draws the same questions, so tests are repeatable; the
    // program seeds it from the clock.
    explicit TQuestionDrawer(std::uint32_t seed) : random_(seed) {}
    using TLetterSet = std::bitset<alphabet::LetterCount>;
    // A letter of allowed other than previous (-1: none) with the chance of
    // its box's weight against all others'; previous itself only when it is
    // the one letter allowed; -1 when none is.
    int Draw(const TLetterBoxes& boxes, int previous, TLetterSet allowed = TLetterSet().set());
    // A letter in the first box weighs twice one in the second, and so on
    // up to the top box, which weighs 1.
    static int Weight(int box) { return 1 << (TopBox - box); }

private:
    std::mt19937 random_;
};

}  // namespace practice
